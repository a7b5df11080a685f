// The console device.
#include "device/CQelDeviceConsole.h"
#include "device/cursorReferenceRect.h"
#include "device/consoleTerminal.h"
#include "device/qelServices.h"
#include "ITimer.h"
#include "core/qelMath.h"
#include "os/qelLog.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"
#include <cerrno>
#include <charconv>
#include <ctime>
#include <unistd.h>

namespace qel
{
namespace
{
// From dark to bright; a pixel of brightness b (0 to 255) becomes Ramp[b * 31 / 255].
const c8 Ramp[] = " .,'~:;!+>=icopjtJY56SB8XDQKHNWM";
// The 33rd byte is the terminating zero. Brightness 255 gives index 31, the last character, so a
// shorter ramp would be read past its end.
static_assert(sizeof(Ramp) == 33, "32 characters from dark to bright");

// The most recent console device handles signals and input; the terminal is taken while any
// console device lives.
CQelDeviceConsole* ConsoleDevice = 0;
// The first device opens the terminal and the last one to go closes it, whatever the order in
// which they are destroyed.
u32 ConsoleDeviceCount = 0;

// Input read in one run at most, so that a flood of bytes cannot hold up the frame loop.
const u32 MaxInputPerRun = 65536;

// Appends the decimal digits of value.
void appendNumber(core::stringc& text, u32 value)
{
	// A 32-bit number has at most 10 digits, so the buffer always suffices. to_chars writes no
	// terminating zero, hence the length taken from its end pointer.
	c8 digits[16];
	const std::to_chars_result r = std::to_chars(digits, digits + sizeof(digits), value);
	text.append(digits, static_cast<u32>(r.ptr - digits));
}

// Appends a character as UTF-8; control characters become '?', so that a text cannot inject
// escape sequences.
void appendPrintableUtf8(core::stringc& text, wchar_t c)
{
	// Besides the control ranges, surrogates and values above 0x10ffff are replaced, as UTF-8 has
	// no valid form for them. Where wchar_t has 16 bits, a character outside the basic plane
	// therefore becomes two question marks.
	const u32 v = static_cast<u32>(c);
	if (v < 0x20 || (v >= 0x7f && v < 0xa0) || (v >= 0xd800 && v <= 0xdfff) || v > 0x10ffff)
		text += '?';
	else if (v < 0x80)
		text += static_cast<c8>(v);
	else if (v < 0x800)
	{
		text += static_cast<c8>(0xc0 | (v >> 6));
		text += static_cast<c8>(0x80 | (v & 0x3f));
	}
	else if (v < 0x10000)
	{
		// Example: 0x20ac gives 0xe2, 0x82, 0xac, from its top 4, middle 6 and low 6 bits.
		text += static_cast<c8>(0xe0 | (v >> 12));
		text += static_cast<c8>(0x80 | ((v >> 6) & 0x3f));
		text += static_cast<c8>(0x80 | (v & 0x3f));
	}
	else
	{
		text += static_cast<c8>(0xf0 | (v >> 18));
		text += static_cast<c8>(0x80 | ((v >> 12) & 0x3f));
		text += static_cast<c8>(0x80 | ((v >> 6) & 0x3f));
		text += static_cast<c8>(0x80 | (v & 0x3f));
	}
}
} // namespace

QelvantaDevice* createDeviceConsole(const SQelvantaCreationParameters& params)
{
	return new CQelDeviceConsole(params);
}

CQelDeviceConsole::CQelDeviceConsole(const SQelvantaCreationParameters& params)
	: CQelDeviceStub(params), IsWindowFocused(true), MouseButtonState(0), LastMouse(-1, -1),
	  TerminalSize(0, 0)
{
	// The newest device takes over signals, input and drawing; older ones fail ownsConsole from
	// now on.
	ConsoleDevice = this;
	if (ConsoleDeviceCount++ == 0)
		console::openTerminal();
	console::getTerminalSize(TerminalSize);

	// Full screen uses the terminal as it is; otherwise the terminal is asked for the frame's
	// size (terminals that refuse keep theirs, and the frame is clipped to it).
	if (CreationParams.fullscreen)
	{
		// An unknown terminal size of 0 x 0 leaves the requested size in force.
		if (TerminalSize.Width && TerminalSize.Height)
			CreationParams.windowSize = TerminalSize;
	}
	else
		console::requestTerminalSize(CreationParams.windowSize);

	createSoftwareDriver(this, "The console device cannot use hardware drivers yet.");

	// The grid and the cursor take their size from windowSize, which is final only after the
	// full-screen case above.
	core::stringc blank;
	blank.reserve(CreationParams.windowSize.Width);
	for (u32 x = 0; x < CreationParams.windowSize.Width; ++x)
		blank += ' ';
	// Each row is filled to the full width up front. present overwrites single characters in place
	// and drawGrid writes a fixed number of them, so both depend on this length.
	OutputGrid.reallocate(CreationParams.windowSize.Height);
	for (u32 y = 0; y < CreationParams.windowSize.Height; ++y)
		OutputGrid.pushBack(blank);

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
	OutputGrid.clear();
	// Only the current owner clears the pointer. Once it is null, ownsConsole is true for every
	// device still alive.
	if (ConsoleDevice == this)
		ConsoleDevice = 0;
	if (--ConsoleDeviceCount == 0)
		console::closeTerminal();
}

bool CQelDeviceConsole::ownsConsole() const
{
	return !ConsoleDevice || ConsoleDevice == this;
}

bool CQelDeviceConsole::run()
{
	Timer->tick();
	// An older device only advances its timer. It leaves before the take calls and the input,
	// which are meant for the owner.
	if (!ownsConsole())
		return !Close;

	if (const c8* hint = console::takeCloseSignal())
	{
		os::log("Closing console device", hint, LOG_INFORMATION);
		// This only sets Close: the rest of the run still happens, and the result at the end turns
		// false.
		closeDevice();
	}
	if (console::takeResize())
		onTerminalResized();
	if (console::takeRedraw())
		drawGrid();
	readInput();
	return !Close;
}

void CQelDeviceConsole::readInput()
{
	if (!console::hasTerminalInput())
		return;
	core::array<SConsoleInput> inputs;
#ifdef _WIN32
	console::readConsoleInput(inputs, MaxInputPerRun);
#else
	c8 buffer[1024];
	u32 total = 0;
	// The limit is tested before each read, so the last one can pass it by up to 1023 bytes.
	while (total < MaxInputPerRun)
	{
		const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof(buffer));
		// A signal interrupted the read, which says nothing about whether input is waiting.
		if (count < 0 && errno == EINTR)
			continue;
		// Zero is the end of the input, and an error here includes having nothing to read yet. The
		// loop counts on a read that does not block; otherwise it would hold up the frame.
		if (count <= 0)
			break;
		// A sequence may be cut at the end of the buffer; the decoder carries the unfinished part
		// over to the next call.
		Decoder.feed(buffer, static_cast<u32>(count), inputs);
		total += static_cast<u32>(count);
	}
	// A sequence that got no further since the last run was not a sequence: a lone ESC is the
	// Escape key.
	if (total == 0 && Decoder.hasPending())
		Decoder.flush(inputs);
#endif

