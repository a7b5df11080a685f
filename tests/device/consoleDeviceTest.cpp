// Console device: the frame loop, closing (by call and by signal), sleeping with a paused
// clock, the window answers, frames turned into text without a terminal, and the console
// cursor control.
#include "device/CQelDeviceConsole.h"
#include "device/deviceTestSupport.h"
#include "ITimer.h"
#include "qelvanta.h"
#include "video/CImage.h"
#include <csignal>
#include <gtest/gtest.h>

using namespace qel;
using qeltest::RecordingReceiver;

namespace
{
QelvantaDevice* createConsole(IEventReceiver* receiver, core::dimension2du size = core::dimension2du(800, 600))
{
	SQelvantaCreationParameters p;
	p.deviceType = DEVICE_CONSOLE;
	p.driverType = video::DRIVER_NULL;
	p.windowSize = size;
	p.eventReceiver = receiver;
	return createDeviceEx(p);
}

typedef CQelDeviceConsole::CCursorControl ConsoleCursor;
} // namespace

TEST(ConsoleDevice, RunsUntilClosed)
{
	qeltest::FakeClock clock;
	RecordingReceiver receiver;
	QelvantaDevice* device = createConsole(&receiver);
	ASSERT_NE(device, nullptr);
	ITimer* timer = device->getTimer();
	const u32 before = timer->getTime();
	qeltest::FakeClock::now() += 40;
	EXPECT_EQ(timer->getTime(), before);
	EXPECT_TRUE(device->run());  // samples the frame time
	EXPECT_EQ(timer->getTime(), before + 40);

	EXPECT_TRUE(device->isWindowActive());
	EXPECT_TRUE(device->isWindowFocused());
	EXPECT_FALSE(device->isWindowMinimized());
	EXPECT_FALSE(device->isFullscreen());
	device->setWindowCaption(L"caption\033]evil");  // harmless without a terminal
	device->setResizable(true);
	device->minimizeWindow();
	device->maximizeWindow();
	device->restoreWindow();
	device->clearSystemMessages();
	EXPECT_TRUE(device->run());

	device->closeDevice();
	EXPECT_FALSE(device->run());
	EXPECT_FALSE(device->run());
	device->drop();
}

TEST(ConsoleDevice, SleepPausesTheClockOnlyWhenAsked)
{
	qeltest::FakeClock clock;
	QelvantaDevice* device = createConsole(nullptr);
	ASSERT_NE(device, nullptr);
	ITimer* timer = device->getTimer();
	device->sleep(0, true);
	EXPECT_FALSE(timer->isStopped());

	// A clock stopped by the host stays stopped after a pausing sleep.
	timer->stop();
	device->sleep(0, true);
	EXPECT_TRUE(timer->isStopped());
	timer->start();
	EXPECT_FALSE(timer->isStopped());
	device->yield();
	device->drop();
}

