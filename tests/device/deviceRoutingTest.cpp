// Event routing through the device base: order and absorption, the input-receiving scene
// manager, receiver changes, multiple clicks, randomizer ownership and the release order.
#include "device/deviceTestSupport.h"
#include "IOSOperator.h"
#include "gui/ICursorControl.h"
#include "os/CTimer.h"
#include "os/SDefaultRandomizer.h"
#include "os/qelLog.h"
#include "os/qelRandom.h"
#include "video/CVideoModeList.h"
#include "video/CNullDriver.h"
#include <gtest/gtest.h>

using namespace qel;
using namespace qeltest;

namespace
{
// One vector type serves both for the order in which an event passes its stations and for lists of
// log lines, so either can be compared with a braced list.
typedef std::vector<std::string> Trace;

//! A device with a recording GUI environment and scene manager behind a recording receiver.
struct RoutingFixture : testing::Test
{
	Trace trace;
	RecordingReceiver receiver;
	// Made with one reference that the device takes over in SetUp, so the test classes here drop
	// the device and not the doubles.
	RecordingGUI* gui = new RecordingGUI;
	RecordingScene* scene = new RecordingScene;
	TestDevice* device = nullptr;

	void SetUp() override
	{
		// The three doubles append to the same vector; that is what makes their relative order
		// visible.
		receiver.trace = &trace;
		gui->trace = &trace;
		scene->trace = &trace;
		SQelvantaCreationParameters p;
		p.eventReceiver = &receiver;
		// The receiver has to be in the parameters at this point, because the version line is
		// logged during creation and a later test expects it in receiver.logs.
		device = new TestDevice(p);
		// Plain assignment without a grab: the reference from new becomes the device's own and
		// goes away with it.
		device->GUIEnvironment = gui;
		device->SceneManager = scene;
	}
	// Runs before the fixture's members are destroyed, so the receiver and the trace still exist
	// while the device releases its services.
	void TearDown() override { device->drop(); }
};
} // namespace

// Posts the same user event under four absorption settings. The trace tells who was asked, the
// return value whether somebody took the event.
TEST_F(RoutingFixture, ReceiverThenGUIThenSceneUntilAbsorbed)
{
	struct Case
	{
		bool receiverAbsorbs, guiAbsorbs, sceneAbsorbs;
		Trace expected;
		bool absorbed;
	};
	// In the first two rows the trace is the same and the scene's answer decides the result. In
	// the third the GUI absorbs, so the trace stops at "gui" and the result is true although the
	// scene would have declined.
	const Case cases[] = {
		{false, false, false, {"receiver", "gui", "scene"}, false},
		{false, false, true, {"receiver", "gui", "scene"}, true},
		{false, true, false, {"receiver", "gui"}, true},
		{true, false, false, {"receiver"}, true},
	};
	for (const Case& c : cases)
	{
		// The trace is shared by the rows; without clearing it a row would also see the names of
		// the rows before it.
		trace.clear();
		receiver.absorbAll = c.receiverAbsorbs;
		gui->absorb = c.guiAbsorbs;
		scene->absorb = c.sceneAbsorbs;
		EXPECT_EQ(device->postEventFromUser(userEvent(1, 2)), c.absorbed);
		EXPECT_EQ(trace, c.expected);
	}

	// Without a user receiver the event starts at the GUI.
	trace.clear();
	// The receiver still absorbs from the last row. If it were asked despite being removed, the
	// trace would read "receiver" and end there.
	gui->absorb = false;
	scene->absorb = false;
	device->setEventReceiver(nullptr);
	device->postEventFromUser(userEvent(1, 2));
	EXPECT_EQ(trace, (Trace{"gui", "scene"}));
}

TEST_F(RoutingFixture, InputReceivingSceneManagerReplacesTheOwnOne)
{
	// The test keeps the reference from new, and the device adds its own when it is set: hence the
	// count of 2.
	RecordingScene* other = new RecordingScene;
	other->trace = &trace;
	other->name = "other";
	device->setInputReceivingSceneManager(other);
	EXPECT_EQ(other->getReferenceCount(), 2);
	device->postEventFromUser(userEvent(1, 2));
	// "scene" is missing here: while another manager is set, the device's own one does not see the
	// event.
	EXPECT_EQ(trace, (Trace{"receiver", "gui", "other"}));

	// Setting the same one again keeps exactly one reference.
	device->setInputReceivingSceneManager(other);
	EXPECT_EQ(other->getReferenceCount(), 2);

	trace.clear();
	// Null gives back the device's reference and returns input to the device's own scene manager.
	device->setInputReceivingSceneManager(nullptr);
	EXPECT_EQ(other->getReferenceCount(), 1);
	device->postEventFromUser(userEvent(1, 2));
	EXPECT_EQ(trace, (Trace{"receiver", "gui", "scene"}));
	other->drop();
}

