// Mesh buffer of skinned meshes: one of three vertex arrays in use, chosen by a stored kind,
// plus the local transformation the skinning code applies.
#ifndef QEL_S_SKIN_MESH_BUFFER_H_INCLUDED
#define QEL_S_SKIN_MESH_BUFFER_H_INCLUDED

#include "scene/IMeshBuffer.h"
#include "core/qelArray.h"
#include "core/matrix4.h"

namespace qel
{
namespace scene
{

//! Skinned-mesh buffer; its vertex kind only moves forward (standard, two-coordinate, tangents).
struct SSkinMeshBuffer : public IMeshBuffer
{
	// The kind given here decides which of the three arrays the accessors read, so vertices have
	// to be filled into the matching one. The box starts out marked stale, so the first
	// recalculateBoundingBox call does its work.
	explicit SSkinMeshBuffer(video::E_VERTEX_TYPE vt = video::EVT_STANDARD)
		: ChangedID_Vertex(1), ChangedID_Index(1), VertexType(vt), MappingHint_Vertex(MappingNever),
		  MappingHint_Index(MappingNever), BoundingBoxNeedsRecalculated(true)
	{
	}

	const video::SMaterial& getMaterial() const override { return Material; }
	video::SMaterial& getMaterial() override { return Material; }

	video::E_VERTEX_TYPE getVertexType() const override { return VertexType; }

	// Casts const away only to share the switch of the other overload, which changes nothing
	// itself.
	const void* getVertices() const override { return const_cast<SSkinMeshBuffer*>(this)->getVertices(); }
	void* getVertices() override
	{
		// Any kind other than the two named falls to the standard array; getVertexCount and
		// getVertex choose the same way, so pointer, count and element always refer to one array.
		switch (VertexType)
		{
		case video::EVT_2TCOORDS:
			return Vertices_2TCoords.pointer();
		case video::EVT_TANGENTS:
			return Vertices_Tangents.pointer();
		default:
			return Vertices_Standard.pointer();
		}
	}

	u32 getVertexCount() const override
	{
		switch (VertexType)
		{
		case video::EVT_2TCOORDS:
			return Vertices_2TCoords.size();
		case video::EVT_TANGENTS:
			return Vertices_Tangents.size();
		default:
			return Vertices_Standard.size();
		}
	}

	// Indices are fixed at 16 bits, so a triangle can only refer to vertices 0 to 65535.
	video::E_INDEX_TYPE getIndexType() const override { return video::IndexType16; }

	const u16* getIndices() const override { return Indices.pointer(); }
	u16* getIndices() override { return Indices.pointer(); }

	u32 getIndexCount() const override { return Indices.size(); }

	const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
	// Leaves the stale mark as it is: while that is set, the next recalculateBoundingBox replaces
	// the box given here.
	void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }

	//! Rebuilds the box only while it is marked stale, then clears the mark.
	void recalculateBoundingBox() override
	{
		if (!BoundingBoxNeedsRecalculated)
			return;
		// Cleared before the count is tested, so an empty buffer uses up the mark too, and
		// vertices added later are measured only once it is set again.
		BoundingBoxNeedsRecalculated = false;
		const u32 count = getVertexCount();
		if (!count)
		{
			BoundingBox.reset(0, 0, 0);
			return;
		}
		// Starting from the first vertex keeps the origin out of the box: x values 5 and 8 give 5
		// to 8, not 0 to 8.
		BoundingBox.reset(getVertex(0)->Pos);
		for (u32 i = 1; i < count; ++i)
			BoundingBox.addInternalPoint(getVertex(i)->Pos);
	}

	//! The standard part of vertex i of the array in use.
	video::S3DVertex* getVertex(u32 index)
	{
		// The returned pointer is good for this one vertex only. Stepping it as an S3DVertex array
		// would go wrong for the two larger kinds, so loops call this again with each index.
		switch (VertexType)
		{
		case video::EVT_2TCOORDS:
			return &Vertices_2TCoords[index];
		case video::EVT_TANGENTS:
			return &Vertices_Tangents[index];
		default:
			return &Vertices_Standard[index];
		}
	}
	const video::S3DVertex* getVertex(u32 index) const { return const_cast<SSkinMeshBuffer*>(this)->getVertex(index); }

