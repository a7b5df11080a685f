// Joysticks of the Linux joystick interface (/dev/input/js*), read through a port that tests can
// replace with recorded events, and the engine's joystick events made from their state.
#ifndef QEL_JOYSTICK_LINUX_H_INCLUDED
#define QEL_JOYSTICK_LINUX_H_INCLUDED

#include "IEventReceiver.h"
#include "SJoystickInfo.h"
#include "core/qelArray.h"
#include <linux/joystick.h>

namespace qel
{
class QelvantaDevice;

//! What the joystick interface tells about one joystick when it is opened.
struct SJoystickDescription
{
	core::stringc name;
	u32 axes = 0;
	u32 buttons = 0;
	//! The input axis code (ABS_X, ABS_HAT0X, ...) of each joystick axis.
	u8 axisMap[ABS_CNT] = {};
};

//! Access to the joysticks: opening by index and reading their pending events.
class IJoystickPort
{
public:
	enum EReadResult
	{
		READ_EVENT,
		READ_NONE_PENDING,
		READ_GONE
	};

	virtual ~IJoystickPort() {}

	//! Opens joystick number index; false when there is none.
	virtual bool open(u32 index, SJoystickDescription& description) = 0;

	//! The next pending event of an opened joystick.
	virtual EReadResult read(u32 index, js_event& event) = 0;

	//! Closes an opened joystick.
	virtual void close(u32 index) = 0;
};

//! The port of the system's joystick devices.
IJoystickPort* createSystemJoystickPort();

//! The joysticks a device activated: their state, updated from the port on every poll.
class CJoystickSupport
{
public:
	//! Takes ownership of the port.
	explicit CJoystickSupport(IJoystickPort* port);
	~CJoystickSupport();

	//! Closes the joysticks, then opens every one the port has and describes it in the list.
	void activate(core::array<SJoystickInfo>& joystickInfo);

	//! Number of active joysticks.
	u32 getCount() const;

	//! Reads every pending event and posts to the device one joystick event per joystick that is
	//! still there.
	void poll(QelvantaDevice& device);

	//! Highest joystick number tried.
	static const u32 MaxJoysticks = 32;

private:
	struct SJoystick
	{
		u32 index;
		u32 buttonStates;
		//! The joystick axis of the engine's axes X, Y, Z, R, U, V; -1 for none.
		s32 axisSlot[SEvent::SJoystick::NUMBER_OF_AXES];
		//! The joystick axes of the first hat, -1 when it has none.
		s32 hatX;
		s32 hatY;
		s16 axisValue[ABS_CNT];
		bool gone;
	};

	//! Hundredths of a degree clockwise from up, or centred, from the hat's two axis values.
	static u16 povFromHat(s16 x, s16 y);

	void closeAll();

	IJoystickPort* Port;
	core::array<SJoystick> Joysticks;
};

} // end namespace qel

#endif
