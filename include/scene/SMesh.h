// The plain mesh: a list of buffer references and a box.
#ifndef QEL_S_MESH_H_INCLUDED
#define QEL_S_MESH_H_INCLUDED

#include "scene/IMesh.h"
#include "core/qelArray.h"

namespace qel
{
namespace scene
{

struct SMesh : public IMesh
{
	SMesh() {}

	~SMesh() override
	{
		for (u32 i = 0; i < MeshBuffers.size(); ++i)
			MeshBuffers[i]->drop();
	}

	u32 getMeshBufferCount() const override { return MeshBuffers.size(); }

	IMeshBuffer* getMeshBuffer(u32 nr) const override { return nr < MeshBuffers.size() ? MeshBuffers[nr] : 0; }

	IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override
	{
		for (s32 i = static_cast<s32>(MeshBuffers.size()) - 1; i >= 0; --i)
			if (material == MeshBuffers[i]->getMaterial())
				return MeshBuffers[i];
		return 0;
	}

	const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
	void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }

	void setMaterialFlag(video::MaterialFlag flag, bool newvalue) override
	{
		for (u32 i = 0; i < MeshBuffers.size(); ++i)
			MeshBuffers[i]->getMaterial().setFlag(flag, newvalue);
	}

	void setHardwareMappingHint(HardwareMapping newMappingHint, BufferSelector buffer = BufferVertexAndIndex) override
	{
		for (u32 i = 0; i < MeshBuffers.size(); ++i)
			MeshBuffers[i]->setHardwareMappingHint(newMappingHint, buffer);
	}

	void setDirty(BufferSelector buffer = BufferVertexAndIndex) override
	{
		for (u32 i = 0; i < MeshBuffers.size(); ++i)
			MeshBuffers[i]->setDirty(buffer);
	}

	//! Drops every buffer; the box becomes the point (0,0,0).
	virtual void clear()
	{
		for (u32 i = 0; i < MeshBuffers.size(); ++i)
			MeshBuffers[i]->drop();
		MeshBuffers.clear();
		BoundingBox.reset(0.f, 0.f, 0.f);
	}

	//! Appends a buffer and takes a reference to it; null is ignored.
	void addMeshBuffer(IMeshBuffer* buf)
	{
		if (!buf)
			return;
		buf->grab();
		MeshBuffers.pushBack(buf);
	}

	//! Box = union of the buffer boxes, or the point (0,0,0) without buffers.
	void recalculateBoundingBox()
	{
		if (MeshBuffers.empty())
		{
			BoundingBox.reset(0.f, 0.f, 0.f);
			return;
		}
		BoundingBox = MeshBuffers[0]->getBoundingBox();
		for (u32 i = 1; i < MeshBuffers.size(); ++i)
			BoundingBox.addInternalBox(MeshBuffers[i]->getBoundingBox());
	}

	core::array<IMeshBuffer*> MeshBuffers;
	core::aabbox3df BoundingBox;

private:
	SMesh(const SMesh&) = delete;
	SMesh& operator=(const SMesh&) = delete;
};

} // end namespace scene
} // end namespace qel

#endif
