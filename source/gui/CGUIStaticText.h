// The static text control (also the environment's tool tip).
#ifndef QEL_C_GUI_STATIC_TEXT_H_INCLUDED
#define QEL_C_GUI_STATIC_TEXT_H_INCLUDED

#include "gui/IGUIStaticText.h"
#include "core/qelArray.h"

namespace qel
{
namespace gui
{

// Shows a text with settings for font, colours, alignment, wrapping and direction, each kept in a
// field here. Settings that affect line breaking have setters in the source file that rebuild the
// lines, while the inline setters just store a flag that the next draw reads. The colours are
// paired with switches that decide between them and the skin's, so a stored colour isn't
// necessarily the one drawn.
class CGUIStaticText : public IGUIStaticText
{
public:
	CGUIStaticText(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
		const core::rect<s32>& rectangle, bool background = false);
	~CGUIStaticText() override;

	void draw() override;
	void setText(const wchar_t* text) override;
	void updateAbsolutePosition() override;

	// Called without an argument it clears the override, and getActiveFont goes back to the skin's
	// font.
	void setOverrideFont(IGUIFont* font = 0) override;
	IGUIFont* getOverrideFont() const override { return OverrideFont; }
	IGUIFont* getActiveFont() const override;
	void setOverrideColor(video::SColor color) override;
	// Returns the stored colour even when the override is off and the skin's colour is drawn.
	video::SColor getOverrideColor() const override { return OverrideColor; }
	void enableOverrideColor(bool enable) override { OverrideColorEnabled = enable; }
	bool isOverrideColorEnabled() const override { return OverrideColorEnabled; }
	void setBackgroundColor(video::SColor color) override;
	void setDrawBackground(bool draw) override { Background = draw; }
	video::SColor getBackgroundColor() const override;
	bool isDrawBackgroundEnabled() const override { return Background; }
	void setDrawBorder(bool draw) override { Border = draw; }
	bool isDrawBorderEnabled() const override { return Border; }
	void setTextAlignment(EGUIAlignment horizontal, EGUIAlignment vertical) override;
	void setWordWrap(bool enable) override;
	bool isWordWrapEnabled() const override { return WordWrap; }
	s32 getTextHeight() const override;
	s32 getTextWidth() const override;
	// When off, draw passes the font a null clip, so text may run past the control; wrapping isn't
	// affected.
	void setTextRestrainedInside(bool restrainedInside) override { RestrainTextInside = restrainedInside; }
	bool isTextRestrainedInside() const override { return RestrainTextInside; }
	void setRightToLeft(bool rtl) override;
	bool isRightToLeft() const override { return RightToLeft; }

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	//! The broken lines (word wrap only).
	const core::array<core::stringw>& getLines() const { return BrokenText; }

private:
	//! Breaks the text into lines that fit the width (word wrap only).
	void breakText();
	s32 lineHeight(IGUIFont* font) const;

	EGUIAlignment HAlign, VAlign;
	bool Border;
	bool OverrideColorEnabled;
	bool OverrideBGColorEnabled;
	bool WordWrap;
	bool Background;
	bool RestrainTextInside;
	bool RightToLeft;
	video::SColor OverrideColor, BGColor;
	IGUIFont* OverrideFont;
	// Only compared with the active font to notice a change, never used to draw or measure, so it
	// needs no reference of its own.
	IGUIFont* LastBreakFont;
	// Empty while wrapping is off or no font is available; draw and the size queries then use Text
	// as a whole or do without it.
	core::array<core::stringw> BrokenText;
};

} // end namespace gui
} // end namespace qel

#endif