TEST(ConsoleDevice, InterruptSignalClosesWithALogLine)
{
	struct sigaction before = {};
	sigaction(SIGINT, nullptr, &before);

	RecordingReceiver receiver;
	QelvantaDevice* device = createConsole(&receiver);
	ASSERT_NE(device, nullptr);
	EXPECT_TRUE(device->run());
	std::raise(SIGINT);  // the process is not terminated
	EXPECT_FALSE(device->run());
	EXPECT_EQ(receiver.logs.back(), "Closing console device: CTRL+C");

	device->drop();

	// A hang-up reaches the most recent console device only.
	QelvantaDevice* older = createConsole(&receiver);
	QelvantaDevice* newer = createConsole(&receiver);
	std::raise(SIGHUP);
	EXPECT_TRUE(older->run());
	EXPECT_FALSE(newer->run());
	EXPECT_EQ(receiver.logs.back(), "Closing console device: User closed console");
	EXPECT_TRUE(older->run());

	// Once the most recent one is gone, a remaining console device still closes on a signal.
	newer->drop();
	std::raise(SIGTERM);
	EXPECT_FALSE(older->run());
	EXPECT_EQ(receiver.logs.back(), "Closing console device: Computer shutting down");
	older->drop();

	// With the last console device gone the previous handler is back.
	struct sigaction after = {};
	sigaction(SIGINT, nullptr, &after);
	EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST(ConsoleDevice, PresentTurnsPixelsIntoRampCharacters)
{
	SQelvantaCreationParameters p;
	p.deviceType = DEVICE_CONSOLE;
	p.driverType = video::DRIVER_NULL;
	p.windowSize = core::dimension2du(8, 2);
	CQelDeviceConsole* device = new CQelDeviceConsole(p);
	const core::array<core::stringc>& grid = device->getOutputGrid();
	ASSERT_EQ(grid.size(), 2u);
	EXPECT_EQ(grid[0], "        ");

	// Brightness is the integer mean of red, green and blue; the character is ramp[b * 31 / 255].
	const struct
	{
		video::SColor color;
		c8 expected;
	} pixels[] = {
		{video::SColor(255, 0, 0, 0), ' '},
		{video::SColor(255, 255, 255, 255), 'M'},
		{video::SColor(255, 128, 128, 128), 'j'},
		{video::SColor(0, 8, 8, 8), ' '},
		{video::SColor(255, 9, 9, 9), '.'},
		{video::SColor(255, 255, 0, 0), '='},
		{video::SColor(255, 10, 9, 9), '.'},
	};
	const u32 count = sizeof(pixels) / sizeof(pixels[0]);
	video::CImage row(video::A8R8G8B8, core::dimension2du(count, 1));
	for (u32 x = 0; x < count; ++x)
		row.setPixel(x, 0, pixels[x].color);
	EXPECT_TRUE(device->present(&row));
	for (u32 x = 0; x < count; ++x)
		EXPECT_EQ(grid[0][x], pixels[x].expected) << "pixel " << x;
	EXPECT_EQ(grid[0][count], ' ');
	EXPECT_EQ(grid[1], "        ");

	// A frame larger than the grid is clipped to it; the grid keeps its size.
	video::CImage white(video::A8R8G8B8, core::dimension2du(20, 5));
	white.fill(video::SColor(255, 255, 255, 255));
	EXPECT_TRUE(device->present(&white));
	ASSERT_EQ(grid.size(), 2u);
	EXPECT_EQ(grid[0], "MMMMMMMM");
	EXPECT_EQ(grid[1], "MMMMMMMM");

	// Without an image the grid is drawn again as it is.
	EXPECT_FALSE(device->present(nullptr));
	EXPECT_EQ(grid[1], "MMMMMMMM");
	device->drop();
}

TEST(ConsoleCursor, PositionsInPixelsAndRelative)
{
	ConsoleCursor* cursor = new ConsoleCursor(core::dimension2du(800, 600));
	EXPECT_TRUE(cursor->isVisible());
	EXPECT_EQ(cursor->getPosition(), core::vector2di(0, 0));

	cursor->setPosition(0.5f, 0.5f);
	EXPECT_EQ(cursor->getPosition(), core::vector2di(400, 300));
	cursor->setPosition(core::vector2df(0.9999f, -0.0001f));  // truncated toward zero
	EXPECT_EQ(cursor->getPosition(), core::vector2di(799, 0));
	cursor->setPosition(core::vector2di(200, 150));
	EXPECT_EQ(cursor->getRelativePosition(), core::vector2df(0.25f, 0.25f));
	cursor->setPosition(1e30f, -1e30f);  // saturates instead of overflowing
	EXPECT_EQ(cursor->getPosition(), core::vector2di(2147483647, -2147483647 - 1));

	cursor->setPosition(5, 6);
	cursor->setVisible(false);
	EXPECT_FALSE(cursor->isVisible());
	EXPECT_EQ(cursor->getPosition(), core::vector2di(5, 6));

	EXPECT_EQ(cursor->getActiveIcon(), gui::CURSOR_ICON_ARROW);
	EXPECT_EQ(cursor->addIcon(gui::SCursorSprite(nullptr, 3)), gui::CURSOR_ICON_ARROW);
	EXPECT_EQ(cursor->getSupportedIconSize(), core::dimension2di(0, 0));
	EXPECT_EQ(cursor->getPlatformBehavior(), gui::CURSOR_PLATFORM_BEHAVIOR_NONE);
	cursor->drop();

	// A zero-sized console gives relative position 0 instead of dividing by zero.
	ConsoleCursor* empty = new ConsoleCursor(core::dimension2du(0, 0));
	empty->setPosition(7, 7);
	EXPECT_EQ(empty->getRelativePosition(), core::vector2df(0.0f, 0.0f));
	empty->drop();
}

TEST(ConsoleCursor, ReferenceRectangle)
{
	ConsoleCursor cursor(core::dimension2du(800, 600));
	core::recti rect(10, 5, 111, 55);  // 101 x 50: the odd width grows by one
	cursor.setReferenceRect(&rect);
	cursor.setPosition(3, 4);
	EXPECT_EQ(cursor.getPosition(), core::vector2di(13, 9));
	cursor.setPosition(1.0f, 1.0f);
	EXPECT_EQ(cursor.getPosition(), core::vector2di(10 + 102, 5 + 50));
	cursor.setPosition(0.5f, 0.5f);
	EXPECT_EQ(cursor.getPosition(), core::vector2di(10 + 51, 5 + 25));
	EXPECT_EQ(cursor.getRelativePosition(), core::vector2df(0.5f, 0.5f));

	core::recti empty(0, 0, 0, 0);  // zero sides become one
	cursor.setReferenceRect(&empty);
	cursor.setPosition(1.0f, 1.0f);
	EXPECT_EQ(cursor.getPosition(), core::vector2di(1, 1));

	cursor.setReferenceRect(nullptr);
	cursor.setPosition(3, 4);
	EXPECT_EQ(cursor.getPosition(), core::vector2di(3, 4));
}
