// Tab controls and tabs, the in-out fader and the colour-select dialog, driven through the
// environment: events from tables checked through what the parent receives and the controls'
// state, drawing on the recording driver, and file round trips.
#include "controlSupport.h"
#include "gui/CGUIColorSelectDialog.h"
#include "gui/CGUIInOutFader.h"
#include "gui/CGUITab.h"
#include "gui/CGUITabControl.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEditBox.h"
#include "gui/IGUIScrollBar.h"
#include "gui/IGUISpinBox.h"
#include "io/CAttributes.h"
#include "os/qelClock.h"

#include <gtest/gtest.h>

#include <string>

using namespace qel;
using namespace qel::gui;
using video::CRecordingDriver;

namespace
{

struct GuiTabs : testing::Test, guitest::ControlFixture
{
	CGUITabControl* addControl(const wchar_t* const* captions, s32 count, const core::recti& r = core::recti(10, 10, 310, 210))
	{
		CGUITabControl* tc = static_cast<CGUITabControl*>(env->addTabControl(r, parent, true, true, 5));
		for (s32 i = 0; i < count; ++i)
			tc->addTab(captions[i], 100 + i);
		sent();
		return tc;
	}

	//! The middle of tab button i on the screen, found through getTabAt along the row.
	core::position2di tabMiddle(CGUITabControl* tc, s32 i)
	{
		const core::recti a = tc->getAbsolutePosition();
		const s32 y = tc->getTabVerticalAlignment() == EGUIA_LOWERRIGHT ? a.LowerRightCorner.Y - 2 - tc->getTabHeight() / 2
																		 : a.UpperLeftCorner.Y + 2 + tc->getTabHeight() / 2;
		s32 first = -1, last = -1;
		for (s32 x = a.UpperLeftCorner.X; x < a.LowerRightCorner.X; ++x)
			if (tc->getTabAt(x, y) == i)
			{
				if (first < 0)
					first = x;
				last = x;
			}
		return core::position2di(first < 0 ? -1 : (first + last) / 2, y);
	}

	//! Which tabs are visible, as a string of 0 and 1.
	static std::string shown(CGUITabControl* tc)
	{
		std::string s;
		for (s32 i = 0; i < tc->getTabCount(); ++i)
			s += tc->getTab(i)->isVisible() ? '1' : '0';
		return s;
	}

	//! A saved file with its wide characters narrowed, to look names up in.
	static std::string narrow(const std::string& file)
	{
		std::string text;
		for (char c : file)
			if (c)
				text += c;
		return text;
	}

	//! Text as the UTF-16 a saved file holds.
	static std::string utf16(const std::string& text)
	{
		std::string out;
		for (char c : text)
		{
			out += c;
			out += '\0';
		}
		return out;
	}

	//! The filled rectangles of the last drawing.
	std::vector<CRecordingDriver::SDrawCall> rectangles() const
	{
		std::vector<CRecordingDriver::SDrawCall> out;
		for (const auto& d : driver->Draws)
			if (d.Kind == CRecordingDriver::DrawKind::Rectangle2D)
				out.push_back(d);
		return out;
	}
};

const wchar_t* const Three[] = {L"One", L"Two", L"Three"};

} // namespace

// --- tab control -----------------------------------------------------------------------------

