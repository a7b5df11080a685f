// A console device with the simple software driver renders headless (no terminal needed).
#include "qelvanta.h"

#include <gtest/gtest.h>

namespace qel
{
namespace
{

// Creates a console device with the software driver, draws a white square on a cleared frame and
// checks pixels in a screenshot of the frame buffer.
TEST(SoftwareDevice, ConsoleDeviceRendersHeadless)
{
	SQelvantaCreationParameters p;
	p.deviceType = DEVICE_CONSOLE;
	p.driverType = video::DRIVER_SOFTWARE;
	p.windowSize.set(40, 30);
	QelvantaDevice* device = createDeviceEx(p);
	ASSERT_NE(device, nullptr);
	video::IVideoDriver* driver = device->getVideoDriver();
	ASSERT_NE(driver, nullptr);
	EXPECT_EQ(driver->getDriverType(), video::DRIVER_SOFTWARE);
	ASSERT_TRUE(device->run());
	// Multiples of 8 this small survive a trip through five-bit colour channels unchanged.
	driver->beginScene(true, true, video::SColor(255, 8, 16, 24), video::SDriverWindowData(), 0);
	driver->draw2DRectangle(0xFFFFFFFF, core::recti(10, 10, 20, 20), 0);
	EXPECT_TRUE(driver->endScene());
	video::IImage* shot = driver->createScreenShot(video::Unknown, video::RenderTargetKind::FrameBuffer);
	ASSERT_NE(shot, nullptr);
	EXPECT_EQ(shot->getDimension(), core::dimension2du(40, 30));
	// The last pixel of the 40 x 30 frame lies outside the square and keeps the clear colour,
	// while (15, 15) lies inside it.
	EXPECT_EQ(shot->getPixel(39, 29).color, video::SColor(255, 8, 16, 24).color);
	EXPECT_EQ(shot->getPixel(15, 15).color, 0xFFFFFFFFu);
	shot->drop();
	device->drop();
}

} // end namespace
} // end namespace qel
