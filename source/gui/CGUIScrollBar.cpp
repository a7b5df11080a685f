// The scroll bar control.
#include "gui/CGUIScrollBar.h"
#include "gui/CGUIButton.h"
#include "gui/guiControls.h"
#include "os/qelClock.h"

namespace qel
{
namespace gui
{

// Implements a scroll bar whose position is changed by keys, wheel, end buttons, slider dragging
// and presses on the tray. User input ends in moveTo, which clamps through setPos and tells the
// parent only about real changes, while direct calls to setPos, setMin and setMax stay silent.
// updateSliderRect turns the position into pixels and positionAt turns pixels back, so their
// geometry must stay in step. A press on the tray is only recorded by OnEvent; OnPostRender then
// pages towards it over time.
CGUIScrollBar* CGUIScrollBar::createInner(bool horizontal, IGUIEnvironment* environment, IGUIElement* parent,
	const core::rect<s32>& rectangle)
{
	CGUIScrollBar* bar = new CGUIScrollBar(horizontal, environment, parent, -1, rectangle);
	bar->setSubElement(true);
	bar->setTabStop(false);
	bar->setVisible(false);
	bar->setPos(0);
	return bar;
}

CGUIScrollBar::CGUIScrollBar(bool horizontal, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle, bool noClip)
	: IGUIScrollBar(environment, parent, id, rectangle), UpButton(0), DownButton(0), SliderRect(0, 0, 0, 0),
	  Dragging(false), Horizontal(horizontal), DraggedBySlider(false), TrayClick(false), Pos(0), DrawPos(0),
	  DrawHeight(0), Min(0), Max(100), SmallStep(10), LargeStep(50), DesiredPos(0), LastChange(0)
{
	setDebugName("CGUIScrollBar");
	setNotClipped(noClip);
	setTabStop(true);
	setTabOrder(-1);
	// The buttons are created here, after the initialiser list has set the range that decides
	// whether they are enabled.
	refreshControls();
	setPos(0);
}

CGUIScrollBar::~CGUIScrollBar()
{
	// Releases the references kept from creating the buttons in refreshControls.
	if (UpButton)
		UpButton->drop();
	if (DownButton)
		DownButton->drop();
}

s32 CGUIScrollBar::thickness() const
{
	return Horizontal ? RelativeRect.getHeight() : RelativeRect.getWidth();
}

s32 CGUIScrollBar::length() const
{
	return Horizontal ? RelativeRect.getWidth() : RelativeRect.getHeight();
}

// Creates the buttons on the first call and only moves and restyles them later, so it can run
// again after each change of size, range, colour or enabled state.
void CGUIScrollBar::refreshControls()
{
	IGUISkin* skin = skinOf(Environment);
	CurrentIconColor = video::SColor(255, 255, 255, 255);
	if (skin)
		CurrentIconColor = skin->getColor(isEnabled() ? EGDC_WINDOW_SYMBOL : EGDC_GRAY_WINDOW_SYMBOL);
	const s32 h = thickness();
	const s32 w = RelativeRect.getWidth(), ht = RelativeRect.getHeight();
	// Both buttons are squares of the bar's thickness: a vertical bar of 20 by 200 has them at 0
	// to 20 and 180 to 200.
	const core::rect<s32> first(0, 0, h, h);
	const core::rect<s32> last = Horizontal ? core::rect<s32>(w - h, 0, w, h) : core::rect<s32>(0, ht - h, h, ht);
	IGUIButton** buttons[2] = {&UpButton, &DownButton};
	const core::rect<s32> places[2] = {first, last};
	const EGuiDefaultIcon icons[2] = {Horizontal ? EGDI_CURSOR_LEFT : EGDI_CURSOR_UP,
		Horizontal ? EGDI_CURSOR_RIGHT : EGDI_CURSOR_DOWN};
	for (int i = 0; i < 2; ++i)
	{
		IGUIButton*& b = *buttons[i];
		if (!b)
		{
			b = new CGUIButton(Environment, this, -1, places[i], NoClip);
			b->setSubElement(true);
			b->setTabStop(false);
		}
		else
			b->setRelativePosition(places[i]);
		// Each button sticks to its own end along the bar and stretches across it.
		if (Horizontal)
			b->setAlignment(i ? EGUIA_LOWERRIGHT : EGUIA_UPPERLEFT, i ? EGUIA_LOWERRIGHT : EGUIA_UPPERLEFT,
				EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
		else
			b->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, i ? EGUIA_LOWERRIGHT : EGUIA_UPPERLEFT,
				i ? EGUIA_LOWERRIGHT : EGUIA_UPPERLEFT);
		if (skin)
		{
			b->setSpriteBank(skin->getSpriteBank());
			b->setSprite(EGBS_BUTTON_UP, (s32)skin->getIcon(icons[i]), CurrentIconColor);
			b->setSprite(EGBS_BUTTON_DOWN, (s32)skin->getIcon(icons[i]), CurrentIconColor);
		}
		// With an empty range there is nowhere to scroll, so the buttons are disabled.
		b->setEnabled(Max != Min);
	}
}

void CGUIScrollBar::setEnabled(bool enabled)
{
	IGUIScrollBar::setEnabled(enabled);
	// Must follow the base call, because the symbol colour is picked from isEnabled().
	refreshControls();
}

void CGUIScrollBar::updateAbsolutePosition()
{
	IGUIScrollBar::updateAbsolutePosition();
	refreshControls();
	updateSliderRect();
}

void CGUIScrollBar::setMax(s32 max)
{
	Max = max;
	// The other limit gives way, so Min never exceeds Max and the clamp in setPos stays valid.
	// With a range of 0 to 100, setMax(-5) makes both limits -5.
	if (Min > Max)
		Min = Max;
	refreshControls();
	setPos(Pos);
}

void CGUIScrollBar::setMin(s32 min)
{
	Min = min;
	if (Max < Min)
		Max = Min;
	refreshControls();
	setPos(Pos);
}

void CGUIScrollBar::setPos(s32 pos)
{
	Pos = core::clamp(pos, Min, Max);
	updateSliderRect();
}

void CGUIScrollBar::updateSliderRect()
{
	const s32 h = thickness(), L = length();
	// Subtracting as floats avoids the integer overflow that very distant limits would cause.
	const f32 range = (f32)Max - (f32)Min;
	DrawHeight = h;
	// Two buttons and the slider take 3 * h, and the rest is the travel. With L 200, h 20, range 0
	// to 100 and Pos 50, DrawPos is 70 + 10 = 80, so the slider covers 90 to 110.
	DrawPos = range != 0 ? (s32)(((f32)Pos - (f32)Min) * (f32)(L - 3 * h) / range) + h / 2 : h / 2;
	// the slider is h long, centred half a thickness after DrawPos
	const s32 start = DrawPos + h / 2;
	SliderRect = AbsoluteRect;
	if (Horizontal)
	{
		SliderRect.UpperLeftCorner.X = AbsoluteRect.UpperLeftCorner.X + start;
		SliderRect.LowerRightCorner.X = SliderRect.UpperLeftCorner.X + DrawHeight;
	}
	else
	{
		SliderRect.UpperLeftCorner.Y = AbsoluteRect.UpperLeftCorner.Y + start;
		SliderRect.LowerRightCorner.Y = SliderRect.UpperLeftCorner.Y + DrawHeight;
	}
}

s32 CGUIScrollBar::positionAt(const core::position2di& p) const
{
	const f32 h = (f32)thickness();
	const f32 span = (f32)length() - 3 * h;
	// Without travel there is nothing to divide by, so each point maps to Min.
	if (span <= 0)
		return Min;
	const f32 offset = Horizontal ? (f32)(p.X - AbsoluteRect.UpperLeftCorner.X) : (f32)(p.Y - AbsoluteRect.UpperLeftCorner.Y);
	// The inverse of updateSliderRect, measured to the slider's centre: with L 200 and h 20,
	// offset 100 gives (100 - 30) / 140 of the range, which is 50 of 0 to 100. Points over the
	// buttons fall outside the range and are clamped.
	const f64 value = (f64)Min + ((f64)Max - (f64)Min) * (offset - 1.5 * h) / span;
	return (s32)core::clamp(value, (f64)Min, (f64)Max);
}

bool CGUIScrollBar::moveTo(s32 pos)
{
	const s32 old = Pos;
	setPos(pos);
	// Compared after clamping, so a step against a limit sends no event.
	if (Pos == old)
		return false;
	notifyParent(this, GUI_SCROLLBAR_CHANGED);
	return true;
}

namespace
{
//! a + b without overflow.
s32 add(s32 a, s32 b)
{
	return (s32)core::clamp((s64)a + b, (s64)INT32_MIN, (s64)INT32_MAX);
}
} // end anonymous namespace

bool CGUIScrollBar::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return IGUIElement::OnEvent(event);

