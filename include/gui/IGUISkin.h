// The look of the GUI: colours, sizes, default texts, icons and fonts, and the 3D panes every
// control draws with.
#ifndef QEL_I_GUI_SKIN_H_INCLUDED
#define QEL_I_GUI_SKIN_H_INCLUDED

#include "core/rect.h"
#include "gui/EGUIAlignment.h"
#include "io/IAttributeExchangingObject.h"
#include "video/SColor.h"

namespace qel
{
namespace gui
{
class IGUIElement;
class IGUIFont;
class IGUISpriteBank;

//! Kinds of skin; gradients are on for the metallic and Tavrine kinds.
enum EGuiSkinType : s32
{
	EGST_WINDOWS_CLASSIC = 0,
	EGST_WINDOWS_METALLIC,
	EGST_TAVRINE,
	EGST_UNKNOWN,
	EGST_COUNT
};

//! Names of the skin kinds as the environment's attributes write them, ended by a null entry.
const c8* const GUISkinTypeNames[] = {"windowsClassic", "windowsMetallic", "tavrine", "unknown", 0};

enum EGuiDefaultColor : s32
{
	EGDC_3D_DARK_SHADOW = 0,
	EGDC_3D_SHADOW,
	EGDC_3D_FACE,
	EGDC_3D_HIGH_LIGHT,
	EGDC_3D_LIGHT,
	EGDC_ACTIVE_BORDER,
	EGDC_ACTIVE_CAPTION,
	EGDC_APP_WORKSPACE,
	EGDC_BUTTON_TEXT,
	EGDC_GRAY_TEXT,
	EGDC_HIGH_LIGHT,
	EGDC_HIGH_LIGHT_TEXT,
	EGDC_INACTIVE_BORDER,
	EGDC_INACTIVE_CAPTION,
	EGDC_TOOLTIP,
	EGDC_TOOLTIP_BACKGROUND,
	EGDC_SCROLLBAR,
	EGDC_WINDOW,
	EGDC_WINDOW_SYMBOL,
	EGDC_ICON,
	EGDC_ICON_HIGH_LIGHT,
	EGDC_GRAY_WINDOW_SYMBOL,
	EGDC_EDITABLE,
	EGDC_GRAY_EDITABLE,
	EGDC_FOCUSED_EDITABLE,
	EGDC_COUNT
};

//! Attribute keys of the colours, in index order.
const c8* const GUISkinColorNames[] = {"3DDarkShadow", "3DShadow", "3DFace", "3DHighlight", "3DLight",
	"ActiveBorder", "ActiveCaption", "AppWorkspace", "ButtonText", "GrayText", "Highlight", "HighlightText",
	"InactiveBorder", "InactiveCaption", "ToolTip", "ToolTipBackground", "ScrollBar", "Window", "WindowSymbol",
	"Icon", "IconHighlight", "GrayWindowSymbol", "Editable", "GrayEditable", "FocusedEditable", 0};
static_assert(sizeof(GUISkinColorNames) / sizeof(GUISkinColorNames[0]) == EGDC_COUNT + 1, "one key per colour");

enum EGuiDefaultSize : s32
{
	EGDS_SCROLLBAR_SIZE = 0,
	EGDS_MENU_HEIGHT,
	EGDS_WINDOW_BUTTON_WIDTH,
	EGDS_CHECK_BOX_WIDTH,
	EGDS_MESSAGE_BOX_WIDTH,
	EGDS_MESSAGE_BOX_HEIGHT,
	EGDS_BUTTON_WIDTH,
	EGDS_BUTTON_HEIGHT,
	EGDS_TEXT_DISTANCE_X,
	EGDS_TEXT_DISTANCE_Y,
	EGDS_TITLEBARTEXT_DISTANCE_X,
	EGDS_TITLEBARTEXT_DISTANCE_Y,
	EGDS_MESSAGE_BOX_GAP_SPACE,
	EGDS_MESSAGE_BOX_MIN_TEXT_WIDTH,
	EGDS_MESSAGE_BOX_MAX_TEXT_WIDTH,
	EGDS_MESSAGE_BOX_MIN_TEXT_HEIGHT,
	EGDS_MESSAGE_BOX_MAX_TEXT_HEIGHT,
	EGDS_BUTTON_PRESSED_IMAGE_OFFSET_X,
	EGDS_BUTTON_PRESSED_IMAGE_OFFSET_Y,
	EGDS_BUTTON_PRESSED_TEXT_OFFSET_X,
	EGDS_BUTTON_PRESSED_TEXT_OFFSET_Y,
	EGDS_COUNT
};

//! Attribute keys of the sizes, in index order.
const c8* const GUISkinSizeNames[] = {"ScrollBarSize", "MenuHeight", "WindowButtonWidth", "CheckBoxWidth",
	"MessageBoxWidth", "MessageBoxHeight", "ButtonWidth", "ButtonHeight", "TextDistanceX", "TextDistanceY",
	"TitleBarTextX", "TitleBarTextY", "MessageBoxGapSpace", "MessageBoxMinTextWidth", "MessageBoxMaxTextWidth",
	"MessageBoxMinTextHeight", "MessageBoxMaxTextHeight", "ButtonPressedImageOffsetX",
	"ButtonPressedImageOffsetY", "ButtonPressedTextOffsetX", "ButtonPressedTextOffsetY", 0};
static_assert(sizeof(GUISkinSizeNames) / sizeof(GUISkinSizeNames[0]) == EGDS_COUNT + 1, "one key per size");

enum EGuiDefaultText : s32
{
	EGDT_MSG_BOX_OK = 0,
	EGDT_MSG_BOX_CANCEL,
	EGDT_MSG_BOX_YES,
	EGDT_MSG_BOX_NO,
	EGDT_WINDOW_CLOSE,
	EGDT_WINDOW_MAXIMIZE,
	EGDT_WINDOW_MINIMIZE,
	EGDT_WINDOW_RESTORE,
	EGDT_COUNT
};

//! Attribute keys of the default texts, in index order.
const c8* const GUISkinTextNames[] = {"MessageBoxOkay", "MessageBoxCancel", "MessageBoxYes", "MessageBoxNo",
	"WindowButtonClose", "WindowButtonMaximize", "WindowButtonMinimize", "WindowButtonRestore", 0};
static_assert(sizeof(GUISkinTextNames) / sizeof(GUISkinTextNames[0]) == EGDT_COUNT + 1, "one key per text");

enum EGuiDefaultIcon : s32
{
	EGDI_WINDOW_MAXIMIZE = 0,
	EGDI_WINDOW_RESTORE,
	EGDI_WINDOW_CLOSE,
	EGDI_WINDOW_MINIMIZE,
	EGDI_WINDOW_RESIZE,
	EGDI_CURSOR_UP,
	EGDI_CURSOR_DOWN,
	EGDI_CURSOR_LEFT,
	EGDI_CURSOR_RIGHT,
	EGDI_MENU_MORE,
	EGDI_CHECK_BOX_CHECKED,
	EGDI_DROP_DOWN,
	EGDI_SMALL_CURSOR_UP,
	EGDI_SMALL_CURSOR_DOWN,
	EGDI_RADIO_BUTTON_CHECKED,
	EGDI_MORE_LEFT,
	EGDI_MORE_RIGHT,
	EGDI_MORE_UP,
	EGDI_MORE_DOWN,
	EGDI_EXPAND,
	EGDI_COLLAPSE,
	EGDI_FILE,
	EGDI_DIRECTORY,
	EGDI_COUNT
};

//! Attribute keys of the icons, in index order.
const c8* const GUISkinIconNames[] = {"windowMaximize", "windowRestore", "windowClose", "windowMinimize",
	"windowResize", "cursorUp", "cursorDown", "cursorLeft", "cursorRight", "menuMore", "checkBoxChecked",
	"dropDown", "smallCursorUp", "smallCursorDown", "radioButtonChecked", "moreLeft", "moreRight", "moreUp",
	"moreDown", "expand", "collapse", "file", "directory", 0};
static_assert(sizeof(GUISkinIconNames) / sizeof(GUISkinIconNames[0]) == EGDI_COUNT + 1, "one key per icon");

enum EGuiDefaultFont : s32
{
	EGDF_DEFAULT = 0,
	EGDF_BUTTON,
	EGDF_WINDOW,
	EGDF_MENU,
	EGDF_TOOLTIP,
	EGDF_COUNT
};

//! Names of the font slots, in index order.
const c8* const GUISkinFontNames[] = {"defaultFont", "buttonFont", "windowFont", "menuFont", "tooltipFont", 0};
static_assert(sizeof(GUISkinFontNames) / sizeof(GUISkinFontNames[0]) == EGDF_COUNT + 1, "one name per font slot");

class IGUISkin : virtual public io::IAttributeExchangingObject
{
public:
	//! A colour; out-of-range indices give transparent black.
	virtual video::SColor getColor(EGuiDefaultColor color) const = 0;
	virtual void setColor(EGuiDefaultColor which, video::SColor newColor) = 0;

