// The MD3 key-frame mesh: surfaces kept in the file's compressed form, and the visible frame
// (one two-coordinate buffer per surface plus the tags) interpolated on demand.
#ifndef QEL_C_ANIMATED_MESH_MD3_H_INCLUDED
#define QEL_C_ANIMATED_MESH_MD3_H_INCLUDED

#include "scene/IAnimatedMeshMD3.h"
#include "scene/SMesh.h"

namespace qel
{
namespace io
{
class IFileSystem;
class IReadFile;
} // namespace io
namespace video
{
class IVideoDriver;
}
namespace scene
{

class CAnimatedMeshMD3 : public IAnimatedMeshMD3
{
public:
	CAnimatedMeshMD3();
	~CAnimatedMeshMD3() override;

	u32 getMeshBufferCount() const override { return Mesh->getMeshBufferCount(); }
	IMeshBuffer* getMeshBuffer(u32 nr) const override { return Mesh->getMeshBuffer(nr); }
	IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override { return Mesh->getMeshBuffer(material); }
	const core::aabbox3df& getBoundingBox() const override { return Mesh->getBoundingBox(); }
	void setBoundingBox(const core::aabbox3df& box) override { Mesh->setBoundingBox(box); }
	void setMaterialFlag(video::MaterialFlag flag, bool newvalue) override { Mesh->setMaterialFlag(flag, newvalue); }
	void setHardwareMappingHint(HardwareMapping hint, BufferSelector buffer = BufferVertexAndIndex) override
	{
		Mesh->setHardwareMappingHint(hint, buffer);
	}
	void setDirty(BufferSelector buffer = BufferVertexAndIndex) override { Mesh->setDirty(buffer); }

	//! Key frames shifted left by the interpolation shift.
	u32 getFrameCount() const override;
	f32 getAnimationSpeed() const override { return FramesPerSecond; }
	void setAnimationSpeed(f32 fps) override { FramesPerSecond = fps; }
	//! Builds the frame into the shared interpolated mesh (nothing when the arguments repeat).
	IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
	AnimatedMeshType getMeshType() const override { return AnimatedMeshMD3; }

	void setInterpolationShift(u32 shift, u32 loopMode) override;
	SMD3QuaternionTagList* getTagList(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop) override;
	SMD3Mesh* getOriginalMesh() override { return MD3; }

	//! Reads the file; false with a log line for a malformed one.
	virtual bool loadModelFile(u32 modelIndex, io::IReadFile* file, io::IFileSystem* fs, video::IVideoDriver* driver);

private:
	void buildDisplayBuffer(const SMD3MeshBuffer* source, io::IFileSystem* fs, video::IVideoDriver* driver);

	SMD3Mesh* MD3;
	u32 IPolShift;
	u32 LoopMode;
	s32 CacheFrame;
	s32 CacheStart;
	s32 CacheEnd;
	SMesh* Mesh;
	SMD3QuaternionTagList TagListIPol;
	f32 FramesPerSecond;
};

} // end namespace scene
} // end namespace qel

#endif
