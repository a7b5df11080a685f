// The X11 device under a private Xvfb server: creation, window and caption, window states,
// key codes and characters, auto-repeat, clicks and the wheel, cursor positions, clipboard,
// presented frames (images and Tavrine frames), user messages, resizing, joysticks, gamma,
// full screen, closing without X errors, and a server that goes away.
#include "device/CQelDeviceX11.h"
#include "device/deviceTestSupport.h"
#include "device/x11TestSupport.h"
#include "IOSOperator.h"
#include "gui/ICursorControl.h"
#include "qelvanta.h"
#include "video/CImage.h"
#include "video/IVideoDriver.h"
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
// The X headers last: their macros (None, Bool, Always) clash with names above.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace qel;
using qeltest::RecordingReceiver;
using qeltest::runFor;
using qeltest::runUntil;

namespace
{
// Each test works with two connections to one server: the device's own, and Probe, a second client
// that injects input through XTest and checks windows, pixels and properties from outside. What
// the device reports arrives in Receiver while runFor or runUntil drives its loop.
class X11Device : public ::testing::Test
{
protected:
	// One server serves the whole suite, so changes to its keyboard mapping or gamma last beyond
	// the test that makes them.
	static void SetUpTestSuite()
	{
		Server = new qeltest::XvfbServer();
		if (!Server->start(SkipReason))
		{
			// A null Server is the sign by which SetUp skips the tests; SkipReason keeps the
			// cause.
			delete Server;
			Server = nullptr;
		}
	}
	static void TearDownTestSuite()
	{
		delete Server;
		Server = nullptr;
	}

	void SetUp() override
	{
		if (!Server)
			GTEST_SKIP() << "no X server for the window tests: " << SkipReason;
		// A new connection for each test, so no window or unread event of the probe carries over.
		Probe = XOpenDisplay(Server->name().c_str());
		ASSERT_NE(Probe, nullptr);
	}
	void TearDown() override
	{
		// TearDown also runs after a skipped SetUp and after tests that released the device
		// themselves, hence the null checks.
		if (Device)
			Device->drop();
		if (Probe)
			XCloseDisplay(Probe);
		// X errors arrive asynchronously and end up as log lines. Looking after the drop also
		// covers requests made while the device was being destroyed.
		for (const std::string& line : Receiver.logs)
			EXPECT_EQ(line.find("X error"), std::string::npos) << line;
	}

	//! A device with its own window; the Tavrine driver may not exist, the window does.
	CQelDeviceX11* makeDevice(core::dimension2du size = core::dimension2du(320, 240), void* windowId = nullptr,
		IJoystickPort* joysticks = nullptr)
	{
		SQelvantaCreationParameters p;
		p.deviceType = DEVICE_X11;
		p.driverType = video::DRIVER_TAVRINE;
		p.windowSize = size;
		p.windowId = windowId;
		p.eventReceiver = &Receiver;
		// Built directly instead of through createDeviceEx, which discards a device whose driver
		// cannot be made.
		Device = new CQelDeviceX11(p, nullptr, joysticks);
		// EXPECT rather than ASSERT, because ASSERT returns without a value and this function has
		// to return one.
		EXPECT_TRUE(Device->isOpen());
		return Device;
	}

	//! Waits until the server has carried out what the device asked for (it only flushes some
	//! requests), before this client looks.
	void settle() { XSync(Device->getDisplay(), False); }

	// Sends the key that carries the symbol, not the symbol itself: Shift is not added, so XK_a
	// types 'A' while a Shift key is held. The server delivers the event to the window with the
	// focus.
	void key(KeySym sym, bool down)
	{
		XTestFakeKeyEvent(Probe, XKeysymToKeycode(Probe, sym), down, CurrentTime);
		// Waits until the server has handled the event, so that it precedes whatever another
		// connection asks for next.
		XSync(Probe, False);
	}
	// X numbers the buttons 1 left, 2 middle, 3 right; 4 and 5 are the wheel up and down.
	void button(unsigned int number, bool down)
	{
		XTestFakeButtonEvent(Probe, number, down, CurrentTime);
		XSync(Probe, False);
	}
	//! Moves the pointer to a point of the device's window.
	void pointTo(int x, int y)
	{
		// XTest moves in screen coordinates, so the window's origin is added.
		const core::vector2di origin = windowOrigin();
		XTestFakeMotionEvent(Probe, 0, origin.X + x, origin.Y + y, CurrentTime);
		XSync(Probe, False);
	}
	// Asks the server for the screen position of the window's point (0, 0), and so does not depend
	// on what the device believes.
	core::vector2di windowOrigin()
	{
		int x = 0, y = 0;
		Window child;
		XTranslateCoordinates(Probe, Device->getWindow(), DefaultRootWindow(Probe), 0, 0, &x, &y, &child);
		return core::vector2di(x, y);
	}
	// The position on the screen. The window coordinates are fetched as well, because
	// XQueryPointer has no optional results.
	core::vector2di pointer()
	{
		Window root, child;
		int rootX, rootY, x, y;
		unsigned int mask;
		XQueryPointer(Probe, DefaultRootWindow(Probe), &root, &child, &rootX, &rootY, &x, &y, &mask);
		return core::vector2di(rootX, rootY);
	}

	// Moves are left out unless asked for, since their number is not what the click tests count.
	// The result is a copy, so events arriving later do not change it.
	std::vector<SEvent> eventsOf(EEventType type, bool withMoves = false) const
	{
		std::vector<SEvent> out;
		for (const SEvent& e : Receiver.events)
			if (e.type == type && (withMoves || type != EVENT_MOUSE || e.mouse.kind != MOUSE_MOVED))
				out.push_back(e);
		return out;
	}

	static qeltest::XvfbServer* Server;
	static std::string SkipReason;
	Display* Probe = nullptr;
	RecordingReceiver Receiver;
	// A test that drops the device itself must set this to null or to a new device, or TearDown
	// drops it a second time.
	CQelDeviceX11* Device = nullptr;
};
qeltest::XvfbServer* X11Device::Server = nullptr;
std::string X11Device::SkipReason;

// The raw bytes of a text property, or an empty string if the property does not exist.
std::string propertyText(Display* display, Window window, const char* name)
{
	Atom type;
	int format;
	unsigned long count, after;
	unsigned char* data = nullptr;
	std::string text;
	// The length 1024 counts units of four bytes, so up to 4096 bytes are read. The type is not
	// checked, which lets Latin-1 and UTF-8 properties go through the same call.
	if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, AnyPropertyType, &type,
			&format, &count, &after, &data) == Success && data)
		text.assign(reinterpret_cast<char*>(data), count);
	if (data)
		XFree(data);
	return text;
}

