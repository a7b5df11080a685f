// The terminal and the signals while console devices live: raw input with mouse and focus
// reports, the alternate screen, and the signal handlers. The first console device takes them,
// the last one gives them back; exit, suspension (Ctrl+Z) and fatal signals give them back too.
#ifndef QEL_DEVICE_CONSOLE_TERMINAL_H_INCLUDED
#define QEL_DEVICE_CONSOLE_TERMINAL_H_INCLUDED

#include "core/dimension2d.h"
#include "core/qelArray.h"

namespace qel
{
struct SConsoleInput;

namespace console
{

//! Takes the terminal and installs the handlers when the first console device opens it.
void openTerminal();

//! Restores the terminal and the previous handlers when the last console device closes it.
void closeTerminal();

//! Whether key and mouse input come from a terminal on standard input.
bool hasTerminalInput();

#ifdef _WIN32
//! The console's pending input records as console device items, at most limit records per call
//! (the Windows console queues keys and mouse reports as records, not as a byte stream).
void readConsoleInput(core::array<SConsoleInput>& out, u32 limit);
#endif

//! Whether standard output is a terminal that frames are drawn on.
bool hasTerminalOutput();

//! The terminal's size in cells (columns as width); false when it has none.
bool getTerminalSize(core::dimension2du& size);

//! Asks the terminal to take this size in cells; the size it had before is asked back when
//! the terminal is given back. Terminals that do not allow it ignore both.
void requestTerminalSize(const core::dimension2du& size);

//! Writes text to the terminal through standard output (nothing without a terminal).
void writeTerminal(const c8* text, u32 size);

//! Sends what was written to the terminal.
void flushTerminal();

//! The hint of a close signal that arrived since the last call, or null; the signal is
//! consumed.
const c8* takeCloseSignal();

//! Whether the terminal changed size since the last call.
bool takeResize();

//! Whether the screen must be drawn again (after the process was suspended and continued).
bool takeRedraw();

} // end namespace console
} // end namespace qel

#endif