	const core::vector3df& getPosition(u32 i) const override { return getVertex(i)->Pos; }
	core::vector3df& getPosition(u32 i) override { return getVertex(i)->Pos; }

	const core::vector3df& getNormal(u32 i) const override { return getVertex(i)->Normal; }
	core::vector3df& getNormal(u32 i) override { return getVertex(i)->Normal; }

	const core::vector2df& getTCoords(u32 i) const override { return getVertex(i)->TCoords; }
	core::vector2df& getTCoords(u32 i) override { return getVertex(i)->TCoords; }

	void append(const void* const, u32, const u16* const, u32) override {}
	void append(const IMeshBuffer* const) override {}

	HardwareMapping getHardwareMappingHint_Vertex() const override { return static_cast<HardwareMapping>(MappingHint_Vertex); }
	HardwareMapping getHardwareMappingHint_Index() const override { return static_cast<HardwareMapping>(MappingHint_Index); }

	void setHardwareMappingHint(HardwareMapping newMappingHint, BufferSelector buffer = BufferVertexAndIndex) override
	{
		// The two tests are independent, so the default selector sets both hints.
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

	//! Standard vertices become two-coordinate ones (second coordinate 0); other kinds stay.
	void convertTo2TCoords()
	{
		if (VertexType != video::EVT_STANDARD)
			return;
		// Reserves the full count first, so the loop appends without growing the array again.
		Vertices_2TCoords.reallocate(Vertices_Standard.size());
		for (u32 i = 0; i < Vertices_Standard.size(); ++i)
			Vertices_2TCoords.pushBack(video::S3DVertex2TCoords(Vertices_Standard[i]));
		Vertices_Standard.clear();
		// Switched only after the copy; from here the accessors read the new array, and pointers
		// taken earlier from getVertices no longer lead to the vertices in use.
		VertexType = video::EVT_2TCOORDS;
	}

	//! Standard or two-coordinate vertices become tangent vertices (zero tangent and binormal).
	void convertToTangents()
	{
		if (VertexType == video::EVT_STANDARD)
		{
			Vertices_Tangents.reallocate(Vertices_Standard.size());
			for (u32 i = 0; i < Vertices_Standard.size(); ++i)
				Vertices_Tangents.pushBack(video::S3DVertexTangents(Vertices_Standard[i]));
			Vertices_Standard.clear();
			VertexType = video::EVT_TANGENTS;
		}
		else if (VertexType == video::EVT_2TCOORDS)
		{
			// The cast in the loop picks the standard part of each vertex, so the second texture
			// coordinates are lost in this step.
			Vertices_Tangents.reallocate(Vertices_2TCoords.size());
			for (u32 i = 0; i < Vertices_2TCoords.size(); ++i)
				Vertices_Tangents.pushBack(video::S3DVertexTangents(static_cast<const video::S3DVertex&>(Vertices_2TCoords[i])));
			Vertices_2TCoords.clear();
			VertexType = video::EVT_TANGENTS;
		}
	}

	core::array<video::S3DVertexTangents> Vertices_Tangents;
	core::array<video::S3DVertex2TCoords> Vertices_2TCoords;
	core::array<video::S3DVertex> Vertices_Standard;
	core::array<u16> Indices;
	// Raised by setDirty alone; the conversions and the non-const accessors leave both counters
	// unchanged.
	u32 ChangedID_Vertex;
	u32 ChangedID_Index;
	// No method here applies this matrix: getPosition and the bounding box work on the positions
	// as stored.
	core::matrix4 Transformation;
	video::SMaterial Material;
	// Assigning this directly moves no vertices and merely points the accessors at another array,
	// so change it through the convert methods.
	video::E_VERTEX_TYPE VertexType;
	core::aabbox3df BoundingBox;
	// Three bits hold values 0 to 7; the getters cast them back to HardwareMapping.
	u32 MappingHint_Vertex : 3;
	u32 MappingHint_Index : 3;
	//! Set at construction and by the skinning code; recalculateBoundingBox acts only while set.
	bool BoundingBoxNeedsRecalculated : 1;
};

} // end namespace scene
} // end namespace qel

#endif