//! The next event of a type, waiting at most two seconds.
bool nextEvent(Display* display, int type, XEvent& event)
{
	for (int waited = 0; waited < 2000; ++waited)
	{
		// XPending also flushes requests and never blocks; XNextEvent alone would wait for ever if
		// nothing came. Events of other types are thrown away.
		while (XPending(display))
		{
			XNextEvent(display, &event);
			if (event.type == type)
				return true;
		}
		usleep(1000);
	}
	return false;
}

// Searches the root window's direct children, which is enough because no window manager puts a
// frame around the window. Querying a destroyed window itself would raise BadWindow, and Xlib's
// default handler ends the process on that.
bool windowExists(Display* display, Window window)
{
	Window root, parent, *children = nullptr;
	unsigned int count = 0;
	XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
	bool found = false;
	for (unsigned int i = 0; i < count; ++i)
		found = found || children[i] == window;
	if (children)
		XFree(children);
	return found;
}
} // namespace

TEST_F(X11Device, WindowCaptionSizeAndState)
{
	makeDevice();
	const Window window = Device->getWindow();
	ASSERT_NE(window, 0u);
	EXPECT_EQ(Device->getType(), DEVICE_X11);
	EXPECT_NE(Device->getOSOperator(), nullptr);

	XWindowAttributes attributes;
	ASSERT_TRUE(XGetWindowAttributes(Probe, window, &attributes));
	EXPECT_EQ(attributes.width, 320);
	EXPECT_EQ(attributes.height, 240);
	// Checked before the loop has run: the constructor has to leave the window mapped.
	EXPECT_EQ(attributes.map_state, IsViewable);

	Device->setWindowCaption(L"Qelvanta \u00fc \u20ac");
	settle();
	// The same caption in two encodings: the modern property holds UTF-8, the old one Latin-1,
	// where the umlaut is the single byte 0xfc and the euro sign becomes a question mark.
	EXPECT_EQ(propertyText(Probe, window, "_NET_WM_NAME"), "Qelvanta \xc3\xbc \xe2\x82\xac");
	EXPECT_EQ(propertyText(Probe, window, "WM_NAME"), "Qelvanta \xfc ?");

	// No window manager runs here: the device gives its window the focus itself.
	EXPECT_TRUE(Device->isWindowFocused());
	EXPECT_TRUE(Device->isWindowActive());

	// Another window takes the focus.
	const Window other = XCreateSimpleWindow(Probe, DefaultRootWindow(Probe), 0, 0, 10, 10, 0, 0, 0);
	// X gives the focus only to a viewable window and answers BadMatch otherwise, so the window is
	// mapped first.
	XMapWindow(Probe, other);
	XSync(Probe, False);
	XSetInputFocus(Probe, other, RevertToParent, CurrentTime);
	XSync(Probe, False);
	// No run() in between: the answer must not wait for a focus event to be handled by the loop.
	EXPECT_FALSE(Device->isWindowFocused());
	EXPECT_FALSE(Device->isWindowActive());
	XDestroyWindow(Probe, other);
	// Destroying the other window hands the focus to its parent, the root, and not back to the
	// device.
	XSetInputFocus(Probe, window, RevertToParent, CurrentTime);
	XSync(Probe, False);

	Device->minimizeWindow();
	EXPECT_TRUE(Device->isWindowMinimized());
	Device->restoreWindow();
	EXPECT_FALSE(Device->isWindowMinimized());

	Device->maximizeWindow();
	// The size is read from the server in a loop, because it changes some time after the call.
	// 1024 x 768 is the whole screen of this server.
	EXPECT_TRUE(runUntil(Device, [&] {
		XGetWindowAttributes(Probe, window, &attributes);
		return attributes.width == 1024 && attributes.height == 768;
	}));
	Device->restoreWindow();
	// Restoring has to bring back the size from before maximizing.
	EXPECT_TRUE(runUntil(Device, [&] {
		XGetWindowAttributes(Probe, window, &attributes);
		return attributes.width == 320 && attributes.height == 240;
	}));

	const video::IVideoModeList* modes = Device->getVideoModeList();
	EXPECT_EQ(modes->getDesktopResolution(), core::dimension2du(1024, 768));
	EXPECT_EQ(modes->getDesktopDepth(), 24);
	EXPECT_GE(modes->getVideoModeCount(), 1);
}

TEST_F(X11Device, ClosingDestroysTheWindowAndEndsTheLoop)
{
	makeDevice();
	const Window window = Device->getWindow();
	EXPECT_TRUE(Device->run());
	EXPECT_TRUE(windowExists(Probe, window));
	Device->closeDevice();
	EXPECT_FALSE(Device->run());
	// The destroy request may still be on its way, so it is carried out before the probe looks.
	// This also needs the display connection to outlive closeDevice.
	settle();
	EXPECT_FALSE(windowExists(Probe, window));
	// Operations on the closed device are harmless.
	Device->setWindowCaption(L"gone");
	Device->minimizeWindow();
	EXPECT_FALSE(Device->isWindowFocused());
}

TEST_F(X11Device, WindowManagerCloseRequestEndsTheLoop)
{
	// Plays the window manager's part: a click on the close button reaches a program as a
	// WM_PROTOCOLS message whose first value is the atom WM_DELETE_WINDOW.
	makeDevice();
	XEvent message = {};
	message.xclient.type = ClientMessage;
	message.xclient.window = Device->getWindow();
	message.xclient.message_type = XInternAtom(Probe, "WM_PROTOCOLS", False);
	message.xclient.format = 32;
	message.xclient.data.l[0] = static_cast<long>(XInternAtom(Probe, "WM_DELETE_WINDOW", False));
	// With an empty event mask the server sends the message to the client that created the window,
	// which is the device.
	XSendEvent(Probe, Device->getWindow(), False, NoEventMask, &message);
	XSync(Probe, False);
	// The condition calls run() itself, since its return value is what is tested.
	EXPECT_TRUE(runUntil(Device, [&] { return !Device->run(); }));
}

