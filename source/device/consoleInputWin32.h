// Records of the Windows console's input queue turned into the items the console device takes
// (the same items the terminal byte decoder yields on other systems): keys with their virtual-key
// codes, mouse reports with xterm's button codes, focus changes.
#ifndef QEL_DEVICE_CONSOLE_INPUT_WIN32_H_INCLUDED
#define QEL_DEVICE_CONSOLE_INPUT_WIN32_H_INCLUDED

#include "device/consoleInput.h"

#include <windows.h>

namespace qel
{

//! What the translation remembers between records: the buttons held at the last mouse record.
struct SConsoleRecordState
{
	DWORD buttons = 0;
};

//! Appends the items of one record; origin is the buffer cell at the window's top left, so that
//! mouse cells count from the visible window.
void translateConsoleRecord(const INPUT_RECORD& record, const COORD& origin, SConsoleRecordState& state,
	core::array<SConsoleInput>& out);

} // end namespace qel

#endif
