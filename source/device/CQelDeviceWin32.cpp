// The Windows device.
//
// Sections: the cursor control; creation and the window class; full screen and video modes;
// the message loop and input; window operations and gamma; presenting software frames with GDI.
#include "device/CQelDeviceWin32.h"
#include "device/cursorReferenceRect.h"
#include "device/cursorSpriteImages.h"
#include "device/joystickWin32.h"
#include "device/qelServices.h"
#include "ITimer.h"
#include "core/qelMath.h"
#include "gui/ICursorControl.h"
#include "gui/IGUIEnvironment.h"
#include "scene/ISceneManager.h"
#include "os/COSOperator.h"
#include "os/qelClock.h"
#include "os/qelClipboardWin32.h"
#include "os/qelLog.h"
#include "video/IImage.h"
#include "video/CVideoModeList.h"
#include "video/IVideoDriver.h"

#include <windows.h>
#include <windowsx.h>
#include <cmath>
#include <cstring>
// The console API's macro of this name hides the engine's mouse event kind.
#undef MOUSE_MOVED

namespace qel
{

// ---- the cursor control -----------------------------------------------------------------------

//! The system cursor over the device's window: positions in client pixels (or relative to the
//! reference rectangle), the standard cursors and cursors made from sprite-bank frames as icons
//! (animated ones change frame as the device runs).
class CCursorControlWin32 : public gui::ICursorControl
{
public:
	// Fills Icons with the standard cursors first, so that an ECursorIcon value serves directly as
	// the index into Icons. Icons added later get the indices after them.
	explicit CCursorControlWin32(HWND window, const core::dimension2du& size)
		: Window(window), WindowSize(size), Position(0, 0), Visible(true), UseReferenceRect(false),
		  ActiveIcon(gui::CURSOR_ICON_ARROW), ActiveTime(0), ShownCursor(nullptr)
	{
		// The order has to follow the ECursorIcon enumeration, because the position in this table
		// becomes the icon's index.
		static const LPCTSTR System[gui::CURSOR_ICON_COUNT] = {IDC_ARROW, IDC_CROSS, IDC_HAND, IDC_HELP,
			IDC_IBEAM, IDC_NO, IDC_WAIT, IDC_SIZEALL, IDC_SIZENESW, IDC_SIZENWSE, IDC_SIZENS, IDC_SIZEWE, IDC_UPARROW};
		for (LPCTSTR name : System)
		{
			// The icon keeps owned at false: these handles are shared by the system and must not
			// be destroyed.
			SIcon icon;
			icon.frames.push_back(LoadCursor(nullptr, name));
			Icons.push_back(icon);
		}
	}
	~CCursorControlWin32() override
	{
		for (SIcon& icon : Icons)
			destroyFrames(icon);
	}