	for (const SConsoleInput& input : inputs)
	{
		switch (input.kind)
		{
		case SConsoleInput::KEY:
			postKey(input);
			break;
		case SConsoleInput::MOUSE:
			postMouse(input);
			break;
		case SConsoleInput::FOCUS:
			// Focus is only remembered for isWindowFocused; no event is posted.
			IsWindowFocused = input.focused;
			break;
		}
	}
}

void CQelDeviceConsole::postKey(const SConsoleInput& input)
{
	// A terminal reports only that a key was typed: it goes down and comes up again, so that
	// nothing that tracks held keys sees it stuck.
	SEvent event = {};
	event.type = EVENT_KEY;
	event.key.key = input.key;
	event.key.character = input.character;
	event.key.shift = input.shift;
	event.key.control = input.control;
	event.key.pressedDown = true;
	postEventFromUser(event);
	event.key.pressedDown = false;
	postEventFromUser(event);
}

void CQelDeviceConsole::postMouse(const SConsoleInput& input)
{
	// The code packs several things into one number: the low two bits name the button, 32 marks
	// motion, 64 the wheel and 128 the extra buttons. Code 35 is 32 + 3, motion with no button
	// held; code 65 is 64 + 1, the wheel turned down.
	const bool wheel = (input.button & 64) != 0;
	const bool motion = (input.button & 32) != 0;
	const bool extra = (input.button & 128) != 0;
	const u32 number = input.button & 3;

	// Works on a copy, because the old state is needed further down to find out which buttons
	// changed.
	u32 buttons = MouseButtonState;
	if (!wheel && !motion)
	{
		static const u32 Bits[] = {MOUSE_BUTTON_LEFT, MOUSE_BUTTON_MIDDLE, MOUSE_BUTTON_RIGHT, 0};
		static const u32 ExtraBits[] = {MOUSE_BUTTON_EXTRA1, MOUSE_BUTTON_EXTRA2, 0, 0};
		// Numbers without a button map to 0, which changes nothing whether it is set or cleared.
		const u32 bit = extra ? ExtraBits[number] : Bits[number];
		if (input.release)
			buttons &= ~bit;
		else
			buttons |= bit;
	}
	else if (motion && !extra && number == 3)
		buttons &= ~(MOUSE_BUTTON_LEFT | MOUSE_BUTTON_RIGHT | MOUSE_BUTTON_MIDDLE); // moved with none held

	SEvent event = {};
	event.type = EVENT_MOUSE;
	event.mouse.x = input.x;
	event.mouse.y = input.y;
	event.mouse.wheel = 0.0f;
	event.mouse.shift = false;
	event.mouse.control = false;
	event.mouse.buttonStates = buttons & 0x1f;

	const core::vector2di cell(input.x, input.y);
	// A press in a new cell is reported as a move first, so that receivers know the position
	// before the button event. After a report at (3, 5), a left press at (10, 5) posts MOUSE_MOVED
	// and then MOUSE_LEFT_DOWN.
	if (motion || cell != LastMouse)
	{
		LastMouse = cell;
		CursorControl->setPosition(cell);
		event.mouse.kind = MOUSE_MOVED;
		postEventFromUser(event);
	}
	// Wheel codes 64 and 65 are up and down; 66 and 67 (sideways) have no event.
	if (wheel && number < 2)
	{
		event.mouse.wheel = number == 0 ? 1.0f : -1.0f;
		event.mouse.kind = MOUSE_WHEEL;
		postEventFromUser(event);
	}
	static const struct
	{
		u32 bit;
		EMouseEvent down;
		EMouseEvent up;
	} Changes[] = {
		{MOUSE_BUTTON_LEFT, MOUSE_LEFT_DOWN, MOUSE_LEFT_UP},
		{MOUSE_BUTTON_RIGHT, MOUSE_RIGHT_DOWN, MOUSE_RIGHT_UP},
		{MOUSE_BUTTON_MIDDLE, MOUSE_MIDDLE_DOWN, MOUSE_MIDDLE_UP},
	};
	// The extra buttons are not in this table: they show up only in buttonStates, and one pressed
	// without a move posts nothing until the next event.
	for (const auto& change : Changes)
	{
		if ((buttons & change.bit) == (MouseButtonState & change.bit))
			continue;
		event.mouse.kind = (buttons & change.bit) ? change.down : change.up;
		postEventFromUser(event);
	}
	// Stored last, since the loop above compares the new buttons with the old ones.
	MouseButtonState = buttons;
}

