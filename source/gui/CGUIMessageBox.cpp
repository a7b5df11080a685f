// The message box.
#include "gui/CGUIMessageBox.h"
#include "gui/CGUIButton.h"
#include "gui/CGUIImage.h"
#include "gui/CGUIStaticText.h"
#include "gui/guiControls.h"
#include "video/ITexture.h"

namespace qel
{
namespace gui
{

// Shows a text with an optional icon and up to four buttons, and turns a click or key into one
// result event for the parent. The constructor stores flags, text and image and then lets
// refreshControls build and size everything from them; loading attributes takes the same path.
// Input arrives in OnEvent, which picks the result and ends the box through finish. The box takes
// the focus before refreshControls runs, because that method passes the focus to a button only if
// the box itself holds it.
CGUIMessageBox::CGUIMessageBox(IGUIEnvironment* environment, const wchar_t* caption, const wchar_t* text, s32 flags,
	IGUIElement* parent, s32 id, const core::rect<s32>& rectangle, video::ITexture* image)
	: CGUIWindow(environment, parent, id, rectangle), OkButton(0), CancelButton(0), YesButton(0), NoButton(0),
	  StaticText(0), Icon(0), IconTexture(0), Flags(flags), MessageText(text ? text : L""), Pressed(false)
{
	setDebugName("CGUIMessageBox");
	Type = EGUIET_MESSAGE_BOX;
	setText(caption ? caption : L"");
	hold(IconTexture, image);
	Environment->setFocus(this);
	refreshControls();
}

// The box holds a reference of its own to each control it created, besides the one its parent link
// holds, and gives it back here.
CGUIMessageBox::~CGUIMessageBox()
{
	IGUIButton* buttons[4] = {OkButton, CancelButton, YesButton, NoButton};
	for (IGUIButton* b : buttons)
		if (b)
			b->drop();
	if (StaticText)
		StaticText->drop();
	if (Icon)
		Icon->drop();
	hold(IconTexture, (video::ITexture*)0);
}

// Expects a single flag; a combination of flags falls to the default and gives null, as does a
// button the box does not have.
IGUIButton* CGUIMessageBox::getButton(EMESSAGE_BOX_FLAG flag) const
{
	switch (flag)
	{
	case EMBF_OK:
		return OkButton;
	case EMBF_CANCEL:
		return CancelButton;
	case EMBF_YES:
		return YesButton;
	case EMBF_NO:
		return NoButton;
	default:
		return 0;
	}
}

// Creates, moves or removes one button so that it matches the flags. Each wanted button overwrites
// focusMe, so after a row of calls the last wanted one gets the focus: Cancel for a box with OK
// and Cancel.
void CGUIMessageBox::setButton(IGUIButton*& button, bool wanted, const core::rect<s32>& r, EGuiDefaultText text,
	IGUIButton*& focusMe)
{
	if (!wanted)
	{
		if (button)
		{
			// remove takes the button out of the box and drop gives up the box's own reference.
			// The null afterwards lets a later refresh create it anew and keeps the destructor off
			// it.
			button->remove();
			button->drop();
			button = 0;
		}
		return;
	}
	if (!button)
	{
		button = new CGUIButton(Environment, this, -1, r);
		button->setSubElement(true);
	}
	else
		button->setRelativePosition(r);
	if (IGUISkin* skin = skinOf(Environment))
		button->setText(skin->getDefaultText(text));
	focusMe = button;
}

// Can be run again at any time: existing controls are reused, and the box is sized and centred
// anew. Without a skin there are no measures, so nothing is created or moved.
void CGUIMessageBox::refreshControls()
{
	IGUISkin* skin = skinOf(Environment);
	if (!skin)
		return;
	const s32 buttonHeight = skin->getSize(EGDS_BUTTON_HEIGHT);
	const s32 buttonWidth = skin->getSize(EGDS_BUTTON_WIDTH);
	const s32 titleHeight = skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) + 2;
	const s32 buttonDistance = skin->getSize(EGDS_WINDOW_BUTTON_WIDTH);
	const s32 border = skin->getSize(EGDS_MESSAGE_BOX_GAP_SPACE);