	void setVisible(bool visible) override
	{
		if (visible == Visible)
			return;
		Visible = visible;
		// ShowCursor keeps a counter; one step per change keeps it balanced.
		ShowCursor(visible ? TRUE : FALSE);
	}
	bool isVisible() const override { return Visible; }
	void setPosition(const core::vector2df& position) override { setPosition(position.X, position.Y); }
	void setPosition(f32 x, f32 y) override
	{
		// The fractions are taken of the reference rectangle if one is set, otherwise of the
		// client area: 0.5 in a window 800 wide gives 400.
		const f64 width = UseReferenceRect ? ReferenceRect.getWidth() : static_cast<f64>(WindowSize.Width);
		const f64 height = UseReferenceRect ? ReferenceRect.getHeight() : static_cast<f64>(WindowSize.Height);
		// Saturation keeps a huge fraction from overflowing the integer conversion. The integer
		// overload then adds the rectangle's corner.
		setPosition(core::saturateToS32(std::trunc(x * width)), core::saturateToS32(std::trunc(y * height)));
	}
	void setPosition(const core::vector2di& position) override { setPosition(position.X, position.Y); }
	void setPosition(s32 x, s32 y) override
	{
		POINT point = {x, y};
		if (UseReferenceRect)
		{
			point.x += ReferenceRect.UpperLeftCorner.X;
			point.y += ReferenceRect.UpperLeftCorner.Y;
		}
		// Stored before ClientToScreen() overwrites point, so Position stays in client pixels even
		// with a reference rectangle.
		Position.set(point.x, point.y);
		if (Window && ClientToScreen(Window, &point))
			SetCursorPos(point.x, point.y);
	}
	// Returns the position last set or tracked from a mouse message; the system is not asked.
	const core::vector2di& getPosition() override { return Position; }
	core::vector2df getRelativePosition() override
	{
		if (UseReferenceRect)
			return core::vector2df(
				static_cast<f32>(Position.X - ReferenceRect.UpperLeftCorner.X) / ReferenceRect.getWidth(),
				static_cast<f32>(Position.Y - ReferenceRect.UpperLeftCorner.Y) / ReferenceRect.getHeight());
		// The inverse of the fractional setPosition(). A window without width or height gives 0
		// and not a division by zero.
		return core::vector2df(WindowSize.Width ? Position.X / static_cast<f32>(WindowSize.Width) : 0.f,
			WindowSize.Height ? Position.Y / static_cast<f32>(WindowSize.Height) : 0.f);
	}
	void setReferenceRect(core::recti* rect) override
	{
		// Null switches back to the whole client area. The rectangle is copied, so later changes
		// to the caller's object have no effect here.
		UseReferenceRect = rect != 0;
		if (rect)
			ReferenceRect = gui::evenReferenceRect(*rect);
	}
	void setActiveIcon(gui::ECursorIcon icon) override
	{
		// The unsigned cast turns a negative id into a large index, which the range test rejects.
		// Icons without frames are refused because applyIcon() reads a frame by index.
		const u32 index = static_cast<u32>(icon);
		if (index >= Icons.size() || Icons[index].frames.empty())
			return;
		ActiveIcon = icon;
		// Restarts an animation at its first frame; it has to be set before applyIcon() computes
		// the frame.
		ActiveTime = os::Clock::getRealTime();
		applyIcon();
	}
	gui::ECursorIcon getActiveIcon() const override { return ActiveIcon; }
	gui::ECursorIcon addIcon(const gui::SCursorSprite& sprite) override
	{
		SIcon icon;
		// An invalid sprite yields the arrow's id, so the caller still gets an icon that exists.
		if (!makeFrames(sprite, icon))
			return gui::CURSOR_ICON_ARROW;
		Icons.push_back(icon);
		// Icons are replaced in place but not removed, so an id handed out here stays valid as
		// long as the control lives.
		return static_cast<gui::ECursorIcon>(Icons.size() - 1);
	}
	void changeIcon(gui::ECursorIcon icon, const gui::SCursorSprite& sprite) override
	{
		const u32 index = static_cast<u32>(icon);
		if (index >= Icons.size())
			return;
		SIcon replacement;
		// The result is not needed: a sprite that does not exist leaves the replacement without
		// frames, and setActiveIcon() then refuses this id.
		makeFrames(sprite, replacement);
		// The old frames go only after the window shows a cursor that stays.
		SIcon old = Icons[index];
		// The copies share the same cursor handles, so just one of them, old, may be passed to
		// destroyFrames().
		Icons[index] = replacement;
		if (icon == ActiveIcon)
		{
			if (Icons[index].frames.empty())
				ActiveIcon = gui::CURSOR_ICON_ARROW;
			applyIcon();
		}
		destroyFrames(old);
	}
	core::dimension2di getSupportedIconSize() const override
	{
		return core::dimension2di(GetSystemMetrics(SM_CXCURSOR), GetSystemMetrics(SM_CYCURSOR));
	}
	void setPlatformBehavior(gui::ECursorPlatformBehavior behavior) override {}
	gui::ECursorPlatformBehavior getPlatformBehavior() const override { return gui::CURSOR_PLATFORM_BEHAVIOR_NONE; }

	//! The position the last mouse message gave, in client pixels.
	void track(s32 x, s32 y) { Position.set(x, y); }
	// WindowSize is the scale for fractional positions and has to follow the client area.
	void onResize(const core::dimension2du& size) { WindowSize = size; }
	//! Sets the active icon's frame due now as the system cursor (on WM_SETCURSOR in the client
	//! area and when the icon changes).
	void applyIcon()
	{
		const SIcon& icon = Icons[static_cast<u32>(ActiveIcon)];
		u32 frame = 0;
		// With 4 frames of 100 ms, 650 ms after activation gives 6 % 4 = frame 2. A frame time of
		// 0 would divide by zero, so such an icon stays on frame 0.
		if (icon.frames.size() > 1 && icon.frameTime)
			frame = ((os::Clock::getRealTime() - ActiveTime) / icon.frameTime) % icon.frames.size();
		// Remembered so that update() can tell whether this cursor is still the one on screen.
		ShownCursor = icon.frames[frame];
		SetCursor(ShownCursor);
	}
	//! Moves an animated cursor on to the frame due now, while the cursor is over the client area.
	void update()
	{
		const SIcon& icon = Icons[static_cast<u32>(ActiveIcon)];
		// If the system shows another cursor, the mouse is over a frame edge or another window,
		// and setting ours would overwrite theirs.
		if (icon.frames.size() < 2 || !icon.frameTime || !Visible || GetCursor() != ShownCursor)
			return;
		applyIcon();
	}

private:
	// Copying an SIcon copies handles, not cursors. Whoever removes an icon must see to it that
	// its frames are destroyed once.
	struct SIcon
	{
		std::vector<HCURSOR> frames;
		u32 frameTime = 0;
		//! Made from sprites, so destroyed with the control (the standard cursors are shared).
		bool owned = false;
	};

	static void destroyFrames(SIcon& icon)
	{
		// Shared standard cursors are merely forgotten; cursors made from sprites are destroyed.
		if (icon.owned)
			for (HCURSOR frame : icon.frames)
				DestroyCursor(frame);
		icon.frames.clear();
	}

	//! One cursor per frame of the sprite; false for a sprite that does not exist.
	static bool makeFrames(const gui::SCursorSprite& sprite, SIcon& icon)
	{
		std::vector<gui::SCursorImage> images;
		// Fills the images and the icon's frame time in one call.
		if (!gui::cursorImagesFromSprite(sprite, images, icon.frameTime))
			return false;
		icon.owned = true;
		// A frame whose cursor cannot be created is left out and the others are kept, so the icon
		// may end up with fewer frames or none.
		for (const gui::SCursorImage& image : images)
			if (HCURSOR cursor = cursorFromImage(image))
				icon.frames.push_back(cursor);
		return true;
	}

