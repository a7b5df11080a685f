// The skin's tables and its panes.
#include "gui/CGUISkin.h"
#include "gui/IGUIElement.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISpriteBank.h"
#include "io/IAttributes.h"
#include "video/IVideoDriver.h"

namespace qel
{
namespace gui
{
namespace
{

// Holds a skin's colours, sizes, icons, texts and fonts, and draws the panes of controls from
// them. The constructor fills the tables by skin type; getters and setters then work on them with
// range checks. The pane methods split a rectangle into one-pixel strips and a face, painted
// through fill and faceFill, so changed colours show at the next draw. Type and UseGradient select
// the style of drawing and stay fixed after construction. Public drawing methods check for a
// driver or sprite bank first, because the private helpers do not.
typedef core::rect<s32> Rect;

//! Colours of the classic and metallic skins, then of every other kind.
const video::SColor ClassicColors[EGDC_COUNT] = {
	video::SColor(101, 50, 50, 50), video::SColor(101, 130, 130, 130), video::SColor(101, 210, 210, 210),
	video::SColor(101, 255, 255, 255), video::SColor(101, 210, 210, 210), video::SColor(101, 16, 14, 115),
	video::SColor(255, 255, 255, 255), video::SColor(101, 100, 100, 100), video::SColor(240, 10, 10, 10),
	video::SColor(240, 130, 130, 130), video::SColor(101, 8, 36, 107), video::SColor(240, 255, 255, 255),
	video::SColor(101, 165, 165, 165), video::SColor(255, 30, 30, 30), video::SColor(200, 0, 0, 0),
	video::SColor(200, 255, 255, 225), video::SColor(101, 230, 230, 230), video::SColor(101, 255, 255, 255),
	video::SColor(200, 10, 10, 10), video::SColor(200, 255, 255, 255), video::SColor(200, 8, 36, 107),
	video::SColor(240, 100, 100, 100), video::SColor(255, 255, 255, 255), video::SColor(255, 120, 120, 120),
	video::SColor(255, 240, 240, 255)};

// Packed colours, turned into SColor by the constructor. As in the other tables, the position in
// the list is the enum value, so entries must keep the enum's order.
const u32 OtherColors[EGDC_COUNT] = {0x60767982, 0x50E4E8F1, 0xC0CBD2D9, 0x40C7CCDC, 0x802E313A, 0x80404040,
	0xFFD0D0D0, 0xC0646464, 0xD0161616, 0x3C141414, 0x6C606060, 0xD0E0E0E0, 0xF0A5A5A5, 0xFFD2D2D2, 0xF00F2033,
	0xC0CBD2D9, 0xF0E0E0E0, 0xF0F0F0F0, 0xD0161616, 0xD0161616, 0xD0606060, 0x3C101010, 0xF0FFFFFF, 0xF0CCCCCC,
	0xF0FFFFF0};

const s32 ClassicSizes[EGDS_COUNT] = {14, 30, 15, 18, 500, 200, 80, 30, 2, 0, 2, 0, 15, 0, 500, 0, 99999, 1, 1, 0, 2};
// Differs from the classic sizes only at index 1 and at indices 8 to 11.
const s32 OtherSizes[EGDS_COUNT] = {14, 48, 15, 18, 500, 200, 80, 30, 3, 2, 3, 2, 15, 0, 500, 0, 99999, 1, 1, 0, 2};

// Sprite numbers that drawIcon passes to the sprite bank. Two icons share sprite 232.
const u32 DefaultIcons[EGDI_COUNT] = {225, 226, 227, 228, 242, 229, 230, 231, 232, 232, 233, 234, 235, 236, 237,
	238, 239, 240, 241, 243, 244, 245, 246};

// An entry missing here would still compile and leave a null pointer for the constructor to
// assign. The first text also serves as the fallback of getDefaultText.
const wchar_t* const DefaultTexts[EGDT_COUNT] = {L"OK", L"Cancel", L"Yes", L"No", L"Close", L"Maximize",
	L"Minimize", L"Restore"};

} // end anonymous namespace

// The metallic type takes the classic tables but draws with gradients. The driver is stored
// without taking a reference, so it has to outlive the skin's drawing.
CGUISkin::CGUISkin(EGuiSkinType type, video::IVideoDriver* driver)
	: Fonts(), SpriteBank(0), Driver(driver), UseGradient(type == EGST_WINDOWS_METALLIC || type == EGST_TAVRINE),
	  Type(type)
{
	setDebugName("CGUISkin");
	const bool classic = type == EGST_WINDOWS_CLASSIC || type == EGST_WINDOWS_METALLIC;
	for (s32 i = 0; i < EGDC_COUNT; ++i)
		Colors[i] = classic ? ClassicColors[i] : video::SColor(OtherColors[i]);
	for (s32 i = 0; i < EGDS_COUNT; ++i)
		Sizes[i] = classic ? ClassicSizes[i] : OtherSizes[i];
	for (s32 i = 0; i < EGDI_COUNT; ++i)
		Icons[i] = DefaultIcons[i];
	for (s32 i = 0; i < EGDT_COUNT; ++i)
		Texts[i] = DefaultTexts[i];
}

CGUISkin::~CGUISkin()
{
	// Gives back the references taken by setFont and setSpriteBank; slots that were never set are
	// still null.
	for (IGUIFont* font : Fonts)
		if (font)
			font->drop();
	if (SpriteBank)
		SpriteBank->drop();
}

video::SColor CGUISkin::getColor(EGuiDefaultColor color) const
{
	return (color >= 0 && color < EGDC_COUNT) ? Colors[color] : video::SColor();
}

void CGUISkin::setColor(EGuiDefaultColor which, video::SColor newColor)
{
	if (which >= 0 && which < EGDC_COUNT)
		Colors[which] = newColor;
}

s32 CGUISkin::getSize(EGuiDefaultSize size) const
{
	return (size >= 0 && size < EGDS_COUNT) ? Sizes[size] : 0;
}

const wchar_t* CGUISkin::getDefaultText(EGuiDefaultText text) const
{
	// The pointer leads into the skin's own string, so it should not be kept across a change of
	// that text.
	return (text >= 0 && text < EGDT_COUNT) ? Texts[text].c_str() : Texts[0].c_str();
}

void CGUISkin::setDefaultText(EGuiDefaultText which, const wchar_t* newText)
{
	if (which >= 0 && which < EGDT_COUNT)
		Texts[which] = newText ? newText : L"";
}

void CGUISkin::setSize(EGuiDefaultSize which, s32 size)
{
	if (which >= 0 && which < EGDS_COUNT)
		Sizes[which] = size;
}

// An unset or invalid slot falls back to the default font, which is itself null until setFont has
// filled it.
IGUIFont* CGUISkin::getFont(EGuiDefaultFont which) const
{
	if (which >= 0 && which < EGDF_COUNT && Fonts[which])
		return Fonts[which];
	return Fonts[EGDF_DEFAULT];
}

void CGUISkin::setFont(IGUIFont* font, EGuiDefaultFont which)
{
	if (which < 0 || which >= EGDF_COUNT || !font)
		return;
	// Grabbing before dropping keeps the font alive when the same one is set again and the skin
	// holds its last reference. A null font was turned away above, so a slot can be replaced but
	// not emptied.
	font->grab();
	if (Fonts[which])
		Fonts[which]->drop();
	Fonts[which] = font;
}

IGUISpriteBank* CGUISkin::getSpriteBank() const
{
	return SpriteBank;
}

// Unlike setFont, null is accepted here and clears the bank, after which drawIcon draws nothing.
void CGUISkin::setSpriteBank(IGUISpriteBank* bank)
{
	if (bank)
		bank->grab();
	if (SpriteBank)
		SpriteBank->drop();
	SpriteBank = bank;
}

u32 CGUISkin::getIcon(EGuiDefaultIcon icon) const
{
	// The fallback 0 is also a possible sprite number, so callers cannot tell a bad icon from the
	// result; drawIcon checks the range itself.
	return (icon >= 0 && icon < EGDI_COUNT) ? Icons[icon] : 0;
}

void CGUISkin::setIcon(EGuiDefaultIcon icon, u32 index)
{
	if (icon >= 0 && icon < EGDI_COUNT)
		Icons[icon] = index;
}

EGuiSkinType CGUISkin::getType() const
{
	return Type;
}

// Neither the driver nor the colour index is checked here, so callers must have tested Driver and
// pass a valid colour.
void CGUISkin::fill(EGuiDefaultColor color, const Rect& r, const Rect* clip)
{
	Driver->draw2DRectangle(Colors[color], r, clip);
}

// Shades from the face colour at the top to lower at the bottom. Without gradients lower is
// ignored and the face is plain.
void CGUISkin::faceFill(video::SColor lower, const Rect& r, const Rect* clip)
{
	const video::SColor face = Colors[EGDC_3D_FACE];
	if (UseGradient)
		Driver->draw2DRectangleGradient(r, face, face, lower, lower, clip);
	else
		Driver->draw2DRectangle(face, r, clip);
}

// Right and bottom edges are exclusive, so x2 - 1 is the last column. For a width of 100 the dark
// line is column 99 and the shadow column 98, while left and top get a single line. Callers fill
// from x1 + 1 to x2 - 2 to fit inside.
void CGUISkin::windowBorder(const Rect& r, const Rect* clip)
{
	const s32 x1 = r.UpperLeftCorner.X, y1 = r.UpperLeftCorner.Y;
	const s32 x2 = r.LowerRightCorner.X, y2 = r.LowerRightCorner.Y;
	fill(EGDC_3D_HIGH_LIGHT, Rect(x1, y1, x2, y1 + 1), clip);
	fill(EGDC_3D_HIGH_LIGHT, Rect(x1, y1, x1 + 1, y2), clip);
	fill(EGDC_3D_DARK_SHADOW, Rect(x2 - 1, y1, x2, y2), clip);
	fill(EGDC_3D_SHADOW, Rect(x2 - 2, y1 + 1, x2 - 1, y2 - 1), clip);
	fill(EGDC_3D_DARK_SHADOW, Rect(x1, y2 - 1, x2, y2), clip);
	fill(EGDC_3D_SHADOW, Rect(x1 + 1, y2 - 2, x2 - 1, y2 - 1), clip);
}

void CGUISkin::draw3DButtonPaneStandard(IGUIElement* element, const Rect& r, const Rect* clip)
{
	if (!Driver)
		return;
	const s32 x1 = r.UpperLeftCorner.X, y1 = r.UpperLeftCorner.Y;
	const s32 x2 = r.LowerRightCorner.X, y2 = r.LowerRightCorner.Y;
	if (Type == EGST_TAVRINE)
	{
		// This type draws its button as a sunken pane that reaches one pixel beyond r on each
		// side.
		draw3DSunkenPane(element, Colors[EGDC_WINDOW].getInterpolated(0xFFFFFFFF, 0.9f), false, true,
			Rect(x1 - 1, y1 - 1, x2 + 1, y2 + 1), clip);
		return;
	}
	// Stacked rectangles, back to front; each one leaves a line of the one below. For 80 by 30,
	// column 79 stays dark, column 78 shadow and column 0 highlight, and the face fills columns 1
	// to 77. Reordering the calls would hide the edges.
	fill(EGDC_3D_DARK_SHADOW, Rect(x1, y1, x2, y2), clip);
	fill(EGDC_3D_HIGH_LIGHT, Rect(x1, y1, x2 - 1, y2 - 1), clip);
	fill(EGDC_3D_SHADOW, Rect(x1 + 1, y1 + 1, x2 - 1, y2 - 1), clip);
	faceFill(Colors[EGDC_3D_FACE].getInterpolated(Colors[EGDC_3D_DARK_SHADOW], 0.4f),
		Rect(x1 + 1, y1 + 1, x2 - 2, y2 - 2), clip);
}

void CGUISkin::draw3DButtonPanePressed(IGUIElement*, const Rect& r, const Rect* clip)
{
	if (!Driver)
		return;
	const s32 x1 = r.UpperLeftCorner.X, y1 = r.UpperLeftCorner.Y;
	const s32 x2 = r.LowerRightCorner.X, y2 = r.LowerRightCorner.Y;
	// The same stacking with light and dark exchanged. The face starts at 2 instead of 1, so the
	// button seems to move down and right when pressed.
	fill(EGDC_3D_HIGH_LIGHT, Rect(x1, y1, x2, y2), clip);
	fill(EGDC_3D_DARK_SHADOW, Rect(x1, y1, x2 - 1, y2 - 1), clip);
	fill(EGDC_3D_SHADOW, Rect(x1 + 1, y1 + 1, x2 - 1, y2 - 1), clip);
	faceFill(Colors[EGDC_3D_FACE].getInterpolated(Colors[EGDC_3D_DARK_SHADOW], 0.4f),
		Rect(x1 + 2, y1 + 2, x2 - 1, y2 - 1), clip);
}

void CGUISkin::draw3DSunkenPane(IGUIElement*, video::SColor bgcolor, bool flat, bool fillBackGround,
	const Rect& r, const Rect* clip)
{
	if (!Driver)
		return;
	const s32 x1 = r.UpperLeftCorner.X, y1 = r.UpperLeftCorner.Y;
	const s32 x2 = r.LowerRightCorner.X, y2 = r.LowerRightCorner.Y;
	// The background covers all of r, so it has to come before the edges.
	if (fillBackGround)
		Driver->draw2DRectangle(bgcolor, r, clip);
	if (flat)
	{
		fill(EGDC_3D_SHADOW, Rect(x1, y1, x2, y1 + 1), clip);
		fill(EGDC_3D_SHADOW, Rect(x1, y1 + 1, x1 + 1, y2), clip);
		fill(EGDC_3D_HIGH_LIGHT, Rect(x2 - 1, y1 + 1, x2, y2), clip);
		fill(EGDC_3D_HIGH_LIGHT, Rect(x1 + 1, y2 - 1, x2 - 1, y2), clip);
		return;
	}
	// Two nested frames, the outer in shadow and highlight, the inner in dark shadow and light.
	// The strips meet at the corners without overlapping, so a translucent colour is not laid
	// twice there.
	fill(EGDC_3D_SHADOW, Rect(x1, y1, x2, y1 + 1), clip);
	fill(EGDC_3D_DARK_SHADOW, Rect(x1 + 1, y1 + 1, x2 - 1, y1 + 2), clip);
	fill(EGDC_3D_SHADOW, Rect(x1, y1 + 1, x1 + 1, y2), clip);
	fill(EGDC_3D_DARK_SHADOW, Rect(x1 + 1, y1 + 2, x1 + 2, y2 - 1), clip);
	fill(EGDC_3D_HIGH_LIGHT, Rect(x2 - 1, y1 + 1, x2, y2), clip);
	fill(EGDC_3D_LIGHT, Rect(x2 - 2, y1 + 2, x2 - 1, y2 - 1), clip);
	fill(EGDC_3D_HIGH_LIGHT, Rect(x1 + 1, y2 - 1, x2 - 1, y2), clip);
	fill(EGDC_3D_LIGHT, Rect(x1 + 2, y2 - 2, x2 - 2, y2 - 1), clip);
}

// With checkClientArea set, this only measures: nothing is drawn and the client area is stored
// there. In both modes the title bar rectangle is returned, even when drawTitleBar is false.
Rect CGUISkin::draw3DWindowBackground(IGUIElement*, bool drawTitleBar, video::SColor titleBarColor, const Rect& r,
	const Rect* clip, Rect* checkClientArea)
{
	if (!Driver)
	{
		// Without a driver the whole rectangle serves as both client area and title bar.
		if (checkClientArea)
			*checkClientArea = r;
		return r;
	}
	const s32 x1 = r.UpperLeftCorner.X, y1 = r.UpperLeftCorner.Y;
	const s32 x2 = r.LowerRightCorner.X, y2 = r.LowerRightCorner.Y;
	if (!checkClientArea)
		windowBorder(r, clip);

	// Fits inside the lines of windowBorder: one pixel at the left and top, two at the right and
	// bottom.
	const Rect client(x1 + 1, y1 + 1, x2 - 2, y2 - 2);
	if (checkClientArea)
		*checkClientArea = client;
	else if (!UseGradient)
		Driver->draw2DRectangle(Colors[EGDC_3D_FACE], client, clip);
	else if (Type == EGST_TAVRINE)
	{
		const video::SColor c1 = Colors[EGDC_WINDOW].getInterpolated(0xFFFFFFFF, 0.9f);
		const video::SColor c2 = Colors[EGDC_WINDOW].getInterpolated(0xFFFFFFFF, 0.8f);
		Driver->draw2DRectangleGradient(client, c1, c1, c2, c2, clip);
	}
	else
		Driver->draw2DRectangleGradient(client, Colors[EGDC_3D_FACE], Colors[EGDC_3D_FACE], Colors[EGDC_3D_FACE],
			Colors[EGDC_3D_SHADOW], clip);

	// With a button width of 15 and y1 at 0, the bar runs from 2 to 19.
	const Rect titleBar(x1 + 2, y1 + 2, x2 - 2, y1 + Sizes[EGDS_WINDOW_BUTTON_WIDTH] + 4);
	if (drawTitleBar)
	{
		// The measured client area starts where the title bar ends, so contents do not slide under
		// it.
		if (checkClientArea)
			checkClientArea->UpperLeftCorner.Y = titleBar.LowerRightCorner.Y;
		else if (Type == EGST_TAVRINE)
		{
			// The white end takes the title colour's own alpha, so only the colour fades and not
			// the opacity.
			const video::SColor lower =
				titleBarColor.getInterpolated(video::SColor(titleBarColor.getAlpha(), 255, 255, 255), 0.8f);
			Driver->draw2DRectangleGradient(titleBar, titleBarColor, titleBarColor, lower, lower, clip);
		}
		else
		{
			const video::SColor right =
				titleBarColor.getInterpolated(video::SColor(titleBarColor.getAlpha(), 0, 0, 0), 0.2f);
			Driver->draw2DRectangleGradient(titleBar, titleBarColor, right, titleBarColor, right, clip);
		}
	}
	return titleBar;
}

void CGUISkin::draw3DMenuPane(IGUIElement* element, const Rect& r, const Rect* clip)
{
	if (!Driver)
		return;
	if (Type == EGST_TAVRINE)
	{
		// Works on a copy, raised by three pixels at the top only, since r belongs to the caller.
		Rect raised(r);
		raised.UpperLeftCorner.Y -= 3;
		draw3DButtonPaneStandard(element, raised, clip);
		return;
	}
	windowBorder(r, clip);
	faceFill(Colors[EGDC_3D_SHADOW],
		Rect(r.UpperLeftCorner.X + 1, r.UpperLeftCorner.Y + 1, r.LowerRightCorner.X - 2, r.LowerRightCorner.Y - 2),
		clip);
}

void CGUISkin::draw3DToolBar(IGUIElement*, const Rect& r, const Rect* clip)
{
	if (!Driver)
		return;
	const s32 x1 = r.UpperLeftCorner.X, y1 = r.UpperLeftCorner.Y;
	const s32 x2 = r.LowerRightCorner.X, y2 = r.LowerRightCorner.Y;
	fill(EGDC_3D_SHADOW, Rect(x1, y2 - 1, x2, y2), clip);
	if (!UseGradient)
		fill(EGDC_3D_FACE, Rect(x1, y1, x2, y2 - 1), clip);
	else if (Type == EGST_TAVRINE)
	{
		// The OR lifts the alpha to at least 0xF0 and keeps the colour: an alpha of 0x60 becomes
		// 0xF0.
		const video::SColor left(Colors[EGDC_3D_FACE].color | 0xF0000000);
		const video::SColor right(Colors[EGDC_3D_SHADOW].color | 0xF0000000);
		Driver->draw2DRectangleGradient(r, left, right, left, right, clip);
	}
	else
		faceFill(Colors[EGDC_3D_SHADOW], Rect(x1, y1, x2, y2 - 1), clip);
}

void CGUISkin::draw3DTabButton(IGUIElement*, bool, const Rect& r, const Rect* clip, EGUIAlignment alignment)
{
	if (!Driver)
		return;
	const s32 x1 = r.UpperLeftCorner.X, y1 = r.UpperLeftCorner.Y;
	const s32 x2 = r.LowerRightCorner.X, y2 = r.LowerRightCorner.Y;
	// The side facing the tab's page gets no line, so tab and page look joined. Upper tabs are
	// open at the bottom; for other alignments the drawing is mirrored and reaches one pixel above
	// y1.
	if (alignment == EGUIA_UPPERLEFT)
	{
		fill(EGDC_3D_HIGH_LIGHT, Rect(x1 + 1, y1, x2 - 2, y1 + 1), clip);
		fill(EGDC_3D_HIGH_LIGHT, Rect(x1, y1 + 1, x1 + 1, y2), clip);
		fill(EGDC_3D_FACE, Rect(x1 + 1, y1 + 1, x2 - 2, y2), clip);
		fill(EGDC_3D_SHADOW, Rect(x2 - 2, y1 + 1, x2 - 1, y2), clip);
		fill(EGDC_3D_DARK_SHADOW, Rect(x2 - 1, y1 + 2, x2, y2), clip);
	}
	else
	{
		fill(EGDC_3D_HIGH_LIGHT, Rect(x1 + 1, y2 - 1, x2 - 2, y2), clip);
		fill(EGDC_3D_HIGH_LIGHT, Rect(x1, y1, x1 + 1, y2 - 1), clip);
		fill(EGDC_3D_FACE, Rect(x1 + 1, y1 - 1, x2 - 2, y2 - 1), clip);
		fill(EGDC_3D_SHADOW, Rect(x2 - 2, y1 - 1, x2 - 1, y2 - 1), clip);
		fill(EGDC_3D_DARK_SHADOW, Rect(x2 - 1, y1 - 1, x2, y2 - 2), clip);
	}
}

void CGUISkin::draw3DTabBody(IGUIElement*, bool border, bool background, const Rect& r, const Rect* clip,
	s32 tabHeight, EGUIAlignment alignment)
{
	if (!Driver)
		return;
	const s32 x1 = r.UpperLeftCorner.X, y1 = r.UpperLeftCorner.Y;
	const s32 x2 = r.LowerRightCorner.X, y2 = r.LowerRightCorner.Y;
	// A tabHeight of -1 stands for the skin's button height. A height of 30 gives 32, the strip
	// kept free for the tabs.
	const s32 t = (tabHeight == -1 ? Sizes[EGDS_BUTTON_HEIGHT] : tabHeight) + 2;
	if (border)
	{
		// Only three sides are drawn; the side towards the tabs is left out, as the tabs close it.
		if (alignment == EGUIA_UPPERLEFT)
		{
			fill(EGDC_3D_HIGH_LIGHT, Rect(x1, y1 + t, x1 + 1, y2), clip);
			fill(EGDC_3D_SHADOW, Rect(x2 - 1, y1 + t, x2, y2), clip);
			fill(EGDC_3D_SHADOW, Rect(x1, y2 - 1, x2, y2), clip);
		}
		else
		{
			fill(EGDC_3D_HIGH_LIGHT, Rect(x1, y1, x1 + 1, y2 - t), clip);
			fill(EGDC_3D_SHADOW, Rect(x2 - 1, y1, x2, y2 - t), clip);
			fill(EGDC_3D_HIGH_LIGHT, Rect(x1, y1, x2, y1 + 1), clip);
		}
	}
	if (background)
	{
		const Rect body = alignment == EGUIA_UPPERLEFT ? Rect(x1 + 1, y1 + t, x2 - 1, y2 - 1)
													   : Rect(x1 + 1, y1 - 1, x2 - 1, y2 - t);
		faceFill(Colors[EGDC_3D_SHADOW], body, clip);
	}
}

void CGUISkin::drawIcon(IGUIElement* element, EGuiDefaultIcon icon, const core::position2di position, u32 starttime,
	u32 currenttime, bool loop, const Rect* clip)
{
	// Icons outside the table have no sprite to draw.
	if (!SpriteBank || icon < 0 || icon >= EGDI_COUNT)
		return;
	// Without an element the icon is drawn in the enabled colour.
	const bool gray = element && !element->isEnabled();
	SpriteBank->drawSprite(Icons[icon], position, clip, Colors[gray ? EGDC_GRAY_WINDOW_SYMBOL : EGDC_WINDOW_SYMBOL],
		starttime, currenttime, loop, true);
}

void CGUISkin::draw2DRectangle(IGUIElement*, const video::SColor& color, const Rect& pos, const Rect* clip)
{
	if (Driver)
		Driver->draw2DRectangle(color, pos, clip);
}

// The name arrays run parallel to the tables, and deserializeAttributes looks up the same names.
// Fonts, sprite bank and skin type are not written.
void CGUISkin::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	for (s32 i = 0; i < EGDC_COUNT; ++i)
		out->addColor(GUISkinColorNames[i], Colors[i]);
	for (s32 i = 0; i < EGDS_COUNT; ++i)
		out->addInt(GUISkinSizeNames[i], Sizes[i]);
	for (s32 i = 0; i < EGDT_COUNT; ++i)
		out->addString(GUISkinTextNames[i], Texts[i].c_str());
	for (s32 i = 0; i < EGDI_COUNT; ++i)
		out->addInt(GUISkinIconNames[i], (s32)Icons[i]);
}

// Only the tables are replaced. Type and UseGradient stay, so values saved from a skin of another
// type are drawn in this skin's style.
void CGUISkin::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	for (s32 i = 0; i < EGDC_COUNT; ++i)
		Colors[i] = in->getAttributeAsColor(GUISkinColorNames[i]);
	for (s32 i = 0; i < EGDS_COUNT; ++i)
		Sizes[i] = in->getAttributeAsInt(GUISkinSizeNames[i]);
	for (s32 i = 0; i < EGDT_COUNT; ++i)
		Texts[i] = in->getAttributeAsStringW(GUISkinTextNames[i]);
	for (s32 i = 0; i < EGDI_COUNT; ++i)
		Icons[i] = (u32)in->getAttributeAsInt(GUISkinIconNames[i]);
}

} // end namespace gui
} // end namespace qel