	switch (event.type)
	{
	case EVENT_KEY:
		if (event.key.pressedDown)
		{
			switch (event.key.key)
			{
			case KEY_LEFT:
			case KEY_UP:
				// The negation cannot overflow, since the setters keep both steps at 1 or more.
				moveTo(add(Pos, -SmallStep));
				return true;
			case KEY_RIGHT:
			case KEY_DOWN:
				moveTo(add(Pos, SmallStep));
				return true;
			case KEY_HOME:
				moveTo(Min);
				return true;
			case KEY_END:
				moveTo(Max);
				return true;
			case KEY_PRIOR:
				moveTo(add(Pos, -LargeStep));
				return true;
			case KEY_NEXT:
				moveTo(add(Pos, LargeStep));
				return true;
			default:
				break;
			}
		}
		break;
	case EVENT_GUI:
		if (event.gui.kind == GUI_BUTTON_CLICKED && (event.gui.caller == UpButton || event.gui.caller == DownButton))
		{
			moveTo(add(Pos, event.gui.caller == UpButton ? -SmallStep : SmallStep));
			return true;
		}
		if (event.gui.kind == GUI_FOCUS_LOST && event.gui.caller == this)
			Dragging = TrayClick = false;
		break;
	case EVENT_MOUSE:
	{
		const core::position2di p(event.mouse.x, event.mouse.y);
		switch (event.mouse.kind)
		{
		case MOUSE_WHEEL:
			if (Environment->hasFocus(this))
			{
				// Only the direction of the wheel counts, not its amount. Turning it up lowers the
				// position of a vertical bar and raises that of a horizontal one.
				const s32 sign = (event.mouse.wheel < 0 ? -1 : 1) * (Horizontal ? 1 : -1);
				moveTo(add(Pos, sign * SmallStep));
				return true;
			}
			break;
		case MOUSE_LEFT_DOWN:
			if (isPointInside(p))
			{
				Dragging = true;
				DraggedBySlider = SliderRect.isPointInside(p);
				TrayClick = !DraggedBySlider;
				DesiredPos = positionAt(p);
				// Starts the wait before the first page step. OnPostRender compares this with its
				// own timeMs, so both must come from the same clock.
				LastChange = os::Clock::getTime();
				Environment->setFocus(this);
				return true;
			}
			break;
		case MOUSE_LEFT_UP:
		case MOUSE_MOVED:
			if (Dragging)
			{
				// A move with the button already up also ends the drag, in case the release never
				// arrived here.
				if (event.mouse.kind == MOUSE_LEFT_UP || !event.mouse.isLeftPressed())
					Dragging = false;
				// Once the pointer meets the slider, paging stops and the slider follows the
				// pointer.
				if (!DraggedBySlider && SliderRect.isPointInside(p))
				{
					DraggedBySlider = true;
					TrayClick = false;
				}
				// Runs after Dragging may have been cleared, so the point of release still sets
				// the final position.
				if (DraggedBySlider)
					moveTo(positionAt(p));
				if (!Dragging)
					TrayClick = DraggedBySlider = false;
				return true;
			}
			break;
		default:
			break;
		}
		break;
	}
	default:
		break;
	}
	return IGUIElement::OnEvent(event);
}

void CGUIScrollBar::OnPostRender(u32 timeMs)
{
	// Pages at most once in 200 ms while the tray is held. From Pos 0 with LargeStep 50 and
	// DesiredPos 80, the first step goes to 50 and the second lands exactly on 80.
	if (Dragging && TrayClick && !DraggedBySlider && timeMs - LastChange > 200)
	{
		LastChange = timeMs;
		if (DesiredPos >= add(Pos, LargeStep))
			moveTo(add(Pos, LargeStep));
		else if (DesiredPos <= add(Pos, -LargeStep))
			moveTo(add(Pos, -LargeStep));
		else
			moveTo(DesiredPos);
	}
	IGUIScrollBar::OnPostRender(timeMs);
}

void CGUIScrollBar::draw()
{
	if (!IsVisible)
		return;
	IGUISkin* skin = skinOf(Environment);
	if (!skin)
		return;
	const video::SColor iconColor = skin->getColor(isEnabled() ? EGDC_WINDOW_SYMBOL : EGDC_GRAY_WINDOW_SYMBOL);
	// Picks up a skin colour that changed without any call to this bar.
	if (iconColor != CurrentIconColor)
		refreshControls();
	skin->draw2DRectangle(this, skin->getColor(EGDC_SCROLLBAR), AbsoluteRect, &AbsoluteClippingRect);
	if (Max != Min)
	{
		updateSliderRect();
		skin->draw3DButtonPaneStandard(this, SliderRect, &AbsoluteClippingRect);
	}
	IGUIElement::draw();
}

void CGUIScrollBar::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIScrollBar::serializeAttributes(out, options);
	out->addBool("Horizontal", Horizontal);
	out->addInt("Value", Pos);
	out->addInt("Min", Min);
	out->addInt("Max", Max);
	out->addInt("SmallStep", SmallStep);
	out->addInt("LargeStep", LargeStep);
}

void CGUIScrollBar::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIScrollBar::deserializeAttributes(in, options);
	Horizontal = in->getAttributeAsBool("Horizontal");
	// The limits come before the value, which is clamped to them. Setting Min first may push the
	// old Max up, but the next line then replaces it.
	setMin(in->getAttributeAsInt("Min"));
	setMax(in->getAttributeAsInt("Max"));
	setPos(in->getAttributeAsInt("Value"));
	setSmallStep(in->getAttributeAsInt("SmallStep"));
	setLargeStep(in->getAttributeAsInt("LargeStep"));
	refreshControls();
	updateSliderRect();
}

} // end namespace gui
} // end namespace qel