	static HCURSOR cursorFromImage(const gui::SCursorImage& image)
	{
		// The V5 header can describe an alpha channel, which the cursor needs for soft edges. The
		// masks match pixels stored as 0xAARRGGBB.
		BITMAPV5HEADER header = {};
		header.bV5Size = sizeof(header);
		header.bV5Width = static_cast<LONG>(image.size.Width);
		header.bV5Height = -static_cast<LONG>(image.size.Height); // rows top-down
		header.bV5Planes = 1;
		header.bV5BitCount = 32;
		header.bV5Compression = BI_BITFIELDS;
		header.bV5RedMask = 0x00FF0000;
		header.bV5GreenMask = 0x0000FF00;
		header.bV5BlueMask = 0x000000FF;
		header.bV5AlphaMask = 0xFF000000;
		void* bits = nullptr;
		HDC screen = GetDC(nullptr);
		HBITMAP color = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
		ReleaseDC(nullptr, screen);
		// A bitmap without accessible pixels is of no use, so it is deleted before giving up.
		if (!color || !bits)
		{
			if (color)
				DeleteObject(color);
			return nullptr;
		}
		// Rows of 32-bit pixels need no padding, so one copy fills the bitmap. The image must hold
		// no more than width * height pixels.
		std::memcpy(bits, image.pixels.data(), image.pixels.size() * sizeof(u32));
		// The alpha channel decides; the mask only has to exist.
		HBITMAP mask = CreateBitmap(static_cast<int>(image.size.Width), static_cast<int>(image.size.Height), 1, 1, nullptr);
		ICONINFO info = {};
		// FALSE asks for a cursor and not an icon, which makes Windows use the hot spot below.
		info.fIcon = FALSE;
		info.xHotspot = static_cast<DWORD>(image.hotSpot.X);
		info.yHotspot = static_cast<DWORD>(image.hotSpot.Y);
		info.hbmMask = mask;
		info.hbmColor = color;
		// CreateIconIndirect() copies both bitmaps, so they are deleted here whether it succeeded
		// or not.
		HCURSOR cursor = mask ? static_cast<HCURSOR>(CreateIconIndirect(&info)) : nullptr;
		DeleteObject(color);
		if (mask)
			DeleteObject(mask);
		// The caller owns the handle and must release it with DestroyCursor(); null means that
		// creation failed.
		return cursor;
	}

	HWND Window;
	core::dimension2du WindowSize;
	// In client pixels, also while a reference rectangle is in use.
	core::vector2di Position;
	bool Visible;
	bool UseReferenceRect;
	// Meaningful just while UseReferenceRect is true.
	core::recti ReferenceRect;
	gui::ECursorIcon ActiveIcon;
	// Real time at which the active icon was chosen, the zero point of its animation.
	u32 ActiveTime;
	HCURSOR ShownCursor;
	std::vector<SIcon> Icons;
};

// ---- creation and the window class ------------------------------------------------------------

namespace
{
const wchar_t WindowClassName[] = L"QelvantaDeviceWin32";

// Hands the window's messages to the device stored in its user data and passes those the device
// does not consume to the default procedure.
LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
	if (message == WM_NCCREATE)
	{
		const CREATESTRUCTW* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
		// lpCreateParams is the device pointer that createWindow() gave to CreateWindowExW().
		SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
	}
	CQelDeviceWin32* device = reinterpret_cast<CQelDeviceWin32*>(GetWindowLongPtrW(window, GWLP_USERDATA));
	// The handle test keeps the device out of two phases: during CreateWindowExW() its Window is
	// not set yet, and before DestroyWindow() it has been cleared. Messages of both phases get the
	// default handling.
	if (device && device->getWindow() == window &&
		device->handleMessage(message, static_cast<std::uintptr_t>(wParam), static_cast<std::intptr_t>(lParam)))
		return 0;
	return DefWindowProcW(window, message, wParam, lParam);
}

bool registerWindowClass()
{
	// The class is registered once per process and shared by the windows of later devices.
	static bool registered = false;
	if (registered)
		return true;
	WNDCLASSEXW windowClass = {};
	windowClass.cbSize = sizeof(windowClass);
	// Its own device context per window: the OpenGL context keeps the one it was made on.
	windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_OWNDC;
	windowClass.lpfnWndProc = windowProcedure;
	windowClass.hInstance = GetModuleHandleW(nullptr);
	windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
	windowClass.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
	windowClass.lpszClassName = WindowClassName;
	// A class that exists already under this name counts as success.
	registered = RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
	return registered;
}

DWORD windowStyle(bool resizable)
{
	// The same style must go to AdjustWindowRect() and to the window, otherwise the computed frame
	// would not fit and the client area would get the wrong size.
	DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_BORDER | WS_MINIMIZEBOX | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
	if (resizable)
		style |= WS_THICKFRAME | WS_MAXIMIZEBOX;
	return style;
}

core::dimension2du clientSize(HWND window)
{
	RECT rect;
	// Failure is reported as 0 x 0, a size that resizeCheck() ignores.
	if (!GetClientRect(window, &rect))
		return core::dimension2du(0, 0);
	return core::dimension2du(static_cast<u32>(rect.right - rect.left), static_cast<u32>(rect.bottom - rect.top));
}
} // namespace

