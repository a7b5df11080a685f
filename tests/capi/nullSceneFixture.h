// A null-driver device made through the C interface, with its scene manager seen through the
// engine's interface so that tests can make the objects whose exports they drive.
#ifndef QEL_TESTS_CAPI_NULL_SCENE_FIXTURE_H_INCLUDED
#define QEL_TESTS_CAPI_NULL_SCENE_FIXTURE_H_INCLUDED

#include "qelvanta-c.h"
#include "scene/ISceneManager.h"

#include <gtest/gtest.h>

//! A headless console device with the null driver, made through the C interface; logLevel < 0
//! keeps the default level.
inline QelDevice* headlessNullDevice(int logLevel = -1)
{
	QelCreationParameters p;
	qelDefaultCreationParameters(&p);
	p.deviceType = QEL_DEVICE_CONSOLE;
	p.driverType = QEL_DRIVER_NULL;
	if (logLevel >= 0)
		p.logLevel = static_cast<QelLogLevel>(logLevel);
	return CreateDeviceEx(&p, nullptr);
}

class NullSceneTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		QelDimension2du size{64, 48};
		Device = CreateDevice(QEL_DRIVER_NULL, &size, 32, false, false, false, nullptr);
		ASSERT_NE(Device, nullptr);
		Manager = reinterpret_cast<qel::scene::ISceneManager*>(DeviceGetSceneManager(Device));
	}
	void TearDown() override { EXPECT_TRUE(DeviceDrop(&Device)); }

	QelDevice* Device = nullptr;
	qel::scene::ISceneManager* Manager = nullptr;
};

#endif
