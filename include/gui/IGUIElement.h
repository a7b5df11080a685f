// Base of every GUI element. The GUI issue completes this interface; the event record only
// carries pointers to it.
#ifndef QEL_I_GUI_ELEMENT_H_INCLUDED
#define QEL_I_GUI_ELEMENT_H_INCLUDED

#include "IReferenceCounted.h"

namespace qel
{
namespace gui
{

class IGUIElement : public virtual IReferenceCounted
{
public:
	virtual ~IGUIElement() {}
};

} // end namespace gui
} // end namespace qel

#endif