TEST_F(GuiTabs, TabControlSelectsByClickAndKeysFromATable)
{
	using Steps = std::function<void(GuiTabs&, CGUITabControl*)>;
	struct Case
	{
		const char* name;
		Steps steps;
		std::vector<EGUIEventType> sent;
		s32 active;
	} cases[] = {
		{"click the second tab", [](GuiTabs& f, CGUITabControl* tc) {
			const core::position2di p = f.tabMiddle(tc, 1);
			f.click(p.X, p.Y);
		}, {GUI_TAB_CHANGED}, 1},
		{"click the active tab", [](GuiTabs& f, CGUITabControl* tc) {
			const core::position2di p = f.tabMiddle(tc, 0);
			f.click(p.X, p.Y);
		}, {}, 0},
		{"press on one tab, release on another", [](GuiTabs& f, CGUITabControl* tc) {
			const core::position2di a = f.tabMiddle(tc, 1), b = f.tabMiddle(tc, 2);
			f.mouse(MOUSE_LEFT_DOWN, a.X, a.Y);
			f.mouse(MOUSE_LEFT_UP, b.X, b.Y);
		}, {}, 0},
		{"click in the page", [](GuiTabs& f, CGUITabControl*) { f.click(100, 150); }, {}, 0},
		{"right key, focused", [](GuiTabs& f, CGUITabControl* tc) {
			f.env->setFocus(tc);
			f.key(KEY_RIGHT);
			f.key(KEY_RIGHT);
			f.key(KEY_RIGHT);  // past the last: stays
		}, {GUI_TAB_CHANGED, GUI_TAB_CHANGED}, 2},
		{"left key at the first", [](GuiTabs& f, CGUITabControl* tc) { f.env->setFocus(tc); f.key(KEY_LEFT); }, {}, 0},
		{"set by index and by tab", [](GuiTabs&, CGUITabControl* tc) {
			EXPECT_TRUE(tc->setActiveTab(2));
			EXPECT_TRUE(tc->setActiveTab(tc->getTab(1)));
			EXPECT_TRUE(tc->setActiveTab(1));  // no change, no event
		}, {GUI_TAB_CHANGED, GUI_TAB_CHANGED}, 1},
		{"out of range and foreign tabs", [](GuiTabs& f, CGUITabControl* tc) {
			EXPECT_FALSE(tc->setActiveTab(3));
			EXPECT_FALSE(tc->setActiveTab(-1));
			EXPECT_FALSE(tc->setActiveTab((IGUITab*)0));
			EXPECT_FALSE(tc->setActiveTab(f.env->addTab(core::recti(0, 0, 5, 5), f.parent)));
		}, {}, 0},
		{"disabled", [](GuiTabs& f, CGUITabControl* tc) {
			tc->setEnabled(false);
			const core::position2di p = f.tabMiddle(tc, 1);
			f.click(p.X, p.Y);
		}, {}, 0},
	};
	for (const Case& c : cases)
	{
		CGUITabControl* tc = addControl(Three, 3);
		c.steps(*this, tc);
		EXPECT_EQ(sent(), c.sent) << c.name;
		EXPECT_EQ(tc->getActiveTab(), c.active) << c.name;
		std::string expect(3, '0');
		expect[(size_t)c.active] = '1';
		EXPECT_EQ(shown(tc), expect) << c.name;
		tc->remove();
		env->removeFocus(env->getFocus());
	}
}

TEST_F(GuiTabs, TabListAddInsertRemoveAndClear)
{
	CGUITabControl* tc = addControl(Three, 0);
	EXPECT_EQ(tc->getActiveTab(), -1);
	EXPECT_EQ(tc->getTab(0), nullptr);
	IGUITab* one = tc->addTab(L"One", 7);
	EXPECT_EQ(one->getID(), 7);
	EXPECT_STREQ(one->getText(), L"One");
	EXPECT_EQ(one->getParent(), tc);
	EXPECT_EQ(tc->getActiveTab(), 0);  // the first tab shows without an event
	EXPECT_EQ(sent(), std::vector<EGUIEventType>{});
	// The page lies below the row of buttons and follows the control's size.
	EXPECT_EQ(one->getRelativePosition(), core::recti(1, tc->getTabHeight() + 2, 299, 199));

	IGUITab* three = tc->addTab(L"Three");
	IGUITab* zero = tc->insertTab(0, L"Zero");
	EXPECT_EQ(tc->insertTab(4, L"past the end"), nullptr);
	EXPECT_EQ(tc->insertTab(-1, L"before the start"), nullptr);
	IGUITab* two = tc->insertTab(2, L"Two");
	ASSERT_EQ(tc->getTabCount(), 4);
	IGUITab* order[] = {zero, one, two, three};
	for (s32 i = 0; i < 4; ++i)
	{
		EXPECT_EQ(tc->getTab(i), order[i]);
		EXPECT_EQ(tc->getTab(i)->getNumber(), i);
	}
	// Inserting before the active tab keeps it active under its new index.
	EXPECT_EQ(tc->getActiveTab(), 1);
	EXPECT_EQ(shown(tc), "0100");
	// The child list holds the tabs in their order, after the scroll arrows.
	std::vector<IGUIElement*> tabsInChildren;
	for (IGUIElement* e : tc->getChildList())
		if (e->getType() == EGUIET_TAB)
			tabsInChildren.push_back(e);
	EXPECT_EQ(tabsInChildren, (std::vector<IGUIElement*>{zero, one, two, three}));

	// Removing before the active one keeps the same tab active, without an event.
	tc->removeTab(0);
	EXPECT_EQ(tc->getActiveTab(), 0);
	EXPECT_EQ(tc->getTab(0), one);
	EXPECT_EQ(sent(), std::vector<EGUIEventType>{});
	// Removing the active one shows the next and says so; at the end the previous.
	tc->removeTab(0);
	EXPECT_EQ(tc->getTab(0), two);
	EXPECT_EQ(tc->getActiveTab(), 0);
	EXPECT_EQ(shown(tc), "10");
	EXPECT_EQ(sent(), std::vector<EGUIEventType>{GUI_TAB_CHANGED});
	tc->setActiveTab(1);
	sent();
	three->remove();  // a tab leaving by itself leaves the list too
	EXPECT_EQ(tc->getTabCount(), 1);
	EXPECT_EQ(tc->getActiveTab(), 0);
	EXPECT_EQ(sent(), std::vector<EGUIEventType>{GUI_TAB_CHANGED});
	tc->removeTab(5);
	tc->removeTab(-1);
	EXPECT_EQ(tc->getTabCount(), 1);

	// A tab made by the environment under the control joins it; moved elsewhere it leaves.
	IGUITab* joined = env->addTab(core::recti(0, 0, 50, 50), tc, 9);
	EXPECT_EQ(tc->getTabCount(), 2);
	EXPECT_EQ(tc->getTab(1), joined);
	EXPECT_EQ(joined->getNumber(), 1);
	EXPECT_FALSE(joined->isVisible());
	parent->addChild(joined);
	EXPECT_EQ(tc->getTabCount(), 1);
	EXPECT_EQ(joined->getNumber(), -1);
	EXPECT_TRUE(joined->isVisible());
	joined->remove();

	tc->addTab(L"more");
	tc->clear();
	EXPECT_EQ(tc->getTabCount(), 0);
	EXPECT_EQ(tc->getActiveTab(), -1);
	EXPECT_EQ(sent(), std::vector<EGUIEventType>{});
	EXPECT_EQ(tc->addTab(nullptr)->getText(), std::wstring());
}