TEST_F(X11Device, UserMessageBecomesUserEvent)
{
	makeDevice();
	XEvent message = {};
	message.xclient.type = ClientMessage;
	message.xclient.window = Device->getWindow();
	// The device supplies the message type by which it tells user messages from others; the first
	// two values become data1 and data2.
	message.xclient.message_type = Device->getUserMessageType();
	message.xclient.format = 32;
	message.xclient.data.l[0] = 7;
	message.xclient.data.l[1] = 9;
	XSendEvent(Probe, Device->getWindow(), False, NoEventMask, &message);
	XSync(Probe, False);
	// ASSERT, because the lines below index the first event.
	ASSERT_TRUE(runUntil(Device, [&] { return !eventsOf(EVENT_USER).empty(); }));
	EXPECT_EQ(eventsOf(EVENT_USER)[0].user.data1, 7);
	EXPECT_EQ(eventsOf(EVENT_USER)[0].user.data2, 9);
}

TEST_F(X11Device, KeysArriveAsKeyCodesAndCharacters)
{
	makeDevice();
	// Shift and control are the states expected in the event, with the key itself already counted:
	// pressing Shift reports shift as true, releasing it as false.
	struct Step
	{
		KeySym sym;
		bool down;
		EKEY_CODE key;
		int character; // -1: not checked
		bool shift;
		bool control;
	};
	// The character follows from the modifiers held: XK_1 gives '!' under Shift, XK_c gives 3
	// under Control. Pressing Alt while Control is down turns control off in the events, and
	// releasing Alt turns it on again, since Control is still held.
	const Step steps[] = {
		{XK_a, true, KEY_KEY_A, 'a', false, false},
		{XK_a, false, KEY_KEY_A, -1, false, false},
		{XK_Shift_L, true, KEY_LSHIFT, -1, true, false},
		{XK_a, true, KEY_KEY_A, 'A', true, false},
		{XK_a, false, KEY_KEY_A, -1, true, false},
		{XK_Shift_L, false, KEY_LSHIFT, -1, false, false},
		{XK_Shift_R, true, KEY_RSHIFT, -1, true, false},
		{XK_1, true, KEY_KEY_1, '!', true, false},
		{XK_1, false, KEY_KEY_1, -1, true, false},
		{XK_Shift_R, false, KEY_RSHIFT, -1, false, false},
		{XK_1, true, KEY_KEY_1, '1', false, false},
		{XK_1, false, KEY_KEY_1, -1, false, false},
		{XK_F5, true, KEY_F5, 0, false, false},
		{XK_F5, false, KEY_F5, -1, false, false},
		{XK_Control_R, true, KEY_RCONTROL, -1, false, true},
		{XK_c, true, KEY_KEY_C, 3, false, true},
		{XK_c, false, KEY_KEY_C, -1, false, true},
		{XK_Control_R, false, KEY_RCONTROL, -1, false, false},
		// Control with Alt (as AltGr reports on some systems) is not Control.
		{XK_Control_L, true, KEY_LCONTROL, -1, false, true},
		{XK_Alt_L, true, KEY_LMENU, -1, false, false},
		{XK_e, true, KEY_KEY_E, -1, false, false},
		{XK_e, false, KEY_KEY_E, -1, false, false},
		{XK_Alt_L, false, KEY_LMENU, -1, false, true},
		{XK_Control_L, false, KEY_LCONTROL, -1, false, false},
		{XK_Return, true, KEY_RETURN, '\r', false, false},
		{XK_Return, false, KEY_RETURN, -1, false, false},
		{XK_minus, true, KEY_MINUS, '-', false, false},
		{XK_minus, false, KEY_MINUS, -1, false, false},
		{XK_Delete, true, KEY_DELETE, 0, false, false},
		{XK_Delete, false, KEY_DELETE, -1, false, false},
		// NumLock is off: the keypad's 1 is End.
		{XK_KP_End, true, KEY_END, 0, false, false},
		{XK_KP_End, false, KEY_END, -1, false, false},
		{XK_KP_Multiply, true, KEY_MULTIPLY, '*', false, false},
		{XK_KP_Multiply, false, KEY_MULTIPLY, -1, false, false},
	};
	const size_t count = sizeof(steps) / sizeof(steps[0]);
	// The whole sequence is sent before the device runs. Its modifiers must therefore come from
	// the events; the keyboard's present state would show everything released.
	for (const Step& step : steps)
		key(step.sym, step.down);
	// Waits for at least the expected number; the exact comparison below then catches surplus
	// events.
	ASSERT_TRUE(runUntil(Device, [&] { return eventsOf(EVENT_KEY).size() >= count; }))
		<< eventsOf(EVENT_KEY).size() << " key events";
	const std::vector<SEvent> keys = eventsOf(EVENT_KEY);
	ASSERT_EQ(keys.size(), count);
	for (size_t i = 0; i < count; ++i)
	{
		SCOPED_TRACE(testing::Message() << "step " << i);
		EXPECT_EQ(keys[i].key.key, steps[i].key);
		EXPECT_EQ(keys[i].key.pressedDown, steps[i].down);
		// Checked just where a step names a character; 0 means that the key must not produce one.
		if (steps[i].character >= 0)
		{
			EXPECT_EQ(static_cast<int>(keys[i].key.character), steps[i].character);
		}
		EXPECT_EQ(keys[i].key.shift, steps[i].shift);
		EXPECT_EQ(keys[i].key.control, steps[i].control);
	}
}

