// Modal screens.
#include "gui/CGUIModalScreen.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUISkin.h"
#include "os/qelClock.h"

namespace qel
{
namespace gui
{

// Puts a layer over its parent that holds input and focus back for the windows added as its
// children. OnEvent hands events to the base class but reports most of them as handled. Focus
// events are checked with canTakeFocus and answered by refocusing a child or by startBlinking,
// whose time stamp draw reads to flash a border. The screen's life follows its children: adding
// one focuses it, and removing the last one removes the screen.
CGUIModalScreen::CGUIModalScreen(IGUIEnvironment* environment, IGUIElement* parent, s32 id)
	: IGUIElement(EGUIET_MODAL_SCREEN, environment, parent, id,
		  parent ? core::rect<s32>(0, 0, parent->getAbsolutePosition().getWidth(),
					   parent->getAbsolutePosition().getHeight())
				 : core::rect<s32>(0, 0, 0, 0)),
	  MouseDownTime(0), Blinking(false)
{
	setDebugName("CGUIModalScreen");
	setVisible(true);
}

bool CGUIModalScreen::canTakeFocus(IGUIElement* target) const
{
	if (!target)
		return false;
	// Other modal screens and their direct children pass too, so stacked modal screens do not
	// fight over the focus.
	return target == this || isMyChild(target) || target->getType() == EGUIET_MODAL_SCREEN
		|| (target->getParent() && target->getParent()->getType() == EGUIET_MODAL_SCREEN);
}

bool CGUIModalScreen::isVisible() const
{
	// Ancestors count by their own flags: asking a modal ancestor would ask this screen again.
	for (IGUIElement* p = getParent(); p; p = p->getParent())
		if (!p->IGUIElement::isVisible())
			return false;
	// The screen's own flag counts only while it is empty. With children, one visible child is
	// needed, otherwise OnEvent stops blocking.
	if (Children.empty())
		return IsVisible;
	for (IGUIElement* child : Children)
		if (child->isVisible())
			return true;
	return false;
}

bool CGUIModalScreen::isPointInside(const core::position2di&) const
{
	return true;
}

void CGUIModalScreen::focusFirstChild()
{
	if (!Environment)
		return;
	Environment->setFocus(Children.empty() ? static_cast<IGUIElement*>(this) : *Children.begin());
}

void CGUIModalScreen::startBlinking()
{
	MouseDownTime = os::Clock::getTime();
	Blinking = true;
}

bool CGUIModalScreen::OnEvent(const SEvent& event)
{
	if (!isEnabled() || !isVisible())
		return IGUIElement::OnEvent(event);

	if (event.type == EVENT_GUI)
	{
		switch (event.gui.kind)
		{
		case GUI_FOCUSED:
			if (event.gui.caller == this && isMyChild(event.gui.element))
			{
				Environment->removeFocus(0);
				Environment->setFocus(event.gui.element);
				startBlinking();
				return true;
			}
			if (!canTakeFocus(event.gui.caller))
				focusFirstChild();
			IGUIElement::OnEvent(event);
			return false;
		case GUI_FOCUS_LOST:
			if (canTakeFocus(event.gui.element))
				return IGUIElement::OnEvent(event);
			if (isMyChild(event.gui.caller))
				focusFirstChild();
			else
				startBlinking();
			return true;
		case GUI_CLOSED:
			return IGUIElement::OnEvent(event);
		default:
			break;
		}
	}
	else if (event.type == EVENT_MOUSE && event.mouse.kind == MOUSE_LEFT_DOWN)
		startBlinking();

	// The base result is ignored: returning true keeps the event from counting as unhandled.
	IGUIElement::OnEvent(event);
	return true;
}

void CGUIModalScreen::updateAbsolutePosition()
{
	if (Parent)
		DesiredRect = core::rect<s32>(0, 0, Parent->getAbsolutePosition().getWidth(),
			Parent->getAbsolutePosition().getHeight());
	IGUIElement::updateAbsolutePosition();
}

void CGUIModalScreen::addChild(IGUIElement* child)
{
	IGUIElement::addChild(child);
	// Focus moves only if the base call really made this screen the parent.
	if (Environment && child && child->getParent() == this)
		Environment->setFocus(child);
}

void CGUIModalScreen::removeChild(IGUIElement* child)
{
	IGUIElement::removeChild(child);
	if (Children.empty())
		remove();
}

void CGUIModalScreen::draw()
{
	IGUISkin* skin = Environment ? Environment->getSkin() : 0;
	if (!skin || !isVisible())
		return;
	const u32 now = os::Clock::getTime();
	// The border shows in odd 70 ms slots for 300 ms: at 1050 the slot is 15 and it shows, at 1120
	// it is 16 and it does not.
	if (Blinking && now - MouseDownTime < 300 && (now / 70) % 2)
		for (IGUIElement* child : Children)
			if (child->isVisible())
			{
				core::rect<s32> r = child->getAbsolutePosition();
				r.LowerRightCorner += core::position2di(1, 1);
				r.UpperLeftCorner -= core::position2di(1, 1);
				skin->draw2DRectangle(this, skin->getColor(EGDC_3D_HIGH_LIGHT), r, &AbsoluteClippingRect);
			}
	IGUIElement::draw();
}

} // end namespace gui
} // end namespace qel