QelvantaDevice* createDeviceWin32(const SQelvantaCreationParameters& params)
{
	CQelDeviceWin32* device = new CQelDeviceWin32(params);
	// Just a missing window makes creation fail. A device whose driver could not be made is still
	// returned, with a null driver.
	if (!device->getWindow())
	{
		// Drops the sole reference, which deletes the half-built device.
		device->drop();
		return 0;
	}
	return device;
}

CQelDeviceWin32::CQelDeviceWin32(const SQelvantaCreationParameters& params, IJoystickPortWin32* joystickPort)
	: CQelDeviceStub(params), Window(0), ExternalWindow(params.windowId != 0), Resizable(false), Focused(false),
	  Minimized(false), Resized(false), ChangedDisplayMode(false), Cursor(0),
	  Joysticks(new CJoystickSupportWin32(joystickPort ? joystickPort : createWinmmJoystickPort()))
{
	// The order below matters: operator and cursor control must exist before createGUIAndScene()
	// passes them on, and the window before the driver that draws into it.
	const core::stringc system = COSOperator::describeOperatingSystem();
	os::log(system.c_str(), LOG_INFORMATION);
	Operator = new COSOperator(system, &os::win32Clipboard());
	// Read before createWindow() may switch the display, so the recorded desktop mode is the
	// user's and not the full screen one.
	readVideoModes();

	// A window handed in by the caller belongs to its host; the device neither shows nor destroys
	// it.
	if (ExternalWindow)
		Window = params.windowId;
	else if (!createWindow())
		return;
	HWND window = static_cast<HWND>(Window);
	// The host decides the size, so the requested one is replaced before the cursor control and
	// the driver read it.
	if (ExternalWindow)
		CreationParams.windowSize = clientSize(window);
	// Cursor and CursorControl point to the same object with one reference, which the base class
	// drops. Cursor exists to reach the Windows-specific methods.
	Cursor = new CCursorControlWin32(window, CreationParams.windowSize);
	CursorControl = Cursor;
	if (CreationParams.driverType == video::DRIVER_OPENGL)
	{
		// The OpenGL driver needs the window handle, so it is made here; the other types go
		// through the base class, with this device as the presenter.
		VideoDriver = video::createOpenGLDriverWin32(CreationParams, FileSystem, Window);
		if (!VideoDriver)
			os::log("Could not create OpenGL driver.", LOG_ERROR);
	}
	else
		createSoftwareDriver(this, "");
	// Without a driver there is neither a GUI environment nor a scene manager, and their getters
	// return null.
	if (VideoDriver)
		createGUIAndScene();
	// The window was created invisible and appears once the driver, if any, is ready for the
	// messages that showing it sends.
	if (!ExternalWindow)
	{
		ShowWindow(window, SW_SHOWNORMAL);
		UpdateWindow(window);
		SetForegroundWindow(window);
	}
}

CQelDeviceWin32::~CQelDeviceWin32()
{
	// The driver's OpenGL context goes while its window still exists: the services that hold
	// the driver go first, in the device base's order; the base releases the rest.
	auto dropService = [](auto*& service) {
		// Setting the pointer to null makes the base destructor's release() skip the service.
		if (service)
			service->drop();
		service = nullptr;
	};
	dropService(GUIEnvironment);
	dropService(VideoDriver);
	dropService(SceneManager);
	dropService(InputReceivingSceneManager);
	if (Window && !ExternalWindow)
	{
		HWND window = static_cast<HWND>(Window);
		// Cleared first, so that windowProcedure() keeps the messages of the destruction away from
		// this half-destroyed device.
		Window = 0;
		DestroyWindow(window);
	}
	// Does nothing if closeDevice() has already restored the mode.
	restoreDisplayMode();
	delete Joysticks;
}