void CQelDeviceConsole::onTerminalResized()
{
	if (!console::getTerminalSize(TerminalSize))
		return;
	// The driver's frames follow the terminal; the grid keeps its size, and what now fits on
	// the terminal is drawn again.
	if (VideoDriver)
		VideoDriver->onResize(TerminalSize);
	drawGrid();
}

bool CQelDeviceConsole::present(video::IImage* surface, void*, core::rect<s32>*)
{
	if (surface)
	{
		// Pixels outside the grid are dropped: the grid keeps its creation size.
		const core::dimension2du& size = surface->getDimension();
		// Only the part shared by image and grid is converted: an image of 100 x 40 on a grid of
		// 80 x 25 fills 80 x 25 characters. A smaller image leaves the older text around it.
		const u32 rows = core::min_(size.Height, OutputGrid.size());
		const u32 columns = core::min_(size.Width, CreationParams.windowSize.Width);
		for (u32 y = 0; y < rows; ++y)
		{
			core::stringc& row = OutputGrid[y];
			for (u32 x = 0; x < columns; ++x)
			{
				const video::SColor c = surface->getPixel(x, y);
				// The plain average of the three channels. An average of 128 gives 128 * 31 / 255
				// = 15 in whole numbers, the character 'j'.
				const u32 brightness = (c.getRed() + c.getGreen() + c.getBlue()) / 3;
				row[x] = Ramp[brightness * 31 / 255];
			}
		}
	}
	drawGrid();
	return surface != 0;
}