// One call has to redirect three things: the device's event routing, the shared logger and the GUI
// environment, which keeps a receiver pointer of its own.
TEST_F(RoutingFixture, SetEventReceiverRedirectsLoggerAndGUI)
{
	RecordingReceiver next;
	device->setEventReceiver(&next);
	EXPECT_EQ(device->getEventReceiver(), &next);
	EXPECT_EQ(gui->userReceiver, &next);
	os::log("where does it go");
	EXPECT_EQ(next.logs, Trace{"where does it go"});
	// The old receiver keeps just the line from creation, so the new log line was moved and not
	// sent to both.
	EXPECT_EQ(receiver.logs, Trace{"Qelvanta Engine version 1.8.6"});

	device->postEventFromUser(userEvent(3, 4));
	ASSERT_EQ(next.events.size(), 1u);
	EXPECT_EQ(next.events[0].user.data2, 4);
	// The local receiver dies with this test body while the device lives until TearDown, so the
	// device must point back at the fixture's receiver first.
	device->setEventReceiver(&receiver);
}

TEST_F(RoutingFixture, RandomizerOwnership)
{
	// A borrowed pointer: the getter adds no reference, so it is not dropped here.
	IRandomizer* own = device->getRandomizer();
	ASSERT_NE(own, nullptr);
	IRandomizer* created = device->createDefaultRandomizer();
	EXPECT_EQ(created->getReferenceCount(), 1);
	EXPECT_NE(created, own);

	// Seeding with 1 first makes the reset below visible; otherwise the sequence might already
	// stand at the default seed.
	created->reset(1);
	device->setRandomizer(created);
	EXPECT_EQ(created->getReferenceCount(), 2);
	EXPECT_EQ(device->getRandomizer(), created);
	IRandomizer* fresh = device->createDefaultRandomizer();  // resets the shared seed
	const s32 afterDefault = created->rand();
	// Repeats the reset and draws again: the same number means that the draw above was the first
	// one after the default seed.
	os::Random::reset(os::Random::DEFAULT_SEED);
	EXPECT_EQ(afterDefault, os::Random::rand());
	EXPECT_NE(afterDefault, 40692);  // not the sequence of seed 1
	fresh->drop();
	// Null is accepted as a value: the device gives up its reference and then has no randomizer,
	// leaving the count at the test's own 1.
	device->setRandomizer(nullptr);
	EXPECT_EQ(device->getRandomizer(), nullptr);
	EXPECT_EQ(created->getReferenceCount(), 1);
	created->drop();
}

TEST(DeviceClicks, SuccessivePressesBecomeDoubleAndTripleClicks)
{
	// Replaces the real time source, so the gaps between presses are exact; its destructor resets
	// the clock at the end.
	FakeClock clock;
	// One press: afterMs is the time that passes before it, posted the mouse events expected from
	// it apart from the release.
	struct Press
	{
		EMouseEvent kind;
		s32 x, y;
		u32 afterMs;
		std::vector<EMouseEvent> posted;
	};
	struct Case
	{
		const char* name;
		std::vector<Press> presses;
	};
	// The limits are tested from both sides: 499 ms still makes a double click, 500 does not, and
	// 3 pixels are near enough, 4 are not. A fourth quick press starts over as a single one. In
	// the last case the 32-bit difference of the two x values would wrap to 1 and look like a
	// neighbouring pixel.
	const Case cases[] = {
		{"four quick presses",
			{{MOUSE_LEFT_DOWN, 10, 10, 0, {MOUSE_LEFT_DOWN}},
				{MOUSE_LEFT_DOWN, 10, 10, 100, {MOUSE_LEFT_DOWN, MOUSE_LEFT_DOUBLE}},
				{MOUSE_LEFT_DOWN, 10, 10, 100, {MOUSE_LEFT_DOWN, MOUSE_LEFT_TRIPLE}},
				{MOUSE_LEFT_DOWN, 10, 10, 100, {MOUSE_LEFT_DOWN}}}},
		{"moved 3 then 4 pixels",
			{{MOUSE_RIGHT_DOWN, 10, 10, 0, {MOUSE_RIGHT_DOWN}},
				{MOUSE_RIGHT_DOWN, 13, 7, 10, {MOUSE_RIGHT_DOWN, MOUSE_RIGHT_DOUBLE}},
				{MOUSE_RIGHT_DOWN, 17, 7, 10, {MOUSE_RIGHT_DOWN}}}},
		{"too slow",
			{{MOUSE_MIDDLE_DOWN, 0, 0, 0, {MOUSE_MIDDLE_DOWN}},
				{MOUSE_MIDDLE_DOWN, 0, 0, 500, {MOUSE_MIDDLE_DOWN}},
				{MOUSE_MIDDLE_DOWN, 0, 0, 499, {MOUSE_MIDDLE_DOWN, MOUSE_MIDDLE_DOUBLE}}}},
		{"other button between",
			{{MOUSE_LEFT_DOWN, 5, 5, 0, {MOUSE_LEFT_DOWN}},
				{MOUSE_RIGHT_DOWN, 5, 5, 10, {MOUSE_RIGHT_DOWN}},
				{MOUSE_LEFT_DOWN, 5, 5, 10, {MOUSE_LEFT_DOWN}}}},
		{"far apart does not overflow",
			{{MOUSE_LEFT_DOWN, 2147483647, 0, 0, {MOUSE_LEFT_DOWN}},
				{MOUSE_LEFT_DOWN, -2147483647 - 1, 0, 10, {MOUSE_LEFT_DOWN}}}},
	};
	for (const Case& c : cases)
	{
		RecordingReceiver receiver;
		// Absorbing the press does not suppress the double or triple click: both are still
		// expected after a receiver that returns true.
		receiver.absorbAll = true;
		SQelvantaCreationParameters p;
		p.eventReceiver = &receiver;
		TestDevice* device = new TestDevice(p);
		EXPECT_EQ(device->getDoubleClickTime(), 500u);
		for (const Press& press : c.presses)
		{
			FakeClock::now() += press.afterMs;
			receiver.events.clear();
			device->postMouseEvent(mouseEvent(press.kind, press.x, press.y));
			// A release or a move never counts as a click.
			device->postMouseEvent(mouseEvent(static_cast<EMouseEvent>(press.kind + 3), press.x, press.y));
			// The event sent as kind + 3 is filtered out again below, which relies on each release
			// value lying three above its press.
			std::vector<EMouseEvent> posted;
			for (const SEvent& e : receiver.events)
				if (e.mouse.kind != press.kind + 3)
				{
					posted.push_back(e.mouse.kind);
					// A double or triple click carries the position of the press that completed
					// it.
					EXPECT_EQ(e.mouse.x, press.x);
				}
			EXPECT_EQ(posted, press.posted) << c.name;
		}
		device->drop();
	}
}

