// The edit box against a table of editing cases (typing, deleting, moving, selecting by keys,
// the clipboard, line breaking and wrapping), then the mouse, drawing and hostile input.
#include "controlSupport.h"
#include "gui/CGUIEditBox.h"
#include "os/qelClock.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::gui;
using video::CRecordingDriver;

namespace
{

// Gives each test an edit box inside the control fixture's environment. Simulated keys reach
// whichever element has the focus, so a test must call setFocus on the box before typing; the
// mouse helpers need only coordinates inside it.
struct GuiEditBox : testing::Test, guitest::ControlFixture
{
	CGUIEditBox* box(const wchar_t* text, const core::recti& r = core::recti(10, 10, 210, 40))
	{
		// The cast to the concrete class gives the tests its inner state, such as the broken
		// lines, their starts and the scroll offsets.
		return static_cast<CGUIEditBox*>(env->addEditBox(text, r, true, parent, 7));
	}
	//! Types a whole text, one character event each.
	void typeText(const wchar_t* s)
	{
		for (; *s; ++s)
			type(*s);
	}
	void ctrl(EKEY_CODE k, bool shift = false) { key(k, shift, true); }
};

// Copies the text into a std::wstring so that EXPECT_EQ compares characters; two raw wchar_t
// pointers would be compared by address.
std::wstring text(const IGUIElement* e)
{
	return e->getText();
}

} // namespace

