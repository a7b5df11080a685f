// Triangle selectors: the triangles of a node that collision queries test. Only the reference
// counting that nodes need is declared here; the collision code completes the interface.
#ifndef QEL_I_TRIANGLE_SELECTOR_H_INCLUDED
#define QEL_I_TRIANGLE_SELECTOR_H_INCLUDED

#include "IReferenceCounted.h"

namespace qel
{
namespace scene
{

class ITriangleSelector : public virtual IReferenceCounted
{
};

} // end namespace scene
} // end namespace qel

#endif
