// The GUI control families through the exported interface: each environment add operation with
// distinct, asymmetric arguments checked on the control it made, and each control's setters read
// back through its getters or through the attributes a saved GUI file holds.
#include "qelvanta-c.h"
#include "guiCapiSupport.h"
#include "core/qelString.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using guicapi::checkFlags;
using guicapi::R;
using guicapi::same;

// Creates GUI controls through the C interface on a fresh null-driver device and checks that
// arguments and settings arrive in the right place. SetUp lets the base fixture make the device,
// environment and root, then adds a modal screen as `parent`; the tests hand that to one add
// operation and null to another and compare what came out. checkAdded covers the properties the
// controls share. Settings are then changed and read back, by getter or by searching the text of a
// file that saved() writes, so a setter can be checked even where no getter is called.
struct GuiControlFamilies : guicapi::GuiDeviceFixture
{
	// Kept different from root, so that a control found under it shows that the parent argument
	// was used and not the null default.
	QelGUIElement* parent = nullptr;

	void SetUp() override
	{
		// Must come first: it fills env, which the call below needs.
		GuiDeviceFixture::SetUp();
		// A failed ASSERT in the base method ends that method alone and control returns here, so
		// the failure has to be asked for before env is used; it may still be null.
		if (!HasFatalFailure())
			parent = GUIEnvironmentAddModalScreen(env, nullptr);
	}
	//! Checks what an add operation made: its parent, id, type, caption and rectangle.
	void checkAdded(QelGUIElement* e, QelGUIElement* expectedParent, int32_t id, QelGUIElementType type,
		const wchar_t* text, const QelRecti& r)
	{
		// Leaves this method when no control was made, before the getters below are handed a null
		// handle. The calling test itself runs on.
		ASSERT_NE(e, nullptr);
		EXPECT_EQ(GUIElementGetParent(e), expectedParent);
		EXPECT_EQ(GUIElementGetID(e), id);
		EXPECT_EQ(GUIElementGetType(e), type);
		// Compares the characters, not the pointers. A control added without a caption, such as
		// the scroll bar, is expected to give an empty string here and not null.
		EXPECT_STREQ(GUIElementGetText(e), text);
		// The rectangle compared is the one relative to the parent, as it was passed in, not the
		// absolute place on screen.
		EXPECT_TRUE(same(GUIElementGetRelativePosition(e), r));
	}
};

} // namespace