// Runs every case on a fresh focused box and compares the text, cursor and both selection ends
// afterwards. Positions are character indices: in "hello" 0 lies before the h and 5 after the o.
TEST_F(GuiEditBox, EditingCasesFromATable)
{
	using Steps = std::function<void(GuiEditBox&, CGUIEditBox*)>;
	struct Case
	{
		// Added to each failed check, since all cases share the same expectations in the loop.
		const char* name;
		const wchar_t* start;
		Steps steps;
		std::wstring text;
		// The marks keep the order the selection was made in, so the begin may be greater than the
		// end: shift and home from 2 gives 2 and 0. Control, shift and home from 4 gives 0 and 4
		// instead. Equal marks mean no selection.
		s32 cursor, markBegin, markEnd;
		std::vector<EGUIEventType> sent;  // checked when not empty
	} cases[] = {
		{"typing", L"", [](GuiEditBox& f, CGUIEditBox*) { f.typeText(L"abc"); }, L"abc", 3, 0, 0,
			{GUI_EDITBOX_CHANGED, GUI_EDITBOX_CHANGED, GUI_EDITBOX_CHANGED}},
		{"maximum reached still notifies", L"abc",
			[](GuiEditBox& f, CGUIEditBox* b) {
				// The text already fills the limit, so the typed letter is dropped, yet the
				// changed event is still expected.
				b->setMax(3);
				f.key(KEY_END);
				f.type(L'd');
			},
			L"abc", 3, 0, 0, {GUI_EDITBOX_CHANGED}},
		{"maximum cuts a longer text", L"abcdef", [](GuiEditBox&, CGUIEditBox* b) { b->setMax(4); }, L"abcd", 0, 0, 0, {}},
		{"shift left selects, typing replaces", L"hello",
			[](GuiEditBox& f, CGUIEditBox*) {
				f.key(KEY_END);
				// From 5 the cursor goes to 4 and then 3, which selects "lo". The typed X takes
				// its place and leaves the cursor at 4. Two marking events come from these keys,
				// the third from the selection being cleared by the typing.
				f.key(KEY_LEFT, true);
				f.key(KEY_LEFT, true);
				f.type(L'X');
			},
			L"helX", 4, 0, 0,
			{GUI_EDITBOX_MARKING_CHANGED, GUI_EDITBOX_MARKING_CHANGED, GUI_EDITBOX_MARKING_CHANGED, GUI_EDITBOX_CHANGED}},
		{"left without shift collapses", L"hello",
			[](GuiEditBox& f, CGUIEditBox*) {
				// Selecting everything leaves the cursor where it was, here at 0, so the left key
				// that follows has nowhere to go and only clears the marks.
				f.ctrl(KEY_KEY_A);
				f.key(KEY_LEFT);
			},
			L"hello", 0, 0, 0, {}},
		{"backspace at the start", L"ab", [](GuiEditBox& f, CGUIEditBox*) { f.key(KEY_BACK); }, L"ab", 0, 0, 0,
			{GUI_EDITBOX_CHANGED}},
		{"backspace and delete", L"abcd",
			[](GuiEditBox& f, CGUIEditBox*) {
				f.key(KEY_RIGHT);
				f.key(KEY_RIGHT);
				// From position 2 backspace takes the b and moves the cursor to 1; delete then
				// takes the c after it and leaves the cursor there.
				f.key(KEY_BACK);
				f.key(KEY_DELETE);
			},
			L"ad", 1, 0, 0, {}},
		{"delete at the end", L"ab", [](GuiEditBox& f, CGUIEditBox*) { f.key(KEY_END); f.key(KEY_DELETE); }, L"ab", 2,
			0, 0, {}},
		{"select all and delete", L"hello", [](GuiEditBox& f, CGUIEditBox*) { f.ctrl(KEY_KEY_A); f.key(KEY_BACK); },
			L"", 0, 0, 0, {}},
		{"control shift end", L"hello",
			[](GuiEditBox& f, CGUIEditBox*) {
				f.key(KEY_RIGHT);
				f.key(KEY_RIGHT);
				f.ctrl(KEY_END, true);
			},
			L"hello", 5, 2, 5, {}},
		{"control shift home", L"hello",
			[](GuiEditBox& f, CGUIEditBox*) {
				f.key(KEY_END);
				f.key(KEY_LEFT);
				f.ctrl(KEY_HOME, true);
			},
			L"hello", 0, 0, 4, {}},
		{"shift home in one line", L"hello",
			[](GuiEditBox& f, CGUIEditBox*) {
				f.key(KEY_RIGHT);
				f.key(KEY_RIGHT);
				f.key(KEY_HOME, true);
			},
			L"hello", 0, 2, 0, {}},
		{"return in one line", L"ab", [](GuiEditBox& f, CGUIEditBox*) { f.key(KEY_RETURN); }, L"ab", 0, 0, 0,
			{GUI_EDITBOX_ENTER}},
		{"return in several lines", L"ab",
			[](GuiEditBox& f, CGUIEditBox* b) {
				b->setMultiLine(true);
				f.key(KEY_RIGHT);
				// With several lines return inserts a line feed and reports a change, where a
				// single line keeps its text and reports enter.
				f.key(KEY_RETURN);
			},
			L"a\nb", 2, 0, 0, {GUI_EDITBOX_CHANGED}},
		{"carriage return and line feed become one break", L"",
			[](GuiEditBox&, CGUIEditBox* b) {
				b->setMultiLine(true);
				// The pair shrinks to the carriage return alone, so the stored text has three
				// characters.
				b->setText(L"a\r\nb");
			},
			L"a\rb", 0, 0, 0, {}},
		{"up keeps the column or goes to the shorter line's end", L"ab\ncdef",
			[](GuiEditBox& f, CGUIEditBox* b) {
				b->setMultiLine(true);
				f.key(KEY_END);  // end of the first line
				f.key(KEY_DOWN); // column 2 on "cdef"
				// The second line starts at 3, so its end is 7. That is where the shifted key
				// below anchors the selection.
				f.key(KEY_END);
				f.key(KEY_UP, true);
			},
			L"ab\ncdef", 1, 7, 1, {}},
		{"home and end of a line", L"ab\ncdef",
			[](GuiEditBox& f, CGUIEditBox* b) {
				b->setMultiLine(true);
				// Down goes from 0 to 3, the start of "cdef", and right to 4; the shifted end then
				// selects from 4 to 7.
				f.key(KEY_DOWN);
				f.key(KEY_RIGHT);
				f.key(KEY_END, true);
			},
			L"ab\ncdef", 7, 4, 7, {}},
		{"up in one line is not handled", L"ab", [](GuiEditBox& f, CGUIEditBox*) { f.key(KEY_RIGHT); f.key(KEY_UP); },
			L"ab", 1, 0, 0, {}},
		{"copy and paste", L"hey",
			[](GuiEditBox& f, CGUIEditBox*) {
				f.ctrl(KEY_KEY_A);
				f.ctrl(KEY_KEY_C);
				// Clears the selection and puts the cursor behind the text, so the paste appends
				// rather than replacing "hey" with itself.
				f.key(KEY_END);
				f.ctrl(KEY_KEY_V);
			},
			L"heyhey", 6, 0, 0, {}},
		{"cut", L"hello",
			[](GuiEditBox& f, CGUIEditBox*) {
				f.key(KEY_RIGHT);
				f.key(KEY_RIGHT, true);
				f.key(KEY_RIGHT, true);
				f.ctrl(KEY_KEY_X);
			},
			L"hlo", 1, 0, 0, {}},
		{"paste longer than the maximum", L"ab",
			[](GuiEditBox& f, CGUIEditBox* b) {
				f.clipboard->Text = "xyz";
				// Two letters and three pasted ones make five, over the limit of four. The paste
				// is refused as a whole, not cut to fit, but a change is still reported.
				b->setMax(4);
				f.ctrl(KEY_KEY_V);
			},
			L"ab", 0, 0, 0, {GUI_EDITBOX_CHANGED}},
		{"paste over a selection", L"abcd",
			[](GuiEditBox& f, CGUIEditBox*) {
				f.clipboard->Text = "XY";
				f.key(KEY_RIGHT);
				f.key(KEY_RIGHT, true);
				f.key(KEY_RIGHT, true);
				f.ctrl(KEY_KEY_V);
			},
			L"aXYd", 3, 0, 0, {}},
		{"a password box neither copies nor cuts", L"secret",
			[](GuiEditBox& f, CGUIEditBox* b) {
				f.clipboard->Text = "before";
				b->setPasswordBox(true, L'#');
				f.ctrl(KEY_KEY_A);
				f.ctrl(KEY_KEY_C);
				f.ctrl(KEY_KEY_X);
				// Checked inside the step because the table has no column for the clipboard.
				EXPECT_EQ(f.clipboard->Text, "before");
			},
			L"secret", 0, 0, 6, {}},
		{"a backslash with control is typed", L"",
			[](GuiEditBox& f, CGUIEditBox*) { f.key(KEY_KEY_CODES_COUNT, false, true, true, L'\\'); }, L"\\", 1, 0, 0,
			{GUI_EDITBOX_CHANGED}},
		{"tab, escape and function keys are not handled", L"ab",
			[](GuiEditBox& f, CGUIEditBox*) {
				f.key(KEY_ESCAPE);
				f.key((EKEY_CODE)112);
				f.key((EKEY_CODE)135);
			},
			L"ab", 0, 0, 0, {}},
		{"disabled", L"ab",
			[](GuiEditBox& f, CGUIEditBox* b) {
				b->setEnabled(false);
				f.typeText(L"xy");
				f.key(KEY_BACK);
			},
			L"ab", 0, 0, 0, {}},
	};
	for (const Case& c : cases)
	{
		// A copy or cut in an earlier case must not leak into a later paste.
		clipboard->Text.clear();
		CGUIEditBox* b = box(c.start);
		env->setFocus(b);
		// Discards what creating and focusing the box may have sent, so the events read below
		// belong to the steps alone.
		sent();
		c.steps(*this, b);
		const std::vector<EGUIEventType> events = sent();
		EXPECT_EQ(text(b), c.text) << c.name;
		EXPECT_EQ(b->getCursorPos(), c.cursor) << c.name;
		EXPECT_EQ(b->getMarkBegin(), c.markBegin) << c.name;
		EXPECT_EQ(b->getMarkEnd(), c.markEnd) << c.name;
		// An empty list leaves the events unchecked; it does not claim that none were sent.
		if (!c.sent.empty())
		{
			EXPECT_EQ(events, c.sent) << c.name;
		}
		b->remove();
	}
	// The clipboard round trip leaves the narrowed text there.
	CGUIEditBox* b = box(L"copy me");
	env->setFocus(b);
	ctrl(KEY_KEY_A);
	ctrl(KEY_KEY_X);
	EXPECT_EQ(clipboard->Text, "copy me");
	EXPECT_EQ(text(b), L"");
	ctrl(KEY_KEY_V);
	EXPECT_EQ(text(b), L"copy me");
}

