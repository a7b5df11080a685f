// A push button: text, images for the released and pressed states, sprites per state, and an
// optional toggling (push-button) behaviour.
#ifndef QEL_I_GUI_BUTTON_H_INCLUDED
#define QEL_I_GUI_BUTTON_H_INCLUDED

#include "gui/IGUIElement.h"
#include "video/SColor.h"

namespace qel
{
namespace video
{
class ITexture;
}
namespace gui
{
class IGUIFont;
class IGUISpriteBank;

//! The states a button shows sprites for.
enum EGUI_BUTTON_STATE : s32
{
	EGBS_BUTTON_UP = 0,
	EGBS_BUTTON_DOWN,
	EGBS_BUTTON_MOUSE_OVER,
	EGBS_BUTTON_MOUSE_OFF,
	EGBS_BUTTON_FOCUSED,
	EGBS_BUTTON_NOT_FOCUSED,
	EGBS_COUNT
};

//! Names of the button states, ended by a null entry.
const c8* const GUIButtonStateNames[] = {"buttonUp", "buttonDown", "buttonMouseOver", "buttonMouseOff",
	"buttonFocused", "buttonNotFocused", 0};
static_assert(sizeof(GUIButtonStateNames) / sizeof(GUIButtonStateNames[0]) == EGBS_COUNT + 1,
	"one name per button state");

class IGUIButton : public IGUIElement
{
public:
	IGUIButton(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_BUTTON, environment, parent, id, rectangle)
	{
	}

	//! A font of the button's own (held), or null for the skin's button font.
	virtual void setOverrideFont(IGUIFont* font = 0) = 0;
	virtual IGUIFont* getOverrideFont() const = 0;
	virtual IGUIFont* getActiveFont() const = 0;

	//! The released image, whole; also the pressed image while there is none.
	virtual void setImage(video::ITexture* image = 0) = 0;
	//! The released image's part pos.
	virtual void setImage(video::ITexture* image, const core::rect<s32>& pos) = 0;
	virtual void setPressedImage(video::ITexture* image = 0) = 0;
	virtual void setPressedImage(video::ITexture* image, const core::rect<s32>& pos) = 0;

	//! The bank the state sprites come from (held).
	virtual void setSpriteBank(IGUISpriteBank* bank = 0) = 0;
	//! The sprite shown in a state; index -1 shows none. Stored only with a sprite bank.
	virtual void setSprite(EGUI_BUTTON_STATE state, s32 index, video::SColor color = video::SColor(255, 255, 255, 255),
		bool loop = false) = 0;

	//! A push button toggles its pressed state with each click.
	virtual void setIsPushButton(bool isPushButton = true) = 0;
	virtual void setPressed(bool pressed = true) = 0;
	virtual bool isPressed() const = 0;
	virtual void setUseAlphaChannel(bool useAlphaChannel = true) = 0;
	virtual bool isAlphaChannelUsed() const = 0;
	virtual bool isPushButton() const = 0;
	virtual void setDrawBorder(bool border = true) = 0;
	virtual bool isDrawingBorder() const = 0;
	//! Stretch the images over the whole button.
	virtual void setScaleImage(bool scaleImage = true) = 0;
	virtual bool isScalingImage() const = 0;
};

} // end namespace gui
} // end namespace qel

#endif
