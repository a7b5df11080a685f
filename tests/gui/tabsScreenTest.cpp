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

TEST(GuiTabScreens, EachKindDrawsInItsRectangleWithTheSkinsColours)
{
	const u32 W = 400, H = 300;
	struct Case
	{
		const char* kind;
		core::recti rect;
		std::function<IGUIElement*(IGUIEnvironment*, const core::recti&)> add;
		//! A point inside, found on the element made.
		std::function<core::position2di(IGUIElement*)> probe;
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
	io::IFileSystem* fs = io::createFileSystem();
	SQelvantaCreationParameters params;
	params.windowSize = core::dimension2du(W, H);
	video::IVideoDriver* driver = video::createTavrineDriver(params, fs, 0);
	ASSERT_NE(driver, nullptr);
	for (const Case& c : cases)
	{
		os::Clock::setTime(1000);
		IGUIEnvironment* env = createGUIEnvironment(fs, driver, 0);
		// Opaque skin colours, so the screen shows them unblended.
		IGUISkin* skin = env->getSkin();
		for (s32 i = 0; i < EGDC_COUNT; ++i)
		{
			video::SColor col = skin->getColor((EGuiDefaultColor)i);
			col.setAlpha(255);
			skin->setColor((EGuiDefaultColor)i, col);
		}
		IGUIElement* element = c.add(env, c.rect);
		EXPECT_EQ(element->getAbsolutePosition(), c.rect) << c.kind;
		const core::position2di probe = c.probe(element);
		driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
		c.reference(skin, c.rect);
		video::IImage* referenceShot = driver->createScreenShot();
		driver->endScene();
		ASSERT_NE(referenceShot, nullptr);
		const video::SColor expected = referenceShot->getPixel((u32)probe.X, (u32)probe.Y);
		referenceShot->drop();

		driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
		env->drawAll();
		video::IImage* shot = driver->createScreenShot();
		driver->endScene();
		ASSERT_NE(shot, nullptr);
		u32 outside = 0, inside = 0;
		const core::recti grown(c.rect.UpperLeftCorner.X - 2, c.rect.UpperLeftCorner.Y - 2,
			c.rect.LowerRightCorner.X + 2, c.rect.LowerRightCorner.Y + 2);
		for (u32 y = 0; y < H; ++y)
			for (u32 x = 0; x < W; ++x)
			{
				const bool lit = (shot->getPixel(x, y).color & 0x00FFFFFF) != 0;
				if (grown.isPointInside(core::position2di((s32)x, (s32)y)))
					inside += lit;
				else
					outside += lit;
			}
		EXPECT_EQ(outside, 0u) << c.kind;
		EXPECT_GT(inside, (u32)c.rect.getArea() / 2) << c.kind;
		EXPECT_NE(expected.color & 0x00FFFFFF, 0u) << c.kind;
		EXPECT_EQ(shot->getPixel((u32)probe.X, (u32)probe.Y), expected) << c.kind;
		shot->drop();
		env->drop();
	}
	driver->drop();
	fs->drop();
}
