// The Windows device against the real Win32 API (under Wine on an X server): its window, the
// frames it presents, keys, mouse clicks and closing.
#include "deviceTestSupport.h"
#include "device/CQelDeviceWin32.h"
#include "device/joystickWin32.h"
#include "device/qelServices.h"
#include "IOSOperator.h"
#include "qelvanta.h"
#include "video/IVideoDriver.h"
#include "video/IVideoModeList.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUISpriteBank.h"

#include <gtest/gtest.h>
#include <windows.h>

using namespace qeltest;

namespace
{
// Puts a real window through posted messages and direct Win32 queries, then compares recorded
// events, pixels, styles and cursor handles with what the device should produce. The fixture keeps
// one device and its window for a test, and its send() clears the receiver, posts a message and
// runs the loop, so the events left belong to that run. The later tests make their own devices,
// because they need full screen, a fake joystick port or the null driver. Display mode, gamma,
// clipboard and pointer are shared with the session, so devices are dropped before the next is
// made.
struct Win32Device : testing::Test
{
	RecordingReceiver receiver;
	QelvantaDevice* device = nullptr;
	HWND window = nullptr;

	void SetUp() override
	{
		SQelvantaCreationParameters params;
		params.deviceType = DEVICE_WINDOWS;
		params.driverType = video::DRIVER_TAVRINE;
		params.windowSize = core::dimension2du(160, 120);
		params.eventReceiver = &receiver;
		device = createDeviceEx(params);
		ASSERT_NE(nullptr, device) << "no window could be made (is DISPLAY set?)";
		window = static_cast<HWND>(static_cast<CQelDeviceWin32*>(device)->getWindow());
		ASSERT_NE(nullptr, window);
		// Takes the messages that creating the window left in the queue. Otherwise the first
		// send() would handle them after its clear, and they could upset the tests that expect
		// exactly one event.
		device->run();
	}
	void TearDown() override
	{
		// TearDown runs even when an ASSERT in SetUp failed, so the device may still be null.
		if (device)
			device->drop();
	}
	//! Sends a message to the window and lets the device's loop take it.
	void send(UINT message, WPARAM wParam, LPARAM lParam)
	{
		// Cleared before posting: PostMessageW just queues the message, and the events appear
		// during run().
		receiver.events.clear();
		PostMessageW(window, message, wParam, lParam);
		device->run();
	}
};
} // namespace

TEST_F(Win32Device, WindowOfTheRequestedSizeShowsThePresentedFrame)
{
	EXPECT_EQ(DEVICE_WINDOWS, device->getType());
	RECT client;
	ASSERT_TRUE(GetClientRect(window, &client));
	EXPECT_EQ(160, client.right - client.left);
	EXPECT_EQ(120, client.bottom - client.top);

	device->setWindowCaption(L"caption \x00e9");
	wchar_t text[32] = {};
	GetWindowTextW(window, text, 32);
	EXPECT_STREQ(L"caption \x00e9", text);

	video::IVideoDriver* driver = device->getVideoDriver();
	ASSERT_NE(nullptr, driver);
	driver->beginScene(true, true, video::SColor(255, 200, 30, 10));
	driver->endScene();
	HDC dc = GetDC(window);
	// The middle of the 160 by 120 client area, read from the window itself, so the frame must
	// have reached the screen by the end of endScene().
	const COLORREF centre = GetPixel(dc, 80, 60);
	ReleaseDC(window, dc);
	// COLORREF has no alpha, so the 255 of the clear colour plays no part here.
	EXPECT_EQ(RGB(200, 30, 10), centre);
}

TEST_F(Win32Device, KeysAreVirtualKeysWithTheirSideAndCharacter)
{
	// The low 16 bits of lParam hold the repeat count and bits 16 to 23 the scan code, so this is
	// 0x1E0001. Bit 24, the extended flag, stays clear.
	send(WM_KEYDOWN, 'A', 0x1E << 16 | 1);
	// A key press must give one event, not a second one for its character. The ASSERT also guards
	// the index below.
	ASSERT_EQ(1u, receiver.events.size());
	EXPECT_EQ(EVENT_KEY, receiver.events[0].type);
	EXPECT_EQ(KEY_KEY_A, receiver.events[0].key.key);
	EXPECT_TRUE(receiver.events[0].key.pressedDown);

	// Right Control is the extended Control key; right Shift has its own scan code.
	send(WM_KEYUP, VK_CONTROL, 1 << 24 | 0x1D << 16 | 1);
	ASSERT_EQ(1u, receiver.events.size());
	EXPECT_EQ(KEY_RCONTROL, receiver.events[0].key.key);
	EXPECT_FALSE(receiver.events[0].key.pressedDown);
	send(WM_KEYDOWN, VK_SHIFT, 0x36 << 16 | 1);
	ASSERT_EQ(1u, receiver.events.size());
	EXPECT_EQ(KEY_RSHIFT, receiver.events[0].key.key);
}

