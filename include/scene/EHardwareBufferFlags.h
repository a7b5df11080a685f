// Hardware mapping hints of mesh buffers and the selector of their vertex and index parts.
#ifndef QEL_E_HARDWARE_BUFFER_FLAGS_H_INCLUDED
#define QEL_E_HARDWARE_BUFFER_FLAGS_H_INCLUDED

#include "qelTypes.h"

namespace qel
{
namespace scene
{

//! How a driver may keep a copy of a buffer in video memory.
enum HardwareMapping
{
	//! Always drawn from client memory.
	MappingNever = 0,
	//! Rarely changed.
	MappingStatic = 1,
	//! Changed now and then.
	MappingDynamic = 2,
	//! Changed every frame.
	MappingStream = 3
};

//! Which part of a buffer an operation addresses.
enum BufferSelector
{
	BufferNone = 0,
	BufferVertex = 1,
	BufferIndex = 2,
	BufferVertexAndIndex = 3
};

//! True when the selector names the vertices.
inline bool selectsVertices(BufferSelector buffer)
{
	return buffer == BufferVertex || buffer == BufferVertexAndIndex;
}

//! True when the selector names the indices.
inline bool selectsIndices(BufferSelector buffer)
{
	return buffer == BufferIndex || buffer == BufferVertexAndIndex;
}

//! Most vertices a buffer with 16-bit indices holds: tools start a further buffer (or refuse)
//! rather than let an index wrap.
constexpr u32 MaxVerticesPer16BitBuffer = 65535;

} // end namespace scene
} // end namespace qel

#endif
