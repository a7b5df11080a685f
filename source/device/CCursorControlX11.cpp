// The X11 device's cursor.
#include "device/CCursorControlX11.h"
#include "device/cursorReferenceRect.h"
#include "device/cursorSpriteImages.h"
#include "core/qelMath.h"
#include "os/qelClock.h"
#include "gui/IGUISpriteBank.h"
#include "video/ITexture.h"
#include <X11/Xlib.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/cursorfont.h>

namespace qel
{
namespace
{
// The standard cursors in icon order: the cursor theme's name, else the core cursor font's shape.
struct SStandardCursor
{
	const c8* themeName;
	unsigned int fontShape;
};
// A row's position is its icon number: the constructor pushes one entry into Cursors per row, in
// this order, and setActiveIcon uses the enum value as the index. Swapping two rows would swap the
// shapes the two icons show.
const SStandardCursor StandardCursors[] = {
	{"left_ptr", XC_left_ptr},
	{"crosshair", XC_crosshair},
	{"hand2", XC_hand2},
	{"question_arrow", XC_question_arrow},
	{"xterm", XC_xterm},
	{"not-allowed", XC_X_cursor},
	{"watch", XC_watch},
	{"fleur", XC_fleur},
	{"bottom_left_corner", XC_bottom_left_corner},
	{"bottom_right_corner", XC_bottom_right_corner},
	{"sb_v_double_arrow", XC_sb_v_double_arrow},
	{"sb_h_double_arrow", XC_sb_h_double_arrow},
	{"sb_up_arrow", XC_sb_up_arrow},
};
static_assert(sizeof(StandardCursors) / sizeof(StandardCursors[0]) == gui::CURSOR_ICON_COUNT,
	"one standard cursor per predefined icon");
} // namespace

CCursorControlX11::CCursorControlX11(Display* display, Window window, const core::dimension2du& windowSize)
	: XDisplay(display), XWindow(window), InvisibleCursor(None), CursorPos(0, 0), UseReferenceRect(false),
	  IsVisible(true), ActiveIcon(0), ActiveTime(0), ShownFrame(None)
{
	// Runs before the early return, so the window size and its inverse are set even when there is
	// no display.
	OnResize(windowSize);
	if (!XDisplay || !XWindow)
		return;

	// An invisible cursor: a 1x1 pixmap with an empty mask.
	const char empty[1] = {0};
	Pixmap blank = XCreateBitmapFromData(XDisplay, XWindow, empty, 1, 1);
	XColor black = {};
	InvisibleCursor = XCreatePixmapCursor(XDisplay, blank, blank, &black, &black, 0, 0);
	// The cursor no longer needs the pixmap that served as both its source and its mask, so it can
	// go at once.
	XFreePixmap(XDisplay, blank);

	for (const SStandardCursor& standard : StandardCursors)
	{
		SCursorFrames entry;
		Cursor cursor = XcursorLibraryLoadCursor(XDisplay, standard.themeName);
		if (!cursor)
			cursor = XCreateFontCursor(XDisplay, standard.fontShape);
		// A standard cursor has one frame and a frame time of 0, so update never animates it.
		entry.frames.pushBack(cursor);
		Cursors.pushBack(entry);
	}
	applyCursor(Cursors[0].frames[0]);
}

CCursorControlX11::~CCursorControlX11()
{
	if (!XDisplay)
		return;
	for (u32 i = 0; i < Cursors.size(); ++i)
		for (u32 f = 0; f < Cursors[i].frames.size(); ++f)
			XFreeCursor(XDisplay, Cursors[i].frames[f]);
	if (InvisibleCursor)
		XFreeCursor(XDisplay, InvisibleCursor);
}

void CCursorControlX11::detachDisplay()
{
	// The null display is what the destructor and the other methods test before any X call. The
	// entries in Cursors stay, so icon numbers remain valid.
	XDisplay = 0;
	XWindow = 0;
}

void CCursorControlX11::applyCursor(Cursor frame)
{
	// Recorded even while the cursor is hidden or there is no display: setVisible brings this
	// frame back, and update compares against it.
	ShownFrame = frame;
	if (XDisplay && XWindow)
		XDefineCursor(XDisplay, XWindow, IsVisible ? frame : InvisibleCursor);
}

void CCursorControlX11::setVisible(bool visible)
{
	// Must be set before applyCursor, which reads it to choose between the frame and the invisible
	// cursor.
	IsVisible = visible;
	applyCursor(ShownFrame);
	if (XDisplay)
		XFlush(XDisplay);
}

bool CCursorControlX11::isVisible() const
{
	return IsVisible;
}

void CCursorControlX11::setPosition(const core::vector2df& position)
{
	setPosition(position.X, position.Y);
}

void CCursorControlX11::setPosition(f32 x, f32 y)
{
	// Turns a fraction into whole pixels of the rectangle or the window: 0.5 in a window 800 wide
	// gives 400. The integer overload adds the rectangle's corner, so it must not be added here.
	if (UseReferenceRect)
		setPosition(core::round32(x * ReferenceRect.getWidth()), core::round32(y * ReferenceRect.getHeight()));
	else
		setPosition(core::round32(x * WindowSize.Width), core::round32(y * WindowSize.Height));
}

void CCursorControlX11::setPosition(const core::vector2di& position)
{
	setPosition(position.X, position.Y);
}

void CCursorControlX11::setPosition(s32 x, s32 y)
{
	if (XDisplay && XWindow)
	{
		// The reference rectangle is in screen coordinates, the plain position in the window's.
		if (UseReferenceRect)
			XWarpPointer(XDisplay, None, DefaultRootWindow(XDisplay), 0, 0, 0, 0,
				x + ReferenceRect.UpperLeftCorner.X, y + ReferenceRect.UpperLeftCorner.Y);
		else
			XWarpPointer(XDisplay, None, XWindow, 0, 0, 0, 0, x, y);
		// The pointer is there when the call returns, for every client.
		XSync(XDisplay, False);
	}
	// Kept in the caller's coordinates, without the rectangle's corner, and kept even when no
	// pointer could be moved.
	CursorPos.X = x;
	CursorPos.Y = y;
}

void CCursorControlX11::setLastEventPosition(s32 windowX, s32 windowY, s32 rootX, s32 rootY)
{
	// Root coordinates are screen coordinates, like the rectangle: root (500, 300) with the corner
	// at (100, 50) gives (400, 250).
	if (UseReferenceRect)
		CursorPos = core::vector2di(rootX, rootY) - ReferenceRect.UpperLeftCorner;
	else
		CursorPos = core::vector2di(windowX, windowY);
}

void CCursorControlX11::updatePosition()
{
	// Without a display, CursorPos keeps what setPosition or setLastEventPosition stored last.
	if (!XDisplay || !XWindow)
		return;
	Window root, child;
	int rootX, rootY, windowX, windowY;
	unsigned int mask;
	// False when the pointer is on another screen: the last position seen stays.
	if (!XQueryPointer(XDisplay, XWindow, &root, &child, &rootX, &rootY, &windowX, &windowY, &mask))
		return;
	if (UseReferenceRect)
	{
		CursorPos.X = rootX - ReferenceRect.UpperLeftCorner.X;
		CursorPos.Y = rootY - ReferenceRect.UpperLeftCorner.Y;
	}
	else
	{
		CursorPos.X = windowX;
		CursorPos.Y = windowY;
	}
}

const core::vector2di& CCursorControlX11::getPosition()
{
	// Asks the X server and waits for its answer, so each call costs a round trip.
	updatePosition();
	return CursorPos;
}

core::vector2df CCursorControlX11::getRelativePosition()
{
	updatePosition();
	if (UseReferenceRect)
		return core::vector2df(static_cast<f32>(CursorPos.X) / ReferenceRect.getWidth(),
			static_cast<f32>(CursorPos.Y) / ReferenceRect.getHeight());
	return core::vector2df(CursorPos.X * InvWindowSize.Width, CursorPos.Y * InvWindowSize.Height);
}

void CCursorControlX11::setReferenceRect(core::recti* rect)
{
	if (!rect)
	{
		UseReferenceRect = false;
		return;
	}
	// A copy is kept, so later changes to the caller's rectangle have no effect until it is set
	// again.
	ReferenceRect = gui::evenReferenceRect(*rect);
	UseReferenceRect = true;
}

void CCursorControlX11::setActiveIcon(gui::ECursorIcon icon)
{
	const u32 index = static_cast<u32>(icon);
	// An entry can exist without frames, for instance one added after the display was detached.
	// Such icons and unknown numbers leave the current icon in place.
	if (index >= Cursors.size() || Cursors[index].frames.empty())
		return;
	ActiveIcon = index;
	// The animation starts here: update counts the elapsed time from this moment, beginning with
	// frame 0.
	ActiveTime = os::Clock::getRealTime();
	applyCursor(Cursors[index].frames[0]);
	if (XDisplay)
		XFlush(XDisplay);
}

gui::ECursorIcon CCursorControlX11::getActiveIcon() const
{
	return static_cast<gui::ECursorIcon>(ActiveIcon);
}

bool CCursorControlX11::makeFrames(const gui::SCursorSprite& sprite, SCursorFrames& entry)
{
	std::vector<gui::SCursorImage> images;
	// This is the only failure reported. With no display the result is true with no frames, and an
	// image that cannot be turned into a cursor is skipped.
	if (!gui::cursorImagesFromSprite(sprite, images, entry.frameTime))
		return false;
	if (!XDisplay)
		return true;
	for (const gui::SCursorImage& source : images)
	{
		XcursorImage* image = XcursorImageCreate((int)source.size.Width, (int)source.size.Height);
		if (!image)
			continue;
		image->xhot = (XcursorDim)source.hotSpot.X;
		image->yhot = (XcursorDim)source.hotSpot.Y;
		// The Xcursor image has room for width times height pixels, so the source must not hold
		// more than that.
		for (size_t p = 0; p < source.pixels.size(); ++p)
			image->pixels[p] = source.pixels[p];
		if (const Cursor cursor = XcursorImageLoadCursor(XDisplay, image))
			entry.frames.pushBack(cursor);
		XcursorImageDestroy(image);
	}
	return true;
}

gui::ECursorIcon CCursorControlX11::addIcon(const gui::SCursorSprite& icon)
{
	SCursorFrames entry;
	// A sprite that gives no images adds nothing, and the caller gets the arrow's number instead.
	if (!makeFrames(icon, entry))
		return gui::CURSOR_ICON_ARROW;
	Cursors.pushBack(entry);
	return static_cast<gui::ECursorIcon>(Cursors.size() - 1);
}

void CCursorControlX11::changeIcon(gui::ECursorIcon icon, const gui::SCursorSprite& sprite)
{
	const u32 index = static_cast<u32>(icon);
	if (index >= Cursors.size())
		return;
	// The shown cursor is taken off the window before its frames are freed. This also resets
	// ShownFrame, which would otherwise name a freed cursor that setVisible could define again.
	const bool shown = index == ActiveIcon;
	if (shown)
		applyCursor(None);
	if (XDisplay)
		for (u32 f = 0; f < Cursors[index].frames.size(); ++f)
			XFreeCursor(XDisplay, Cursors[index].frames[f]);
	Cursors[index].frames.clear();
	Cursors[index].frameTime = 0;
	makeFrames(sprite, Cursors[index]);
	// Goes through setActiveIcon so that the new animation starts at its first frame. If no frame
	// was made, the window stays without a cursor of its own.
	if (shown && !Cursors[index].frames.empty())
		setActiveIcon(icon);
}

core::dimension2di CCursorControlX11::getSupportedIconSize() const
{
	unsigned int width = 0, height = 0;
	if (!XDisplay || !XWindow || !XQueryBestCursor(XDisplay, XWindow, 32, 32, &width, &height))
		return core::dimension2di(0, 0);
	return core::dimension2di(static_cast<s32>(width), static_cast<s32>(height));
}

void CCursorControlX11::setPlatformBehavior(gui::ECursorPlatformBehavior)
{
}

gui::ECursorPlatformBehavior CCursorControlX11::getPlatformBehavior() const
{
	return gui::CURSOR_PLATFORM_BEHAVIOR_NONE;
}

void CCursorControlX11::OnResize(const core::dimension2du& size)
{
	WindowSize = size;
	// A zero size gives an inverse of 0, so getRelativePosition returns 0 there instead of
	// dividing by zero.
	InvWindowSize.Width = size.Width ? 1.0f / size.Width : 0.0f;
	InvWindowSize.Height = size.Height ? 1.0f / size.Height : 0.0f;
}

void CCursorControlX11::update(u32 now)
{
	if (ActiveIcon >= Cursors.size())
		return;
	const SCursorFrames& active = Cursors[ActiveIcon];
	// Still cursors end here, which also keeps a zero frame time out of the division below.
	if (active.frames.size() < 2 || active.frameTime == 0)
		return;
	// With 3 frames of 100 each, started at 1000, the time 1450 gives 450 / 100 = 4 and 4 % 3 = 1,
	// the second frame. The unsigned subtraction stays right when the clock wraps past zero.
	const Cursor frame = active.frames[((now - ActiveTime) / active.frameTime) % active.frames.size()];
	if (frame != ShownFrame)
		applyCursor(frame);
}

} // end namespace qel
