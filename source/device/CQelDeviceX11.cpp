// The X11 window device.
#include "device/CQelDeviceX11.h"
#include "device/CCursorControlX11.h"
#include "device/joystickLinux.h"
#include "device/qelServices.h"
#include "device/x11Clipboard.h"
#include "device/x11KeyMap.h"
#include "device/x11VisualChooser.h"
#include "ITimer.h"
#include "gui/IGUIEnvironment.h"
#include "io/IFileSystem.h"
#include "scene/ISceneManager.h"
#include "os/qelClock.h"
#include "os/qelLog.h"
#include "video/CVideoModeList.h"
#include "video/IVideoDriver.h"
// The X headers come last: their macros would break the engine's headers.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/xf86vmode.h>
#include <X11/keysym.h>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>

namespace qel
{
namespace
{
// ---- process-wide X error handling ------------------------------------------------------------

// Protocol errors are logged, never fatal: a failed request must not end the host's process.
int onXError(Display* display, XErrorEvent* error)
{
	// The zeroed buffer is passed with one byte less than its size, so the text ends in a zero
	// even when Xlib fills all the room it is given.
	c8 text[256] = {};
	XGetErrorText(display, error->error_code, text, sizeof(text) - 1);
	core::stringc line("X error: ");
	line += text;
	os::log(line.c_str(), LOG_WARNING);
	return 0;
}

// The connection broke (the server went away). The exit handler of each display marks its
// device; returning from both handlers keeps the process alive.
int onXIOError(Display*)
{
	os::log("Lost the connection to the X server.", LOG_ERROR);
	return 0;
}

//! Drops an owned reference and clears the pointer.
template <class T>
void releaseReference(T*& object)
{
	// Null is accepted, so services that were never made pass through harmlessly. Clearing the
	// pointer is what lets the destructor release members early: a later release through the same
	// pointer finds null and does not drop the object twice.
	if (object)
		object->drop();
	object = 0;
}

// Formats through std::to_chars, which writes no terminator. The zeroed buffer supplies it, and
// the last byte is kept out of the range given. The longest s64, -9223372036854775808, takes 20
// characters, so the 24 bytes suffice.
void appendNumber(core::stringc& text, s64 value)
{
	c8 digits[24] = {};
	std::to_chars(digits, digits + sizeof(digits) - 1, value);
	text += digits;
}

//! UTF-8 of a wide text (UTF-32 code points; invalid ones become U+FFFD).
core::stringc toUtf8(const wchar_t* text)
{
	core::stringc out;
	for (const wchar_t* c = text; *c; ++c)
	{
		// The cast comes before the range test so that a negative wchar_t turns into a huge
		// unsigned value and falls into the replacement branch with the surrogates.
		u32 cp = static_cast<u32>(*c);
		if (cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
			cp = 0xfffd;
		if (cp < 0x80)
			out += static_cast<c8>(cp);
		else if (cp < 0x800)
		{
			out += static_cast<c8>(0xc0 | (cp >> 6));
			out += static_cast<c8>(0x80 | (cp & 0x3f));
		}
		else if (cp < 0x10000)
		{
			// Three-byte form, for example U+20AC: 0xe0 | 0x2 gives 0xe2, the middle six bits 0x02
			// give 0x82 and the low six bits 0x2c give 0xac.
			out += static_cast<c8>(0xe0 | (cp >> 12));
			out += static_cast<c8>(0x80 | ((cp >> 6) & 0x3f));
			out += static_cast<c8>(0x80 | (cp & 0x3f));
		}
		else
		{
			out += static_cast<c8>(0xf0 | (cp >> 18));
			out += static_cast<c8>(0x80 | ((cp >> 12) & 0x3f));
			out += static_cast<c8>(0x80 | ((cp >> 6) & 0x3f));
			out += static_cast<c8>(0x80 | (cp & 0x3f));
		}
	}
	return out;
}

//! Position of the lowest set bit of a channel mask and the channel's width in bits.
void maskShift(unsigned long mask, u32& shift, u32& bits)
{
	// An empty mask returns 0 and 0; without that early exit the first loop would never find a set
	// bit and would not end. For a green mask of 0x07e0 the loops give shift 5 and bits 6.
	shift = 0;
	bits = 0;
	if (!mask)
		return;
	while (!(mask & 1))
	{
		mask >>= 1;
		++shift;
	}
	while (mask & 1)
	{
		mask >>= 1;
		++bits;
	}
}

//! An 8-bit channel value placed into a visual's channel mask.
unsigned long toChannel(u32 value8, unsigned long mask)
{
	// Channels narrower than 8 bits drop the low bits, wider ones move the value up. With mask
	// 0xf800, 255 becomes 255 >> 3 = 31 and then 31 << 11 = 0xf800; with a 10-bit channel, 255
	// becomes 1020. A mask of 0 contributes nothing to the pixel.
	u32 shift, bits;
	maskShift(mask, shift, bits);
	if (!bits)
		return 0;
	const unsigned long value = bits >= 8 ? (static_cast<unsigned long>(value8) << (bits - 8)) : (value8 >> (8 - bits));
	return (value << shift) & mask;
}

// StructureNotifyMask is what delivers the MapNotify that waitForMapped looks for and the
// ConfigureNotify and DestroyNotify that handleEvent acts on. Client messages, selection requests
// and keyboard mapping changes arrive without being selected. The same mask is used for an own
// window and a host's window.
const long EventMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask
	| StructureNotifyMask | FocusChangeMask | ExposureMask | EnterWindowMask | LeaveWindowMask;
} // namespace

// Returns null when no display can be opened. Otherwise the open connection passes to the device,
// whose destructor closes it.
QelvantaDevice* createDeviceX11(const SQelvantaCreationParameters& params)
{
	// Without a display there is no device, and nothing to log: the console may take over.
	Display* display = XOpenDisplay(0);
	return display ? new CQelDeviceX11(params, display) : 0;
}

// ---- construction and destruction -------------------------------------------------------------

CQelDeviceX11::CQelDeviceX11(const SQelvantaCreationParameters& params, Display* display,
	IJoystickPort* joystickPort)
	: CQelDeviceStub(params), XDisplay(0), Screen(0), XWindow(0), XVisual(0), Depth(0),
	  XColormap(0), PresentImage(0), Atoms(), CursorX11(0), OperatorX11(0), Joysticks(0), VisualChooser(0),
	  WindowSize(params.windowSize), ExtraButtons(0), ExternalWindow(false), ResizeFlag(false), ModeChanged(false),
	  ConnectionLost(false), UnmappedByUs(false), DetectableAutoRepeat(false), DesktopSizeIndex(-1),
	  DesktopRotation(0), RestoreX(0), RestoreY(0), RestoreWidth(0), RestoreHeight(0), MaximizedByUs(false),
	  InputMethod(0), InputContext(0)
{
	// The OS services and the joysticks are made before the display is opened, because openDisplay
	// attaches the clipboard through OperatorX11 and the destructor uses both without a null test,
	// even after the early return below.
	const core::stringc system = COSOperator::describeOperatingSystem();
	OperatorX11 = new COSOperatorX11(system);
	Operator = OperatorX11;
	os::log(system.c_str(), LOG_INFORMATION);

	Joysticks = new CJoystickSupport(joystickPort ? joystickPort : createSystemJoystickPort());
	if (!openDisplay(display))
		return;
	// The modes are read before any window is made: switchToFullscreen compares against the
	// desktop's size index and rotation stored here, and restoreDesktopMode later returns to them.
	readVideoModes();

	if (CreationParams.windowId)
	{
		// A host's window dictates the size, visual and depth, replacing those from the parameters
		// and the default visual. It is not switched to full screen, and ExternalWindow keeps
		// destroyWindow from destroying it.
		XWindow = static_cast<Window>(reinterpret_cast<uintptr_t>(CreationParams.windowId));
		XWindowAttributes attributes;
		if (XGetWindowAttributes(XDisplay, XWindow, &attributes))
		{
			WindowSize.set(static_cast<u32>(attributes.width), static_cast<u32>(attributes.height));
			XVisual = attributes.visual;
			Depth = attributes.depth;
			// Another client may hold the button selection of the host's window; that only logs.
			XSelectInput(XDisplay, XWindow, EventMask);
		}
		CreationParams.fullscreen = false;
		ExternalWindow = true;
	}
	else if (CreationParams.driverType != video::DRIVER_NULL)
		createWindow();

	// A null driver without a host window leaves XWindow at 0. The cursor control is still made
	// then, and the window operations below return early when they see no window.
	if (XWindow)
		createInputContext();
	CursorX11 = new CCursorControlX11(XDisplay, XWindow, WindowSize);
	CursorControl = CursorX11;

	// The driver follows the window and the cursor, since it may be bound to XWindow and the size
	// found above. Waiting, raising and focusing apply to an own window only; a host decides about
	// its own.
	createDriver();
	if (XWindow && !ExternalWindow)
	{
		waitForMapped();
		XRaiseWindow(XDisplay, XWindow);
		XSetInputFocus(XDisplay, XWindow, RevertToParent, CurrentTime);
	}
	// The window is in place for every client once the device exists.
	XSync(XDisplay, False);
	// createWindow set ResizeFlag, so a device with its own window and a driver passes its size to
	// the driver once here, before the first run().
	resizeCheck();
}

CQelDeviceX11::~CQelDeviceX11()
{
	// The order matters throughout: joysticks first, then the clipboard lets go, then the services
	// that use the display, then the window, then the desktop mode, and the connection itself
	// last.
	delete Joysticks;
	// The OS services may outlive the device (a host may hold them): their clipboard lets go of
	// the display first.
	OperatorX11->getClipboard().detach(ConnectionLost);
	// The services up to the cursor control go here, in the device base's order, because the
	// driver and the cursor still use the display while they are released; the base releases
	// the rest.
	releaseReference(VideoModeList);
	releaseReference(FileSystem);
	releaseReference(GUIEnvironment);
	releaseReference(VideoDriver);
	releaseReference(SceneManager);
	releaseReference(InputReceivingSceneManager);
	releaseReference(CursorControl);
	// CursorX11 is a second pointer to the object just released through CursorControl. It is
	// cleared so that destroyWindow, called further down, does not call detachDisplay on a
	// released object.
	CursorX11 = 0;
	releaseReference(VisualChooser);

	if (XDisplay)
	{
		if (!ConnectionLost)
		{
			// An XImage lives in client memory, so it can be destroyed with or without a working
			// connection. The window and the desktop mode need requests to the server and are
			// therefore handled only while the connection holds.
			if (PresentImage)
				XDestroyImage(PresentImage);
			PresentImage = 0;
			destroyWindow();
			restoreDesktopMode();
			XSync(XDisplay, False);
		}
		else if (PresentImage)
			XDestroyImage(PresentImage);
		XCloseDisplay(XDisplay);
		XDisplay = 0;
	}
}

bool CQelDeviceX11::openDisplay(Display* display)
{
	// Takes over the connection given or opens the default one. On failure XDisplay stays null,
	// which isOpen() reports, and the constructor stops before making a window, cursor or driver.
	XDisplay = display ? display : XOpenDisplay(0);
	if (!XDisplay)
	{
		os::log("Could not open the X display.", LOG_WARNING);
		return false;
	}
	// The first two handlers are global to the process, while the exit handler belongs to this
	// display and carries this device as its argument. They are set before the requests below, so
	// a connection that breaks during setup already reaches onConnectionLost.
	XSetErrorHandler(onXError);
	XSetIOErrorHandler(onXIOError);
	XSetIOErrorExitHandler(XDisplay, onConnectionLost, this);
	Screen = DefaultScreen(XDisplay);
	XVisual = DefaultVisual(XDisplay, Screen);
	Depth = DefaultDepth(XDisplay, Screen);

	// Pairs each atom member with its protocol name. Interning with False creates atoms the server
	// does not know yet, so the members can be compared and sent without testing for None.
	const struct
	{
		Atom* atom;
		const c8* name;
	} names[] = {
		{&Atoms.wmProtocols, "WM_PROTOCOLS"}, {&Atoms.wmDeleteWindow, "WM_DELETE_WINDOW"},
		{&Atoms.wmState, "WM_STATE"}, {&Atoms.wmChangeState, "WM_CHANGE_STATE"},
		{&Atoms.netWmName, "_NET_WM_NAME"}, {&Atoms.netWmState, "_NET_WM_STATE"},
		{&Atoms.netWmStateMaximizedVert, "_NET_WM_STATE_MAXIMIZED_VERT"},
		{&Atoms.netWmStateMaximizedHorz, "_NET_WM_STATE_MAXIMIZED_HORZ"},
		{&Atoms.netActiveWindow, "_NET_ACTIVE_WINDOW"}, {&Atoms.utf8String, "UTF8_STRING"},
		{&Atoms.userMessage, "QELVANTA_USER_EVENT"},
	};
	for (const auto& entry : names)
		*entry.atom = XInternAtom(XDisplay, entry.name, False);

	// Held keys then repeat as presses only, without a release between them.
	Bool supported = False;
	// Both results count: the server must support the mode and report it as switched on. Otherwise
	// isAutoRepeatRelease has to recognise repeats from the event queue.
	DetectableAutoRepeat = XkbSetDetectableAutoRepeat(XDisplay, True, &supported) && supported;

	OperatorX11->getClipboard().attach(XDisplay);
	return true;
}

void CQelDeviceX11::readVideoModes()
{
	const core::dimension2du desktop(static_cast<u32>(DisplayWidth(XDisplay, Screen)),
		static_cast<u32>(DisplayHeight(XDisplay, Screen)));
	// The desktop's size is the fallback entry of the list when RandR is absent or gives no
	// configuration. In those cases DesktopSizeIndex keeps its initial -1.
	VideoModeList->setDesktop(Depth, desktop);
	int eventBase, errorBase;
	if (!XRRQueryExtension(XDisplay, &eventBase, &errorBase))
	{
		VideoModeList->addMode(desktop, Depth);
		return;
	}
	XRRScreenConfiguration* config = XRRGetScreenInfo(XDisplay, RootWindow(XDisplay, Screen));
	if (!config)
	{
		VideoModeList->addMode(desktop, Depth);
		return;
	}
	int count = 0;
	XRRScreenSize* sizes = XRRConfigSizes(config, &count);
	// RandR sizes carry no depth here, so each is listed with the depth of the default visual.
	for (int i = 0; i < count; ++i)
		VideoModeList->addMode(core::dimension2du(static_cast<u32>(sizes[i].width), static_cast<u32>(sizes[i].height)), Depth);
	Rotation rotation = 0;
	DesktopSizeIndex = XRRConfigCurrentConfiguration(config, &rotation);
	DesktopRotation = rotation;
	XRRFreeScreenConfigInfo(config);
}

bool CQelDeviceX11::switchToFullscreen()
{
	// Looks for the requested size among RandR's screen sizes and switches to it. It returns true
	// also when the desktop already has that size, and false when the size is unknown or the
	// server refuses; createWindow then falls back to a normal window.
	int eventBase, errorBase;
	XRRScreenConfiguration* config = 0;
	if (XRRQueryExtension(XDisplay, &eventBase, &errorBase))
		config = XRRGetScreenInfo(XDisplay, RootWindow(XDisplay, Screen));
	if (!config)
	{
		os::log("Switch to fullscreen: The graphics mode is not supported.", LOG_ERROR);
		return false;
	}
	int count = 0;
	XRRScreenSize* sizes = XRRConfigSizes(config, &count);
	// The match must be exact in width and height. The loop does not stop at a hit, so if a size
	// is listed twice the later index is used.
	int found = -1;
	for (int i = 0; i < count; ++i)
		if (static_cast<u32>(sizes[i].width) == CreationParams.windowSize.Width
			&& static_cast<u32>(sizes[i].height) == CreationParams.windowSize.Height)
			found = i;
	bool switched = found >= 0;
	if (!switched)
		os::log("Switch to fullscreen: The graphics mode is not supported.", LOG_ERROR);
	else if (found != DesktopSizeIndex)
	{
		// Only a switch that succeeded sets ModeChanged. When the wanted size equals the
		// desktop's, no request is sent and the flag stays false, so restoreDesktopMode has
		// nothing to undo.
		if (XRRSetScreenConfig(XDisplay, config, RootWindow(XDisplay, Screen), found, DesktopRotation, CurrentTime)
			!= RRSetConfigSuccess)
		{
			os::log("Switch to fullscreen: The display driver failed the specified graphics mode.", LOG_ERROR);
			switched = false;
		}
		else
			ModeChanged = true;
	}
	// The branches above all fall through to this point so that the configuration is freed on
	// success and on failure alike.
	XRRFreeScreenConfigInfo(config);
	return switched;
}

void CQelDeviceX11::restoreDesktopMode()
{
	// Acts only after a switch made by this device, and clears the flag so that a second call does
	// nothing.
	if (!ModeChanged)
		return;
	XRRScreenConfiguration* config = XRRGetScreenInfo(XDisplay, RootWindow(XDisplay, Screen));
	if (config)
	{
		XRRSetScreenConfig(XDisplay, config, RootWindow(XDisplay, Screen), DesktopSizeIndex, DesktopRotation,
			CurrentTime);
		XRRFreeScreenConfigInfo(config);
	}
	ModeChanged = false;
}

bool CQelDeviceX11::createWindow()
{
	// The OpenGL context layer decides the visual; everyone else draws with the default one.
	if (CreationParams.driverType == video::DRIVER_OPENGL)
	{
		// The chooser is kept as a member because createDriver hands it to the OpenGL driver
		// later. If it is missing or finds no visual, the default visual and depth from
		// openDisplay remain.
		VisualChooser = video::createOpenGLVisualChooserX11();
		video::SVisualX11 chosen;
		if (VisualChooser && VisualChooser->chooseVisual(XDisplay, Screen, CreationParams, chosen) && chosen.visual)
		{
			XVisual = chosen.visual;
			Depth = chosen.depth;
		}
	}

	// The mode switch comes before the attributes are filled in, since its outcome decides between
	// an override-redirect window at 0,0 and a centred, managed one.
	if (CreationParams.fullscreen && !switchToFullscreen())
		CreationParams.fullscreen = false;

	const Window root = RootWindow(XDisplay, Screen);
	XSetWindowAttributes attributes = {};
	// A window whose visual or depth differs from its parent's must be given its own colormap and
	// border pixel; with the inherited defaults the server answers XCreateWindow with a BadMatch
	// error.
	unsigned long valueMask = CWEventMask | CWBorderPixel | CWColormap | CWBackPixel;
	Visual* visual = static_cast<Visual*>(XVisual);
	XColormap = XCreateColormap(XDisplay, root, visual, AllocNone);
	attributes.colormap = XColormap;
	attributes.event_mask = EventMask;
	attributes.border_pixel = 0;
	attributes.background_pixel = 0;
	if (CreationParams.fullscreen)
	{
		// Full screen bypasses the window manager and covers the whole (switched) screen.
		attributes.override_redirect = True;
		valueMask |= CWOverrideRedirect;
	}

	const s32 screenWidth = DisplayWidth(XDisplay, Screen);
	const s32 screenHeight = DisplayHeight(XDisplay, Screen);
	s32 x = 0, y = 0;
	if (!CreationParams.fullscreen)
	{
		// Centres the window: 800x600 on a 1920x1080 screen goes to 560,240. A window larger than
		// the screen would get a negative position, which is raised to 0 so that its top left
		// corner stays visible.
		x = (screenWidth - static_cast<s32>(WindowSize.Width)) / 2;
		y = (screenHeight - static_cast<s32>(WindowSize.Height)) / 2;
		x = x < 0 ? 0 : x;
		y = y < 0 ? 0 : y;
	}
	// X rejects a width or height of 0, so an empty size becomes 1 here. WindowSize itself keeps
	// its value.
	XWindow = XCreateWindow(XDisplay, root, x, y, WindowSize.Width ? WindowSize.Width : 1,
		WindowSize.Height ? WindowSize.Height : 1, 0, Depth, InputOutput, visual, valueMask, &attributes);
	if (!XWindow)
	{
		os::log("Could not create the window.", LOG_ERROR);
		return false;
	}

	// Announces that the client handles WM_DELETE_WINDOW. A close request then arrives as a client
	// message, which handleEvent turns into closeDevice(); without it a window manager would
	// usually cut the connection.
	XSetWMProtocols(XDisplay, XWindow, &Atoms.wmDeleteWindow, 1);
	XClassHint classHint;
	classHint.res_name = const_cast<char*>("qelvanta");
	classHint.res_class = const_cast<char*>("CQelDeviceX11");
	XSetClassHint(XDisplay, XWindow, &classHint);
	XStoreName(XDisplay, XWindow, "");

	// Not resizable until setResizable says so; the window manager keeps it at its size.
	XSizeHints* hints = XAllocSizeHints();
	hints->flags = PPosition | PMinSize | PMaxSize;
	hints->x = x;
	hints->y = y;
	// Equal minimum and maximum sizes are how a window manager is told that a window has a fixed
	// size.
	hints->min_width = hints->max_width = static_cast<int>(WindowSize.Width);
	hints->min_height = hints->max_height = static_cast<int>(WindowSize.Height);
	XSetWMNormalHints(XDisplay, XWindow, hints);
	XFree(hints);

	XMapRaised(XDisplay, XWindow);
	XMoveWindow(XDisplay, XWindow, x, y);
	// Makes the next resizeCheck() report the initial size to the driver, even if no
	// ConfigureNotify with another size arrives.
	ResizeFlag = true;
	return true;
}

void CQelDeviceX11::createInputContext()
{
	// The built-in input method of the C locale: it composes nothing, but turns every key
	// symbol into its character. Without one, keys still type their Latin-1 characters.
	InputMethod = XOpenIM(XDisplay, 0, 0, 0);
	if (!InputMethod)
		return;
	// If no context can be made, InputContext stays null. run() and handleKey() test for that and
	// then go without filtering and without the UTF-8 lookup.
	InputContext = XCreateIC(static_cast<XIM>(InputMethod), XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
		XNClientWindow, XWindow, XNFocusWindow, XWindow, static_cast<void*>(0));
}

void CQelDeviceX11::destroyInputContext()
{
	// The context belongs to the input method, so it goes first. Clearing both pointers lets this
	// be called again safely after the window is gone.
	if (InputContext)
		XDestroyIC(static_cast<XIC>(InputContext));
	if (InputMethod)
		XCloseIM(static_cast<XIM>(InputMethod));
	InputContext = 0;
	InputMethod = 0;
}

void CQelDeviceX11::waitForMapped()
{
	// Focus can only go to a viewable window; wait (bounded) for the map to happen.
	const u32 start = os::Clock::getRealTime();
	// Two signs end the wait: the window is viewable, or its MapNotify is taken from the queue.
	// Other events stay queued for run(). The unsigned difference from the start time remains
	// right if the millisecond clock wraps, and after 2000 ms the constructor simply goes on.
	XEvent event;
	while (!ConnectionLost && os::Clock::getRealTime() - start < 2000)
	{
		XWindowAttributes attributes;
		if (XGetWindowAttributes(XDisplay, XWindow, &attributes) && attributes.map_state == IsViewable)
			return;
		if (XCheckTypedWindowEvent(XDisplay, XWindow, MapNotify, &event))
			return;
		os::Clock::sleep(1);
	}
}

void CQelDeviceX11::createDriver()
{
	video::IImagePresenter* presenter = this;
	// Chooses the driver by the requested type. The software drivers get this device as presenter
	// and hand frames to present(), while the OpenGL driver gets the display and window
	// themselves. An unknown type leaves VideoDriver null, and then no GUI or scene is created.
	switch (CreationParams.driverType)
	{
	case video::DRIVER_NULL:
		VideoDriver = video::createNullDriver(FileSystem, WindowSize);
		break;
	case video::DRIVER_SOFTWARE:
		VideoDriver = video::createSoftwareDriver(WindowSize, CreationParams.fullscreen, FileSystem, presenter);
		break;
	case video::DRIVER_TAVRINE:
		VideoDriver = video::createTavrineDriver(CreationParams, FileSystem, presenter);
		break;
	case video::DRIVER_OPENGL:
	{
		// a host's window has its own size
		SQelvantaCreationParameters params = CreationParams;
		// The size is changed in a copy, so CreationParams keeps what the caller asked for.
		params.windowSize = WindowSize;
		VideoDriver = video::createOpenGLDriverX11(params, FileSystem, XDisplay, XWindow, VisualChooser);
		if (!VideoDriver)
			os::log("Could not create OpenGL driver.", LOG_ERROR);
		break;
	}
	default:
		os::log("Unable to create video driver of unknown type.", LOG_ERROR);
		break;
	}
	if (VideoDriver)
		createGUIAndScene();
}

void CQelDeviceX11::destroyWindow()
{
	// XWindow doubles as the guard against a second call: closeDevice() may have destroyed the
	// window before the destructor arrives here.
	if (!XWindow)
		return;
	// The input context names the window as its client and focus window, so it is destroyed while
	// that window still exists.
	destroyInputContext();
	if (!ExternalWindow)
	{
		// The colormap was made for this window and is freed once the window no longer uses it.
		// For a host's window only the event selection is withdrawn.
		XDestroyWindow(XDisplay, XWindow);
		if (XColormap)
			XFreeColormap(XDisplay, XColormap);
		XColormap = 0;
	}
	else
		XSelectInput(XDisplay, XWindow, NoEventMask);
	// With XWindow at 0 the window operations return early, and the cursor control is told to stop
	// using the display.
	XWindow = 0;
	if (CursorX11)
		CursorX11->detachDisplay();
}

void CQelDeviceX11::onConnectionLost(Display*, void* device)
{
	// From here on nothing may talk to the display, which stays allocated until the device goes.
	CQelDeviceX11* self = static_cast<CQelDeviceX11*>(device);
	// Xlib calls this in the middle of whichever request noticed the break, so it only sets flags
	// and detaches the helpers. isOpen() is false from now on, and loops such as those in run()
	// and waitForMapped() end by testing ConnectionLost.
	self->ConnectionLost = true;
	self->Close = true;
	self->OperatorX11->getClipboard().detach(true);
	if (self->CursorX11)
		self->CursorX11->detachDisplay();
}

bool CQelDeviceX11::isOpen() const
{
	return XDisplay && !ConnectionLost;
}

Display* CQelDeviceX11::getDisplay() const
{
	return XDisplay;
}

Window CQelDeviceX11::getWindow() const
{
	return XWindow;
}

Atom CQelDeviceX11::getUserMessageType() const
{
	return Atoms.userMessage;
}

// ---- frame loop -------------------------------------------------------------------------------

bool CQelDeviceX11::run()
{
	// The timer advances first, so the cursor and the handlers of this frame's events see the new
	// time. The result is false once the device was closed or the connection lost, which ends the
	// caller's loop.
	Timer->tick();
	if (!isOpen())
		return false;
	if (CursorX11)
		CursorX11->update(Timer->getRealTime());

	XEvent event;
	// ConnectionLost is tested before each XPending because the exit handler may set it during the
	// previous pass, and no further request may follow then.
	while (!ConnectionLost && XPending(XDisplay) > 0)
	{
		XNextEvent(XDisplay, &event);
		// The input method may take events for itself (composing a character).
		if (InputContext && XFilterEvent(&event, None))
			continue;
		handleEvent(event);
	}
	// Resizes are applied after the queue is drained, so a burst of size changes during one frame
	// costs the driver a single onResize with the last size. Both steps are skipped if an event
	// closed the device.
	if (!Close)
		resizeCheck();
	if (!Close && Joysticks->getCount())
		Joysticks->poll(*this);
	return !Close;
}

void CQelDeviceX11::resizeCheck()
{
	// Without a driver the flag stays set and nothing is lost.
	if (!ResizeFlag || !VideoDriver)
		return;
	ResizeFlag = false;
	core::stringc line(WindowSize.Width > 1 && WindowSize.Height > 1 ? "Resizing window (" : "Ignoring resize operation to (");
	appendNumber(line, WindowSize.Width);
	line += " ";
	appendNumber(line, WindowSize.Height);
	line += ")";
	os::log(line.c_str(), LOG_INFORMATION);
	// A size of 1 or less in either direction is logged as ignored and not passed on, so the
	// driver keeps its previous size, for example at 1x300.
	if (WindowSize.Width > 1 && WindowSize.Height > 1)
	{
		VideoDriver->onResize(WindowSize);
		CursorX11->OnResize(VideoDriver->getScreenSize());
	}
}

void CQelDeviceX11::handleEvent(XEvent& event)
{
	switch (event.type)
	{
	case KeyPress:
	case KeyRelease:
		handleKey(event);
		break;
	case ButtonPress:
	case ButtonRelease:
		handleButton(event);
		break;
	case MotionNotify:
		handleButton(event);
		break;
	case ConfigureNotify:
		if (event.xconfigure.window == XWindow)
		{
			// ConfigureNotify is also sent for plain moves, so only a changed size counts. The
			// cursor control learns it at once, while the driver waits for resizeCheck() at the
			// end of the event loop.
			const core::dimension2du size(static_cast<u32>(event.xconfigure.width),
				static_cast<u32>(event.xconfigure.height));
			if (size != WindowSize)
			{
				WindowSize = size;
				ResizeFlag = true;
				CursorX11->OnResize(size);
			}
		}
		break;
	case ClientMessage:
		// The message type alone is not enough: WM_PROTOCOLS carries several protocols, and the
		// first data word says which one is meant.
		if (event.xclient.message_type == Atoms.wmProtocols
			&& static_cast<Atom>(event.xclient.data.l[0]) == Atoms.wmDeleteWindow)
			closeDevice();
		else if (event.xclient.message_type == Atoms.userMessage)
		{
			// A client message of the type returned by getUserMessageType() becomes a user event
			// with its first two data words. This is how another client can post into the device.
			SEvent user = {};
			user.type = EVENT_USER;
			user.user.data1 = static_cast<s32>(event.xclient.data.l[0]);
			user.user.data2 = static_cast<s32>(event.xclient.data.l[1]);
			postEventFromUser(user);
		}
		break;
	case DestroyNotify:
		// A host that destroys its window ends the device.
		if (ExternalWindow && event.xdestroywindow.window == XWindow)
		{
			// The window is already gone, so XWindow is cleared before anything else can use it;
			// destroyWindow then returns at once instead of sending requests for it.
			XWindow = 0;
			CursorX11->detachDisplay();
			Close = true;
		}
		break;
	case SelectionRequest:
	case SelectionClear:
		OperatorX11->getClipboard().handleEvent(event);
		break;
	case MappingNotify:
		XRefreshKeyboardMapping(&event.xmapping);
		break;
	default:
		break;
	}
}

bool CQelDeviceX11::isAutoRepeatRelease(const XEvent& released)
{
	// Without detectable auto-repeat a held key yields release and press pairs with the same key
	// code and time stamp, and the release of such a pair is to be dropped. The queue is checked
	// first because XPeekEvent would block on an empty one.
	const XKeyEvent& event = released.xkey;
	if (DetectableAutoRepeat || event.type != KeyRelease || !XEventsQueued(XDisplay, QueuedAfterReading))
		return false;
	XEvent next;
	XPeekEvent(XDisplay, &next);
	// The next event is only looked at and stays queued, so the press still reaches handleKey and
	// is posted as a repeat. A real release followed by a new press has a different time.
	return next.type == KeyPress && next.xkey.keycode == event.keycode && next.xkey.time == event.time;
}

void CQelDeviceX11::handleKey(XEvent& keyEvent)
{
	if (isAutoRepeatRelease(keyEvent))
		return;
	XKeyEvent& event = keyEvent.xkey;

	const bool pressed = event.type == KeyPress;
	c8 buffer[16] = {};
	KeySym typedSym = NoSymbol;
	const int length = XLookupString(&event, buffer, sizeof(buffer), &typedSym, 0);
	// Two symbols are needed: the unshifted one identifies the key whatever modifiers are held,
	// the typed one gives the character. Shift and the A key, for example, yield XK_a here and
	// XK_A above.
	const KeySym unshiftedSym = XLookupKeysym(&event, 0);

	SEvent key = {};
	key.type = EVENT_KEY;
	key.key.key = x11::keyCodeFromKeySym(unshiftedSym, typedSym, event.keycode);
	key.key.character = x11::characterFromKeySym(typedSym, length == 1 ? static_cast<unsigned char>(buffer[0]) : 0);
	// The input context knows the characters of every symbol (Cyrillic, Greek, the euro sign...),
	// not only those of Latin-1; it answers for presses only.
	if (pressed && InputContext && typedSym != XK_Delete && typedSym != XK_KP_Delete)
	{
		// The result replaces the Latin-1 character only when the status says that characters were
		// returned; a lookup that gives only a symbol or overflows the buffer leaves the earlier
		// value. The text is passed on with its length because the lookup writes no terminator.
		Status status = 0;
		KeySym imSym = NoSymbol;
		const int utf8Length = Xutf8LookupString(static_cast<XIC>(InputContext), &event, buffer, sizeof(buffer) - 1, &imSym, &status);
		if ((status == XLookupChars || status == XLookupBoth) && utf8Length > 0)
			key.key.character = x11::characterFromUtf8(buffer, static_cast<u32>(utf8Length));
	}
	key.key.pressedDown = pressed;

	// The state is that before the event: a modifier key's own event reports its new state.
	bool shift = (event.state & ShiftMask) != 0;
	bool control = (event.state & ControlMask) != 0;
	bool alt = (event.state & Mod1Mask) != 0;
	// Pressing left Shift arrives with ShiftMask still clear, and releasing it with the mask still
	// set, so the modifier is taken from the event type in these cases.
	if (key.key.key == KEY_LSHIFT || key.key.key == KEY_RSHIFT)
		shift = pressed;
	else if (key.key.key == KEY_LCONTROL || key.key.key == KEY_RCONTROL)
		control = pressed;
	else if (unshiftedSym == XK_Alt_L || unshiftedSym == XK_Alt_R)
		alt = pressed;
	key.key.shift = shift;
	// Alt with Control is AltGr on some keyboards; such combinations are not Control.
	key.key.control = control && !alt;
	postEventFromUser(key);
}

void CQelDeviceX11::handleButton(const XEvent& input)
{
	// Motion and button events share the fields read here.
	XButtonEvent event = input.xbutton;
	if (input.type == MotionNotify)
	{
		// The motion fields are copied by name, and button is set to 0 because a motion event has
		// no such field and other data lies in its place.
		event.x = input.xmotion.x;
		event.y = input.xmotion.y;
		event.x_root = input.xmotion.x_root;
		event.y_root = input.xmotion.y_root;
		event.state = input.xmotion.state;
		event.button = 0;
	}
	// The cursor control is told the position before anything is posted, for wheel and extra
	// buttons as well as for motion.
	CursorX11->setLastEventPosition(event.x, event.y, event.x_root, event.y_root);

	SEvent mouse = {};
	mouse.type = EVENT_MOUSE;
	mouse.mouse.x = event.x;
	mouse.mouse.y = event.y;
	mouse.mouse.shift = (event.state & ShiftMask) != 0;
	mouse.mouse.control = (event.state & ControlMask) != 0;

	// The mask of the state before the event, with this event's button applied.
	u32 buttons = ExtraButtons;
	if (event.state & Button1Mask)
		buttons |= MOUSE_BUTTON_LEFT;
	if (event.state & Button3Mask)
		buttons |= MOUSE_BUTTON_RIGHT;
	if (event.state & Button2Mask)
		buttons |= MOUSE_BUTTON_MIDDLE;

	if (event.type == MotionNotify)
	{
		mouse.mouse.kind = MOUSE_MOVED;
		mouse.mouse.buttonStates = buttons;
		postEventFromUser(mouse);
		return;
	}

	const bool pressed = event.type == ButtonPress;
	u32 bit = 0;
	switch (event.button)
	{
	case Button1:
		bit = MOUSE_BUTTON_LEFT;
		mouse.mouse.kind = pressed ? MOUSE_LEFT_DOWN : MOUSE_LEFT_UP;
		break;
	case Button2:
		bit = MOUSE_BUTTON_MIDDLE;
		mouse.mouse.kind = pressed ? MOUSE_MIDDLE_DOWN : MOUSE_MIDDLE_UP;
		break;
	case Button3:
		bit = MOUSE_BUTTON_RIGHT;
		mouse.mouse.kind = pressed ? MOUSE_RIGHT_DOWN : MOUSE_RIGHT_UP;
		break;
	case Button4:
	case Button5:
		// One wheel step is a press (and release) of button 4 (away from the user) or 5.
		if (!pressed)
			return;
		// The server's state also has bits for buttons 4 and 5, but they are not copied into the
		// mask, so a wheel step does not look like a held button.
		mouse.mouse.kind = MOUSE_WHEEL;
		mouse.mouse.wheel = event.button == Button4 ? 1.0f : -1.0f;
		mouse.mouse.buttonStates = buttons;
		postEventFromUser(mouse);
		return;
	case 8:
	case 9:
		// The extra buttons only change the mask, as they have no event kinds.
		bit = event.button == 8 ? MOUSE_BUTTON_EXTRA1 : MOUSE_BUTTON_EXTRA2;
		if (pressed)
			ExtraButtons |= bit;
		else
			ExtraButtons &= ~bit;
		return;
	default:
		return;
	}
	// The state predates the event, so this button's bit is corrected by hand. If the left button
	// is held and the right one goes down, the mask becomes left and right; when the left one is
	// then released, its bit is still in the state and is removed here.
	mouse.mouse.buttonStates = pressed ? (buttons | bit) : (buttons & ~bit);
	postMouseEvent(mouse);
}

// ---- window operations ------------------------------------------------------------------------

void CQelDeviceX11::setWindowCaption(const wchar_t* text)
{
	if (!isOpen() || !XWindow || !text)
		return;
	const core::stringc utf8 = toUtf8(text);
	// Sets the title twice: as UTF-8 for window managers that read _NET_WM_NAME, and below through
	// the older name. The flush sends both now instead of at the next event read.
	XChangeProperty(XDisplay, XWindow, Atoms.netWmName, Atoms.utf8String, 8, PropModeReplace,
		reinterpret_cast<const unsigned char*>(utf8.c_str()), static_cast<int>(utf8.size()));
	// The legacy name is Latin-1; characters beyond it become '?'.
	core::stringc latin1;
	for (const wchar_t* c = text; *c; ++c)
		latin1 += static_cast<u32>(*c) < 256 ? static_cast<c8>(*c) : '?';
	XStoreName(XDisplay, XWindow, latin1.c_str());
	XFlush(XDisplay);
}

bool CQelDeviceX11::isWindowFocused() const
{
	if (!isOpen() || !XWindow)
		return false;
	Window focus = 0;
	int revert = 0;
	XGetInputFocus(XDisplay, &focus, &revert);
	return focus == XWindow;
}

bool CQelDeviceX11::isWindowActive() const
{
	if (!isOpen() || !XWindow)
		return false;
	// With a window manager that names the active window, ask it; otherwise focus decides.
	Atom type = None;
	int format = 0;
	unsigned long count = 0, after = 0;
	unsigned char* data = 0;
	if (XGetWindowProperty(XDisplay, RootWindow(XDisplay, Screen), Atoms.netActiveWindow, 0, 1, False, XA_WINDOW,
			&type, &format, &count, &after, &data) == Success && data && count == 1 && format == 32)
	{
		// Xlib returns 32-bit property data as an array of long, which has 8 bytes on 64-bit
		// systems, so it must be read as unsigned long and not as a 32-bit type.
		const Window active = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
		XFree(data);
		return active == XWindow;
	}
	if (data)
		XFree(data);
	return isWindowFocused();
}

long CQelDeviceX11::readWindowState() const
{
	Atom type = None;
	int format = 0;
	unsigned long count = 0, after = 0;
	unsigned char* data = 0;
	// Starts at -1, which is not a valid state, so the caller can tell a missing WM_STATE property
	// from the withdrawn state, whose value is 0.
	long state = -1;
	if (XGetWindowProperty(XDisplay, XWindow, Atoms.wmState, 0, 2, False, Atoms.wmState, &type, &format, &count,
			&after, &data) == Success && data && count >= 1 && format == 32)
		state = *reinterpret_cast<long*>(data);
	// Data may be allocated even when the checks above fail, so it is freed independently of the
	// result.
	if (data)
		XFree(data);
	return state;
}

bool CQelDeviceX11::isManaged() const
{
	// A window manager puts WM_STATE on the windows it manages, so the presence of the property is
	// the test. It is asked anew on each call, so a window manager that starts or ends later is
	// noticed.
	return readWindowState() >= 0;
}

bool CQelDeviceX11::isWindowMinimized() const
{
	if (!isOpen() || !XWindow)
		return false;
	// The flag covers minimising without a window manager, where no WM_STATE exists that could say
	// so.
	return UnmappedByUs || readWindowState() == IconicState;
}

void CQelDeviceX11::closeDevice()
{
	if (isOpen())
	{
		// Destroys an own window at once but leaves the connection and the driver to the
		// destructor. Setting Close makes the next run() return false, also when the connection is
		// already lost.
		if (!ExternalWindow)
			destroyWindow();
		XFlush(XDisplay);
	}
	Close = true;
}

void CQelDeviceX11::setResizable(bool resize)
{
	if (!isOpen() || !XWindow || ExternalWindow || !VideoDriver || CreationParams.fullscreen)
		return;
	XSizeHints* hints = XAllocSizeHints();
	hints->flags = PMinSize | PMaxSize;
	// Opens the range to 1 up to 0x7fff, or pins both limits to the current size, which may differ
	// from the one the window was created with.
	hints->min_width = resize ? 1 : static_cast<int>(WindowSize.Width);
	hints->min_height = resize ? 1 : static_cast<int>(WindowSize.Height);
	hints->max_width = resize ? 0x7fff : static_cast<int>(WindowSize.Width);
	hints->max_height = resize ? 0x7fff : static_cast<int>(WindowSize.Height);
	XSetWMNormalHints(XDisplay, XWindow, hints);
	XFree(hints);
	XFlush(XDisplay);
}

void CQelDeviceX11::sendNetWmState(bool add, Atom first, Atom second)
{
	XEvent message = {};
	message.xclient.type = ClientMessage;
	message.xclient.window = XWindow;
	message.xclient.message_type = Atoms.netWmState;
	message.xclient.format = 32;
	// Both atoms travel in one message, so the vertical and horizontal states change together. The
	// message goes to the root window with the substructure masks, which is where a window manager
	// listens; changing the property directly would have no such effect on a mapped window.
	message.xclient.data.l[0] = add ? 1 : 0;
	message.xclient.data.l[1] = static_cast<long>(first);
	message.xclient.data.l[2] = static_cast<long>(second);
	message.xclient.data.l[3] = 1;
	XSendEvent(XDisplay, RootWindow(XDisplay, Screen), False, SubstructureRedirectMask | SubstructureNotifyMask,
		&message);
}

void CQelDeviceX11::minimizeWindow()
{
	if (!isOpen() || !XWindow)
		return;
	// Without a window manager nobody iconifies: unmapping is what minimising looks like then.
	if (isManaged())
		XIconifyWindow(XDisplay, XWindow, Screen);
	else
	{
		// The flag records that this device did the unmapping. isWindowMinimized(),
		// maximizeWindow() and restoreWindow() depend on it.
		XUnmapWindow(XDisplay, XWindow);
		UnmappedByUs = true;
	}
	XFlush(XDisplay);
}

void CQelDeviceX11::maximizeWindow()
{
	if (!isOpen() || !XWindow)
		return;
	// A window unmapped by minimizeWindow() is brought back first, since resizing it would leave
	// it hidden.
	if (UnmappedByUs)
		restoreWindow();
	if (isManaged())
		sendNetWmState(true, Atoms.netWmStateMaximizedVert, Atoms.netWmStateMaximizedHorz);
	else if (!MaximizedByUs)
	{
		Window root;
		unsigned int border, depth;
		// The geometry is saved only on the first of several calls. A second maximise would
		// otherwise overwrite it with the full-screen rectangle and restoreWindow() could not
		// return to the old size.
		XGetGeometry(XDisplay, XWindow, &root, &RestoreX, &RestoreY, &RestoreWidth, &RestoreHeight, &border, &depth);
		XMoveResizeWindow(XDisplay, XWindow, 0, 0, static_cast<unsigned>(DisplayWidth(XDisplay, Screen)),
			static_cast<unsigned>(DisplayHeight(XDisplay, Screen)));
		MaximizedByUs = true;
	}
	XFlush(XDisplay);
}

void CQelDeviceX11::restoreWindow()
{
	if (!isOpen() || !XWindow)
		return;
	// Undoes both states in turn: first the window is mapped again if it was hidden, then the
	// maximised state is removed, by message under a window manager or from the saved geometry
	// without one.
	if (UnmappedByUs || readWindowState() == IconicState)
	{
		XMapRaised(XDisplay, XWindow);
		UnmappedByUs = false;
	}
	if (isManaged())
		sendNetWmState(false, Atoms.netWmStateMaximizedVert, Atoms.netWmStateMaximizedHorz);
	else if (MaximizedByUs)
	{
		XMoveResizeWindow(XDisplay, XWindow, RestoreX, RestoreY, RestoreWidth, RestoreHeight);
		MaximizedByUs = false;
	}
	XFlush(XDisplay);
}

EDeviceType CQelDeviceX11::getType() const
{
	return DEVICE_X11;
}

void CQelDeviceX11::clearSystemMessages()
{
	if (!isOpen())
		return;
	// The sync brings in the events the server has already produced, so input from before this
	// call is in the queue and can be removed.
	XSync(XDisplay, False);
	XEvent event;
	// Takes out only keyboard, mouse and enter or leave events. Size changes, close requests and
	// selection requests stay queued for run().
	while (XCheckMaskEvent(XDisplay, KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask
			| PointerMotionMask | EnterWindowMask | LeaveWindowMask, &event))
		;
}

// ---- joysticks and gamma ----------------------------------------------------------------------

bool CQelDeviceX11::activateJoysticks(core::array<SJoystickInfo>& joystickInfo)
{
	Joysticks->activate(joystickInfo);
	return true;
}

bool CQelDeviceX11::writeGamma(const u16 (&ramps)[3][256])
{
	if (!isOpen())
		return false;
	// RandR's ramps per CRTC (every CRTC gets the same), else the video-mode extension's; the
	// display's ramps may have another length, so the 256 entries are sampled over it.
	int eventBase, errorBase;
	bool written = false;
	if (XRRQueryExtension(XDisplay, &eventBase, &errorBase))
	{
		XRRScreenResources* resources = XRRGetScreenResourcesCurrent(XDisplay, RootWindow(XDisplay, Screen));
		for (int c = 0; resources && c < resources->ncrtc; ++c)
		{
			const int size = XRRGetCrtcGammaSize(XDisplay, resources->crtcs[c]);
			// A ramp with fewer than two entries is skipped; size - 1 is the divisor below and
			// must not be 0.
			if (size < 2)
				continue;
			XRRCrtcGamma* gamma = XRRAllocGamma(size);
			// The first and last entries map exactly onto each other: with a ramp of 1024, i = 0
			// takes entry 0, i = 512 takes 512 * 255 / 1023 = 127 and i = 1023 takes entry 255.
			u16* channels[3] = {gamma->red, gamma->green, gamma->blue};
			for (u32 k = 0; k < 3; ++k)
				for (int i = 0; i < size; ++i)
					channels[k][i] = ramps[k][static_cast<u32>(i) * 255u / static_cast<u32>(size - 1)];
			XRRSetCrtcGamma(XDisplay, resources->crtcs[c], gamma);
			XRRFreeGamma(gamma);
			written = true;
		}
		if (resources)
			XRRFreeScreenResources(resources);
	}
	int size = 0;
	// The older extension is tried only when RandR set no ramp at all.
	if (!written && XF86VidModeQueryExtension(XDisplay, &eventBase, &errorBase)
		&& XF86VidModeGetGammaRampSize(XDisplay, Screen, &size) && size >= 2)
	{
		core::array<u16> channels[3];
		for (u32 k = 0; k < 3; ++k)
			for (int i = 0; i < size; ++i)
				channels[k].pushBack(ramps[k][static_cast<u32>(i) * 255u / static_cast<u32>(size - 1)]);
		written = XF86VidModeSetGammaRamp(XDisplay, Screen, size, channels[0].pointer(), channels[1].pointer(),
			channels[2].pointer());
	}
	// Waits until the server has handled the requests, so a connection that broke on the way shows
	// up in ConnectionLost before the result is formed.
	XSync(XDisplay, False);
	return written && !ConnectionLost;
}

bool CQelDeviceX11::readGamma(u16 (&ramps)[3][256])
{
	if (!isOpen())
		return false;
	int eventBase, errorBase;
	core::array<u16> channels[3];
	int size = 0;
	if (XRRQueryExtension(XDisplay, &eventBase, &errorBase))
	{
		XRRScreenResources* resources = XRRGetScreenResourcesCurrent(XDisplay, RootWindow(XDisplay, Screen));
		// The first controller with a usable ramp is enough, as writeGamma gives them all the same
		// one; a nonzero size ends the loop.
		for (int c = 0; resources && c < resources->ncrtc && !size; ++c)
		{
			XRRCrtcGamma* gamma = XRRGetCrtcGamma(XDisplay, resources->crtcs[c]);
			if (gamma && gamma->size >= 2)
			{
				size = gamma->size;
				const u16* source[3] = {gamma->red, gamma->green, gamma->blue};
				for (u32 k = 0; k < 3; ++k)
					for (int i = 0; i < size; ++i)
						channels[k].pushBack(source[k][i]);
			}
			if (gamma)
				XRRFreeGamma(gamma);
		}
		if (resources)
			XRRFreeScreenResources(resources);
	}
	if (!size && XF86VidModeQueryExtension(XDisplay, &eventBase, &errorBase)
		&& XF86VidModeGetGammaRampSize(XDisplay, Screen, &size) && size >= 2)
	{
		// The arrays get their length before the call because the extension writes straight into
		// their memory. A failed read resets size to 0, which leads to the false below.
		for (u32 k = 0; k < 3; ++k)
			channels[k].setUsed(static_cast<u32>(size));
		if (!XF86VidModeGetGammaRamp(XDisplay, Screen, size, channels[0].pointer(), channels[1].pointer(),
				channels[2].pointer()))
			size = 0;
	}
	if (size < 2)
		return false;
	// Samples the display's ramp down or up to 256 entries. With 1024 entries, i = 128 reads 128 *
	// 1023 / 255 = 513 and i = 255 reads the last one, 1023.
	for (u32 k = 0; k < 3; ++k)
		for (u32 i = 0; i < 256; ++i)
			ramps[k][i] = channels[k][i * static_cast<u32>(size - 1) / 255u];
	return true;
}

bool CQelDeviceX11::setGammaRamp(f32 red, f32 green, f32 blue, f32 relativeBrightness, f32 relativeContrast)
{
	u16 ramps[3][256];
	const f32 gamma[3] = {red, green, blue};
	for (u32 k = 0; k < 3; ++k)
		calculateGammaRamp(ramps[k], gamma[k], relativeBrightness, relativeContrast);
	return writeGamma(ramps);
}

bool CQelDeviceX11::getGammaRamp(f32& red, f32& green, f32& blue, f32& brightness, f32& contrast)
{
	u16 ramps[3][256];
	if (!readGamma(ramps))
		return false;
	// Only a gamma value per channel is derived from the ramps; brightness and contrast are
	// reported as 0 whatever was set. When reading fails, the arguments are left untouched.
	red = calculateGammaFromRamp(ramps[0]);
	green = calculateGammaFromRamp(ramps[1]);
	blue = calculateGammaFromRamp(ramps[2]);
	brightness = 0.0f;
	contrast = 0.0f;
	return true;
}

// ---- presenting software frames ---------------------------------------------------------------

bool CQelDeviceX11::present(video::IImage* surface, void* window, core::rect<s32>* sourceRect)
{
	// A null window means the device's own. Having nothing to draw on or nothing to draw counts as
	// success; false is returned only when the image for the frame cannot be allocated.
	const Window target = window ? static_cast<Window>(reinterpret_cast<uintptr_t>(window)) : XWindow;
	if (!isOpen() || !target || !surface)
		return true;
	XWindowAttributes attributes;
	if (!XGetWindowAttributes(XDisplay, target, &attributes) || attributes.width <= 0 || attributes.height <= 0)
		return true;
	const u32 width = static_cast<u32>(attributes.width);
	const u32 height = static_cast<u32>(attributes.height);

	// The image is kept between frames and replaced when the target's size or depth differs, so
	// presenting in turn to windows of different sizes allocates anew each time.
	if (PresentImage && (static_cast<u32>(PresentImage->width) != width || static_cast<u32>(PresentImage->height) != height
			|| PresentImage->depth != attributes.depth))
	{
		XDestroyImage(PresentImage);
		PresentImage = 0;
	}
	if (!PresentImage)
	{
		PresentImage = XCreateImage(XDisplay, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0, 0,
			width, height, 32, 0);
		if (!PresentImage)
			return false;
		// The pixels come from calloc because XDestroyImage releases them with the image through
		// free. Rows are bytes_per_line apart, which can exceed the width because of padding to 32
		// bits.
		PresentImage->data = static_cast<char*>(std::calloc(static_cast<size_t>(PresentImage->bytes_per_line), height));
		if (!PresentImage->data)
		{
			XDestroyImage(PresentImage);
			PresentImage = 0;
			return false;
		}
	}

	const core::dimension2du& imageSize = surface->getDimension();
	core::rect<s32> source(0, 0, static_cast<s32>(imageSize.Width), static_cast<s32>(imageSize.Height));
	// Clipping keeps the samples below inside the image. A rectangle that lies wholly outside
	// leaves nothing to show.
	if (sourceRect)
		source.clipAgainst(*sourceRect);
	if (!source.isValid() || source.getWidth() <= 0 || source.getHeight() <= 0)
		return true;

	XImage* image = PresentImage;
	// The direct copy needs the exact memory layout of A8R8G8B8: 32 bits, these masks and the low
	// byte first. It is used only for whole images, as the scaling call takes no source rectangle.
	const bool native32 = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00
		&& image->blue_mask == 0xff && image->byte_order == LSBFirst;
	if (native32 && !sourceRect)
		surface->copyToScalingEx(image->data, width, height, video::A8R8G8B8, static_cast<u32>(image->bytes_per_line));
	else
	{
		// Any other visual or a part of the image: nearest sample per window pixel.
		const u64 sourceWidth = static_cast<u64>(source.getWidth());
		const u64 sourceHeight = static_cast<u64>(source.getHeight());
		for (u32 y = 0; y < height; ++y)
		{
			// The 64-bit product cannot overflow, and the result stays below the source size: for
			// 240 source rows in 480 window rows, y = 479 gives 479 * 240 / 480 = 239.
			const u32 sy = static_cast<u32>(source.UpperLeftCorner.Y + static_cast<s64>(y * sourceHeight / height));
			for (u32 x = 0; x < width; ++x)
			{
				const u32 sx = static_cast<u32>(source.UpperLeftCorner.X + static_cast<s64>(x * sourceWidth / width));
				const video::SColor color = surface->getPixel(sx, sy);
				XPutPixel(image, static_cast<int>(x), static_cast<int>(y),
					toChannel(color.getRed(), image->red_mask) | toChannel(color.getGreen(), image->green_mask)
						| toChannel(color.getBlue(), image->blue_mask));
			}
		}
	}
	// The context is created for each frame because the target, and with it the depth the context
	// must match, can change between calls. The flush makes the frame appear without waiting for
	// the next event read.
	GC gc = XCreateGC(XDisplay, target, 0, 0);
	XPutImage(XDisplay, target, gc, image, 0, 0, 0, 0, width, height);
	XFreeGC(XDisplay, gc);
	XFlush(XDisplay);
	return true;
}

} // end namespace qel
