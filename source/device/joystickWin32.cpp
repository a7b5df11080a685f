// Joysticks through winmm: capabilities once at activation, positions on every poll.
#include "device/joystickWin32.h"
#include "QelvantaDevice.h"
#include "core/qelMath.h"
#include "os/qelLog.h"
#include "os/qelWin32Text.h"

#include <windows.h>
#include <mmsystem.h>

namespace qel
{

namespace
{
class CWinmmJoystickPort : public IJoystickPortWin32
{
public:
	// Counts the joystick numbers the driver supports, not the joysticks plugged in; getCaps sorts
	// out the empty ones.
	u32 getCount() override { return joyGetNumDevs(); }

	bool getCaps(u32 index, SJoystickCapsWin32& caps) override
	{
		// A joystick number without a joystick plugged in answers no position.
		JOYINFOEX probe = {};
		// winmm reads the size to tell which structure it was given, so it is set before the call.
		probe.dwSize = sizeof(probe);
		probe.dwFlags = JOY_RETURNALL;
		JOYCAPSW system = {};
		if (joyGetPosEx(index, &probe) != JOYERR_NOERROR || joyGetDevCapsW(index, &system, sizeof(system)) != JOYERR_NOERROR)
			return false;
		caps.name = os::win32::narrow(system.szPname);
		// poll runs its axis loop up to this count, so it must not exceed the axis arrays.
		caps.axes = core::min_<u32>(system.wNumAxes, SEvent::SJoystick::NUMBER_OF_AXES);
		caps.buttons = system.wNumButtons;
		caps.pov = (system.wCaps & JOYCAPS_HASPOV) != 0;
		// Same axis order as in read, so that entry a of the ranges belongs to entry a of the
		// positions.
		const UINT minimum[] = {system.wXmin, system.wYmin, system.wZmin, system.wRmin, system.wUmin, system.wVmin};
		const UINT maximum[] = {system.wXmax, system.wYmax, system.wZmax, system.wRmax, system.wUmax, system.wVmax};
		for (u32 a = 0; a < SEvent::SJoystick::NUMBER_OF_AXES; ++a)
		{
			caps.axisMin[a] = minimum[a];
			caps.axisMax[a] = maximum[a];
		}
		return true;
	}

	bool read(u32 index, SJoystickStateWin32& state) override
	{
		JOYINFOEX info = {};
		info.dwSize = sizeof(info);
		info.dwFlags = JOY_RETURNALL;
		if (joyGetPosEx(index, &info) != JOYERR_NOERROR)
			return false;
		const DWORD axes[] = {info.dwXpos, info.dwYpos, info.dwZpos, info.dwRpos, info.dwUpos, info.dwVpos};
		for (u32 a = 0; a < SEvent::SJoystick::NUMBER_OF_AXES; ++a)
			state.axis[a] = axes[a];
		state.buttons = info.dwButtons;
		state.pov = info.dwPOV;
		return true;
	}
};

// A raw position within the axis' range as -32768 to 32767 (centre 0 for an even range).
s16 scaleAxis(u32 value, u32 minimum, u32 maximum)
{
	// An empty range would divide by zero below; it reports the centre instead.
	if (maximum <= minimum)
		return 0;
	if (value <= minimum)
		return -32768;
	if (value >= maximum)
		return 32767;
	// The product can exceed 32 bits, hence u64. In a range of 0 to 65535, a value of 16384 gives
	// offset 16384 and the result -16384.
	const u64 offset = static_cast<u64>(value - minimum) * 65535u / (maximum - minimum);
	return static_cast<s16>(static_cast<s32>(offset) - 32768);
}
} // namespace

IJoystickPortWin32* createWinmmJoystickPort()
{
	return new CWinmmJoystickPort();
}

CJoystickSupportWin32::CJoystickSupportWin32(IJoystickPortWin32* port)
	: Port(port)
{
}

CJoystickSupportWin32::~CJoystickSupportWin32()
{
	// The port was handed over at construction and is released here.
	delete Port;
}

// Rebuilds both lists together, so a joystick has the same position in each. With only number 2
// plugged in, it becomes joystick 0 and keeps index 2 for asking the port.
void CJoystickSupportWin32::activate(core::array<SJoystickInfo>& joystickInfo)
{
	joystickInfo.clear();
	Joysticks.clear();
	const u32 count = Port->getCount() < MaxJoysticks ? Port->getCount() : MaxJoysticks;
	for (u32 index = 0; index < count; ++index)
	{
		SJoystick joystick;
		joystick.index = index;
		if (!Port->getCaps(index, joystick.caps))
			continue;
		SJoystickInfo info;
		// Taken before the joystick is appended, so it is the position that poll later puts in the
		// events.
		info.joystick = static_cast<u8>(Joysticks.size());
		info.name = joystick.caps.name;
		info.axes = joystick.caps.axes;
		info.buttons = joystick.caps.buttons;
		info.povHat = joystick.caps.pov ? SJoystickInfo::POV_HAT_PRESENT : SJoystickInfo::POV_HAT_ABSENT;
		joystickInfo.pushBack(info);
		Joysticks.pushBack(joystick);

		core::stringc line("Found joystick ");
		line += index;
		line += ", ";
		line += info.axes;
		line += " axes, ";
		line += info.buttons;
		line += " buttons '";
		line += info.name;
		line += "'";
		os::log(line.c_str(), LOG_INFORMATION);
	}
}

void CJoystickSupportWin32::poll(QelvantaDevice& device)
{
	for (u32 j = 0; j < Joysticks.size(); ++j)
	{
		const SJoystick& joystick = Joysticks[j];
		SJoystickStateWin32 state;
		// A joystick that does not answer posts nothing but stays listed: the others keep their
		// numbers, and its events resume once it answers again.
		if (!Port->read(joystick.index, state))
			continue;
		// Zeroed, so axes the joystick lacks report 0.
		SEvent event = {};
		event.type = EVENT_JOYSTICK;
		event.joystick.joystick = static_cast<u8>(j);
		event.joystick.buttonStates = state.buttons;
		for (u32 a = 0; a < joystick.caps.axes; ++a)
			event.joystick.axis[a] = scaleAxis(state.axis[a], joystick.caps.axisMin[a], joystick.caps.axisMax[a]);
		// Directions are hundredths of a degree below 36000, so 9000 passes unchanged; winmm's
		// centred value of 65535 lies above and becomes POV_CENTERED, as does a joystick without a
		// hat.
		event.joystick.pov = joystick.caps.pov && state.pov < 36000 ? static_cast<u16>(state.pov)
																	: SEvent::SJoystick::POV_CENTERED;
		device.postEventFromUser(event);
	}
}

} // end namespace qel
