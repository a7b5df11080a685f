// The spin box control.
#include "gui/CGUISpinBox.h"
#include "gui/CGUIButton.h"
#include "gui/CGUIEditBox.h"
#include "gui/guiControls.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace qel
{
namespace gui
{
namespace
{

//! value in the format (at most 99 characters).
core::stringw format(const core::stringw& fmt, f32 value)
{
	wchar_t text[100];
	// The longest finite value fits: FLT_MAX has 39 digits before the point, so with a sign, the
	// point and the 30 places that setDecimalPlaces allows at most it takes 71 characters.
	const int n = std::swprintf(text, 100, fmt.c_str(), (double)value);
	// After a failed conversion the buffer can't be relied on, so the result is an empty string,
	// which getValue reads as 0.
	if (n < 0)
		text[0] = 0;
	text[99] = 0;
	return core::stringw(text);
}

} // end anonymous namespace

CGUISpinBox::CGUISpinBox(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle)
	: IGUISpinBox(environment, parent, id, rectangle), EditBox(0), ButtonSpinUp(0), ButtonSpinDown(0),
	  StepSize(1.f), RangeMin(-FLT_MAX), RangeMax(FLT_MAX), FormatString(L"%f"), DecimalPlaces(-1)
{
	setDebugName("CGUISpinBox");
	const s32 w = RelativeRect.getWidth(), h = RelativeRect.getHeight();
	// A 100 by 20 box gets buttons min(11, 50) = 11 wide and an edit box from 0 to 89. The second
	// term keeps a tall, narrow box from giving more than half its width to the buttons.
	const s32 buttonWidth = core::min_(h / 2 + 1, w / 2);
	EditBox = new CGUIEditBox(text, border, Environment, this, -1, core::rect<s32>(0, 0, w - buttonWidth, h));
	EditBox->setSubElement(true);
	EditBox->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);

	IGUISkin* skin = skinOf(Environment);
	ButtonSpinDown = new CGUIButton(Environment, this, -1, core::rect<s32>(w - buttonWidth, h / 2 + 1, w, h));
	ButtonSpinUp = new CGUIButton(Environment, this, -1, core::rect<s32>(w - buttonWidth, 0, w, h / 2));
	IGUIButton* buttons[2] = {ButtonSpinUp, ButtonSpinDown};
	const EGuiDefaultIcon icons[2] = {EGDI_SMALL_CURSOR_UP, EGDI_SMALL_CURSOR_DOWN};
	for (int i = 0; i < 2; ++i)
	{
		buttons[i]->setSubElement(true);
		buttons[i]->setTabStop(false);
		// The right edges follow the box's right side, and the edges that meet in the middle are
		// tied to the centre, so both buttons share a change of height.
		buttons[i]->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, i ? EGUIA_CENTER : EGUIA_UPPERLEFT,
			i ? EGUIA_LOWERRIGHT : EGUIA_CENTER);
		if (skin)
		{
			const video::SColor c = skin->getColor(EGDC_WINDOW_SYMBOL);
			buttons[i]->setSpriteBank(skin->getSpriteBank());
			buttons[i]->setSprite(EGBS_BUTTON_UP, (s32)skin->getIcon(icons[i]), c);
			buttons[i]->setSprite(EGBS_BUTTON_DOWN, (s32)skin->getIcon(icons[i]), c);
		}
	}
	// Must come after the edit box is created, since setText writes to it. The range is still the
	// full float range here.
	setText(text);
}

CGUISpinBox::~CGUISpinBox()
{
	ButtonSpinUp->drop();
	ButtonSpinDown->drop();
	EditBox->drop();
}

f32 CGUISpinBox::rounded(f32 value) const
{
	// With "%.1f", 1.26 becomes "1.3" and comes back as 1.3. Both directions use the C locale's
	// decimal separator, so they agree.
	return (f32)std::wcstod(format(FormatString, value).c_str(), 0);
}

void CGUISpinBox::setValue(f32 val)
{
	// The edit box text is the sole store of the value, so digits beyond the format are lost here.
	EditBox->setText(format(FormatString, val).c_str());
	verifyValueRange();
}

