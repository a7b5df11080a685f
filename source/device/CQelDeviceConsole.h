// The console device: runs the engine without a window, in a text console or headless.
// Terminal output and terminal input are not part of it yet; it runs the frame loop, answers
// the window queries, keeps a cursor position and closes on the terminal's interrupt signals.
#ifndef QEL_C_QEL_DEVICE_CONSOLE_H_INCLUDED
#define QEL_C_QEL_DEVICE_CONSOLE_H_INCLUDED

#include "device/CQelDeviceStub.h"
#include "gui/ICursorControl.h"

namespace qel
{

class CQelDeviceConsole : public CQelDeviceStub
{
public:
	explicit CQelDeviceConsole(const SQelvantaCreationParameters& params);
	~CQelDeviceConsole() override;

	bool run() override;
	void yield() override;
	void sleep(u32 timeMs, bool pauseTimer = false) override;
	void setWindowCaption(const wchar_t* text) override;
	bool isWindowActive() const override;
	bool isWindowFocused() const override;
	bool isWindowMinimized() const override;
	void closeDevice() override;
	void setResizable(bool resize = false) override;
	void minimizeWindow() override;
	void maximizeWindow() override;
	void restoreWindow() override;
	EDeviceType getType() const override;

	//! Cursor of the console: it only keeps a position and never touches a system cursor.
	class CCursorControl : public gui::ICursorControl
	{
	public:
		explicit CCursorControl(const core::dimension2du& windowSize);

		void setVisible(bool visible) override;
		bool isVisible() const override;
		void setPosition(const core::vector2df& position) override;
		void setPosition(f32 x, f32 y) override;
		void setPosition(const core::vector2di& position) override;
		void setPosition(s32 x, s32 y) override;
		const core::vector2di& getPosition() override;
		core::vector2df getRelativePosition() override;
		void setReferenceRect(core::recti* rect = 0) override;
		void setActiveIcon(gui::ECursorIcon icon) override;
		gui::ECursorIcon getActiveIcon() const override;
		gui::ECursorIcon addIcon(const gui::SCursorSprite& icon) override;
		void changeIcon(gui::ECursorIcon icon, const gui::SCursorSprite& sprite) override;
		core::dimension2di getSupportedIconSize() const override;
		void setPlatformBehavior(gui::ECursorPlatformBehavior behavior) override;
		gui::ECursorPlatformBehavior getPlatformBehavior() const override;

	private:
		core::vector2di CursorPos;
		core::dimension2du WindowSize;
		core::dimension2df InvWindowSize;
		bool IsVisible;
		bool UseReferenceRect;
		core::recti ReferenceRect;
	};

private:
	//! Logs and closes when an interrupt, quit, hang-up or termination signal has arrived.
	void handlePendingSignal();

	bool IsWindowFocused;
};

} // end namespace qel

#endif
