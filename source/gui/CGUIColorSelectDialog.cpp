// The colour-select dialog.
#include "gui/CGUIColorSelectDialog.h"
#include "gui/CGUIButton.h"
#include "gui/CGUIScrollBar.h"
#include "gui/CGUISpinBox.h"
#include "gui/CGUIStaticText.h"
#include "gui/IGUIFont.h"
#include "gui/guiControls.h"
#include "core/qelMath.h"

namespace qel
{
namespace gui
{
namespace
{

// Edits one colour through seven rows of scroll bar and spin box, and keeps three views of it in
// step: Color, the Hue, Saturation and Luminance floats, and the fields. A field's change event
// reaches OnEvent, which finds the row and calls changeChannel; that stores the value, derives the
// other colour form from it and has refreshFields update the remaining fields. The row index is
// shared by ChannelLabels, ChannelMax, Labels, Bars and Spins, so their order must follow
// EChannel. The buttons end in finish(), which reports to the parent and takes the dialog down.
const s32 Width = 330;
const s32 Height = 240;
const s32 RowHeight = 24;
const s32 RowTop = 28;

const wchar_t* const ChannelLabels[CGUIColorSelectDialog::ECH_COUNT] = {L"R", L"G", L"B", L"A", L"H", L"S", L"L"};
const s32 ChannelMax[CGUIColorSelectDialog::ECH_COUNT] = {255, 255, 255, 255, 360, 100, 100};

// Only the parent's size is used, as the result is relative to it: an 800 by 600 parent gives x
// 235 and y 180, so the rectangle ends at 565, 420. Without a parent the dialog sits at 0, 0.
core::rect<s32> centred(IGUIElement* parent)
{
	const core::rect<s32> p = parent ? parent->getAbsolutePosition() : core::rect<s32>(0, 0, Width, Height);
	const s32 x = (p.getWidth() - Width) / 2, y = (p.getHeight() - Height) / 2;
	return core::rect<s32>(x, y, x + Width, y + Height);
}

} // end anonymous namespace

CGUIColorSelectDialog::CGUIColorSelectDialog(const wchar_t* title, IGUIEnvironment* environment,
	IGUIElement* parent, s32 id)
	: IGUIColorSelectDialog(environment, parent, id, centred(parent)), OkButton(0), CancelButton(0), CloseButton(0),
	  Color(255, 255, 255, 255), Hue(0.f), Saturation(0.f), Luminance(100.f), DragStart(0, 0), Dragging(false)
{
	setDebugName("CGUIColorSelectDialog");
	setText(title ? title : L"");
	IGUISkin* skin = skinOf(environment);
	for (s32 i = 0; i < ECH_COUNT; ++i)
	{
		// The last row starts at 28 + 6 * 24 = 172 and ends at 192, which clears the buttons that
		// begin at Height - 32 = 208. Another row or a taller one has to fit in that gap.
		const s32 y = RowTop + i * RowHeight;
		Labels[i] = new CGUIStaticText(ChannelLabels[i], false, Environment, this, -1,
			core::rect<s32>(10, y, 28, y + 20), false);
		Bars[i] = new CGUIScrollBar(true, Environment, this, -1, core::rect<s32>(30, y, 210, y + 20));
		Bars[i]->setMax(ChannelMax[i]);
		Bars[i]->setSmallStep(1);
		// Integer division gives 25 for the colour channels, 36 for hue and 10 for saturation and
		// luminance.
		Bars[i]->setLargeStep(ChannelMax[i] / 10);
		CGUISpinBox* spin = new CGUISpinBox(L"0", true, Environment, this, -1, core::rect<s32>(216, y, 280, y + 20));
		spin->setDecimalPlaces(0);
		spin->setRange(0.f, (f32)ChannelMax[i]);
		Spins[i] = spin;
		IGUIElement* parts[3] = {Labels[i], Bars[i], Spins[i]};
		for (IGUIElement* e : parts)
			e->setSubElement(true);
	}
	OkButton = new CGUIButton(Environment, this, -1, core::rect<s32>(Width - 170, Height - 32, Width - 90, Height - 8));
	CancelButton = new CGUIButton(Environment, this, -1, core::rect<s32>(Width - 85, Height - 32, Width - 5, Height - 8));
	const s32 bw = skin ? skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) : 15;
	CloseButton = new CGUIButton(Environment, this, -1, core::rect<s32>(Width - bw - 4, 3, Width - 4, 3 + bw));
	CloseButton->setTabStop(false);
	IGUIButton* buttons[3] = {OkButton, CancelButton, CloseButton};
	for (IGUIButton* b : buttons)
		b->setSubElement(true);
	if (skin)
	{
		OkButton->setText(skin->getDefaultText(EGDT_MSG_BOX_OK));
		CancelButton->setText(skin->getDefaultText(EGDT_MSG_BOX_CANCEL));
		CloseButton->setToolTipText(skin->getDefaultText(EGDT_WINDOW_CLOSE));
		CloseButton->setSpriteBank(skin->getSpriteBank());
		const s32 icon = (s32)skin->getIcon(EGDI_WINDOW_CLOSE);
		CloseButton->setSprite(EGBS_BUTTON_UP, icon, skin->getColor(EGDC_WINDOW_SYMBOL));
		CloseButton->setSprite(EGBS_BUTTON_DOWN, icon, skin->getColor(EGDC_WINDOW_SYMBOL));
	}
	// A null source matches no field, so each one receives its starting value. Hue 0, saturation 0
	// and luminance 100 describe the same white that Color starts with.
	refreshFields(0);
	setTabGroup(true);
	setTabStop(true);
	setTabOrder(-1);
}

// Gives back the reference the dialog kept from each new in the constructor.
CGUIColorSelectDialog::~CGUIColorSelectDialog()
{
	for (s32 i = 0; i < ECH_COUNT; ++i)
	{
		Labels[i]->drop();
		Bars[i]->drop();
		Spins[i]->drop();
	}
	OkButton->drop();
	CancelButton->drop();
	CloseButton->drop();
}

void CGUIColorSelectDialog::setColor(video::SColor color)
{
	Color = color;
	video::SColorHSL hsl;
	hsl.fromRGB(video::SColorf(color));
	// The hue is taken over even for a grey, unlike in changeChannel, so nothing of the previous
	// colour stays in the rows.
	Hue = hsl.Hue;
	Saturation = hsl.Saturation;
	Luminance = hsl.Luminance;
	refreshFields(0);
}

s32 CGUIColorSelectDialog::getChannel(EChannel channel) const
{
	switch (channel)
	{
	case ECH_RED:
		return (s32)Color.getRed();
	case ECH_GREEN:
		return (s32)Color.getGreen();
	case ECH_BLUE:
		return (s32)Color.getBlue();
	case ECH_ALPHA:
		return (s32)Color.getAlpha();
	case ECH_HUE:
		return core::round32(Hue);
	case ECH_SATURATION:
		return core::round32(Saturation);
	case ECH_LUMINANCE:
		return core::round32(Luminance);
	default:
		return 0;
	}
}

void CGUIColorSelectDialog::changeChannel(s32 channel, s32 value, IGUIElement* source)
{
	value = core::clamp(value, 0, ChannelMax[channel]);
	if (channel <= ECH_ALPHA)
	{
		const u32 v = (u32)value;
		if (channel == ECH_RED)
			Color.setRed(v);
		else if (channel == ECH_GREEN)
			Color.setGreen(v);
		else if (channel == ECH_BLUE)
			Color.setBlue(v);
		else
			Color.setAlpha(v);
		// Alpha has no part in hue, saturation and luminance. Deriving them again here would swap
		// the values the user set for ones rounded through the whole-number colour channels.
		if (channel != ECH_ALPHA)
		{
			video::SColorHSL hsl;
			hsl.fromRGB(video::SColorf(Color));
			// a grey has no hue of its own: the row keeps the one it had
			if (hsl.Saturation > 0.f)
				Hue = hsl.Hue;
			Saturation = hsl.Saturation;
			Luminance = hsl.Luminance;
		}
	}
	else
	{
		if (channel == ECH_HUE)
			Hue = (f32)value;
		else if (channel == ECH_SATURATION)
			Saturation = (f32)value;
		else
			Luminance = (f32)value;
		// Seeded from Color so that rgb starts out with the present alpha, which the three floats
		// do not hold. They are not read back from the result either: at luminance 0 the colour is
		// black, yet the hue and saturation rows stay where they were.
		video::SColorf rgb(Color);
		video::SColorHSL(Hue, Saturation, Luminance).toRGB(rgb);
		Color = rgb.toSColor();
	}
	refreshFields(source);
}

void CGUIColorSelectDialog::refreshFields(IGUIElement* source)
{
	for (s32 i = 0; i < ECH_COUNT; ++i)
	{
		const s32 v = getChannel((EChannel)i);
		// The field that raised the change is skipped, since writing the rounded value back would
		// disturb it while the user is still working in it.
		if (Bars[i] != source)
			Bars[i]->setPos(v);
		if (Spins[i] != source)
			Spins[i]->setValue((f32)v);
	}
}

core::rect<s32> CGUIColorSelectDialog::getPreviewRect() const
{
	// Works out as 288, 28 to 320, 96: right of the spin boxes, which end at 280, and level with
	// the first three rows.
	return core::rect<s32>(288, RowTop, Width - 10, RowTop + 3 * RowHeight - 4);
}

void CGUIColorSelectDialog::finish(EGUIEventType kind)
{
	// remove() can release the last outside reference, so this one keeps the dialog alive up to
	// the drop() at the end. The parent is told before remove(), while the dialog is still
	// attached and its colour can be read. After finish() returns, a caller must not touch the
	// members again.
	grab();
	setVisible(false);
	if (Environment)
		Environment->removeFocus(Environment->getFocus());
	notifyParent(this, kind);
	remove();
	drop();
}

bool CGUIColorSelectDialog::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return IGUIColorSelectDialog::OnEvent(event);
	switch (event.type)
	{
	case EVENT_GUI:
		if (event.gui.kind == GUI_BUTTON_CLICKED)
		{
			if (event.gui.caller == OkButton)
			{
				// The dialog reports through the file dialog's event kinds: a parent listens for
				// GUI_FILE_SELECTED on OK and GUI_FILE_DIALOG_CANCELLED on cancel or close.
				finish(GUI_FILE_SELECTED);
				return true;
			}
			if (event.gui.caller == CancelButton || event.gui.caller == CloseButton)
			{
				finish(GUI_FILE_DIALOG_CANCELLED);
				return true;
			}
		}
		for (s32 i = 0; i < ECH_COUNT; ++i)
		{
			if (event.gui.kind == GUI_SCROLLBAR_CHANGED && event.gui.caller == Bars[i])
			{
				changeChannel(i, Bars[i]->getPos(), Bars[i]);
				return true;
			}
			if (event.gui.kind == GUI_SPINBOX_CHANGED && event.gui.caller == Spins[i])
			{
				// The clamp is done on the float, before rounding, so a huge value cannot overflow
				// the conversion to s32.
				changeChannel(i, core::round32(core::clamp(Spins[i]->getValue(), 0.f, (f32)ChannelMax[i])), Spins[i]);
				return true;
			}
		}
		if (event.gui.kind == GUI_FOCUS_LOST)
			Dragging = false;
		else if (event.gui.kind == GUI_FOCUSED && Parent && (event.gui.caller == this || isMyChild(event.gui.caller)))
			Parent->bringToFront(this);
		break;
	case EVENT_MOUSE:
		if (dragWithMouse(this, event, DragStart, Dragging, true))
			return true;
		break;
	default:
		break;
	}
	return IGUIColorSelectDialog::OnEvent(event);
}

