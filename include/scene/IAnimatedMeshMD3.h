// A key-frame mesh of the MD3 format: surfaces with per-frame vertices and named tags (attachment
// frames) that follow the animation.
#ifndef QEL_I_ANIMATED_MESH_MD3_H_INCLUDED
#define QEL_I_ANIMATED_MESH_MD3_H_INCLUDED

#include "scene/IAnimatedMesh.h"
#include "core/matrix4.h"
#include "core/qelArray.h"
#include "core/qelString.h"
#include "core/quaternion.h"
#include "core/vector3d.h"
#include <cstring>

namespace qel
{
namespace scene
{

//! The 108-byte file header as read (little-endian values already decoded).
struct SMD3Header
{
	c8 headerID[4];
	s32 Version;
	c8 fileName[68];
	s32 numFrames;
	s32 numTags;
	s32 numMeshes;
	s32 numMaxSkins;
	s32 frameStart;
	s32 tagStart;
	s32 tagEnd;
	s32 fileSize;
};

//! The 108-byte header of one surface.
struct SMD3MeshHeader
{
	c8 meshID[4];
	c8 meshName[68];
	s32 numFrames;
	s32 numShader;
	s32 numVertices;
	s32 numTriangles;
	s32 offset_triangles;
	s32 offset_shaders;
	s32 offset_st;
	s32 vertexStart;
	s32 offset_end;
};

//! A compressed vertex: position in units of 1/64 and a normal packed as two angles.
struct SMD3Vertex
{
	s16 position[3];
	u8 normal[2];
};

struct SMD3TexCoord
{
	f32 u;
	f32 v;
};

//! A named attachment frame: position and rotation in the mesh's space.
struct SMD3QuaternionTag
{
	SMD3QuaternionTag() {}
	SMD3QuaternionTag(const core::stringc& name) : Name(name) {}
	core::stringc Name;
	core::vector3df position;
	core::quaternion rotation;

	//! The tag as a matrix: rotation, then translation by the position.
	void setto(core::matrix4& m) const
	{
		rotation.getMatrix(m, position);
	}
	bool operator==(const SMD3QuaternionTag& other) const { return Name == other.Name; }
};

class SMD3QuaternionTagList
{
public:
	SMD3QuaternionTagList() {}
	virtual ~SMD3QuaternionTagList() {}

	SMD3QuaternionTag* get(const core::stringc& name)
	{
		for (u32 i = 0; i < Container.size(); ++i)
			if (Container[i].Name == name)
				return &Container[i];
		return 0;
	}
	u32 size() const { return Container.size(); }
	void set_used(u32 n) { Container.setUsed(n); }
	const SMD3QuaternionTag& operator[](u32 i) const { return Container[i]; }
	SMD3QuaternionTag& operator[](u32 i) { return Container[i]; }
	void push_back(const SMD3QuaternionTag& tag) { Container.pushBack(tag); }

private:
	core::array<SMD3QuaternionTag> Container;
};

//! One surface as read: all frames' vertices, the triangles and the shader name.
struct SMD3MeshBuffer : public virtual IReferenceCounted
{
	SMD3MeshHeader MeshHeader;
	core::stringc Shader;
	core::array<s32> Indices;
	core::array<SMD3Vertex> Vertices;
	core::array<SMD3TexCoord> Tex;
};

//! Everything read from an MD3 file.
struct SMD3Mesh : public virtual IReferenceCounted
{
	SMD3Mesh() { std::memset(&MD3Header, 0, sizeof(MD3Header)); }
	~SMD3Mesh() override
	{
		for (u32 i = 0; i < Buffer.size(); ++i)
			Buffer[i]->drop();
	}
	core::stringc Name;
	core::array<SMD3MeshBuffer*> Buffer;
	SMD3QuaternionTagList TagList;
	SMD3Header MD3Header;
};

//! Frame numbers are key-frame numbers shifted left by the interpolation shift.
class IAnimatedMeshMD3 : public IAnimatedMesh
{
public:
	//! Subdivides each key-frame step into 2^shift frames; loopMode makes frame ranges wrap.
	virtual void setInterpolationShift(u32 shift, u32 loopMode) = 0;

	//! The tags of a frame (built with the mesh of that frame), or null without a mesh.
	virtual SMD3QuaternionTagList* getTagList(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop) = 0;

	//! The data as read from the file.
	virtual SMD3Mesh* getOriginalMesh() = 0;
};

} // end namespace scene
} // end namespace qel

#endif
