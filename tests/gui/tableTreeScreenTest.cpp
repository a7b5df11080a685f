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
	guitest::TavrineScreen screen(core::dimension2du(160, 120));
	ASSERT_NE(screen.driver, nullptr);
	screen.checkKindsDrawIn(R, {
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
	});
}
