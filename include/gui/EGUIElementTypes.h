// Type codes of GUI elements and the names GUI files use for them.
#ifndef QEL_E_GUI_ELEMENT_TYPES_H_INCLUDED
#define QEL_E_GUI_ELEMENT_TYPES_H_INCLUDED

#include "qelTypes.h"

namespace qel
{
namespace gui
{

//! The kind of an element; EGUIET_ELEMENT stands for any kind the library does not know.
enum EGUIElementType : s32
{
	EGUIET_BUTTON = 0,
	EGUIET_CHECK_BOX,
	EGUIET_COMBO_BOX,
	EGUIET_CONTEXT_MENU,
	EGUIET_MENU,
	EGUIET_EDIT_BOX,
	EGUIET_FILE_OPEN_DIALOG,
	EGUIET_COLOR_SELECT_DIALOG,
	EGUIET_IN_OUT_FADER,
	EGUIET_IMAGE,
	EGUIET_LIST_BOX,
	EGUIET_MESH_VIEWER,
	EGUIET_MESSAGE_BOX,
	EGUIET_MODAL_SCREEN,
	EGUIET_SCROLL_BAR,
	EGUIET_SPIN_BOX,
	EGUIET_STATIC_TEXT,
	EGUIET_TAB,
	EGUIET_TAB_CONTROL,
	EGUIET_TABLE,
	EGUIET_TOOL_BAR,
	EGUIET_TREE_VIEW,
	EGUIET_WINDOW,
	EGUIET_ELEMENT,
	EGUIET_ROOT,
	EGUIET_COUNT
};

//! Names of the element types, in code order, ended by a null entry.
const c8* const GUIElementTypeNames[] = {"button", "checkBox", "comboBox", "contextMenu", "menu", "editBox",
	"fileOpenDialog", "colorSelectDialog", "inOutFader", "image", "listBox", "meshViewer", "messageBox",
	"modalScreen", "scrollBar", "spinBox", "staticText", "tab", "tabControl", "table", "toolBar", "treeview",
	"window", "element", "root", 0};
static_assert(sizeof(GUIElementTypeNames) / sizeof(GUIElementTypeNames[0]) == EGUIET_COUNT + 1,
	"one name per element type");

} // end namespace gui
} // end namespace qel

#endif
