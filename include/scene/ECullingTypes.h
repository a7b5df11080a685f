// Culling tests a node can ask for (a bit set) and their attribute names.
#ifndef QEL_E_CULLING_TYPES_H_INCLUDED
#define QEL_E_CULLING_TYPES_H_INCLUDED

#include "qelTypes.h"

namespace qel
{
namespace scene
{

//! Bits of a node's automatic culling.
enum ECullingType : u32
{
	CullingOff = 0,
	//! The node's box against the box of the camera's frustum.
	CullingBox = 1,
	//! The node's box against the frustum planes.
	CullingFrustumBox = 2,
	//! Accepted; tests nothing.
	CullingFrustumSphere = 4,
	//! The driver's occlusion query result.
	CullingOcclusionQuery = 8
};

//! Names read for the culling attribute, closed by a null entry. A name stands for its position
//! in this list, which equals the bit value only for the first three.
inline const c8* const CullingNames[] = {"false", "box", "frustum_box", "frustum_sphere", "occ_query", 0};

} // end namespace scene
} // end namespace qel

#endif
