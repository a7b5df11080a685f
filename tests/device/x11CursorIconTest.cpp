// Cursor icons made from sprite-bank sprites on the X11 cursor control, against an Xvfb of the
// test's own.
#include "device/CCursorControlX11.h"
#include "device/x11TestSupport.h"
#include "deviceTestSupport.h"
#include "gui/CGUISpriteBank.h"
#include "os/qelClock.h"
#include "video/ITexture.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <vector>

using namespace qel;

using qeltest::PixelTexture;

TEST(X11CursorIcons, SpritesBecomeCursorsWithTheirFrames)
{
	qeltest::XvfbServer server;
	std::string reason;
	if (!server.start(reason))
		GTEST_SKIP() << reason;
	Display* display = XOpenDisplay(server.name().c_str());
	ASSERT_NE(display, nullptr);
	const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 64, 64, 0, 0, 0);
	CCursorControlX11* cursor = new CCursorControlX11(display, window, core::dimension2du(64, 64));

	gui::CGUISpriteBank* bank = new gui::CGUISpriteBank(0);
	PixelTexture* argb = new PixelTexture(video::A8R8G8B8, 32, 16);
	PixelTexture* other = new PixelTexture(video::R8G8B8, 16, 16);  // not a cursor format
	for (u32 i = 0; i < 32 * 16; i += 3)
		reinterpret_cast<u32*>(argb->Pixels.data())[i] = 0xFF20A040;
	bank->addTexture(argb);
	bank->addTexture(other);
	bank->getRectangles().pushBack(core::recti(0, 0, 16, 16));
	bank->getRectangles().pushBack(core::recti(16, 0, 40, 16));  // reaches past the texture: cut to it
	gui::SGUISprite walk;
	walk.frameDuration = 100;
	walk.Frames.pushBack(gui::SGUISpriteFrame{0, 0});
	walk.Frames.pushBack(gui::SGUISpriteFrame{0, 1});
	walk.Frames.pushBack(gui::SGUISpriteFrame{9, 0});  // no such texture: skipped
	bank->getSprites().pushBack(walk);
	gui::SGUISprite plain;
	plain.Frames.pushBack(gui::SGUISpriteFrame{1, 0});
	bank->getSprites().pushBack(plain);

	struct Case
	{
		s32 sprite;
		gui::ECursorIcon expected;
		bool usable;
	};
	const Case cases[] = {
		{0, (gui::ECursorIcon)gui::CURSOR_ICON_COUNT, true},
		{-1, gui::CURSOR_ICON_ARROW, false},
		{7, gui::CURSOR_ICON_ARROW, false},  // no such sprite
		{1, (gui::ECursorIcon)(gui::CURSOR_ICON_COUNT + 1), false},  // appended, but no frame could be made
	};
	for (const Case& c : cases)
	{
		const gui::ECursorIcon icon = cursor->addIcon(gui::SCursorSprite(bank, c.sprite, core::vector2di(40, 3)));
		EXPECT_EQ(icon, c.expected) << c.sprite;
		cursor->setActiveIcon(gui::CURSOR_ICON_HELP);
		cursor->setActiveIcon(icon);
		EXPECT_EQ(cursor->getActiveIcon(), c.usable ? icon : (c.expected ? gui::CURSOR_ICON_HELP : gui::CURSOR_ICON_ARROW))
			<< c.sprite;
	}
	// Animated frames advance with the real time; changing an icon replaces its frames.
	const gui::ECursorIcon walking = (gui::ECursorIcon)gui::CURSOR_ICON_COUNT;
	cursor->setActiveIcon(walking);
	cursor->update(os::Clock::getRealTime() + 150);
	cursor->changeIcon(walking, gui::SCursorSprite(bank, 1));
	cursor->setActiveIcon(gui::CURSOR_ICON_HAND);
	cursor->setActiveIcon(walking);
	EXPECT_EQ(cursor->getActiveIcon(), gui::CURSOR_ICON_HAND);  // no frames any more
	cursor->changeIcon(gui::CURSOR_ICON_CROSS, gui::SCursorSprite(bank, 0));
	cursor->setActiveIcon(gui::CURSOR_ICON_CROSS);
	EXPECT_EQ(cursor->getActiveIcon(), gui::CURSOR_ICON_CROSS);
	cursor->changeIcon((gui::ECursorIcon)99, gui::SCursorSprite(bank, 0));
	XSync(display, False);

	cursor->drop();
	bank->drop();
	argb->drop();
	other->drop();
	XDestroyWindow(display, window);
	XCloseDisplay(display);
}