// Adds two static texts whose border, word wrap and background arguments are exact opposites, then
// sets fonts, colours, flags and alignment on the first and measures its text.
TEST_F(GuiControlFamilies, StaticText)
{
	// Four different edges, so exchanged coordinates show. The width, 203 - 3 = 200, is the limit
	// the wrapped text is held to at the end.
	const QelRecti r = R(3, 5, 203, 107);
	// Border on and word wrap off stand side by side in the argument list, so a swap of the two
	// would fail the checks below.
	QelGUIStaticText* t = GUIEnvironmentAddStaticText(env, L"caption", &r, true, false, parent, 41, true);
	QelGUIElement* e = reinterpret_cast<QelGUIElement*>(t);
	checkAdded(e, parent, 41, QEL_EGUIET_STATIC_TEXT, L"caption", r);
	EXPECT_TRUE(GUIStaticTextIsDrawBorderEnabled(t));
	EXPECT_FALSE(GUIStaticTextIsWordWrapEnabled(t));
	EXPECT_TRUE(GUIStaticTextIsDrawBackgroundEnabled(t));
	// The environment's add passes parent NULL as the root.
	QelGUIStaticText* top = GUIEnvironmentAddStaticText(env, L"", &r, false, true, nullptr, -1, false);
	EXPECT_EQ(GUIElementGetParent(reinterpret_cast<QelGUIElement*>(top)), root);
	EXPECT_FALSE(GUIStaticTextIsDrawBorderEnabled(top));
	EXPECT_TRUE(GUIStaticTextIsWordWrapEnabled(top));
	EXPECT_FALSE(GUIStaticTextIsDrawBackgroundEnabled(top));

	QelGUIFont* font = GUIEnvironmentGetBuiltInFont(env);
	// With no override set, the override getter gives null while the active font is the built-in
	// one. The two getters must therefore not be exchanged.
	EXPECT_EQ(GUIStaticTextGetOverrideFont(t), nullptr);
	EXPECT_EQ(GUIStaticTextGetActiveFont(t), font);
	// The override is the same font as the fallback, so only the override getter can show that the
	// call had an effect.
	GUIStaticTextSetOverrideFont(t, font);
	EXPECT_EQ(GUIStaticTextGetOverrideFont(t), font);
	GUIStaticTextSetOverrideFont(t, nullptr);

	// No enable call follows: setting the colour is expected to switch the override on by itself.
	GUIStaticTextSetOverrideColor(t, 0x12345678u);
	EXPECT_EQ(GUIStaticTextGetOverrideColor(t), 0x12345678u);
	EXPECT_TRUE(GUIStaticTextIsOverrideColorEnabled(t));
	// Also prepares the flag table below, which expects this override to start switched off.
	GUIStaticTextEnableOverrideColor(t, false);
	EXPECT_FALSE(GUIStaticTextIsOverrideColorEnabled(t));
	// Switched off first, so that finding the background on again proves that setting its colour
	// turns it on.
	GUIStaticTextSetDrawBackground(t, false);
	GUIStaticTextSetBackgroundColor(t, 0x9ABCDEF0u);
	EXPECT_EQ(GUIStaticTextGetBackgroundColor(t), 0x9ABCDEF0u);
	EXPECT_TRUE(GUIStaticTextIsDrawBackgroundEnabled(t));
	// The starting values come from the steps above, not just from the defaults: the background is
	// on through its colour, the border through the add call, the colour override was switched
	// off. Afterwards each of the five flags is left at the opposite value.
	checkFlags<QelGUIStaticText>(t, {
		{GUIStaticTextSetDrawBackground, GUIStaticTextIsDrawBackgroundEnabled, true},
		{GUIStaticTextSetDrawBorder, GUIStaticTextIsDrawBorderEnabled, true},
		{GUIStaticTextSetTextRestrainedInside, GUIStaticTextIsTextRestrainedInside, true},
		{GUIStaticTextSetRightToLeft, GUIStaticTextIsRightToLeft, false},
		{GUIStaticTextEnableOverrideColor, GUIStaticTextIsOverrideColorEnabled, false},
	});
	// Horizontal comes first, then vertical. The two values differ, so the saved attributes tell
	// which argument went where.
	GUIStaticTextSetTextAlignment(t, QEL_EGUIA_CENTER, QEL_EGUIA_LOWERRIGHT);
	const std::string file = saved(e);
	EXPECT_TRUE(has(file, "HTextAlign", "center")) << file;
	EXPECT_TRUE(has(file, "VTextAlign", "lowerRight"));

	// Widths and heights in the built-in font: 6 pixels a letter.
	EXPECT_EQ(GUIStaticTextGetTextWidth(t), 7 * 6);
	// Word wrap stayed off until here, so the width above was that of the caption on a single
	// line.
	GUIStaticTextSetWordWrap(t, true);
	EXPECT_TRUE(GUIStaticTextIsWordWrapEnabled(t));
	// Fourteen words of four letters and thirteen spaces make 69 characters. At 6 pixels each that
	// is 414 pixels, more than twice the 200 available, so the text has to break.
	GUIElementSetText(e, L"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn");
	// A single line of this font is 7 pixels high, so anything above that means more than one
	// line.
	EXPECT_GT(GUIStaticTextGetTextHeight(t), 7);
	EXPECT_LE(GUIStaticTextGetTextWidth(t), 200);
}

