// Console input on Windows: records of the console's input queue as the console device's items,
// and the console device reading its own console's queue (under Wine: its console of wineconsole's
// making, filled with WriteConsoleInput).
#include "deviceTestSupport.h"
#include "device/consoleInputWin32.h"
#include "qelvanta.h"

#include <gtest/gtest.h>
#include <windows.h>

using namespace qeltest;

namespace
{
INPUT_RECORD keyRecord(WORD key, wchar_t character, DWORD modifiers, bool down = true, WORD repeats = 1)
{
	INPUT_RECORD record = {};
	record.EventType = KEY_EVENT;
	record.Event.KeyEvent.bKeyDown = down;
	record.Event.KeyEvent.wRepeatCount = repeats;
	record.Event.KeyEvent.wVirtualKeyCode = key;
	record.Event.KeyEvent.uChar.UnicodeChar = character;
	record.Event.KeyEvent.dwControlKeyState = modifiers;
	return record;
}

INPUT_RECORD mouseRecord(SHORT x, SHORT y, DWORD buttons, DWORD flags, DWORD modifiers = 0)
{
	INPUT_RECORD record = {};
	record.EventType = MOUSE_EVENT;
	record.Event.MouseEvent.dwMousePosition = {x, y};
	record.Event.MouseEvent.dwButtonState = buttons;
	record.Event.MouseEvent.dwEventFlags = flags;
	record.Event.MouseEvent.dwControlKeyState = modifiers;
	return record;
}
} // namespace

TEST(ConsoleRecords, KeysMouseAndFocusBecomeConsoleItems)
{
	const COORD origin = {0, 10};
	SConsoleRecordState state;
	core::array<SConsoleInput> out;

	// Typed keys keep their virtual key, character and modifiers; releases and lone modifiers
	// give nothing; a repeat count gives that many presses.
	translateConsoleRecord(keyRecord('A', L'A', SHIFT_PRESSED), origin, state, out);
	translateConsoleRecord(keyRecord(VK_LEFT, 0, LEFT_CTRL_PRESSED), origin, state, out);
	translateConsoleRecord(keyRecord('A', L'a', 0, false), origin, state, out);
	translateConsoleRecord(keyRecord(VK_SHIFT, 0, SHIFT_PRESSED), origin, state, out);
	translateConsoleRecord(keyRecord(VK_BACK, 8, 0, true, 3), origin, state, out);
	ASSERT_EQ(5u, out.size());
	EXPECT_EQ(KEY_KEY_A, out[0].key);
	EXPECT_EQ(L'A', out[0].character);
	EXPECT_TRUE(out[0].shift);
	EXPECT_EQ(KEY_LEFT, out[1].key);
	EXPECT_TRUE(out[1].control);
	EXPECT_FALSE(out[1].shift);
	for (u32 i = 2; i < 5; ++i)
		EXPECT_EQ(KEY_BACK, out[i].key);

	// Mouse: cells from the window's top; press, motion with the button held, release; xterm's
	// codes for buttons, motion, wheel and modifiers.
	out.clear();
	translateConsoleRecord(mouseRecord(4, 12, FROM_LEFT_1ST_BUTTON_PRESSED, 0), origin, state, out);
	translateConsoleRecord(mouseRecord(5, 12, FROM_LEFT_1ST_BUTTON_PRESSED, MOUSE_MOVED), origin, state, out);
	translateConsoleRecord(mouseRecord(5, 12, 0, 0), origin, state, out);
	translateConsoleRecord(mouseRecord(6, 13, 0, MOUSE_MOVED), origin, state, out);
	translateConsoleRecord(mouseRecord(6, 13, static_cast<DWORD>(static_cast<WORD>(-120)) << 16, MOUSE_WHEELED,
		LEFT_CTRL_PRESSED), origin, state, out);
	translateConsoleRecord(mouseRecord(6, 13, RIGHTMOST_BUTTON_PRESSED | FROM_LEFT_3RD_BUTTON_PRESSED, 0,
		SHIFT_PRESSED), origin, state, out);
	const struct
	{
		u32 button;
		s32 x, y;
		bool release;
	} expected[] = {{0, 4, 2, false}, {32, 5, 2, false}, {0, 5, 2, true}, {35, 6, 3, false}, {65 | 16, 6, 3, false},
		{2 | 4, 6, 3, false}, {128 | 4, 6, 3, false}};
	ASSERT_EQ(sizeof(expected) / sizeof(expected[0]), out.size());
	for (u32 i = 0; i < out.size(); ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(SConsoleInput::MOUSE, out[i].kind);
		EXPECT_EQ(expected[i].button, out[i].button);
		EXPECT_EQ(expected[i].x, out[i].x);
		EXPECT_EQ(expected[i].y, out[i].y);
		EXPECT_EQ(expected[i].release, out[i].release);
	}

	out.clear();
	INPUT_RECORD focus = {};
	focus.EventType = FOCUS_EVENT;
	focus.Event.FocusEvent.bSetFocus = FALSE;
	translateConsoleRecord(focus, origin, state, out);
	INPUT_RECORD size = {};
	size.EventType = WINDOW_BUFFER_SIZE_EVENT;
	translateConsoleRecord(size, origin, state, out);
	ASSERT_EQ(1u, out.size());
	EXPECT_EQ(SConsoleInput::FOCUS, out[0].kind);
	EXPECT_FALSE(out[0].focused);
}