TEST(DeviceGamma, RampsAndReadBack)
{
	u16 ramp[256];
	// With gamma 1 entry i is i * 257, which maps 0..255 exactly onto 0..65535: 128 gives 32896.
	CQelDeviceStub::calculateGammaRamp(ramp, 1.0f, 0.0f, 0.0f);
	EXPECT_EQ(ramp[0], 0);
	EXPECT_EQ(ramp[1], 257);
	EXPECT_EQ(ramp[128], 32896);
	EXPECT_EQ(ramp[255], 65535);

	// Brightness shifts every entry by b * 16383.75 and clamps at the top.
	CQelDeviceStub::calculateGammaRamp(ramp, 1.0f, 0.5f, 0.0f);
	// 0.5 * 16383.75 is 8191.875, and the fraction is cut off.
	EXPECT_EQ(ramp[0], 8191);
	EXPECT_EQ(ramp[255], 65535);

	// Gamma 2.2 reads back as roughly 2.2 (the read-back divides by 256, the ramp by 255).
	CQelDeviceStub::calculateGammaRamp(ramp, 2.2f, 0.0f, 0.0f);
	EXPECT_NEAR(CQelDeviceStub::calculateGammaFromRamp(ramp), 2.2f, 0.1f);
	EXPECT_GT(ramp[64], 64 * 257);  // 1/2.2 brightens the mid tones

	// Contrast 2 makes the scale infinite and larger values make it negative: the entries clamp.
	for (const f32 contrast : {2.0f, 3.0f})
	{
		CQelDeviceStub::calculateGammaRamp(ramp, 1.0f, 0.0f, contrast);
		for (u32 i = 0; i < 256; ++i)
			EXPECT_TRUE(ramp[i] == 0 || ramp[i] == 65535) << contrast << " " << i;
	}

	// A ramp without usable entries reads back as gamma 1.
	for (u16& entry : ramp)
		entry = 65535;
	// The ramp now holds nothing but the two extremes. These say nothing about gamma, since 0 and
	// 1 stay the same under every positive exponent.
	ramp[0] = 0;
	EXPECT_FLOAT_EQ(CQelDeviceStub::calculateGammaFromRamp(ramp), 1.0f);

	// The device base itself has no display gamma.
	SQelvantaCreationParameters p;
	TestDevice* device = new TestDevice(p);
	f32 r, g, b, br, co;
	EXPECT_FALSE(device->setGammaRamp(1, 1, 1, 0, 0));
	EXPECT_FALSE(device->getGammaRamp(r, g, b, br, co));
	core::array<SJoystickInfo> joysticks;
	EXPECT_FALSE(device->activateJoysticks(joysticks));
	device->drop();
}

