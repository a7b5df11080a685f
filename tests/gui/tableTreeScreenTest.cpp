// The table and the tree view drawn by the Tavrine rasteriser: each covers its rectangle, nothing
// outside it, and at a point of its empty client area shows the colour the skin's sunken pane
// draws there.
#include "controlSupport.h"
#include "device/qelServices.h"
#include "gui/IGUITable.h"
#include "gui/IGUITreeView.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::gui;

TEST(GuiTableTreeScreens, EachKindDrawsInItsRectangleWithTheSkinsColours)
{
	const core::recti R(20, 30, 140, 90);
	struct Case
	{
		const char* kind;
		std::function<IGUIElement*(IGUIEnvironment*)> add;
		core::position2di probe;
		//! The skin drawing whose colour the probe point must show.
		std::function<void(IGUISkin*)> reference;
	} cases[] = {
		{"table", [&](IGUIEnvironment* e) {
			IGUITable* t = e->addTable(R, 0, -1, true);
			t->addColumn(L"Name");
			t->addRow(0);
			t->setCellText(0, 0, L"cell");
			return t;
		}, {130, 85},
			[&](IGUISkin* s) { s->draw3DSunkenPane(0, s->getColor(EGDC_3D_HIGH_LIGHT), true, true, R); }},
		{"tree view", [&](IGUIEnvironment* e) {
			IGUITreeView* t = e->addTreeView(R, 0, -1, true);
			t->getRoot()->addChildBack(L"node")->addChildBack(L"child");
			return t;
		}, {130, 85},
			[&](IGUISkin* s) { s->draw3DSunkenPane(0, s->getColor(EGDC_3D_HIGH_LIGHT), true, true, R); }},
	};
	guitest::TavrineScreen screen(core::dimension2du(160, 120));
	ASSERT_NE(screen.driver, nullptr);
	for (const Case& c : cases)
	{
		IGUIEnvironment* env = screen.opaqueEnvironment();
		const video::SColor expected = screen.colourAt([&] { c.reference(env->getSkin()); }, c.probe);
		c.add(env);
		video::IImage* shot = screen.shoot([&] { env->drawAll(); });
		ASSERT_NE(shot, nullptr);
		EXPECT_EQ(screen.lit(shot, guitest::TavrineScreen::grown(R, 2)).Outside, 0u) << c.kind;
		EXPECT_NE(expected.color & 0x00FFFFFF, 0u) << c.kind;
		EXPECT_EQ(shot->getPixel((u32)c.probe.X, (u32)c.probe.Y), expected) << c.kind;
		shot->drop();
		env->drop();
	}
}
