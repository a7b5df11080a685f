// A replaceable index list of 16- or 32-bit indices, with its own mapping hint and change counter.
#ifndef QEL_I_INDEX_BUFFER_H_INCLUDED
#define QEL_I_INDEX_BUFFER_H_INCLUDED

#include "IReferenceCounted.h"
#include "video/EIndexTypes.h"
#include "scene/EHardwareBufferFlags.h"

namespace qel
{
namespace scene
{

//! Index list whose width can change; values are read and written as u32.
class IIndexBuffer : public virtual IReferenceCounted
{
public:
	//! First index as raw data (null without a list).
	virtual void* getData() = 0;
	//! Width of the indices.
	virtual video::E_INDEX_TYPE getType() const = 0;
	//! Converts the list to another width (32 to 16 bits keeps the low 16 bits).
	virtual void setType(video::E_INDEX_TYPE indexType) = 0;
	//! Bytes per index: 2 or 4.
	virtual u32 stride() const = 0;
	//! Number of indices.
	virtual u32 size() const = 0;
	//! Appends an index (a 16-bit list keeps the low 16 bits).
	virtual void push_back(const u32& element) = 0;
	//! Index i widened to u32.
	virtual u32 at(u32 index) const = 0;
	//! The last index.
	virtual u32 getLast() = 0;
	//! Replaces index i.
	virtual void setValue(u32 index, u32 value) = 0;
	//! Sets the number of indices (growing the storage if needed).
	virtual void set_used(u32 usedNow) = 0;
	//! Sets the capacity.
	virtual void reallocate(u32 new_size) = 0;
	//! Capacity in indices.
	virtual u32 allocated_size() const = 0;
	//! First index; read as u32 when getType is IndexType32.
	virtual void* pointer() = 0;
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
