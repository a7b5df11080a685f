// The terminal and the signals of the console devices.
//
// Signal handlers only set flags, write fixed escape sequences and call tcsetattr (all
// async-signal-safe); logging and closing happen on the host's thread at the device's next run.
#include "device/consoleTerminal.h"
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace qel
{
namespace console
{
namespace
{
// The signals that close the console device, with the hint each is logged with.
struct SCloseSignal
{
	int number;
	const c8* hint;
};
const SCloseSignal CloseSignals[] = {
	{SIGINT, "CTRL+C"},
	{SIGQUIT, "CTRL+Break"},
	{SIGHUP, "User closed console"},
	{SIGTERM, "Computer shutting down"},
};
const u32 CloseSignalCount = sizeof(CloseSignals) / sizeof(CloseSignals[0]);

// Signals after which the process dies: the terminal is given back first.
const int FatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
const u32 FatalSignalCount = sizeof(FatalSignals) / sizeof(FatalSignals[0]);

// Mouse button and motion reports in SGR form, and focus reports; the alternate screen with
// the text cursor hidden.
const c8 ReportsOn[] = "\033[?1000h\033[?1003h\033[?1006h\033[?1004h";
const c8 ReportsOff[] = "\033[?1004l\033[?1006l\033[?1003l\033[?1000l";
const c8 ScreenOn[] = "\033[?1049h\033[?25l";
const c8 ScreenOff[] = "\033[?25h\033[?1049l";

volatile std::sig_atomic_t PendingSignal = 0;
volatile std::sig_atomic_t ResizePending = 0;
volatile std::sig_atomic_t RedrawPending = 0;
// Whether the terminal is in the device's modes now (cleared once given back).
volatile std::sig_atomic_t ModesApplied = 0;

// The request that gives the terminal its first size back, made before any handler needs it.
c8 SizeBack[32];
u32 SizeBackLength = 0;

bool InputTaken = false;
bool OutputTaken = false;
bool ExitHookSet = false;
termios SavedMode;

struct sigaction PreviousClose[CloseSignalCount];
struct sigaction PreviousWinch;
struct sigaction PreviousStop;
struct sigaction PreviousFatal[FatalSignalCount];

void writeAll(int fd, const c8* text, size_t size)
{
	while (size > 0)
	{
		const ssize_t written = ::write(fd, text, size);
		if (written < 0 && errno == EINTR)
			continue;
		if (written <= 0)
			return;
		text += written;
		size -= static_cast<size_t>(written);
	}
}

// Async-signal-safe.
void applyModes()
{
	// Marked first, so that a signal in the middle still gives back what was changed.
	ModesApplied = 1;
	if (InputTaken)
	{
		termios raw = SavedMode;
		// No line editing or echo; Ctrl+C and Ctrl+\ still raise their signals; Ctrl+S, Ctrl+Q,
		// Ctrl+V and Enter arrive as they are; reads return at once.
		raw.c_lflag &= ~(ICANON | ECHO | IEXTEN);
		raw.c_iflag &= ~(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
		raw.c_cc[VMIN] = 0;
		raw.c_cc[VTIME] = 0;
		tcsetattr(STDIN_FILENO, TCSANOW, &raw);
	}
	if (OutputTaken)
	{
		writeAll(STDOUT_FILENO, ScreenOn, sizeof(ScreenOn) - 1);
		if (InputTaken)
			writeAll(STDOUT_FILENO, ReportsOn, sizeof(ReportsOn) - 1);
	}
}

// Async-signal-safe.
void restoreModes()
{
	if (!ModesApplied)
		return;
	ModesApplied = 0;
	if (OutputTaken)
	{
		if (InputTaken)
			writeAll(STDOUT_FILENO, ReportsOff, sizeof(ReportsOff) - 1);
		writeAll(STDOUT_FILENO, ScreenOff, sizeof(ScreenOff) - 1);
		writeAll(STDOUT_FILENO, SizeBack, SizeBackLength);
	}
	if (InputTaken)
		tcsetattr(STDIN_FILENO, TCSANOW, &SavedMode);
}

extern "C" void onCloseSignal(int number)
{
	PendingSignal = number;
}

extern "C" void onResizeSignal(int)
{
	ResizePending = 1;
}

// Ctrl+Z: give the terminal back, stop, and take it again when continued.
extern "C" void onStopSignal(int)
{
	const int savedErrno = errno;
	restoreModes();
	struct sigaction stop = {};
	stop.sa_handler = SIG_DFL;
	sigemptyset(&stop.sa_mask);
	sigaction(SIGTSTP, &stop, 0);
	raise(SIGTSTP);
	sigset_t unblock;
	sigemptyset(&unblock);
	sigaddset(&unblock, SIGTSTP);
	sigprocmask(SIG_UNBLOCK, &unblock, 0); // stops here until continued

	stop.sa_handler = onStopSignal;
	stop.sa_flags = SA_RESTART;
	sigaction(SIGTSTP, &stop, 0);
	applyModes();
	RedrawPending = 1;
	errno = savedErrno;
}

extern "C" void onFatalSignal(int number, siginfo_t* info, void*)
{
	restoreModes();
	for (u32 i = 0; i < FatalSignalCount; ++i)
		if (FatalSignals[i] == number)
			sigaction(number, &PreviousFatal[i], 0);
	// A fault repeats when the instruction runs again; a sent signal is sent again.
	if (!info || info->si_code <= 0 || number == SIGABRT)
		raise(number);
}

// Writes the xterm request for a size (rows, then columns) into a buffer of 32 bytes; answers
// its length.
u32 sizeRequest(c8* buffer, const core::dimension2du& size)
{
	c8* p = buffer;
	c8* const end = buffer + sizeof(SizeBack);
	std::memcpy(p, "\033[8;", 4);
	p += 4;
	p = std::to_chars(p, end, size.Height).ptr;
	*p++ = ';';
	p = std::to_chars(p, end, size.Width).ptr;
	*p++ = 't';
	return static_cast<u32>(p - buffer);
}

void onExit()
{
	std::fflush(stdout);
	restoreModes();
}

// Holds Ctrl+Z back while the terminal is being taken or given back, so that the stop handler
// never sees it half done.
struct SStopBlock
{
	sigset_t previous;
	SStopBlock()
	{
		sigset_t stop;
		sigemptyset(&stop);
		sigaddset(&stop, SIGTSTP);
		sigprocmask(SIG_BLOCK, &stop, &previous);
	}
	~SStopBlock() { sigprocmask(SIG_SETMASK, &previous, 0); }
};

void installHandler(int number, void (*handler)(int), struct sigaction* previous)
{
	struct sigaction action = {};
	action.sa_handler = handler;
	// Restart interrupted system calls, so that the host's blocking calls do not fail with EINTR.
	action.sa_flags = SA_RESTART;
	sigemptyset(&action.sa_mask);
	sigaction(number, &action, previous);
}
} // namespace

void openTerminal()
{
	for (u32 i = 0; i < CloseSignalCount; ++i)
		installHandler(CloseSignals[i].number, onCloseSignal, &PreviousClose[i]);
	installHandler(SIGWINCH, onResizeSignal, &PreviousWinch);

	InputTaken = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &SavedMode) == 0;
	OutputTaken = isatty(STDOUT_FILENO);
	if (!InputTaken && !OutputTaken)
		return;

	SStopBlock block;
	installHandler(SIGTSTP, onStopSignal, &PreviousStop);
	for (u32 i = 0; i < FatalSignalCount; ++i)
	{
		struct sigaction action = {};
		action.sa_sigaction = onFatalSignal;
		action.sa_flags = SA_SIGINFO;
		sigemptyset(&action.sa_mask);
		sigaction(FatalSignals[i], &action, &PreviousFatal[i]);
	}
	if (!ExitHookSet)
		ExitHookSet = std::atexit(onExit) == 0;
	std::fflush(stdout);
	applyModes();
}

void closeTerminal()
{
	if (InputTaken || OutputTaken)
	{
		SStopBlock block;
		std::fflush(stdout);
		restoreModes();
		sigaction(SIGTSTP, &PreviousStop, 0);
		for (u32 i = 0; i < FatalSignalCount; ++i)
			sigaction(FatalSignals[i], &PreviousFatal[i], 0);
		InputTaken = false;
		OutputTaken = false;
		SizeBackLength = 0;
	}
	sigaction(SIGWINCH, &PreviousWinch, 0);
	for (u32 i = 0; i < CloseSignalCount; ++i)
		sigaction(CloseSignals[i].number, &PreviousClose[i], 0);
	PendingSignal = 0;
	ResizePending = 0;
	RedrawPending = 0;
}

bool hasTerminalInput()
{
	return InputTaken;
}

bool hasTerminalOutput()
{
	return OutputTaken;
}

bool getTerminalSize(core::dimension2du& size)
{
	winsize ws = {};
	const int fd = OutputTaken ? STDOUT_FILENO : STDIN_FILENO;
	if (!(InputTaken || OutputTaken) || ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0)
		return false;
	size.Width = ws.ws_col;
	size.Height = ws.ws_row;
	return true;
}

void requestTerminalSize(const core::dimension2du& size)
{
	core::dimension2du current;
	if (!OutputTaken || !getTerminalSize(current) || current == size)
		return;
	if (SizeBackLength == 0)
		SizeBackLength = sizeRequest(SizeBack, current);
	c8 request[sizeof(SizeBack)];
	writeTerminal(request, sizeRequest(request, size));
	flushTerminal();
}

void writeTerminal(const c8* text, u32 size)
{
	if (!OutputTaken)
		return;
	std::fwrite(text, 1, size, stdout);
}

void flushTerminal()
{
	if (OutputTaken)
		std::fflush(stdout);
}

const c8* takeCloseSignal()
{
	const int number = PendingSignal;
	if (!number)
		return 0;
	PendingSignal = 0;
	for (u32 i = 0; i < CloseSignalCount; ++i)
		if (CloseSignals[i].number == number)
			return CloseSignals[i].hint;
	return 0;
}

bool takeResize()
{
	const bool pending = ResizePending != 0;
	ResizePending = 0;
	return pending;
}

bool takeRedraw()
{
	const bool pending = RedrawPending != 0;
	RedrawPending = 0;
	return pending;
}

} // end namespace console
} // end namespace qel
