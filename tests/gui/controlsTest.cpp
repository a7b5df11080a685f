// The standard controls driven through the environment: events from tables checked through the
// GUI events their parent receives and their state, drawing checked on the recording driver,
// and every control saved, loaded and saved again to the same bytes.
#include "controlSupport.h"
#include "gui/IGUIStaticText.h"
#include "gui/CGUIStaticText.h"
#include "gui/CGUIButton.h"
#include "gui/CGUICheckBox.h"
#include "gui/CGUIScrollBar.h"
#include "gui/IGUIEditBox.h"
#include "gui/CGUIListBox.h"
#include "gui/CGUIWindow.h"
#include "gui/IGUIImage.h"
#include "gui/CGUIMessageBox.h"
#include "gui/CGUISpinBox.h"
#include "os/qelClock.h"
#include "gui/IGUISpriteBank.h"
#include "io/CAttributes.h"

#include <cwchar>
#include <gtest/gtest.h>
#include <cfloat>
#include <string>

using namespace qel;
using namespace qel::gui;
using video::CRecordingDriver;

namespace
{

// Sends mouse, key and wheel input to the standard controls through a real environment and
// compares what comes out: the events the probe parent records, the control's state and the calls
// logged by the recording driver. The table tests share one pattern: make a control under the
// probe, empty the event list with sent(), run the steps, compare sent() and the state, then
// remove the control. Environment, driver log, focus and clock are shared within a test, so they
// have to be reset between cases. The probe sits at (0, 0), which makes a control's relative
// rectangle its screen rectangle too.
struct GuiControls : testing::Test, guitest::ControlFixture
{
	// The button of the case in hand, kept here because the step functions of the button table
	// receive the fixture alone. It is not owned: after remove() the pointer is stale until the
	// next case sets it.
	IGUIButton* button = nullptr;
};

// Copies the broken lines into plain strings, so that a whole result compares by value with an
// expected list. It takes the concrete class because callers have to cast to it to reach
// getLines().
std::vector<std::wstring> lines(const CGUIStaticText* t)
{
	std::vector<std::wstring> out;
	for (u32 i = 0; i < t->getLines().size(); ++i)
		out.push_back(t->getLines()[i].c_str());
	return out;
}

} // namespace

// --- static text ----------------------------------------------------------------------------

TEST_F(GuiControls, StaticTextBreaksWordsToItsWidth)
{
	// The built-in font advances 6 pixels a letter; the text is 40 pixels wide (6 letters).
	struct Case
	{
		const wchar_t* text;
		bool rightToLeft;
		// Expected lines from top to bottom. "aa bb ccc" needs 9 * 6 = 54 pixels and does not fit
		// in 40; "aa bb" takes 30, so the break falls before "ccc". Filled from the end, "bb ccc"
		// takes 36 and leaves "aa" on the line above. "\r\n" counts as one break, a lone "\r" or
		// "\n" as one each.
		std::vector<std::wstring> lines;
	} cases[] = {
		{L"aa bb ccc", false, {L"aa bb", L"ccc"}},
		// right to left the paragraph is filled from its end
		{L"aa bb ccc", true, {L"aa", L"bb ccc"}},
		{L"a\r\nb\nc\rd", false, {L"a", L"b", L"c", L"d"}},
		// a word wider than the text stands alone; runs of spaces collapse
		{L"abcdefghij  x", false, {L"abcdefghij", L"x"}},
		{L"", false, {L""}},
		{L"x\n", false, {L"x", L""}},
	};
	for (const Case& c : cases)
	{
		IGUIStaticText* t = env->addStaticText(c.text, core::recti(0, 0, 40, 100), false, true, parent);
		// The direction is set after the text, so the lines already broken at creation have to be
		// broken again for the right-to-left case to pass.
		t->setRightToLeft(c.rightToLeft);
		EXPECT_EQ(lines(static_cast<CGUIStaticText*>(t)), c.lines) << (const char*)core::stringc(c.text).c_str();
		const s32 lineHeight = (s32)env->getBuiltInFont()->getDimension(L"A").Height;
		// The height counts lines, not letters: the empty text is one line high, and "x\n" is two
		// lines high because of the empty line after its break.
		EXPECT_EQ(t->getTextHeight(), lineHeight * (s32)c.lines.size());
		t->remove();
	}
	// Hostile text: every control character, invalid wide characters and a very long run.
	std::wstring hostile;
	// Code 0 is replaced by a space, since c_str() is read up to the first zero and the rest of
	// the text would not reach the control.
	for (wchar_t ch = 0; ch < 32; ++ch)
		hostile += ch ? ch : L' ';
	hostile += static_cast<wchar_t>(WCHAR_MAX > 0xFFFF ? 0x10FFFF + 5 : 0xDFFF); // beyond Unicode, or a lone low surrogate
	// A high surrogate followed by the letter w, so it has no partner to form a character with.
	hostile += (wchar_t)0xD800;
	// One word of 20000 letters, 120000 pixels at 6 each, without a space where it could be
	// broken.
	hostile += std::wstring(20000, L'w');
	IGUIStaticText* t = env->addStaticText(hostile.c_str(), core::recti(0, 0, 40, 100), true, true, parent, -1, true);
	// Codes 10 and 13 among the control characters each end a line, and others stand between them
	// so they do not pair up; that alone makes three lines.
	EXPECT_GE(static_cast<CGUIStaticText*>(t)->getLines().size(), 3u);
	// Turning the wrapping off sends the same text through the unwrapped drawing as well.
	t->setWordWrap(false);
	driver->clearLog();
	env->drawAll();
	EXPECT_GT(driver->Draws.size(), 0u);
}

TEST_F(GuiControls, StaticTextDrawsBackgroundBorderAndTextWithTheSkin)
{
	IGUISkin* skin = env->getSkin();
	IGUIStaticText* t = env->addStaticText(L"Hi", core::recti(10, 20, 110, 40), true, false, parent, -1, true);
	// Draws the text afresh and gives the colour of its first letter. The log is cleared first so
	// that letters of an earlier drawing are not counted. With no letter drawn it gives colour 0
	// instead of reading an empty list.
	auto textColour = [&]() {
		driver->clearLog();
		t->draw();
		std::vector<CRecordingDriver::SDrawCall> g = glyphs();
		EXPECT_EQ(g.size(), 2u);
		return g.empty() ? video::SColor(0) : g[0].Color;
	};
	driver->clearLog();
	t->draw();
	// An assertion that ends the test, because the next lines read the first entry of the log.
	ASSERT_FALSE(driver->Draws.empty());
	// The background has to be the first call; drawn later it would cover the text.
	EXPECT_EQ(driver->Draws[0].Kind, CRecordingDriver::DrawKind::Rectangle2D);
	EXPECT_EQ(driver->Draws[0].Rect, core::recti(10, 20, 110, 40));
	EXPECT_EQ(driver->Draws[0].Color, skin->getColor(EGDC_3D_FACE));
	// The border moves the text right by the skin's text distance; it is vertically at the top.
	std::vector<CRecordingDriver::SDrawCall> g = glyphs();
	ASSERT_EQ(g.size(), 2u);
	EXPECT_EQ(g[0].Start2D.X, 10 + skin->getSize(EGDS_TEXT_DISTANCE_X));
	EXPECT_EQ(g[1].Start2D.X - g[0].Start2D.X, 6);
	EXPECT_EQ(textColour(), skin->getColor(EGDC_BUTTON_TEXT));
	t->setEnabled(false);
	EXPECT_EQ(textColour(), skin->getColor(EGDC_GRAY_TEXT));
	// The text is still disabled here, so this also shows that a colour of its own wins over the
	// grey of a disabled text.
	t->setOverrideColor(video::SColor(255, 1, 2, 3));
	EXPECT_EQ(textColour(), video::SColor(255, 1, 2, 3));
	// Right and bottom alignment put the text against those edges.
	t->setDrawBorder(false);
	t->setTextAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT);
	driver->clearLog();
	t->draw();
	g = glyphs();
	ASSERT_EQ(g.size(), 2u);
	// Two letters of 6 pixels end at the right edge: 110 - 12 = 98.
	EXPECT_EQ(g[0].Start2D.X, 110 - 12);
	EXPECT_EQ(g[0].Start2D.Y, 40 - (s32)env->getBuiltInFont()->getDimension(L"A").Height);
	// The background colour of its own replaces the skin's.
	t->setBackgroundColor(video::SColor(255, 9, 8, 7));
	driver->clearLog();
	t->draw();
	EXPECT_EQ(driver->Draws[0].Color, video::SColor(255, 9, 8, 7));
	t->setDrawBackground(false);
	driver->clearLog();
	t->draw();
	// With border and background both off, the first call left is a letter, even though a
	// background colour of its own is still set.
	EXPECT_EQ(driver->Draws[0].Kind, CRecordingDriver::DrawKind::Image2D);
}

