// Joysticks of the Linux joystick interface.
#include "device/joystickLinux.h"
#include "QelvantaDevice.h"
#include "core/qelString.h"
#include "os/qelLog.h"
#include <cerrno>
#include <cstddef>
#include <charconv>
#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace qel
{
// poll() tests events against the JOYSTICK_ constants, while the kernel fills the records with its
// JS_ values, so the two sets must agree or button and axis events would be misread.
static_assert(JOYSTICK_EVENT_BUTTON == JS_EVENT_BUTTON && JOYSTICK_EVENT_AXIS == JS_EVENT_AXIS
	&& JOYSTICK_EVENT_INIT == JS_EVENT_INIT, "joystick event kinds");
static_assert(JOYSTICK_AXIS_HAT0X == ABS_HAT0X && JOYSTICK_AXIS_HAT0Y == ABS_HAT0Y && JOYSTICK_AXIS_HAT3Y == ABS_HAT3Y
	&& JOYSTICK_AXIS_CODES == ABS_CNT, "joystick axis codes");
// read() lets the kernel write a js_event straight into an SJoystickEvent, with no field-by-field
// copy, so size and offsets have to match exactly.
static_assert(sizeof(SJoystickEvent) == sizeof(js_event) && offsetof(SJoystickEvent, value) == offsetof(js_event, value)
	&& offsetof(SJoystickEvent, type) == offsetof(js_event, type)
	&& offsetof(SJoystickEvent, number) == offsetof(js_event, number), "joystick event record");

namespace
{
void appendNumber(core::stringc& text, u32 value)
{
	// to_chars writes no terminator. The zeroed buffer, with its last byte kept out of reach,
	// supplies it; a u32 needs at most 10 digits.
	c8 digits[12] = {};
	std::to_chars(digits, digits + sizeof(digits) - 1, value);
	text += digits;
}

// Owns one file descriptor per joystick index; -1 marks an index that is not open, which read()
// and close() both test for.
class CSystemJoystickPort : public IJoystickPort
{
public:
	CSystemJoystickPort()
	{
		for (u32 i = 0; i < CJoystickSupport::MaxJoysticks; ++i)
			Files[i] = -1;
	}
	~CSystemJoystickPort() override
	{
		for (u32 i = 0; i < CJoystickSupport::MaxJoysticks; ++i)
			close(i);
	}

	bool open(u32 index, SJoystickDescription& description) override
	{
		if (index >= CJoystickSupport::MaxJoysticks)
			return false;
		// Opening an index again first releases its old descriptor, which would otherwise leak
		// when Files[index] is overwritten.
		close(index);
		const c8* folders[] = {"/dev/input/js", "/dev/js"};
		int file = -1;
		for (const c8* folder : folders)
		{
			core::stringc name(folder);
			appendNumber(name, index);
			// Non-blocking mode lets poll() empty the queue and return instead of waiting for the
			// next movement.
			file = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
			if (file >= 0)
				break;
		}
		if (file < 0)
			return false;

		u8 axes = 0;
		u8 buttons = 0;
		c8 name[128] = {};
		// Both counts are required. The descriptor is not in Files yet, so it has to be closed
		// here on failure.
		if (ioctl(file, JSIOCGAXES, &axes) < 0 || ioctl(file, JSIOCGBUTTONS, &buttons) < 0)
		{
			::close(file);
			return false;
		}
		// The name is optional: a driver that reports none leaves it empty. The length passed
		// keeps the last zero byte as terminator.
		if (ioctl(file, JSIOCGNAME(sizeof(name) - 1), name) < 0)
			name[0] = 0;
		description.name = name;
		description.axes = axes;
		description.buttons = buttons;
		// Without an axis map the axes count as X, Y, Z, ... in their order.
		if (ioctl(file, JSIOCGAXMAP, description.axisMap) < 0)
			for (u32 a = 0; a < ABS_CNT; ++a)
				description.axisMap[a] = static_cast<u8>(a);
		Files[index] = file;
		return true;
	}

	EReadResult read(u32 index, SJoystickEvent& event) override
	{
		if (index >= CJoystickSupport::MaxJoysticks || Files[index] < 0)
			return READ_GONE;
		const ssize_t got = ::read(Files[index], &event, sizeof(event));
		if (got == static_cast<ssize_t>(sizeof(event)))
			return READ_EVENT;
		// An empty queue or an interrupted call only ends this round. Everything else, including a
		// short read or end of file, counts as the device being gone.
		if (got < 0 && (errno == EAGAIN || errno == EINTR))
			return READ_NONE_PENDING;
		return READ_GONE;
	}

	void close(u32 index) override
	{
		if (index < CJoystickSupport::MaxJoysticks && Files[index] >= 0)
		{
			::close(Files[index]);
			Files[index] = -1;
		}
	}

private:
	int Files[CJoystickSupport::MaxJoysticks];
};

bool isHatAxis(u8 code)
{
	return code >= ABS_HAT0X && code <= ABS_HAT3Y;
}
} // namespace

IJoystickPort* createSystemJoystickPort()
{
	return new CSystemJoystickPort();
}

CJoystickSupport::CJoystickSupport(IJoystickPort* port) : Port(port)
{
}

CJoystickSupport::~CJoystickSupport()
{
	// The port must still exist here, as closeAll() closes each joystick through it; the port is
	// owned and deleted afterwards.
	closeAll();
	delete Port;
}

void CJoystickSupport::closeAll()
{
	for (u32 i = 0; i < Joysticks.size(); ++i)
		Port->close(Joysticks[i].index);
	Joysticks.clear();
}

// Rebuilds the list from scratch, so earlier button and axis states are dropped. Indices that do
// not open are skipped, and the scan goes on past such gaps.
void CJoystickSupport::activate(core::array<SJoystickInfo>& joystickInfo)
{
	joystickInfo.clear();
	closeAll();
	for (u32 index = 0; index < MaxJoysticks; ++index)
	{
		SJoystickDescription description;
		if (!Port->open(index, description))
			continue;

		SJoystick joystick = {};
		joystick.index = index;
		joystick.hatX = joystick.hatY = -1;
		for (s32& slot : joystick.axisSlot)
			slot = -1;
		// The axes that are not hats fill X, Y, Z, R, U, V in their order; the first hat's two
		// axes make the point-of-view hat.
		u32 axes = 0;
		// Keeps the loop inside axisMap, which is filled for ABS_CNT entries.
		const u32 described = description.axes < ABS_CNT ? description.axes : ABS_CNT;
		for (u32 a = 0; a < described; ++a)
		{
			// For example, a map of X, Y, HAT0X, HAT0Y, Z gives axis slots 0, 1 and 4, hatX 2,
			// hatY 3 and an axis count of 3. Axes of further hats are neither stored nor counted.
			const u8 code = description.axisMap[a];
			if (code == ABS_HAT0X)
				joystick.hatX = static_cast<s32>(a);
			else if (code == ABS_HAT0Y)
				joystick.hatY = static_cast<s32>(a);
			else if (!isHatAxis(code))
			{
				if (axes < SEvent::SJoystick::NUMBER_OF_AXES)
					joystick.axisSlot[axes] = static_cast<s32>(a);
				++axes;
			}
		}
		// A hat with only one of its axes is treated as absent, so poll() can test hatX alone
		// before it uses both.
		if (joystick.hatX < 0 || joystick.hatY < 0)
			joystick.hatX = joystick.hatY = -1;
		Joysticks.pushBack(joystick);

		SJoystickInfo info;
		info.joystick = static_cast<u8>(index);
		info.name = description.name;
		info.axes = axes;
		info.buttons = description.buttons;
		info.povHat = joystick.hatX >= 0 ? SJoystickInfo::POV_HAT_PRESENT : SJoystickInfo::POV_HAT_ABSENT;
		joystickInfo.pushBack(info);

		core::stringc line("Found joystick ");
		appendNumber(line, index);
		line += ", ";
		appendNumber(line, axes);
		line += " axes, ";
		appendNumber(line, description.buttons);
		line += " buttons '";
		line += description.name;
		line += "'";
		os::log(line.c_str(), LOG_INFORMATION);
	}
}

u32 CJoystickSupport::getCount() const
{
	return Joysticks.size();
}

// Only the signs matter, and negative y is up. The result is in hundredths of a degree clockwise
// from up: x = 32767, y = -32767 picks row 0, column 2, which is 4500.
u16 CJoystickSupport::povFromHat(s16 x, s16 y)
{
	// Rows: up, centre, down; columns: left, centre, right.
	static const u16 directions[3][3] = {
		{31500, 0, 4500},
		{27000, SEvent::SJoystick::POV_CENTERED, 9000},
		{22500, 18000, 13500},
	};
	const u32 column = x < 0 ? 0 : (x > 0 ? 2 : 1);
	const u32 row = y < 0 ? 0 : (y > 0 ? 2 : 1);
	return directions[row][column];
}

// Drains each joystick's queue into its stored state, then posts one event with the whole state,
// even if nothing changed. A press and release within the same call therefore cancel out.
void CJoystickSupport::poll(QelvantaDevice& device)
{
	for (u32 j = 0; j < Joysticks.size(); ++j)
	{
		SJoystick& joystick = Joysticks[j];
		if (joystick.gone)
			continue;
		SJoystickEvent event;
		IJoystickPort::EReadResult result;
		while ((result = Port->read(joystick.index, event)) == IJoystickPort::READ_EVENT)
		{
			// The first events after opening carry the initial state, flagged JS_EVENT_INIT.
			const u8 type = event.type & ~JOYSTICK_EVENT_INIT;
			// The bound also keeps the shift below within the bits of buttonStates; higher button
			// numbers are ignored.
			if (type == JOYSTICK_EVENT_BUTTON && event.number < SEvent::SJoystick::NUMBER_OF_BUTTONS)
			{
				if (event.value)
					joystick.buttonStates |= 1u << event.number;
				else
					joystick.buttonStates &= ~(1u << event.number);
			}
			else if (type == JOYSTICK_EVENT_AXIS && event.number < JOYSTICK_AXIS_CODES)
				joystick.axisValue[event.number] = event.value;
		}
		if (result == IJoystickPort::READ_GONE)
		{
			// Stays set until activate() builds the list again, so a lost device is not read and
			// posts no more events.
			joystick.gone = true;
			continue;
		}

		// Zeroed first, so axes without a slot report 0, the centre.
		SEvent state = {};
		state.type = EVENT_JOYSTICK;
		state.joystick.joystick = static_cast<u8>(j);
		state.joystick.buttonStates = joystick.buttonStates;
		// The interface reports signed values already (-32767 to 32767, centre 0).
		for (u32 a = 0; a < SEvent::SJoystick::NUMBER_OF_AXES; ++a)
			if (joystick.axisSlot[a] >= 0)
				state.joystick.axis[a] = joystick.axisValue[joystick.axisSlot[a]];
		state.joystick.pov = joystick.hatX >= 0
			? povFromHat(joystick.axisValue[joystick.hatX], joystick.axisValue[joystick.hatY])
			: SEvent::SJoystick::POV_CENTERED;
		device.postEventFromUser(state);
	}
}

} // end namespace qel
