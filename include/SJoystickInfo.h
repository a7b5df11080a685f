// Description of one joystick found by QelvantaDevice::activateJoysticks.
#ifndef QEL_S_JOYSTICK_INFO_H_INCLUDED
#define QEL_S_JOYSTICK_INFO_H_INCLUDED

#include "core/qelString.h"

namespace qel
{

struct SJoystickInfo
{
	//! Whether the joystick has a point-of-view hat.
	enum EPovHat : s32
	{
		POV_HAT_PRESENT = 0,
		POV_HAT_ABSENT = 1
	};

	//! Index of the joystick, the same as in its joystick events.
	u8 joystick;
	//! The device's product name.
	core::stringc name;
	//! Number of buttons.
	u32 buttons;
	//! Number of axes.
	u32 axes;
	EPovHat povHat;
};

#if QEL_64BIT
static_assert(sizeof(SJoystickInfo) == 48, "SJoystickInfo (64-bit)");
#else
static_assert(sizeof(SJoystickInfo) == 32, "SJoystickInfo (32-bit)");
#endif

} // end namespace qel

#endif
