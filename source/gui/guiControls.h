// Small pieces every control shares: notifying the parent, the skin's fonts and colours, and
// reading alignments from attributes.
#ifndef QEL_GUI_CONTROLS_H_INCLUDED
#define QEL_GUI_CONTROLS_H_INCLUDED

#include "IEventReceiver.h"
#include "gui/IGUIElement.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUISkin.h"
#include "io/IAttributes.h"

namespace qel
{
namespace gui
{

//! Sends a GUI event of that kind from the control to target (nothing without one); its answer.
inline bool notifyElement(IGUIElement* target, IGUIElement* control, EGUIEventType kind, IGUIElement* element = 0)
{
	if (!target)
		return false;
	SEvent e;
	e.type = EVENT_GUI;
	e.gui.caller = control;
	e.gui.element = element;
	e.gui.kind = kind;
	target->grab();
	const bool answer = target->OnEvent(e);
	target->drop();
	return answer;
}

//! Sends a GUI event of that kind from the control to its parent; the parent's answer.
inline bool notifyParent(IGUIElement* control, EGUIEventType kind, IGUIElement* element = 0)
{
	return notifyElement(control->getParent(), control, kind, element);
}

//! Holds a new reference in slot and releases the old one.
template <class T>
void hold(T*& slot, T* value)
{
	if (value)
		value->grab();
	if (slot)
		slot->drop();
	slot = value;
}

//! The environment's skin, or null.
inline IGUISkin* skinOf(IGUIEnvironment* env)
{
	return env ? env->getSkin() : 0;
}

//! An alignment attribute; anything unknown reads as upper-left.
inline EGUIAlignment readAlignment(io::IAttributes* in, const c8* name)
{
	const s32 v = in->getAttributeAsEnumeration(name, GUIAlignmentNames);
	return (v >= 0 && v < EGUIA_COUNT) ? (EGUIAlignment)v : EGUIA_UPPERLEFT;
}

} // end namespace gui
} // end namespace qel

#endif