// --- button ----------------------------------------------------------------------------------

TEST_F(GuiControls, ButtonClicksKeysAndFocusFromATable)
{
	using Steps = std::function<void(GuiControls&)>;
	// One row of the table: the kind of button, what the user does, the events expected at the
	// parent in order, and whether the button is down afterwards.
	struct Case
	{
		const char* name;
		// Both are applied before the steps run: push makes the button keep its state between
		// clicks, and enabled is false in the last row alone.
		bool push, enabled;
		Steps steps;
		std::vector<EGUIEventType> sent;
		bool pressed;
	} cases[] = {
		{"click", false, true, [](GuiControls& f) { f.click(50, 20); }, {GUI_BUTTON_CLICKED}, false},
		{"down inside, up outside", false, true,
			[](GuiControls& f) {
				f.mouse(MOUSE_LEFT_DOWN, 50, 20);
				// The point is outside the button's (10, 10) to (110, 40) but still on the probe.
				// The button comes up without counting as clicked.
				f.mouse(MOUSE_LEFT_UP, 300, 300);
			},
			{}, false},
		{"held down", false, true, [](GuiControls& f) { f.mouse(MOUSE_LEFT_DOWN, 50, 20); }, {}, true},
		{"push button toggles", true, true, [](GuiControls& f) { f.click(50, 20); }, {GUI_BUTTON_CLICKED}, true},
		{"push button twice", true, true,
			[](GuiControls& f) {
				// The first click leaves the push button down and the second lifts it; both send a
				// click event, so the event does not tell which state was reached.
				f.click(50, 20);
				f.click(50, 20);
			},
			{GUI_BUTTON_CLICKED, GUI_BUTTON_CLICKED}, false},
		{"space", false, true,
			[](GuiControls& f) {
				// Keys go to the element with the focus, so the button needs it before a key is
				// sent.
				f.env->setFocus(f.button);
				f.key(KEY_SPACE);
				f.keyUp(KEY_SPACE);
			},
			{GUI_BUTTON_CLICKED}, false},
		{"return held", false, true,
			[](GuiControls& f) {
				f.env->setFocus(f.button);
				// No release follows: the button is down but has sent nothing, which shows that
				// the click belongs to the release of the key.
				f.key(KEY_RETURN);
			},
			{}, true},
		{"escape cancels the key press", false, true,
			[](GuiControls& f) {
				f.env->setFocus(f.button);
				f.key(KEY_SPACE);
				// Escape lifts the button while the space key is still down, so the release that
				// follows finds nothing to finish and sends no click.
				f.key(KEY_ESCAPE);
				f.keyUp(KEY_SPACE);
			},
			{}, false},
		{"push button by key stays pressed", true, true,
			[](GuiControls& f) {
				f.env->setFocus(f.button);
				f.key(KEY_RETURN);
				f.keyUp(KEY_RETURN);
			},
			{GUI_BUTTON_CLICKED}, true},
		{"losing the focus releases", false, true,
			[](GuiControls& f) {
				f.mouse(MOUSE_LEFT_DOWN, 50, 20);
				// Nothing but the focus is taken away here; the mouse button is still held, yet
				// the button must come up without a click.
				f.env->removeFocus(f.button);
			},
			{}, false},
		{"disabled", false, false,
			[](GuiControls& f) {
				// Mouse and keyboard are both tried, as each reaches the button by a different
				// route.
				f.click(50, 20);
				f.env->setFocus(f.button);
				f.key(KEY_SPACE);
				f.keyUp(KEY_SPACE);
			},
			{}, false},
	};
	for (const Case& c : cases)
	{
		button = env->addButton(core::recti(10, 10, 110, 40), parent, 5, L"OK", L"tip");
		button->setIsPushButton(c.push);
		button->setEnabled(c.enabled);
		// Empties the event list so that nothing sent while the button was set up counts for the
		// steps.
		sent();
		c.steps(*this);
		EXPECT_EQ(sent(), c.sent) << c.name;
		EXPECT_EQ(button->isPressed(), c.pressed) << c.name;
		button->remove();
		// Clears whatever focus the steps left behind, so that the next case starts without one.
		env->removeFocus(env->getFocus());
	}
	// Without a parent the state still changes, nothing is sent.
	IGUIButton* orphan = env->addButton(core::recti(0, 0, 10, 10), parent);
	// The reference must be taken before remove(), which gives up the parent's; otherwise the
	// button could be destroyed while still in use. The drop() below returns it.
	orphan->grab();
	orphan->remove();
	orphan->setPressed(true);
	// The event is handed to the button directly, since one outside the tree is not reached
	// through the environment. A release of the space key is enough because setPressed has already
	// put it down.
	orphan->OnEvent([] {
		SEvent e{};
		e.type = EVENT_KEY;
		e.key.key = KEY_SPACE;
		e.key.pressedDown = false;
		return e;
	}());
	EXPECT_FALSE(orphan->isPressed());
	orphan->drop();
}

TEST_F(GuiControls, ButtonDrawsPanesImagesSpritesAndText)
{
	IGUISkin* skin = env->getSkin();
	IGUIButton* b = env->addButton(core::recti(10, 10, 110, 40), parent, -1, L"Go");
	guitest::CSizedTexture* image = new guitest::CSizedTexture("image", core::dimension2du(20, 10));
	b->setImage(image);
	// Picks out the draws of this image. The letters are image draws as well, so the texture is
	// what tells them apart.
	auto imageCalls = [&]() {
		std::vector<CRecordingDriver::SDrawCall> out;
		for (const auto& d : driver->Draws)
			if (d.Kind == CRecordingDriver::DrawKind::Image2D && d.Texture == image)
				out.push_back(d);
		return out;
	};
	driver->clearLog();
	b->draw();
	std::vector<CRecordingDriver::SDrawCall> shown = imageCalls();
	ASSERT_EQ(shown.size(), 1u);
	// centred on the button: (60, 25) less half the image
	EXPECT_EQ(shown[0].Start2D, core::position2di(50, 20));
	// the text is centred in the button's font and colour
	std::vector<CRecordingDriver::SDrawCall> g = glyphs();
	// glyphs() returns every image draw, so the count is the button's image and two letters; entry
	// 1 is the "G".
	ASSERT_EQ(g.size(), 3u);
	// The two letters are 12 pixels wide, so they begin 6 left of the centre at 60.
	EXPECT_EQ(g[1].Start2D.X, 60 - 6);
	EXPECT_EQ(g[1].Color, skin->getColor(EGDC_BUTTON_TEXT));
	// Pressed, the same image moves by the skin's pressed offsets.
	skin->setSize(EGDS_BUTTON_PRESSED_IMAGE_OFFSET_X, 3);
	skin->setSize(EGDS_BUTTON_PRESSED_IMAGE_OFFSET_Y, 2);
	// No separate pressed image was set, so the normal one is used: from (50, 20) it moves by (3,
	// 2) to (53, 22).
	b->setPressed(true);
	driver->clearLog();
	b->draw();
	shown = imageCalls();
	ASSERT_EQ(shown.size(), 1u);
	EXPECT_EQ(shown[0].Start2D, core::position2di(53, 22));
	// Scaled, the image covers the button.
	b->setPressed(false);
	b->setScaleImage(true);
	driver->clearLog();
	b->draw();
	shown = imageCalls();
	ASSERT_EQ(shown.size(), 1u);
	// The corner of the button instead of the centred (50, 20): the scaled image starts where the
	// button does.
	EXPECT_EQ(shown[0].Start2D, core::position2di(10, 10));
	// Sprites are stored only with a bank.
	b->setSprite(EGBS_BUTTON_UP, 3);
	// -1 stands for no sprite: the call above had no effect without a bank.
	EXPECT_EQ(static_cast<CGUIButton*>(b)->getSpriteIndex(EGBS_BUTTON_UP), -1);
	IGUISpriteBank* bank = env->addEmptySpriteBank("buttons");
	b->setSpriteBank(bank);
	b->setSprite(EGBS_BUTTON_UP, 3);
	// The index is kept as given although the bank is empty; whether such a sprite exists matters
	// at drawing time.
	EXPECT_EQ(static_cast<CGUIButton*>(b)->getSpriteIndex(EGBS_BUTTON_UP), 3);
	b->setSprite((EGUI_BUTTON_STATE)99, 3);  // out of range: ignored
	driver->clearLog();
	b->draw();  // sprite 3 does not exist in the bank: nothing drawn for it, no fault
	image->drop();
}

