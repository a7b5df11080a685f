// The static text control.
#include "gui/CGUIStaticText.h"
#include "gui/IGUIFont.h"
#include "gui/guiControls.h"

namespace qel
{
namespace gui
{

// Draws a text in one piece or wrapped into lines, over an optional background and border. Wrapped
// lines are kept in BrokenText, which breakText rebuilds when the text, width, font, wrapping or
// direction is set; draw and the size queries then just read them. Font and colours come from the
// control's own overrides if set and from the skin otherwise. Because the skin's font can change
// without the control being told, draw compares the font with the one last used for breaking.
CGUIStaticText::CGUIStaticText(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent,
	s32 id, const core::rect<s32>& rectangle, bool background)
	: IGUIStaticText(environment, parent, id, rectangle), HAlign(EGUIA_UPPERLEFT), VAlign(EGUIA_UPPERLEFT),
	  Border(border), OverrideColorEnabled(false), OverrideBGColorEnabled(false), WordWrap(false),
	  Background(background), RestrainTextInside(true), RightToLeft(false), OverrideColor(101, 255, 255, 255),
	  BGColor(101, 210, 210, 210), OverrideFont(0), LastBreakFont(0)
{
	setDebugName("CGUIStaticText");
	Text = text ? text : L"";
	if (IGUISkin* skin = skinOf(environment))
		BGColor = skin->getColor(EGDC_3D_FACE);
}

CGUIStaticText::~CGUIStaticText()
{
	hold(OverrideFont, (IGUIFont*)0);
}

// Null when there is neither an override nor a skin, so callers check before measuring or drawing.
IGUIFont* CGUIStaticText::getActiveFont() const
{
	if (OverrideFont)
		return OverrideFont;
	IGUISkin* skin = skinOf(Environment);
	return skin ? skin->getFont() : 0;
}

s32 CGUIStaticText::lineHeight(IGUIFont* font) const
{
	// The font must not be null. draw and getTextHeight share this height, so the measured block
	// matches the drawn one.
	return (s32)font->getDimension(L"A").Height + font->getKerningHeight();
}

void CGUIStaticText::draw()
{
	if (!IsVisible)
		return;
	IGUISkin* skin = skinOf(Environment);
	if (!skin)
		return;

	core::rect<s32> frameRect(AbsoluteRect);
	// Painted before the border and the text, which have to lie on top.
	if (Background)
		skin->draw2DRectangle(this, getBackgroundColor(), frameRect, &AbsoluteClippingRect);
	if (Border)
	{
		skin->draw3DSunkenPane(this, 0, true, false, frameRect, &AbsoluteClippingRect);
		// Moves just the left edge; breakText takes this distance off twice, which leaves the same
		// gap on the right.
		frameRect.UpperLeftCorner.X += skin->getSize(EGDS_TEXT_DISTANCE_X);
	}

	IGUIFont* font = getActiveFont();
	if (font && Text.size())
	{
		// An override colour also applies while the control is disabled; the grey is used just for
		// skin colours.
		const video::SColor color = OverrideColorEnabled
			? OverrideColor
			: skin->getColor(isEnabled() ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT);
		const core::rect<s32>* clip = RestrainTextInside ? &AbsoluteClippingRect : 0;
		if (!WordWrap)
		{
			// Right and bottom alignment are done by moving the corner: a text 30 wide in a frame
			// ending at 100 starts at 70. Centring is left to the font through the two flags.
			if (VAlign == EGUIA_LOWERRIGHT)
				frameRect.UpperLeftCorner.Y = frameRect.LowerRightCorner.Y - lineHeight(font);
			if (HAlign == EGUIA_LOWERRIGHT)
				frameRect.UpperLeftCorner.X = frameRect.LowerRightCorner.X - (s32)font->getDimension(Text.c_str()).Width;
			font->draw(Text, frameRect, color, HAlign == EGUIA_CENTER, VAlign == EGUIA_CENTER, clip);
		}
		else
		{
			// Catches a font changed in the skin since the last break, which would leave lines
			// measured with other widths.
			if (font != LastBreakFont)
				breakText();
			const s32 height = lineHeight(font);
			const s32 total = height * (s32)BrokenText.size();
			core::rect<s32> r = frameRect;
			// The block is placed as a whole: three lines of 10 in a frame from 0 to 100 total 30,
			// so the first starts at 50 - 15 = 35 and spans 35 to 45.
			if (VAlign == EGUIA_CENTER)
				r.UpperLeftCorner.Y = r.getCenter().Y - total / 2;
			else if (VAlign == EGUIA_LOWERRIGHT)
				r.UpperLeftCorner.Y = r.LowerRightCorner.Y - total;
			r.LowerRightCorner.Y = r.UpperLeftCorner.Y + height;
			for (u32 i = 0; i < BrokenText.size(); ++i)
			{
				// Set anew from the frame for each line, since every line has its own width.
				if (HAlign == EGUIA_LOWERRIGHT)
					r.UpperLeftCorner.X = frameRect.LowerRightCorner.X - (s32)font->getDimension(BrokenText[i].c_str()).Width;
				font->draw(BrokenText[i], r, color, HAlign == EGUIA_CENTER, false, clip);
				r.UpperLeftCorner.Y += height;
				r.LowerRightCorner.Y += height;
			}
		}
	}
	IGUIElement::draw();
}

void CGUIStaticText::setText(const wchar_t* text)
{
	IGUIElement::setText(text ? text : L"");
	// Has to follow the base call, because breakText reads the stored Text.
	breakText();
}

void CGUIStaticText::updateAbsolutePosition()
{
	const core::rect<s32> before = AbsoluteRect;
	IGUIElement::updateAbsolutePosition();
	// Line breaks depend on the width alone, so moving the control or changing its height keeps
	// them.
	if (before.getWidth() != AbsoluteRect.getWidth())
		breakText();
}

void CGUIStaticText::setOverrideFont(IGUIFont* font)
{
	if (OverrideFont == font)
		return;
	hold(OverrideFont, font);
	breakText();
}

void CGUIStaticText::setOverrideColor(video::SColor color)
{
	OverrideColor = color;
	// Setting a colour also switches it on; enableOverrideColor can switch it off again and keep
	// the colour.
	OverrideColorEnabled = true;
}

void CGUIStaticText::setBackgroundColor(video::SColor color)
{
	BGColor = color;
	OverrideBGColorEnabled = true;
	// Setting a background colour also turns the background on.
	Background = true;
}

video::SColor CGUIStaticText::getBackgroundColor() const
{
	// The skin is asked at each call, so BGColor from the constructor serves just as the fallback
	// without a skin.
	if (OverrideBGColorEnabled)
		return BGColor;
	IGUISkin* skin = skinOf(Environment);
	return skin ? skin->getColor(EGDC_3D_FACE) : BGColor;
}

void CGUIStaticText::setTextAlignment(EGUIAlignment horizontal, EGUIAlignment vertical)
{
	// No new breaking is needed: alignment moves lines but doesn't change which words they hold.
	HAlign = horizontal;
	VAlign = vertical;
}

void CGUIStaticText::setWordWrap(bool enable)
{
	WordWrap = enable;
	breakText();
}

void CGUIStaticText::setRightToLeft(bool rtl)
{
	if (RightToLeft == rtl)
		return;
	RightToLeft = rtl;
	breakText();
}

namespace
{

//! Lines of a text broken at line feeds and between words so that each fits the width. A word
//! wider than the width stands on a line of its own. Right to left, the words of each paragraph
//! are laid from its end, so the first line is the short one.
void breakLines(const core::stringw& text, IGUIFont* font, s32 width, bool rightToLeft,
	core::array<core::stringw>& lines)
{
	const wchar_t* s = text.c_str();
	const u32 size = text.size();
	u32 paraStart = 0;
	// The test includes size, so an empty text still runs once and yields one empty line.
	while (paraStart <= size)
	{
		u32 paraEnd = paraStart;
		while (paraEnd < size && s[paraEnd] != L'\n' && s[paraEnd] != L'\r')
			++paraEnd;
		// the words of the paragraph
		core::array<core::stringw> words;
		u32 i = paraStart;
		while (i < paraEnd)
		{
			// Runs of spaces only separate words; the lines are joined again with single spaces.
			while (i < paraEnd && s[i] == L' ')
				++i;
			const u32 start = i;
			while (i < paraEnd && s[i] != L' ')
				++i;
			if (i > start)
				words.pushBack(text.subString(start, i - start));
		}
		core::array<core::stringw> paraLines;
		core::stringw line;
		for (u32 w = 0; w < words.size(); ++w)
		{
			// If two words fit a line, "aa bb cc" gives "aa bb" and "cc" left to right. Right to
			// left it starts at "cc", building "bb cc" and then "aa", and the reversal below puts
			// "aa" first.
			const core::stringw& word = words[rightToLeft ? words.size() - 1 - w : w];
			core::stringw joined;
			if (line.size() == 0)
				joined = word;
			else if (rightToLeft)
				joined = word + L" " + line;
			else
				joined = line + L" " + word;
			// The size test lets a word that is too wide start a line, instead of pushing an empty
			// line before it.
			if (line.size() && (s32)font->getDimension(joined.c_str()).Width > width)
			{
				paraLines.pushBack(line);
				line = word;
			}
			else
				line = joined;
		}
		// Adds the unfinished last line, or an empty one for a paragraph without words, so blank
		// lines survive.
		paraLines.pushBack(line);
		if (rightToLeft)
			for (u32 k = paraLines.size(); k > 0; --k)
				lines.pushBack(paraLines[k - 1]);
		else
			for (u32 k = 0; k < paraLines.size(); ++k)
				lines.pushBack(paraLines[k]);
		if (paraEnd >= size)
			break;
		// a carriage return and line feed pair is one break
		paraStart = paraEnd + ((s[paraEnd] == L'\r' && paraEnd + 1 < size && s[paraEnd + 1] == L'\n') ? 2 : 1);
		// A text ending in a break gets a final empty line: "a" and a line feed make two lines.
		if (paraStart == size)
		{
			lines.pushBack(core::stringw());
			break;
		}
	}
}

} // end anonymous namespace

void CGUIStaticText::breakText()
{
	BrokenText.clear();
	IGUIFont* font = getActiveFont();
	// Recorded before the early return, so it names the font of the last attempt even when nothing
	// was broken.
	LastBreakFont = font;
	if (!WordWrap || !font)
		return;
	s32 width = AbsoluteRect.getWidth();
	IGUISkin* skin = skinOf(Environment);
	if (Border && skin)
		width -= skin->getSize(EGDS_TEXT_DISTANCE_X) * 2;
	// A border wider than the control would make the width negative; at 0 each word gets its own
	// line.
	breakLines(Text, font, core::max_(width, 0), RightToLeft, BrokenText);
}

s32 CGUIStaticText::getTextHeight() const
{
	IGUIFont* font = getActiveFont();
	if (!font)
		return 0;
	// Wrapped, this relies on the lines of the last break and counts no border or inset.
	if (WordWrap)
		return lineHeight(font) * (s32)BrokenText.size();
	return (s32)font->getDimension(Text.c_str()).Height;
}

s32 CGUIStaticText::getTextWidth() const
{
	IGUIFont* font = getActiveFont();
	if (!font)
		return 0;
	if (!WordWrap)
		return (s32)font->getDimension(Text.c_str()).Width;
	s32 widest = 0;
	for (u32 i = 0; i < BrokenText.size(); ++i)
		widest = core::max_(widest, (s32)font->getDimension(BrokenText[i].c_str()).Width);
	return widest;
}

void CGUIStaticText::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIStaticText::serializeAttributes(out, options);
	out->addBool("OverrideColorEnabled", OverrideColorEnabled);
	out->addBool("OverrideBGColorEnabled", OverrideBGColorEnabled);
	out->addBool("WordWrap", WordWrap);
	out->addBool("Background", Background);
	out->addBool("RightToLeft", RightToLeft);
	out->addBool("RestrainTextInside", RestrainTextInside);
	out->addColor("OverrideColor", OverrideColor);
	out->addColor("BGColor", BGColor);
	out->addEnum("HTextAlign", HAlign, GUIAlignmentNames);
	out->addEnum("VTextAlign", VAlign, GUIAlignmentNames);
}

void CGUIStaticText::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIStaticText::deserializeAttributes(in, options);
	// Fields are set directly because setOverrideColor and setBackgroundColor would switch their
	// flags on regardless of what was read.
	OverrideColorEnabled = in->getAttributeAsBool("OverrideColorEnabled");
	OverrideBGColorEnabled = in->getAttributeAsBool("OverrideBGColorEnabled");
	WordWrap = in->getAttributeAsBool("WordWrap");
	Background = in->getAttributeAsBool("Background");
	RightToLeft = in->getAttributeAsBool("RightToLeft");
	RestrainTextInside = in->getAttributeAsBool("RestrainTextInside");
	OverrideColor = in->getAttributeAsColor("OverrideColor");
	BGColor = in->getAttributeAsColor("BGColor");
	setTextAlignment(readAlignment(in, "HTextAlign"), readAlignment(in, "VTextAlign"));
	// Runs once at the end, when wrapping and direction have both been read.
	breakText();
}

} // end namespace gui
} // end namespace qel
