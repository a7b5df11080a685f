// Joysticks of the Linux joystick interface, fed with recorded events through a port double:
// the descriptions, axis order and values, buttons, the hat as point of view, and a joystick
// that goes away.
#include "device/deviceTestSupport.h"
#include "device/joystickLinux.h"
#include "device/x11TestSupport.h"
#include <gtest/gtest.h>
#include <linux/input.h>

using namespace qel;
using qeltest::RecordingReceiver;

namespace
{
SJoystickEvent axis(u8 number, s16 value, bool init = false)
{
	return SJoystickEvent{0, value, static_cast<u8>(JOYSTICK_EVENT_AXIS | (init ? u32(JOYSTICK_EVENT_INIT) : 0u)), number};
}
SJoystickEvent button(u8 number, bool down)
{
	return SJoystickEvent{0, static_cast<s16>(down ? 1 : 0), JOYSTICK_EVENT_BUTTON, number};
}

SJoystickDescription describe(const char* name, std::initializer_list<u8> axes, u32 buttons)
{
	SJoystickDescription d;
	d.name = name;
	d.axes = static_cast<u32>(axes.size());
	d.buttons = buttons;
	u32 i = 0;
	for (u8 code : axes)
		d.axisMap[i++] = code;
	return d;
}

struct JoystickFixture : ::testing::Test
{
	std::map<u32, qeltest::RecordedJoystickPort::Joystick> joysticks;
	RecordingReceiver receiver;
	qeltest::TestDevice* device = nullptr;

	void SetUp() override
	{
		SQelvantaCreationParameters p;
		p.eventReceiver = &receiver;
		device = new qeltest::TestDevice(p);
		// A pad with a hat between its axes and a rudder, and a one-axis stick after a gap.
		joysticks[0].description = describe("Pad", {ABS_X, ABS_Y, ABS_HAT0X, ABS_HAT0Y, ABS_RZ}, 4);
		joysticks[2].description = describe("Stick", {ABS_X}, 1);
	}
	void TearDown() override { device->drop(); }

	std::vector<SEvent> polled(CJoystickSupport& support)
	{
		receiver.events.clear();
		support.poll(*device);
		return receiver.events;
	}
};
} // namespace

TEST_F(JoystickFixture, DescribesTheJoysticksFound)
{
	CJoystickSupport support(new qeltest::RecordedJoystickPort(&joysticks));
	core::array<SJoystickInfo> infos;
	infos.pushBack(SJoystickInfo());
	support.activate(infos);
	ASSERT_EQ(infos.size(), 2u);
	EXPECT_EQ(infos[0].joystick, 0);
	EXPECT_STREQ(infos[0].name.c_str(), "Pad");
	EXPECT_EQ(infos[0].axes, 3u);
	EXPECT_EQ(infos[0].buttons, 4u);
	EXPECT_EQ(infos[0].povHat, SJoystickInfo::POV_HAT_PRESENT);
	EXPECT_EQ(infos[1].joystick, 2);
	EXPECT_EQ(infos[1].axes, 1u);
	EXPECT_EQ(infos[1].povHat, SJoystickInfo::POV_HAT_ABSENT);
	EXPECT_NE(std::find(receiver.logs.begin(), receiver.logs.end(), "Found joystick 0, 3 axes, 4 buttons 'Pad'"),
		receiver.logs.end());

	// Activating again starts over.
	support.activate(infos);
	EXPECT_EQ(infos.size(), 2u);
	EXPECT_EQ(support.getCount(), 2u);
}

TEST_F(JoystickFixture, PollsAxesButtonsAndHat)
{
	CJoystickSupport support(new qeltest::RecordedJoystickPort(&joysticks));
	core::array<SJoystickInfo> infos;
	support.activate(infos);
	joysticks[0].events = {axis(0, 0, true), axis(1, 0, true), button(1, true), button(3, true), axis(0, 32767),
		axis(1, -32767), axis(4, -32768), axis(2, 1), axis(3, -1)};
	joysticks[2].events = {axis(0, 16384)};

	std::vector<SEvent> events = polled(support);
	ASSERT_EQ(events.size(), 2u);
	const SEvent::SJoystick& pad = events[0].joystick;
	EXPECT_EQ(events[0].type, EVENT_JOYSTICK);
	EXPECT_EQ(pad.joystick, 0);
	EXPECT_EQ(pad.buttonStates, 0xau);
	EXPECT_EQ(pad.axis[SEvent::SJoystick::AXIS_X], 32767);
	EXPECT_EQ(pad.axis[SEvent::SJoystick::AXIS_Y], -32767);
	EXPECT_EQ(pad.axis[SEvent::SJoystick::AXIS_Z], -32768);  // the rudder, third axis that is no hat
	EXPECT_EQ(pad.axis[SEvent::SJoystick::AXIS_R], 0);
	EXPECT_EQ(pad.pov, 4500);  // up and right
	const SEvent::SJoystick& stick = events[1].joystick;
	EXPECT_EQ(stick.joystick, 1);  // position in the list, not the device number
	EXPECT_EQ(stick.axis[SEvent::SJoystick::AXIS_X], 16384);
	EXPECT_EQ(stick.pov, 65535);  // no hat

	// State persists between polls; a released button clears its bit.
	joysticks[0].events = {button(1, false)};
	events = polled(support);
	EXPECT_EQ(events[0].joystick.buttonStates, 0x8u);
	EXPECT_EQ(events[0].joystick.axis[SEvent::SJoystick::AXIS_X], 32767);

	// A joystick that goes away posts nothing more.
	joysticks[2].gone = true;
	events = polled(support);
	ASSERT_EQ(events.size(), 1u);
	EXPECT_EQ(events[0].joystick.joystick, 0);
}

TEST_F(JoystickFixture, HatDirections)
{
	CJoystickSupport support(new qeltest::RecordedJoystickPort(&joysticks));
	core::array<SJoystickInfo> infos;
	support.activate(infos);
	const struct
	{
		s16 x, y;
		u16 pov;
	} cases[] = {
		{0, 0, 65535}, {0, -32767, 0}, {32767, -32767, 4500}, {32767, 0, 9000}, {32767, 32767, 13500},
		{0, 32767, 18000}, {-32767, 32767, 22500}, {-32767, 0, 27000}, {-32767, -32767, 31500},
	};
	for (const auto& c : cases)
	{
		joysticks[0].events = {axis(2, c.x), axis(3, c.y)};
		const std::vector<SEvent> events = polled(support);
		ASSERT_FALSE(events.empty());
		EXPECT_EQ(events[0].joystick.pov, c.pov) << c.x << ", " << c.y;
	}
}

TEST(JoystickSystem, NoJoysticksHereIsHarmless)
{
	// These machines have no joystick devices; the system port simply finds none (or some).
	CJoystickSupport support(createSystemJoystickPort());
	core::array<SJoystickInfo> infos;
	support.activate(infos);
	EXPECT_EQ(infos.size(), support.getCount());
}