// A word wider than the box is not split: twelve letters take 72 of the 50 pixels and still form
// one line. Each start skips the space or line feed that ended the line before, so "ccc" starts at
// 8, and a trailing line feed opens an empty last line.
TEST_F(GuiEditBox, LinesBreakAtTheWidthAndAtLineFeeds)
{
	// 56 pixels wide less 6: eight letters of 6 pixels fit.
	struct Case
	{
		const wchar_t* text;
		bool wrap, multiLine;
		std::vector<std::wstring> lines;
		std::vector<s32> starts;
	} cases[] = {
		{L"aaa bbb ccc", true, false, {L"aaa bbb", L"ccc"}, {0, 8}},
		{L"aaaaaaaaaaaa b", true, false, {L"aaaaaaaaaaaa", L"b"}, {0, 13}},
		{L"a\nb", false, true, {L"a", L"b"}, {0, 2}},
		// word wrap alone reads a line feed as a space
		{L"a\nb", true, false, {L"a\nb"}, {0}},
		{L"ab\n", false, true, {L"ab", L""}, {0, 3}},
		{L"", true, true, {L""}, {0}},
	};
	for (const Case& c : cases)
	{
		CGUIEditBox* b = box(c.text, core::recti(0, 0, 56, 100));
		b->setWordWrap(c.wrap);
		b->setMultiLine(c.multiLine);
		std::vector<std::wstring> lines;
		std::vector<s32> starts;
		for (u32 i = 0; i < b->getLines().size(); ++i)
		{
			lines.push_back(b->getLines()[i].c_str());
			starts.push_back(b->getLineStarts()[i]);
		}
		EXPECT_EQ(lines, c.lines) << core::stringc(c.text).c_str();
		EXPECT_EQ(starts, c.starts) << core::stringc(c.text).c_str();
		b->remove();
	}
	// A password box has one line and switches the others off.
	CGUIEditBox* b = box(L"a\nb");
	b->setMultiLine(true);
	b->setPasswordBox(true);
	EXPECT_FALSE(b->isMultiLineEnabled());
	// The single line of a password box is not kept in the list of broken lines.
	EXPECT_TRUE(b->getLines().empty());
}