// Checks a button's add arguments, its font and flags, and then its images and sprite, which are
// verified through the saved file or by drawing.
TEST_F(GuiControlFamilies, Button)
{
	const QelRecti r = R(4, 6, 104, 36);
	QelGUIButton* b = GUIEnvironmentAddButton(env, &r, parent, 17, L"text", L"tip");
	QelGUIElement* e = reinterpret_cast<QelGUIElement*>(b);
	checkAdded(e, parent, 17, QEL_EGUIET_BUTTON, L"text", r);
	EXPECT_STREQ(GUIElementGetToolTipText(e), L"tip");
	// Null caption and tool tip are accepted; the control is still made and goes under the root.
	QelGUIButton* plain = GUIEnvironmentAddButton(env, &r, nullptr, -1, nullptr, nullptr);
	EXPECT_EQ(GUIElementGetParent(reinterpret_cast<QelGUIElement*>(plain)), root);

	QelGUIFont* font = GUIEnvironmentGetBuiltInFont(env);
	EXPECT_EQ(GUIButtonGetActiveFont(b), font);
	// As with the static text, the override equals the active font, so the override getter is the
	// one that proves the change.
	GUIButtonSetOverrideFont(b, font);
	EXPECT_EQ(GUIButtonGetOverrideFont(b), font);
	GUIButtonSetOverrideFont(b, nullptr);
	EXPECT_EQ(GUIButtonGetOverrideFont(b), nullptr);

	// The push button flag is flipped before the pressed state, so the button is already a push
	// button when it is set pressed.
	checkFlags<QelGUIButton>(b, {
		{GUIButtonSetIsPushButton, GUIButtonIsPushButton, false},
		{GUIButtonSetPressed, GUIButtonIsPressed, false},
		{GUIButtonSetUseAlphaChannel, GUIButtonIsAlphaChannelUsed, false},
		{GUIButtonSetDrawBorder, GUIButtonIsDrawingBorder, true},
		{GUIButtonSetScaleImage, GUIButtonIsScalingImage, false},
	});

	// Images: the rectangles arrive as given, the state and index of a sprite too.
	QelDriver* driver = DeviceGetVideoDriver(device);
	// Fatal, because the driver is used to make the textures right below.
	ASSERT_NE(driver, nullptr);
	const QelDimension2du size = {16, 8};
	// path() keeps one slot, so its result holds only until the next path() call, including the
	// one inside saved(). Each path is therefore used within the call it is made for.
	QelTexture* normal = DriverAddTextureBySize(driver, &size, path("normal.png"), QEL_COLOR_A8R8G8B8);
	QelTexture* pressed = DriverAddTextureBySize(driver, &size, path("pressed.png"), QEL_COLOR_A8R8G8B8);
	ASSERT_NE(normal, nullptr);
	// The rectangles are just read back, so they may reach past the 16 x 8 textures. All eight
	// numbers are chosen to make a mix-up of corners or of the two images visible.
	const QelRecti part = R(1, 2, 13, 24), pressedPart = R(3, 1, 9, 20);
	GUIButtonSetImageByPostion(b, normal, &part);
	GUIButtonSetPressedImageByPosition(b, pressed, &pressedPart);
	std::string file = saved(e);
	// Textures are saved by name, which is how the file shows that each one landed in its own
	// slot.
	EXPECT_TRUE(has(file, "Image", "normal.png")) << file;
	EXPECT_TRUE(has(file, "PressedImage", "pressed.png"));
	EXPECT_TRUE(has(file, "ImageRect", "1, 2, 13, 24"));
	EXPECT_TRUE(has(file, "PressedImageRect", "3, 1, 9, 20"));
	// Without a pressed image the normal one stands for it.
	GUIButtonSetPressedImage(b, nullptr);
	GUIButtonSetImage(b, normal);
	// The earlier string is a snapshot of the old state, so the element has to be saved again.
	file = saved(e);
	EXPECT_TRUE(has(file, "PressedImage", "normal.png"));

	QelGUISpriteBank* bank = GUIEnvironmentAddEmptySpriteBankByPath(env, path("sprites"));
	GUIButtonSetSpriteBank(b, bank);
	// No value is read back for the bank and the sprite; the draw that follows is what exercises
	// them.
	GUIButtonSetSprite(b, QEL_EGBS_BUTTON_MOUSE_OVER, 7, 0x80402010u, true);
	GUIElementDraw(e);  // sprite 7 is not in the empty bank: nothing drawn, no fault
}

// Needs no device, hence no fixture. It pins the numeric values, so an enumerator inserted or
// moved in the middle of either list shows up here.
TEST(GuiControlEnumerations, NumbersOfTheInterface)
{
	EXPECT_EQ(QEL_EGBS_BUTTON_UP, 0);
	EXPECT_EQ(QEL_EGBS_BUTTON_DOWN, 1);
	EXPECT_EQ(QEL_EGBS_BUTTON_MOUSE_OVER, 2);
	EXPECT_EQ(QEL_EGBS_BUTTON_MOUSE_OFF, 3);
	EXPECT_EQ(QEL_EGBS_BUTTON_FOCUSED, 4);
	EXPECT_EQ(QEL_EGBS_BUTTON_NOT_FOCUSED, 5);
	EXPECT_EQ(QEL_EGUI_LBC_TEXT, 0);
	EXPECT_EQ(QEL_EGUI_LBC_TEXT_HIGHLIGHT, 1);
	EXPECT_EQ(QEL_EGUI_LBC_ICON, 2);
	EXPECT_EQ(QEL_EGUI_LBC_ICON_HIGHLIGHT, 3);
}

