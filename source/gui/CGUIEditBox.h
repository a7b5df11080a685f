// The edit box control.
#ifndef QEL_C_GUI_EDIT_BOX_H_INCLUDED
#define QEL_C_GUI_EDIT_BOX_H_INCLUDED

#include "gui/IGUIEditBox.h"
#include "core/qelArray.h"

namespace qel
{
class IOSOperator;

namespace gui
{

class CGUIEditBox : public IGUIEditBox
{
public:
	CGUIEditBox(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
		const core::rect<s32>& rectangle);
	~CGUIEditBox() override;

	bool OnEvent(const SEvent& event) override;
	void draw() override;
	void setText(const wchar_t* text) override;
	void updateAbsolutePosition() override;

	void setOverrideFont(IGUIFont* font = 0) override;
	IGUIFont* getOverrideFont() const override { return OverrideFont; }
	IGUIFont* getActiveFont() const override;
	void setOverrideColor(video::SColor color) override;
	video::SColor getOverrideColor() const override { return OverrideColor; }
	void enableOverrideColor(bool enable) override { OverrideColorEnabled = enable; }
	bool isOverrideColorEnabled() const override { return OverrideColorEnabled; }
	void setDrawBackground(bool draw) override { Background = draw; }
	void setDrawBorder(bool border) override { Border = border; }
	void setTextAlignment(EGUIAlignment horizontal, EGUIAlignment vertical) override;
	void setWordWrap(bool enable) override;
	bool isWordWrapEnabled() const override { return WordWrap; }
	void setMultiLine(bool enable) override;
	bool isMultiLineEnabled() const override { return MultiLine; }
	void setAutoScroll(bool enable) override { AutoScroll = enable; }
	bool isAutoScrollEnabled() const override { return AutoScroll; }
	void setPasswordBox(bool passwordBox, wchar_t passwordChar = L'*') override;
	bool isPasswordBox() const override { return PasswordBox; }
	core::dimension2du getTextDimension() override;
	void setMax(u32 max) override;
	u32 getMax() const override { return (u32)MaxChars; }

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	// State for tests and hosts that inspect the box.
	s32 getCursorPos() const { return CursorPos; }
	s32 getMarkBegin() const { return MarkBegin; }
	s32 getMarkEnd() const { return MarkEnd; }
	s32 getHScroll() const { return HScrollPos; }
	s32 getVScroll() const { return VScrollPos; }
	const core::array<core::stringw>& getLines() const { return BrokenText; }
	const core::array<s32>& getLineStarts() const { return BrokenTextPositions; }

private:
	bool hasLines() const { return WordWrap || MultiLine; }
	//! The text as shown: the password characters in a password box.
	core::stringw shownText() const;
	//! The text of line i as shown, and where it starts in the text.
	core::stringw lineText(s32 i) const;
	s32 lineStart(s32 i) const;
	s32 lineCount() const;

	bool handleKey(const SEvent& event);
	bool handleMouse(const SEvent& event);
	void insertChar(wchar_t c);
	void copySelection() const;
	//! Replaces [begin, end) of the text with s.
	void replaceRange(s32 begin, s32 end, const core::stringw& s);

	void updateTextFrame();
	void wrapText();
	void placeLine(s32 line);
	s32 lineOfPosition(s32 pos) const;
	void scrollToCursor();
	s32 positionAt(s32 x, s32 y);
	void setTextMarkers(s32 begin, s32 end);
	void restartBlink();

	bool MouseMarking;
	bool Border;
	bool Background;
	bool OverrideColorEnabled;
	s32 MarkBegin;
	s32 MarkEnd;
	video::SColor OverrideColor;
	IGUIFont* OverrideFont;
	IGUIFont* LastBreakFont;
	IOSOperator* Operator;
	u32 BlinkStartTime;
	s32 CursorPos;
	s32 HScrollPos, VScrollPos;
	s32 MaxChars;
	bool WordWrap, MultiLine, AutoScroll, PasswordBox;
	wchar_t PasswordChar;
	EGUIAlignment HAlign, VAlign;
	core::array<core::stringw> BrokenText;
	core::array<s32> BrokenTextPositions;
	core::rect<s32> CurrentTextRect, FrameRect;
};

} // end namespace gui
} // end namespace qel

#endif