TEST_F(GuiEditBox, MouseMovesTheCursorAndSelects)
{
	CGUIEditBox* b = box(L"hello world");
	// The x where the first letter begins: the box's left edge, the skin's text distance and one
	// pixel more.
	const s32 left = 10 + env->getSkin()->getSize(EGDS_TEXT_DISTANCE_X) + 1;
	mouse(MOUSE_LEFT_DOWN, left + 13, 25);  // inside the third letter
	EXPECT_EQ(env->getFocus(), b);
	EXPECT_EQ(b->getCursorPos(), 2);
	// With letters 6 pixels wide, 25 falls in the fifth one (24 to 30), so the cursor lands at 4
	// while the mark stays at 2.
	drag(left + 25, 25);
	mouse(MOUSE_LEFT_UP, left + 25, 25);
	EXPECT_EQ(b->getCursorPos(), 4);
	EXPECT_EQ(b->getMarkBegin(), 2);
	EXPECT_EQ(b->getMarkEnd(), 4);
	drag(left + 40, 25);  // no longer marking
	EXPECT_EQ(b->getMarkEnd(), 4);
	// Past the text's end the cursor goes to the end; losing the focus collapses the selection.
	click(205, 25);
	EXPECT_EQ(b->getCursorPos(), 11);
	env->removeFocus(b);
	EXPECT_EQ(b->getMarkBegin(), 0);
	EXPECT_EQ(b->getMarkEnd(), 0);
}

