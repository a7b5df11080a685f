// Events: the record every input, GUI notification, log line and host event travels in, and the
// receiver interface that hosts, the GUI and the scene implement.
#ifndef QEL_I_EVENT_RECEIVER_H_INCLUDED
#define QEL_I_EVENT_RECEIVER_H_INCLUDED

#include "ILogger.h"
#include "Keycodes.h"
#include <cstddef>

namespace qel
{
namespace gui
{
class IGUIElement;

//! Kinds of GUI event, with the element that sends them.
enum EGUIEventType : s32
{
	GUI_FOCUS_LOST = 0,
	GUI_FOCUSED,
	GUI_HOVERED,
	GUI_LEFT,
	GUI_CLOSED,
	GUI_BUTTON_CLICKED,
	GUI_SCROLLBAR_CHANGED,
	GUI_CHECKBOX_CHANGED,
	GUI_LISTBOX_CHANGED,
	GUI_LISTBOX_SELECTED_AGAIN,
	GUI_FILE_SELECTED,
	GUI_DIRECTORY_SELECTED,
	GUI_FILE_DIALOG_CANCELLED,
	GUI_MESSAGEBOX_YES,
	GUI_MESSAGEBOX_NO,
	GUI_MESSAGEBOX_OK,
	GUI_MESSAGEBOX_CANCEL,
	GUI_EDITBOX_ENTER,
	GUI_EDITBOX_CHANGED,
	GUI_EDITBOX_MARKING_CHANGED,
	GUI_TAB_CHANGED,
	GUI_MENU_ITEM_SELECTED,
	GUI_COMBOBOX_CHANGED,
	GUI_SPINBOX_CHANGED,
	GUI_TABLE_CHANGED,
	GUI_TABLE_HEADER_CHANGED,
	GUI_TABLE_SELECTED_AGAIN,
	GUI_TREEVIEW_DESELECT,
	GUI_TREEVIEW_SELECT,
	GUI_TREEVIEW_EXPAND,
	GUI_TREEVIEW_COLLAPSE,
	GUI_EVENT_TYPE_COUNT
};
static_assert(GUI_TREEVIEW_COLLAPSE == 30, "GUI event kinds are numbered 0 to 30");
} // end namespace gui

//! Kinds of event: selects the payload of SEvent.
enum EEventType : s32
{
	EVENT_GUI = 0,
	EVENT_MOUSE = 1,
	EVENT_KEY = 2,
	EVENT_JOYSTICK = 3,
	EVENT_LOG = 4,
	EVENT_USER = 5
};

//! Kinds of mouse event. The double and triple kinds are the down kinds plus 8 and plus 11.
enum EMouseEvent : s32
{
	MOUSE_LEFT_DOWN = 0,
	MOUSE_RIGHT_DOWN,
	MOUSE_MIDDLE_DOWN,
	MOUSE_LEFT_UP,
	MOUSE_RIGHT_UP,
	MOUSE_MIDDLE_UP,
	MOUSE_MOVED,
	MOUSE_WHEEL,
	MOUSE_LEFT_DOUBLE,
	MOUSE_RIGHT_DOUBLE,
	MOUSE_MIDDLE_DOUBLE,
	MOUSE_LEFT_TRIPLE,
	MOUSE_RIGHT_TRIPLE,
	MOUSE_MIDDLE_TRIPLE,
	MOUSE_EVENT_COUNT
};
static_assert(MOUSE_LEFT_DOUBLE == MOUSE_LEFT_DOWN + 8 && MOUSE_MIDDLE_TRIPLE == MOUSE_MIDDLE_DOWN + 11,
	"multi-click kinds are offsets of the down kinds");

//! Bits of the button mask of mouse events.
enum EMouseButtonMask
{
	MOUSE_BUTTON_LEFT = 0x01,
	MOUSE_BUTTON_RIGHT = 0x02,
	MOUSE_BUTTON_MIDDLE = 0x04,
	MOUSE_BUTTON_EXTRA1 = 0x08,
	MOUSE_BUTTON_EXTRA2 = 0x10
};

//! One event: its kind and the payload of that kind.
struct SEvent
{
	//! A GUI element notifies about a change.
	struct SGUI
	{
		//! The element that sends the event.
		gui::IGUIElement* caller;
		//! A second element concerned, or null.
		gui::IGUIElement* element;
		gui::EGUIEventType kind;
	};