// --- check box -------------------------------------------------------------------------------

TEST_F(GuiControls, CheckBoxTogglesOnReleaseInsideFromATable)
{
	using Steps = std::function<void(GuiControls&, IGUIElement*)>;
	// One row: the steps get the box as an argument because the fixture has no member for it. The
	// point (20, 20) they click lies inside its (10, 10) to (110, 30).
	struct Case
	{
		const char* name;
		Steps steps;
		std::vector<EGUIEventType> sent;
		bool checked;
	} cases[] = {
		{"click", [](GuiControls& f, IGUIElement*) { f.click(20, 20); }, {GUI_CHECKBOX_CHANGED}, true},
		{"two clicks", [](GuiControls& f, IGUIElement*) { f.click(20, 20); f.click(20, 20); },
			{GUI_CHECKBOX_CHANGED, GUI_CHECKBOX_CHANGED}, false},
		{"released outside",
			[](GuiControls& f, IGUIElement*) {
				// Pressed on the box and released far from it: no toggle and no event, though the
				// press itself had landed.
				f.mouse(MOUSE_LEFT_DOWN, 20, 20);
				f.mouse(MOUSE_LEFT_UP, 400, 400);
			},
			{}, false},
		{"space", [](GuiControls& f, IGUIElement* b) { f.env->setFocus(b); f.key(KEY_SPACE); f.keyUp(KEY_SPACE); },
			{GUI_CHECKBOX_CHANGED}, true},
		{"escape cancels",
			[](GuiControls& f, IGUIElement* b) {
				f.env->setFocus(b);
				f.key(KEY_RETURN);
				// Escape comes between press and release of the same key, so the release no longer
				// toggles the box.
				f.key(KEY_ESCAPE);
				f.keyUp(KEY_RETURN);
			},
			{}, false},
		{"disabled", [](GuiControls& f, IGUIElement* b) { b->setEnabled(false); f.click(20, 20); }, {}, false},
	};
	for (const Case& c : cases)
	{
		IGUICheckBox* box = env->addCheckBox(false, core::recti(10, 10, 110, 30), parent, -1, L"Box");
		sent();
		c.steps(*this, box);
		EXPECT_EQ(sent(), c.sent) << c.name;
		EXPECT_EQ(box->isChecked(), c.checked) << c.name;
		// Whatever the steps did, the box may not be left in its pressed look; the cancelled and
		// outside cases are the ones that could leave it so.
		EXPECT_FALSE(static_cast<CGUICheckBox*>(box)->isPressed()) << c.name;
		box->remove();
	}
	// Without a parent a box does not toggle.
	IGUICheckBox* orphan = env->addCheckBox(true, core::recti(0, 0, 10, 10), parent);
	// Keeps the box alive once its parent lets go of it; grab() has to come before remove().
	orphan->grab();
	orphan->remove();
	SEvent e{};
	e.type = EVENT_KEY;
	e.key.key = KEY_SPACE;
	// A full press and release, the sequence that toggles a box under a parent. Here it stays
	// checked as it was made, unlike a button, whose state does change without a parent.
	e.key.pressedDown = true;
	orphan->OnEvent(e);
	e.key.pressedDown = false;
	orphan->OnEvent(e);
	EXPECT_TRUE(orphan->isChecked());
	orphan->drop();
}

TEST_F(GuiControls, CheckBoxDrawsItsBoxIconAndCaption)
{
	IGUISkin* skin = env->getSkin();
	// Taken from the skin so that the expected square follows its setting. The control is 30 high
	// from y = 10, which puts the square's centre at y = 25.
	const s32 side = skin->getSize(EGDS_CHECK_BOX_WIDTH);
	IGUICheckBox* box = env->addCheckBox(false, core::recti(10, 10, 110, 40), parent, -1, L"Box");
	driver->clearLog();
	box->draw();
	ASSERT_FALSE(driver->Draws.empty());
	// The sunken pane's fill comes first: the square at the left, centred vertically.
	EXPECT_EQ(driver->Draws[0].Rect, core::recti(10, 25 - side / 2, 10 + side, 25 - side / 2 + side));
	EXPECT_EQ(driver->Draws[0].Color, skin->getColor(EGDC_EDITABLE));
	std::vector<CRecordingDriver::SDrawCall> g = glyphs();
	ASSERT_EQ(g.size(), 3u);
	// The caption begins 5 pixels to the right of the square.
	EXPECT_EQ(g[0].Start2D.X, 10 + side + 5);
	// Counted unchecked, so that the mark shows up as exactly one call more on the same box.
	const size_t unchecked = driver->Draws.size();
	box->setChecked(true);
	driver->clearLog();
	box->draw();
	EXPECT_EQ(driver->Draws.size(), unchecked + 1);  // the check mark icon
	box->setEnabled(false);
	driver->clearLog();
	box->draw();
	// Disabling changes the fill of the square, still the first call of the drawing.
	EXPECT_EQ(driver->Draws[0].Color, skin->getColor(EGDC_GRAY_EDITABLE));
}

// --- scroll bar ------------------------------------------------------------------------------

TEST_F(GuiControls, ScrollBarMovesByKeysButtonsWheelSliderAndTray)
{
	// A horizontal bar 200 x 20 at (10, 10): buttons of 20 at both ends, 140 pixels of slider travel.
	using Steps = std::function<void(GuiControls&, CGUIScrollBar*)>;
	// One row: a bar and its starting position, the input, the events and the final position. The
	// range is 0 to 100 with steps of 10 and 50, so page down from 30 gives 80, and page up gives
	// -20, which is held at 0. Input that leaves the position where it was sends no event.
	struct Case
	{
		const char* name;
		bool horizontal;
		s32 start;
		Steps steps;
		std::vector<EGUIEventType> sent;
		s32 pos;
	} cases[] = {
		{"right key", true, 0, [](GuiControls& f, CGUIScrollBar*) { f.key(KEY_RIGHT); }, {GUI_SCROLLBAR_CHANGED}, 10},
		{"left key at the minimum", true, 0, [](GuiControls& f, CGUIScrollBar*) { f.key(KEY_LEFT); }, {}, 0},
		{"end then home", true, 30, [](GuiControls& f, CGUIScrollBar*) { f.key(KEY_END); f.key(KEY_HOME); },
			{GUI_SCROLLBAR_CHANGED, GUI_SCROLLBAR_CHANGED}, 0},
		{"page down", true, 30, [](GuiControls& f, CGUIScrollBar*) { f.key(KEY_NEXT); }, {GUI_SCROLLBAR_CHANGED}, 80},
		{"page up", true, 30, [](GuiControls& f, CGUIScrollBar*) { f.key(KEY_PRIOR); }, {GUI_SCROLLBAR_CHANGED}, 0},
		{"down button", true, 0, [](GuiControls& f, CGUIScrollBar*) { f.click(200, 20); }, {GUI_SCROLLBAR_CHANGED}, 10},
		{"up button", true, 40, [](GuiControls& f, CGUIScrollBar*) { f.click(20, 20); }, {GUI_SCROLLBAR_CHANGED}, 30},
		{"wheel on a horizontal bar", true, 50, [](GuiControls& f, CGUIScrollBar*) { f.wheel(100, 20, 1); },
			{GUI_SCROLLBAR_CHANGED}, 60},
		// a vertical bar moves up (towards its minimum) with the wheel turned away from the user
		{"wheel on a vertical bar", false, 50, [](GuiControls& f, CGUIScrollBar*) { f.wheel(20, 100, 1); },
			{GUI_SCROLLBAR_CHANGED}, 40},
		{"slider dragged", true, 0,
			[](GuiControls& f, CGUIScrollBar* b) {
				// At position 0 the slider lies directly after the left button, which ends at x =
				// 30.
				EXPECT_EQ(b->getSliderRect(), core::recti(30, 10, 50, 30));
				f.mouse(MOUSE_LEFT_DOWN, 40, 20);
				// The slider is held at its middle, x = 40, and moved 70 of its 140 pixels of
				// travel: half the range, so position 50.
				f.drag(110, 20);
				f.mouse(MOUSE_LEFT_UP, 110, 20);
				f.drag(180, 20, false);  // released: no longer dragging
			},
			{GUI_SCROLLBAR_CHANGED}, 50},
		{"tray held", true, 0,
			[](GuiControls& f, CGUIScrollBar* b) {
				// (180 - 40) / 140 of the range is 100. The bar goes there in large steps, 0 to 50
				// to 100, which makes two events; once there, the remaining calls change nothing.
				f.mouse(MOUSE_LEFT_DOWN, 180, 20);  // stands for 100
				b->OnPostRender(150);               // not yet 200 ms
				b->OnPostRender(201);
				b->OnPostRender(402);
				b->OnPostRender(603);
			},
			{GUI_SCROLLBAR_CHANGED, GUI_SCROLLBAR_CHANGED}, 100},
		{"disabled", true, 0, [](GuiControls& f, CGUIScrollBar* b) { b->setEnabled(false); f.key(KEY_END); }, {}, 0},
	};
	for (const Case& c : cases)
	{
		// The held tray repeats by time, so the clock must start at 0 for the times passed to
		// OnPostRender to mean milliseconds since the press.
		os::Clock::setTime(0);
		const core::recti r = c.horizontal ? core::recti(10, 10, 210, 30) : core::recti(10, 10, 30, 210);
		CGUIScrollBar* bar = static_cast<CGUIScrollBar*>(env->addScrollBar(c.horizontal, r, parent, 3));
		// Comes before sent(), so that setting the starting position cannot add to the events
		// compared.
		bar->setPos(c.start);
		env->setFocus(bar);
		sent();
		c.steps(*this, bar);
		EXPECT_EQ(sent(), c.sent) << c.name;
		EXPECT_EQ(bar->getPos(), c.pos) << c.name;
		bar->remove();
	}
}

