// Device creation: choice of device, discarding without the requested driver, the version line
// and warning, the logger shared by two devices.
#include "device/deviceTestSupport.h"
#include "device/qelServices.h"
#include "os/qelLog.h"
#include "qelvanta.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace qel;
using qeltest::RecordingReceiver;

namespace
{
SQelvantaCreationParameters consoleParams(video::EDriverType driver, IEventReceiver* receiver)
{
	SQelvantaCreationParameters p;
	p.deviceType = DEVICE_CONSOLE;
	p.driverType = driver;
	p.eventReceiver = receiver;
	return p;
}

bool contains(const std::vector<std::string>& logs, const std::string& line)
{
	for (const std::string& l : logs)
		if (l == line)
			return true;
	return false;
}
} // namespace

TEST(DeviceCreation, ParameterDefaults)
{
	const SQelvantaCreationParameters p;
	EXPECT_EQ(p.deviceType, DEVICE_BEST);
	EXPECT_EQ(p.driverType, video::DRIVER_TAVRINE);
	EXPECT_EQ(p.windowSize, core::dimension2du(800, 600));
	EXPECT_EQ(p.bits, 16);
	EXPECT_EQ(p.depthBits, 16);
	EXPECT_TRUE(p.doubleBuffer);
	EXPECT_TRUE(p.usePerformanceTimer);
	EXPECT_EQ(p.logLevel, LOG_INFORMATION);
	EXPECT_STREQ(p.sdkVersion, "1.8.6");
	EXPECT_EQ(p.eventReceiver, nullptr);
	EXPECT_EQ(p.windowId, nullptr);
}

TEST(DeviceCreation, ConsoleWithTheNullDriverRequest)
{
	RecordingReceiver receiver;
	SQelvantaCreationParameters p = consoleParams(video::DRIVER_NULL, &receiver);
	p.fullscreen = true;
	QelvantaDevice* device = createDeviceEx(p);
	ASSERT_NE(device, nullptr);
	EXPECT_EQ(device->getType(), DEVICE_CONSOLE);
	EXPECT_EQ(device->getReferenceCount(), 1);
	EXPECT_STREQ(device->getVersion(), "1.8.6");
	EXPECT_TRUE(device->isFullscreen());
	EXPECT_EQ(device->getColorFormat(), video::R5G6B5);
	EXPECT_EQ(device->getEventReceiver(), &receiver);
	EXPECT_NE(device->getTimer(), nullptr);
	EXPECT_NE(device->getLogger(), nullptr);
	EXPECT_NE(device->getRandomizer(), nullptr);
	EXPECT_NE(device->getVideoModeList(), nullptr);
	EXPECT_NE(device->getCursorControl(), nullptr);
	EXPECT_NE(device->getFileSystem(), nullptr);
	EXPECT_EQ(device->getOSOperator(), nullptr);  // the console device has none
	EXPECT_NE(device->getGUIEnvironment(), nullptr);
	EXPECT_NE(device->getSceneManager(), nullptr);  // made over the null driver
	EXPECT_EQ(receiver.logs, std::vector<std::string>{"Qelvanta Engine version 1.8.6"});
	EXPECT_EQ(os::getLogSink(), device->getLogger());
	device->drop();
	EXPECT_EQ(os::getLogSink(), nullptr);
}

TEST(DeviceCreation, DeviceTypeChoice)
{
	struct Case
	{
		s32 deviceType;
		bool created;
	};
	// Without a display the X11 device is silently null and DEVICE_BEST falls back to the
	// console (the X11 tests cover the case with a display).
	const char* display = std::getenv("DISPLAY");
	const std::string savedDisplay = display ? display : "";
	unsetenv("DISPLAY");
	const Case cases[] = {
		{DEVICE_WINDOWS, false}, {DEVICE_X11, false}, {3, false}, {5, false}, {DEVICE_CONSOLE, true},
		{DEVICE_BEST, true}, {8, false},
	};
	for (const Case& c : cases)
	{
		RecordingReceiver receiver;
		SQelvantaCreationParameters p = consoleParams(video::DRIVER_NULL, &receiver);
		p.deviceType = static_cast<EDeviceType>(c.deviceType);
		QelvantaDevice* device = createDeviceEx(p);
		EXPECT_EQ(device != nullptr, c.created) << c.deviceType;
		if (device)
		{
			EXPECT_EQ(device->getType(), DEVICE_CONSOLE);
			device->drop();
		}
		else
			EXPECT_TRUE(receiver.logs.empty()) << c.deviceType;  // silently null
	}
	if (display)
		setenv("DISPLAY", savedDisplay.c_str(), 1);
}

TEST(DeviceCreation, MissingDriverDiscardsTheDevice)
{
	struct Case
	{
		s32 driverType;
		const c8* line;  // the error it logs
	};
	const Case cases[] = {
		{video::DRIVER_OPENGL, "The console device cannot use hardware drivers yet."},
		{9, "Unable to create video driver of unknown type."},
	};
	for (const Case& c : cases)
	{
		RecordingReceiver receiver;
		QelvantaDevice* device = createDeviceEx(consoleParams(static_cast<video::EDriverType>(c.driverType), &receiver));
		EXPECT_EQ(device, nullptr) << c.driverType;
		EXPECT_TRUE(contains(receiver.logs, c.line)) << c.line;
		EXPECT_EQ(os::getLogSink(), nullptr);  // the discarded device released its logger
	}
}

