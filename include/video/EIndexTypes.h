// Width of the indices of a mesh buffer.
#ifndef QEL_E_INDEX_TYPES_H_INCLUDED
#define QEL_E_INDEX_TYPES_H_INCLUDED

#include "qelTypes.h"

namespace qel
{
namespace video
{

//! Index kind code; every index list describes triangles (three indices each).
enum E_INDEX_TYPE
{
	//! Unsigned 16-bit indices.
	IndexType16 = 0,
	//! Unsigned 32-bit indices.
	IndexType32 = 1
};

//! Size in bytes of one index of a kind.
inline u32 getIndexPitchFromType(E_INDEX_TYPE indexType)
{
	return indexType == IndexType32 ? 4 : 2;
}

} // end namespace video
} // end namespace qel

#endif
