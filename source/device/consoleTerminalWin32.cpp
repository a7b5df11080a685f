// The console of the console devices on Windows: frames drawn with the escape sequences of the
// console's virtual-terminal mode, the alternate screen, the console control handler, and keys,
// mouse and focus from the console's input queue.
#include "device/consoleTerminal.h"
#include "device/consoleInputWin32.h"

#include <windows.h>
#include <atomic>
#include <cstdio>

namespace qel
{
namespace console
{
namespace
{
const c8 ScreenOn[] = "\033[?1049h\033[?25l";
const c8 ScreenOff[] = "\033[?25h\033[?1049l";

// Set by the control handler on a thread of the system's, read on the host's thread.
std::atomic<DWORD> PendingControl{0};
std::atomic<bool> ControlPending{false};

bool OutputTaken = false;
DWORD SavedOutputMode = 0;
bool InputTaken = false;
DWORD SavedInputMode = 0;
SConsoleRecordState RecordState;
core::dimension2du LastSize;

BOOL WINAPI onControl(DWORD kind)
{
	PendingControl.store(kind);
	ControlPending.store(true);
	return TRUE;
}

bool consoleSize(core::dimension2du& size)
{
	CONSOLE_SCREEN_BUFFER_INFO info;
	if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info))
		return false;
	const s32 width = info.srWindow.Right - info.srWindow.Left + 1;
	const s32 height = info.srWindow.Bottom - info.srWindow.Top + 1;
	if (width <= 0 || height <= 0)
		return false;
	size.Width = static_cast<u32>(width);
	size.Height = static_cast<u32>(height);
	return true;
}
} // namespace

void openTerminal()
{
	SetConsoleCtrlHandler(onControl, TRUE);
	HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
	OutputTaken = output != INVALID_HANDLE_VALUE && output && GetConsoleMode(output, &SavedOutputMode) &&
		SetConsoleMode(output, SavedOutputMode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
	// Mouse and focus records, without the console's own selection by mouse (quick edit);
	// Ctrl+C still reaches the control handler.
	HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
	InputTaken = input != INVALID_HANDLE_VALUE && input && GetConsoleMode(input, &SavedInputMode) &&
		SetConsoleMode(input, ENABLE_PROCESSED_INPUT | ENABLE_MOUSE_INPUT | ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
	RecordState = SConsoleRecordState();
	if (!OutputTaken)
		return;
	consoleSize(LastSize);
	std::fflush(stdout);
	std::fwrite(ScreenOn, 1, sizeof(ScreenOn) - 1, stdout);
	std::fflush(stdout);
}

void closeTerminal()
{
	if (OutputTaken)
	{
		std::fwrite(ScreenOff, 1, sizeof(ScreenOff) - 1, stdout);
		std::fflush(stdout);
		SetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), SavedOutputMode);
		OutputTaken = false;
	}
	if (InputTaken)
	{
		SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), SavedInputMode);
		InputTaken = false;
	}
	SetConsoleCtrlHandler(onControl, FALSE);
	ControlPending.store(false);
}

bool hasTerminalInput()
{
	return InputTaken;
}

void readConsoleInput(core::array<SConsoleInput>& out, u32 limit)
{
	if (!InputTaken)
		return;
	HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
	COORD origin = {0, 0};
	CONSOLE_SCREEN_BUFFER_INFO info;
	if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info))
		origin = {info.srWindow.Left, info.srWindow.Top};
	INPUT_RECORD records[64];
	u32 total = 0;
	DWORD pending = 0;
	// Only what is queued: the frame loop never waits for input.
	while (total < limit && GetNumberOfConsoleInputEvents(input, &pending) && pending > 0)
	{
		DWORD read = 0;
		const DWORD wanted = pending < 64 ? pending : 64;
		if (!ReadConsoleInputW(input, records, wanted, &read) || read == 0)
			break;
		for (DWORD i = 0; i < read; ++i)
			translateConsoleRecord(records[i], origin, RecordState, out);
		total += read;
	}
}

bool hasTerminalOutput()
{
	return OutputTaken;
}

bool getTerminalSize(core::dimension2du& size)
{
	return OutputTaken && consoleSize(size);
}

void requestTerminalSize(const core::dimension2du& size)
{
	// The console keeps the size its user gave it.
}

void writeTerminal(const c8* text, u32 size)
{
	if (OutputTaken)
		std::fwrite(text, 1, size, stdout);
}

void flushTerminal()
{
	if (OutputTaken)
		std::fflush(stdout);
}

const c8* takeCloseSignal()
{
	if (!ControlPending.exchange(false))
		return 0;
	switch (PendingControl.load())
	{
	case CTRL_C_EVENT: return "CTRL+C";
	case CTRL_BREAK_EVENT: return "CTRL+Break";
	case CTRL_CLOSE_EVENT: return "User closed console";
	case CTRL_LOGOFF_EVENT: return "User is logging off";
	case CTRL_SHUTDOWN_EVENT: return "Computer shutting down";
	default: return "";
	}
}

bool takeResize()
{
	core::dimension2du size;
	if (!OutputTaken || !consoleSize(size) || size == LastSize)
		return false;
	LastSize = size;
	return true;
}

bool takeRedraw()
{
	return false;
}

} // end namespace console
} // end namespace qel
