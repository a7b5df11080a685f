// The skin: tables of colours, sizes, texts, icons and fonts, and the 3D panes as rectangles.
#ifndef QEL_C_GUI_SKIN_H_INCLUDED
#define QEL_C_GUI_SKIN_H_INCLUDED

#include "gui/IGUISkin.h"
#include "core/qelString.h"

namespace qel
{
namespace video
{
// Keeps the look of the controls in tables and offers the panes and rectangles drawn with them.
// Each table is an array indexed by one of the default enums, and a getter and a setter take the
// enumerator. Controls ask by enumerator instead of holding their own values: the static text
// looks up its text colour and border inset each time it draws, while the spin box reads its arrow
// icons just once, in its constructor. The drawing methods take the calling element, a rectangle
// and an optional clip pointer that defaults to null.
class IVideoDriver;
}
namespace gui
{

class CGUISkin : public IGUISkin
{
public:
	CGUISkin(EGuiSkinType type, video::IVideoDriver* driver);
	~CGUISkin() override;

	video::SColor getColor(EGuiDefaultColor color) const override;
	void setColor(EGuiDefaultColor which, video::SColor newColor) override;
	s32 getSize(EGuiDefaultSize size) const override;
	const wchar_t* getDefaultText(EGuiDefaultText text) const override;
	void setDefaultText(EGuiDefaultText which, const wchar_t* newText) override;
	void setSize(EGuiDefaultSize which, s32 size) override;
	IGUIFont* getFont(EGuiDefaultFont which = EGDF_DEFAULT) const override;
	// Takes the value first and the slot second, the reverse of the other table setters, so that
	// the slot can default to EGDF_DEFAULT.
	void setFont(IGUIFont* font, EGuiDefaultFont which = EGDF_DEFAULT) override;
	IGUISpriteBank* getSpriteBank() const override;
	void setSpriteBank(IGUISpriteBank* bank) override;
	// The number names a sprite in the skin's bank: the spin box hands this and getSpriteBank() to
	// the same button, so icons and bank must be changed together.
	u32 getIcon(EGuiDefaultIcon icon) const override;
	void setIcon(EGuiDefaultIcon icon, u32 index) override;

	void draw3DButtonPaneStandard(IGUIElement* element, const core::rect<s32>& rect,
		const core::rect<s32>* clip = 0) override;
	void draw3DButtonPanePressed(IGUIElement* element, const core::rect<s32>& rect,
		const core::rect<s32>* clip = 0) override;
	// The static text passes flat and no fill here, because it has already painted its own
	// background and wants just the edge.
	void draw3DSunkenPane(IGUIElement* element, video::SColor bgcolor, bool flat, bool fillBackGround,
		const core::rect<s32>& rect, const core::rect<s32>* clip = 0) override;
	core::rect<s32> draw3DWindowBackground(IGUIElement* element, bool drawTitleBar, video::SColor titleBarColor,
		const core::rect<s32>& rect, const core::rect<s32>* clip = 0, core::rect<s32>* checkClientArea = 0) override;
	void draw3DMenuPane(IGUIElement* element, const core::rect<s32>& rect, const core::rect<s32>* clip = 0) override;
	void draw3DToolBar(IGUIElement* element, const core::rect<s32>& rect, const core::rect<s32>* clip = 0) override;
	void draw3DTabButton(IGUIElement* element, bool active, const core::rect<s32>& rect,
		const core::rect<s32>* clip = 0, EGUIAlignment alignment = EGUIA_UPPERLEFT) override;
	void draw3DTabBody(IGUIElement* element, bool border, bool background, const core::rect<s32>& rect,
		const core::rect<s32>* clip = 0, s32 tabHeight = -1, EGUIAlignment alignment = EGUIA_UPPERLEFT) override;
	void drawIcon(IGUIElement* element, EGuiDefaultIcon icon, const core::position2di position, u32 starttime = 0,
		u32 currenttime = 0, bool loop = false, const core::rect<s32>* clip = 0) override;
	void draw2DRectangle(IGUIElement* element, const video::SColor& color, const core::rect<s32>& pos,
		const core::rect<s32>* clip = 0) override;
	EGuiSkinType getType() const override;

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
	//! A rectangle in a colour of the table.
	void fill(EGuiDefaultColor color, const core::rect<s32>& r, const core::rect<s32>* clip);
	//! The face fill: 3DFace above, fading to lower below when gradients are on.
	void faceFill(video::SColor lower, const core::rect<s32>& r, const core::rect<s32>* clip);
	//! The six border rectangles of a raised window frame.
	void windowBorder(const core::rect<s32>& r, const core::rect<s32>* clip);

	// One slot for each enumerator below the count, as in the tables that follow; a new enumerator
	// has to stand before EGDC_COUNT to get a slot.
	video::SColor Colors[EGDC_COUNT];
	s32 Sizes[EGDS_COUNT];
	u32 Icons[EGDI_COUNT];
	IGUIFont* Fonts[EGDF_COUNT];
	IGUISpriteBank* SpriteBank;
	core::stringw Texts[EGDT_COUNT];
	video::IVideoDriver* Driver;
	bool UseGradient;
	EGuiSkinType Type;
};

} // end namespace gui
} // end namespace qel

#endif