TEST_F(GuiTabs, TabButtonsWidthsAlignmentAndScrolling)
{
	CGUITabControl* tc = addControl(Three, 3);
	IGUIFont* font = env->getSkin()->getFont();
	const s32 one = (s32)font->getDimension(L"One").Width;
	const core::position2di p0 = tabMiddle(tc, 0), p2 = tabMiddle(tc, 2);
	// Buttons start two pixels in, each the text and the extra width on both sides.
	EXPECT_EQ(tc->getTabExtraWidth(), 20);
	EXPECT_EQ(tc->getTabAt(12, p0.Y), 0);
	EXPECT_EQ(tc->getTabAt(11, p0.Y), -1);
	EXPECT_EQ(tc->getTabAt(12 + one + 40 - 1, p0.Y), 0);
	EXPECT_EQ(tc->getTabAt(12 + one + 40, p0.Y), 1);
	EXPECT_EQ(tc->getTabAt(p2.X, tc->getAbsolutePosition().UpperLeftCorner.Y + 2 + tc->getTabHeight()), -1);
	tc->setTabExtraWidth(5);
	EXPECT_EQ(tc->getTabAt(12 + one + 10, p0.Y), 1);
	tc->setTabMaxWidth(12);
	EXPECT_EQ(tc->getTabAt(12 + 12, p0.Y), 1);
	EXPECT_EQ(tc->getTabAt(12 + 36, p0.Y), -1);
	tc->setTabMaxWidth(0);
	tc->setTabExtraWidth(-4);  // negative sizes are none
	EXPECT_EQ(tc->getTabExtraWidth(), 0);

	// At the bottom the row sits below the pages.
	tc->setTabHeight(20);
	tc->setTabVerticalAlignment(EGUIA_LOWERRIGHT);
	EXPECT_EQ(tc->getTabVerticalAlignment(), EGUIA_LOWERRIGHT);
	EXPECT_EQ(tc->getTab(0)->getRelativePosition(), core::recti(1, 1, 299, 200 - 22));
	EXPECT_EQ(tc->getTabAt(14, 210 - 3), 0);
	EXPECT_EQ(tc->getTabAt(14, 12), -1);
	tc->setTabVerticalAlignment(EGUIA_SCALE);  // only top or bottom
	EXPECT_EQ(tc->getTabVerticalAlignment(), EGUIA_UPPERLEFT);

	// More tabs than the row holds: arrows appear and scroll one tab at a time.
	tc->setTabExtraWidth(20);
	for (s32 i = 0; i < 8; ++i)
		tc->addTab(L"Another");
	tc->draw();
	IGUIButton* left = tc->getScrollLeftButton();
	IGUIButton* right = tc->getScrollRightButton();
	ASSERT_TRUE(right->isVisible());
	EXPECT_FALSE(left->isEnabled());
	EXPECT_TRUE(right->isEnabled());
	EXPECT_EQ(tc->getTabAt(12, 20), 0);
	const core::position2di r = right->getAbsolutePosition().getCenter();
	click(r.X, r.Y);
	EXPECT_EQ(tc->getFirstShownTab(), 1);
	EXPECT_EQ(tc->getTabAt(12, 20), 1);
	EXPECT_EQ(sent(), std::vector<EGUIEventType>{});  // scrolling changes no tab
	tc->draw();
	EXPECT_TRUE(left->isEnabled());
	const core::position2di l = left->getAbsolutePosition().getCenter();
	click(l.X, l.Y);
	EXPECT_EQ(tc->getFirstShownTab(), 0);
	// Activating a tab out of sight scrolls it into view.
	tc->setActiveTab(10);
	EXPECT_NE(tabMiddle(tc, 10).X, -1);
	EXPECT_EQ(tabMiddle(tc, 0).X, -1);
	// No tab button lies under the arrows.
	EXPECT_EQ(tc->getTabAt(r.X, r.Y), -1);
	tc->clear();
	tc->draw();
	EXPECT_FALSE(right->isVisible());
}

