// Console input records to console device items.
#include "device/consoleInputWin32.h"

namespace qel
{

namespace
{
SConsoleInput mouseItem(u32 button, const MOUSE_EVENT_RECORD& mouse, const COORD& origin, bool release)
{
	SConsoleInput item = {};
	item.kind = SConsoleInput::MOUSE;
	if (mouse.dwControlKeyState & SHIFT_PRESSED)
		button |= 4;
	if (mouse.dwControlKeyState & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED))
		button |= 8;
	if (mouse.dwControlKeyState & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED))
		button |= 16;
	item.button = button;
	item.x = mouse.dwMousePosition.X - origin.X;
	item.y = mouse.dwMousePosition.Y - origin.Y;
	item.release = release;
	return item;
}

// The console's button bits in xterm's numbering: left, middle, right, then the two extra buttons.
const struct
{
	DWORD bit;
	u32 code;
} Buttons[] = {
	{FROM_LEFT_1ST_BUTTON_PRESSED, 0},
	{FROM_LEFT_2ND_BUTTON_PRESSED, 1},
	{RIGHTMOST_BUTTON_PRESSED, 2},
	{FROM_LEFT_3RD_BUTTON_PRESSED, 128},
	{FROM_LEFT_4TH_BUTTON_PRESSED, 129},
};
} // namespace

void translateConsoleRecord(const INPUT_RECORD& record, const COORD& origin, SConsoleRecordState& state,
	core::array<SConsoleInput>& out)
{
	switch (record.EventType)
	{
	case KEY_EVENT:
	{
		const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
		// Terminals report typed keys only, no releases and no modifiers on their own.
		if (!key.bKeyDown || key.wVirtualKeyCode == VK_SHIFT || key.wVirtualKeyCode == VK_CONTROL
			|| key.wVirtualKeyCode == VK_MENU || key.wVirtualKeyCode == VK_CAPITAL)
			return;
		SConsoleInput item = {};
		item.kind = SConsoleInput::KEY;
		item.key = static_cast<EKEY_CODE>(key.wVirtualKeyCode);
		item.character = key.uChar.UnicodeChar;
		item.shift = (key.dwControlKeyState & SHIFT_PRESSED) != 0;
		item.control = (key.dwControlKeyState & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
		// A held key arrives as one record with a repeat count; a bounded number of presses.
		const u32 repeats = key.wRepeatCount == 0 ? 1 : (key.wRepeatCount > 64 ? 64 : key.wRepeatCount);
		for (u32 i = 0; i < repeats; ++i)
			out.pushBack(item);
		return;
	}
	case MOUSE_EVENT:
	{
		const MOUSE_EVENT_RECORD& mouse = record.Event.MouseEvent;
		if (mouse.dwEventFlags & MOUSE_WHEELED)
		{
			// The wheel's distance is the high word of the button state, positive away from the user.
			const SHORT distance = static_cast<SHORT>(HIWORD(mouse.dwButtonState));
			out.pushBack(mouseItem(distance > 0 ? 64 : 65, mouse, origin, false));
			return;
		}
		if (mouse.dwEventFlags & MOUSE_HWHEELED)
			return;
		const DWORD held = mouse.dwButtonState & 0x1F;
		if (mouse.dwEventFlags & MOUSE_MOVED)
		{
			u32 code = 3; // moved with none held
			for (const auto& button : Buttons)
				if ((held & button.bit) && button.code < 3)
				{
					code = button.code;
					break;
				}
			out.pushBack(mouseItem(32 | code, mouse, origin, false));
		}
		// Presses, releases and double clicks: one report per button that changed.
		for (const auto& button : Buttons)
			if ((held & button.bit) != (state.buttons & button.bit))
				out.pushBack(mouseItem(button.code, mouse, origin, (held & button.bit) == 0));
		state.buttons = held;
		return;
	}
	case FOCUS_EVENT:
	{
		SConsoleInput item = {};
		item.kind = SConsoleInput::FOCUS;
		item.focused = record.Event.FocusEvent.bSetFocus != FALSE;
		out.pushBack(item);
		return;
	}
	default:
		// Size changes are followed through the buffer's size; menu records mean nothing here.
		return;
	}
}

} // end namespace qel
