// A renderable mesh: an ordered list of mesh buffers and a bounding box.
#ifndef QEL_I_MESH_H_INCLUDED
#define QEL_I_MESH_H_INCLUDED

#include "scene/IMeshBuffer.h"

namespace qel
{
namespace scene
{

class IMesh : public virtual IReferenceCounted
{
public:
	//! Number of buffers.
	virtual u32 getMeshBufferCount() const = 0;
	//! Buffer number nr, or null.
	virtual IMeshBuffer* getMeshBuffer(u32 nr) const = 0;
	//! The last buffer whose material equals the given one, or null.
	virtual IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const = 0;
	//! The stored bounding box.
	virtual const core::aabbox3df& getBoundingBox() const = 0;
	//! Stores the box as given.
	virtual void setBoundingBox(const core::aabbox3df& box) = 0;
	//! Sets a material flag on every buffer.
	virtual void setMaterialFlag(video::MaterialFlag flag, bool newvalue) = 0;
	//! Sets the mapping hint(s) of every buffer.
	virtual void setHardwareMappingHint(HardwareMapping newMappingHint, BufferSelector buffer = BufferVertexAndIndex) = 0;
	//! Marks every buffer changed.
	virtual void setDirty(BufferSelector buffer = BufferVertexAndIndex) = 0;
};

} // end namespace scene
} // end namespace qel

#endif
