// The plain animated mesh: a list of frame meshes.
#ifndef QEL_S_ANIMATED_MESH_H_INCLUDED
#define QEL_S_ANIMATED_MESH_H_INCLUDED

#include "scene/IAnimatedMesh.h"
#include "core/qelArray.h"

namespace qel
{
namespace scene
{

struct SAnimatedMesh : public IAnimatedMesh
{
	//! Starts with mesh as frame 0 (when given) and its box.
	explicit SAnimatedMesh(IMesh* mesh = 0, AnimatedMeshType type = AnimatedMeshUnknown)
		: FramesPerSecond(25.f), Type(type)
	{
		addMesh(mesh);
		recalculateBoundingBox();
	}

	~SAnimatedMesh() override
	{
		for (u32 i = 0; i < Meshes.size(); ++i)
			Meshes[i]->drop();
	}

	u32 getFrameCount() const override { return Meshes.size(); }
	f32 getAnimationSpeed() const override { return FramesPerSecond; }
	void setAnimationSpeed(f32 fps) override { FramesPerSecond = fps; }

	//! Frame mesh; a frame outside the list is clamped to it; null when the list is empty.
	IMesh* getMesh(s32 frame, s32 = 255, s32 = -1, s32 = -1) override
	{
		if (Meshes.empty())
			return 0;
		if (frame < 0)
			frame = 0;
		if (static_cast<u32>(frame) >= Meshes.size())
			frame = static_cast<s32>(Meshes.size()) - 1;
		return Meshes[frame];
	}

	//! Appends a frame and takes a reference to it; null is ignored.
	void addMesh(IMesh* mesh)
	{
		if (!mesh)
			return;
		mesh->grab();
		Meshes.pushBack(mesh);
	}

	const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
	void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }

	//! Box = union of the frame boxes, or the point (0,0,0) without frames.
	void recalculateBoundingBox()
	{
		BoundingBox.reset(0, 0, 0);
		if (Meshes.empty())
			return;
		BoundingBox = Meshes[0]->getBoundingBox();
		for (u32 i = 1; i < Meshes.size(); ++i)
			BoundingBox.addInternalBox(Meshes[i]->getBoundingBox());
	}

	AnimatedMeshType getMeshType() const override { return Type; }

	u32 getMeshBufferCount() const override { return Meshes.empty() ? 0 : Meshes[0]->getMeshBufferCount(); }
	IMeshBuffer* getMeshBuffer(u32 nr) const override { return Meshes.empty() ? 0 : Meshes[0]->getMeshBuffer(nr); }
	IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override
	{
		return Meshes.empty() ? 0 : Meshes[0]->getMeshBuffer(material);
	}

	void setMaterialFlag(video::MaterialFlag flag, bool newvalue) override
	{
		for (u32 i = 0; i < Meshes.size(); ++i)
			Meshes[i]->setMaterialFlag(flag, newvalue);
	}

	void setHardwareMappingHint(HardwareMapping newMappingHint, BufferSelector buffer = BufferVertexAndIndex) override
	{
		for (u32 i = 0; i < Meshes.size(); ++i)
			Meshes[i]->setHardwareMappingHint(newMappingHint, buffer);
	}

	void setDirty(BufferSelector buffer = BufferVertexAndIndex) override
	{
		for (u32 i = 0; i < Meshes.size(); ++i)
			Meshes[i]->setDirty(buffer);
	}

	core::array<IMesh*> Meshes;
	core::aabbox3df BoundingBox;
	f32 FramesPerSecond;
	AnimatedMeshType Type;

private:
	SAnimatedMesh(const SAnimatedMesh&) = delete;
	SAnimatedMesh& operator=(const SAnimatedMesh&) = delete;
};

} // end namespace scene
} // end namespace qel

#endif