TEST_F(Win32Device, ClicksCountAsMultiClicksAndCloseEndsTheLoop)
{
	// Collected across both clicks, since send() empties the receiver before each message.
	std::vector<EMouseEvent> kinds;
	for (int i = 0; i < 2; ++i)
	{
		// The second press is posted as a plain button-down too, not as WM_LBUTTONDBLCLK, so the
		// device has to recognise the double click itself.
		send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 30));
		for (const SEvent& e : receiver.events)
			kinds.push_back(e.mouse.kind);
		send(WM_LBUTTONUP, 0, MAKELPARAM(20, 30));
	}
	ASSERT_FALSE(kinds.empty());
	EXPECT_EQ(MOUSE_LEFT_DOWN, kinds.front());
	EXPECT_NE(kinds.end(), std::find(kinds.begin(), kinds.end(), MOUSE_LEFT_DOUBLE));
	// The test never moves the real pointer, so this position has to come from the coordinates
	// packed into the messages.
	EXPECT_EQ(20, device->getCursorControl()->getPosition().X);
	EXPECT_EQ(30, device->getCursorControl()->getPosition().Y);

	// The wheel distance is the signed high word of wParam: -120 is stored as 0xFF88 and must be
	// read back as signed, giving -120 / 120 = -1.
	send(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
	ASSERT_EQ(1u, receiver.events.size());
	EXPECT_EQ(MOUSE_WHEEL, receiver.events[0].mouse.kind);
	EXPECT_EQ(-1.0f, receiver.events[0].mouse.wheel);

	// Posted without send(), because the return value of run() is what is tested.
	PostMessageW(window, WM_CLOSE, 0, 0);
	EXPECT_FALSE(device->run());
}

TEST_F(Win32Device, OperatingSystemServicesAndTheClipboard)
{
	IOSOperator* op = device->getOSOperator();
	ASSERT_NE(nullptr, op);
	// The version differs between machines, so just this fixed part of the text is looked for.
	EXPECT_NE(std::string::npos, std::string(op->getOperatingSystemVersion().c_str()).find("(Build "));
	u32 total = 0, available = 0;
	EXPECT_TRUE(op->getSystemMemory(&total, &available));
	EXPECT_GT(total, 0u);
	EXPECT_LE(available, total);

	// The clipboard belongs to the whole session, so this replaces whatever was in it.
	op->copyToClipboard("copied text");
	ASSERT_NE(nullptr, op->getTextFromClipboard());
	EXPECT_STREQ("copied text", op->getTextFromClipboard());
	// An empty text leaves the clipboard as it was.
	op->copyToClipboard("");
	EXPECT_STREQ("copied text", op->getTextFromClipboard());
}

namespace
{
// Looks at one line at a time, so a text split over two log lines is not found; an empty log gives
// false.
bool hasLogContaining(const RecordingReceiver& receiver, const char* part)
{
	for (const std::string& line : receiver.logs)
		if (line.find(part) != std::string::npos)
			return true;
	return false;
}

// The caller drops the returned device, which may be null, and must keep the receiver alive as
// long as the device, which is given its address.
QelvantaDevice* createWindowsDevice(RecordingReceiver& receiver, const core::dimension2du& size, bool fullscreen)
{
	SQelvantaCreationParameters params;
	params.deviceType = DEVICE_WINDOWS;
	params.driverType = video::DRIVER_NULL;
	params.windowSize = size;
	params.fullscreen = fullscreen;
	params.eventReceiver = &receiver;
	params.logLevel = LOG_INFORMATION;
	return createDeviceEx(params);
}
} // namespace