namespace
{
// Service doubles that log their own release: the order of the lines is the release order,
// and their arrival at the receiver shows that the logger outlives them all.
struct ReleasedDriver : video::CNullDriver
{
	ReleasedDriver() : video::CNullDriver(0, core::dimension2du(0, 0)) {}
	~ReleasedDriver() override { os::log("driver"); }
};
struct ReleasedGUI : RecordingGUI
{
	~ReleasedGUI() override { os::log("gui"); }
};
struct ReleasedScene : RecordingScene
{
	// The name is a parameter because one test uses two of these, and their release lines must
	// differ.
	explicit ReleasedScene(const char* n) { name = n; }
	~ReleasedScene() override { os::log(name.c_str()); }
};
struct ReleasedModes : video::CVideoModeList
{
	~ReleasedModes() override { os::log("video modes"); }
};
struct ReleasedTimer : CTimer
{
	~ReleasedTimer() override { os::log("timer"); }
};
struct ReleasedRandomizer : SDefaultRandomizer
{
	~ReleasedRandomizer() override { os::log("randomizer"); }
};
// Only the destructor matters here; the other members give the smallest answers that make the
// class concrete.
struct ReleasedOperator : IOSOperator
{
	core::stringc text;
	const core::stringc& getOperatingSystemVersion() const override { return text; }
	void copyToClipboard(const c8*) const override {}
	const c8* getTextFromClipboard() const override { return nullptr; }
	bool getProcessorSpeedMHz(u32*) const override { return false; }
	bool getSystemMemory(u32*, u32*) const override { return false; }
	~ReleasedOperator() override { os::log("os operator"); }
};
struct ReleasedCursor : gui::ICursorControl
{
	// A member because getPosition returns a reference.
	core::vector2di position;
	void setVisible(bool) override {}
	bool isVisible() const override { return true; }
	void setPosition(const core::vector2df&) override {}
	void setPosition(f32, f32) override {}
	void setPosition(const core::vector2di&) override {}
	void setPosition(s32, s32) override {}
	const core::vector2di& getPosition() override { return position; }
	core::vector2df getRelativePosition() override { return core::vector2df(); }
	void setReferenceRect(core::recti*) override {}
	void setActiveIcon(gui::ECursorIcon) override {}
	gui::ECursorIcon getActiveIcon() const override { return gui::CURSOR_ICON_ARROW; }
	gui::ECursorIcon addIcon(const gui::SCursorSprite&) override { return gui::CURSOR_ICON_ARROW; }
	void changeIcon(gui::ECursorIcon, const gui::SCursorSprite&) override {}
	core::dimension2di getSupportedIconSize() const override { return core::dimension2di(); }
	void setPlatformBehavior(gui::ECursorPlatformBehavior) override {}
	gui::ECursorPlatformBehavior getPlatformBehavior() const override { return gui::CURSOR_PLATFORM_BEHAVIOR_NONE; }
	~ReleasedCursor() override { os::log("cursor"); }
};
} // namespace

TEST(DeviceRelease, ServicesGoInOrderAndTheLoggerLast)
{
	RecordingReceiver receiver;
	SQelvantaCreationParameters p;
	p.eventReceiver = &receiver;
	TestDevice* device = new TestDevice(p);

	// Swap each service the base created for a double that reports its release.
	device->VideoModeList->drop();
	// The pointer is simply overwritten, so the base's own object had to be dropped before, or it
	// would leak.
	device->VideoModeList = new ReleasedModes;
	device->Timer->drop();
	device->Timer = new ReleasedTimer;
	IRandomizer* randomizer = new ReleasedRandomizer;
	device->setRandomizer(randomizer);
	// The setter took a reference of its own. Dropping this one leaves the device as the last
	// owner, so the destructor runs during the device's release.
	randomizer->drop();
	// This pointer and the ones assigned directly below take over the reference from new, so no
	// drop follows them.
	device->VideoDriver = new ReleasedDriver;
	device->GUIEnvironment = new ReleasedGUI;
	device->SceneManager = new ReleasedScene("scene manager");
	scene::ISceneManager* input = new ReleasedScene("input scene manager");
	device->setInputReceivingSceneManager(input);
	input->drop();
	device->CursorControl = new ReleasedCursor;
	device->Operator = new ReleasedOperator;

	// Removes the version line from creation, leaving the release lines alone in the list.
	receiver.logs.clear();
	device->drop();
	EXPECT_EQ(receiver.logs, (Trace{"video modes", "gui", "driver", "scene manager", "input scene manager", "cursor",
		"os operator", "randomizer", "timer"}));
	// The device held the last reference to the logger, so the global sink is empty again.
	EXPECT_EQ(os::getLogSink(), nullptr);
}