// The first box is added checked and the second unchecked, so a constant result could not pass for
// the argument.
TEST_F(GuiControlFamilies, CheckBox)
{
	const QelRecti r = R(2, 8, 152, 28);
	QelGUICheckBox* box = GUIEnvironmentAddCheckBox(env, true, &r, parent, 23, L"box");
	checkAdded(reinterpret_cast<QelGUIElement*>(box), parent, 23, QEL_EGUIET_CHECK_BOX, L"box", r);
	// The expected start value, true, is what the add call was given; the helper then unchecks the
	// box and reads it again.
	checkFlags<QelGUICheckBox>(box, {{GUICheckBoxSetChecked, GUICheckBoxIsChecked, true}});
	QelGUICheckBox* top = GUIEnvironmentAddCheckBox(env, false, &r, nullptr, -1, nullptr);
	EXPECT_EQ(GUIElementGetParent(reinterpret_cast<QelGUIElement*>(top)), root);
	EXPECT_FALSE(GUICheckBoxIsChecked(top));
}

// Adds one vertical and one horizontal bar and reads the orientation from the saved file, then
// sets range, steps and position to five different numbers.
TEST_F(GuiControlFamilies, ScrollBar)
{
	const QelRecti r = R(5, 7, 25, 207);
	QelGUIScrollBar* bar = GUIEnvironmentAddScrollBar(env, false, &r, parent, 29);
	checkAdded(reinterpret_cast<QelGUIElement*>(bar), parent, 29, QEL_EGUIET_SCROLL_BAR, L"", r);
	EXPECT_TRUE(has(saved(reinterpret_cast<QelGUIElement*>(bar)), "Horizontal", "false"));
	QelGUIScrollBar* top = GUIEnvironmentAddScrollBar(env, true, &r, nullptr, -1);
	EXPECT_EQ(GUIElementGetParent(reinterpret_cast<QelGUIElement*>(top)), root);
	EXPECT_TRUE(has(saved(reinterpret_cast<QelGUIElement*>(top)), "Horizontal", "true"));

	// The range is set before the position, so that 42 already lies between -13 and 71 when it
	// arrives.
	GUIScrollBarSetMin(bar, -13);
	GUIScrollBarSetMax(bar, 71);
	GUIScrollBarSetSmallStep(bar, 3);
	GUIScrollBarSetLargeStep(bar, 17);
	GUIScrollBarSetPos(bar, 42);
	EXPECT_EQ(GUIScrollBarGetMin(bar), -13);
	EXPECT_EQ(GUIScrollBarGetMax(bar), 71);
	EXPECT_EQ(GUIScrollBarGetSmallStep(bar), 3);
	EXPECT_EQ(GUIScrollBarGetLargeStep(bar), 17);
	EXPECT_EQ(GUIScrollBarGetPos(bar), 42);
}