TEST(ConsoleRecords, TheConsoleDeviceReadsItsConsolesQueue)
{
	// A console of the process' own, whose queue the test fills; the standard handles are given
	// back at the end.
	const HANDLE saved[3] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_ERROR_HANDLE)};
	FreeConsole();
	ASSERT_TRUE(AllocConsole());
	HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
		OPEN_EXISTING, 0, nullptr);
	ASSERT_NE(INVALID_HANDLE_VALUE, input);
	SetStdHandle(STD_INPUT_HANDLE, input);

	RecordingReceiver receiver;
	SQelvantaCreationParameters params;
	params.deviceType = DEVICE_CONSOLE;
	params.driverType = video::DRIVER_NULL;
	params.eventReceiver = &receiver;
	QelvantaDevice* device = createDeviceEx(params);
	ASSERT_NE(nullptr, device);
	const INPUT_RECORD records[] = {keyRecord('Q', L'q', 0), mouseRecord(3, 1, FROM_LEFT_1ST_BUTTON_PRESSED, 0),
		mouseRecord(3, 1, 0, 0)};
	DWORD written = 0;
	ASSERT_TRUE(WriteConsoleInputW(input, records, 3, &written));
	ASSERT_EQ(3u, written);
	receiver.events.clear();
	device->run();
	std::vector<SEvent> keys, mice;
	for (const SEvent& e : receiver.events)
		(e.type == EVENT_KEY ? keys : mice).push_back(e);
	// A typed key goes down and comes up; the click presses and releases the left button.
	ASSERT_EQ(2u, keys.size());
	EXPECT_EQ(KEY_KEY_Q, keys[0].key.key);
	EXPECT_EQ(L'q', keys[0].key.character);
	EXPECT_TRUE(keys[0].key.pressedDown);
	EXPECT_FALSE(keys[1].key.pressedDown);
	bool pressed = false, released = false;
	for (const SEvent& e : mice)
	{
		if (e.type != EVENT_MOUSE)
			continue;
		pressed = pressed || (e.mouse.kind == MOUSE_LEFT_DOWN && e.mouse.x == 3);
		released = released || e.mouse.kind == MOUSE_LEFT_UP;
	}
	EXPECT_TRUE(pressed);
	EXPECT_TRUE(released);
	device->drop();
	CloseHandle(input);
	FreeConsole();
	SetStdHandle(STD_INPUT_HANDLE, saved[0]);
	SetStdHandle(STD_OUTPUT_HANDLE, saved[1]);
	SetStdHandle(STD_ERROR_HANDLE, saved[2]);
}