TEST_F(X11Device, KeysTypeCharactersBeyondLatin1)
{
	// A spare key code gets the euro sign and a Cyrillic letter (and, shifted, its capital).
	int first = 0, last = 0;
	XDisplayKeycodes(Probe, &first, &last);
	// The two codes below the highest one are taken as unused keys. The new mapping stays on the
	// server for the rest of the suite.
	const KeyCode spare = static_cast<KeyCode>(last - 1);
	// The first entry is the symbol without Shift, the second the one with it.
	KeySym symbols[2] = {XK_EuroSign, XK_EuroSign};
	XChangeKeyboardMapping(Probe, spare, 2, symbols, 1);
	KeySym cyrillic[2] = {XK_Cyrillic_ef, XK_Cyrillic_EF};
	XChangeKeyboardMapping(Probe, spare - 1, 2, cyrillic, 1);
	XSync(Probe, False);
	makeDevice();
	runFor(Device, 20);  // the mapping change reaches the device

	for (KeyCode code : {spare, static_cast<KeyCode>(spare - 1)})
	{
		// Sends the key codes directly, because the new symbols were put on known codes and need
		// no lookup.
		XTestFakeKeyEvent(Probe, code, True, CurrentTime);
		XTestFakeKeyEvent(Probe, code, False, CurrentTime);
	}
	key(XK_Shift_L, true);
	XTestFakeKeyEvent(Probe, spare - 1, True, CurrentTime);
	XTestFakeKeyEvent(Probe, spare - 1, False, CurrentTime);
	key(XK_Shift_L, false);
	// Eight events: press and release for the two keys, for Shift and for the shifted letter.
	ASSERT_TRUE(runUntil(Device, [&] { return eventsOf(EVENT_KEY).size() >= 8; }));
	std::vector<wchar_t> typed;
	// Keeps the presses that type something: releases and the Shift key are left out.
	for (const SEvent& e : eventsOf(EVENT_KEY))
		if (e.key.pressedDown && e.key.key != KEY_LSHIFT)
			typed.push_back(e.key.character);
	EXPECT_EQ(typed, (std::vector<wchar_t>{L'\u20ac', L'\u0444', L'\u0424'}));
}

TEST_F(X11Device, HeldKeyRepeatsAsPressesOnly)
{
	makeDevice();
	// Repeats begin after 60 ms and follow every 20 ms, so four presses need little more than a
	// tenth of a second.
	XkbSetAutoRepeatRate(Probe, XkbUseCoreKbd, 60, 20);
	XSync(Probe, False);
	key(XK_x, true);
	// While a key is held, X by default reports each repeat as a release followed by a press. The
	// device must swallow these releases, or the program would see the key go up and down.
	ASSERT_TRUE(runUntil(Device, [&] { return eventsOf(EVENT_KEY).size() >= 4; }));
	key(XK_x, false);
	ASSERT_TRUE(runUntil(Device, [&] {
		const std::vector<SEvent> keys = eventsOf(EVENT_KEY);
		// The list cannot be empty here, as at least four events were waited for above.
		return !keys.back().key.pressedDown;
	}));
	const std::vector<SEvent> keys = eventsOf(EVENT_KEY);
	// The last event is the real release; those before it must be presses. Writing i + 1 avoids
	// the wrap that size() - 1 would have with an empty list.
	for (size_t i = 0; i + 1 < keys.size(); ++i)
	{
		EXPECT_TRUE(keys[i].key.pressedDown) << "event " << i;
		EXPECT_EQ(keys[i].key.key, KEY_KEY_X);
		EXPECT_EQ(keys[i].key.character, L'x');
	}
	EXPECT_EQ(keys.back().key.key, KEY_KEY_X);
}

TEST_F(X11Device, ClearedInputIsNotReported)
{
	makeDevice();
	key(XK_a, true);
	key(XK_a, false);
	// The key helper has synchronized with the server, so both events of the first key exist
	// before the clearing and must be removed by it.
	Device->clearSystemMessages();
	key(XK_b, true);
	key(XK_b, false);
	ASSERT_TRUE(runUntil(Device, [&] { return eventsOf(EVENT_KEY).size() >= 2; }));
	// Gives a stray event of the cleared key time to arrive, which the exact count below would
	// then show.
	runFor(Device, 20);
	const std::vector<SEvent> keys = eventsOf(EVENT_KEY);
	ASSERT_EQ(keys.size(), 2u);
	EXPECT_EQ(keys[0].key.key, KEY_KEY_B);
}

TEST_F(X11Device, FullScreenInTheDisplaysModes)
{
	// The desktop's own mode: a window over the whole screen, without frame.
	SQelvantaCreationParameters p;
	p.driverType = video::DRIVER_TAVRINE;
	p.windowSize = core::dimension2du(1024, 768);
	p.fullscreen = true;
	p.eventReceiver = &Receiver;
	// Built directly, so the device's own full screen decision is seen without the choices made by
	// createDeviceEx.
	Device = new CQelDeviceX11(p);
	EXPECT_TRUE(Device->isFullscreen());
	XWindowAttributes attributes;
	ASSERT_TRUE(XGetWindowAttributes(Probe, Device->getWindow(), &attributes));
	EXPECT_EQ(attributes.x, 0);
	EXPECT_EQ(attributes.y, 0);
	EXPECT_EQ(attributes.width, 1024);
	// Override redirect takes the window out of a window manager's hands: nothing adds a frame or
	// moves it.
	EXPECT_TRUE(attributes.override_redirect);
	EXPECT_TRUE(Device->isWindowFocused());
	Device->drop();

	// A mode the display does not have: logged, and the device goes on in a window.
	p.windowSize = core::dimension2du(640, 480);
	// The pointer is reused, so TearDown releases this second device; the first was dropped above.
	Device = new CQelDeviceX11(p);
	EXPECT_FALSE(Device->isFullscreen());
	ASSERT_TRUE(XGetWindowAttributes(Probe, Device->getWindow(), &attributes));
	EXPECT_EQ(attributes.width, 640);
	// Falling back means an ordinary window again, in the size that was asked for.
	EXPECT_FALSE(attributes.override_redirect);
	EXPECT_NE(std::find(Receiver.logs.begin(), Receiver.logs.end(),
		"Switch to fullscreen: The graphics mode is not supported."), Receiver.logs.end());
}

