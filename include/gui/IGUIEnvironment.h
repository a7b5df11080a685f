// The GUI environment: element tree, focus, skin and fonts. Only the operations the device
// calls are declared here; the GUI issue completes the interface.
#ifndef QEL_I_GUI_ENVIRONMENT_H_INCLUDED
#define QEL_I_GUI_ENVIRONMENT_H_INCLUDED

#include "IEventReceiver.h"

namespace qel
{
namespace gui
{

class IGUIEnvironment : public virtual IReferenceCounted
{
public:
	//! Routes an event into the element tree; true if an element absorbed it.
	virtual bool postEventFromUser(const SEvent& event) = 0;

	//! Receiver of the GUI's own events (not owned, may be null).
	virtual void setUserEventReceiver(IEventReceiver* receiver) = 0;

	virtual ~IGUIEnvironment() {}
};

} // end namespace gui
} // end namespace qel

#endif
