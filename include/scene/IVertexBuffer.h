// A replaceable vertex list of one kind, with its own mapping hint and change counter.
#ifndef QEL_I_VERTEX_BUFFER_H_INCLUDED
#define QEL_I_VERTEX_BUFFER_H_INCLUDED

#include "IReferenceCounted.h"
#include "video/S3DVertex.h"
#include "scene/EHardwareBufferFlags.h"

namespace qel
{
namespace scene
{

//! Vertex list whose kind can change; element access gives the standard part of a vertex.
class IVertexBuffer : public virtual IReferenceCounted
{
public:
	//! First vertex as raw data (null without a list).
	virtual void* getData() = 0;
	//! Kind of the vertices.
	virtual video::E_VERTEX_TYPE getType() const = 0;
	//! Converts the list to another kind, keeping the standard part of every vertex.
	virtual void setType(video::E_VERTEX_TYPE vertexType) = 0;
	//! Bytes per vertex: 36, 44 or 60 (0 without a list).
	virtual u32 stride() const = 0;
	//! Number of vertices.
	virtual u32 size() const = 0;
	//! Appends a vertex built from the standard part given (further fields zero).
	virtual void push_back(const video::S3DVertex& element) = 0;
	//! Standard part of vertex i.
	virtual video::S3DVertex& at(u32 index) = 0;
	//! Standard part of the last vertex.
	virtual video::S3DVertex& getLast() = 0;
	//! Sets the number of vertices (growing the storage if needed).
	virtual void set_used(u32 usedNow) = 0;
	//! Sets the capacity.
	virtual void reallocate(u32 new_size) = 0;
	//! Capacity in vertices.
	virtual u32 allocated_size() const = 0;
	//! First vertex.
	virtual video::S3DVertex* pointer() = 0;
	//! Mapping hint.
	virtual HardwareMapping getHardwareMappingHint() const = 0;
	//! Sets the mapping hint.
	virtual void setHardwareMappingHint(HardwareMapping newMappingHint) = 0;
	//! Increments the change counter.
	virtual void setDirty() = 0;
	//! Change counter (starts at 1).
	virtual u32 getChangedID() const = 0;
};

} // end namespace scene
} // end namespace qel

#endif