TEST_F(GuiControls, ScrollBarRangesStepsAndDrawing)
{
	CGUIScrollBar* bar = static_cast<CGUIScrollBar*>(env->addScrollBar(true, core::recti(10, 10, 210, 30), parent));
	struct Case
	{
		const char* name;
		// The changes run in order on one bar, so a case begins with the range the one before
		// left. The first ends with min, max and position at 10; from there the second sets max to
		// 30, and min 40 then pulls max and position up to 40.
		std::function<void()> change;
		// What the bar reports after the change. In the last case the distance from min to max is
		// larger than an s32 can hold, so it must not be computed in one.
		s32 min, max, pos;
	} cases[] = {
		{"max below min lowers min", [&] { bar->setMin(20); bar->setPos(50); bar->setMax(10); }, 10, 10, 10},
		{"min above max raises max", [&] { bar->setMax(30); bar->setMin(40); }, 40, 40, 40},
		{"position held in range", [&] { bar->setMin(-5); bar->setMax(5); bar->setPos(99); }, -5, 5, 5},
		{"extreme values", [&] { bar->setMin(INT32_MIN); bar->setMax(INT32_MAX); bar->setPos(INT32_MAX); },
			INT32_MIN, INT32_MAX, INT32_MAX},
	};
	for (const Case& c : cases)
	{
		c.change();
		EXPECT_EQ(bar->getMin(), c.min) << c.name;
		EXPECT_EQ(bar->getMax(), c.max) << c.name;
		EXPECT_EQ(bar->getPos(), c.pos) << c.name;
	}
	env->setFocus(bar);
	key(KEY_END);
	// The position is already INT32_MAX, so adding the large step of 50 in 32 bits would wrap
	// around.
	key(KEY_NEXT);  // no overflow past the largest position
	EXPECT_EQ(bar->getPos(), INT32_MAX);
	bar->setSmallStep(0);
	bar->setLargeStep(-3);
	// Zero and negative steps are not taken over; the bar still reports 10 and 50.
	EXPECT_EQ(bar->getSmallStep(), 10);
	EXPECT_EQ(bar->getLargeStep(), 50);

	// Drawing: the tray in the scroll-bar colour, then the slider, then the two buttons.
	IGUISkin* skin = env->getSkin();
	bar->setMin(0);
	bar->setMax(100);
	driver->clearLog();
	bar->draw();
	ASSERT_FALSE(driver->Draws.empty());
	EXPECT_EQ(driver->Draws[0].Rect, core::recti(10, 10, 210, 30));
	EXPECT_EQ(driver->Draws[0].Color, skin->getColor(EGDC_SCROLLBAR));
	// The number of calls with a slider, to compare with the drawing of the empty range.
	const size_t withSlider = driver->Draws.size();
	EXPECT_TRUE(bar->getUpButton()->isEnabled());
	// A range of zero disables the buttons and draws no slider.
	bar->setMax(0);
	EXPECT_FALSE(bar->getUpButton()->isEnabled());
	EXPECT_FALSE(bar->getDownButton()->isEnabled());
	driver->clearLog();
	bar->draw();
	EXPECT_LT(driver->Draws.size(), withSlider);
	sent();
	// The point lies on the right button, which is disabled now, so the click may not produce an
	// event.
	click(200, 20);
	EXPECT_TRUE(sent().empty());
}

// --- list box --------------------------------------------------------------------------------

TEST_F(GuiControls, ListBoxSelectsByMouseKeysAndTyping)
{
	using Steps = std::function<void(GuiControls&, CGUIListBox*, s32 /* y of item 0's middle */, s32 /* item height */)>;
	// One row: the steps get the list, the middle of its first row and the row height, so they can
	// aim at row n with y + n * h. The items are apple, banana, blueberry, cherry and boat,
	// numbered from 0.
	struct Case
	{
		const char* name;
		Steps steps;
		std::vector<EGUIEventType> sent;
		s32 selected;
	} cases[] = {
		{"click", [](GuiControls& f, CGUIListBox*, s32 y, s32 h) { f.click(50, y + h); }, {GUI_LISTBOX_CHANGED}, 1},
		{"click twice", [](GuiControls& f, CGUIListBox*, s32 y, s32 h) { f.click(50, y + h); f.click(50, y + h); },
			{GUI_LISTBOX_CHANGED, GUI_LISTBOX_SELECTED_AGAIN}, 1},
		{"drag then release", [](GuiControls& f, CGUIListBox*, s32 y, s32 h) {
			// The selection follows the mouse from row 0 to row 2, but the parent hears of it
			// once, when the button is released.
			f.mouse(MOUSE_LEFT_DOWN, 50, y);
			f.drag(50, y + h);
			f.drag(50, y + 2 * h);
			f.mouse(MOUSE_LEFT_UP, 50, y + 2 * h);
		}, {GUI_LISTBOX_CHANGED}, 2},
		{"below the last item", [](GuiControls& f, CGUIListBox*, s32, s32) { f.click(50, 105); }, {}, -1},
		{"down from none", [](GuiControls& f, CGUIListBox* l, s32, s32) { f.env->setFocus(l); f.key(KEY_DOWN); },
			{GUI_LISTBOX_CHANGED}, 0},
		{"up at the first", [](GuiControls& f, CGUIListBox* l, s32, s32) {
			l->setSelected(0);
			f.env->setFocus(l);
			f.key(KEY_UP);
		}, {}, 0},
		{"end, home", [](GuiControls& f, CGUIListBox* l, s32, s32) {
			f.env->setFocus(l);
			// Two events: from none to 4, then to 0.
			f.key(KEY_END);
			f.key(KEY_HOME);
		}, {GUI_LISTBOX_CHANGED, GUI_LISTBOX_CHANGED}, 0},
		{"page down is clamped", [](GuiControls& f, CGUIListBox* l, s32, s32) { f.env->setFocus(l); f.key(KEY_NEXT); },
			{GUI_LISTBOX_CHANGED}, 4},
		{"return released", [](GuiControls& f, CGUIListBox* l, s32, s32) { f.env->setFocus(l); f.keyUp(KEY_RETURN); },
			{GUI_LISTBOX_SELECTED_AGAIN}, -1},
		{"typing a prefix", [](GuiControls& f, CGUIListBox* l, s32, s32) {
			f.env->setFocus(l);
			// "B" selects banana (1). "o" follows at once and extends the prefix to "Bo", which
			// fits boat (4); case does not matter.
			f.type(L'B');
			f.type(L'o');
		}, {GUI_LISTBOX_CHANGED, GUI_LISTBOX_CHANGED}, 4},
		{"the same letter later moves on", [](GuiControls& f, CGUIListBox* l, s32, s32) {
			f.env->setFocus(l);
			f.type(L'b');
			// After 600 ms the second "b" no longer extends the first to "bb", which would fit
			// nothing. It starts a new search that goes on from banana to blueberry (2).
			os::Clock::setTime(600);
			f.type(L'b');
		}, {GUI_LISTBOX_CHANGED, GUI_LISTBOX_CHANGED}, 2},
		{"no match", [](GuiControls& f, CGUIListBox* l, s32, s32) { f.env->setFocus(l); f.type(L'z'); }, {}, -1},
		{"disabled", [](GuiControls& f, CGUIListBox* l, s32 y, s32) { l->setEnabled(false); f.click(50, y); }, {}, -1},
	};
	for (const Case& c : cases)
	{
		// An earlier case moves the clock to 600, and typed letters are joined by time, so it goes
		// back to 0 for the next list.
		os::Clock::setTime(0);
		CGUIListBox* list = static_cast<CGUIListBox*>(env->addListBox(core::recti(10, 10, 110, 110), parent, -1, true));
		for (const wchar_t* item : {L"apple", L"banana", L"blueberry", L"cherry", L"boat"})
			list->addItem(item);
		// The row height comes from the list, so the points clicked stay right if the font or skin
		// changes it.
		const s32 h = list->getItemHeight();
		ASSERT_GT(h, 0);
		sent();
		// The list begins at y = 10 and its rows one pixel lower, so 11 + h / 2 is the middle of
		// row 0.
		c.steps(*this, list, 11 + h / 2, h);
		EXPECT_EQ(sent(), c.sent) << c.name;
		EXPECT_EQ(list->getSelected(), c.selected) << c.name;
		list->remove();
		env->removeFocus(env->getFocus());
	}
}

