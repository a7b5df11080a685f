// The console device: runs the engine in a terminal instead of a window, or headless. Frames of
// the software drivers are drawn as text, one character per pixel chosen by brightness; keys,
// mouse, focus and size changes come from the terminal; the terminal's interrupt signals close it.
#ifndef QEL_C_QEL_DEVICE_CONSOLE_H_INCLUDED
#define QEL_C_QEL_DEVICE_CONSOLE_H_INCLUDED

#include "device/CQelDeviceStub.h"
#include "device/consoleInput.h"
#include "core/qelString.h"
#include "gui/ICursorControl.h"
#include "video/IImagePresenter.h"

namespace qel
{

class CQelDeviceConsole : public CQelDeviceStub, public video::IImagePresenter
{
public:
	explicit CQelDeviceConsole(const SQelvantaCreationParameters& params);
	~CQelDeviceConsole() override;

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
	EDeviceType getType() const override;

	//! Turns the image into text by brightness and draws the text on the terminal; true when
	//! an image was passed (without one the last text is drawn again).
	bool present(video::IImage* surface, void* window = 0, core::rect<s32>* sourceRect = 0) override;

	//! The text of the last frame, one string per row, of the size the device was created with.
	const core::array<core::stringc>& getOutputGrid() const { return OutputGrid; }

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
	//! Whether this device handles the terminal's signals and input: the most recent console
	//! device, or any once that one is gone.
	bool ownsConsole() const;
	void readInput();
	void postKey(const SConsoleInput& input);
	void postMouse(const SConsoleInput& input);
	void onTerminalResized();
	//! Writes every row of the grid at its place on the terminal, clipped to the terminal.
	void drawGrid();

	bool IsWindowFocused;
	core::array<core::stringc> OutputGrid;
	u32 MouseButtonState;
	//! The cell of the last mouse report, to tell a press somewhere else from one in place.
	core::vector2di LastMouse;
	//! The terminal's size in cells; 0 x 0 when unknown.
	core::dimension2du TerminalSize;
	CConsoleInputDecoder Decoder;
};

} // end namespace qel

#endif