void CQelDeviceConsole::drawGrid()
{
	// A device that does not own the console still updates its grid in present, but leaves the
	// terminal to the owner.
	if (!console::hasTerminalOutput() || !ownsConsole())
		return;
	u32 rows = OutputGrid.size();
	u32 columns = CreationParams.windowSize.Width;
	// With an unknown terminal size the whole grid is written.
	if (TerminalSize.Width && TerminalSize.Height)
	{
		rows = core::min_(rows, TerminalSize.Height);
		columns = core::min_(columns, TerminalSize.Width);
	}
	core::stringc position;
	for (u32 y = 0; y < rows; ++y)
	{
		// Builds ESC [ row ; 1 H, which counts from 1, so row 0 becomes "1;1H". Placing each row
		// by itself needs no line breaks, which would scroll the terminal at its last line.
		position = "\033[";
		appendNumber(position, y + 1);
		position += ";1H";
		console::writeTerminal(position.c_str(), position.size());
		console::writeTerminal(OutputGrid[y].c_str(), columns);
	}
	console::flushTerminal();
}

void CQelDeviceConsole::setWindowCaption(const wchar_t* text)
{
	// The terminal's title, set with the OSC 0 sequence.
	if (!text || !console::hasTerminalOutput())
		return;
	core::stringc sequence("\033]0;");
	// The text passes through the filter because a raw BEL or ESC in it would end the title
	// sequence early and leave the rest to be taken as output or commands.
	for (const wchar_t* c = text; *c; ++c)
		appendPrintableUtf8(sequence, *c);
	sequence += '\007';
	console::writeTerminal(sequence.c_str(), sequence.size());
	console::flushTerminal();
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
	// Nothing is torn down here: run returns false from now on, and the terminal is released in
	// the destructor.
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
	// A zero dimension keeps the inverse at 0, so the relative position there is 0 rather than a
	// division by zero.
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
	// Fractions are cut toward zero, not rounded: 0.5 of 25 rows is 12.5 and gives row 12. The
	// products are computed in double and saturated, since converting a double outside the
	// integer's range is undefined.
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
	// With a reference rectangle the stored position includes its corner: (3, 2) with the corner
	// at (10, 5) is kept as (13, 7). getRelativePosition takes the corner off again.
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
	// The rectangle is copied, so the caller's own may change or go away afterwards.
	ReferenceRect = gui::evenReferenceRect(*rect);
	UseReferenceRect = true;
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
	// No icon is stored; the arrow's number is the one getActiveIcon reports as well.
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