TEST_F(GuiControls, ListBoxItemsIndicesAndScrolling)
{
	CGUIListBox* list = static_cast<CGUIListBox*>(env->addListBox(core::recti(10, 10, 110, 60), parent));
	// Every third item has its own number as icon and the others have -1 for none, so item 3 has
	// icon 3.
	for (int i = 0; i < 20; ++i)
		list->addItem(std::to_wstring(i).c_str(), i % 3 ? -1 : i);
	EXPECT_EQ(list->getItemCount(), 20u);
	EXPECT_TRUE(list->getScrollBar()->isVisible());
	// Out-of-range indices give safe answers.
	EXPECT_EQ(list->getListItem(20), nullptr);
	EXPECT_EQ(list->getIcon(99), -1);
	EXPECT_EQ(list->getIcon(3), 3);
	// With 20 items the index 20 is one past the end. This call and the three after it must leave
	// the list as it is.
	list->removeItem(20);
	list->swapItems(0, 20);
	list->setItem(20, L"x", 0);
	list->setItemOverrideColor(20, video::SColor(1));
	EXPECT_FALSE(list->hasItemOverrideColor(20, EGUI_LBC_TEXT));
	EXPECT_FALSE(list->hasItemOverrideColor(0, (EGUI_LISTBOX_COLOR)9));
	list->setSelected(25);
	// An index past the end selects nothing; it is not held at the last item.
	EXPECT_EQ(list->getSelected(), -1);
	// A position past the end appends, and the returned index is where the item really went: 20,
	// after the items 0 to 19.
	EXPECT_EQ(list->insertItem(500, L"last", -1), 20);
	// Positions are screen coordinates: (5, 5) is outside the list at (10, 10), and y = 12 is in
	// its first row.
	EXPECT_EQ(list->getItemAt(5, 5), -1);
	EXPECT_EQ(list->getItemAt(50, 12), 0);
	// The selection follows its item, and removing the selected item selects none.
	list->setSelected(5);
	list->removeItem(2);
	EXPECT_EQ(list->getSelected(), 4);
	list->insertItem(0, L"first", -1);
	EXPECT_EQ(list->getSelected(), 5);
	list->removeItem(5);
	EXPECT_EQ(list->getSelected(), -1);
	// Selecting by text finds the item wherever the insertions and removals above have moved it,
	// so the check compares its text and not an index.
	list->setSelected(L"7");
	EXPECT_STREQ(list->getListItem((u32)list->getSelected()), L"7");
	// "first" stood at 0 and "0" at 1; the swap brings "0" to the front.
	list->swapItems(0, 1);
	EXPECT_STREQ(list->getListItem(0), L"0");
	// Colours: one kind or all of them, cleared again.
	list->setItemOverrideColor(1, EGUI_LBC_ICON, video::SColor(255, 1, 2, 3));
	EXPECT_TRUE(list->hasItemOverrideColor(1, EGUI_LBC_ICON));
	EXPECT_FALSE(list->hasItemOverrideColor(1, EGUI_LBC_TEXT));
	EXPECT_EQ(list->getItemOverrideColor(1, EGUI_LBC_ICON), video::SColor(255, 1, 2, 3));
	list->clearItemOverrideColor(1, EGUI_LBC_ICON);
	// After clearing, the answer is colour 0 and not the skin's colour; the skin's is what
	// getItemDefaultColor gives.
	EXPECT_EQ(list->getItemOverrideColor(1, EGUI_LBC_ICON), video::SColor(0));
	EXPECT_EQ(list->getItemDefaultColor(EGUI_LBC_TEXT_HIGHLIGHT), env->getSkin()->getColor(EGDC_HIGH_LIGHT_TEXT));
	// Selecting the last item scrolls it into view; the wheel scrolls by half an item.
	env->setFocus(list);
	key(KEY_END);
	// Remembered before the wheel turns. A positive step moves towards the top, so the position
	// gets smaller by half a row.
	const s32 bottom = list->getScrollBar()->getPos();
	EXPECT_GT(bottom, 0);
	wheel(50, 30, 1);
	EXPECT_EQ(list->getScrollBar()->getPos(), bottom - list->getItemHeight() / 2);
	// Its own scroll bar's events stay inside the list.
	sent();
	// The list's scroll bar is moved and the selection changed, yet the parent may see the
	// selection event alone.
	list->getScrollBar()->setPos(0);
	key(KEY_HOME);
	EXPECT_EQ(sent(), std::vector<EGUIEventType>{GUI_LISTBOX_CHANGED});
	// Drawing draws only the items in view, and removing items while drawn is safe.
	driver->clearLog();
	list->draw();
	const size_t full = glyphs().size();
	EXPECT_LT(full, 40u);
	// Clearing also resets what depends on the items: the scroll bar is hidden and the selection
	// is gone.
	list->clear();
	EXPECT_FALSE(list->getScrollBar()->isVisible());
	driver->clearLog();
	list->draw();
	EXPECT_EQ(glyphs().size(), 0u);
	EXPECT_EQ(list->getSelected(), -1);
}

// --- window ----------------------------------------------------------------------------------