	//! A size in pixels; 0 out of range.
	virtual s32 getSize(EGuiDefaultSize size) const = 0;

	//! A default text; out of range gives the first one.
	virtual const wchar_t* getDefaultText(EGuiDefaultText text) const = 0;
	virtual void setDefaultText(EGuiDefaultText which, const wchar_t* newText) = 0;

	virtual void setSize(EGuiDefaultSize which, s32 size) = 0;

	//! The font of a slot, or the default slot's when that slot is empty.
	virtual IGUIFont* getFont(EGuiDefaultFont which = EGDF_DEFAULT) const = 0;
	virtual void setFont(IGUIFont* font, EGuiDefaultFont which = EGDF_DEFAULT) = 0;

	//! The bank the icons are drawn from.
	virtual IGUISpriteBank* getSpriteBank() const = 0;
	virtual void setSpriteBank(IGUISpriteBank* bank) = 0;

	//! The sprite number of an icon; 0 out of range.
	virtual u32 getIcon(EGuiDefaultIcon icon) const = 0;
	virtual void setIcon(EGuiDefaultIcon icon, u32 index) = 0;

	//! A raised button.
	virtual void draw3DButtonPaneStandard(IGUIElement* element, const core::rect<s32>& rect,
		const core::rect<s32>* clip = 0) = 0;

