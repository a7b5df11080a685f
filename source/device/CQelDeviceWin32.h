// The Windows device: its own window or an adopted one, full screen with a display-mode change,
// the message loop, keys as virtual-key codes, mouse with multi-clicks, joysticks, the cursor,
// gamma ramps, window operations, and presenting software frames with GDI.
#ifndef QEL_C_QEL_DEVICE_WIN32_H_INCLUDED
#define QEL_C_QEL_DEVICE_WIN32_H_INCLUDED

#include "device/CQelDeviceStub.h"
#include "video/IImagePresenter.h"
#include <cstdint>
#include <vector>

namespace qel
{
class CCursorControlWin32;
class CJoystickSupportWin32;
class IJoystickPortWin32;

class CQelDeviceWin32 : public CQelDeviceStub, private video::IImagePresenter
{
public:
	//! The joysticks are read through the port given (its ownership passes), else through winmm.
	explicit CQelDeviceWin32(const SQelvantaCreationParameters& params, IJoystickPortWin32* joystickPort = 0);
	~CQelDeviceWin32() override;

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
	void clearSystemMessages() override;
	EDeviceType getType() const override;
	bool setGammaRamp(f32 red, f32 green, f32 blue, f32 relativeBrightness, f32 relativeContrast) override;
	bool getGammaRamp(f32& red, f32& green, f32& blue, f32& brightness, f32& contrast) override;
	bool activateJoysticks(core::array<SJoystickInfo>& joystickInfo) override;

	//! Shows an image stretched over the client area of window (null: the device's own).
	bool present(video::IImage* surface, void* window = 0, core::rect<s32>* sourceRect = 0) override;

	//! The window (an HWND), null when none could be made.
	void* getWindow() const { return Window; }

	//! One message of the device's window; false when the default handling should run.
	bool handleMessage(u32 message, std::uintptr_t wParam, std::intptr_t lParam);

private:
	bool createWindow();
	void readVideoModes();
	bool switchToFullScreen();
	void restoreDisplayMode();
	void postKey(u32 message, std::uintptr_t wParam, std::intptr_t lParam);
	void postMouse(u32 message, std::uintptr_t wParam, std::intptr_t lParam);
	void resizeCheck();

	void* Window;
	bool ExternalWindow;
	bool Resizable;
	bool Focused;
	bool Minimized;
	bool Resized;
	//! Set while the display runs in the full-screen mode this device switched to.
	bool ChangedDisplayMode;
	CCursorControlWin32* Cursor;
	CJoystickSupportWin32* Joysticks;
	std::vector<u32> PresentBuffer;
};

} // end namespace qel

#endif