TEST_F(GuiControls, WindowDragsClosesAndBecomesActive)
{
	const s32 bw = env->getSkin()->getSize(EGDS_WINDOW_BUTTON_WIDTH);
	// the close button's middle on a window at (50, 50) 200 wide
	const core::position2di close(50 + 200 - bw - 4 + bw / 2, 50 + 3 + bw / 2);
	struct Case
	{
		const char* name;
		// keepOpen makes the host claim the close event, which stops the window from closing.
		bool draggable, keepOpen;
		std::function<void(GuiControls&)> steps;
		std::vector<EGUIEventType> sent;
		core::position2di corner;
		// Whether the window still has a parent at the end, which is how a closed one is told from
		// an open one.
		bool open;
	} cases[] = {
		{"dragged", true, false,
			[](GuiControls& f) {
				f.mouse(MOUSE_LEFT_DOWN, 100, 55);
				// The window moves with the mouse: by (30, 20) here and (10, 10) next, so its
				// corner goes from (50, 50) to (90, 80).
				f.drag(130, 75);
				f.drag(140, 85);
				f.mouse(MOUSE_LEFT_UP, 140, 85);
				// The left button is up by now, so this move must not take the window along.
				f.drag(300, 300, false);
			},
			{}, {90, 80}, true},
		{"not draggable", false, false,
			[](GuiControls& f) {
				f.mouse(MOUSE_LEFT_DOWN, 100, 55);
				f.drag(130, 75);
			},
			{}, {50, 50}, true},
		{"dragged out of the parent stays", true, false,
			[](GuiControls& f) {
				f.mouse(MOUSE_LEFT_DOWN, 100, 55);
				// x = 700 is beyond the probe's width of 640; such a move is left out altogether
				// instead of being held at the edge.
				f.drag(700, 75);
			},
			{}, {50, 50}, true},
		{"closed", true, false, [&](GuiControls& f) { f.click(close.X, close.Y); }, {GUI_CLOSED}, {50, 50}, false},
		{"the parent keeps it open", true, true, [&](GuiControls& f) { f.click(close.X, close.Y); }, {GUI_CLOSED},
			{50, 50}, true},
	};
	for (const Case& c : cases)
	{
		IGUIWindow* w = env->addWindow(core::recti(50, 50, 250, 200), false, L"Title", parent, 4);
		// Closing takes the window out of the tree, but its position and parent are still checked
		// after that, so the test holds its own reference.
		w->grab();
		w->setDraggable(c.draggable);
		// the probe passes GUI_CLOSED on to the root, which asks the host
		struct Keeper : IEventReceiver
		{
			bool keep = false;
			// Returning true claims the close event and keeps the window; false for other events
			// lets them take their usual course.
			bool OnEvent(const SEvent& e) override { return keep && e.type == EVENT_GUI && e.gui.kind == GUI_CLOSED; }
		} keeper;
		keeper.keep = c.keepOpen;
		env->setUserEventReceiver(&keeper);
		sent();
		c.steps(*this);
		// In both closing cases the parent records the close event, whether or not the host then
		// keeps the window.
		EXPECT_EQ(sent(), c.sent) << c.name;
		EXPECT_EQ(w->getAbsolutePosition().UpperLeftCorner, c.corner) << c.name;
		EXPECT_EQ(w->getParent() != nullptr, c.open) << c.name;
		// keeper lives for one pass of the loop, so the environment must let go of it before the
		// pass ends.
		env->setUserEventReceiver(0);
		w->remove();
		w->drop();
		env->removeFocus(env->getFocus());
	}
}

TEST_F(GuiControls, WindowComesToTheFrontAndDrawsItsTitle)
{
	IGUISkin* skin = env->getSkin();
	CGUIWindow* a = static_cast<CGUIWindow*>(env->addWindow(core::recti(10, 10, 210, 110), false, L"A", parent));
	CGUIWindow* b = static_cast<CGUIWindow*>(env->addWindow(core::recti(100, 50, 300, 150), false, L"B", parent));
	// Relative to a, so on the screen it covers (20, 40) to (70, 60), left of b, which begins at x
	// = 100.
	IGUIButton* inside = env->addButton(core::recti(10, 30, 60, 50), a);
	click(20, 45);  // a part of a that b does not cover: its button
	EXPECT_EQ(env->getFocus(), inside);
	// The focus is on the button inside a, not on a itself; a window counts as active when the
	// focus is on something within it.
	EXPECT_TRUE(a->isActive());
	// The last child is drawn last and so lies on top.
	EXPECT_EQ(*parent->getChildList().getLast(), a);
	env->setFocus(b);
	EXPECT_FALSE(a->isActive());
	EXPECT_TRUE(b->isActive());
	EXPECT_EQ(*parent->getChildList().getLast(), b);
	// The client area lies inside the frame, below the title bar.
	const core::recti client = a->getClientRect();
	// The client area is relative to the window, so its limits are the window's size, 200 by 100,
	// and not screen positions.
	EXPECT_GT(client.UpperLeftCorner.Y, 0);
	EXPECT_LE(client.LowerRightCorner.X, 200);
	a->setDrawBackground(false);
	EXPECT_EQ(a->getClientRect(), core::recti(0, 0, 200, 100));
	// The caption in the active colour; the close button is the only visible title button.
	driver->clearLog();
	b->draw();
	bool caption = false;
	// Searches the image draws for one in the caption colour, since the window's own buttons may
	// add images too. b has the focus, so its caption takes the active colour.
	for (const auto& g : glyphs())
		caption |= g.Color == skin->getColor(EGDC_ACTIVE_CAPTION);
	EXPECT_TRUE(caption);
	EXPECT_TRUE(b->getCloseButton()->isVisible());
	EXPECT_FALSE(b->getMinimizeButton()->isVisible());
	EXPECT_FALSE(b->getMaximizeButton()->isVisible());
	// A modal window stands on a modal screen of its own.
	IGUIWindow* modal = env->addWindow(core::recti(0, 0, 50, 50), true, 0, parent);
	// The parent passed in becomes the screen's parent, so a modal window is one level deeper in
	// the tree than a plain one.
	EXPECT_EQ(modal->getParent()->getType(), EGUIET_MODAL_SCREEN);
	EXPECT_EQ(modal->getParent()->getParent(), parent);
}

// --- image -----------------------------------------------------------------------------------

TEST_F(GuiControls, ImageDrawsItsTextureOrAnEmptyPane)
{
	guitest::CSizedTexture* texture = new guitest::CSizedTexture("t", core::dimension2du(30, 20));
	IGUIImage* img = env->addImage(texture, core::position2di(40, 50), false, parent, 2, L"pic");
	// From here the image element's reference keeps the texture alive, and the checks below rely
	// on it.
	texture->drop();
	// The size comes from the texture: 30 by 20 from (40, 50) ends at (70, 70).
	EXPECT_EQ(img->getAbsolutePosition(), core::recti(40, 50, 70, 70));
	EXPECT_EQ(img->getImage(), texture);
	EXPECT_FALSE(img->isAlphaChannelUsed());
	img->setColor(video::SColor(255, 40, 50, 60));
	driver->clearLog();
	img->draw();
	ASSERT_EQ(driver->Draws.size(), 1u);
	EXPECT_EQ(driver->Draws[0].Texture, texture);
	EXPECT_EQ(driver->Draws[0].Start2D, core::position2di(40, 50));
	EXPECT_EQ(driver->Draws[0].Color, video::SColor(255, 40, 50, 60));
	// The part of the texture that is drawn, in texture pixels: the whole of it.
	EXPECT_EQ(driver->Draws[0].Rect, core::recti(0, 0, 30, 20));
	// Without a texture, an empty dark pane.
	img->setImage(0);
	driver->clearLog();
	img->draw();
	ASSERT_EQ(driver->Draws.size(), 1u);
	EXPECT_EQ(driver->Draws[0].Kind, CRecordingDriver::DrawKind::Rectangle2D);
	EXPECT_EQ(driver->Draws[0].Color, env->getSkin()->getColor(EGDC_3D_DARK_SHADOW));
	IGUIImage* empty = env->addImage(core::recti(1, 2, 3, 4), 0, -1, 0, false);
	// No parent was given, so the image goes under the root element.
	EXPECT_EQ(empty->getParent(), root());
	EXPECT_EQ(empty->getImage(), nullptr);
}

// --- message box -----------------------------------------------------------------------------