// Checks an edit box's add arguments, then how its settings affect each other: the length limit
// cuts the text, and password mode ends multi-line mode.
TEST_F(GuiControlFamilies, EditBox)
{
	const QelRecti r = R(6, 4, 206, 34);
	QelGUIEditBox* b = GUIEnvironmentAddEditBox(env, L"start", &r, false, parent, 31);
	QelGUIElement* e = reinterpret_cast<QelGUIElement*>(b);
	checkAdded(e, parent, 31, QEL_EGUIET_EDIT_BOX, L"start", r);
	EXPECT_TRUE(has(saved(e), "Border", "false"));
	QelGUIEditBox* top = GUIEnvironmentAddEditBox(env, L"", &r, true, nullptr, -1);
	EXPECT_EQ(GUIElementGetParent(reinterpret_cast<QelGUIElement*>(top)), root);
	EXPECT_TRUE(has(saved(reinterpret_cast<QelGUIElement*>(top)), "Border", "true"));

	EXPECT_EQ(GUIEditBoxGetOverrideFont(b), nullptr);
	EXPECT_EQ(GUIEditBoxGetActiveFont(b), GUIEnvironmentGetBuiltInFont(env));
	GUIEditBoxSetOverrideColor(b, 0x11223344u);
	EXPECT_EQ(GUIEditBoxGetOverrideColor(b), 0x11223344u);
	// The colour override is expected to be on already, because setting the colour enabled it. The
	// table leaves multi-line mode on, which the password step below relies on.
	checkFlags<QelGUIEditBox>(b, {
		{GUIEditBoxEnableOverrideColor, GUIEditBoxIsOverrideColorEnabled, true},
		{GUIEditBoxSetWordWrap, GUIEditBoxIsWordWrapEnabled, false},
		{GUIEditBoxSetMultiLine, GUIEditBoxIsMultiLineEnabled, false},
		{GUIEditBoxSetAutoScroll, GUIEditBoxIsAutoScrollEnabled, true},
	});
	GUIEditBoxSetDrawBackground(b, false);
	// The box was added without a border, so the value saved later must come from this call.
	GUIEditBoxSetDrawBorder(b, true);
	GUIEditBoxSetTextAlignment(b, QEL_EGUIA_LOWERRIGHT, QEL_EGUIA_SCALE);
	// The limit also applies to text already held: \"start\" is cut to its first four characters,
	// \"star\".
	GUIEditBoxSetMax(b, 4);
	EXPECT_EQ(GUIEditBoxGetMax(b), 4u);
	EXPECT_STREQ(GUIElementGetText(e), L"star");
	// Multi-line mode was on until here, so the second check below shows that password mode
	// switches it off.
	GUIEditBoxSetPasswordBox(b, true, L'%');
	EXPECT_TRUE(GUIEditBoxIsPasswordBox(b));
	EXPECT_FALSE(GUIEditBoxIsMultiLineEnabled(b));
	// One save serves all the attribute checks, so it is taken after the last setter.
	const std::string file = saved(e);
	EXPECT_TRUE(has(file, "Background", "false"));
	EXPECT_TRUE(has(file, "Border", "true"));
	EXPECT_TRUE(has(file, "HTextAlign", "lowerRight"));
	EXPECT_TRUE(has(file, "VTextAlign", "scale"));
	EXPECT_TRUE(has(file, "PasswordChar", "%"));
	// Four characters of the built-in font: 24 pixels wide.
	const QelDimension2du size = GUIEditBoxGetTextDimension(b);
	EXPECT_EQ(size.Width, 24u);
}