TEST_F(GuiTabs, TabControlAndTabsDrawWithTheSkin)
{
	CGUITabControl* tc = addControl(Three, 3);
	IGUITab* page = tc->getTab(0);
	page->setDrawBackground(true);
	page->setBackgroundColor(video::SColor(255, 1, 2, 3));
	tc->getTab(1)->setTextColor(video::SColor(255, 9, 8, 7));
	EXPECT_EQ(tc->getTab(1)->getTextColor(), video::SColor(255, 9, 8, 7));
	EXPECT_EQ(tc->getTab(2)->getTextColor(), env->getSkin()->getColor(EGDC_BUTTON_TEXT));
	driver->Draws.clear();
	env->drawAll();
	bool pageFilled = false;
	for (const auto& d : rectangles())
		if (d.Color == video::SColor(255, 1, 2, 3))
		{
			pageFilled = true;
			EXPECT_EQ(d.Rect, page->getAbsolutePosition());
		}
	EXPECT_TRUE(pageFilled);
	// Each caption is drawn in its tab's text colour; glyphs stay inside the control.
	bool overridden = false;
	for (const auto& g : glyphs())
	{
		EXPECT_TRUE(tc->getAbsolutePosition().isRectCollided(g.Rect));
		overridden |= g.Color == video::SColor(255, 9, 8, 7);
	}
	EXPECT_TRUE(overridden);
	// An inactive page is not drawn.
	tc->setActiveTab(1);
	driver->Draws.clear();
	env->drawAll();
	for (const auto& d : rectangles())
		EXPECT_NE(d.Color, video::SColor(255, 1, 2, 3));
}

TEST_F(GuiTabs, HostileCaptionsAndRemovalWhileDrawing)
{
	std::wstring huge(20000, L'W');
	std::wstring controls;
	for (wchar_t c = 1; c < 32; ++c)
		controls += c;
	controls += (wchar_t)0xD800;  // a lone surrogate
	controls += (wchar_t)0xFFFF;
	const wchar_t* captions[] = {huge.c_str(), controls.c_str(), L""};
	CGUITabControl* tc = addControl(captions, 3);
	env->drawAll();
	EXPECT_GE(tabMiddle(tc, 0).X, 0);
	tc->setTabHeight(1 << 30);  // held to a sane size
	EXPECT_LE(tc->getTabHeight(), 1 << 16);
	env->drawAll();

	// An element on the first page removes another tab while the tree is drawn.
	struct CRemover : public IGUIElement
	{
		CRemover(IGUIEnvironment* e, IGUIElement* p, IGUIElement* victim)
			: IGUIElement(EGUIET_ELEMENT, e, p, -1, core::recti(0, 0, 10, 10)), Victim(victim)
		{
		}
		void draw() override
		{
			if (Victim)
				Victim->remove();
			Victim = 0;
		}
		IGUIElement* Victim;
	};
	tc->setTabHeight(20);
	tc->addTab(L"last");
	CRemover* remover = new CRemover(env, tc->getTab(0), tc->getTab(3));
	remover->drop();
	env->drawAll();
	EXPECT_EQ(tc->getTabCount(), 3);
	env->drawAll();

	// The parent clears the control, then removes it, when told of a change.
	parent->OnAny = [&](const SEvent& e) {
		if (e.type == EVENT_GUI && e.gui.kind == GUI_TAB_CHANGED)
		{
			tc->clear();
			tc->remove();
		}
	};
	tc->setTabMaxWidth(50);
	const core::position2di p = tabMiddle(tc, 1);
	click(p.X, p.Y);
	parent->OnAny = nullptr;
	EXPECT_TRUE(parent->getChildList().empty());
	env->drawAll();
}

