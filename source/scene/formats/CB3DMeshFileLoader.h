// Reader of chunked binary B3D files into skinned meshes: nodes become joints, meshes become
// buffers in mesh space, bones become weights, key chunks become position, scale and rotation keys.
#ifndef QEL_C_B3D_MESH_FILE_LOADER_H_INCLUDED
#define QEL_C_B3D_MESH_FILE_LOADER_H_INCLUDED

#include "scene/formats/meshFileChecks.h"
#include "core/qelArray.h"
#include "core/qelString.h"
#include "scene/IMeshLoader.h"
#include "scene/ISkinnedMesh.h"
#include "video/S3DVertex.h"
#include "video/SMaterial.h"
#include <vector>

namespace qel
{
namespace scene
{
class CSkinnedMesh;
class ISceneManager;

class CB3DMeshFileLoader : public IMeshLoader
{
public:
	//! The scene manager (not grabbed) supplies the driver, the file system and the options.
	explicit CB3DMeshFileLoader(ISceneManager* smgr);

	//! True for names whose extension is "b3d" in any case.
	bool isALoadableFileExtension(const io::path& filename) const override;

	//! Reads the file into a finalised skinned mesh, or null.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

	//! Deepest nesting of node chunks that is read; deeper nodes are skipped.
	static constexpr u32 MaxNodeDepth = 64;

	struct SB3dChunk
	{
		c8 tag[4];
		//! Content size + 8.
		s32 length;
		//! File position of the header.
		s32 start;
	};

	struct SB3dTexture
	{
		core::stringc name;
		s32 flags = 0;
		s32 blend = 0;
		f32 posX = 0, posY = 0, scaleX = 1, scaleY = 1, angle = 0;
	};

	struct SB3dMaterial
	{
		video::SMaterial material;
		f32 red = 1, green = 1, blue = 1, alpha = 1;
		f32 shininess = 0;
		s32 blend = 1;
		s32 fx = 0;
		//! Indices into the texture list, -1 for an empty slot.
		s32 textures[video::MaterialMaxTextures] = {-1, -1, -1, -1};
	};

private:
	// Reading primitives over the file's bytes; each fails at the end of the current chunk.
	bool readInt(s32& v);
	bool readFloat(f32& v);
	bool readFloats(f32* v, u32 count);
	void readString(core::stringc& s);
	//! End of the chunk on top of the stack.
	u32 chunkEnd() const;
	//! Whether at least bytes remain in the top chunk.
	bool fits(u64 bytes) const;
	//! Reads the header of a sub-chunk and pushes it, its end clamped to its parent's.
	bool pushChunk();
	//! Moves to the end of the top chunk and pops it.
	void skipChunk();

	bool readFile();
	bool readChunkTEXS();
	bool readChunkBRUS();
	bool readChunkNODE(ISkinnedMesh::SJoint* parent, u32 depth);
	bool readChunkMESH(ISkinnedMesh::SJoint* joint);
	bool readChunkVRTS(ISkinnedMesh::SJoint* joint);
	bool readChunkTRIS(SSkinMeshBuffer* buffer, u32 bufferIndex, s32 meshBrush);
	bool readChunkBONE(ISkinnedMesh::SJoint* joint);
	bool readChunkKEYS(ISkinnedMesh::SJoint* joint);
	bool readChunkANIM();

	//! The brush's material, or null for an id that names no brush read so far.
	SB3dMaterial* brush(s32 id);
	void loadTextures(SB3dMaterial& material);
	void computeNormals(SSkinMeshBuffer* buffer, const std::vector<u32>& baseOf);

	core::array<SB3dChunk> chunkStack;
	core::array<SB3dMaterial> materials;
	core::array<SB3dTexture> textures;
	core::array<s32> bufferVertexOf;
	core::array<s32> bufferOf;
	core::array<video::S3DVertex2TCoords> baseVertices;
	ISceneManager* SceneManager;
	CSkinnedMesh* AnimatedMesh = 0;
	io::IReadFile* File = 0;
	u32 meshVertexStart = 0;
	bool normalsInFile = false;
	//! Coordinates of this load that were not numbers and read as 0.
	SFiniteCoordinates finite;
	bool hasVertexColors = false;
	bool warnTextures = true;

	//! The whole file, read once; Pos is the read position in it.
	std::vector<u8> Data;
	u32 Pos = 0;
};

} // end namespace scene
} // end namespace qel

#endif