// Runs one list through adding, inserting, replacing, swapping, selecting, hit testing, colouring
// and clearing. Each step builds on the item order left by the one before.
TEST_F(GuiControlFamilies, ListBox)
{
	const QelRecti r = R(3, 9, 153, 209);
	QelGUIListBox* l = GUIEnvironmentAddListBox(env, &r, parent, 37, true);
	QelGUIElement* e = reinterpret_cast<QelGUIElement*>(l);
	checkAdded(e, parent, 37, QEL_EGUIET_LIST_BOX, L"", r);
	EXPECT_TRUE(has(saved(e), "DrawBack", "true"));
	QelGUIListBox* top = GUIEnvironmentAddListBox(env, &r, nullptr, -1, false);
	EXPECT_EQ(GUIElementGetParent(reinterpret_cast<QelGUIElement*>(top)), root);
	EXPECT_TRUE(has(saved(reinterpret_cast<QelGUIElement*>(top)), "DrawBack", "false"));

	EXPECT_EQ(GUIListBoxAddItem(l, L"zero"), 0u);
	EXPECT_EQ(GUIListBoxAddItemWithIcon(l, L"one", 11), 1u);
	// Inserting at 1 moves \"one\" to index 2, so the order is now zero, half, one. The icon
	// checks below confirm that icon 11 moved along with its text.
	EXPECT_EQ(GUIListBoxInsertItem(l, 1, L"half", 5), 1);
	EXPECT_EQ(GUIListBoxGetItemCount(l), 3u);
	EXPECT_STREQ(GUIListBoxGetListItem(l, 1), L"half");
	EXPECT_EQ(GUIListBoxGetIcon(l, 2), 11);
	EXPECT_EQ(GUIListBoxGetIcon(l, 1), 5);
	// Replaces text and icon together; this item had been added without an icon.
	GUIListBoxSetItem(l, 0, L"nought", 7);
	EXPECT_STREQ(GUIListBoxGetListItem(l, 0), L"nought");
	EXPECT_EQ(GUIListBoxGetIcon(l, 0), 7);
	// The order becomes one, half, nought.
	GUIListBoxSwapItems(l, 0, 2);
	EXPECT_STREQ(GUIListBoxGetListItem(l, 0), L"one");
	EXPECT_STREQ(GUIListBoxGetListItem(l, 2), L"nought");
	GUIListBoxSetSelectedByIndex(l, 2);
	EXPECT_EQ(GUIListBoxGetSelected(l), 2);
	// Selection by text finds \"half\" at index 1; the previous selection was 2, so the change is
	// visible.
	GUIListBoxSetSelectedByItem(l, L"half");
	EXPECT_EQ(GUIListBoxGetSelected(l), 1);
	// Items are 20 pixels high: the third row starts 41 pixels below the box's top.
	GUIListBoxSetItemHeight(l, 20);
	// The point is y = 55, which is 46 below the box's top at 9. Less the one pixel above the
	// first row, that is 45, and 45 / 20 gives row 2.
	EXPECT_EQ(GUIListBoxGetItemAt(l, 50, 9 + 41 + 5), 2);
	// Same height, but x = 1 lies left of the box's edge at 3, so no item is hit.
	EXPECT_EQ(GUIListBoxGetItemAt(l, 1, 9 + 41 + 5), -1);

	// Colours one kind of one item. The plain icon colour of the same item must stay unset.
	GUIListBoxSetItemOverrideColorByType(l, 2, QEL_EGUI_LBC_ICON_HIGHLIGHT, 0x01020304u);
	EXPECT_TRUE(GUIListBoxHasItemOverrideColor(l, 2, QEL_EGUI_LBC_ICON_HIGHLIGHT));
	EXPECT_FALSE(GUIListBoxHasItemOverrideColor(l, 2, QEL_EGUI_LBC_ICON));
	EXPECT_EQ(GUIListBoxGetItemOverrideColor(l, 2, QEL_EGUI_LBC_ICON_HIGHLIGHT), 0x01020304u);
	GUIListBoxClearItemOverrideColorByType(l, 2, QEL_EGUI_LBC_ICON_HIGHLIGHT);
	EXPECT_FALSE(GUIListBoxHasItemOverrideColor(l, 2, QEL_EGUI_LBC_ICON_HIGHLIGHT));
	// This variant takes no colour kind; the text colour is the one read back.
	GUIListBoxSetItemOverrideColorByIndex(l, 0, 0x0A0B0C0Du);
	EXPECT_EQ(GUIListBoxGetItemOverrideColor(l, 0, QEL_EGUI_LBC_TEXT), 0x0A0B0C0Du);
	GUIListBoxClearItemOverrideColorByIndex(l, 0);
	EXPECT_FALSE(GUIListBoxHasItemOverrideColor(l, 0, QEL_EGUI_LBC_TEXT));
	// Without an override the list is expected to take its text colour from the skin's button text
	// entry.
	EXPECT_EQ(GUIListBoxGetItemDefaultColor(l, QEL_EGUI_LBC_TEXT),
		GUISkinGetColor(GUIEnvironmentGetSkin(env), QEL_EGDC_BUTTON_TEXT));

	checkFlags<QelGUIListBox>(l, {{GUIListBoxSetAutoScrollEnabled, GUIListBoxIsAutoScrollEnabled, true}});
	GUIListBoxSetDrawBackground(l, false);
	EXPECT_TRUE(has(saved(e), "DrawBack", "false"));
	// The bank is empty although the items carry icon numbers, so the draw below runs with icons
	// that cannot be found.
	GUIListBoxSetSpriteBank(l, GUIEnvironmentAddEmptySpriteBankByPath(env, path("icons")));
	GUIElementDraw(e);
	GUIListBoxRemoveItem(l, 0);
	EXPECT_EQ(GUIListBoxGetItemCount(l), 2u);
	// Clearing also has to drop the selection, which was 1 before.
	GUIListBoxClear(l);
	EXPECT_EQ(GUIListBoxGetItemCount(l), 0u);
	EXPECT_EQ(GUIListBoxGetSelected(l), -1);
}

