// The check box control.
#include "gui/CGUICheckBox.h"
#include "gui/IGUIFont.h"
#include "gui/guiControls.h"
#include "os/qelClock.h"

namespace qel
{
namespace gui
{

// Turns mouse and key input into a press that flips a boolean on release, and draws the box, its
// mark and its label from the skin. A press only sets Pressed; the flip and the notice to the
// parent happen in release(), which OnEvent calls on key-up or left-up. Escape or losing the focus
// abandons the press, and so does letting the mouse go outside the box. CheckTime is set on mouse
// down and serves draw() as the start time of the mark's icon.
CGUICheckBox::CGUICheckBox(bool checked, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle)
	: IGUICheckBox(environment, parent, id, rectangle), CheckTime(0), Pressed(false), Checked(checked)
{
	setDebugName("CGUICheckBox");
	setTabStop(true);
	setTabOrder(-1);
}

void CGUICheckBox::release(bool wasPressed, bool inside)
{
	Pressed = false;
	if (wasPressed && inside && Parent)
	{
		// The flip comes before the notice, so a parent that calls isChecked() while handling it
		// gets the new state.
		Checked = !Checked;
		notifyParent(this, GUI_CHECKBOX_CHANGED);
	}
}

bool CGUICheckBox::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return IGUIElement::OnEvent(event);

	switch (event.type)
	{
	case EVENT_KEY:
	{
		const bool press = event.key.key == KEY_RETURN || event.key.key == KEY_SPACE;
		if (event.key.pressedDown && press)
		{
			Pressed = true;
			return true;
		}
		if (event.key.pressedDown && event.key.key == KEY_ESCAPE)
		{
			Pressed = false;
			return true;
		}
		// Key-up counts only after a key-down seen here. A return pressed elsewhere and let go
		// once the focus is here toggles nothing.
		if (!event.key.pressedDown && press && Pressed)
		{
			release(true, true);
			return true;
		}
		break;
	}
	case EVENT_GUI:
		if (event.gui.kind == GUI_FOCUS_LOST && event.gui.caller == this)
			Pressed = false;
		break;
	case EVENT_MOUSE:
		if (event.mouse.kind == MOUSE_LEFT_DOWN)
		{
			Pressed = true;
			CheckTime = os::Clock::getTime();
			Environment->setFocus(this);
			return true;
		}
		if (event.mouse.kind == MOUSE_LEFT_UP)
		{
			const bool wasPressed = Pressed;  // losing the focus un-presses
			Environment->removeFocus(this);
			release(wasPressed, AbsoluteClippingRect.isPointInside(core::position2di(event.mouse.x, event.mouse.y)));
			return true;
		}
		break;
	default:
		break;
	}
	return IGUIElement::OnEvent(event);
}

void CGUICheckBox::draw()
{
	if (!IsVisible)
		return;
	IGUISkin* skin = skinOf(Environment);
	if (skin)
	{
		const s32 side = skin->getSize(EGDS_CHECK_BOX_WIDTH);
		core::rect<s32> box(AbsoluteRect.UpperLeftCorner.X, 0, AbsoluteRect.UpperLeftCorner.X + side, 0);
		// The box is centred on the element's height: with the centre at 50 and a side of 13, it
		// runs from 44 to 57.
		box.UpperLeftCorner.Y = AbsoluteRect.getCenter().Y - side / 2;
		box.LowerRightCorner.Y = box.UpperLeftCorner.Y + side;
		const EGuiDefaultColor face = !isEnabled() ? EGDC_GRAY_EDITABLE : Pressed ? EGDC_FOCUSED_EDITABLE : EGDC_EDITABLE;
		skin->draw3DSunkenPane(this, skin->getColor(face), false, true, box, &AbsoluteClippingRect);
		if (Checked)
			skin->drawIcon(this, EGDI_CHECK_BOX_CHECKED, box.getCenter(), CheckTime, os::Clock::getTime(), false,
				&AbsoluteClippingRect);
		IGUIFont* font = skin->getFont();
		if (font && Text.size())
		{
			core::rect<s32> r = AbsoluteRect;
			r.UpperLeftCorner.X += side + 5;
			font->draw(Text, r, skin->getColor(isEnabled() ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT), false, true,
				&AbsoluteClippingRect);
		}
	}
	IGUIElement::draw();
}

void CGUICheckBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUICheckBox::serializeAttributes(out, options);
	out->addBool("Checked", Checked);
}

void CGUICheckBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	Checked = in->getAttributeAsBool("Checked");
	IGUICheckBox::deserializeAttributes(in, options);
}

} // end namespace gui
} // end namespace qel
