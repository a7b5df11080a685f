// The exports that do more than forward, driven through a fake device: a handle is the engine
// object itself, so an object made here works through the library's exports like one of its own.
#include "qelvanta-c.h"
#include "QelvantaDevice.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Puts a scripted C++ device behind a C handle and checks what the exports copy, forward and
// release. Data runs from the fake's fixed answers through an export into host records, or from a
// host callback through the receiver that the library installs on the fake. The callback counter
// and the record array are shared at file scope, so each test that uses them resets them first.
// Each test ends by dropping its device, which must happen while its local destroyed flag still
// exists.
class FakeDevice : public qel::QelvantaDevice
{
public:
	explicit FakeDevice(bool* destroyed) : Destroyed(destroyed) {}
	~FakeDevice() override { *Destroyed = true; }

	// Pad 0 has 10 buttons and a hat, pad 1 has 11 buttons and none, so a mixed-up record shows in
	// several fields. The list is cleared first because one test calls this repeatedly on the same
	// device.
	bool activateJoysticks(qel::core::array<qel::SJoystickInfo>& list) override
	{
		list.clear();
		for (qel::u8 i = 0; i < 2; ++i)
		{
			qel::SJoystickInfo info;
			info.joystick = i;
			info.name = i ? "second pad" : "first pad";
			if (i == 1 && longName)
				info.name = "a joystick whose name is longer than its record";
			info.buttons = 10u + i;
			info.axes = 4;
			info.povHat = i ? qel::SJoystickInfo::POV_HAT_ABSENT : qel::SJoystickInfo::POV_HAT_PRESENT;
			list.pushBack(info);
		}
		return true;
	}
	bool getGammaRamp(qel::f32& r, qel::f32& g, qel::f32& b, qel::f32& brightness, qel::f32& contrast) override
	{
		// These values are exact in binary floating point, so the test can compare them with plain
		// equality.
		r = 1.5f, g = 2.f, b = 2.5f, brightness = 0.25f, contrast = 0.75f;
		return true;
	}
	// Stores the bare pointer and takes no reference; tests read Receiver to see what the library
	// installed.
	void setEventReceiver(qel::IEventReceiver* receiver) override { Receiver = receiver; }
	qel::IEventReceiver* getEventReceiver() override { return Receiver; }

	bool run() override { return true; }
	void yield() override {}
	void sleep(qel::u32, bool) override {}
	qel::video::IVideoDriver* getVideoDriver() override { return nullptr; }
	qel::io::IFileSystem* getFileSystem() override { return nullptr; }
	qel::gui::IGUIEnvironment* getGUIEnvironment() override { return nullptr; }
	qel::scene::ISceneManager* getSceneManager() override { return nullptr; }
	qel::gui::ICursorControl* getCursorControl() override { return nullptr; }
	qel::ILogger* getLogger() override { return nullptr; }
	qel::video::IVideoModeList* getVideoModeList() override { return nullptr; }
	qel::IOSOperator* getOSOperator() override { return nullptr; }
	qel::ITimer* getTimer() override { return nullptr; }
	qel::IRandomizer* getRandomizer() const override { return nullptr; }
	void setRandomizer(qel::IRandomizer*) override {}
	qel::IRandomizer* createDefaultRandomizer() const override { return nullptr; }
	void setWindowCaption(const wchar_t*) override {}
	bool isWindowActive() const override { return false; }
	bool isWindowFocused() const override { return false; }
	bool isWindowMinimized() const override { return false; }
	bool isFullscreen() const override { return false; }
	qel::video::ColorFormat getColorFormat() const override { return qel::video::R5G6B5; }
	void closeDevice() override {}
	const qel::c8* getVersion() const override { return "fake"; }
	bool postEventFromUser(const qel::SEvent&) override { return false; }
	void setInputReceivingSceneManager(qel::scene::ISceneManager*) override {}
	void setResizable(bool) override {}
	void minimizeWindow() override {}
	void maximizeWindow() override {}
	void restoreWindow() override {}
	bool setGammaRamp(qel::f32, qel::f32, qel::f32, qel::f32, qel::f32) override { return false; }
	void clearSystemMessages() override {}
	qel::EDeviceType getType() const override { return qel::DEVICE_CONSOLE; }

	qel::IEventReceiver* Receiver = nullptr;
	bool longName = false;

private:
	bool* Destroyed;
};

QelDevice* handleOf(FakeDevice* device)
{
	// The cast to the base comes first because reinterpret_cast does not adjust addresses, and the
	// exports expect a handle to be the address of the QelvantaDevice part.
	return reinterpret_cast<QelDevice*>(static_cast<qel::QelvantaDevice*>(device));
}

// At file scope because the C callback receives only the event and has no argument for test state.
int calls = 0;

bool countingCallback(const QelEvent* event)
{
	++calls;
	// Absorbs user events only, so the test can tell that the result of OnEvent comes from here.
	return event->type == QEL_EVENT_USER;
}

// One record more than the fake has pads, which leaves a record that must stay untouched even at
// count 3.
QelJoystickInfo records[3];

} // end namespace

