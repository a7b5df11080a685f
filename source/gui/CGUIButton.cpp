// The button control.
#include "gui/CGUIButton.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISpriteBank.h"
#include "gui/guiControls.h"
#include "os/qelClock.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

namespace qel
{
namespace gui
{
namespace
{

// Runs a button from input to picture: events change the pressed state, and draw shows it as a
// pane, an image, sprites and text. State changes go through setPressed, which stamps ClickTime,
// while focus and hover events stamp their own times; draw hands these to the sprite bank as start
// times. The parent hears of a click on release, not on press. A push button keeps its state after
// the release, a plain one springs back. Loading and saving use the same attribute names, so the
// two methods must change together.
core::rect<s32> wholeTexture(video::ITexture* t)
{
	// Without a texture the rectangle is empty, so clearing an image also clears its source area.
	if (!t)
		return core::rect<s32>(0, 0, 0, 0);
	const core::dimension2du& size = t->getSourceSize();
	return core::rect<s32>(0, 0, (s32)size.Width, (s32)size.Height);
}

} // end anonymous namespace

CGUIButton::CGUIButton(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
	bool noClip)
	: IGUIButton(environment, parent, id, rectangle), SpriteBank(0), OverrideFont(0), Image(0), PressedImage(0),
	  ImageRect(0, 0, 0, 0), PressedImageRect(0, 0, 0, 0), ClickTime(0), HoverTime(0), FocusTime(0),
	  PushButton(false), Pressed(false), UseAlphaChannel(false), Border(true), ScaleImage(false)
{
	setDebugName("CGUIButton");
	setNotClipped(noClip);
	setTabStop(true);
	setTabOrder(-1);
}

CGUIButton::~CGUIButton()
{
	// Each pointer that a setter stores through hold is given up here by holding null; a new
	// member of that kind needs its own line.
	hold(OverrideFont, (IGUIFont*)0);
	hold(SpriteBank, (IGUISpriteBank*)0);
	hold(Image, (video::ITexture*)0);
	hold(PressedImage, (video::ITexture*)0);
}

void CGUIButton::setOverrideFont(IGUIFont* font)
{
	hold(OverrideFont, font);
}

IGUIFont* CGUIButton::getActiveFont() const
{
	// The button's own font wins over the skin's; with neither a font nor a skin the result is
	// null, which draw checks.
	if (OverrideFont)
		return OverrideFont;
	IGUISkin* skin = skinOf(Environment);
	return skin ? skin->getFont(EGDF_BUTTON) : 0;
}

void CGUIButton::setImage(video::ITexture* image)
{
	hold(Image, image);
	ImageRect = wholeTexture(image);
	// The first image also serves as the pressed one. Once a pressed image is set, a later
	// setImage leaves it alone.
	if (!PressedImage)
		setPressedImage(Image);
}

void CGUIButton::setImage(video::ITexture* image, const core::rect<s32>& pos)
{
	setImage(image);
	// This must follow the call above, which resets ImageRect to the whole texture.
	ImageRect = pos;
}

void CGUIButton::setPressedImage(video::ITexture* image)
{
	hold(PressedImage, image);
	PressedImageRect = wholeTexture(image);
}

void CGUIButton::setPressedImage(video::ITexture* image, const core::rect<s32>& pos)
{
	setPressedImage(image);
	PressedImageRect = pos;
}

void CGUIButton::setSpriteBank(IGUISpriteBank* bank)
{
	hold(SpriteBank, bank);
}

void CGUIButton::setSprite(EGUI_BUTTON_STATE state, s32 index, video::SColor color, bool loop)
{
	// The state indexes the array directly, so a value outside it is ignored.
	if (state < 0 || state >= EGBS_COUNT)
		return;
	ButtonSprite& s = ButtonSprites[state];
	// Without a sprite bank the index is stored as -1, meaning no sprite, so setSpriteBank has to
	// be called before setSprite.
	s.Index = SpriteBank ? index : -1;
	s.Color = color;
	s.Loop = loop;
}

void CGUIButton::setPressed(bool pressed)
{
	// Setting the same state again keeps ClickTime, so a repeated key-down on a plain button does
	// not restart its sprite animation.
	if (Pressed != pressed)
	{
		ClickTime = os::Clock::getTime();
		Pressed = pressed;
	}
}

bool CGUIButton::OnEvent(const SEvent& event)
{
	// A disabled button leaves the event to the base class and changes none of its own state or
	// times.
	if (!isEnabled())
		return IGUIElement::OnEvent(event);

	switch (event.type)
	{
	case EVENT_KEY:
		if (event.key.pressedDown && (event.key.key == KEY_RETURN || event.key.key == KEY_SPACE))
		{
			setPressed(PushButton ? !Pressed : true);
			return true;
		}
		// Escape takes back a key press on a plain button: the later release finds Pressed false
		// and sends no click.
		if (Pressed && !PushButton && event.key.pressedDown && event.key.key == KEY_ESCAPE)
		{
			setPressed(false);
			return true;
		}
		if (!event.key.pressedDown && Pressed && (event.key.key == KEY_RETURN || event.key.key == KEY_SPACE))
		{
			// A plain button is released before the parent is told, so a handler that asks
			// isPressed gets false.
			if (!PushButton)
				setPressed(false);
			notifyParent(this, GUI_BUTTON_CLICKED);
			return true;
		}
		break;
	case EVENT_GUI:
		if (event.gui.caller == this)
		{
			if (event.gui.kind == GUI_FOCUS_LOST)
			{
				// A plain button that loses focus while held is released, so letting go of Space
				// afterwards is no click.
				if (!PushButton)
					setPressed(false);
				FocusTime = os::Clock::getTime();
			}
			else if (event.gui.kind == GUI_FOCUSED)
				FocusTime = os::Clock::getTime();
			else if (event.gui.kind == GUI_HOVERED || event.gui.kind == GUI_LEFT)
				HoverTime = os::Clock::getTime();
		}
		break;
	case EVENT_MOUSE:
	{
		const core::position2di p(event.mouse.x, event.mouse.y);
		if (event.mouse.kind == MOUSE_LEFT_DOWN)
		{
			// A press outside the visible area while the button has focus gives the focus up, and
			// false leaves the event unhandled.
			if (Environment->hasFocus(this) && !AbsoluteClippingRect.isPointInside(p))
			{
				Environment->removeFocus(this);
				return false;
			}
			if (!PushButton)
				setPressed(true);
			Environment->setFocus(this);
			return true;
		}
		if (event.mouse.kind == MOUSE_LEFT_UP)
		{
			// The old state is saved because setPressed below overwrites it, and the click test
			// needs both.
			const bool wasPressed = Pressed;
			const bool inside = AbsoluteClippingRect.isPointInside(p);
			if (inside)
				setPressed(PushButton ? !Pressed : false);
			else if (!PushButton)
				setPressed(false);
			// A plain button clicks if it was down and the mouse is still inside; dragging out
			// before letting go cancels. A push button clicks when its state flipped, so going
			// from up to down and from down to up both count.
			if (inside && ((!PushButton && wasPressed) || (PushButton && wasPressed != Pressed)))
				notifyParent(this, GUI_BUTTON_CLICKED);
			return true;
		}
		break;
	}
	default:
		break;
	}
	return IGUIElement::OnEvent(event);
}

void CGUIButton::drawImage(video::ITexture* texture, const core::rect<s32>& source, core::position2di offset)
{
	video::IVideoDriver* driver = Environment->getVideoDriver();
	if (!texture || !driver)
		return;
	core::rect<s32> target;
	// A scaled image fills the button, and the pressed offset is not applied to it.
	if (ScaleImage)
		target = AbsoluteRect;
	else
	{
		// Unscaled images are centred: a 32 by 16 source around centre (100, 50) goes from (84,
		// 42) to (116, 58), and an offset of (1, 1) shifts both corners.
		const core::position2di centre = AbsoluteRect.getCenter();
		target.UpperLeftCorner = centre - core::position2di(source.getWidth() / 2, source.getHeight() / 2) + offset;
		target.LowerRightCorner = target.UpperLeftCorner + core::position2di(source.getWidth(), source.getHeight());
	}
	driver->draw2DImageColors(texture, target, source, &AbsoluteClippingRect, 0, UseAlphaChannel);
}

void CGUIButton::drawSprite(EGUI_BUTTON_STATE state, u32 startTime, const core::position2di& center)
{
	const ButtonSprite& s = ButtonSprites[state];
	// The negative index must be caught before the cast to u32, which would turn -1 into a huge
	// number.
	if (s.Index < 0 || !SpriteBank)
		return;
	SpriteBank->drawSprite((u32)s.Index, center, &AbsoluteClippingRect, s.Color, startTime, os::Clock::getTime(),
		s.Loop, true);
}

void CGUIButton::draw()
{
	if (!IsVisible)
		return;
	IGUISkin* skin = skinOf(Environment);
	if (!skin)
		return;

	if (!Pressed)
	{
		if (Border)
			skin->draw3DButtonPaneStandard(this, AbsoluteRect, &AbsoluteClippingRect);
		drawImage(Image, ImageRect, core::position2di(0, 0));
	}
	else
	{
		if (Border)
			skin->draw3DButtonPanePressed(this, AbsoluteRect, &AbsoluteClippingRect);
		core::position2di offset(0, 0);
		// When both states show the same picture, the skin's offset shifts it to make the press
		// visible; a distinct pressed image stays centred.
		if (PressedImage == Image && PressedImageRect == ImageRect)
			offset = core::position2di(skin->getSize(EGDS_BUTTON_PRESSED_IMAGE_OFFSET_X),
				skin->getSize(EGDS_BUTTON_PRESSED_IMAGE_OFFSET_Y));
		drawImage(PressedImage, PressedImageRect, offset);
	}

	if (SpriteBank)
	{
		const core::position2di centre = AbsoluteRect.getCenter();
		// Up to three sprites are laid over each other at the centre: press state, then focus,
		// then hover. The hover one is left out while the button is disabled.
		drawSprite(Pressed ? EGBS_BUTTON_DOWN : EGBS_BUTTON_UP, ClickTime, centre);
		drawSprite(Environment->hasFocus(this) ? EGBS_BUTTON_FOCUSED : EGBS_BUTTON_NOT_FOCUSED, FocusTime, centre);
		if (isEnabled())
			drawSprite(Environment->getHovered() == this ? EGBS_BUTTON_MOUSE_OVER : EGBS_BUTTON_MOUSE_OFF, HoverTime,
				centre);
	}

	IGUIFont* font = getActiveFont();
	if (font && Text.size())
	{
		// The shift is made on a copy, so the text moves while the button's own rectangle stays
		// put.
		core::rect<s32> r = AbsoluteRect;
		if (Pressed)
			r += core::position2di(skin->getSize(EGDS_BUTTON_PRESSED_TEXT_OFFSET_X),
				skin->getSize(EGDS_BUTTON_PRESSED_TEXT_OFFSET_Y));
		font->draw(Text, r, skin->getColor(isEnabled() ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT), true, true,
			&AbsoluteClippingRect);
	}
	IGUIElement::draw();
}

void CGUIButton::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIButton::serializeAttributes(out, options);
	out->addBool("PushButton", PushButton);
	// A plain button's pressed state is momentary and is not saved; loading sets it to false to
	// match.
	if (PushButton)
		out->addBool("Pressed", Pressed);
	out->addTexture("Image", Image);
	out->addRect("ImageRect", ImageRect);
	out->addTexture("PressedImage", PressedImage);
	out->addRect("PressedImageRect", PressedImageRect);
	out->addBool("UseAlphaChannel", UseAlphaChannel);
	out->addBool("Border", Border);
	out->addBool("ScaleImage", ScaleImage);
}

void CGUIButton::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIButton::deserializeAttributes(in, options);
	PushButton = in->getAttributeAsBool("PushButton");
	// The state is assigned directly, so loading does not stamp ClickTime.
	Pressed = PushButton ? in->getAttributeAsBool("Pressed") : false;

	core::rect<s32> r = in->getAttributeAsRect("ImageRect");
	if (r.isValid())
		setImage(in->getAttributeAsTexture("Image"), r);
	else
		setImage(in->getAttributeAsTexture("Image"));
	// The pressed image is loaded after the normal one so that the file's value, even null,
	// replaces the fallback setImage may have filled in.
	r = in->getAttributeAsRect("PressedImageRect");
	if (r.isValid())
		setPressedImage(in->getAttributeAsTexture("PressedImage"), r);
	else
		setPressedImage(in->getAttributeAsTexture("PressedImage"));

	setDrawBorder(in->getAttributeAsBool("Border"));
	setUseAlphaChannel(in->getAttributeAsBool("UseAlphaChannel"));
	setScaleImage(in->getAttributeAsBool("ScaleImage"));
	updateAbsolutePosition();
}

} // end namespace gui
} // end namespace qel