TEST_F(X11Device, ClicksWheelAndButtonMasks)
{
	makeDevice();
	// The pointer is placed before the first click, so that every event below has the same
	// position.
	pointTo(40, 30);
	// Three clicks in quick succession at one point, enough for a double and a triple click.
	for (int i = 0; i < 3; ++i)
	{
		button(1, true);
		button(1, false);
	}
	// The middle button goes down and up while the right one is held, which shows whether the mask
	// keeps both apart.
	button(3, true);
	button(2, true);
	button(2, false);
	button(3, false);
	// A wheel notch is a press and a release of button 4 or 5, but must give one wheel event and
	// no button.
	button(4, true);
	button(4, false);
	button(5, true);
	button(5, false);

	// A double or triple click follows its press and comes before the release.
	const EMouseEvent expected[] = {
		MOUSE_LEFT_DOWN, MOUSE_LEFT_UP,
		MOUSE_LEFT_DOWN, MOUSE_LEFT_DOUBLE, MOUSE_LEFT_UP,
		MOUSE_LEFT_DOWN, MOUSE_LEFT_TRIPLE, MOUSE_LEFT_UP,
		MOUSE_RIGHT_DOWN, MOUSE_MIDDLE_DOWN, MOUSE_MIDDLE_UP, MOUSE_RIGHT_UP,
		MOUSE_WHEEL, MOUSE_WHEEL,
	};
	// Left counts 1, right 2 and middle 4. The mask is the state after the event: right down gives
	// 2, middle down as well 6, middle up 2 again, right up 0.
	const u32 masks[] = {1, 0, 1, 1, 0, 1, 1, 0, 2, 6, 2, 0, 0, 0};
	const size_t count = sizeof(expected) / sizeof(expected[0]);
	ASSERT_TRUE(runUntil(Device, [&] { return eventsOf(EVENT_MOUSE).size() >= count; }));
	const std::vector<SEvent> mouse = eventsOf(EVENT_MOUSE);
	ASSERT_EQ(mouse.size(), count);
	for (size_t i = 0; i < count; ++i)
	{
		SCOPED_TRACE(testing::Message() << "event " << i);
		EXPECT_EQ(mouse[i].mouse.kind, expected[i]);
		EXPECT_EQ(mouse[i].mouse.buttonStates, masks[i]);
		EXPECT_EQ(mouse[i].mouse.x, 40);
		EXPECT_EQ(mouse[i].mouse.y, 30);
	}
	// Entries 12 and 13 are the two notches: away from the user is positive.
	EXPECT_EQ(mouse[12].mouse.wheel, 1.0f);
	EXPECT_EQ(mouse[13].mouse.wheel, -1.0f);

	// The moves that brought the pointer there are reported in window coordinates.
	const std::vector<SEvent> all = eventsOf(EVENT_MOUSE, true);
	ASSERT_FALSE(all.empty());
	EXPECT_EQ(all[0].mouse.kind, MOUSE_MOVED);
}

TEST_F(X11Device, CursorPositionsInWindowAndReferenceRect)
{
	makeDevice();
	gui::ICursorControl* cursor = Device->getCursorControl();
	const core::vector2di origin = windowOrigin();

	// The probe reads the pointer without settle(), so this counts on the new position having
	// reached the server when the call returns.
	cursor->setPosition(10, 20);
	EXPECT_EQ(pointer(), origin + core::vector2di(10, 20));
	EXPECT_EQ(cursor->getPosition(), core::vector2di(10, 20));

	cursor->setPosition(0.5f, 0.25f);
	// Relative positions are fractions of the 320 x 240 window: 0.5 * 320 is 160 and 0.25 * 240 is
	// 60.
	EXPECT_EQ(pointer(), origin + core::vector2di(160, 60));
	const core::vector2df relative = cursor->getRelativePosition();
	EXPECT_FLOAT_EQ(relative.X, 0.5f);
	EXPECT_FLOAT_EQ(relative.Y, 0.25f);

	// A reference rectangle (screen coordinates) of 101 x 50 grows to an even 102 x 50.
	core::recti rect(origin.X + 100, origin.Y + 50, origin.X + 201, origin.Y + 100);
	cursor->setReferenceRect(&rect);
	cursor->setPosition(5, 6);
	// Positions now count from the rectangle's corner: 100 + 5 and 50 + 6 within the window.
	EXPECT_EQ(pointer(), origin + core::vector2di(105, 56));
	EXPECT_EQ(cursor->getPosition(), core::vector2di(5, 6));
	cursor->setPosition(0.5f, 1.0f);
	// Half of the even width 102 is 51; with 101 the half would not be a whole pixel.
	EXPECT_EQ(cursor->getPosition(), core::vector2di(51, 50));

	// Outside the rectangle, positions go negative or beyond its size.
	pointTo(90, 40);
	// The point (90, 40) lies ten pixels left of and above the corner at (100, 50).
	EXPECT_EQ(cursor->getPosition(), core::vector2di(-10, -10));
	EXPECT_LT(cursor->getRelativePosition().X, 0.0f);
	pointTo(250, 200);
	// 250 - 100 and 200 - 50 give 150 each, beyond the 102 x 50 of the rectangle; positions are
	// not clamped to it.
	EXPECT_EQ(cursor->getPosition(), core::vector2di(150, 150));
	EXPECT_GT(cursor->getRelativePosition().X, 1.0f);

	cursor->setReferenceRect(nullptr);
	// The pointer has not moved, but without a rectangle it is measured from the window's corner
	// again.
	EXPECT_EQ(cursor->getPosition(), core::vector2di(250, 200));

	cursor->setVisible(false);
	EXPECT_FALSE(cursor->isVisible());
	cursor->setActiveIcon(gui::CURSOR_ICON_HAND);
	EXPECT_EQ(cursor->getActiveIcon(), gui::CURSOR_ICON_HAND);
	// An icon number outside the known ones is ignored, and the icon set before stays active.
	cursor->setActiveIcon(static_cast<gui::ECursorIcon>(99));
	EXPECT_EQ(cursor->getActiveIcon(), gui::CURSOR_ICON_HAND);
	cursor->setVisible(true);
	EXPECT_GT(cursor->getSupportedIconSize().Width, 0);
}

