// Joysticks of the Windows multimedia API (winmm), read through a port that tests can replace,
// and the engine's joystick events made from their state.
#ifndef QEL_JOYSTICK_WIN32_H_INCLUDED
#define QEL_JOYSTICK_WIN32_H_INCLUDED

#include "IEventReceiver.h"
#include "SJoystickInfo.h"
#include "core/qelArray.h"

namespace qel
{
class QelvantaDevice;

//! What the system tells about one joystick (a JOYCAPS): its name, axes with their ranges in
//! the order X, Y, Z, R, U, V, buttons and whether it has a point-of-view hat.
struct SJoystickCapsWin32
{
	core::stringc name;
	u32 axes = 0;
	u32 buttons = 0;
	bool pov = false;
	u32 axisMin[SEvent::SJoystick::NUMBER_OF_AXES] = {};
	u32 axisMax[SEvent::SJoystick::NUMBER_OF_AXES] = {};
};

//! One reading of a joystick (a JOYINFOEX): raw axis positions, buttons, and the hat in
//! hundredths of a degree (65535 when centred).
struct SJoystickStateWin32
{
	u32 axis[SEvent::SJoystick::NUMBER_OF_AXES] = {};
	u32 buttons = 0;
	u32 pov = SEvent::SJoystick::POV_CENTERED;
};

//! Access to the joysticks by system number.
class IJoystickPortWin32
{
public:
	virtual ~IJoystickPortWin32() {}
	//! How many joystick numbers the system has (joysticks need not be plugged in at each).
	virtual u32 getCount() = 0;
	//! The capabilities of joystick number index; false when none is there.
	virtual bool getCaps(u32 index, SJoystickCapsWin32& caps) = 0;
	//! The current state of joystick number index; false when it is gone.
	virtual bool read(u32 index, SJoystickStateWin32& state) = 0;
};

//! The port of winmm's joysticks.
IJoystickPortWin32* createWinmmJoystickPort();

//! The joysticks a device activated, polled on every run.
class CJoystickSupportWin32
{
public:
	//! Takes ownership of the port.
	explicit CJoystickSupportWin32(IJoystickPortWin32* port);
	~CJoystickSupportWin32();

	//! Forgets the joysticks, then describes every one the port has in the list; events give
	//! each the number of its place in the list.
	void activate(core::array<SJoystickInfo>& joystickInfo);

	u32 getCount() const { return Joysticks.size(); }

	//! Posts one joystick event per active joystick that is still there.
	void poll(QelvantaDevice& device);

	//! Highest joystick number tried.
	static const u32 MaxJoysticks = 16;

private:
	struct SJoystick
	{
		u32 index;
		SJoystickCapsWin32 caps;
	};

	IJoystickPortWin32* Port;
	core::array<SJoystick> Joysticks;
};

} // end namespace qel

#endif
