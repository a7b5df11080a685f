// The MD2 key-frame mesh: compressed key frames, named animations, and the one visible frame
// interpolated on demand into a single standard-vertex buffer.
#ifndef QEL_C_ANIMATED_MESH_MD2_H_INCLUDED
#define QEL_C_ANIMATED_MESH_MD2_H_INCLUDED

#include "scene/IAnimatedMeshMD2.h"
#include "scene/CMeshBuffer.h"
#include "core/qelArray.h"
#include "core/qelString.h"

namespace qel
{
namespace scene
{

class CAnimatedMeshMD2 : public IAnimatedMeshMD2
{
public:
	CAnimatedMeshMD2();
	~CAnimatedMeshMD2() override;

	//! Key frames × 4.
	u32 getFrameCount() const override;
	f32 getAnimationSpeed() const override { return FramesPerSecond; }
	void setAnimationSpeed(f32 fps) override { FramesPerSecond = fps; }
	//! Builds the frame into the interpolation buffer and returns this mesh.
	IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
	AnimatedMeshType getMeshType() const override { return AnimatedMeshMD2; }

	u32 getMeshBufferCount() const override { return 1; }
	IMeshBuffer* getMeshBuffer(u32 nr) const override;
	IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override;
	const core::aabbox3df& getBoundingBox() const override { return InterpolationBuffer->getBoundingBox(); }
	void setBoundingBox(const core::aabbox3df& box) override { InterpolationBuffer->setBoundingBox(box); }
	void setMaterialFlag(video::MaterialFlag flag, bool newvalue) override;
	void setHardwareMappingHint(HardwareMapping newMappingHint, BufferSelector buffer = BufferVertexAndIndex) override;
	void setDirty(BufferSelector buffer = BufferVertexAndIndex) override;

	void getFrameLoop(MD2AnimationType type, s32& outBegin, s32& outEnd, s32& outFPS) const override;
	bool getFrameLoop(const c8* name, s32& outBegin, s32& outEnd, s32& outFPS) const override;
	s32 getAnimationCount() const override { return static_cast<s32>(AnimationData.size()); }
	const c8* getAnimationName(s32 index) const override;

	//! A compressed corner: position bytes in engine axes and an index into the normal table.
	struct SMD2Vert
	{
		u8 X, Y, Z;
		u8 NormalIdx;
	};

	//! Decoding of a key frame's bytes: byte × scale + translate.
	struct SKeyFrameTransform
	{
		core::vector3df Scale;
		core::vector3df Translate;
	};

	//! A named run of key frames.
	struct SAnimationData
	{
		core::stringc Name;
		s32 Begin;
		s32 End;
		s32 Fps;
	};

	//! Position of a corner decoded with a key frame's transform.
	static core::vector3df decode(const SMD2Vert& v, const SKeyFrameTransform& t)
	{
		return core::vector3df(v.X * t.Scale.X + t.Translate.X, v.Y * t.Scale.Y + t.Translate.Y,
			v.Z * t.Scale.Z + t.Translate.Z);
	}

	//! Number of entries of the normal table.
	static constexpr u32 NormalCount = 162;
	//! Normal table entry in file axes (Z up).
	static const core::vector3df& fileNormal(u32 index);

	SMeshBuffer* InterpolationBuffer;
	core::array<SKeyFrameTransform> FrameTransforms;
	core::array<core::array<SMD2Vert> > FrameList;
	core::array<core::aabbox3df> BoxList;
	core::array<SAnimationData> AnimationData;
	u32 FrameCount;
	f32 FramesPerSecond;

private:
	CAnimatedMeshMD2(const CAnimatedMeshMD2&) = delete;
	CAnimatedMeshMD2& operator=(const CAnimatedMeshMD2&) = delete;
};

} // end namespace scene
} // end namespace qel

#endif