TEST_F(X11Device, ClipboardRoundTripWithAnotherClient)
{
	makeDevice();
	IOSOperator* op = Device->getOSOperator();
	const char* text = "Qelvanta \xc3\xa4 clipboard";

	// The device offers the text; another client reads it while the device runs.
	op->copyToClipboard(text);
	// The device's own text comes back without the loop running.
	EXPECT_STREQ(op->getTextFromClipboard(), text);
	std::string received;
	std::atomic<bool> done(false);
	const std::string name = Server->name();
	// The reader waits for an answer that the device gives from its loop, so it needs a thread of
	// its own while this one keeps running the device. It also opens its own connection instead of
	// sharing one between threads.
	std::thread reader([&] {
		Display* d = XOpenDisplay(name.c_str());
		// Never mapped: the window is only the place where the answer's property is put.
		Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
		const Atom property = XInternAtom(d, "RESULT", False);
		// Asks the clipboard's owner to write the text as UTF-8 into RESULT and to report with
		// SelectionNotify.
		XConvertSelection(d, XInternAtom(d, "CLIPBOARD", False), XInternAtom(d, "UTF8_STRING", False), property, w,
			CurrentTime);
		XEvent event;
		// The wait is limited, so the thread ends and can be joined even if no answer comes.
		if (nextEvent(d, SelectionNotify, event))
			received = propertyText(d, w, "RESULT");
		XDestroyWindow(d, w);
		XCloseDisplay(d);
		done = true;
	});
	EXPECT_TRUE(runUntil(Device, [&] { return done.load(); }));
	// The reader writes the string without a lock, so it is joined before the string is read.
	reader.join();
	EXPECT_EQ(received, text);

	// Another client owns the clipboard; the device asks it for the text.
	std::atomic<bool> owning(false);
	// Acts as a clipboard owner by the usual selection protocol: take ownership, wait for a
	// request, store the text in the requestor's property, then notify it.
	std::thread owner([&] {
		Display* d = XOpenDisplay(name.c_str());
		Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
		const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
		XSetSelectionOwner(d, clipboard, w, CurrentTime);
		XSync(d, False);
		// Set after the server has confirmed the change of owner; earlier, the device might still
		// find itself the owner and return its old text.
		owning = true;
		XEvent event;
		if (!nextEvent(d, SelectionRequest, event))
		{
			XCloseDisplay(d);
			return;
		}
		const XSelectionRequestEvent& request = event.xselectionrequest;
		const char* answer = "from another client";
		// The property is written before the notification, because the requestor reads it as soon
		// as that arrives. The 19 is the length of the answer without its terminating zero.
		XChangeProperty(d, request.requestor, request.property, request.target, 8, PropModeReplace,
			reinterpret_cast<const unsigned char*>(answer), 19);
		XSelectionEvent reply = {};
		reply.type = SelectionNotify;
		reply.requestor = request.requestor;
		reply.selection = request.selection;
		reply.target = request.target;
		reply.property = request.property;
		reply.time = request.time;
		XSendEvent(d, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
		// Makes sure the reply has left before the connection is closed.
		XSync(d, False);
		XDestroyWindow(d, w);
		XCloseDisplay(d);
	});
	while (!owning)
		std::this_thread::yield();
	// This call has to fetch the answer by itself, since nothing runs the device's loop meanwhile.
	const char* got = op->getTextFromClipboard();
	owner.join();
	ASSERT_NE(got, nullptr);
	EXPECT_STREQ(got, "from another client");

	// A host may keep the OS services past the device: the clipboard is then simply empty.
	op->grab();
	Device->drop();
	// Keeps TearDown from dropping the device a second time.
	Device = nullptr;
	// The services no longer have a device to offer the text through, so the copy is ignored
	// instead of using a closed connection.
	op->copyToClipboard("late");
	EXPECT_EQ(op->getTextFromClipboard(), nullptr);
	op->drop();
}

TEST_F(X11Device, PresentedFrameIsReadBackFromTheWindow)
{
	makeDevice(core::dimension2du(64, 48));
	// Four colours in the quarters of a 2 x 2 image, stretched over 64 x 48.
	video::CImage frame(video::A8R8G8B8, core::dimension2du(2, 2));
	const video::SColor colours[4] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff};
	// The index runs row by row: 0 is top left, 1 top right, 2 bottom left, 3 bottom right.
	for (u32 i = 0; i < 4; ++i)
		frame.setPixel(i % 2, i / 2, colours[i]);
	ASSERT_TRUE(Device->present(&frame));
	// The image was sent over the device's connection and is read over the probe's, so the server
	// must have drawn it first.
	settle();
	XImage* shown = XGetImage(Probe, Device->getWindow(), 0, 0, 64, 48, AllPlanes, ZPixmap);
	ASSERT_NE(shown, nullptr);
	const int points[4][2] = {{10, 10}, {50, 10}, {10, 40}, {50, 40}};
	// The window has 24 bits per pixel, so the alpha byte is masked off the expected colour.
	for (u32 i = 0; i < 4; ++i)
		EXPECT_EQ(XGetPixel(shown, points[i][0], points[i][1]), colours[i].color & 0xffffff) << "quarter " << i;
	// Each source pixel covers 32 x 24 window pixels: (31, 23) is the last one of the first
	// quarter, (32, 24) the first of the fourth, so the edges are exact.
	EXPECT_EQ(XGetPixel(shown, 31, 23), colours[0].color & 0xffffff);
	EXPECT_EQ(XGetPixel(shown, 32, 24), colours[3].color & 0xffffff);
	XDestroyImage(shown);

	// A 16-bit image, from a source rectangle that holds only its right column.
	video::CImage small(video::R5G6B5, core::dimension2du(2, 2));
	// The left column stays black; if the source rectangle were ignored, it would show at (0, 0).
	small.fill(video::SColor(0xff000000));
	small.setPixel(1, 0, video::SColor(0xffff0000));
	small.setPixel(1, 1, video::SColor(0xffff0000));
	// The right and lower edges are exclusive: one column wide and two rows high.
	core::recti rightColumn(1, 0, 2, 2);
	ASSERT_TRUE(Device->present(&small, nullptr, &rightColumn));
	settle();
	shown = XGetImage(Probe, Device->getWindow(), 0, 0, 64, 48, AllPlanes, ZPixmap);
	ASSERT_NE(shown, nullptr);
	// Five bits of red: 0xf8.
	EXPECT_EQ(XGetPixel(shown, 0, 0), 0xf80000u);
	EXPECT_EQ(XGetPixel(shown, 63, 47), 0xf80000u);
	XDestroyImage(shown);
}