// Checks a plain window under `parent`, a modal one under the root, the title bar buttons and the
// client area.
TEST_F(GuiControlFamilies, Window)
{
	const QelRecti r = R(20, 30, 320, 230);
	QelGUIWindow* w = GUIEnvironmentAddWindow(env, &r, false, L"title", parent, 43);
	QelGUIElement* e = reinterpret_cast<QelGUIElement*>(w);
	checkAdded(e, parent, 43, QEL_EGUIET_WINDOW, L"title", r);
	// A modal window is not put under the root directly: a modal screen is made in between, so the
	// root is found two steps up.
	QelGUIWindow* modal = GUIEnvironmentAddWindow(env, &r, true, nullptr, nullptr, -1);
	QelGUIElement* screen = GUIElementGetParent(reinterpret_cast<QelGUIElement*>(modal));
	EXPECT_EQ(GUIElementGetType(screen), QEL_EGUIET_MODAL_SCREEN);
	EXPECT_EQ(GUIElementGetParent(screen), root);

	QelGUIButton* close = GUIWindowGetCloseButton(w);
	ASSERT_NE(close, nullptr);
	EXPECT_NE(close, GUIWindowGetMinimizeButton(w));
	EXPECT_NE(GUIWindowGetMinimizeButton(w), GUIWindowGetMaximizeButton(w));
	EXPECT_EQ(GUIElementGetParent(reinterpret_cast<QelGUIElement*>(close)), e);
	// All three flags end up off, and the client area check below depends on that. The expected
	// size is the window's own, 320 - 20 = 300 by 230 - 30 = 200.
	checkFlags<QelGUIWindow>(w, {
		{GUIWindowSetDraggable, GUIWindowIsDraggable, true},
		{GUIWindowSetDrawTitlebar, GUIWindowGetDrawTitlebar, true},
		{GUIWindowSetDrawBackground, GUIWindowGetDrawBackground, true},
	});
	// without a background the client area is the whole window
	EXPECT_TRUE(same(GUIWindowGetClientRect(w), R(0, 0, 300, 200)));
}

// Covers both ways to add an image: from a texture with a position, and from a rectangle without a
// texture.
TEST_F(GuiControlFamilies, Image)
{
	QelDriver* driver = DeviceGetVideoDriver(device);
	const QelDimension2du size = {16, 8};
	QelTexture* t = DriverAddTextureBySize(driver, &size, path("pic.png"), QEL_COLOR_A8R8G8B8);
	const QelVector2di at = {7, 9};
	QelGUIImage* byTexture = GUIEnvironmentAddImageByTexture(env, t, &at, false, parent, 47, L"caption");
	QelGUIElement* e = reinterpret_cast<QelGUIElement*>(byTexture);
	EXPECT_EQ(GUIElementGetParent(e), parent);
	EXPECT_EQ(GUIElementGetID(e), 47);
	EXPECT_STREQ(GUIElementGetText(e), L"caption");
	EXPECT_EQ(GUIImageGetImage(byTexture), t);
	EXPECT_FALSE(GUIImageIsAlphaChannelUsed(byTexture));
	// This add operation takes no rectangle, so just the upper left corner is compared with the
	// position given.
	EXPECT_EQ(GUIElementGetRelativePosition(e).UpperLeftCorner.X, 7);
	EXPECT_EQ(GUIElementGetRelativePosition(e).UpperLeftCorner.Y, 9);

	const QelRecti r = R(2, 4, 42, 84);
	QelGUIImage* img = GUIEnvironmentAddImage(env, &r, nullptr, 53, L"empty", true);
	checkAdded(reinterpret_cast<QelGUIElement*>(img), root, 53, QEL_EGUIET_IMAGE, L"empty", r);
	// No texture was passed, so the image starts empty until one is set.
	EXPECT_EQ(GUIImageGetImage(img), nullptr);
	GUIImageSetImage(img, t);
	EXPECT_EQ(GUIImageGetImage(img), t);
	GUIImageSetColor(img, 0x80FF4020u);
	EXPECT_EQ(GUIImageGetColor(img), 0x80FF4020u);
	// Alpha use starts on because the second image was added with true; the first was added with
	// false.
	checkFlags<QelGUIImage>(img, {
		{GUIImageSetUseAlphaChannel, GUIImageIsAlphaChannelUsed, true},
		{GUIImageSetScaleImage, GUIImageIsImageScaled, false},
	});
}

