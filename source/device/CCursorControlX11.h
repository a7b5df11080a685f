// The cursor of the X11 device: visibility, pointer position in the window or a reference
// rectangle (in screen coordinates), and the standard cursor shapes.
#ifndef QEL_C_CURSOR_CONTROL_X11_H_INCLUDED
#define QEL_C_CURSOR_CONTROL_X11_H_INCLUDED

#include "gui/ICursorControl.h"
#include "core/qelArray.h"
#include "device/x11Types.h"

namespace qel
{
namespace video
{
class ITexture;
}
}

namespace qel
{

class CCursorControlX11 : public gui::ICursorControl
{
public:
	//! A cursor over the window; display and window stay owned by the device.
	CCursorControlX11(Display* display, x11::Window window, const core::dimension2du& windowSize);
	~CCursorControlX11() override;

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

	//! The window's new client size.
	void OnResize(const core::dimension2du& size);

	//! The last pointer position the device saw in an event, used when the pointer cannot be queried.
	void setLastEventPosition(s32 windowX, s32 windowY, s32 rootX, s32 rootY);

	//! Shows the frame of an animated cursor that is due at the real time now.
	void update(u32 now);

	//! Forgets the display: it is gone, and nothing may be freed on it any more.
	void detachDisplay();

private:
	struct SCursorFrames
	{
		core::array<x11::Cursor> frames;
		u32 frameTime = 0;
	};

	//! Makes one cursor per frame of a sprite; false for a sprite that does not exist.
	bool makeFrames(const gui::SCursorSprite& sprite, SCursorFrames& entry);

	//! Defines the window's cursor from the active icon (or the invisible one).
	void applyCursor(x11::Cursor frame);
	void updatePosition();

	Display* XDisplay;
	x11::Window XWindow;
	x11::Cursor InvisibleCursor;
	core::vector2di CursorPos;
	core::dimension2du WindowSize;
	core::dimension2df InvWindowSize;
	core::recti ReferenceRect;
	bool UseReferenceRect;
	bool IsVisible;
	core::array<SCursorFrames> Cursors;
	u32 ActiveIcon;
	u32 ActiveTime;
	x11::Cursor ShownFrame;
};

} // end namespace qel

#endif