TEST(Win32DeviceScreen, VideoModesAndFullScreenAtAModeOrInAWindow)
{
	// Measured before a device exists, so it is the desktop's own size. It serves below as the
	// expected resolution and as a full-screen size the display surely has.
	const core::dimension2du screen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
	RecordingReceiver receiver;
	QelvantaDevice* device = createWindowsDevice(receiver, core::dimension2du(160, 120), false);
	ASSERT_NE(nullptr, device);
	video::IVideoModeList* modes = device->getVideoModeList();
	ASSERT_NE(nullptr, modes);
	EXPECT_EQ(screen, modes->getDesktopResolution());
	ASSERT_GT(modes->getVideoModeCount(), 0);
	bool desktopListed = false;
	// The order of the modes is not assumed; the desktop size may stand at any index.
	for (s32 i = 0; i < modes->getVideoModeCount(); ++i)
		desktopListed = desktopListed || modes->getVideoModeResolution(i) == screen;
	EXPECT_TRUE(desktopListed);
	device->drop();

	// A mode the display has: a frameless window over the whole screen.
	receiver.logs.clear();
	device = createWindowsDevice(receiver, screen, true);
	// Kept to explain a failed style check below.
	std::string logs;
	for (const std::string& line : receiver.logs)
		logs += line + "\n";
	ASSERT_NE(nullptr, device);
	HWND window = static_cast<HWND>(static_cast<CQelDeviceWin32*>(device)->getWindow());
	RECT rect;
	ASSERT_TRUE(GetWindowRect(window, &rect));
	EXPECT_EQ(0, rect.left);
	EXPECT_EQ(0, rect.top);
	EXPECT_EQ(static_cast<LONG>(screen.Width), rect.right);
	EXPECT_EQ(static_cast<LONG>(screen.Height), rect.bottom);
	// WS_CAPTION is made of two style bits, and neither may be set on the full-screen window.
	EXPECT_EQ(0, GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION) << logs;
	device->drop();
	DEVMODEW mode = {};
	// EnumDisplaySettingsW needs the structure's size filled in before the call.
	mode.dmSize = sizeof(mode);
	ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode));
	// Read after the drop: the display must be in the mode it had at the start.
	EXPECT_EQ(screen, core::dimension2du(mode.dmPelsWidth, mode.dmPelsHeight));

	// A size no mode has: a window of that size, with a log line.
	receiver.logs.clear();
	device = createWindowsDevice(receiver, core::dimension2du(333, 222), true);
	ASSERT_NE(nullptr, device);
	window = static_cast<HWND>(static_cast<CQelDeviceWin32*>(device)->getWindow());
	EXPECT_TRUE(hasLogContaining(receiver, "Could not switch to full screen mode"));
	EXPECT_NE(0, GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION);
	RECT client;
	ASSERT_TRUE(GetClientRect(window, &client));
	// A client rectangle starts at 0, 0, so right and bottom are its width and height, without the
	// frame around it.
	EXPECT_EQ(333, client.right);
	EXPECT_EQ(222, client.bottom);
	device->drop();
}

TEST(Win32DeviceScreen, GammaRampsRoundTrip)
{
	RecordingReceiver receiver;
	QelvantaDevice* device = createWindowsDevice(receiver, core::dimension2du(160, 120), false);
	ASSERT_NE(nullptr, device);
	f32 red, green, blue, brightness, contrast;
	if (!device->getGammaRamp(red, green, blue, brightness, contrast))
	{
		// GTEST_SKIP returns from the test, so the device has to be dropped first.
		device->drop();
		GTEST_SKIP() << "the display gives no gamma ramp";
	}
	// The three values lie further apart than the tolerance below, so swapped channels would be
	// noticed.
	ASSERT_TRUE(device->setGammaRamp(1.6f, 1.2f, 0.8f, 0.f, 0.f));
	f32 r, g, b;
	ASSERT_TRUE(device->getGammaRamp(r, g, b, brightness, contrast));
	// Windows keeps a ramp as tables of 16-bit entries, not as a gamma number, so an exact match
	// is not asked for.
	EXPECT_NEAR(1.6f, r, 0.05f);
	EXPECT_NEAR(1.2f, g, 0.05f);
	EXPECT_NEAR(0.8f, b, 0.05f);
	// The ramp belongs to the display and not to the window, so the values read at the start are
	// put back.
	EXPECT_TRUE(device->setGammaRamp(red, green, blue, 0.f, 0.f));
	device->drop();
}

