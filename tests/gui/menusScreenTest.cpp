// The context menu, menu bar, tool bar and combo box drawn by the Tavrine rasteriser: each covers
// its rectangle and nothing outside it, and at a point only its pane fills it shows the colour
// the skin's own pane drawing gives there.
#include "controlSupport.h"
#include "device/qelServices.h"
#include "gui/IGUIComboBox.h"
#include "gui/IGUIContextMenu.h"
#include "gui/IGUIStaticText.h"
#include "gui/IGUIToolBar.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::gui;

TEST(GuiMenuScreens, EachKindDrawsInItsRectangleWithTheSkinsColours)
{
	struct Case
	{
		const char* kind;
		std::function<IGUIElement*(IGUIEnvironment*)> add;
		//! The point to compare, from the element's upper-left corner.
		core::position2di probe;
		//! The skin drawing whose colour the probe point must show.
		std::function<void(IGUISkin*, const core::recti&)> reference;
	} cases[] = {
		{"context menu",
			[](IGUIEnvironment* e) {
				IGUIContextMenu* m = e->addContextMenu(core::recti(20, 30, 30, 40));
				m->addItem(L"Item");
				return m;
			},
			{2, 2}, [](IGUISkin* s, const core::recti& r) { s->draw3DMenuPane(0, r); }},
		{"menu bar",
			[](IGUIEnvironment* e) {
				IGUIElement* w = e->addStaticText(0, core::recti(10, 10, 150, 100), false, false);
				IGUIContextMenu* m = e->addMenu(w);
				m->addItem(L"File");
				return m;
			},
			{130, 10}, [](IGUISkin* s, const core::recti& r) { s->draw3DToolBar(0, r); }},
		{"tool bar",
			[](IGUIEnvironment* e) {
				IGUIElement* w = e->addStaticText(0, core::recti(10, 10, 150, 100), false, false);
				IGUIToolBar* t = e->addToolBar(w);
				t->addButton(-1, L"Go");
				return t;
			},
			{130, 5}, [](IGUISkin* s, const core::recti& r) { s->draw3DToolBar(0, r); }},
		{"combo box", [](IGUIEnvironment* e) { return e->addComboBox(core::recti(20, 30, 140, 50)); }, {4, 16},
			[](IGUISkin* s, const core::recti& r) { s->draw3DSunkenPane(0, s->getColor(EGDC_3D_HIGH_LIGHT), true, true, r); }},
	};
	guitest::TavrineScreen screen(core::dimension2du(160, 120));
	ASSERT_NE(screen.driver, nullptr);
	for (const Case& c : cases)
	{
		IGUIEnvironment* env = screen.opaqueEnvironment();
		IGUIElement* e = c.add(env);
		const core::recti R = e->getAbsolutePosition();
		ASSERT_GT(R.getArea(), 0) << c.kind;
		const core::position2di probe = R.UpperLeftCorner + c.probe;
		ASSERT_TRUE(R.isPointInside(probe)) << c.kind;

		const video::SColor expected = screen.colourAt([&] { c.reference(env->getSkin(), R); }, probe);
		video::IImage* shot = screen.shoot([&] { env->drawAll(); });
		ASSERT_NE(shot, nullptr);
		EXPECT_EQ(screen.lit(shot, guitest::TavrineScreen::grown(R, 2)).Outside, 0u) << c.kind;
		EXPECT_NE(expected.color & 0x00FFFFFF, 0u) << c.kind;
		EXPECT_EQ(shot->getPixel((u32)probe.X, (u32)probe.Y), expected) << c.kind;
		shot->drop();
		env->drop();
	}
}
