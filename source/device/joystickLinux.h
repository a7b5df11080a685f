// Joysticks of the Linux joystick interface (/dev/input/js*), read through a port that tests can
// replace with recorded events, and the engine's joystick events made from their state.
#ifndef QEL_JOYSTICK_LINUX_H_INCLUDED
#define QEL_JOYSTICK_LINUX_H_INCLUDED

#include "IEventReceiver.h"
#include "SJoystickInfo.h"
#include "core/qelArray.h"

namespace qel
{
class QelvantaDevice;

//! Numbers of the joystick interface (linux/joystick.h and linux/input.h, whose key names
//! clash with the engine's and so stay out of headers).
enum EJoystickInterface : u32
{
	//! Kinds of event, and the flag of the events that report the state at opening.
	JOYSTICK_EVENT_BUTTON = 0x01,
	JOYSTICK_EVENT_AXIS = 0x02,
	JOYSTICK_EVENT_INIT = 0x80,
	//! Input axis codes of the first hat, of the last hat, and the number of axis codes.
	JOYSTICK_AXIS_HAT0X = 0x10,
	JOYSTICK_AXIS_HAT0Y = 0x11,
	JOYSTICK_AXIS_HAT3Y = 0x17,
	JOYSTICK_AXIS_CODES = 0x40
};

//! One event of the joystick interface, as it reads from the device (a js_event).
struct SJoystickEvent
{
	u32 time;
	s16 value;
	u8 type;
	u8 number;
};

//! What the joystick interface tells about one joystick when it is opened.
struct SJoystickDescription
{
	core::stringc name;
	u32 axes = 0;
	u32 buttons = 0;
	//! The input axis code (ABS_X, ABS_HAT0X, ...) of each joystick axis.
	u8 axisMap[JOYSTICK_AXIS_CODES] = {};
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
	virtual EReadResult read(u32 index, SJoystickEvent& event) = 0;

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
		s16 axisValue[JOYSTICK_AXIS_CODES];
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
