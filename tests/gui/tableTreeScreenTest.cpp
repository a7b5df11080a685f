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
	io::IFileSystem* fs = io::createFileSystem();
	SQelvantaCreationParameters params;
	params.windowSize = core::dimension2du(160, 120);
	video::IVideoDriver* driver = video::createTavrineDriver(params, fs, 0);
	ASSERT_NE(driver, nullptr);
	for (const Case& c : cases)
	{
		IGUIEnvironment* env = createGUIEnvironment(fs, driver, 0);
		// Opaque skin colours, so the screen shows them unblended.
		IGUISkin* skin = env->getSkin();
		for (s32 i = 0; i < EGDC_COUNT; ++i)
		{
			video::SColor col = skin->getColor((EGuiDefaultColor)i);
			col.setAlpha(255);
			skin->setColor((EGuiDefaultColor)i, col);
		}
		driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
		c.reference(skin);
		video::IImage* referenceShot = driver->createScreenShot();
		driver->endScene();
		ASSERT_NE(referenceShot, nullptr);
		const video::SColor expected = referenceShot->getPixel((u32)c.probe.X, (u32)c.probe.Y);
		referenceShot->drop();

		c.add(env);
		driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
		env->drawAll();
		video::IImage* shot = driver->createScreenShot();
		driver->endScene();
		ASSERT_NE(shot, nullptr);
		u32 outside = 0;
		const core::recti grown(R.UpperLeftCorner.X - 2, R.UpperLeftCorner.Y - 2, R.LowerRightCorner.X + 2,
			R.LowerRightCorner.Y + 2);
		for (u32 y = 0; y < 120; ++y)
			for (u32 x = 0; x < 160; ++x)
			{
				const bool lit = (shot->getPixel(x, y).color & 0x00FFFFFF) != 0;
				if (!grown.isPointInside(core::position2di((s32)x, (s32)y)))
					outside += lit;
			}
		EXPECT_EQ(outside, 0u) << c.kind;
		EXPECT_NE(expected.color & 0x00FFFFFF, 0u) << c.kind;
		EXPECT_EQ(shot->getPixel((u32)c.probe.X, (u32)c.probe.Y), expected) << c.kind;
		shot->drop();
		env->drop();
	}
	driver->drop();
	fs->drop();
}