TEST_F(GuiControls, MessageBoxLayoutAndFocus)
{
	IGUISkin* skin = env->getSkin();
	CGUIMessageBox* box = static_cast<CGUIMessageBox*>(
		env->addMessageBox(L"Caption", L"Some text", false, EMBF_OK | EMBF_CANCEL, parent, 9));
	EXPECT_EQ(box->getType(), EGUIET_MESSAGE_BOX);
	const s32 border = skin->getSize(EGDS_MESSAGE_BOX_GAP_SPACE);
	const s32 bw = skin->getSize(EGDS_BUTTON_WIDTH);
	// The width needed by the row of buttons: two buttons, two gaps and the width of a title
	// button.
	const s32 rowWidth = 2 * bw + 2 * border + skin->getSize(EGDS_WINDOW_BUTTON_WIDTH);
	// "Some text" has 9 letters of 6 pixels, so 54 + 6 = 60, unless the skin's minimum width asks
	// for more. The box takes the wider of row and text.
	const s32 textWidth = core::max_(9 * 6 + 6, skin->getSize(EGDS_MESSAGE_BOX_MIN_TEXT_WIDTH) + 6);
	const core::recti r = box->getAbsolutePosition();
	EXPECT_EQ(r.getWidth(), core::max_(rowWidth, 2 * border + textWidth));
	EXPECT_EQ(r.getCenter().X, 320);
	// One pixel of tolerance, since a box of odd height cannot be centred exactly.
	EXPECT_NEAR(r.getCenter().Y, 240, 1);
	ASSERT_NE(box->getButton(EMBF_OK), nullptr);
	ASSERT_NE(box->getButton(EMBF_CANCEL), nullptr);
	// A button that was not asked for does not exist, so callers must expect a null pointer.
	EXPECT_EQ(box->getButton(EMBF_YES), nullptr);
	// the last button made, cancel, has the focus; OK stands left of it
	EXPECT_EQ(env->getFocus(), box->getButton(EMBF_CANCEL));
	EXPECT_LT(box->getButton(EMBF_OK)->getAbsolutePosition().UpperLeftCorner.X,
		box->getButton(EMBF_CANCEL)->getAbsolutePosition().UpperLeftCorner.X);
	EXPECT_STREQ(box->getButton(EMBF_OK)->getText(), skin->getDefaultText(EGDT_MSG_BOX_OK));
	// the text lies inside the box, below the title bar
	EXPECT_TRUE(r.isRectCollided(box->getStaticText()->getAbsolutePosition()));
	EXPECT_GT(box->getStaticText()->getAbsolutePosition().UpperLeftCorner.Y, r.UpperLeftCorner.Y);
	// A modal box stands on a modal screen that goes with it.
	IGUIWindow* modal = env->addMessageBox(L"M", L"t", true, EMBF_YES, parent);
	IGUIElement* screen = modal->getParent();
	EXPECT_EQ(screen->getType(), EGUIET_MODAL_SCREEN);
	// Answering takes the modal screen out of the tree together with the box, so it is held here
	// to look at its parent afterwards.
	screen->grab();
	static_cast<CGUIMessageBox*>(modal)->getButton(EMBF_YES)->setPressed(true);
	env->setFocus(modal);
	// Y stands for the yes button, and its release gives the answer. The focus has to be on the
	// box for the key to reach it.
	key(KEY_KEY_Y);
	keyUp(KEY_KEY_Y);
	EXPECT_EQ(screen->getParent(), nullptr);
	screen->drop();
}

TEST_F(GuiControls, MessageBoxAnswersFromATable)
{
	using Steps = std::function<void(GuiControls&, CGUIMessageBox*)>;
	// Clicks the middle of an element wherever the layout has put it, as the places of the buttons
	// depend on sizes from the skin.
	auto clickOn = [](GuiControls& f, IGUIElement* e) {
		const core::position2di c = e->getAbsolutePosition().getCenter();
		f.click(c.X, c.Y);
	};
	// One row: the buttons the box gets, the input, the answer expected at the parent and whether
	// the box goes away. Closing by the title button counts as cancel even in a box that has just
	// an OK button.
	struct Case
	{
		const char* name;
		s32 flags;
		Steps steps;
		std::vector<EGUIEventType> sent;
		bool removed;
	} cases[] = {
		{"OK clicked", EMBF_OK | EMBF_CANCEL, [&](GuiControls& f, CGUIMessageBox* b) { clickOn(f, b->getButton(EMBF_OK)); },
			{GUI_MESSAGEBOX_OK}, true},
		{"cancel clicked", EMBF_OK | EMBF_CANCEL,
			[&](GuiControls& f, CGUIMessageBox* b) { clickOn(f, b->getButton(EMBF_CANCEL)); }, {GUI_MESSAGEBOX_CANCEL},
			true},
		{"closed", EMBF_OK, [&](GuiControls& f, CGUIMessageBox* b) { clickOn(f, b->getCloseButton()); },
			{GUI_MESSAGEBOX_CANCEL}, true},
		{"no clicked", EMBF_YES | EMBF_NO, [&](GuiControls& f, CGUIMessageBox* b) { clickOn(f, b->getButton(EMBF_NO)); },
			{GUI_MESSAGEBOX_NO}, true},
		{"return", EMBF_OK | EMBF_CANCEL,
			[](GuiControls& f, CGUIMessageBox* b) {
				// A new box gives the focus to the last button made, here cancel, which would take
				// Return as its own click. On the box itself, Return means OK.
				f.env->setFocus(b);
				f.key(KEY_RETURN);
				f.keyUp(KEY_RETURN);
			},
			{GUI_MESSAGEBOX_OK}, true},
		{"escape presses cancel", EMBF_OK | EMBF_CANCEL,
			[](GuiControls& f, CGUIMessageBox* b) {
				f.env->setFocus(b);
				f.key(KEY_ESCAPE);
				f.keyUp(KEY_ESCAPE);
			},
			{GUI_MESSAGEBOX_CANCEL}, true},
		{"escape after return releases", EMBF_OK | EMBF_CANCEL,
			[](GuiControls& f, CGUIMessageBox* b) {
				f.env->setFocus(b);
				f.key(KEY_RETURN);
				// Escape takes back the Return still held, instead of cancelling the box, and the
				// release after it answers nothing, so the box stays.
				f.key(KEY_ESCAPE);
				f.keyUp(KEY_RETURN);
			},
			{}, false},
		{"Y and N", EMBF_YES | EMBF_NO,
			[](GuiControls& f, CGUIMessageBox* b) {
				f.env->setFocus(b);
				f.key(KEY_KEY_Y);
				f.keyUp(KEY_KEY_Y);
			},
			{GUI_MESSAGEBOX_YES}, true},
		{"N without a no button", EMBF_OK,
			[](GuiControls& f, CGUIMessageBox* b) {
				f.env->setFocus(b);
				// A key whose button the box lacks is ignored.
				f.key(KEY_KEY_N);
				f.keyUp(KEY_KEY_N);
			},
			{}, false},
	};
	for (const Case& c : cases)
	{
		CGUIMessageBox* b = static_cast<CGUIMessageBox*>(env->addMessageBox(L"Q", L"Text", false, c.flags, parent));
		// An answered box removes itself; this reference keeps it valid for the checks that
		// follow.
		b->grab();
		sent();
		c.steps(*this, b);
		EXPECT_EQ(sent(), c.sent) << c.name;
		EXPECT_EQ(b->getParent() == nullptr, c.removed) << c.name;
		if (c.removed)
		{
			EXPECT_FALSE(b->isVisible());
			// The focus was on the box or a button in it and must not stay on an element that has
			// left the tree.
			EXPECT_EQ(env->getFocus(), nullptr) << c.name;
		}
		// For the boxes that were not answered and are still under the probe.
		b->remove();
		b->drop();
	}
}

// --- spin box --------------------------------------------------------------------------------