// Checks the button flags of a message box through its saved attributes, and the modal variant
// with no message.
TEST_F(GuiControlFamilies, MessageBox)
{
	// Two non-adjacent bits are set, so the saved file must show cancel and no as present, okay
	// and yes as absent.
	QelGUIWindow* box = GUIEnvironmentAddMessageBox(env, L"caption", L"message", false, 2 | 8, parent, 59, nullptr);
	QelGUIElement* e = reinterpret_cast<QelGUIElement*>(box);
	ASSERT_NE(box, nullptr);
	EXPECT_EQ(GUIElementGetParent(e), parent);
	EXPECT_EQ(GUIElementGetID(e), 59);
	EXPECT_EQ(GUIElementGetType(e), QEL_EGUIET_MESSAGE_BOX);
	EXPECT_STREQ(GUIElementGetText(e), L"caption");
	const std::string file = saved(e);
	EXPECT_TRUE(has(file, "OkayButton", "false"));
	EXPECT_TRUE(has(file, "CancelButton", "true"));
	EXPECT_TRUE(has(file, "YesButton", "false"));
	EXPECT_TRUE(has(file, "NoButton", "true"));
	EXPECT_TRUE(has(file, "MessageText", "message"));
	QelGUIWindow* modal = GUIEnvironmentAddMessageBox(env, L"m", nullptr, true, 1, nullptr, -1, nullptr);
	QelGUIElement* screen = GUIElementGetParent(reinterpret_cast<QelGUIElement*>(modal));
	EXPECT_EQ(GUIElementGetType(screen), QEL_EGUIET_MODAL_SCREEN);
	EXPECT_EQ(GUIElementGetParent(screen), root);
}

// A spin box wraps an edit box, so text and border are checked on that inner control and the
// numbers on the outer one.
TEST_F(GuiControlFamilies, SpinBox)
{
	const QelRecti r = R(8, 6, 108, 36);
	QelGUISpinBox* s = GUIEnvironmentAddSpinBox(env, L"3", &r, false, parent, 61);
	QelGUIElement* e = reinterpret_cast<QelGUIElement*>(s);
	ASSERT_NE(s, nullptr);
	EXPECT_EQ(GUIElementGetParent(e), parent);
	EXPECT_EQ(GUIElementGetID(e), 61);
	EXPECT_EQ(GUIElementGetType(e), QEL_EGUIET_SPIN_BOX);
	QelGUIEditBox* edit = GUISpinBoxGetEditBox(s);
	ASSERT_NE(edit, nullptr);
	EXPECT_EQ(GUIElementGetParent(reinterpret_cast<QelGUIElement*>(edit)), e);
	EXPECT_TRUE(has(saved(reinterpret_cast<QelGUIElement*>(edit)), "Border", "false"));
	// The number is read from the text given to the add call.
	EXPECT_EQ(GUISpinBoxGetValue(s), 3.f);
	QelGUISpinBox* top = GUIEnvironmentAddSpinBox(env, L"", &r, true, nullptr, -1);
	EXPECT_EQ(GUIElementGetParent(reinterpret_cast<QelGUIElement*>(top)), root);

	GUISpinBoxSetDecimalPlaces(s, 2);
	// The fractions used from here on are exact in binary, so comparing floats for equality is
	// sound.
	GUISpinBoxSetRange(s, -1.25f, 9.5f);
	EXPECT_EQ(GUISpinBoxGetMin(s), -1.25f);
	EXPECT_EQ(GUISpinBoxGetMax(s), 9.5f);
	GUISpinBoxSetStepSize(s, 0.75f);
	EXPECT_EQ(GUISpinBoxGetStepSize(s), 0.75f);
	// Lies inside the range and is a whole number of 0.75 steps. With two decimal places the edit
	// box has to show it as 4.50.
	GUISpinBoxSetValue(s, 4.5f);
	EXPECT_EQ(GUISpinBoxGetValue(s), 4.5f);
	EXPECT_STREQ(GUIElementGetText(reinterpret_cast<QelGUIElement*>(edit)), L"4.50");
}