namespace
{
// Joystick numbers 0 and 2 plugged in; number 2 goes away after its first reading.
struct FakeJoystickPort : IJoystickPortWin32
{
	u32 readsOfTwo = 0;
	// Counts the numbers to try, including number 1, for which getCaps() answers false.
	u32 getCount() override { return 3; }
	bool getCaps(u32 index, SJoystickCapsWin32& caps) override
	{
		if (index == 1)
			return false;
		caps.name = index == 0 ? "Pad" : "Stick";
		caps.axes = index == 0 ? 4 : 2;
		caps.buttons = index == 0 ? 10 : 2;
		caps.pov = index == 0;
		// The minimums other than that of axis 2 stay as the caller passed them; the expected
		// results need them to be 0.
		for (u32 a = 0; a < 6; ++a)
			caps.axisMax[a] = 65535;
		caps.axisMin[2] = 100; // a range that does not start at 0
		caps.axisMax[2] = 300;
		return true;
	}
	bool read(u32 index, SJoystickStateWin32& state) override
	{
		if (index == 2)
			return readsOfTwo++ == 0;
		state.axis[0] = 65535;
		state.axis[1] = 0;
		state.axis[2] = 200;
		state.axis[3] = 99999; // beyond its range
		state.axis[4] = 12345; // the pad has no fifth axis
		state.buttons = 0x5;
		state.pov = 9000;
		return true;
	}
};
} // namespace

TEST(Win32DeviceJoysticks, ActivatedJoysticksPostTheirScaledStateEachRun)
{
	RecordingReceiver receiver;
	SQelvantaCreationParameters params;
	params.deviceType = DEVICE_WINDOWS;
	params.driverType = video::DRIVER_NULL;
	params.windowSize = core::dimension2du(160, 120);
	params.eventReceiver = &receiver;
	// Built directly, so that the fake port can be passed in; the test keeps no pointer to the
	// port.
	CQelDeviceWin32* device = new CQelDeviceWin32(params, new FakeJoystickPort());
	// A new expression does not give null, so the window is what shows that construction worked.
	ASSERT_NE(nullptr, device->getWindow());
	core::array<SJoystickInfo> info;
	ASSERT_TRUE(device->activateJoysticks(info));
	ASSERT_EQ(2u, info.size());
	EXPECT_EQ(0, info[0].joystick);
	EXPECT_STREQ("Pad", info[0].name.c_str());
	EXPECT_EQ(4u, info[0].axes);
	EXPECT_EQ(10u, info[0].buttons);
	EXPECT_EQ(SJoystickInfo::POV_HAT_PRESENT, info[0].povHat);
	// The position in the list, not the port's number, which is 2 for the stick.
	EXPECT_EQ(1, info[1].joystick);
	EXPECT_EQ(SJoystickInfo::POV_HAT_ABSENT, info[1].povHat);

	// A run may also post other kinds of events, so the joystick ones are picked out before
	// counting.
	auto joystickEvents = [&]() {
		std::vector<SEvent::SJoystick> found;
		for (const SEvent& e : receiver.events)
			if (e.type == EVENT_JOYSTICK)
				found.push_back(e.joystick);
		return found;
	};
	receiver.events.clear();
	device->run();
	std::vector<SEvent::SJoystick> events = joystickEvents();
	// The fake allows the stick one reading, so activation must not have used it up.
	ASSERT_EQ(2u, events.size());
	EXPECT_EQ(0, events[0].joystick);
	EXPECT_EQ(32767, events[0].axis[0]);
	EXPECT_EQ(-32768, events[0].axis[1]);
	// Axis 2 runs from 100 to 300, so 200 is halfway: 100 * 65535 / 200 is 32767 in whole numbers,
	// and less 32768 that gives -1.
	EXPECT_EQ(-1, events[0].axis[2]);
	// 99999 is held to the maximum of 65535, which scales to 32767.
	EXPECT_EQ(32767, events[0].axis[3]);
	EXPECT_EQ(0, events[0].axis[4]);
	EXPECT_EQ(0x5u, events[0].buttonStates);
	// 0x5 has bits 0 and 2 set, and buttons count from 0.
	EXPECT_TRUE(events[0].isButtonPressed(2));
	EXPECT_EQ(9000, events[0].pov);
	EXPECT_EQ(1, events[1].joystick);
	EXPECT_EQ(SEvent::SJoystick::POV_CENTERED, events[1].pov);

	// The stick is gone: only the pad reports.
	receiver.events.clear();
	device->run();
	events = joystickEvents();
	ASSERT_EQ(1u, events.size());
	EXPECT_EQ(0, events[0].joystick);
	device->drop();

	// Through winmm (Wine has none plugged in here): a list, maybe empty, and no failure.
	RecordingReceiver other;
	params.eventReceiver = &other;
	QelvantaDevice* system = createDeviceEx(params);
	ASSERT_NE(nullptr, system);
	EXPECT_TRUE(system->activateJoysticks(info));
	system->run();
	system->drop();
}