	//! Mouse input, in client coordinates.
	struct SMouse
	{
		s32 x;
		s32 y;
		//! Wheel steps, positive away from the user (MOUSE_WHEEL only).
		f32 wheel;
		bool shift : 1;
		bool control : 1;
		//! EMouseButtonMask bits of the buttons held.
		u32 buttonStates;
		EMouseEvent kind;

		bool isLeftPressed() const { return (buttonStates & MOUSE_BUTTON_LEFT) != 0; }
		bool isRightPressed() const { return (buttonStates & MOUSE_BUTTON_RIGHT) != 0; }
		bool isMiddlePressed() const { return (buttonStates & MOUSE_BUTTON_MIDDLE) != 0; }
	};

	//! A key went down or up.
	struct SKey
	{
		//! The character the key produces, 0 if none (the platform's wchar_t: 32-bit on Linux).
		wchar_t character;
		EKEY_CODE key;
		bool pressedDown : 1;
		bool shift : 1;
		bool control : 1;
	};

	//! The state of one joystick, posted on every poll.
	struct SJoystick
	{
		//! Bit n set while button n is held.
		u32 buttonStates;
		//! Axes X, Y, Z, R, U, V, each -32768 to 32767.
		s16 axis[6];
		//! Direction of the hat in hundredths of a degree (0 to 35900), or 65535 when centred or absent.
		u16 pov;
		//! Index of the joystick, as in SJoystickInfo.
		u8 joystick;

		enum { AXIS_X = 0, AXIS_Y, AXIS_Z, AXIS_R, AXIS_U, AXIS_V, NUMBER_OF_AXES };
		enum { NUMBER_OF_BUTTONS = 32 };
		static constexpr u16 POV_CENTERED = 65535;

		bool isButtonPressed(u32 button) const { return button < NUMBER_OF_BUTTONS && (buttonStates & (1u << button)) != 0; }
	};

	//! A log line, delivered before it is printed.
	struct SLog
	{
		const c8* text;
		ELogLevel level;
	};

	//! Two numbers of the host's choosing.
	struct SUser
	{
		s32 data1;
		s32 data2;
	};

	EEventType type;
	union
	{
		SGUI gui;
		SMouse mouse;
		SKey key;
		SJoystick joystick;
		SLog log;
		SUser user;
	};
};

#if QEL_64BIT
static_assert(sizeof(SEvent) == 32, "SEvent layout (64-bit)");
static_assert(offsetof(SEvent, gui) == 8, "SEvent payload offset (64-bit)");
static_assert(offsetof(SEvent::SGUI, kind) == 16 && offsetof(SEvent::SLog, level) == 8, "SEvent payloads (64-bit)");
#else
static_assert(sizeof(SEvent) == 28, "SEvent layout (32-bit)");
static_assert(offsetof(SEvent, gui) == 4, "SEvent payload offset (32-bit)");
static_assert(offsetof(SEvent::SGUI, kind) == 8 && offsetof(SEvent::SLog, level) == 4, "SEvent payloads (32-bit)");
#endif
static_assert(offsetof(SEvent::SMouse, buttonStates) == 16 && offsetof(SEvent::SMouse, kind) == 20, "mouse payload");
static_assert(offsetof(SEvent::SKey, key) == 4 && sizeof(SEvent::SKey) == 12, "key payload");
static_assert(offsetof(SEvent::SJoystick, axis) == 4 && offsetof(SEvent::SJoystick, pov) == 16
	&& offsetof(SEvent::SJoystick, joystick) == 18 && sizeof(SEvent::SJoystick) == 20, "joystick payload");
static_assert(sizeof(SEvent::SUser) == 8, "user payload");

//! Receives events from a device, a GUI environment or the C interface's forwarding receiver.
class IEventReceiver
{
public:
	virtual ~IEventReceiver() {}

	//! Handles one event; true marks it absorbed, so it travels no further.
	virtual bool OnEvent(const SEvent& event) = 0;
};

} // end namespace qel

#endif