TEST_F(GuiTabs, TabControlAndTabsSurviveAFileRoundTrip)
{
	CGUITabControl* tc = addControl(Three, 3);
	tc->setRelativePosition(core::recti(7, 9, 307, 209));
	tc->setTabHeight(24);
	tc->setTabMaxWidth(90);
	tc->setTabVerticalAlignment(EGUIA_LOWERRIGHT);
	tc->setDrawBorder(false);
	tc->setActiveTab(2);
	tc->getTab(1)->setTextColor(video::SColor(255, 40, 50, 60));
	tc->getTab(1)->setDrawBackground(true);
	tc->getTab(1)->setBackgroundColor(video::SColor(128, 1, 2, 3));
	env->addButton(core::recti(2, 2, 40, 20), tc->getTab(1), 77, L"inside");
	const std::string first = save(env, tc);
	for (const char* key : {"ActiveTab", "Border", "FillBackground", "TabHeight", "TabMaxWidth",
			 "TabVerticalAlignment", "TabNumber", "DrawBackground", "BackColor", "OverrideTextColorEnabled", "TextColor"})
		EXPECT_NE(narrow(first).find(std::string("\"") + key + "\""), std::string::npos) << key;

	checkRoundTrip(tc, [&](IGUIElement* loaded) {
		CGUITabControl* copy = dynamic_cast<CGUITabControl*>(loaded);
		ASSERT_NE(copy, nullptr);
		EXPECT_EQ(copy->getTabCount(), 3);
		EXPECT_EQ(copy->getActiveTab(), 2);
		EXPECT_EQ(shown(copy), "001");
		EXPECT_EQ(copy->getTabHeight(), 24);
		EXPECT_EQ(copy->getTabMaxWidth(), 90);
		EXPECT_EQ(copy->getTabVerticalAlignment(), EGUIA_LOWERRIGHT);
		EXPECT_FALSE(copy->isDrawingBorder());
		EXPECT_STREQ(copy->getTab(1)->getText(), L"Two");
		EXPECT_EQ(copy->getTab(1)->getTextColor(), video::SColor(255, 40, 50, 60));
		EXPECT_EQ(copy->getTab(1)->getBackgroundColor(), video::SColor(128, 1, 2, 3));
		EXPECT_NE(copy->getTab(1)->getElementFromId(77), nullptr);
	});

	// A file that shows an inactive page: the control still shows only its active one.
	gui::CGUIEnvironment* other = new gui::CGUIEnvironment(fs, driver, 0);
	std::string bothShown = first;
	const std::string hidden = utf16("name=\"Visible\" value=\"false\"");
	for (size_t at = bothShown.find(hidden); at != std::string::npos; at = bothShown.find(hidden))
		bothShown.replace(at, hidden.size(), utf16("name=\"Visible\" value=\"true\" "));
	ASSERT_TRUE(load(other, bothShown));
	CGUITabControl* copy = dynamic_cast<CGUITabControl*>(*other->getRootGUIElement()->getChildList().begin());
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(shown(copy), "001");
	other->drop();
}

// --- in-out fader ----------------------------------------------------------------------------

