// One drawable part of a mesh: a material, a vertex array of one kind and a triangle index list.
#ifndef QEL_I_MESH_BUFFER_H_INCLUDED
#define QEL_I_MESH_BUFFER_H_INCLUDED

#include "IReferenceCounted.h"
#include "core/aabbox3d.h"
#include "video/S3DVertex.h"
#include "video/EIndexTypes.h"
#include "video/SMaterial.h"
#include "scene/EHardwareBufferFlags.h"

namespace qel
{
namespace scene
{

//! A buffer of geometry drawn with one material.
/** Element accessors do no bounds checking. A driver keeping a hardware copy compares the change
counters with the values it uploaded; whoever edits vertices or indices in place calls setDirty. */
class IMeshBuffer : public virtual IReferenceCounted
{
public:
	//! The material of the buffer.
	virtual const video::SMaterial& getMaterial() const = 0;
	virtual video::SMaterial& getMaterial() = 0;

	//! Kind of the vertices.
	virtual video::E_VERTEX_TYPE getVertexType() const = 0;

	//! First vertex (read it as the record getVertexType names).
	virtual const void* getVertices() const = 0;
	virtual void* getVertices() = 0;

	//! Number of vertices.
	virtual u32 getVertexCount() const = 0;

	//! Width of the indices.
	virtual video::E_INDEX_TYPE getIndexType() const = 0;

	//! First index; read the data as u32 when getIndexType is IndexType32.
	virtual const u16* getIndices() const = 0;
	virtual u16* getIndices() = 0;

	//! Number of indices.
	virtual u32 getIndexCount() const = 0;

	//! The stored bounding box.
	virtual const core::aabbox3df& getBoundingBox() const = 0;

	//! Stores the box as given.
	virtual void setBoundingBox(const core::aabbox3df& box) = 0;

	//! Rebuilds the box from the vertex positions (a single point (0,0,0) without vertices).
	virtual void recalculateBoundingBox() = 0;

	//! Position of vertex i.
	virtual const core::vector3df& getPosition(u32 i) const = 0;
	virtual core::vector3df& getPosition(u32 i) = 0;

	//! Normal of vertex i.
	virtual const core::vector3df& getNormal(u32 i) const = 0;
	virtual core::vector3df& getNormal(u32 i) = 0;

	//! First texture coordinate of vertex i.
	virtual const core::vector2df& getTCoords(u32 i) const = 0;
	virtual core::vector2df& getTCoords(u32 i) = 0;

	//! Appends vertices of this buffer's kind and 16-bit indices relative to them.
	virtual void append(const void* const vertices, u32 numVertices, const u16* const indices, u32 numIndices) = 0;

	//! Appending another buffer: accepted and ignored.
	virtual void append(const IMeshBuffer* const other) = 0;

	//! Mapping hint of the vertices.
	virtual HardwareMapping getHardwareMappingHint_Vertex() const = 0;

	//! Mapping hint of the indices.
	virtual HardwareMapping getHardwareMappingHint_Index() const = 0;

	//! Sets the selected hint(s).
	virtual void setHardwareMappingHint(HardwareMapping newMappingHint, BufferSelector buffer = BufferVertexAndIndex) = 0;

	//! Increments the selected change counter(s).
	virtual void setDirty(BufferSelector buffer = BufferVertexAndIndex) = 0;

	//! Vertex change counter (starts at 1).
	virtual u32 getChangedID_Vertex() const = 0;

	//! Index change counter (starts at 1).
	virtual u32 getChangedID_Index() const = 0;
};

} // end namespace scene
} // end namespace qel

#endif