TEST(CapiFakeDevice, JoysticksFoundAreCopiedUpToTheHostsCount)
{
	bool destroyed = false;
	QelDevice* device = handleOf(new FakeDevice(&destroyed));
	// The number copied is the smaller of count and the two pads: 0 gives 0, 1 gives 1, 3 gives 2.
	const struct { uint32_t count; uint32_t copied; } cases[] = {{0, 0}, {1, 1}, {3, 2}};
	for (const auto& c : cases)
	{
		std::memset(records, 0, sizeof(records));
		// 99 is neither 10 nor 11 nor a cleared 0, so it survives only in records the export did
		// not write.
		for (QelJoystickInfo& r : records)
			r.buttons = 99;
		EXPECT_TRUE(DeviceActivateJoysticks(device, records, c.count));
		for (uint32_t i = 0; i < 3; ++i)
		{
			SCOPED_TRACE(testing::Message() << "count " << c.count << ", record " << i);
			if (i < c.copied)
			{
				EXPECT_EQ(records[i].joystick, i);
				EXPECT_EQ(records[i].buttons, 10u + i);
				EXPECT_EQ(records[i].axes, 4u);
				// In the C record a present hat reads as 0 and an absent one as 1, the reverse of
				// a flag.
				EXPECT_EQ(records[i].povHat, i ? 1 : 0);
				EXPECT_STREQ(records[i].name.text, i ? "second pad" : "first pad");
			}
			else
				EXPECT_EQ(records[i].buttons, 99u);
		}
	}
	// A null array is accepted even with a count of 5, and the result is still that of the device.
	EXPECT_TRUE(DeviceActivateJoysticks(device, nullptr, 5));

	// A long name is cut to the record and stays terminated.
	static_cast<FakeDevice*>(reinterpret_cast<qel::QelvantaDevice*>(device))->longName = true;
	// With no zero byte left in the records, the terminator that strlen finds must have been
	// written by the export.
	std::memset(records, 'x', sizeof(records));
	EXPECT_TRUE(DeviceActivateJoysticks(device, records, 2));
	EXPECT_EQ(std::strlen(records[1].name.text), sizeof(records[1].name.text) - 1);
	EXPECT_EQ(std::strncmp(records[1].name.text, "a joystick whose name", 21), 0);
	EXPECT_TRUE(DeviceDrop(&device));
	EXPECT_TRUE(destroyed);
}

TEST(CapiFakeDevice, ForwardingReceiverCallsTheCurrentCallback)
{
	bool destroyed = false;
	FakeDevice* fake = new FakeDevice(&destroyed);
	QelDevice* device = handleOf(fake);
	calls = 0;
	DeviceSetEventReceiver(device, countingCallback);
	// Asserted, not just expected, since the pointer is called through below.
	ASSERT_NE(fake->Receiver, nullptr);
	// Kept separately because fake->Receiver becomes null later, while this same object is called
	// once more.
	qel::IEventReceiver* forwarding = fake->Receiver;
	qel::SEvent event;
	std::memset(&event, 0, sizeof(event));
	event.type = qel::EVENT_USER;
	EXPECT_TRUE(forwarding->OnEvent(event));
	event.type = qel::EVENT_MOUSE;
	EXPECT_FALSE(forwarding->OnEvent(event));
	// Both events reached the callback; the mouse event was counted but not absorbed.
	EXPECT_EQ(calls, 2);

	// Without a callback the device gets no receiver, and the one it had absorbs nothing.
	DeviceSetEventReceiver(device, nullptr);
	EXPECT_EQ(fake->Receiver, nullptr);
	// The callback is shared by all devices, so it can be asked for without a device handle.
	EXPECT_EQ(DeviceGetEventReceiver(nullptr), nullptr);
	event.type = qel::EVENT_USER;
	EXPECT_FALSE(forwarding->OnEvent(event));
	EXPECT_EQ(calls, 2);
	EXPECT_TRUE(DeviceDrop(&device));
}

TEST(CapiFakeDevice, DropReleasesOneReferenceAndClearsOnlyOnDestruction)
{
	bool destroyed = false;
	FakeDevice* fake = new FakeDevice(&destroyed);
	// Raises the count to 2: the first drop leaves 1, returns false and keeps the variable; the
	// second destroys the device, returns true and nulls it.
	fake->grab();
	QelDevice* device = handleOf(fake);
	QelDevice* const held = device;
	EXPECT_FALSE(DeviceDrop(&device));
	EXPECT_EQ(device, held);
	EXPECT_FALSE(destroyed);
	EXPECT_EQ(fake->getReferenceCount(), 1);
	EXPECT_TRUE(DeviceDrop(&device));
	EXPECT_EQ(device, nullptr);
	EXPECT_TRUE(destroyed);
	// The variable is null by now, so a repeated drop does nothing and returns false.
	EXPECT_FALSE(DeviceDrop(&device));
}

TEST(CapiFakeDevice, OutParametersAndUserDataReachTheObject)
{
	bool destroyed = false;
	FakeDevice* fake = new FakeDevice(&destroyed);
	QelDevice* device = handleOf(fake);
	float v[5] = {};
	EXPECT_TRUE(DeviceGetGammaRamp(device, &v[0], &v[1], &v[2], &v[3], &v[4]));
	EXPECT_EQ(v[0], 1.5f);
	EXPECT_EQ(v[4], 0.75f);
	int marker = 0;
	DeviceSetUserData(device, &marker);
	// Read from the C++ object as well as through the export, which shows that both sides share
	// one pointer.
	EXPECT_EQ(fake->getUserData(), &marker);
	EXPECT_EQ(DeviceGetUserData(device), &marker);
	EXPECT_STREQ(DeviceGetVersion(device), "fake");
	EXPECT_TRUE(DeviceDrop(&device));
}
