// The X11 window device: its own window or an adopted one, input translated to the engine's
// events, window operations, full screen through the display's modes, cursor, joysticks, gamma
// ramps, the clipboard, and the window in which software frames are presented.
#ifndef QEL_C_QEL_DEVICE_X11_H_INCLUDED
#define QEL_C_QEL_DEVICE_X11_H_INCLUDED

#include "device/CQelDeviceStub.h"
#include "video/IImagePresenter.h"
#include "device/x11Types.h"

namespace qel
{
class CCursorControlX11;
class COSOperatorX11;
class CJoystickSupport;
class IJoystickPort;

namespace video
{
class IVisualChooserX11;
}

class CQelDeviceX11 : public CQelDeviceStub, private video::IImagePresenter
{
public:
	//! A device on a display connection it takes over, or without one on the display named by
	//! DISPLAY; isOpen() tells whether there is one. The joystick port (owned) is the system's
	//! when null.
	explicit CQelDeviceX11(const SQelvantaCreationParameters& params, Display* display = 0,
		IJoystickPort* joystickPort = 0);
	~CQelDeviceX11() override;

	bool run() override;
	void setWindowCaption(const wchar_t* text) override;
	bool isWindowActive() const override;
	bool isWindowFocused() const override;
	bool isWindowMinimized() const override;
	void closeDevice() override;
	void setResizable(bool resize = false) override;
	void minimizeWindow() override;
	void maximizeWindow() override;
	void restoreWindow() override;
	bool activateJoysticks(core::array<SJoystickInfo>& joystickInfo) override;
	bool setGammaRamp(f32 red, f32 green, f32 blue, f32 relativeBrightness, f32 relativeContrast) override;
	bool getGammaRamp(f32& red, f32& green, f32& blue, f32& brightness, f32& contrast) override;
	void clearSystemMessages() override;
	EDeviceType getType() const override;

	//! Shows an image stretched over the window's client area (window null: the device's own).
	bool present(video::IImage* surface, void* window = 0, core::rect<s32>* sourceRect = 0) override;

	//! True while the display connection works.
	bool isOpen() const;

	//! The display connection and the window (0 when there is none).
	Display* getDisplay() const;
	x11::Window getWindow() const;

	//! The type of the client messages that become EVENT_USER events (data 0 and 1 of the message).
	x11::Atom getUserMessageType() const;

private:
	bool openDisplay(Display* display);
	void readVideoModes();
	bool createWindow();
	bool switchToFullscreen();
	void restoreDesktopMode();
	void createDriver();
	void waitForMapped();
	void createInputContext();
	void destroyInputContext();
	void resizeCheck();
	//! The display's gamma ramps, written and read as 256 entries per channel.
	bool writeGamma(const u16 (&ramps)[3][256]);
	bool readGamma(u16 (&ramps)[3][256]);

	void handleEvent(_XEvent& event);
	void handleKey(_XEvent& event);
	//! A button press or release, or a pointer motion.
	void handleButton(const _XEvent& event);
	//! True when a key release is half of an auto-repeat pair (a press of the same key follows at once).
	bool isAutoRepeatRelease(const _XEvent& event);

	//! True when a window manager handles our window (it then sets WM_STATE on it).
	bool isManaged() const;
	long readWindowState() const;
	void sendNetWmState(bool add, x11::Atom first, x11::Atom second);
	void destroyWindow();
	//! Marks the connection as lost; called from Xlib's I/O error path.
	static void onConnectionLost(Display* display, void* device);

	struct SAtoms
	{
		x11::Atom wmProtocols, wmDeleteWindow, wmState, wmChangeState, netWmName, netWmState, netWmStateMaximizedVert,
			netWmStateMaximizedHorz, netActiveWindow, utf8String, userMessage;
	};

	Display* XDisplay;
	int Screen;
	x11::Window XWindow;
	//! The window's Visual.
	void* XVisual;
	int Depth;
	x11::Colormap XColormap;
	_XImage* PresentImage;
	SAtoms Atoms;
	CCursorControlX11* CursorX11;
	COSOperatorX11* OperatorX11;
	CJoystickSupport* Joysticks;
	video::IVisualChooserX11* VisualChooser;
	core::dimension2du WindowSize;
	u32 ExtraButtons;
	bool ExternalWindow;
	bool ResizeFlag;
	bool ModeChanged;
	bool ConnectionLost;
	bool UnmappedByUs;
	bool DetectableAutoRepeat;
	//! Desktop mode of the display at creation, for leaving full screen.
	int DesktopSizeIndex;
	unsigned short DesktopRotation;
	//! Window geometry before maximizing without a window manager.
	int RestoreX, RestoreY;
	unsigned int RestoreWidth, RestoreHeight;
	bool MaximizedByUs;
	//! The input method and context (XIM, XIC) that give the characters of keys.
	void* InputMethod;
	void* InputContext;
};

} // end namespace qel

#endif