TEST_F(GuiControls, SpinBoxStepsFormatsAndHoldsItsRange)
{
	using Steps = std::function<void(GuiControls&, CGUISpinBox*)>;
	// One row: the boxes start with "2", and the result is compared as text, so the number of
	// decimals counts as well. Values and ranges set from code send no event; those changed by the
	// user do.
	struct Case
	{
		const char* name;
		Steps steps;
		std::vector<EGUIEventType> sent;
		std::wstring text;
	} cases[] = {
		{"two decimal places", [](GuiControls&, CGUISpinBox* s) { s->setDecimalPlaces(2); s->setValue(1.5f); }, {},
			L"1.50"},
		{"the up button adds the step", [](GuiControls& f, CGUISpinBox* s) {
			s->setDecimalPlaces(1);
			s->setStepSize(0.5f);
			const core::position2di c = s->getUpButton()->getAbsolutePosition().getCenter();
			// Up by one step: 2 + 0.5 = 2.5, shown with one decimal place.
			f.click(c.X, c.Y);
		}, {GUI_SPINBOX_CHANGED}, L"2.5"},
		{"the down button subtracts it", [](GuiControls& f, CGUISpinBox* s) {
			s->setDecimalPlaces(0);
			const core::position2di c = s->getDownButton()->getAbsolutePosition().getCenter();
			// The step is left as it was made, 1, so 2 becomes 1.
			f.click(c.X, c.Y);
		}, {GUI_SPINBOX_CHANGED}, L"1"},
		{"the wheel", [](GuiControls& f, CGUISpinBox* s) {
			s->setDecimalPlaces(0);
			f.env->setFocus(s->getEditBox());
			f.wheel(20, 20, -1);
		}, {GUI_SPINBOX_CHANGED}, L"1"},
		{"a typed value above the maximum", [](GuiControls& f, CGUISpinBox* s) {
			s->setDecimalPlaces(0);
			s->setRange(10, -10);  // reversed: swapped
			f.env->setFocus(s->getEditBox());
			// Puts the cursor behind the "2"; the 9 typed next makes 29, which the range brings
			// down to 10 with a single event.
			f.key(KEY_END);
			f.type(L'9');  // "29"
		}, {GUI_SPINBOX_CHANGED}, L"10"},
		{"below the minimum", [](GuiControls&, CGUISpinBox* s) {
			s->setDecimalPlaces(1);
			// The range alone lifts the value from 2 to 5, without a setValue call.
			s->setRange(5, 8);
		}, {}, L"5.0"},
	};
	for (const Case& c : cases)
	{
		CGUISpinBox* s = static_cast<CGUISpinBox*>(env->addSpinBox(L"2", core::recti(10, 10, 110, 40), true, parent));
		sent();
		c.steps(*this, s);
		EXPECT_EQ(sent(), c.sent) << c.name;
		EXPECT_EQ(std::wstring(s->getText()), c.text) << c.name;
		s->remove();
		env->removeFocus(env->getFocus());
	}
	// Text that is no number reads as 0; huge numbers stay finite.
	CGUISpinBox* s = static_cast<CGUISpinBox*>(env->addSpinBox(L"", core::recti(10, 10, 110, 40), true, parent));
	EXPECT_EQ(s->getValue(), 0.f);
	// Set on the inner edit box, past the spin box's own setText. 1e999 is beyond a float, and
	// reading it has to end at FLT_MAX and not at infinity.
	s->getEditBox()->setText(L"1e999");
	EXPECT_EQ(s->getValue(), FLT_MAX);
	s->setText(L"abc");
	EXPECT_EQ(s->getValue(), 0.f);
	EXPECT_EQ(s->getMin(), -FLT_MAX);
	EXPECT_EQ(s->getMax(), FLT_MAX);
}

// --- every control: made by name, saved, loaded and saved again ------------------------------

TEST_F(GuiControls, EveryControlSurvivesAFileRoundTrip)
{
	// One row per control. configure moves settings away from their defaults: a setting the file
	// loses comes back as its default in the copy, and the second save then differs from the
	// first.
	struct Case
	{
		const c8* typeName;
		std::function<void(IGUIElement*)> configure;
		// Names that must be among the saved attributes. The comparison of the two saves cannot
		// notice a setting that is missing from both, so they are listed here.
		std::vector<const c8*> attributes;
	} cases[] = {
		{"staticText",
			[](IGUIElement* e) {
				IGUIStaticText* t = static_cast<IGUIStaticText*>(e);
				t->setText(L"label");
				t->setOverrideColor(video::SColor(255, 1, 2, 3));
				t->setBackgroundColor(video::SColor(200, 4, 5, 6));
				t->setTextAlignment(EGUIA_CENTER, EGUIA_LOWERRIGHT);
				t->setRightToLeft(true);
				t->setTextRestrainedInside(false);
			},
			{"OverrideColorEnabled", "OverrideBGColorEnabled", "WordWrap", "Background", "RightToLeft",
				"RestrainTextInside", "OverrideColor", "BGColor", "HTextAlign", "VTextAlign"}},
		{"button",
			[](IGUIElement* e) {
				IGUIButton* b = static_cast<IGUIButton*>(e);
				b->setIsPushButton(true);
				b->setPressed(true);
				b->setUseAlphaChannel(true);
				b->setDrawBorder(false);
				b->setScaleImage(true);
			},
			{"PushButton", "Pressed", "Image", "PressedImage", "ImageRect", "PressedImageRect", "UseAlphaChannel",
				"Border", "ScaleImage"}},
		{"checkBox", [](IGUIElement* e) { static_cast<IGUICheckBox*>(e)->setChecked(true); }, {"Checked"}},
		{"scrollBar",
			[](IGUIElement* e) {
				IGUIScrollBar* b = static_cast<IGUIScrollBar*>(e);
				b->setMin(-20);
				b->setMax(300);
				// Set after the range, since a position is held within it; 77 lies between -20 and
				// 300 and stays as it is.
				b->setPos(77);
				b->setSmallStep(3);
				b->setLargeStep(33);
			},
			{"Horizontal", "Value", "Min", "Max", "SmallStep", "LargeStep"}},
		{"editBox",
			[](IGUIElement* e) {
				IGUIEditBox* b = static_cast<IGUIEditBox*>(e);
				b->setText(L"typed");
				b->setDrawBorder(false);
				b->setDrawBackground(false);
				b->setOverrideColor(video::SColor(255, 10, 20, 30));
				b->setMax(12);
				b->setPasswordBox(true, L'#');
				b->setAutoScroll(false);
				b->setTextAlignment(EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT);
			},
			{"Border", "Background", "OverrideColorEnabled", "OverrideColor", "MaxChars", "WordWrap", "MultiLine",
				"AutoScroll", "PasswordBox", "PasswordChar", "HTextAlign", "VTextAlign"}},
		{"listBox",
			[](IGUIElement* e) {
				IGUIListBox* l = static_cast<IGUIListBox*>(e);
				l->addItem(L"one");
				l->addItem(L"two", 3);
				// One colour of one item. The expected names still include UseColTextHl0 and
				// ColIconHl1, for colours that were not overridden.
				l->setItemOverrideColor(1, EGUI_LBC_TEXT, video::SColor(255, 9, 9, 9));
				l->setDrawBackground(true);
			},
			{"DrawBack", "MoveOverSelect", "AutoScroll", "ItemCount", "text0", "text1", "UseColText1", "ColText1",
				"UseColTextHl0", "ColIconHl1"}},
		{"window",
			[](IGUIElement* e) {
				IGUIWindow* w = static_cast<IGUIWindow*>(e);
				w->setText(L"Caption");
				w->setDraggable(false);
				w->setDrawTitlebar(false);
				w->getMinimizeButton()->setVisible(true);
			},
			{"IsDraggable", "DrawBackground", "DrawTitlebar", "IsCloseVisible", "IsMinVisible", "IsRestoreVisible"}},
		{"image",
			[](IGUIElement* e) {
				IGUIImage* i = static_cast<IGUIImage*>(e);
				i->setColor(video::SColor(128, 1, 2, 3));
				i->setScaleImage(true);
				i->setUseAlphaChannel(false);
			},
			{"Texture", "UseAlphaChannel", "Color", "ScaleImage"}},
		{"messageBox", [](IGUIElement*) {},
			{"OkayButton", "CancelButton", "YesButton", "NoButton", "Texture", "MessageText", "IsDraggable"}},
		{"spinBox",
			[](IGUIElement* e) {
				IGUISpinBox* s = static_cast<IGUISpinBox*>(e);
				// Three places are enough to write 0.125 in full, and the values used here are
				// exact as floats, so going through text does not change them.
				s->setDecimalPlaces(3);
				s->setRange(-2.5f, 7.25f);
				s->setStepSize(0.125f);
				s->setValue(3.5f);
			},
			{"Min", "Max", "Step", "DecimalPlaces"}},
		{"editBox", [](IGUIElement* e) { static_cast<IGUIEditBox*>(e)->setMultiLine(true); static_cast<IGUIEditBox*>(e)->setWordWrap(true); }, {"MultiLine"}},
	};
	// A fresh control per row, made by its type name. The edit box has two rows, the second for
	// multiple lines with word wrap.
	for (const Case& c : cases)
		checkFactoryRoundTrip(c.typeName, c.configure, c.attributes);
}
