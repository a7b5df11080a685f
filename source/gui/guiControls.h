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

//! Sends a GUI event of that kind from the control to its parent; the parent's answer.
inline bool notifyParent(IGUIElement* control, EGUIEventType kind, IGUIElement* element = 0)
{
	IGUIElement* parent = control->getParent();
	if (!parent)
		return false;
	SEvent e;
	e.type = EVENT_GUI;
	e.gui.caller = control;
	e.gui.element = element;
	e.gui.kind = kind;
	parent->grab();
	const bool answer = parent->OnEvent(e);
	parent->drop();
	return answer;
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

//! Dragging an element with the mouse, as windows and dialogs are dragged: a press starts it,
//! and while the left button stays held the element follows the mouse inside its parent.
struct SMouseDrag
{
	core::position2di Start;
	bool Active = false;

	void begin(const core::position2di& p, bool allowed = true)
	{
		Start = p;
		Active = allowed;
	}

	//! A mouse move: true when the drag took it (the element then followed, or stayed while
	//! the mouse was outside the parent shrunk by one pixel).
	bool follow(IGUIElement* element, const SEvent& event)
	{
		if (!event.mouse.isLeftPressed())
			Active = false;
		if (!Active)
			return false;
		const core::position2di p(event.mouse.x, event.mouse.y);
		if (IGUIElement* parent = element->getParent())
		{
			core::rect<s32> area = parent->getAbsolutePosition();
			area.UpperLeftCorner += core::position2di(1, 1);
			area.LowerRightCorner -= core::position2di(1, 1);
			if (!area.isPointInside(p))
				return true;
		}
		element->move(p - Start);
		Start = p;
		return true;
	}
};

//! An alignment attribute; anything unknown reads as upper-left.
inline EGUIAlignment readAlignment(io::IAttributes* in, const c8* name)
{
	const s32 v = in->getAttributeAsEnumeration(name, GUIAlignmentNames);
	return (v >= 0 && v < EGUIA_COUNT) ? (EGUIAlignment)v : EGUIA_UPPERLEFT;
}

} // end namespace gui
} // end namespace qel

#endif
