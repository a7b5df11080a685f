// The console device.
#include "device/CQelDeviceConsole.h"
#include "device/qelServices.h"
#include "ITimer.h"
#include "os/qelLog.h"
#include "video/IVideoDriver.h"
#include <csignal>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace qel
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

// The handler only records the signal; the device logs and closes on its own thread at the
// next run, because neither logging nor the receiver is safe inside a signal handler.
volatile std::sig_atomic_t PendingSignal = 0;
struct sigaction PreviousActions[CloseSignalCount];

// The most recent console device receives the signals; the handlers stay installed while any
// console device lives, and the previous handlers return with the last one.
CQelDeviceConsole* ConsoleDevice = 0;
u32 ConsoleDeviceCount = 0;

extern "C" void onCloseSignal(int number)
{
	PendingSignal = number;
}

void installSignalHandlers()
{
	struct sigaction action = {};
	action.sa_handler = onCloseSignal;
	// Restart interrupted system calls, so that the host's blocking calls do not fail with EINTR.
	action.sa_flags = SA_RESTART;
	sigemptyset(&action.sa_mask);
	for (u32 i = 0; i < CloseSignalCount; ++i)
		sigaction(CloseSignals[i].number, &action, &PreviousActions[i]);
}

void restoreSignalHandlers()
{
	for (u32 i = 0; i < CloseSignalCount; ++i)
		sigaction(CloseSignals[i].number, &PreviousActions[i], 0);
	PendingSignal = 0;
}

void sleepMilliseconds(u32 ms)
{
	timespec ts;
	ts.tv_sec = ms / 1000;
	ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
	while (nanosleep(&ts, &ts) != 0)
		;
}
} // namespace

QelvantaDevice* createDeviceConsole(const SQelvantaCreationParameters& params)
{
	return new CQelDeviceConsole(params);
}

CQelDeviceConsole::CQelDeviceConsole(const SQelvantaCreationParameters& params)
	: CQelDeviceStub(params), IsWindowFocused(true)
{
	ConsoleDevice = this;
	if (ConsoleDeviceCount++ == 0)
		installSignalHandlers();

	// The console shows no frames yet, so the software drivers get no presenter.
	switch (CreationParams.driverType)
	{
	case video::DRIVER_NULL:
		VideoDriver = video::createNullDriver(FileSystem, CreationParams.windowSize);
		break;
	case video::DRIVER_SOFTWARE:
		VideoDriver = video::createSoftwareDriver(CreationParams.windowSize, CreationParams.fullscreen, FileSystem, 0);
		break;
	case video::DRIVER_TAVRINE:
		VideoDriver = video::createTavrineDriver(CreationParams, FileSystem, 0);
		break;
	case video::DRIVER_OPENGL:
		os::log("The console device cannot use hardware drivers yet.", LOG_ERROR);
		break;
	default:
		break;
	}

	CursorControl = new CCursorControl(CreationParams.windowSize);

	if (VideoDriver)
		createGUIAndScene();
}

CQelDeviceConsole::~CQelDeviceConsole()
{
	if (CursorControl)
	{
		CursorControl->drop();
		CursorControl = 0;
	}
	if (ConsoleDevice == this)
		ConsoleDevice = 0;
	if (--ConsoleDeviceCount == 0)
		restoreSignalHandlers();
}

bool CQelDeviceConsole::run()
{
	Timer->tick();
	handlePendingSignal();
	return !Close;
}

void CQelDeviceConsole::handlePendingSignal()
{
	// The most recent console device takes the signal; once it is gone, any remaining one.
	const int number = PendingSignal;
	if (!number || (ConsoleDevice && ConsoleDevice != this))
		return;
	PendingSignal = 0;
	for (u32 i = 0; i < CloseSignalCount; ++i)
		if (CloseSignals[i].number == number)
			os::log("Closing console device", CloseSignals[i].hint, LOG_INFORMATION);
	closeDevice();
}

void CQelDeviceConsole::yield()
{
	sleepMilliseconds(1);
}

void CQelDeviceConsole::sleep(u32 timeMs, bool pauseTimer)
{
	const bool wasStopped = Timer->isStopped();
	if (pauseTimer && !wasStopped)
		Timer->stop();
	sleepMilliseconds(timeMs);
	if (pauseTimer && !wasStopped)
		Timer->start();
}

void CQelDeviceConsole::setWindowCaption(const wchar_t* text)
{
	// The terminal's title, set with the OSC 0 sequence; only on a terminal, and with control
	// and non-ASCII characters replaced so that a caption cannot inject escape sequences.
	if (!text || !isatty(STDOUT_FILENO))
		return;
	core::stringc title;
	for (const wchar_t* c = text; *c; ++c)
		title += (*c >= 0x20 && *c < 0x7f) ? static_cast<c8>(*c) : '?';
	std::fputs("\033]0;", stdout);
	std::fputs(title.c_str(), stdout);
	std::fputs("\007", stdout);
	std::fflush(stdout);
}

