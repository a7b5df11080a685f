// The tab control, the fader and the colour-select dialog drawn by the Tavrine rasteriser: each
// covers its rectangle, nothing outside it, and a point inside shows the colour the skin's own
// drawing of that part gives.
#include "controlSupport.h"
#include "device/qelServices.h"
#include "gui/IGUIColorSelectDialog.h"
#include "gui/IGUIInOutFader.h"
#include "gui/IGUITabControl.h"
#include "os/qelClock.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::gui;

// Draws every table entry twice on one screen and compares a single pixel. The case's reference
// callback first draws one skin part alone, which gives the expected colour at the probe point;
// then the environment draws the real element and the same point is read from the shot. The
// element has to exist before the probe runs, since a probe may search it for its point.
TEST(GuiTabScreens, EachKindDrawsInItsRectangleWithTheSkinsColours)
{
	// The dialog is given no rectangle and its expected one is centred in this size: (400 - 330) /
	// 2 = 35 and (300 - 240) / 2 = 30.
	const u32 W = 400, H = 300;
	struct Case
	{
		const char* kind;
		core::recti rect;
		std::function<IGUIElement*(IGUIEnvironment*, const core::recti&)> add;
		//! A point inside, found on the element made.
		std::function<core::position2di(IGUIElement*)> probe;
		// Needs to match the element only at the probe point, not over the whole rectangle.
		std::function<void(IGUISkin*, const core::recti&)> reference;
	} cases[] = {
		{"tab control, an inactive tab's button", core::recti(20, 30, 300, 200),
			[](IGUIEnvironment* e, const core::recti& r) {
				IGUITabControl* tc = e->addTabControl(r, 0, true, true);
				tc->addTab(L"First");
				tc->addTab(L"Second");
				return tc;
			},
			[](IGUIElement* e) {
				// the start of the second button, below its top edge, left of its text
				IGUITabControl* tc = static_cast<IGUITabControl*>(e);
				// The row of buttons starts two pixels inside the control's left edge, 20. The
				// search ends only on the second tab, so it relies on both having been added.
				s32 x = 22;
				while (tc->getTabAt(x, 40) != 1)
					++x;
				return core::position2di(x + 4, 36);
			},
			[](IGUISkin* s, const core::recti& r) { s->draw3DTabButton(0, false, core::recti(22, 32, r.LowerRightCorner.X, 64)); }},
		{"tab control, the page", core::recti(20, 30, 300, 200),
			[](IGUIEnvironment* e, const core::recti& r) {
				IGUITabControl* tc = e->addTabControl(r, 0, true, true);
				tc->addTab(L"First")->setDrawBackground(true);
				return tc;
			},
			[](IGUIElement*) { return core::position2di(150, 150); },
			[](IGUISkin* s, const core::recti& r) { s->draw2DRectangle(0, s->getColor(EGDC_3D_FACE), r); }},
		{"finished fade-out", core::recti(40, 50, 200, 150),
			[](IGUIEnvironment* e, const core::recti& r) {
				IGUIInOutFader* f = e->addInOutFader(&r);
				f->setColor(video::SColor(255, 20, 200, 90));
				f->fadeOut(10);
				// The fade started at 1000 and ends at 1010; at 1020 it is over and the fader
				// rests at its full colour.
				os::Clock::setTime(os::Clock::getTime() + 20);
				return f;
			},
			[](IGUIElement*) { return core::position2di(100, 100); },
			[](IGUISkin* s, const core::recti& r) { s->draw2DRectangle(0, video::SColor(255, 20, 200, 90), r); }},
		{"colour-select dialog", core::recti(35, 30, 365, 270),
			[](IGUIEnvironment* e, const core::recti&) { return e->addColorSelectDialog(L"Colour", false); },
			[](IGUIElement*) { return core::position2di(60, 262); },
			[](IGUISkin* s, const core::recti& r) {
				s->draw3DWindowBackground(0, true, s->getColor(EGDC_ACTIVE_BORDER), r);
			}},
	};
	guitest::TavrineScreen screen(core::dimension2du(W, H));
	ASSERT_NE(screen.driver, nullptr);
	for (const Case& c : cases)
	{
		// The fader case moves the clock, so each case sets it again.
		os::Clock::setTime(1000);
		IGUIEnvironment* env = screen.opaqueEnvironment();
		IGUIElement* element = c.add(env, c.rect);
		EXPECT_EQ(element->getAbsolutePosition(), c.rect) << c.kind;
		const core::position2di probe = c.probe(element);
		const video::SColor expected = screen.colourAt([&] { c.reference(env->getSkin(), c.rect); }, probe);

		video::IImage* shot = screen.shoot([&] { env->drawAll(); });
		ASSERT_NE(shot, nullptr);
		const guitest::TavrineScreen::Lit lit = screen.lit(shot, guitest::TavrineScreen::grown(c.rect, 2));
		EXPECT_EQ(lit.Outside, 0u) << c.kind;
		// For the tab control, 280 by 170, more than 23800 pixels must be lit.
		EXPECT_GT(lit.Inside, (u32)c.rect.getArea() / 2) << c.kind;
		// A black reference could also match a spot where nothing was drawn.
		EXPECT_NE(expected.color & 0x00FFFFFF, 0u) << c.kind;
		EXPECT_EQ(shot->getPixel((u32)probe.X, (u32)probe.Y), expected) << c.kind;
		shot->drop();
		env->drop();
	}
}
