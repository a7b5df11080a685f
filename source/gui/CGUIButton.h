// The button control.
#ifndef QEL_C_GUI_BUTTON_H_INCLUDED
#define QEL_C_GUI_BUTTON_H_INCLUDED

#include "gui/IGUIButton.h"

namespace qel
{
namespace gui
{

// Holds the settings and the momentary state of a button that can act as a plain or a push button.
// Setters store images, font, sprites and flags; OnEvent updates the pressed state and the time
// stamps, and draw reads all of it. Sprites depend on the bank, which must be set before them.
class CGUIButton : public IGUIButton
{
public:
	CGUIButton(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
		bool noClip = false);
	~CGUIButton() override;

	bool OnEvent(const SEvent& event) override;
	void draw() override;

	void setOverrideFont(IGUIFont* font = 0) override;
	IGUIFont* getOverrideFont() const override { return OverrideFont; }
	IGUIFont* getActiveFont() const override;
	void setImage(video::ITexture* image = 0) override;
	void setImage(video::ITexture* image, const core::rect<s32>& pos) override;
	void setPressedImage(video::ITexture* image = 0) override;
	void setPressedImage(video::ITexture* image, const core::rect<s32>& pos) override;
	void setSpriteBank(IGUISpriteBank* bank = 0) override;
	void setSprite(EGUI_BUTTON_STATE state, s32 index, video::SColor color = video::SColor(255, 255, 255, 255),
		bool loop = false) override;
	// Changes the mode alone; a button that is pressed at that moment stays pressed.
	void setIsPushButton(bool isPushButton = true) override { PushButton = isPushButton; }
	void setPressed(bool pressed = true) override;
	bool isPressed() const override { return Pressed; }
	void setUseAlphaChannel(bool useAlphaChannel = true) override { UseAlphaChannel = useAlphaChannel; }
	bool isAlphaChannelUsed() const override { return UseAlphaChannel; }
	bool isPushButton() const override { return PushButton; }
	void setDrawBorder(bool border = true) override { Border = border; }
	bool isDrawingBorder() const override { return Border; }
	void setScaleImage(bool scaleImage = true) override { ScaleImage = scaleImage; }
	bool isScalingImage() const override { return ScaleImage; }

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	//! The sprite index of a state (-1 for none).
	s32 getSpriteIndex(EGUI_BUTTON_STATE state) const { return ButtonSprites[state].Index; }

private:
	// One state's sprite: its index in the bank, its colour and whether the animation loops.
	struct ButtonSprite
	{
		// A negative index means that the state draws no sprite.
		s32 Index = -1;
		video::SColor Color;
		bool Loop = false;
	};

	void drawSprite(EGUI_BUTTON_STATE state, u32 startTime, const core::position2di& center);
	void drawImage(video::ITexture* texture, const core::rect<s32>& source, core::position2di offset);

	// Indexed directly by EGUI_BUTTON_STATE.
	ButtonSprite ButtonSprites[EGBS_COUNT];
	// These four pointers may be null; they are set through hold and given up in the destructor.
	IGUISpriteBank* SpriteBank;
	IGUIFont* OverrideFont;
	video::ITexture* Image;
	video::ITexture* PressedImage;
	// The parts of the textures to draw, in texture pixels; empty when there is no image.
	core::rect<s32> ImageRect;
	core::rect<s32> PressedImageRect;
	// Clock times of the last change of press, hover and focus, used as start times of the sprite
	// animations.
	u32 ClickTime, HoverTime, FocusTime;
	bool PushButton;
	bool Pressed;
	bool UseAlphaChannel;
	bool Border;
	bool ScaleImage;
};

} // end namespace gui
} // end namespace qel

#endif