	if (!StaticText)
	{
		StaticText = new CGUIStaticText(MessageText.c_str(), false, Environment, this, -1,
			core::rect<s32>(0, 0, 1, 1), false);
		StaticText->setSubElement(true);
		StaticText->setWordWrap(true);
	}
	StaticText->setText(MessageText.c_str());
	// The text first gets the largest allowed area, since with word wrap its measured width and
	// height depend on the width it is laid out in.
	StaticText->setRelativePosition(core::rect<s32>(border, titleHeight + border,
		border + skin->getSize(EGDS_MESSAGE_BOX_MAX_TEXT_WIDTH), titleHeight + border + skin->getSize(EGDS_MESSAGE_BOX_MAX_TEXT_HEIGHT)));
	s32 textWidth = core::max_(StaticText->getTextWidth() + 6, skin->getSize(EGDS_MESSAGE_BOX_MIN_TEXT_WIDTH) + 6);
	// The inner maximum keeps the upper bound from falling below the lower one if the skin's sizes
	// are the wrong way round.
	const s32 textHeight = core::clamp(StaticText->getTextHeight(), skin->getSize(EGDS_MESSAGE_BOX_MIN_TEXT_HEIGHT),
		core::max_(skin->getSize(EGDS_MESSAGE_BOX_MIN_TEXT_HEIGHT), skin->getSize(EGDS_MESSAGE_BOX_MAX_TEXT_HEIGHT)));

	s32 iconWidth = 0, iconHeight = 0;
	if (IconTexture)
	{
		iconWidth = (s32)IconTexture->getSourceSize().Width;
		iconHeight = (s32)IconTexture->getSourceSize().Height;
		if (!Icon)
		{
			Icon = new CGUIImage(Environment, this, -1, core::rect<s32>(0, 0, 1, 1));
			Icon->setSubElement(true);
		}
		Icon->setImage(IconTexture);
		// The lower of icon and text is centred on the taller: a text 80 high beside an icon 32
		// high puts the icon 24 further down. textTop below does the reverse for a taller icon.
		const s32 top = titleHeight + border + (textHeight > iconHeight ? (textHeight - iconHeight) / 2 : 0);
		Icon->setRelativePosition(core::rect<s32>(border, top, border + iconWidth, top + iconHeight));
	}
	else if (Icon)
	{
		Icon->remove();
		Icon->drop();
		Icon = 0;
	}
	const s32 contentHeight = border + core::max_(textHeight, iconHeight);
	const s32 contentLeft = IconTexture ? iconWidth + border : 0;
	const s32 textTop = titleHeight + border + (iconHeight > textHeight ? (iconHeight - textHeight) / 2 : 0);
	StaticText->setRelativePosition(core::rect<s32>(contentLeft + border, textTop, contentLeft + border + textWidth,
		textTop + textHeight));

	const bool wanted[4] = {(Flags & EMBF_OK) != 0, (Flags & EMBF_CANCEL) != 0, (Flags & EMBF_YES) != 0,
		(Flags & EMBF_NO) != 0};
	s32 count = 0;
	for (bool w : wanted)
		count += w;
	// Two buttons 80 wide, 14 apart, with a border of 10 need 160 + 20 + 14 = 194.
	const s32 rowWidth = count ? count * buttonWidth + 2 * border + (count - 1) * buttonDistance : 0;
	const s32 rowHeight = buttonHeight + 2 * border;
	const s32 contentWidth = contentLeft + 2 * border + textWidth;
	const s32 width = core::max_(contentWidth, rowWidth);
	const s32 height = titleHeight + contentHeight + rowHeight;

	core::rect<s32> r(0, 0, width, height);
	if (Parent)
	{
		const core::rect<s32> p = Parent->getAbsolutePosition();
		// The position is relative to the parent, and turns negative when the box is larger than
		// the parent.
		r += core::position2di(p.getWidth() / 2 - width / 2, p.getHeight() / 2 - height / 2);
	}
	setRelativePosition(r);