bool CQelDeviceWin32::createWindow()
{
	if (!registerWindowClass())
	{
		os::log("Could not register the window class.", LOG_ERROR);
		return false;
	}
	// The mode changes before the window is created, so the window opens on the new screen size.
	// On failure the cleared flag leads to the framed window below and to false from
	// isFullscreen().
	if (CreationParams.fullscreen && !switchToFullScreen())
	{
		os::log("Could not switch to full screen mode; opening a window.", LOG_WARNING);
		CreationParams.fullscreen = false;
	}
	DWORD style = windowStyle(false);
	DWORD extendedStyle = 0;
	s32 x = 0, y = 0;
	s32 width = static_cast<s32>(CreationParams.windowSize.Width);
	s32 height = static_cast<s32>(CreationParams.windowSize.Height);
	if (CreationParams.fullscreen)
	{
		// A frameless window over the whole screen, in front of the others.
		style = WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
		extendedStyle = WS_EX_TOPMOST;
	}
	else
	{
		// The requested size is that of the client area; AdjustWindowRect() adds the frame around
		// it. The rectangle's corner becomes negative, hence the subtractions.
		RECT rect = {0, 0, width, height};
		AdjustWindowRect(&rect, style, FALSE);
		width = rect.right - rect.left;
		height = rect.bottom - rect.top;
		// Centres the window: an outer width of 816 on a screen of 1920 gives x = 552. The lower
		// limit 0 keeps the title bar reachable when the window is larger than the screen.
		x = core::max_(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
		y = core::max_(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
	}
	// The window procedure learns the device from the creation data before the first message.
	HWND window = CreateWindowExW(extendedStyle, WindowClassName, L"", style, x, y, width, height, nullptr, nullptr,
		GetModuleHandleW(nullptr), this);
	if (!window)
	{
		os::log("Could not create a window.", LOG_ERROR);
		return false;
	}
	// Assigned after creation has finished; until then windowProcedure() does not call this
	// device.
	Window = window;
	return true;
}

// ---- full screen and video modes --------------------------------------------------------------

void CQelDeviceWin32::readVideoModes()
{
	DEVMODEW mode = {};
	mode.dmSize = sizeof(mode);
	// Windows numbers the modes from 0, and the call fails after the last one, which ends the
	// loop.
	for (DWORD i = 0; EnumDisplaySettingsW(nullptr, i, &mode); ++i)
		VideoModeList->addMode(core::dimension2du(mode.dmPelsWidth, mode.dmPelsHeight), static_cast<s32>(mode.dmBitsPerPel));
	// If the current mode cannot be read, the screen metrics supply the size and 32 bits are
	// assumed.
	if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode))
		VideoModeList->setDesktop(static_cast<s32>(mode.dmBitsPerPel), core::dimension2du(mode.dmPelsWidth, mode.dmPelsHeight));
	else
		VideoModeList->setDesktop(32, core::dimension2du(static_cast<u32>(GetSystemMetrics(SM_CXSCREEN)),
			static_cast<u32>(GetSystemMetrics(SM_CYSCREEN))));
}

bool CQelDeviceWin32::switchToFullScreen()
{
	DEVMODEW mode = {};
	mode.dmSize = sizeof(mode);
	mode.dmPelsWidth = CreationParams.windowSize.Width;
	mode.dmPelsHeight = CreationParams.windowSize.Height;
	mode.dmBitsPerPel = CreationParams.bits;
	// Just the members flagged here are applied; the zeroed rest of the structure is ignored.
	mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
	// CDS_FULLSCREEN makes the change temporary: it is not saved as the user's setting.
	LONG result = ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN);
	if (result != DISP_CHANGE_SUCCESSFUL)
	{
		// The size matters more than the depth: the display's own depth is taken instead.
		mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
		result = ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN);
	}
	switch (result)
	{
	case DISP_CHANGE_SUCCESSFUL:
		// Marks that there is a change to undo, so restoreDisplayMode() leaves the display alone
		// in windowed runs.
		ChangedDisplayMode = true;
		return true;
	// A mode that needs a restart is of no use now, so it counts as a failure and the caller opens
	// a window instead.
	case DISP_CHANGE_RESTART:
		os::log("Switch to full screen mode failed: Restart required.", LOG_ERROR);
		break;
	case DISP_CHANGE_BADMODE:
		os::log("Switch to full screen mode failed: The graphics mode is not supported.", LOG_ERROR);
		break;
	default:
		os::log("Switch to full screen mode failed.", LOG_ERROR);
		break;
	}
	return false;
}

void CQelDeviceWin32::restoreDisplayMode()
{
	// Both closeDevice() and the destructor come here; the flag lets the first call do the work.
	if (!ChangedDisplayMode)
		return;
	ChangedDisplayMode = false;
	// A null mode returns the display to the settings saved in the registry.
	ChangeDisplaySettingsW(nullptr, 0);
}

// ---- the message loop and input ---------------------------------------------------------------