bool CQelDeviceConsole::isWindowActive() const
{
	return true;
}

bool CQelDeviceConsole::isWindowFocused() const
{
	return IsWindowFocused;
}

bool CQelDeviceConsole::isWindowMinimized() const
{
	return false;
}

void CQelDeviceConsole::closeDevice()
{
	Close = true;
}

void CQelDeviceConsole::setResizable(bool resize)
{
}

void CQelDeviceConsole::minimizeWindow()
{
}

void CQelDeviceConsole::maximizeWindow()
{
}

void CQelDeviceConsole::restoreWindow()
{
}

EDeviceType CQelDeviceConsole::getType() const
{
	return DEVICE_CONSOLE;
}

// ---- cursor control ---------------------------------------------------------------------------

CQelDeviceConsole::CCursorControl::CCursorControl(const core::dimension2du& windowSize)
	: CursorPos(0, 0), WindowSize(windowSize), InvWindowSize(0.0f, 0.0f), IsVisible(true),
	  UseReferenceRect(false)
{
	if (windowSize.Width != 0)
		InvWindowSize.Width = 1.0f / windowSize.Width;
	if (windowSize.Height != 0)
		InvWindowSize.Height = 1.0f / windowSize.Height;
}

void CQelDeviceConsole::CCursorControl::setVisible(bool visible)
{
	if (visible == IsVisible)
		return;
	IsVisible = visible;
	setPosition(CursorPos.X, CursorPos.Y);
}

bool CQelDeviceConsole::CCursorControl::isVisible() const
{
	return IsVisible;
}

void CQelDeviceConsole::CCursorControl::setPosition(const core::vector2df& position)
{
	setPosition(position.X, position.Y);
}

void CQelDeviceConsole::CCursorControl::setPosition(f32 x, f32 y)
{
	const f64 width = UseReferenceRect ? ReferenceRect.getWidth() : static_cast<f64>(WindowSize.Width);
	const f64 height = UseReferenceRect ? ReferenceRect.getHeight() : static_cast<f64>(WindowSize.Height);
	setPosition(core::saturateToS32(std::trunc(x * width)), core::saturateToS32(std::trunc(y * height)));
}

void CQelDeviceConsole::CCursorControl::setPosition(const core::vector2di& position)
{
	setPosition(position.X, position.Y);
}

void CQelDeviceConsole::CCursorControl::setPosition(s32 x, s32 y)
{
	CursorPos.X = x;
	CursorPos.Y = y;
	if (UseReferenceRect)
		CursorPos += ReferenceRect.UpperLeftCorner;
}

const core::vector2di& CQelDeviceConsole::CCursorControl::getPosition()
{
	return CursorPos;
}

core::vector2df CQelDeviceConsole::CCursorControl::getRelativePosition()
{
	// Relative to the reference rectangle's corner, so that it inverts the float setPosition.
	if (UseReferenceRect)
		return core::vector2df(
			static_cast<f32>(CursorPos.X - ReferenceRect.UpperLeftCorner.X) / ReferenceRect.getWidth(),
			static_cast<f32>(CursorPos.Y - ReferenceRect.UpperLeftCorner.Y) / ReferenceRect.getHeight());
	return core::vector2df(CursorPos.X * InvWindowSize.Width, CursorPos.Y * InvWindowSize.Height);
}

void CQelDeviceConsole::CCursorControl::setReferenceRect(core::recti* rect)
{
	if (!rect)
	{
		UseReferenceRect = false;
		return;
	}
	ReferenceRect = *rect;
	UseReferenceRect = true;
	// Even, non-zero sides keep the centre on a whole pixel.
	const s32 height = ReferenceRect.getHeight();
	if (height == 0 || (height & 1))
		ReferenceRect.LowerRightCorner.Y += 1;
	const s32 width = ReferenceRect.getWidth();
	if (width == 0 || (width & 1))
		ReferenceRect.LowerRightCorner.X += 1;
}

void CQelDeviceConsole::CCursorControl::setActiveIcon(gui::ECursorIcon icon)
{
}

gui::ECursorIcon CQelDeviceConsole::CCursorControl::getActiveIcon() const
{
	return gui::CURSOR_ICON_ARROW;
}

gui::ECursorIcon CQelDeviceConsole::CCursorControl::addIcon(const gui::SCursorSprite& icon)
{
	return gui::CURSOR_ICON_ARROW;
}

void CQelDeviceConsole::CCursorControl::changeIcon(gui::ECursorIcon icon, const gui::SCursorSprite& sprite)
{
}

core::dimension2di CQelDeviceConsole::CCursorControl::getSupportedIconSize() const
{
	return core::dimension2di(0, 0);
}

void CQelDeviceConsole::CCursorControl::setPlatformBehavior(gui::ECursorPlatformBehavior behavior)
{
}

gui::ECursorPlatformBehavior CQelDeviceConsole::CCursorControl::getPlatformBehavior() const
{
	return gui::CURSOR_PLATFORM_BEHAVIOR_NONE;
}

} // end namespace qel
