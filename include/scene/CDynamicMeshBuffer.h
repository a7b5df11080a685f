// The dynamic mesh buffer: material and box here, vertices and indices in their own objects.
#ifndef QEL_C_DYNAMIC_MESH_BUFFER_H_INCLUDED
#define QEL_C_DYNAMIC_MESH_BUFFER_H_INCLUDED

#include "scene/IDynamicMeshBuffer.h"
#include "scene/CVertexBuffer.h"
#include "scene/CIndexBuffer.h"

namespace qel
{
namespace scene
{

// Joins a material and a bounding box with two reference-counted objects that hold the vertices
// and the indices. Queries about counts, types, data, mapping hints and changed IDs are forwarded
// to those objects, so the answers follow whichever object is currently set. The setters can
// replace either object with one that other code also holds. The box is stored here and is not
// updated when vertices change, so recalculateBoundingBox or setBoundingBox has to follow such
// edits.
class CDynamicMeshBuffer : public IDynamicMeshBuffer
{
public:
	//! Empty vertex and index objects of the given kinds.
	CDynamicMeshBuffer(video::E_VERTEX_TYPE vertexType, video::E_INDEX_TYPE indexType)
		: VertexBuffer(new CVertexBuffer(vertexType)), IndexBuffer(new CIndexBuffer(indexType))
	{
	}

	~CDynamicMeshBuffer() override
	{
		// Gives back one reference per object, whether it came from the constructor's new or from
		// a setter's grab; an object that others still hold outlives this buffer.
		VertexBuffer->drop();
		IndexBuffer->drop();
	}

	IVertexBuffer& getVertexBuffer() const override { return *VertexBuffer; }
	IIndexBuffer& getIndexBuffer() const override { return *IndexBuffer; }

	//! Null is ignored: the buffer always has a vertex object.
	void setVertexBuffer(IVertexBuffer* newVertexBuffer) override
	{
		if (!newVertexBuffer)
			return;
		// Grabbing before dropping matters when the current object is passed in again: its count
		// goes 1, 2, 1, whereas dropping first would reach 0 and delete it.
		newVertexBuffer->grab();
		VertexBuffer->drop();
		VertexBuffer = newVertexBuffer;
	}

	//! Null is ignored: the buffer always has an index object.
	void setIndexBuffer(IIndexBuffer* newIndexBuffer) override
	{
		if (!newIndexBuffer)
			return;
		newIndexBuffer->grab();
		IndexBuffer->drop();
		IndexBuffer = newIndexBuffer;
	}

	const video::SMaterial& getMaterial() const override { return Material; }
	video::SMaterial& getMaterial() override { return Material; }

	video::E_VERTEX_TYPE getVertexType() const override { return VertexBuffer->getType(); }
	const void* getVertices() const override { return VertexBuffer->getData(); }
	void* getVertices() override { return VertexBuffer->getData(); }
	u32 getVertexCount() const override { return VertexBuffer->size(); }

	video::E_INDEX_TYPE getIndexType() const override { return IndexBuffer->getType(); }
	// The pointer is typed u16 whatever width the list has; getIndexType tells the real width of
	// the elements.
	const u16* getIndices() const override { return static_cast<const u16*>(IndexBuffer->getData()); }
	u16* getIndices() override { return static_cast<u16*>(IndexBuffer->getData()); }
	u32 getIndexCount() const override { return IndexBuffer->size(); }

	const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
	void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }

	void recalculateBoundingBox() override
	{
		const u32 count = VertexBuffer->size();
		if (!count)
		{
			// Without vertices the box shrinks to the single point at the origin.
			BoundingBox.reset(0, 0, 0);
			return;
		}
		// Starting from the first vertex discards the old extents. Vertices at x = 5 and x = 8
		// give 5 to 8; growing a box left at the origin would give 0 to 8.
		BoundingBox.reset(VertexBuffer->at(0).Pos);
		for (u32 i = 1; i < count; ++i)
			BoundingBox.addInternalPoint(VertexBuffer->at(i).Pos);
	}

	const core::vector3df& getPosition(u32 i) const override { return VertexBuffer->at(i).Pos; }
	core::vector3df& getPosition(u32 i) override { return VertexBuffer->at(i).Pos; }
	const core::vector3df& getNormal(u32 i) const override { return VertexBuffer->at(i).Normal; }
	core::vector3df& getNormal(u32 i) override { return VertexBuffer->at(i).Normal; }
	const core::vector2df& getTCoords(u32 i) const override { return VertexBuffer->at(i).TCoords; }
	core::vector2df& getTCoords(u32 i) override { return VertexBuffer->at(i).TCoords; }

	void append(const void* const, u32, const u16* const, u32) override {}
	void append(const IMeshBuffer* const) override {}

	HardwareMapping getHardwareMappingHint_Vertex() const override { return VertexBuffer->getHardwareMappingHint(); }
	HardwareMapping getHardwareMappingHint_Index() const override { return IndexBuffer->getHardwareMappingHint(); }

	void setHardwareMappingHint(HardwareMapping newMappingHint, BufferSelector buffer = BufferVertexAndIndex) override
	{
		// Two separate tests, so BufferVertexAndIndex reaches both objects and BufferNone neither.
		// The hint is kept in the object, so it is seen by every mesh buffer sharing it and does
		// not carry over to a replacement.
		if (selectsVertices(buffer))
			VertexBuffer->setHardwareMappingHint(newMappingHint);
		if (selectsIndices(buffer))
			IndexBuffer->setHardwareMappingHint(newMappingHint);
	}

	void setDirty(BufferSelector buffer = BufferVertexAndIndex) override
	{
		if (selectsVertices(buffer))
			VertexBuffer->setDirty();
		if (selectsIndices(buffer))
			IndexBuffer->setDirty();
	}

	u32 getChangedID_Vertex() const override { return VertexBuffer->getChangedID(); }
	u32 getChangedID_Index() const override { return IndexBuffer->getChangedID(); }

	video::SMaterial Material;
	core::aabbox3df BoundingBox;

private:
	CDynamicMeshBuffer(const CDynamicMeshBuffer&) = delete;
	CDynamicMeshBuffer& operator=(const CDynamicMeshBuffer&) = delete;

	// Never null, with one reference held on each; the forwarding methods rely on this and do not
	// check.
	IVertexBuffer* VertexBuffer;
	IIndexBuffer* IndexBuffer;
};

} // end namespace scene
} // end namespace qel

#endif
