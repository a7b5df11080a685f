// The edit box control.
//
// Sections:
//   1. Construction and settings
//   2. Line breaking, placing lines and scrolling
//   3. Keys and typed characters
//   4. Mouse
//   5. Drawing
//   6. Attributes
#include "gui/CGUIEditBox.h"
#include "gui/IGUIFont.h"
#include "gui/guiControls.h"
#include "IOSOperator.h"
#include "os/qelClock.h"

#include <cstdlib>
#include <vector>

namespace qel
{
namespace gui
{
namespace
{

//! The longest clipboard text taken in, in characters.
const size_t MaxPaste = 1 << 20;

//! The clipboard's multibyte text as wide characters.
core::stringw widen(const c8* text)
{
	return widenText(text, MaxPaste);
}

// Both ends count, so the range holds 24 codes. handleKey passes these keys on instead of
// inserting their character.
bool isFunctionKey(EKEY_CODE key)
{
	return key >= 112 && key <= 135;
}

} // end anonymous namespace

// --- 1. Construction and settings ------------------------------------------------------------

CGUIEditBox::CGUIEditBox(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle)
	: IGUIEditBox(environment, parent, id, rectangle), MouseMarking(false), Border(border), Background(true),
	  OverrideColorEnabled(false), MarkBegin(0), MarkEnd(0), OverrideColor(101, 255, 255, 255), OverrideFont(0),
	  LastBreakFont(0), Operator(0), BlinkStartTime(0), CursorPos(0), HScrollPos(0), VScrollPos(0), MaxChars(0),
	  WordWrap(false), MultiLine(false), AutoScroll(true), PasswordBox(false), PasswordChar(L'*'),
	  HAlign(EGUIA_UPPERLEFT), VAlign(EGUIA_CENTER), CurrentTextRect(0, 0, 1, 1), FrameRect(rectangle)
{
	setDebugName("CGUIEditBox");
	Text = text ? text : L"";
	if (Environment)
		hold(Operator, Environment->getOSOperator());
	setTabStop(true);
	setTabOrder(-1);
	// The order matters: scrollToCursor places lines inside FrameRect and by the broken text, so
	// the frame and the line breaks must be ready before it runs.
	updateTextFrame();
	wrapText();
	scrollToCursor();
}

CGUIEditBox::~CGUIEditBox()
{
	hold(OverrideFont, (IGUIFont*)0);
	hold(Operator, (IOSOperator*)0);
}

// The override font wins over the skin's font. The result is null when there is neither an
// override font nor a skin, so callers test it before they measure or draw.
IGUIFont* CGUIEditBox::getActiveFont() const
{
	if (OverrideFont)
		return OverrideFont;
	IGUISkin* skin = skinOf(Environment);
	return skin ? skin->getFont() : 0;
}

// A null font goes back to the skin's font. The text is broken again because the wrap points
// depend on the word widths of the active font.
void CGUIEditBox::setOverrideFont(IGUIFont* font)
{
	if (OverrideFont == font)
		return;
	hold(OverrideFont, font);
	wrapText();
}

// Setting a colour also switches it on, so code that wants the colour stored but inactive must
// call enableOverrideColor(false) afterwards.
void CGUIEditBox::setOverrideColor(video::SColor color)
{
	OverrideColor = color;
	OverrideColorEnabled = true;
}

// Nothing is recomputed here: placeLine reads the alignment on each call, and the line breaks do
// not depend on it.
void CGUIEditBox::setTextAlignment(EGUIAlignment horizontal, EGUIAlignment vertical)
{
	HAlign = horizontal;
	VAlign = vertical;
}

void CGUIEditBox::setWordWrap(bool enable)
{
	WordWrap = enable;
	wrapText();
}

void CGUIEditBox::setMultiLine(bool enable)
{
	MultiLine = enable;
	wrapText();
}

// Turning the password mode on drops multi-line and word wrap along with the broken lines, so that
// lineText falls back to the masked text of shownText. Turning it off does not bring those two
// settings back, and passwordChar is then ignored.
void CGUIEditBox::setPasswordBox(bool passwordBox, wchar_t passwordChar)
{
	PasswordBox = passwordBox;
	if (PasswordBox)
	{
		PasswordChar = passwordChar;
		MultiLine = false;
		WordWrap = false;
		BrokenText.clear();
		BrokenTextPositions.clear();
	}
}

// Cuts the text to MaxChars and then pulls the cursor and both markers back inside it. With a
// limit of 5, "abcdefg" becomes "abcde" and a cursor at 7 moves to 5. The parent hears of a
// changed marking but gets no GUI_EDITBOX_CHANGED, which is sent for edits by the user.
void CGUIEditBox::setText(const wchar_t* text)
{
	Text = text ? text : L"";
	if (MaxChars && Text.size() > (u32)MaxChars)
		Text = Text.subString(0, MaxChars);
	if ((u32)CursorPos > Text.size())
		CursorPos = (s32)Text.size();
	setTextMarkers(core::min_(MarkBegin, (s32)Text.size()), core::min_(MarkEnd, (s32)Text.size()));
	HScrollPos = 0;
	wrapText();
}

// Zero means no limit. The value is capped at INT32_MAX because MaxChars is signed and a larger
// one would turn negative. A text that is already too long is shortened through setText, which
// also corrects the cursor and the markers.
void CGUIEditBox::setMax(u32 max)
{
	MaxChars = (s32)core::min_(max, (u32)INT32_MAX);
	if (MaxChars && Text.size() > (u32)MaxChars)
		setText(Text.subString(0, MaxChars).c_str());
}

void CGUIEditBox::updateAbsolutePosition()
{
	const core::rect<s32> before = AbsoluteRect;
	IGUIEditBox::updateAbsolutePosition();
	// Breaking the text measures it word by word, so it is redone only when the rectangle has
	// really changed.
	if (before != AbsoluteRect)
	{
		updateTextFrame();
		wrapText();
		scrollToCursor();
	}
}

// Joins the rectangles of the placed lines into one and returns its size. CurrentTextRect is left
// on the last line, so code that needs another line must call placeLine again.
core::dimension2du CGUIEditBox::getTextDimension()
{
	core::rect<s32> all;
	const s32 n = lineCount();
	placeLine(0);
	all = CurrentTextRect;
	for (s32 i = 1; i < n; ++i)
	{
		placeLine(i);
		all.addInternalPoint(CurrentTextRect.UpperLeftCorner);
		all.addInternalPoint(CurrentTextRect.LowerRightCorner);
	}
	return core::dimension2du((u32)all.getWidth(), (u32)all.getHeight());
}

// draw shows the cursor in the first half of each blink period, so restarting the period makes the
// cursor visible at once after a key or click.
void CGUIEditBox::restartBlink()
{
	BlinkStartTime = os::Clock::getTime();
}

// The markers keep the direction of the selection: begin may be greater than end, so users of the
// range take the minimum and maximum first. Equal markers mean no selection. The parent is
// notified only on a real change.
void CGUIEditBox::setTextMarkers(s32 begin, s32 end)
{
	if (begin == MarkBegin && end == MarkEnd)
		return;
	MarkBegin = begin;
	MarkEnd = end;
	notifyParent(this, GUI_EDITBOX_MARKING_CHANGED);
}

// --- 2. Line breaking, placing lines and scrolling ---------------------------------------------

core::stringw CGUIEditBox::shownText() const
{
	if (!PasswordBox)
		return Text;
	// The mask has one character for each character of the text plus the closing zero, so cursor
	// and marker positions are valid in both strings.
	std::vector<wchar_t> s(Text.size() + 1, PasswordChar);
	s[Text.size()] = 0;
	return core::stringw(s.data());
}

// Empty BrokenText stands for one unbroken line, so the count is at least 1 and line n - 1 exists
// for the callers.
s32 CGUIEditBox::lineCount() const
{
	return BrokenText.size() ? (s32)BrokenText.size() : 1;
}

// With no broken lines, or an index outside them, this gives the whole shown text. lineStart
// returns 0 in the same cases, so the two stay consistent.
core::stringw CGUIEditBox::lineText(s32 i) const
{
	if (BrokenText.size() && i >= 0 && i < (s32)BrokenText.size())
		return BrokenText[i];
	return shownText();
}

s32 CGUIEditBox::lineStart(s32 i) const
{
	if (BrokenTextPositions.size() && i >= 0 && i < (s32)BrokenTextPositions.size())
		return BrokenTextPositions[i];
	return 0;
}

// The inset on each side is the skin's text distance plus 1: with a distance of 2, a box 100 wide
// leaves a frame 94 wide. Without a border or a skin the frame is the full rectangle.
void CGUIEditBox::updateTextFrame()
{
	FrameRect = AbsoluteRect;
	IGUISkin* skin = skinOf(Environment);
	if (Border && skin)
	{
		FrameRect.UpperLeftCorner.X += skin->getSize(EGDS_TEXT_DISTANCE_X) + 1;
		FrameRect.UpperLeftCorner.Y += skin->getSize(EGDS_TEXT_DISTANCE_Y) + 1;
		FrameRect.LowerRightCorner.X -= skin->getSize(EGDS_TEXT_DISTANCE_X) + 1;
		FrameRect.LowerRightCorner.Y -= skin->getSize(EGDS_TEXT_DISTANCE_Y) + 1;
	}
}

// Fills BrokenText and BrokenTextPositions in step: entry i holds a line's text and the index in
// Text where it starts. Call it after any change to the text, the font, the width or the wrap
// settings, because cursor, mouse and drawing code trust these arrays.
void CGUIEditBox::wrapText()
{
	BrokenText.clear();
	BrokenTextPositions.clear();
	if ((!WordWrap && !MultiLine) || PasswordBox)
		return;
	// Without a font nothing can be measured and LastBreakFont keeps its old value, so draw breaks
	// the text again once a font is there.
	IGUIFont* font = getActiveFont();
	if (!font)
		return;
	LastBreakFont = font;

	const s32 width = RelativeRect.getWidth() - 6;
	// The current word and the whitespace before it are ranges of the text; the line is the
	// range [lineBegin, lineEnd) less the whitespace dropped at a wrap.
	core::stringw line;
	s32 lineWidth = 0;
	s32 lastLineStart = 0;
	s32 wordStart = 0, wordLength = 0, spaceStart = 0, spaceLength = 0;
	u32 size = Text.size();
	// Stores the finished line with its start and begins an empty one at nextStart. The break
	// character or the space dropped at a wrap belongs to no line, but still counts in the
	// positions.
	auto closeLine = [&](s32 nextStart) {
		BrokenText.pushBack(line);
		BrokenTextPositions.pushBack(lastLineStart);
		line = L"";
		lineWidth = 0;
		lastLineStart = nextStart;
	};
	for (u32 i = 0; i < size; ++i)
	{
		const wchar_t c = Text[i];
		bool lineBreak = false;
		// Without MultiLine, break characters are not breaks: they fall through to the word test
		// below and are treated like spaces.
		if (MultiLine && c == L'\r')
		{
			lineBreak = true;
			if (i + 1 < size && Text[i + 1] == L'\n')
			{
				// This edits Text itself: a "\r\n" pair shrinks to "\r" so that one break is one
				// position. "a\r\nb" becomes "a\rb", and a cursor at 3, before the b, moves to 2.
				// The loop bound must shrink too, or the scan would run past the end.
				Text.erase(i + 1);
				--size;
				if (CursorPos > (s32)i)
					--CursorPos;
			}
		}
		else if (MultiLine && c == L'\n')
			lineBreak = true;

		const bool endsWord = c == L' ' || c == L'\r' || c == L'\n';
		if (!endsWord)
		{
			if (!wordLength)
				wordStart = (s32)i;
			++wordLength;
			// The last character falls through even inside a word. Otherwise a text that does not
			// end in a space or break would lose its final word.
			if (i + 1 != size)
				continue;
		}
		if (wordLength || spaceLength)
		{
			const core::stringw word = Text.subString(wordStart, wordLength);
			const core::stringw space = Text.subString(spaceStart, spaceLength);
			const s32 wordWidth = (s32)font->getDimension(word.c_str()).Width;
			const s32 spaceWidth = (s32)font->getDimension(space.c_str()).Width;
			// The line.size() test keeps a word that is wider than the box on a line of its own
			// instead of closing an empty line before it; words are never split. If "aa bb" has
			// room for "aa" only, the lines are "aa" at 0 and "bb" at 3, and the space at 2 is
			// dropped.
			if (WordWrap && wordLength && lineWidth + spaceWidth + wordWidth > width && line.size())
			{
				// the word starts the next line; the whitespace before it is dropped
				closeLine(wordStart);
				line = word;
				lineWidth = wordWidth;
			}
			else
			{
				line.append(space);
				line.append(word);
				lineWidth += spaceWidth + wordWidth;
			}
			wordLength = spaceLength = 0;
		}
		if (endsWord && !lineBreak)
		{
			// In a run of spaces, each new one has just flushed the one before it into the line,
			// so only the last space is still pending when the next word arrives.
			if (!spaceLength)
				spaceStart = (s32)i;
			++spaceLength;
		}
		if (lineBreak)
		{
			line.append(Text.subString(spaceStart, spaceLength));
			spaceLength = 0;
			closeLine((s32)i + 1);
		}
	}
	line.append(Text.subString(spaceStart, spaceLength));
	// The last line has no break to close it. An empty text, or one that ends in a break, gets an
	// empty last line here, which gives the cursor a line to stand on.
	closeLine(0);
}

// Computes the screen rectangle of one line from the alignment and scroll offsets and leaves it in
// CurrentTextRect, which the other methods read right after the call. A change to HScrollPos or
// VScrollPos makes that rectangle stale until the line is placed again.
void CGUIEditBox::placeLine(s32 line)
{
	if (line < 0)
		return;
	IGUIFont* font = getActiveFont();
	if (!font)
		return;
	const s32 n = lineCount();
	core::dimension2du d;
	if (BrokenText.size())
		d = font->getDimension(lineText(line).c_str());
	else
	{
		d = font->getDimension(shownText().c_str());
		// An unbroken line takes the full height of the box instead of the height of the font.
		d.Height = (u32)AbsoluteRect.getHeight();
	}
	const s32 width = (s32)d.Width;
	const s32 height = (s32)d.Height + font->getKerningHeight();
	const s32 W = FrameRect.getWidth(), H = FrameRect.getHeight();

	core::rect<s32> r;
	switch (HAlign)
	{
	case EGUIA_CENTER:
		r.UpperLeftCorner.X = W / 2 - width / 2;
		r.LowerRightCorner.X = W / 2 + width / 2;
		break;
	case EGUIA_LOWERRIGHT:
		r.UpperLeftCorner.X = W - width;
		r.LowerRightCorner.X = W;
		break;
	default:
		r.UpperLeftCorner.X = 0;
		r.LowerRightCorner.X = width;
		break;
	}
	switch (VAlign)
	{
	case EGUIA_CENTER:
		r.UpperLeftCorner.Y = H / 2 + line * height - n * height / 2;
		break;
	case EGUIA_LOWERRIGHT:
		r.UpperLeftCorner.Y = H + (line - n) * height;
		break;
	default:
		r.UpperLeftCorner.Y = line * height;
		break;
	}
	// Up to here the rectangle is relative to the frame. The scroll offsets are taken off first,
	// then the frame's corner turns it into screen coordinates.
	r.UpperLeftCorner.X -= HScrollPos;
	r.LowerRightCorner.X -= HScrollPos;
	r.UpperLeftCorner.Y -= VScrollPos;
	r.LowerRightCorner.Y = r.UpperLeftCorner.Y + height;
	r += FrameRect.UpperLeftCorner;
	CurrentTextRect = r;
}

s32 CGUIEditBox::lineOfPosition(s32 pos) const
{
	if (!BrokenTextPositions.size())
		return 0;
	for (u32 i = 0; i < BrokenTextPositions.size(); ++i)
		if (pos < BrokenTextPositions[i])
			return core::max_((s32)i - 1, 0);
	return (s32)BrokenTextPositions.size() - 1;
}

// Changes the scroll offsets just enough to bring the cursor into the frame, sideways first and
// then, for broken text, vertically. It relies on current line breaks, so it must follow wrapText
// after an edit.
void CGUIEditBox::scrollToCursor()
{
	if (!AutoScroll)
		return;
	IGUISkin* skin = skinOf(Environment);
	IGUIFont* font = getActiveFont();
	if (!skin || !font)
		return;

	const s32 line = lineOfPosition(CursorPos);
	placeLine(line);
	const core::stringw text = lineText(line);
	const s32 start = lineStart(line);
	const s32 cursorWidth = (s32)font->getDimension(L"_").Width;
	const s32 before = core::clamp(CursorPos - start, 0, (s32)text.size());
	const s32 offset = (s32)font->getDimension(text.subString(0, before).c_str()).Width;

	// A line that fits needs no sideways scrolling. It is placed again because its rectangle still
	// contains the old offset.
	if (CurrentTextRect.getWidth() < FrameRect.getWidth())
	{
		HScrollPos = 0;
		placeLine(line);
	}
	const s32 left = CurrentTextRect.UpperLeftCorner.X + offset;
	const s32 right = left + cursorWidth;
	// The cursor is as wide as "_", and its full width must fit. With a right edge of 110, a
	// cursor from 115 to 120 raises HScrollPos by 10, so that it ends at 110.
	if (left < FrameRect.UpperLeftCorner.X)
		HScrollPos -= FrameRect.UpperLeftCorner.X - left;
	else if (right > FrameRect.LowerRightCorner.X)
		HScrollPos += right - FrameRect.LowerRightCorner.X;

	if (!BrokenText.size())
		return;
	const s32 lineHeight = (s32)font->getDimension(L"A").Height + font->getKerningHeight();
	if (FrameRect.getHeight() >= lineHeight)
	{
		// First removes empty space that scrolling has left, above the first line or below the
		// last one, as happens after lines were deleted. Top-aligned text may keep a gap at the
		// bottom.
		placeLine(0);
		if (CurrentTextRect.UpperLeftCorner.Y > FrameRect.UpperLeftCorner.Y && VAlign != EGUIA_LOWERRIGHT)
			VScrollPos = 0;
		else if (VAlign != EGUIA_UPPERLEFT)
		{
			placeLine(lineCount() - 1);
			if (CurrentTextRect.LowerRightCorner.Y < FrameRect.LowerRightCorner.Y)
				VScrollPos -= FrameRect.LowerRightCorner.Y - CurrentTextRect.LowerRightCorner.Y;
		}
		// VScrollPos may just have changed, so the cursor's line must be placed again before it is
		// compared with the frame.
		placeLine(line);
		if (CurrentTextRect.UpperLeftCorner.Y < FrameRect.UpperLeftCorner.Y)
			VScrollPos -= FrameRect.UpperLeftCorner.Y - CurrentTextRect.UpperLeftCorner.Y;
		else if (CurrentTextRect.LowerRightCorner.Y > FrameRect.LowerRightCorner.Y)
			VScrollPos += CurrentTextRect.LowerRightCorner.Y - FrameRect.LowerRightCorner.Y;
	}
	else
	{
		// The frame is lower than one line, so the line cannot fit whole. Its centre, bottom or
		// top is lined up with the same part of the frame, as VAlign says. With the frame's middle
		// at 55 and the line's at 70, VScrollPos grows by 15.
		placeLine(line);
		if (VAlign == EGUIA_CENTER)
			VScrollPos += CurrentTextRect.UpperLeftCorner.Y + lineHeight / 2
				- (FrameRect.UpperLeftCorner.Y + FrameRect.getHeight() / 2);
		else if (VAlign == EGUIA_LOWERRIGHT)
			VScrollPos += CurrentTextRect.UpperLeftCorner.Y + lineHeight
				- (FrameRect.UpperLeftCorner.Y + FrameRect.getHeight());
		else
			VScrollPos += CurrentTextRect.UpperLeftCorner.Y - FrameRect.UpperLeftCorner.Y;
	}
}

// Turns a screen point into an index in Text. Points outside the text give the nearest line and
// one of its ends, so a drag may leave the box. Without a font the result is 0.
s32 CGUIEditBox::positionAt(s32 x, s32 y)
{
	IGUIFont* font = getActiveFont();
	if (!font)
		return 0;
	const s32 n = lineCount();
	placeLine(0);
	const s32 top = CurrentTextRect.UpperLeftCorner.Y;
	placeLine(n - 1);
	const s32 bottom = CurrentTextRect.LowerRightCorner.Y;
	// A point above the text counts as the first line and one below it as the last. The inner
	// maximum keeps the range valid when the lines have no height.
	y = core::clamp(y, top, core::max_(top, bottom - 1));
	for (s32 i = 0; i < n; ++i)
	{
		placeLine(i);
		if (y >= CurrentTextRect.LowerRightCorner.Y && i + 1 < n)
			continue;
		const core::stringw text = lineText(i);
		const s32 start = lineStart(i);
		const s32 at = core::max_(x + 3, CurrentTextRect.UpperLeftCorner.X) - CurrentTextRect.UpperLeftCorner.X;
		const s32 index = font->getCharacterFromPos(text.c_str(), at);
		// A negative index is taken to mean that the point lies behind the last character, which
		// gives the end of the line.
		if (index < 0)
			return start + (s32)text.size();
		return start + index;
	}
	return 0;
}

// --- 3. Keys and typed characters -------------------------------------------------------------

void CGUIEditBox::replaceRange(s32 begin, s32 end, const core::stringw& s)
{
	// Needs 0 <= begin <= end <= the text's length; equal bounds insert. "abcd" with 1, 3 and "X"
	// gives "aXd". Cursor, markers and broken lines are left as they were, so the caller must
	// update them.
	core::stringw t = Text.subString(0, begin);
	t.append(s);
	t.append(Text.subString(end, (s32)Text.size() - end));
	Text = t;
}

void CGUIEditBox::copySelection() const
{
	if (PasswordBox || !Operator || MarkBegin == MarkEnd)
		return;
	const s32 begin = core::min_(MarkBegin, MarkEnd), end = core::max_(MarkBegin, MarkEnd);
	const core::stringc narrow(Text.subString(begin, end - begin));
	Operator->copyToClipboard(narrow.c_str());
}

// Does a complete edit, including rewrapping, scrolling and the notification. This is why
// handleKey returns straight after calling it instead of running its own closing steps.
void CGUIEditBox::insertChar(wchar_t c)
{
	if (!isEnabled())
		return;
	if (c != 0 && (MaxChars == 0 || Text.size() < (u32)MaxChars))
	{
		core::stringw s;
		s.append(c);
		if (MarkBegin != MarkEnd)
		{
			const s32 begin = core::min_(MarkBegin, MarkEnd), end = core::max_(MarkBegin, MarkEnd);
			replaceRange(begin, end, s);
			CursorPos = begin + 1;
		}
		else
		{
			replaceRange(CursorPos, CursorPos, s);
			++CursorPos;
		}
		restartBlink();
		// The markers are indexes into the text before the edit, so the selection is cleared once
		// the character is in.
		setTextMarkers(0, 0);
	}
	wrapText();
	scrollToCursor();
	notifyParent(this, GUI_EDITBOX_CHANGED);
}

// The cases collect the new markers in newBegin and newEnd and apply them once at the end, so the
// parent gets at most one marking event from there. Returning false hands the key to the base
// class; key releases are never handled here.
bool CGUIEditBox::handleKey(const SEvent& event)
{
	if (!event.key.pressedDown)
		return false;
	bool textChanged = false;
	s32 newBegin = MarkBegin, newEnd = MarkEnd;
	const s32 length = (s32)Text.size();
	const bool selection = MarkBegin != MarkEnd;
	const s32 selBegin = core::min_(MarkBegin, MarkEnd), selEnd = core::max_(MarkBegin, MarkEnd);

	// Moves the cursor; with shift the selection runs from its start (or the old cursor) to the
	// target when extend is set, without shift it collapses.
	auto moveCursor = [&](s32 target, bool extend) {
		if (!event.key.shift)
			newBegin = newEnd = 0;
		else if (extend)
		{
			// The old cursor is read as the start of the selection here, so this must come before
			// CursorPos takes the target.
			newBegin = selection ? MarkBegin : CursorPos;
			newEnd = target;
		}
		CursorPos = target;
		restartBlink();
	};

	if (event.key.control)
	{
		if (event.key.character == L'\\')
		{
			insertChar(L'\\');
			return true;
		}
		switch (event.key.key)
		{
		case KEY_HOME:
			if (event.key.shift)
			{
				// The old cursor is the end of the selection, so it is stored before the cursor
				// jumps to 0.
				newBegin = 0;
				newEnd = CursorPos;
			}
			else
				newBegin = newEnd = 0;
			CursorPos = 0;
			break;
		case KEY_END:
			if (event.key.shift)
			{
				newBegin = CursorPos;
				newEnd = length;
			}
			else
				newBegin = newEnd = 0;
			CursorPos = length;
			break;
		case KEY_KEY_A:
			newBegin = 0;
			newEnd = length;
			break;
		case KEY_KEY_C:
			copySelection();
			break;
		case KEY_KEY_X:
			// Copying comes first, while the selected text still exists. The conditions below
			// match those of copySelection, so a cut removes nothing that was not handed to the
			// clipboard.
			copySelection();
			if (isEnabled() && selection && !PasswordBox && Operator)
			{
				replaceRange(selBegin, selEnd, core::stringw());
				CursorPos = selBegin;
				newBegin = newEnd = 0;
				textChanged = true;
			}
			break;
		case KEY_KEY_V:
			if (isEnabled() && Operator)
			{
				const core::stringw paste = widen(Operator->getTextFromClipboard());
				// Counts the characters that stay once the selection is replaced. With MaxChars
				// 10, a length of 8 and 3 selected, 5 stay: a paste of 5 fits, while one of 6 is
				// refused whole instead of being cut.
				const s32 keep = length - (selection ? selEnd - selBegin : 0);
				if (paste.size() && (MaxChars == 0 || (u32)keep + paste.size() <= (u32)MaxChars))
				{
					const s32 at = selection ? selBegin : CursorPos;
					replaceRange(at, selection ? selEnd : CursorPos, paste);
					CursorPos = at + (s32)paste.size();
				}
				newBegin = newEnd = 0;
				textChanged = true;
			}
			break;
		default:
			return false;
		}
	}
	else
	{
		switch (event.key.key)
		{
		case KEY_RETURN:
			if (MultiLine)
			{
				insertChar(L'\n');
				return true;
			}
			scrollToCursor();
			notifyParent(this, GUI_EDITBOX_ENTER);
			return true;
		case KEY_LEFT:
		case KEY_RIGHT:
		{
			const s32 target = core::clamp(CursorPos + (event.key.key == KEY_LEFT ? -1 : 1), 0, length);
			// At either end of the text the target equals the cursor. The selection is then left
			// as it is with shift, and still cleared without it.
			moveCursor(target, target != CursorPos);
			break;
		}
		case KEY_HOME:
		case KEY_END:
		{
			s32 target;
			if (BrokenText.size())
			{
				const s32 line = lineOfPosition(CursorPos);
				target = lineStart(line);
				if (event.key.key == KEY_END)
				{
					const core::stringw& text = BrokenText[line];
					target += (s32)text.size();
					// With WordWrap alone, a break character counts as whitespace and can end a
					// line. End stops before it: for "ab\n" the target is 2, not 3.
					if (text.size() && (text[text.size() - 1] == L'\r' || text[text.size() - 1] == L'\n'))
						--target;
				}
			}
			else
				target = event.key.key == KEY_HOME ? 0 : length;
			moveCursor(target, true);
			break;
		}
		case KEY_UP:
		case KEY_DOWN:
		{
			// With a single line there is nowhere to go, so the key is left to the base class.
			if (!MultiLine && !(WordWrap && BrokenText.size() > 1))
				return false;
			const bool up = event.key.key == KEY_UP;
			const s32 anchor = !selection ? CursorPos : (up ? selEnd : selBegin);
			const s32 line = lineOfPosition(CursorPos);
			const s32 other = up ? line - 1 : line + 1;
			if (other >= 0 && other < (s32)BrokenText.size())
			{
				// The column is counted in characters, not in pixels. From column 4 the cursor
				// goes to 24 when the other line starts at 20 and has at least 4 characters.
				const s32 column = CursorPos - lineStart(line);
				const s32 otherLength = (s32)BrokenText[other].size();
				if (otherLength >= column)
					CursorPos = lineStart(other) + column;
				else
					CursorPos = lineStart(other) + core::max_(1, otherLength) - 1;
			}
			if (event.key.shift)
			{
				newBegin = anchor;
				newEnd = CursorPos;
			}
			else
				newBegin = newEnd = 0;
			break;
		}
		case KEY_BACK:
		case KEY_DELETE:
			if (!isEnabled() || !length)
				break;
			if (selection)
			{
				replaceRange(selBegin, selEnd, core::stringw());
				CursorPos = selBegin;
			}
			else if (event.key.key == KEY_BACK)
			{
				if (CursorPos > 0)
				{
					replaceRange(CursorPos - 1, CursorPos, core::stringw());
					--CursorPos;
				}
			}
			else if (CursorPos < length)
				replaceRange(CursorPos, CursorPos + 1, core::stringw());
			CursorPos = core::clamp(CursorPos, 0, (s32)Text.size());
			restartBlink();
			newBegin = newEnd = 0;
			textChanged = true;
			break;
		case KEY_TAB:
		case KEY_SHIFT:
		case KEY_ESCAPE:
			return false;
		default:
			if (isFunctionKey(event.key.key))
				return false;
			insertChar(event.key.character);
			return true;
		}
	}

	setTextMarkers(newBegin, newEnd);
	if (textChanged)
	{
		// The lines must be rebuilt before the scroll uses them. The parent is told last, so it
		// finds the text, cursor and scroll position already settled.
		wrapText();
		scrollToCursor();
		notifyParent(this, GUI_EDITBOX_CHANGED);
	}
	else
		scrollToCursor();
	return true;
}

// --- 4. Mouse --------------------------------------------------------------------------------

bool CGUIEditBox::handleMouse(const SEvent& event)
{
	const s32 x = event.mouse.x, y = event.mouse.y;
	switch (event.mouse.kind)
	{
	case MOUSE_LEFT_DOWN:
		// The first click, made before the box has the focus, starts a new selection at the
		// clicked position. Both markers are equal there, so nothing is marked until the mouse
		// moves.
		if (!Environment->hasFocus(this))
		{
			restartBlink();
			MouseMarking = true;
			CursorPos = positionAt(x, y);
			setTextMarkers(CursorPos, CursorPos);
		}
		else
		{
			if (!AbsoluteClippingRect.isPointInside(core::position2di(x, y)))
				return false;
			CursorPos = positionAt(x, y);
			// If marking is still on, the earlier start is kept and the selection runs on to this
			// point; otherwise it starts anew here.
			const s32 begin = MouseMarking ? MarkBegin : CursorPos;
			MouseMarking = true;
			setTextMarkers(begin, CursorPos);
		}
		scrollToCursor();
		return true;
	case MOUSE_MOVED:
		if (!MouseMarking)
			return false;
		CursorPos = positionAt(x, y);
		setTextMarkers(MarkBegin, CursorPos);
		scrollToCursor();
		return true;
	case MOUSE_LEFT_UP:
		if (!Environment->hasFocus(this))
			return false;
		CursorPos = positionAt(x, y);
		if (MouseMarking)
			setTextMarkers(MarkBegin, CursorPos);
		MouseMarking = false;
		scrollToCursor();
		return true;
	default:
		return false;
	}
}

bool CGUIEditBox::OnEvent(const SEvent& event)
{
	if (isEnabled())
	{
		switch (event.type)
		{
		case EVENT_GUI:
			if (event.gui.kind == GUI_FOCUS_LOST && event.gui.caller == this)
			{
				// Losing the focus ends a drag and clears the selection. The event still goes on
				// to the base class.
				MouseMarking = false;
				setTextMarkers(0, 0);
			}
			break;
		case EVENT_KEY:
			if (handleKey(event))
				return true;
			break;
		case EVENT_MOUSE:
			if (handleMouse(event))
				return true;
			break;
		default:
			break;
		}
	}
	return IGUIElement::OnEvent(event);
}

// --- 5. Drawing ------------------------------------------------------------------------------

void CGUIEditBox::draw()
{
	if (!IsVisible)
		return;
	IGUISkin* skin = skinOf(Environment);
	if (!skin)
		return;
	const bool focus = Environment->hasFocus(this);
	const EGuiDefaultColor bgKey = !isEnabled() ? EGDC_GRAY_EDITABLE : focus ? EGDC_FOCUSED_EDITABLE : EGDC_EDITABLE;
	if (!Border && Background)
		skin->draw2DRectangle(this, skin->getColor(bgKey), AbsoluteRect, &AbsoluteClippingRect);
	if (Border)
	{
		skin->draw3DSunkenPane(this, skin->getColor(bgKey), false, Background, AbsoluteRect, &AbsoluteClippingRect);
		// The frame is computed anew on each draw of a bordered box, so changed skin distances
		// take effect without a resize.
		updateTextFrame();
	}
	core::rect<s32> clip = FrameRect;
	clip.clipAgainst(AbsoluteClippingRect);

	IGUIFont* font = getActiveFont();
	if (font)
	{
		// A new skin or skin font reaches the box without any call to it, so the font used for the
		// last break is compared here.
		if (LastBreakFont != font)
			wrapText();
		const video::SColor textColor = OverrideColorEnabled
			? OverrideColor
			: skin->getColor(isEnabled() ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT);
		const video::SColor highlightText = OverrideColorEnabled ? OverrideColor : skin->getColor(EGDC_HIGH_LIGHT_TEXT);
		const s32 n = lineCount();
		if (Text.size())
		{
			const s32 selBegin = core::min_(MarkBegin, MarkEnd), selEnd = core::max_(MarkBegin, MarkEnd);
			const bool marked = focus && selBegin != selEnd;
			const s32 firstMarked = lineOfPosition(selBegin), lastMarked = lineOfPosition(selEnd);
			for (s32 i = 0; i < n; ++i)
			{
				placeLine(i);
				if (!clip.isRectCollided(CurrentTextRect))
					continue;
				const core::stringw text = lineText(i);
				// The line is drawn whole in the normal colour. The marked part is then covered by
				// the highlight rectangle and its characters are drawn once more on top.
				font->draw(text, CurrentTextRect, textColor, false, true, &clip);
				if (!marked || i < firstMarked || i > lastMarked)
					continue;
				const s32 start = lineStart(i);
				s32 from = 0;
				// Only the first and last marked lines are cut; lines between them are marked in
				// full. With "abc" at 0 and "def" at 4, a selection from 1 to 5 marks "bc" and
				// "d".
				if (i == firstMarked)
				{
					const s32 before = core::clamp(selBegin - start, 0, (s32)text.size());
					const core::stringw head = text.subString(0, before);
					from = (s32)font->getDimension(head.c_str()).Width;
					if (before > 0)
						from += font->getKerningWidth(&text[before], &text[before - 1]);
				}
				s32 to = (s32)font->getDimension(text.c_str()).Width;
				if (i == lastMarked)
				{
					const s32 before = core::clamp(selEnd - start, 0, (s32)text.size());
					to = (s32)font->getDimension(text.subString(0, before).c_str()).Width;
				}
				core::rect<s32> mark = CurrentTextRect;
				mark.UpperLeftCorner.X += from;
				mark.LowerRightCorner.X = CurrentTextRect.UpperLeftCorner.X + to;
				skin->draw2DRectangle(this, skin->getColor(EGDC_HIGH_LIGHT), mark, &clip);
				const s32 a = i == firstMarked ? core::clamp(selBegin - start, 0, (s32)text.size()) : 0;
				const s32 b = i == lastMarked ? core::clamp(selEnd - start, 0, (s32)text.size()) : (s32)text.size();
				if (b > a)
					font->draw(text.subString(a, b - a), mark, highlightText, false, true, &clip);
			}
		}
		// The cursor shows for the first 350 of every 700 clock units. This stands outside the
		// test for text, so an empty box shows it too.
		if (isEnabled() && focus && (os::Clock::getTime() - BlinkStartTime) % 700 <= 349)
		{
			const s32 line = lineOfPosition(CursorPos);
			placeLine(line);
			const core::stringw text = lineText(line);
			const s32 before = core::clamp(CursorPos - lineStart(line), 0, (s32)text.size());
			core::rect<s32> r = CurrentTextRect;
			r.UpperLeftCorner.X += (s32)font->getDimension(text.subString(0, before).c_str()).Width;
			if (before > 0)
				r.UpperLeftCorner.X += font->getKerningWidth(L"_", &text[before - 1]);
			font->draw(L"_", r, textColor, false, true, &clip);
		}
	}
	IGUIElement::draw();
}

// --- 6. Attributes ---------------------------------------------------------------------------

void CGUIEditBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	out->addBool("Border", Border);
	out->addBool("Background", Background);
	out->addBool("OverrideColorEnabled", OverrideColorEnabled);
	out->addColor("OverrideColor", OverrideColor);
	out->addInt("MaxChars", MaxChars);
	out->addBool("WordWrap", WordWrap);
	out->addBool("MultiLine", MultiLine);
	out->addBool("AutoScroll", AutoScroll);
	out->addBool("PasswordBox", PasswordBox);
	core::stringw ch;
	// The character is stored as a string of length one; reading takes the first character, or '*'
	// when the string is empty.
	ch.append(PasswordChar);
	out->addString("PasswordChar", ch.c_str());
	out->addEnum("HTextAlign", HAlign, GUIAlignmentNames);
	out->addEnum("VTextAlign", VAlign, GUIAlignmentNames);
	IGUIEditBox::serializeAttributes(out, options);
}

void CGUIEditBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIEditBox::deserializeAttributes(in, options);
	setDrawBorder(in->getAttributeAsBool("Border"));
	setDrawBackground(in->getAttributeAsBool("Background"));
	setOverrideColor(in->getAttributeAsColor("OverrideColor"));
	// setOverrideColor has just switched the colour on, so the saved flag must be applied after
	// it.
	enableOverrideColor(in->getAttributeAsBool("OverrideColorEnabled"));
	// A negative value becomes 0, which means no limit.
	setMax((u32)core::max_(in->getAttributeAsInt("MaxChars"), 0));
	setWordWrap(in->getAttributeAsBool("WordWrap"));
	setMultiLine(in->getAttributeAsBool("MultiLine"));
	setAutoScroll(in->getAttributeAsBool("AutoScroll"));
	const core::stringw ch = in->getAttributeAsStringW("PasswordChar");
	// This must follow setWordWrap and setMultiLine: the password mode switches both off, and a
	// later call would switch them on again.
	if (in->getAttributeAsBool("PasswordBox"))
		setPasswordBox(true, ch.size() ? ch[0] : L'*');
	else
	{
		// The fields are set directly because setPasswordBox ignores the character when the mode
		// is off, and the saved one would be lost.
		PasswordBox = false;
		PasswordChar = ch.size() ? ch[0] : L'*';
	}
	setTextAlignment(readAlignment(in, "HTextAlign"), readAlignment(in, "VTextAlign"));
	updateTextFrame();
	wrapText();
	scrollToCursor();
}

} // end namespace gui
} // end namespace qel