void CGUIColorSelectDialog::draw()
{
	if (!IsVisible)
		return;
	IGUISkin* skin = skinOf(Environment);
	if (skin)
	{
		const bool active = Environment && (Environment->hasFocus(this) || isMyChild(Environment->getFocus()));
		core::rect<s32> title = skin->draw3DWindowBackground(this, true,
			skin->getColor(active ? EGDC_ACTIVE_BORDER : EGDC_INACTIVE_BORDER), AbsoluteRect, &AbsoluteClippingRect);
		if (Text.size())
		{
			title.UpperLeftCorner.X += skin->getSize(EGDS_TITLEBARTEXT_DISTANCE_X);
			title.UpperLeftCorner.Y += skin->getSize(EGDS_TITLEBARTEXT_DISTANCE_Y);
			// Keeps a long title from running under the close button.
			title.LowerRightCorner.X -= skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) + 5;
			if (IGUIFont* font = skin->getFont(EGDF_WINDOW))
				font->draw(Text, title, skin->getColor(active ? EGDC_ACTIVE_CAPTION : EGDC_INACTIVE_CAPTION), false,
					true, &AbsoluteClippingRect);
		}
		const core::rect<s32> preview = getPreviewRect() + AbsoluteRect.UpperLeftCorner;
		skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_FACE), false, false, preview, &AbsoluteClippingRect);
		core::rect<s32> inner = preview;
		inner.UpperLeftCorner += core::position2di(2, 2);
		inner.LowerRightCorner -= core::position2di(2, 2);
		video::SColor opaque = Color;
		opaque.setAlpha(255);
		// the upper half shows the colour as it is, the lower half with its alpha over the face
		core::rect<s32> upper = inner, lower = inner;
		// Both halves share the middle line, so they meet without a gap: an inner area from 30 to
		// 94 is split at 62.
		upper.LowerRightCorner.Y = lower.UpperLeftCorner.Y = inner.getCenter().Y;
		skin->draw2DRectangle(this, opaque, upper, &AbsoluteClippingRect);
		skin->draw2DRectangle(this, Color, lower, &AbsoluteClippingRect);
	}
	IGUIElement::draw();
}

void CGUIColorSelectDialog::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIColorSelectDialog::serializeAttributes(out, options);
	out->addColor("Color", Color);
}

void CGUIColorSelectDialog::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIColorSelectDialog::deserializeAttributes(in, options);
	// Going through setColor also brings the floats and the fields up to date; assigning Color
	// alone would leave them showing the old colour.
	setColor(in->getAttributeAsColor("Color"));
}

} // end namespace gui
} // end namespace qel