TEST_F(GuiTabs, FaderColoursOverTimeFromATable)
{
	const video::SColor red(255, 200, 0, 0), clear(0, 200, 0, 0);
	struct Case
	{
		const char* name;
		std::function<void(IGUIInOutFader*)> start;
		u32 at;
		bool drawn;
		video::SColor color;
		bool ready;
	} cases[] = {
		{"fade in, at the start", [](IGUIInOutFader* f) { f->fadeIn(1000); }, 0, true, red, false},
		{"fade in, half way", [](IGUIInOutFader* f) { f->fadeIn(1000); }, 500, true, video::SColor(128, 200, 0, 0), false},
		{"fade in, at the end", [](IGUIInOutFader* f) { f->fadeIn(1000); }, 1000, true, clear, false},
		{"fade in, finished", [](IGUIInOutFader* f) { f->fadeIn(1000); }, 1001, false, clear, true},
		{"fade out, at the start", [](IGUIInOutFader* f) { f->fadeOut(1000); }, 0, true, clear, false},
		{"fade out, a quarter", [](IGUIInOutFader* f) { f->fadeOut(1000); }, 250, true, video::SColor(64, 200, 0, 0), false},
		{"fade out, finished, still covers", [](IGUIInOutFader* f) { f->fadeOut(1000); }, 5000, true, red, true},
		{"zero length fade out", [](IGUIInOutFader* f) { f->fadeOut(0); }, 0, true, red, false},
		{"no fade (its end, 0, has passed)", [](IGUIInOutFader*) {}, 0, false, clear, true},
	};
	for (const Case& c : cases)
	{
		os::Clock::setTime(10000);
		const core::recti r(5, 6, 105, 56);
		IGUIInOutFader* f = env->addInOutFader(&r, parent, 3);
		f->setColor(video::SColor(90, 200, 0, 0));  // the alpha given is not used
		EXPECT_EQ(f->getColor(), clear) << c.name;
		c.start(f);
		os::Clock::setTime(10000 + c.at);
		EXPECT_EQ(f->isReady(), c.ready) << c.name;
		driver->Draws.clear();
		env->drawAll();
		const auto rects = rectangles();
		ASSERT_EQ(rects.size(), c.drawn ? 1u : 0u) << c.name;
		if (c.drawn)
		{
			EXPECT_EQ(rects[0].Rect, core::recti(5, 6, 105, 56)) << c.name;
			EXPECT_EQ(rects[0].Color, c.color) << c.name;
		}
		f->remove();
	}
}

TEST_F(GuiTabs, FaderPairsCoverageAndFiles)
{
	os::Clock::setTime(0);
	IGUIInOutFader* f = env->addInOutFader(0, parent);
	// Without a rectangle it covers the screen.
	EXPECT_EQ(f->getAbsolutePosition(), core::recti(0, 0, 640, 480));
	const video::SColor from(255, 10, 20, 30), to(40, 50, 60, 70);
	f->setColor(from, to);
	EXPECT_EQ(f->getColor(), to);
	// Resting, it lets clicks through; fading, it catches them.
	EXPECT_NE(env->getRootGUIElement()->getElementFromPoint(core::position2di(50, 50)), f);
	f->fadeOut(100);
	EXPECT_EQ(env->getRootGUIElement()->getElementFromPoint(core::position2di(50, 50)), f);
	driver->Draws.clear();
	env->drawAll();
	ASSERT_EQ(rectangles().size(), 1u);
	EXPECT_EQ(rectangles()[0].Color, to);  // fading out starts from the destination

	io::IAttributes* a = io::createAttributes();
	f->serializeAttributes(a);
	EXPECT_EQ(a->getAttributeAsColor("FullColor"), to);
	EXPECT_EQ(a->getAttributeAsColor("TransColor"), from);
	a->drop();
	checkRoundTrip(f);
}

// --- colour-select dialog --------------------------------------------------------------------