	//! A pressed button.
	virtual void draw3DButtonPanePressed(IGUIElement* element, const core::rect<s32>& rect,
		const core::rect<s32>* clip = 0) = 0;

	//! A sunken pane (edit boxes, lists).
	virtual void draw3DSunkenPane(IGUIElement* element, video::SColor bgcolor, bool flat, bool fillBackGround,
		const core::rect<s32>& rect, const core::rect<s32>* clip = 0) = 0;

	//! A window's background; returns the title bar's rectangle. With clientArea given, nothing is
	//! drawn but the client rectangle is stored there.
	virtual core::rect<s32> draw3DWindowBackground(IGUIElement* element, bool drawTitleBar, video::SColor titleBarColor,
		const core::rect<s32>& rect, const core::rect<s32>* clip = 0, core::rect<s32>* checkClientArea = 0) = 0;

	//! A menu's pane.
	virtual void draw3DMenuPane(IGUIElement* element, const core::rect<s32>& rect, const core::rect<s32>* clip = 0) = 0;

	//! A tool bar's pane.
	virtual void draw3DToolBar(IGUIElement* element, const core::rect<s32>& rect, const core::rect<s32>* clip = 0) = 0;

	//! A tab's button.
	virtual void draw3DTabButton(IGUIElement* element, bool active, const core::rect<s32>& rect,
		const core::rect<s32>* clip = 0, EGUIAlignment alignment = EGUIA_UPPERLEFT) = 0;

	//! A tab control's body.
	virtual void draw3DTabBody(IGUIElement* element, bool border, bool background, const core::rect<s32>& rect,
		const core::rect<s32>* clip = 0, s32 tabHeight = -1, EGUIAlignment alignment = EGUIA_UPPERLEFT) = 0;

	//! An icon, centred on position, in the element's enabled or disabled colour.
	virtual void drawIcon(IGUIElement* element, EGuiDefaultIcon icon, const core::position2di position,
		u32 starttime = 0, u32 currenttime = 0, bool loop = false, const core::rect<s32>* clip = 0) = 0;

	//! A filled rectangle.
	virtual void draw2DRectangle(IGUIElement* element, const video::SColor& color, const core::rect<s32>& pos,
		const core::rect<s32>* clip = 0) = 0;

	//! The kind of skin.
	virtual EGuiSkinType getType() const { return EGST_UNKNOWN; }
};

} // end namespace gui
} // end namespace qel

#endif