TEST_F(GuiEditBox, LongTextsScrollToKeepTheCursorInView)
{
	CGUIEditBox* b = box(L"");
	env->setFocus(b);
	typeText(L"0123456789012345678901234567890123456789");  // 240 pixels in a 200-pixel box
	EXPECT_GT(b->getHScroll(), 0);
	key(KEY_HOME);
	EXPECT_EQ(b->getHScroll(), 0);
	// Several lines in a low box scroll down to the cursor's line.
	CGUIEditBox* m = box(L"", core::recti(10, 100, 210, 130));
	m->setMultiLine(true);
	m->setTextAlignment(EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
	env->setFocus(m);
	typeText(L"a\nb\nc\nd\ne\nf");
	EXPECT_GT(m->getVScroll(), 0);
	// Without automatic scrolling the cursor may leave the view: going to the start of the text
	// must not move the offset.
	m->setAutoScroll(false);
	const s32 before = m->getVScroll();
	key(KEY_HOME, false, true);
	EXPECT_EQ(m->getVScroll(), before);
}

TEST_F(GuiEditBox, DrawsTextSelectionCursorAndPasswords)
{
	IGUISkin* skin = env->getSkin();
	CGUIEditBox* b = box(L"abc");
	driver->clearLog();
	b->draw();
	ASSERT_FALSE(driver->Draws.empty());
	EXPECT_EQ(driver->Draws[0].Color, skin->getColor(EGDC_EDITABLE));
	EXPECT_EQ(glyphs().size(), 3u);  // no cursor without the focus
	env->setFocus(b);
	// Draws the box at a given time and counts glyphs: three letters, and a fourth for the cursor
	// while it is visible. It shows for 350 ms and hides for 350, hence 4 at 349, 3 at 350 and 4
	// again at 700.
	auto countAt = [&](u32 time) {
		os::Clock::setTime(time);
		driver->clearLog();
		b->draw();
		return glyphs().size();
	};
	// the blink starts with the last key or click
	key(KEY_END);
	EXPECT_EQ(countAt(0), 4u);
	EXPECT_EQ(countAt(349), 4u);
	EXPECT_EQ(countAt(350), 3u);
	EXPECT_EQ(countAt(700), 4u);
	EXPECT_EQ(driver->Draws[0].Color, skin->getColor(EGDC_FOCUSED_EDITABLE));
	// A selection is filled in the highlight colour and its letters drawn again over it.
	key(KEY_LEFT, true);  // at 700: the blink starts again
	// 400 ms after the last key the cursor is in its hidden half, so the four glyphs counted below
	// are three letters plus the selected c drawn a second time.
	os::Clock::setTime(1100);
	driver->clearLog();
	b->draw();
	bool highlight = false;
	for (const auto& d : driver->Draws)
		highlight |= d.Kind == CRecordingDriver::DrawKind::Rectangle2D && d.Color == skin->getColor(EGDC_HIGH_LIGHT);
	EXPECT_TRUE(highlight);
	EXPECT_EQ(glyphs().size(), 4u);
	// A password box shows as many password characters as the text has.
	b->setPasswordBox(true, L'*');
	// Without the focus no cursor is drawn, so the glyph count is that of the password characters
	// alone.
	env->removeFocus(b);
	driver->clearLog();
	b->draw();
	std::vector<CRecordingDriver::SDrawCall> g = glyphs();
	ASSERT_EQ(g.size(), 3u);
	EXPECT_EQ(g[0].Rect, g[2].Rect);  // the same glyph each time
	b->setEnabled(false);
	driver->clearLog();
	b->draw();
	EXPECT_EQ(glyphs()[0].Color, skin->getColor(EGDC_GRAY_TEXT));
}

TEST_F(GuiEditBox, HostileInputIsSafe)
{
	CGUIEditBox* b = box(L"");
	b->setMultiLine(true);
	b->setWordWrap(true);
	env->setFocus(b);
	for (wchar_t c = 1; c < 32; ++c)
		type(c);
	type((wchar_t)0xD800);
	type((wchar_t)0x7FFFFFFF);
	// Whichever of these characters the box accepts, each goes in at the end, so the cursor must
	// match the text's length.
	EXPECT_EQ(b->getCursorPos(), (s32)text(b).size());
	// invalid multibyte text on the clipboard is taken byte by byte
	clipboard->Text = std::string("\xff\xfe\x80", 3);
	ctrl(KEY_KEY_V);
	EXPECT_EQ(b->getCursorPos(), (s32)text(b).size());
	std::wstring longText(100000, L'x');
	// The only place where the text can wrap, which leaves two very long lines for the up and down
	// keys to cross.
	longText[5000] = L' ';
	b->setText(longText.c_str());
	key(KEY_END, false, true);
	key(KEY_UP, true);
	key(KEY_DOWN);
	driver->clearLog();
	env->drawAll();
	// The cursor and marks stood far beyond five characters and must be brought back into the new
	// text.
	b->setText(L"short");
	EXPECT_LE(b->getCursorPos(), 5);
	EXPECT_LE(b->getMarkEnd(), 5);
	mouse(MOUSE_LEFT_DOWN, 100, 20);
	// Empties the text while the button is held, so the drag continues a selection whose letters
	// are gone.
	b->setText(L"");
	drag(150, 20);
	EXPECT_EQ(b->getCursorPos(), 0);
}