TEST_F(GuiTabs, ColorDialogFieldsFollowEachOther)
{
	CGUIColorSelectDialog* d = static_cast<CGUIColorSelectDialog*>(env->addColorSelectDialog(L"Pick", false, parent, 4));
	EXPECT_EQ(d->getParent(), parent);
	EXPECT_EQ(d->getID(), 4);
	EXPECT_STREQ(d->getText(), L"Pick");
	// centred in the parent
	const core::recti r = d->getAbsolutePosition();
	EXPECT_EQ(r.UpperLeftCorner.X - 0, 640 - r.LowerRightCorner.X);
	EXPECT_LE(std::abs(r.UpperLeftCorner.Y - (480 - r.LowerRightCorner.Y)), 1);

	d->setColor(video::SColor(255, 255, 0, 0));
	EXPECT_EQ(d->getScrollBar(CGUIColorSelectDialog::ECH_RED)->getPos(), 255);
	EXPECT_EQ(d->getChannel(CGUIColorSelectDialog::ECH_HUE), 0);
	EXPECT_EQ(d->getChannel(CGUIColorSelectDialog::ECH_SATURATION), 100);
	EXPECT_EQ(d->getChannel(CGUIColorSelectDialog::ECH_LUMINANCE), 50);
	EXPECT_STREQ(d->getSpinBox(CGUIColorSelectDialog::ECH_LUMINANCE)->getText(), L"50");

	// The green bar moved by a click on its right arrow.
	IGUIScrollBar* green = d->getScrollBar(CGUIColorSelectDialog::ECH_GREEN);
	const core::recti g = green->getAbsolutePosition();
	click(g.LowerRightCorner.X - 3, g.getCenter().Y);
	EXPECT_EQ(d->getColor(), video::SColor(255, 255, 1, 0));
	EXPECT_STREQ(d->getSpinBox(CGUIColorSelectDialog::ECH_GREEN)->getText(), L"1");

	// A hue typed into its spin box turns the colour; the value is held to the range.
	IGUISpinBox* hue = d->getSpinBox(CGUIColorSelectDialog::ECH_HUE);
	env->setFocus(hue->getEditBox());
	hue->getEditBox()->setText(L"");
	type(L'1');
	type(L'2');
	type(L'0');
	EXPECT_EQ(d->getChannel(CGUIColorSelectDialog::ECH_HUE), 120);
	EXPECT_EQ(d->getColor().getGreen(), 255u);
	EXPECT_LE(d->getColor().getRed(), 1u);
	EXPECT_EQ(d->getScrollBar(CGUIColorSelectDialog::ECH_HUE)->getPos(), 120);
	type(L'9');  // 1209 is above 360
	EXPECT_EQ(d->getChannel(CGUIColorSelectDialog::ECH_HUE), 360);

	// A grey keeps the hue the rows had.
	d->getScrollBar(CGUIColorSelectDialog::ECH_SATURATION)->setPos(0);
	SEvent e;
	e.type = EVENT_GUI;
	e.gui.caller = d->getScrollBar(CGUIColorSelectDialog::ECH_SATURATION);
	e.gui.element = 0;
	e.gui.kind = GUI_SCROLLBAR_CHANGED;
	EXPECT_TRUE(d->OnEvent(e));
	const video::SColor grey = d->getColor();
	EXPECT_EQ(grey.getRed(), grey.getGreen());
	EXPECT_EQ(grey.getGreen(), grey.getBlue());
	EXPECT_EQ(d->getChannel(CGUIColorSelectDialog::ECH_HUE), 360);
	// Alpha moves alone.
	d->getScrollBar(CGUIColorSelectDialog::ECH_ALPHA)->setPos(17);
	e.gui.caller = d->getScrollBar(CGUIColorSelectDialog::ECH_ALPHA);
	d->OnEvent(e);
	EXPECT_EQ(d->getColor().getAlpha(), 17u);
	EXPECT_EQ(d->getColor().color & 0xFFFFFF, grey.color & 0xFFFFFF);
	EXPECT_EQ(sent(), std::vector<EGUIEventType>{});  // editing tells the parent nothing
}

