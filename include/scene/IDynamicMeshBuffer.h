// Mesh buffer whose vertices and indices live in two separately replaceable objects
// (the one buffer kind with 32-bit indices).
#ifndef QEL_I_DYNAMIC_MESH_BUFFER_H_INCLUDED
#define QEL_I_DYNAMIC_MESH_BUFFER_H_INCLUDED

#include "scene/IMeshBuffer.h"
#include "scene/IVertexBuffer.h"
#include "scene/IIndexBuffer.h"

namespace qel
{
namespace scene
{

class IDynamicMeshBuffer : public IMeshBuffer
{
public:
	//! The vertex object.
	virtual IVertexBuffer& getVertexBuffer() const = 0;
	//! The index object.
	virtual IIndexBuffer& getIndexBuffer() const = 0;
	//! Replaces the vertex object (takes a reference to the new one, then drops the old).
	virtual void setVertexBuffer(IVertexBuffer* vertexBuffer) = 0;
	//! Replaces the index object (takes a reference to the new one, then drops the old).
	virtual void setIndexBuffer(IIndexBuffer* indexBuffer) = 0;
};

} // end namespace scene
} // end namespace qel

#endif