TEST(Win32DeviceCursor, SpritesBecomeCursorsWhoseFramesFollowTheTime)
{
	RecordingReceiver receiver;
	QelvantaDevice* device = createWindowsDevice(receiver, core::dimension2du(64, 64), false);
	ASSERT_NE(nullptr, device);
	gui::ICursorControl* cursor = device->getCursorControl();
	gui::IGUISpriteBank* bank = device->getGUIEnvironment()->addEmptySpriteBank("cursors");
	ASSERT_NE(nullptr, bank);
	PixelTexture* texture = new PixelTexture(video::A8R8G8B8, 32, 16);
	// Marks every third pixel with an opaque colour.
	for (u32 i = 0; i < 32 * 16; i += 3)
		reinterpret_cast<u32*>(texture->Pixels.data())[i] = 0xFF20A040;
	bank->addTexture(texture);
	bank->getRectangles().pushBack(core::recti(0, 0, 16, 16));
	bank->getRectangles().pushBack(core::recti(16, 0, 40, 16)); // reaches past the texture: cut to it
	gui::SGUISprite walk;
	walk.frameDuration = 50;
	walk.Frames.pushBack(gui::SGUISpriteFrame{0, 0});
	walk.Frames.pushBack(gui::SGUISpriteFrame{0, 1});
	bank->getSprites().pushBack(walk);

	// The bank has one sprite, number 0, so number 5 gives the arrow and adds no icon, as the next
	// number shows.
	EXPECT_EQ(gui::CURSOR_ICON_ARROW, cursor->addIcon(gui::SCursorSprite(bank, 5)));
	const gui::ECursorIcon walking = cursor->addIcon(gui::SCursorSprite(bank, 0, core::vector2di(40, 3)));
	// Added icons are numbered on from the built-in ones, so the first gets CURSOR_ICON_COUNT.
	ASSERT_EQ(static_cast<gui::ECursorIcon>(gui::CURSOR_ICON_COUNT), walking);
	cursor->setActiveIcon(walking);
	EXPECT_EQ(walking, cursor->getActiveIcon());
	const HCURSOR first = GetCursor();
	ASSERT_NE(nullptr, first);
	// LoadCursor returns the same shared handle for a system cursor each time, so handles can be
	// compared.
	EXPECT_NE(LoadCursor(nullptr, IDC_ARROW), first);
	ICONINFO info = {};
	ASSERT_TRUE(GetIconInfo(first, &info));
	// The requested 40 is cut to the last column of a frame 16 wide; the 3 already fits.
	EXPECT_EQ(15u, info.xHotspot); // kept inside the frame
	EXPECT_EQ(3u, info.yHotspot);
	// GetIconInfo makes new bitmaps that its caller must delete.
	DeleteObject(info.hbmColor);
	DeleteObject(info.hbmMask);

	// The next frame shows once its time has come and the device runs.
	Sleep(60);
	// The 60 ms waited lie between one frame of 50 ms and two, after which the walk would start
	// again at its first frame.
	device->run();
	const HCURSOR second = GetCursor();
	EXPECT_NE(first, second);

	// Changing the shown icon to a sprite that does not exist leaves the arrow.
	cursor->changeIcon(walking, gui::SCursorSprite(bank, 9));
	EXPECT_EQ(gui::CURSOR_ICON_ARROW, cursor->getActiveIcon());
	EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), GetCursor());
	// Built-in icons can be replaced as well, not just added ones.
	cursor->changeIcon(gui::CURSOR_ICON_CROSS, gui::SCursorSprite(bank, 0));
	cursor->setActiveIcon(gui::CURSOR_ICON_CROSS);
	EXPECT_NE(LoadCursor(nullptr, IDC_CROSS), GetCursor());
	// No icon has the number 99; the call must simply be survived.
	cursor->changeIcon(static_cast<gui::ECursorIcon>(99), gui::SCursorSprite(bank, 0));
	device->drop();
	// Gives up the test's own reference, after the device that used the texture.
	texture->drop();
}