TEST_F(GuiTabs, ColorDialogAnswersAndDrags)
{
	struct Case
	{
		const char* name;
		IGUIButton* (CGUIColorSelectDialog::*button)() const;
		EGUIEventType kind;
	} cases[] = {
		{"OK", &CGUIColorSelectDialog::getOkButton, GUI_FILE_SELECTED},
		{"cancel", &CGUIColorSelectDialog::getCancelButton, GUI_FILE_DIALOG_CANCELLED},
		{"close", &CGUIColorSelectDialog::getCloseButton, GUI_FILE_DIALOG_CANCELLED},
	};
	for (const Case& c : cases)
	{
		CGUIColorSelectDialog* d = static_cast<CGUIColorSelectDialog*>(env->addColorSelectDialog(0, false, parent));
		d->setColor(video::SColor(255, 1, 2, 3));
		d->grab();
		video::SColor seen;
		bool visibleWhenTold = true;
		parent->OnAny = [&](const SEvent& ev) {
			if (ev.type == EVENT_GUI && ev.gui.kind == c.kind && ev.gui.caller == d)
			{
				seen = d->getColor();
				visibleWhenTold = d->isVisible();
			}
		};
		const core::position2di p = (d->*c.button)()->getAbsolutePosition().getCenter();
		click(p.X, p.Y);
		parent->OnAny = nullptr;
		EXPECT_EQ(sent(), std::vector<EGUIEventType>{c.kind}) << c.name;
		EXPECT_EQ(seen, video::SColor(255, 1, 2, 3)) << c.name;
		EXPECT_FALSE(visibleWhenTold) << c.name;
		EXPECT_EQ(d->getParent(), nullptr) << c.name;
		d->drop();
		env->removeFocus(env->getFocus());
	}

	// Dragged by its frame; it stays while the mouse leaves the parent.
	CGUIColorSelectDialog* d = static_cast<CGUIColorSelectDialog*>(env->addColorSelectDialog(0, false, parent));
	const core::recti start = d->getAbsolutePosition();
	const core::position2di grip(start.UpperLeftCorner.X + 40, start.UpperLeftCorner.Y + 8);
	mouse(MOUSE_LEFT_DOWN, grip.X, grip.Y, 0, MOUSE_BUTTON_LEFT);
	drag(grip.X + 30, grip.Y + 20);
	drag(700, 20);
	mouse(MOUSE_LEFT_UP, grip.X + 30, grip.Y + 20);
	EXPECT_EQ(d->getAbsolutePosition(), start + core::position2di(30, 20));
	drag(grip.X + 90, grip.Y + 90, false);
	EXPECT_EQ(d->getAbsolutePosition(), start + core::position2di(30, 20));

	// A modal one stands on a modal screen, which goes with it.
	IGUIElement* modal = env->addColorSelectDialog(L"modal", true, parent);
	IGUIElement* screen = modal->getParent();
	ASSERT_NE(screen, nullptr);
	EXPECT_EQ(screen->getType(), EGUIET_MODAL_SCREEN);
	EXPECT_EQ(screen->getParent(), parent);
	const size_t before = parent->getChildList().size();
	const core::position2di cancel = static_cast<CGUIColorSelectDialog*>(modal)->getCancelButton()->getAbsolutePosition().getCenter();
	click(cancel.X, cancel.Y);
	EXPECT_EQ(parent->getChildList().size(), before - 1);
}

TEST_F(GuiTabs, ColorDialogDrawsAndSurvivesAFileRoundTrip)
{
	IGUIElement* e = env->addGUIElement("colorSelectDialog", parent);
	ASSERT_NE(e, nullptr);
	EXPECT_EQ(e->getType(), EGUIET_COLOR_SELECT_DIALOG);
	EXPECT_EQ(e->getParent()->getType(), EGUIET_MODAL_SCREEN);
	CGUIColorSelectDialog* d = static_cast<CGUIColorSelectDialog*>(e);
	d->setColor(video::SColor(200, 10, 220, 30));
	driver->Draws.clear();
	env->drawAll();
	bool preview = false;
	for (const auto& r : rectangles())
		preview |= r.Color == video::SColor(255, 10, 220, 30);
	EXPECT_TRUE(preview);
	const std::string first = save(env, d);
	EXPECT_NE(narrow(first).find("\"Color\""), std::string::npos);
	gui::CGUIEnvironment* other = new gui::CGUIEnvironment(fs, driver, 0);
	ASSERT_TRUE(load(other, first));
	ASSERT_EQ(other->getRootGUIElement()->getChildList().size(), 1u);
	IGUIElement* screen = *other->getRootGUIElement()->getChildList().begin();
	ASSERT_EQ(screen->getChildList().size(), 1u);
	CGUIColorSelectDialog* copy = dynamic_cast<CGUIColorSelectDialog*>(*screen->getChildList().begin());
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->getColor(), video::SColor(200, 10, 220, 30));
	EXPECT_TRUE(save(other, copy) == first);
	other->drop();

	// Saved with its modal screen, it loads onto one screen, not a screen on a screen.
	const std::string withScreen = save(env, d->getParent());
	other = new gui::CGUIEnvironment(fs, driver, 0);
	ASSERT_TRUE(load(other, withScreen));
	screen = *other->getRootGUIElement()->getChildList().begin();
	ASSERT_EQ(screen->getChildList().size(), 1u);
	EXPECT_EQ((*screen->getChildList().begin())->getType(), EGUIET_COLOR_SELECT_DIALOG);
	EXPECT_TRUE(save(other, screen) == withScreen);
	other->drop();
}