bool CQelDeviceWin32::run()
{
	Timer->tick();
	MSG message;
	// Empties the queue without waiting. The null window takes the messages of each window on this
	// thread, not just this device's.
	while (!ExternalWindow && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
	{
		// Ends the run: this call still finishes its work, then returns false.
		if (message.message == WM_QUIT)
			Close = true;
		TranslateMessage(&message);
		DispatchMessageW(&message);
	}
	if (ExternalWindow)
	{
		// The host runs the loop of its window; only its size is followed.
		const core::dimension2du size = clientSize(static_cast<HWND>(Window));
		// The host's window procedure gets WM_SIZE, so the change is found by comparing sizes on
		// each run.
		Resized = Resized || size != CreationParams.windowSize;
		if (Resized)
			CreationParams.windowSize = size;
	}
	// Runs after the queue is empty, so several WM_SIZE messages in one pass cause a single driver
	// resize.
	resizeCheck();
	if (Cursor)
		Cursor->update();
	// A device that was closed while handling the messages above does not poll joysticks any more.
	if (!Close && Joysticks->getCount())
		Joysticks->poll(*this);
	return !Close;
}

void CQelDeviceWin32::resizeCheck()
{
	if (!Resized || !Window)
		return;
	// Cleared before the size test: a window without area is skipped, and a later WM_SIZE sets the
	// flag again.
	Resized = false;
	const core::dimension2du size = clientSize(static_cast<HWND>(Window));
	if (size.Width == 0 || size.Height == 0)
		return;
	CreationParams.windowSize = size;
	// The driver and the cursor control must get the same size, or fractional mouse positions
	// would no longer match the picture.
	if (VideoDriver)
		VideoDriver->onResize(size);
	if (Cursor)
		Cursor->onResize(size);
}

// Returns true for a message that is dealt with; on false windowProcedure() adds the default
// handling, which focus and size messages still need.
bool CQelDeviceWin32::handleMessage(u32 message, std::uintptr_t wParam, std::intptr_t lParam)
{
	switch (message)
	{
	case WM_PAINT:
	{
		PAINTSTRUCT paint;
		// This pair marks the window as painted; without it Windows would keep sending WM_PAINT.
		// The picture itself comes from the driver's frames.
		BeginPaint(static_cast<HWND>(Window), &paint);
		EndPaint(static_cast<HWND>(Window), &paint);
		return true;
	}
	case WM_ERASEBKGND:
		// Skips filling the background, which would flicker between two frames.
		return true;
	case WM_CLOSE:
		// Destroys the window and makes run() return false; the device object lives on until its
		// last reference is dropped.
		closeDevice();
		return true;
	case WM_SIZE:
		// Minimizing does not count as a resize, so the driver keeps its last size.
		Minimized = wParam == SIZE_MINIMIZED;
		if (!Minimized)
			Resized = true;
		return false;
	case WM_SETFOCUS:
		Focused = true;
		return false;
	case WM_KILLFOCUS:
		Focused = false;
		return false;
	case WM_SETCURSOR:
		// Outside the client area the default handling sets the cursor, such as the arrows over a
		// sizing frame.
		if (LOWORD(lParam) == HTCLIENT && Cursor)
		{
			if (Cursor->isVisible())
				Cursor->applyIcon();
			return true;
		}
		return false;
	case WM_KEYDOWN:
	case WM_KEYUP:
	case WM_SYSKEYDOWN:
	case WM_SYSKEYUP:
		// Consuming the system keys below also means that Alt+F4 does not close the window by
		// itself; the application sees the key event and decides.
		postKey(message, wParam, lParam);
		// Alt and F10 would open the window menu and swallow the next keys.
		return message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
	case WM_MOUSEMOVE:
	case WM_LBUTTONDOWN:
	case WM_LBUTTONUP:
	case WM_LBUTTONDBLCLK:
	case WM_RBUTTONDOWN:
	case WM_RBUTTONUP:
	case WM_RBUTTONDBLCLK:
	case WM_MBUTTONDOWN:
	case WM_MBUTTONUP:
	case WM_MBUTTONDBLCLK:
	case WM_MOUSEWHEEL:
		postMouse(message, wParam, lParam);
		return true;
	default:
		return false;
	}
}

void CQelDeviceWin32::postKey(u32 message, std::uintptr_t wParam, std::intptr_t lParam)
{
	SEvent event = {};
	event.type = EVENT_KEY;
	event.key.pressedDown = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
	// The extended bit tells right Control and Alt from the left ones. Right Shift does not set
	// it, so Shift is resolved through the scan code.
	const bool extended = (lParam & (1 << 24)) != 0;
	const UINT scanCode = static_cast<UINT>((lParam >> 16) & 0xFF);
	UINT key = static_cast<UINT>(wParam);
	// The generic modifiers become their left or right variant.
	if (key == VK_SHIFT)
		key = MapVirtualKeyW(scanCode, MAPVK_VSC_TO_VK_EX);
	else if (key == VK_CONTROL)
		key = extended ? VK_RCONTROL : VK_LCONTROL;
	else if (key == VK_MENU)
		key = extended ? VK_RMENU : VK_LMENU;
	event.key.key = static_cast<EKEY_CODE>(key);
	// The high bit means held down, as of this message and not of the moment of the call.
	event.key.shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
	event.key.control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;

	BYTE state[256];
	wchar_t text[4] = {};
	// Just a result of 1 is a single finished character. Keys without text, dead keys and longer
	// sequences leave the character at 0. The original wParam is passed, not the left or right
	// variant.
	if (GetKeyboardState(state) &&
		ToUnicode(static_cast<UINT>(wParam), scanCode, state, text, 4, 0) == 1)
		event.key.character = text[0];
	postEventFromUser(event);
}

void CQelDeviceWin32::postMouse(u32 message, std::uintptr_t wParam, std::intptr_t lParam)
{
	SEvent event = {};
	event.type = EVENT_MOUSE;
	// The macros keep the sign: during capture the mouse can be left of or above the window, and a
	// low word of 0xFFFB means x = -5.
	POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
	// Wheel messages carry screen coordinates.
	if (message == WM_MOUSEWHEEL)
		ScreenToClient(static_cast<HWND>(Window), &point);
	event.mouse.x = point.x;
	event.mouse.y = point.y;
	// The low word holds the key flags; in wheel messages the high word carries the rotation.
	const u32 keys = GET_KEYSTATE_WPARAM(wParam);
	event.mouse.shift = (keys & MK_SHIFT) != 0;
	event.mouse.control = (keys & MK_CONTROL) != 0;
	// The flags describe the state after the event, so a release no longer contains its own button
	// and 0 means that no button is held.
	u32 buttons = 0;
	if (keys & MK_LBUTTON)
		buttons |= MOUSE_BUTTON_LEFT;
	if (keys & MK_RBUTTON)
		buttons |= MOUSE_BUTTON_RIGHT;
	if (keys & MK_MBUTTON)
		buttons |= MOUSE_BUTTON_MIDDLE;
	if (keys & MK_XBUTTON1)
		buttons |= MOUSE_BUTTON_EXTRA1;
	if (keys & MK_XBUTTON2)
		buttons |= MOUSE_BUTTON_EXTRA2;
	event.mouse.buttonStates = buttons;
	// Updated before the event is posted, so a receiver that asks the cursor control gets this
	// event's position.
	if (Cursor)
		Cursor->track(point.x, point.y);

	bool down = false, up = false;
	switch (message)
	{
	case WM_MOUSEMOVE:
		event.mouse.kind = MOUSE_MOVED;
		break;
	case WM_MOUSEWHEEL:
		event.mouse.kind = MOUSE_WHEEL;
		// One notch is WHEEL_DELTA, 120: a rotation of 120 gives 1.0, and -60 from a finer wheel
		// gives -0.5.
		event.mouse.wheel = static_cast<f32>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
		break;
	case WM_LBUTTONDOWN:
	// With CS_DBLCLKS Windows sends this in place of the second press. It is treated as an
	// ordinary press because checkSuccessiveClicks() does its own counting, with the device's time
	// limit.
	case WM_LBUTTONDBLCLK:
		event.mouse.kind = MOUSE_LEFT_DOWN;
		down = true;
		break;
	case WM_RBUTTONDOWN:
	case WM_RBUTTONDBLCLK:
		event.mouse.kind = MOUSE_RIGHT_DOWN;
		down = true;
		break;
	case WM_MBUTTONDOWN:
	case WM_MBUTTONDBLCLK:
		event.mouse.kind = MOUSE_MIDDLE_DOWN;
		down = true;
		break;
	case WM_LBUTTONUP:
		event.mouse.kind = MOUSE_LEFT_UP;
		up = true;
		break;
	case WM_RBUTTONUP:
		event.mouse.kind = MOUSE_RIGHT_UP;
		up = true;
		break;
	default:
		// WM_MBUTTONUP is the one message left, as handleMessage() passes no others here.
		event.mouse.kind = MOUSE_MIDDLE_UP;
		up = true;
		break;
	}
	// Presses keep the mouse while a button is held, so its release arrives outside the window too.
	if (down)
		SetCapture(static_cast<HWND>(Window));
	else if (up && buttons == 0)
		ReleaseCapture();
	// Button events take the path that can add a double or triple click event; moves and wheel
	// turns are posted once.
	if (down || up)
		postMouseEvent(event);
	else
		postEventFromUser(event);
}

void CQelDeviceWin32::clearSystemMessages()
{
	// Discards waiting keyboard and mouse input without dispatching it. Other messages, such as
	// those for size and painting, stay in the queue.
	MSG message;
	HWND window = static_cast<HWND>(Window);
	while (window && PeekMessageW(&message, window, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
		;
	while (window && PeekMessageW(&message, window, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
		;
}

// ---- window operations and gamma --------------------------------------------------------------

void CQelDeviceWin32::setWindowCaption(const wchar_t* text)
{
	if (Window && text)
		SetWindowTextW(static_cast<HWND>(Window), text);
}

bool CQelDeviceWin32::isWindowActive() const
{
	// GetActiveWindow() knows just the windows of the calling thread, so the answer is meaningful
	// on the thread that owns the window.
	return Window && GetActiveWindow() == static_cast<HWND>(Window) && !Minimized;
}

bool CQelDeviceWin32::isWindowFocused() const
{
	return Focused;
}

bool CQelDeviceWin32::isWindowMinimized() const
{
	return Minimized;
}

void CQelDeviceWin32::closeDevice()
{
	if (Window && !ExternalWindow)
	{
		HWND window = static_cast<HWND>(Window);
		// Cleared before DestroyWindow(), so the messages sent during destruction no longer reach
		// handleMessage(), and the other methods see that the window is gone.
		Window = 0;
		DestroyWindow(window);
	}
	restoreDisplayMode();
	// The next result of run() is false, which ends the application's loop.
	Close = true;
}

void CQelDeviceWin32::setResizable(bool resize)
{
	if (!Window || ExternalWindow || resize == Resizable)
		return;
	Resizable = resize;
	HWND window = static_cast<HWND>(Window);
	// Keep the client area as it is while the frame changes.
	const core::dimension2du size = clientSize(window);
	const DWORD style = windowStyle(resize);
	// The call replaces the whole style, so WS_VISIBLE has to be added or the window would lose
	// its visible state.
	SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(style | WS_VISIBLE));
	RECT rect = {0, 0, static_cast<LONG>(size.Width), static_cast<LONG>(size.Height)};
	AdjustWindowRect(&rect, style, FALSE);
	// SWP_FRAMECHANGED makes Windows apply the new style to the frame. The position 0, 0 is
	// ignored because of SWP_NOMOVE.
	SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
		SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
}

void CQelDeviceWin32::minimizeWindow()
{
	if (Window)
		ShowWindow(static_cast<HWND>(Window), SW_MINIMIZE);
}

void CQelDeviceWin32::maximizeWindow()
{
	if (Window)
		ShowWindow(static_cast<HWND>(Window), SW_MAXIMIZE);
}

void CQelDeviceWin32::restoreWindow()
{
	if (Window)
		ShowWindow(static_cast<HWND>(Window), SW_RESTORE);
}

EDeviceType CQelDeviceWin32::getType() const
{
	return DEVICE_WINDOWS;
}

bool CQelDeviceWin32::activateJoysticks(core::array<SJoystickInfo>& joystickInfo)
{
	// The result is true even when no joystick is found; the caller has to look at the array.
	Joysticks->activate(joystickInfo);
	return true;
}

bool CQelDeviceWin32::setGammaRamp(f32 red, f32 green, f32 blue, f32 relativeBrightness, f32 relativeContrast)
{
	// Three tables in the order red, green, blue, as SetDeviceGammaRamp() expects them in one
	// block.
	WORD ramps[3][256];
	const f32 gamma[3] = {red, green, blue};
	for (u32 k = 0; k < 3; ++k)
		calculateGammaRamp(ramps[k], gamma[k], relativeBrightness, relativeContrast);
	// The device context of the screen, so the ramp affects the whole display and not just this
	// window.
	HDC dc = GetDC(nullptr);
	if (!dc)
		return false;
	// The display driver may refuse a ramp; the caller then gets false.
	const bool written = SetDeviceGammaRamp(dc, ramps) != FALSE;
	ReleaseDC(nullptr, dc);
	return written;
}

bool CQelDeviceWin32::getGammaRamp(f32& red, f32& green, f32& blue, f32& brightness, f32& contrast)
{
	WORD ramps[3][256];
	HDC dc = GetDC(nullptr);
	if (!dc)
		return false;
	const bool read = GetDeviceGammaRamp(dc, ramps) != FALSE;
	ReleaseDC(nullptr, dc);
	// On failure the caller's values stay untouched.
	if (!read)
		return false;
	red = calculateGammaFromRamp(ramps[0]);
	green = calculateGammaFromRamp(ramps[1]);
	blue = calculateGammaFromRamp(ramps[2]);
	// A ramp does not reveal how much of it came from brightness or contrast, so both are reported
	// as neutral. Such changes end up in the gamma estimates instead.
	brightness = 0.0f;
	contrast = 0.0f;
	return true;
}

// ---- presenting software frames ---------------------------------------------------------------

bool CQelDeviceWin32::present(video::IImage* surface, void* window, core::rect<s32>* sourceRect)
{
	// A window given by the caller takes precedence over the device's own.
	HWND target = window ? static_cast<HWND>(window) : static_cast<HWND>(Window);
	if (!surface || !target)
		return false;
	const core::dimension2du& imageSize = surface->getDimension();
	core::rect<s32> source(0, 0, static_cast<s32>(imageSize.Width), static_cast<s32>(imageSize.Height));
	// Limits the rectangle to the image, so the pixel loop below does not read outside it.
	if (sourceRect)
		source.clipAgainst(*sourceRect);
	// An empty area leaves nothing to draw, which counts as success.
	if (!source.isValid() || source.getWidth() <= 0 || source.getHeight() <= 0)
		return true;
	const u32 width = static_cast<u32>(source.getWidth());
	const u32 height = static_cast<u32>(source.getHeight());
	// The buffer is a member so that its memory is reused from frame to frame. The cast makes the
	// multiplication run in size_t.
	PresentBuffer.resize(static_cast<size_t>(width) * height);
	// The whole image is converted to 32-bit pixels in one call, with rows of width * 4 bytes. A
	// partial image is fetched pixel by pixel, which is much slower.
	if (!sourceRect)
		surface->copyToScalingEx(PresentBuffer.data(), width, height, video::A8R8G8B8, width * 4);
	else
		for (u32 y = 0; y < height; ++y)
			for (u32 x = 0; x < width; ++x)
				PresentBuffer[static_cast<size_t>(y) * width + x] = surface->getPixel(
					static_cast<u32>(source.UpperLeftCorner.X) + x, static_cast<u32>(source.UpperLeftCorner.Y) + y).color;

	BITMAPINFO info = {};
	info.bmiHeader.biSize = sizeof(info.bmiHeader);
	info.bmiHeader.biWidth = static_cast<LONG>(width);
	info.bmiHeader.biHeight = -static_cast<LONG>(height); // rows top-down
	info.bmiHeader.biPlanes = 1;
	info.bmiHeader.biBitCount = 32;
	// Uncompressed 32-bit pixels are read as 0x00RRGGBB, which fits the A8R8G8B8 buffer; the alpha
	// byte is ignored.
	info.bmiHeader.biCompression = BI_RGB;
	// The image is stretched over the whole client area without keeping its proportions: 320 x 240
	// in a client area of 640 x 480 doubles each pixel.
	const core::dimension2du client = clientSize(target);
	HDC dc = GetDC(target);
	if (!dc)
		return false;
	// Shrinking drops rows and columns instead of combining them, which is fast and keeps colours
	// unmixed.
	SetStretchBltMode(dc, COLORONCOLOR);
	const int lines = StretchDIBits(dc, 0, 0, static_cast<int>(client.Width), static_cast<int>(client.Height), 0, 0,
		static_cast<int>(width), static_cast<int>(height), PresentBuffer.data(), &info, DIB_RGB_COLORS, SRCCOPY);
	ReleaseDC(target, dc);
	// StretchDIBits() returns the number of lines copied, and 0 means failure.
	return lines != 0;
}

} // end namespace qel