f32 CGUISpinBox::getValue() const
{
	const wchar_t* text = EditBox->getText();
	if (!text || !*text)
		return 0.f;
	// Text that doesn't start with a number reads as 0, and trailing characters are ignored:
	// "12abc" gives 12.
	const f64 v = std::wcstod(text, 0);
	// Infinity becomes the nearest float limit; NaN fails both comparisons and gives 0.
	if (!std::isfinite(v))
		return v > 0 ? FLT_MAX : (v < 0 ? -FLT_MAX : 0.f);
	// Clamped while still a double, because converting a double outside the float range is
	// undefined.
	return (f32)core::clamp(v, (f64)-FLT_MAX, (f64)FLT_MAX);
}

void CGUISpinBox::setRange(f32 min, f32 max)
{
	if (max < min)
	{
		const f32 t = min;
		min = max;
		max = t;
	}
	// Bounds are stored as the box would show them, so a bound written into the box reads back
	// equal to itself.
	RangeMin = rounded(min);
	RangeMax = rounded(max);
	verifyValueRange();
}

void CGUISpinBox::verifyValueRange()
{
	// A value within the range leaves the text untouched. The tolerance matters for small numbers
	// only; near 100 it is less than the spacing of floats.
	const f32 val = getValue();
	if (val + 0.000001f < RangeMin)
		EditBox->setText(format(FormatString, RangeMin).c_str());
	else if (val - 0.000001f > RangeMax)
		EditBox->setText(format(FormatString, RangeMax).c_str());
}

void CGUISpinBox::setDecimalPlaces(s32 places)
{
	DecimalPlaces = core::clamp(places, -1, 30);
	if (DecimalPlaces < 0)
		FormatString = L"%f";
	else
	{
		wchar_t fmt[16];
		// Two places give "%.2f"; -1 selects plain "%f" above.
		std::swprintf(fmt, 16, L"%%.%df", (int)DecimalPlaces);
		FormatString = fmt;
	}
	// Rounds the stored bounds again in the new format. Digits they lost earlier don't return:
	// 1.26 held at one place is 1.3, and 1.30 at two.
	setRange(RangeMin, RangeMax);
	setValue(getValue());
}

void CGUISpinBox::setText(const wchar_t* text)
{
	EditBox->setText(text ? text : L"");
	// Rewrites free text in the number format, so "abc" turns into a formatted zero, or the
	// nearest bound if zero is out of range.
	setValue(getValue());
	verifyValueRange();
}

const wchar_t* CGUISpinBox::getText() const
{
	return EditBox->getText();
}

// Handled events are consumed after the parent is told, even if the value was already at a bound
// and stayed there. A disabled box passes the event to the base class.
bool CGUISpinBox::OnEvent(const SEvent& event)
{
	if (isEnabled())
	{
		bool changed = false;
		if (event.type == EVENT_MOUSE && event.mouse.kind == MOUSE_WHEEL)
		{
			// One step for each wheel event, whatever its size; just the sign counts.
			setValue(getValue() + StepSize * (event.mouse.wheel < 0 ? -1.f : 1.f));
			changed = true;
		}
		else if (event.type == EVENT_GUI)
		{
			if (event.gui.kind == GUI_BUTTON_CLICKED && event.gui.caller == ButtonSpinUp)
			{
				setValue(getValue() + StepSize);
				changed = true;
			}
			else if (event.gui.kind == GUI_BUTTON_CLICKED && event.gui.caller == ButtonSpinDown)
			{
				setValue(getValue() - StepSize);
				changed = true;
			}
			else if ((event.gui.kind == GUI_EDITBOX_ENTER || event.gui.kind == GUI_EDITBOX_CHANGED)
				&& event.gui.caller == EditBox)
			{
				// Checks the range without reformatting, so text within the range stays as typed.
				verifyValueRange();
				changed = true;
			}
		}
		if (changed)
		{
			notifyParent(this, GUI_SPINBOX_CHANGED);
			return true;
		}
	}
	return IGUIElement::OnEvent(event);
}

void CGUISpinBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUISpinBox::serializeAttributes(out, options);
	out->addFloat("Min", RangeMin);
	out->addFloat("Max", RangeMax);
	out->addFloat("Step", StepSize);
	out->addInt("DecimalPlaces", DecimalPlaces);
}

void CGUISpinBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUISpinBox::deserializeAttributes(in, options);
	// Going through the setters applies the swapping and rounding of bounds; the places come last
	// and reformat both bounds and value.
	setRange(in->getAttributeAsFloat("Min"), in->getAttributeAsFloat("Max"));
	setStepSize(in->getAttributeAsFloat("Step"));
	setDecimalPlaces(in->getAttributeAsInt("DecimalPlaces"));
}

} // end namespace gui
} // end namespace qel