TEST_F(X11Device, TavrineFrameIsReadBackFromTheWindow)
{
	SQelvantaCreationParameters p;
	p.deviceType = DEVICE_X11;
	p.driverType = video::DRIVER_TAVRINE;
	p.windowSize = core::dimension2du(64, 48);
	p.eventReceiver = &Receiver;
	QelvantaDevice* device = createDeviceEx(p);
	ASSERT_NE(device, nullptr);
	// The cast is valid because an X11 device was asked for by type. Storing it in the fixture
	// lets settle() use it and TearDown release it.
	Device = static_cast<CQelDeviceX11*>(device);
	video::IVideoDriver* driver = device->getVideoDriver();
	ASSERT_NE(driver, nullptr);
	EXPECT_TRUE(device->run());

	// A blue frame with a yellow top-left quarter.
	ASSERT_TRUE(driver->beginScene(true, true, video::SColor(255, 0, 0, 255)));
	driver->draw2DRectangle(video::SColor(255, 255, 255, 0), core::recti(0, 0, 32, 24));
	// The end of the scene is what brings the frame into the window; no present call follows.
	ASSERT_TRUE(driver->endScene());
	settle();
	XImage* shown = XGetImage(Probe, Device->getWindow(), 0, 0, 64, 48, AllPlanes, ZPixmap);
	ASSERT_NE(shown, nullptr);
	EXPECT_EQ(XGetPixel(shown, 5, 5), 0xffff00u);
	EXPECT_EQ(XGetPixel(shown, 31, 23), 0xffff00u);
	// The rectangle's right and lower edges are exclusive, so (32, 24) keeps the background
	// colour.
	EXPECT_EQ(XGetPixel(shown, 32, 24), 0x0000ffu);
	EXPECT_EQ(XGetPixel(shown, 63, 47), 0x0000ffu);
	XDestroyImage(shown);
}

TEST_F(X11Device, ResizableWindowTellsTheWindowManager)
{
	makeDevice();
	ASSERT_NE(Device->getVideoDriver(), nullptr);
	// Reads the size hints as a window manager would, from the window's property. They start at
	// zero, so a limit that is not set reads as 0.
	const auto sizeLimits = [&](int& minWidth, int& maxWidth) {
		settle();
		XSizeHints hints = {};
		long supplied = 0;
		XGetWMNormalHints(Probe, Device->getWindow(), &hints, &supplied);
		minWidth = hints.min_width;
		maxWidth = hints.max_width;
	};
	int minWidth = 0, maxWidth = 0;
	sizeLimits(minWidth, maxWidth);
	// Equal minimum and maximum are the way to tell a window manager that a window cannot be
	// resized.
	EXPECT_EQ(minWidth, 320);  // fixed size at first
	EXPECT_EQ(maxWidth, 320);
	Device->setResizable(true);
	sizeLimits(minWidth, maxWidth);
	EXPECT_LT(minWidth, 320);
	// The upper limit must lie beyond the screen's width, or the window could not be maximized.
	EXPECT_GT(maxWidth, 1024);
	Device->setResizable(false);
	sizeLimits(minWidth, maxWidth);
	EXPECT_EQ(minWidth, 320);
	EXPECT_EQ(maxWidth, 320);
}

TEST_F(X11Device, AdoptedWindowIsUsedAndLeftAlone)
{
	const Window host = XCreateSimpleWindow(Probe, DefaultRootWindow(Probe), 0, 0, 200, 100, 0, 0, 0);
	XMapWindow(Probe, host);
	XSync(Probe, False);
	// The host's window number travels in a pointer-sized parameter. The size asked for differs
	// from the window's on purpose: the window's own 200 x 100 must win.
	makeDevice(core::dimension2du(800, 600), reinterpret_cast<void*>(static_cast<uintptr_t>(host)));
	EXPECT_EQ(Device->getWindow(), host);
	EXPECT_FALSE(Device->isFullscreen());
	Device->getCursorControl()->setPosition(1.0f, 1.0f);
	// The relative position 1 reads back as the full size, which shows the size the device works
	// with.
	EXPECT_EQ(Device->getCursorControl()->getPosition(), core::vector2di(200, 100));
	Device->closeDevice();
	Device->drop();
	Device = nullptr;
	// Neither closing nor releasing the device may destroy a window that belongs to somebody else.
	EXPECT_TRUE(windowExists(Probe, host));
	XDestroyWindow(Probe, host);
}

TEST_F(X11Device, ResizingTheWindowResizesTheDriver)
{
	// The null driver over a host's window: the device follows the window's size.
	const Window host = XCreateSimpleWindow(Probe, DefaultRootWindow(Probe), 0, 0, 200, 100, 0, 0, 0);
	XMapWindow(Probe, host);
	XSync(Probe, False);
	SQelvantaCreationParameters p;
	p.driverType = video::DRIVER_NULL;
	p.windowId = reinterpret_cast<void*>(static_cast<uintptr_t>(host));
	p.eventReceiver = &Receiver;
	Device = new CQelDeviceX11(p);
	video::IVideoDriver* driver = Device->getVideoDriver();
	ASSERT_NE(driver, nullptr);
	EXPECT_EQ(driver->getScreenSize(), core::dimension2du(200, 100));

	const auto logged = [&](const std::string& line) {
		return std::find(Receiver.logs.begin(), Receiver.logs.end(), line) != Receiver.logs.end();
	};
	XResizeWindow(Probe, host, 300, 200);
	XSync(Probe, False);
	// The log line is the sign that the device has handled the change, so the driver's size is
	// read after it.
	EXPECT_TRUE(runUntil(Device, [&] { return logged("Resizing window (300 200)"); }));
	EXPECT_EQ(driver->getScreenSize(), core::dimension2du(300, 200));
	Device->getCursorControl()->setPosition(1.0f, 1.0f);
	// The cursor control must follow as well: with the old size this would read (200, 100).
	EXPECT_EQ(Device->getCursorControl()->getPosition(), core::vector2di(300, 200));

	// A width of 1 is refused, and the driver keeps the 300 x 200 from before.
	XResizeWindow(Probe, host, 1, 300);
	XSync(Probe, False);
	EXPECT_TRUE(runUntil(Device, [&] { return logged("Ignoring resize operation to (1 300)"); }));
	EXPECT_EQ(driver->getScreenSize(), core::dimension2du(300, 200));

	// The device goes first, because it still uses the host's window.
	Device->drop();
	Device = nullptr;
	XDestroyWindow(Probe, host);
}

