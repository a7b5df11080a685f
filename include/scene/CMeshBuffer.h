// The common mesh buffer: one vertex array of a fixed kind and 16-bit triangle indices.
// Loaders and tools fill the public arrays directly.
#ifndef QEL_C_MESH_BUFFER_H_INCLUDED
#define QEL_C_MESH_BUFFER_H_INCLUDED

#include "scene/IMeshBuffer.h"
#include "core/qelArray.h"

namespace qel
{
namespace scene
{

//! Logs that an append was refused because 16-bit indices could not reach the new vertices.
void logMeshBufferOverflow(u32 vertexCount, u32 addedVertices);

//! Mesh buffer over vertices of kind T (S3DVertex, S3DVertex2TCoords or S3DVertexTangents).
template <class T>
class CMeshBuffer : public IMeshBuffer
{
public:
	CMeshBuffer()
		: ChangedID_Vertex(1), ChangedID_Index(1), MappingHint_Vertex(MappingNever), MappingHint_Index(MappingNever)
	{
	}

	const video::SMaterial& getMaterial() const override { return Material; }
	video::SMaterial& getMaterial() override { return Material; }

	video::E_VERTEX_TYPE getVertexType() const override { return T::Kind; }

	const void* getVertices() const override { return Vertices.pointer(); }
	void* getVertices() override { return Vertices.pointer(); }

	u32 getVertexCount() const override { return Vertices.size(); }

	video::E_INDEX_TYPE getIndexType() const override { return video::IndexType16; }

	const u16* getIndices() const override { return Indices.pointer(); }
	u16* getIndices() override { return Indices.pointer(); }

	u32 getIndexCount() const override { return Indices.size(); }

	const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }

	void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }

	void recalculateBoundingBox() override
	{
		if (Vertices.empty())
		{
			BoundingBox.reset(0, 0, 0);
			return;
		}
		BoundingBox.reset(Vertices[0].Pos);
		for (u32 i = 1; i < Vertices.size(); ++i)
			BoundingBox.addInternalPoint(Vertices[i].Pos);
	}

	const core::vector3df& getPosition(u32 i) const override { return Vertices[i].Pos; }
	core::vector3df& getPosition(u32 i) override { return Vertices[i].Pos; }

	const core::vector3df& getNormal(u32 i) const override { return Vertices[i].Normal; }
	core::vector3df& getNormal(u32 i) override { return Vertices[i].Normal; }

	const core::vector2df& getTCoords(u32 i) const override { return Vertices[i].TCoords; }
	core::vector2df& getTCoords(u32 i) override { return Vertices[i].TCoords; }

	//! Appends vertices (growing the box) and indices offset by the old vertex count.
	/** Vertices taken from this buffer's own storage are ignored (the array may move while it grows);
	an append that would need indices above 16 bits is refused with a log line. */
	void append(const void* const vertices, u32 numVertices, const u16* const indices, u32 numIndices) override
	{
		const T* src = static_cast<const T*>(vertices);
		if (!src || (src >= Vertices.begin() && src < Vertices.begin() + Vertices.allocatedSize()))
			return;
		const u32 vertexCount = getVertexCount();
		if (u64(vertexCount) + numVertices > MaxVerticesPer16BitBuffer)
		{
			logMeshBufferOverflow(vertexCount, numVertices);
			return;
		}
		reserve(Vertices, vertexCount + numVertices);
		for (u32 i = 0; i < numVertices; ++i)
		{
			Vertices.pushBack(src[i]);
			BoundingBox.addInternalPoint(src[i].Pos);
		}
		if (!indices)
			return;
		reserve(Indices, getIndexCount() + numIndices);
		for (u32 i = 0; i < numIndices; ++i)
			Indices.pushBack(static_cast<u16>(indices[i] + vertexCount));
	}

	void append(const IMeshBuffer* const) override {}

	HardwareMapping getHardwareMappingHint_Vertex() const override { return MappingHint_Vertex; }
	HardwareMapping getHardwareMappingHint_Index() const override { return MappingHint_Index; }

	void setHardwareMappingHint(HardwareMapping newMappingHint, BufferSelector buffer = BufferVertexAndIndex) override
	{
		if (selectsVertices(buffer))
			MappingHint_Vertex = newMappingHint;
		if (selectsIndices(buffer))
			MappingHint_Index = newMappingHint;
	}

	void setDirty(BufferSelector buffer = BufferVertexAndIndex) override
	{
		if (selectsVertices(buffer))
			++ChangedID_Vertex;
		if (selectsIndices(buffer))
			++ChangedID_Index;
	}

	u32 getChangedID_Vertex() const override { return ChangedID_Vertex; }
	u32 getChangedID_Index() const override { return ChangedID_Index; }

private:
	//! Room for `needed` elements; grows at least twofold, so many small appends stay linear.
	template <class A>
	static void reserve(A& a, u32 needed)
	{
		if (a.allocatedSize() < needed)
			a.reallocate(core::max_(needed, a.allocatedSize() * 2));
	}

public:
	u32 ChangedID_Vertex;
	u32 ChangedID_Index;
	HardwareMapping MappingHint_Vertex;
	HardwareMapping MappingHint_Index;
	video::SMaterial Material;
	core::array<T> Vertices;
	core::array<u16> Indices;
	core::aabbox3df BoundingBox;
};

//! Buffer of standard vertices.
typedef CMeshBuffer<video::S3DVertex> SMeshBuffer;
//! Buffer of vertices with two texture coordinates.
typedef CMeshBuffer<video::S3DVertex2TCoords> SMeshBufferLightMap;
//! Buffer of vertices with tangents.
typedef CMeshBuffer<video::S3DVertexTangents> SMeshBufferTangents;

} // end namespace scene
} // end namespace qel

#endif