TEST(DeviceCreation, VersionMismatchWarnsAndStillCreates)
{
	const std::string expected = "Warning: The library version of the Qelvanta Engine (1.8.6) does not match the "
		"version the application was compiled with (1.8.5). This may cause problems.";
	RecordingReceiver receiver;
	SQelvantaCreationParameters p = consoleParams(video::DRIVER_NULL, &receiver);
	p.sdkVersion = "1.8.5";
	QelvantaDevice* device = createDeviceEx(p);
	ASSERT_NE(device, nullptr);
	EXPECT_EQ(receiver.logs, (std::vector<std::string>{"Qelvanta Engine version 1.8.6", expected}));
	device->drop();

	// A missing version text is a mismatch too, not a crash; the level filter applies.
	RecordingReceiver quiet;
	p = consoleParams(video::DRIVER_NULL, &quiet);
	p.sdkVersion = nullptr;
	p.logLevel = LOG_WARNING;
	device = createDeviceEx(p);
	ASSERT_NE(device, nullptr);
	ASSERT_EQ(quiet.logs.size(), 1u);
	EXPECT_NE(quiet.logs[0].find("compiled with (). This"), std::string::npos);
	EXPECT_EQ(device->getLogger()->getLogLevel(), LOG_WARNING);
	device->drop();
}

TEST(DeviceCreation, CreateDeviceFillsTheSevenFields)
{
	// With a driver that no device can make the device is discarded; the receiver still saw
	// creation. (A driver type outside the known ones, so a display or GL stack changes nothing.)
	RecordingReceiver receiver;
	EXPECT_EQ(createDevice(static_cast<video::EDriverType>(9), core::dimension2du(320, 200), 32, false, true, true,
				  &receiver),
		nullptr);
	EXPECT_TRUE(contains(receiver.logs, "Qelvanta Engine version 1.8.6"));

	// Each of the seven fields lands in its own place, the others keep the defaults; in each of
	// three runs another flag is set, so that no field can stand in for another.
	const SQelvantaCreationParameters defaults;
	for (u32 k = 0; k < 3; ++k)
	{
		SCOPED_TRACE(k);
		const bool on = k == 1;
		const core::dimension2du size(on ? 320 : 200 + k, on ? 200 : 320);
		const SQelvantaCreationParameters p = creationParametersFor(on ? video::DRIVER_TAVRINE : video::DRIVER_NULL,
			size, on ? 32 : 24, k == 0, k == 1, k == 2, on ? &receiver : nullptr);
		EXPECT_EQ(p.driverType, on ? video::DRIVER_TAVRINE : video::DRIVER_NULL);
		EXPECT_EQ(p.windowSize, size);
		EXPECT_EQ(p.bits, on ? 32 : 24);
		EXPECT_EQ(p.fullscreen, k == 0);
		EXPECT_EQ(p.stencilBuffer, k == 1);
		EXPECT_EQ(p.vsync, k == 2);
		EXPECT_EQ(p.eventReceiver, on ? &receiver : nullptr);
		EXPECT_EQ(p.deviceType, defaults.deviceType);
		EXPECT_EQ(p.antiAlias, defaults.antiAlias);
		EXPECT_EQ(p.logLevel, defaults.logLevel);
	}
}

TEST(DeviceCreation, DriverSupport)
{
	for (s32 type = -1; type <= 5; ++type)
		EXPECT_EQ(isDriverSupported(static_cast<video::EDriverType>(type)), type >= 0 && type <= 3) << type;
}

TEST(DeviceCreation, TwoDevicesShareOneLogger)
{
	RecordingReceiver first;
	RecordingReceiver second;
	QelvantaDevice* a = createDeviceEx(consoleParams(video::DRIVER_NULL, &first));
	QelvantaDevice* b = createDeviceEx(consoleParams(video::DRIVER_NULL, &second));
	ASSERT_TRUE(a && b);
	EXPECT_EQ(a->getLogger(), b->getLogger());
	EXPECT_EQ(a->getLogger()->getReferenceCount(), 2);
	EXPECT_EQ(second.logs, std::vector<std::string>{"Qelvanta Engine version 1.8.6"});

	os::log("to the newest");
	EXPECT_EQ(first.logs.size(), 1u);
	EXPECT_EQ(second.logs.back(), "to the newest");

	// Destroying the first device keeps the logger, still reporting to the second receiver.
	a->drop();
	EXPECT_EQ(os::getLogSink(), b->getLogger());
	os::log("after the first");
	EXPECT_EQ(second.logs.back(), "after the first");
	b->drop();
	EXPECT_EQ(os::getLogSink(), nullptr);

	// Destroying the newest first hands the logger back to the older device's receiver instead
	// of leaving it pointing at a receiver that may be gone.
	RecordingReceiver third;
	RecordingReceiver fourth;
	QelvantaDevice* c = createDeviceEx(consoleParams(video::DRIVER_NULL, &third));
	QelvantaDevice* d = createDeviceEx(consoleParams(video::DRIVER_NULL, &fourth));
	d->drop();
	os::log("back to the older");
	EXPECT_EQ(third.logs.back(), "back to the older");
	c->drop();
	EXPECT_EQ(os::getLogSink(), nullptr);
}
