// The mouse cursor of a device: visibility, position (absolute or relative), icons.
#ifndef QEL_I_CURSOR_CONTROL_H_INCLUDED
#define QEL_I_CURSOR_CONTROL_H_INCLUDED

#include "IReferenceCounted.h"
#include "core/rect.h"
#include "core/vector2d.h"

namespace qel
{
namespace gui
{
class IGUISpriteBank;

//! The predefined cursor icons, in index order; addIcon appends further ones.
enum ECursorIcon : s32
{
	CURSOR_ICON_ARROW = 0,
	CURSOR_ICON_CROSS,
	CURSOR_ICON_HAND,
	CURSOR_ICON_HELP,
	CURSOR_ICON_IBEAM,
	CURSOR_ICON_NO,
	CURSOR_ICON_WAIT,
	CURSOR_ICON_SIZEALL,
	CURSOR_ICON_SIZENESW,
	CURSOR_ICON_SIZENWSE,
	CURSOR_ICON_SIZENS,
	CURSOR_ICON_SIZEWE,
	CURSOR_ICON_UP,
	CURSOR_ICON_COUNT
};

//! A platform hint for the cursor; no value has an effect in this build.
enum ECursorPlatformBehavior : s32
{
	CURSOR_PLATFORM_BEHAVIOR_NONE = 0
};

//! A cursor made from a sprite: its bank, index (negative for none) and hot spot.
struct SCursorSprite
{
	SCursorSprite() : spriteBank(0), spriteId(-1) {}
	SCursorSprite(IGUISpriteBank* bank, s32 id, const core::vector2di& hotspot = core::vector2di(0, 0))
		: spriteBank(bank), spriteId(id), hotSpot(hotspot)
	{
	}

	IGUISpriteBank* spriteBank;
	s32 spriteId;
	core::vector2di hotSpot;
};

//! Interface of the cursor control every device hands out.
class ICursorControl : public virtual IReferenceCounted
{
public:
	//! Shows or hides the cursor.
	virtual void setVisible(bool visible) = 0;

	//! The stored visibility.
	virtual bool isVisible() const = 0;

	//! Moves the cursor to a relative position: (0, 0) top left, (1, 1) bottom right of the
	//! window or of the reference rectangle.
	virtual void setPosition(const core::vector2df& position) = 0;
	virtual void setPosition(f32 x, f32 y) = 0;

	//! Moves the cursor to a pixel position of the client area (or of the reference rectangle).
	virtual void setPosition(const core::vector2di& position) = 0;
	virtual void setPosition(s32 x, s32 y) = 0;

	//! Current position in pixels.
	virtual const core::vector2di& getPosition() = 0;

	//! Current position divided by the window's (or reference rectangle's) size.
	virtual core::vector2df getRelativePosition() = 0;

	//! Makes positions relative to a rectangle instead of the window; null returns to the window.
	virtual void setReferenceRect(core::recti* rect = 0) = 0;

	//! Makes an icon of the list active.
	virtual void setActiveIcon(ECursorIcon icon) = 0;

	//! The active icon.
	virtual ECursorIcon getActiveIcon() const = 0;

	//! Appends an icon made from a sprite and returns its index.
	virtual ECursorIcon addIcon(const SCursorSprite& icon) = 0;

	//! Replaces an icon of the list with one made from a sprite.
	virtual void changeIcon(ECursorIcon icon, const SCursorSprite& sprite) = 0;

	//! Largest icon size the system supports; (0, 0) without icons.
	virtual core::dimension2di getSupportedIconSize() const = 0;

	//! Platform hint (no effect in this build).
	virtual void setPlatformBehavior(ECursorPlatformBehavior behavior) = 0;

	//! The platform hint, 0.
	virtual ECursorPlatformBehavior getPlatformBehavior() const = 0;

	virtual ~ICursorControl() {}
};

} // end namespace gui
} // end namespace qel

#endif
