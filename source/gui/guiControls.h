// Small pieces every control shares: notifying the parent, the skin's fonts and colours, and
// reading alignments from attributes.
#ifndef QEL_GUI_CONTROLS_H_INCLUDED
#define QEL_GUI_CONTROLS_H_INCLUDED

#include "IEventReceiver.h"
#include "gui/IGUIElement.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUISkin.h"
#include "io/IAttributes.h"

#include <cwchar>
#include <vector>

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

//! An alignment attribute; anything unknown reads as upper-left.
inline EGUIAlignment readAlignment(io::IAttributes* in, const c8* name)
{
	const s32 v = in->getAttributeAsEnumeration(name, GUIAlignmentNames);
	return (v >= 0 && v < EGUIA_COUNT) ? (EGUIAlignment)v : EGUIA_UPPERLEFT;
}

//! Dragging an element by the left mouse button, as windows and dialogs are dragged: a press
//! starts (when draggable) and brings it to the front, moves follow only while the mouse stays
//! inside the parent, a release ends. True when the mouse event was taken.
inline bool dragWithMouse(IGUIElement* element, const SEvent& event, core::position2di& start, bool& dragging,
	bool draggable)
{
	const core::position2di p(event.mouse.x, event.mouse.y);
	IGUIElement* parent = element->getParent();
	switch (event.mouse.kind)
	{
	case MOUSE_LEFT_DOWN:
		start = p;
		dragging = draggable;
		if (parent)
			parent->bringToFront(element);
		return true;
	case MOUSE_LEFT_UP:
		dragging = false;
		return true;
	case MOUSE_MOVED:
		if (!event.mouse.isLeftPressed())
			dragging = false;
		if (!dragging)
			return false;
		if (parent)
		{
			core::rect<s32> area = parent->getAbsolutePosition();
			area.UpperLeftCorner += core::position2di(1, 1);
			area.LowerRightCorner -= core::position2di(1, 1);
			if (!area.isPointInside(p))
				return true;
		}
		element->move(p - start);
		start = p;
		return true;
	default:
		return false;
	}
}

//! A multibyte text in the C library's current encoding as wide characters, at most maxLength
//! bytes of it; when it does not convert, each byte becomes one character.
inline core::stringw widenText(const c8* text, size_t maxLength = 1 << 20)
{
	core::stringw out;
	if (!text)
		return out;
	size_t length = 0;
	while (text[length] && length < maxLength)
		++length;
	std::vector<c8> bounded(text, text + length);
	bounded.push_back(0);
	std::vector<wchar_t> buffer(length + 1);
	std::mbstate_t state = std::mbstate_t();
	const c8* source = bounded.data();
	const size_t count = std::mbsrtowcs(buffer.data(), &source, length, &state);
	if (count != (size_t)-1)
		out.append(buffer.data(), (u32)count);
	else
		for (size_t i = 0; i < length; ++i)
			out.append((wchar_t)(unsigned char)text[i]);
	return out;
}

//! A wide text in the C library's current encoding; characters that have no encoding become '?'.
inline core::stringc narrowText(const wchar_t* text, size_t maxLength = 1 << 20)
{
	core::stringc out;
	if (!text)
		return out;
	std::mbstate_t state = std::mbstate_t();
	c8 bytes[16];
	for (size_t i = 0; text[i] && i < maxLength; ++i)
	{
		const size_t n = std::wcrtomb(bytes, text[i], &state);
		if (n == (size_t)-1)
		{
			state = std::mbstate_t();
			out.append('?');
		}
		else
			out.append(bytes, (u32)n);
	}
	return out;
}

} // end namespace gui
} // end namespace qel

#endif
