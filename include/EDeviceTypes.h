// Device types: which device createDeviceEx builds.
#ifndef QEL_E_DEVICE_TYPES_H_INCLUDED
#define QEL_E_DEVICE_TYPES_H_INCLUDED

#include "qelTypes.h"

namespace qel
{

//! Kinds of device. Values 1 to 5 are reserved for platform window devices. Like every
//! enumeration a host passes in, it holds any 32-bit value, named or not.
enum EDeviceType : s32
{
	//! The Win32 window device (Windows builds only).
	DEVICE_WINDOWS = 0,
	//! The X11 window device (Linux builds).
	DEVICE_X11 = 1,
	//! A text console; also renders headless without a terminal.
	DEVICE_CONSOLE = 6,
	//! The platform's window device, else the console device.
	DEVICE_BEST = 7
};

} // end namespace qel

#endif