	// A row narrower than the box is centred: with a width of 300, a row of 194 and a border of
	// 10, the first button starts at 63.
	s32 x = border + (rowWidth < width ? (width - rowWidth) / 2 : 0);
	const s32 y = titleHeight + contentHeight + border;
	IGUIButton* focusMe = 0;
	// These three arrays share one order, which is also the order of the buttons from left to
	// right.
	IGUIButton** buttons[4] = {&OkButton, &CancelButton, &YesButton, &NoButton};
	const EGuiDefaultText texts[4] = {EGDT_MSG_BOX_OK, EGDT_MSG_BOX_CANCEL, EGDT_MSG_BOX_YES, EGDT_MSG_BOX_NO};
	for (int i = 0; i < 4; ++i)
	{
		setButton(*buttons[i], wanted[i], core::rect<s32>(x, y, x + buttonWidth, y + buttonHeight), texts[i], focusMe);
		if (wanted[i])
			x += buttonWidth + buttonDistance;
	}
	// A refresh while another element has the focus leaves it there.
	if (focusMe && Environment->hasFocus(this))
		Environment->setFocus(focusMe);
}

// Hides the box, reports the result and takes the box out of its parent. The extra reference keeps
// it alive until the end, but the last drop may delete it, so callers must return without touching
// members.
void CGUIMessageBox::finish(EGUIEventType kind)
{
	grab();
	setVisible(false);
	// The focus is cleared before the parent hears of the result, so a handler can set a new focus
	// that lasts.
	Environment->setFocus(0);
	notifyParent(this, kind);
	remove();
	drop();
}

// Keys work in two steps: pressing one only shows its button pressed, and the release ends the
// box. Events that match nothing here go on to the window.
bool CGUIMessageBox::OnEvent(const SEvent& event)
{
	if (isEnabled())
	{
		if (event.type == EVENT_KEY)
		{
			IGUIButton* close = getCloseButton();
			const EKEY_CODE k = event.key.key;
			if (event.key.pressedDown)
			{
				IGUIButton* press = 0;
				if (k == KEY_RETURN)
					press = OkButton;
				else if (k == KEY_KEY_Y)
					press = YesButton;
				else if (k == KEY_KEY_N)
					press = NoButton;
				else if (k == KEY_ESCAPE)
				{
					// Escape during a pending press calls it off: the buttons pop up and the
					// release that follows no longer ends the box.
					if (Pressed)
					{
						IGUIButton* all[5] = {OkButton, CancelButton, YesButton, NoButton, close};
						for (IGUIButton* b : all)
							if (b)
								b->setPressed(false);
						Pressed = false;
						return true;
					}
					// Without a Cancel button Escape acts on the window's close button, provided
					// that one is visible.
					press = CancelButton ? CancelButton : (close->isVisible() ? close : 0);
				}
				if (press)
				{
					press->setPressed(true);
					Pressed = true;
					return true;
				}
			}
			else if (Pressed)
			{
				if (k == KEY_RETURN && OkButton)
				{
					finish(GUI_MESSAGEBOX_OK);
					return true;
				}
				if (k == KEY_ESCAPE && (CancelButton || close->isVisible()))
				{
					finish(GUI_MESSAGEBOX_CANCEL);
					return true;
				}
				if (k == KEY_KEY_Y && YesButton)
				{
					finish(GUI_MESSAGEBOX_YES);
					return true;
				}
				if (k == KEY_KEY_N && NoButton)
				{
					finish(GUI_MESSAGEBOX_NO);
					return true;
				}
			}
		}
		else if (event.type == EVENT_GUI && event.gui.kind == GUI_BUTTON_CLICKED)
		{
			IGUIElement* c = event.gui.caller;
			// Buttons the box lacks are null, so without the test of c an event with no caller
			// would match one of them.
			if (c && c == OkButton)
			{
				finish(GUI_MESSAGEBOX_OK);
				return true;
			}
			// Closing the window by its title button reports the same result as Cancel.
			if (c && (c == CancelButton || c == getCloseButton()))
			{
				finish(GUI_MESSAGEBOX_CANCEL);
				return true;
			}
			if (c && c == YesButton)
			{
				finish(GUI_MESSAGEBOX_YES);
				return true;
			}
			if (c && c == NoButton)
			{
				finish(GUI_MESSAGEBOX_NO);
				return true;
			}
		}
	}
	return CGUIWindow::OnEvent(event);
}

void CGUIMessageBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	CGUIWindow::serializeAttributes(out, options);
	out->addBool("OkayButton", (Flags & EMBF_OK) != 0);
	out->addBool("CancelButton", (Flags & EMBF_CANCEL) != 0);
	out->addBool("YesButton", (Flags & EMBF_YES) != 0);
	out->addBool("NoButton", (Flags & EMBF_NO) != 0);
	out->addTexture("Texture", IconTexture);
	out->addString("MessageText", MessageText.c_str());
}

void CGUIMessageBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	// Starts from zero so that flags set before do not survive the load.
	Flags = 0;
	Flags |= in->getAttributeAsBool("OkayButton") ? EMBF_OK : 0;
	Flags |= in->getAttributeAsBool("CancelButton") ? EMBF_CANCEL : 0;
	Flags |= in->getAttributeAsBool("YesButton") ? EMBF_YES : 0;
	Flags |= in->getAttributeAsBool("NoButton") ? EMBF_NO : 0;
	hold(IconTexture, in->getAttributeAsTexture("Texture"));
	MessageText = in->getAttributeAsStringW("MessageText");
	CGUIWindow::deserializeAttributes(in, options);
	// Runs after the base class has read its attributes, so the size and position worked out from
	// the content replace the loaded rectangle.
	refreshControls();
}

} // end namespace gui
} // end namespace qel