TEST_F(X11Device, JoysticksArePolledEveryRun)
{
	// Keyed by the system's joystick number. Number 1 is used, so that it differs from the index 0
	// in the device's own list.
	std::map<u32, qeltest::RecordedJoystickPort::Joystick> joysticks;
	joysticks[1].description.name = "Wheel";
	joysticks[1].description.axes = 1;
	joysticks[1].description.buttons = 2;
	makeDevice(core::dimension2du(320, 240), nullptr, new qeltest::RecordedJoystickPort(&joysticks));
	EXPECT_TRUE(Device->run());
	EXPECT_TRUE(eventsOf(EVENT_JOYSTICK).empty());  // nothing before activation

	core::array<SJoystickInfo> infos;
	EXPECT_TRUE(Device->activateJoysticks(infos));
	ASSERT_EQ(infos.size(), 1u);
	// The description carries the system's number 1, while the events below carry the index 0 of
	// the activated joystick.
	EXPECT_EQ(infos[0].joystick, 1);
	// Button 1 is pressed and axis 0 moves to -100; both are reported to the device once.
	joysticks[1].events = {SJoystickEvent{0, 1, JOYSTICK_EVENT_BUTTON, 1}, SJoystickEvent{0, -100, JOYSTICK_EVENT_AXIS, 0}};
	Device->run();
	Device->run();
	const std::vector<SEvent> polls = eventsOf(EVENT_JOYSTICK);
	// Two runs give two reports although the input changed once: each report holds the full state
	// and not the changes.
	ASSERT_EQ(polls.size(), 2u);
	for (const SEvent& e : polls)
	{
		EXPECT_EQ(e.joystick.joystick, 0);
		// Button 1 is bit 1 of the mask, hence the value 2.
		EXPECT_EQ(e.joystick.buttonStates, 2u);
		EXPECT_EQ(e.joystick.axis[0], -100);
		EXPECT_EQ(e.joystick.pov, 65535);
	}
	// The port refers to the recorded joysticks: release it before they go.
	Device->drop();
	Device = nullptr;
}

TEST_F(X11Device, GammaRampRoundTrip)
{
	makeDevice();
	if (!Device->setGammaRamp(1.6f, 1.0f, 2.2f, 0.0f, 0.0f))
		GTEST_SKIP() << "this X server has no gamma ramps";
	// Brightness starts at 1, so reading 0 afterwards proves that the call wrote it.
	f32 red = 0, green = 0, blue = 0, brightness = 1, contrast = 1;
	ASSERT_TRUE(Device->getGammaRamp(red, green, blue, brightness, contrast));
	// Gamma is worked out from the rounded ramp entries, so it comes back near the value set and
	// not equal to it.
	EXPECT_NEAR(red, 1.6f, 0.05f);
	EXPECT_NEAR(green, 1.0f, 0.05f);
	EXPECT_NEAR(blue, 2.2f, 0.05f);
	EXPECT_EQ(brightness, 0.0f);
	// The server is shared by the suite, so the neutral ramp is put back.
	Device->setGammaRamp(1.0f, 1.0f, 1.0f, 0.0f, 0.0f);
}

TEST_F(X11Device, CreationByTypeAndWithoutADisplay)
{
	// The null driver asks for no window; the device still runs and owns the clipboard.
	SQelvantaCreationParameters p;
	p.deviceType = DEVICE_X11;
	p.driverType = video::DRIVER_NULL;
	p.eventReceiver = &Receiver;
	QelvantaDevice* device = createDeviceEx(p);
	ASSERT_NE(device, nullptr);
	EXPECT_EQ(device->getType(), DEVICE_X11);
	EXPECT_TRUE(device->run());
	device->getOSOperator()->copyToClipboard("x");
	EXPECT_STREQ(device->getOSOperator()->getTextFromClipboard(), "x");
	device->drop();

	// The defaults: the window device with the Tavrine driver in an 800 x 600 window.
	SQelvantaCreationParameters defaults;
	defaults.eventReceiver = &Receiver;
	device = createDeviceEx(defaults);
	ASSERT_NE(device, nullptr);
	EXPECT_EQ(device->getType(), DEVICE_X11);
	ASSERT_NE(device->getVideoDriver(), nullptr);
	EXPECT_EQ(device->getVideoDriver()->getDriverType(), video::DRIVER_TAVRINE);
	XWindowAttributes attributes;
	// The cast relies on the type checked above; the window is then looked at from the probe's
	// connection.
	ASSERT_TRUE(XGetWindowAttributes(Probe, static_cast<CQelDeviceX11*>(device)->getWindow(), &attributes));
	EXPECT_EQ(attributes.width, 800);
	EXPECT_EQ(attributes.height, 600);
	device->drop();

	// A driver that cannot be made discards the device.
	p.driverType = static_cast<video::EDriverType>(9);
	EXPECT_EQ(createDeviceEx(p), nullptr);

	// Without a display: no X11 device, and the best device is the console.
	const std::string display = getenv("DISPLAY");
	setenv("DISPLAY", ":9999", 1);
	p.driverType = video::DRIVER_NULL;
	// The type is still X11 here: a named device type gives null and does not fall back to the
	// console.
	EXPECT_EQ(createDeviceEx(p), nullptr);
	p.deviceType = DEVICE_BEST;
	device = createDeviceEx(p);
	ASSERT_NE(device, nullptr);
	EXPECT_EQ(device->getType(), DEVICE_CONSOLE);
	device->drop();
	// Later devices find their server through this variable, so it is restored.
	setenv("DISPLAY", display.c_str(), 1);
}

TEST_F(X11Device, ServerThatGoesAwayEndsTheLoop)
{
	// A server of its own, killed under the running device.
	qeltest::XvfbServer doomed;
	std::string reason;
	ASSERT_TRUE(doomed.start(reason)) << reason;
	makeDevice();
	EXPECT_TRUE(Device->run());
	doomed.stop();
	// Xlib by default ends the process when the connection breaks; the device has to survive this
	// and report it as the end of its loop.
	EXPECT_TRUE(runUntil(Device, [&] { return !Device->run(); }));
	EXPECT_FALSE(Device->isOpen());
	// With the server gone, these calls must return without using the dead connection.
	Device->setWindowCaption(L"after");
	Device->getCursorControl()->setPosition(1, 1);
	// The loss must also be told to the user in the log, not just by run() returning false.
	bool lost = false;
	for (const std::string& line : Receiver.logs)
		lost = lost || line == "Lost the connection to the X server.";
	EXPECT_TRUE(lost);
}
