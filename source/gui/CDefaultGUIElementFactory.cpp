// The default element factory: makes each control by its type code or its name in GUI files.
// Controls are made with a placeholder rectangle; a file's attributes set the real one.
#include "gui/CDefaultGUIElementFactory.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIStaticText.h"
#include "gui/IGUIButton.h"
#include "gui/IGUICheckBox.h"
#include "gui/IGUIScrollBar.h"
#include "gui/IGUIEditBox.h"
#include "gui/IGUIListBox.h"
#include "gui/IGUIWindow.h"
#include "gui/IGUIImage.h"
#include "gui/IGUISpinBox.h"
#include "gui/IGUIMeshViewer.h"
#include "gui/IGUIFileOpenDialog.h"
#include "gui/IGUITable.h"
#include "gui/IGUITreeView.h"
#include "gui/IGUIColorSelectDialog.h"
#include "gui/IGUIInOutFader.h"
#include "gui/IGUITabControl.h"
#include "gui/IGUIContextMenu.h"
#include "gui/IGUIToolBar.h"
#include "gui/IGUIComboBox.h"

#include <cstring>

namespace qel
{
namespace gui
{
namespace
{
// Turns an element type code, or a type name, into a live control by calling the matching add
// method of the environment. A name is first looked up in GUIElementTypeNames, where its position
// gives the type code, and then takes the same path as a code. A code without a case yields null.
// The listing methods read the same table, so its order and the type enum must stay in step.
const core::rect<s32> Placeholder(0, 0, 100, 100);

//! Dialogs and message boxes are made modal, unless a file already puts them on their modal screen: loading and
//! saving again must not stack a new screen each time.
bool modalUnlessOnScreen(const IGUIElement* parent)
{
	// A null parent counts as not being on a modal screen, and is tested first so that getType is
	// not called through it.
	return !parent || parent->getType() != EGUIET_MODAL_SCREEN;
}
}

CDefaultGUIElementFactory::CDefaultGUIElementFactory(IGUIEnvironment* env)
	: Environment(env)
{
	setDebugName("CDefaultGUIElementFactory");
}

IGUIElement* CDefaultGUIElementFactory::createElementOfType(EGUIElementType type, IGUIElement* parent)
{
	switch (type)
	{
	case EGUIET_MODAL_SCREEN:
		return Environment->addModalScreen(parent);
	case EGUIET_BUTTON:
		return Environment->addButton(Placeholder, parent);
	case EGUIET_CHECK_BOX:
		return Environment->addCheckBox(false, Placeholder, parent);
	case EGUIET_SCROLL_BAR:
		// Scroll bars, edit boxes and spin boxes start 100 by 20 instead of with the square
		// Placeholder.
		return Environment->addScrollBar(true, core::rect<s32>(0, 0, 100, 20), parent);
	case EGUIET_EDIT_BOX:
		return Environment->addEditBox(0, core::rect<s32>(0, 0, 100, 20), true, parent);
	case EGUIET_LIST_BOX:
		return Environment->addListBox(Placeholder, parent);
	case EGUIET_MESH_VIEWER:
		return Environment->addMeshViewer(Placeholder, parent);
	case EGUIET_FILE_OPEN_DIALOG:
		return Environment->addFileOpenDialog(0, modalUnlessOnScreen(parent), parent);
	case EGUIET_WINDOW:
		return Environment->addWindow(Placeholder, false, 0, parent);
	case EGUIET_IMAGE:
		return Environment->addImage(Placeholder, parent);
	case EGUIET_MESSAGE_BOX:
		return Environment->addMessageBox(0, 0, modalUnlessOnScreen(parent), 1, parent);
	case EGUIET_SPIN_BOX:
		return Environment->addSpinBox(0, core::rect<s32>(0, 0, 100, 20), true, parent);
	case EGUIET_STATIC_TEXT:
		return Environment->addStaticText(0, Placeholder, false, true, parent);
	case EGUIET_TABLE:
		return Environment->addTable(Placeholder, parent, -1, false);
	case EGUIET_TREE_VIEW:
		return Environment->addTreeView(Placeholder, parent, -1, false, true, false);
	case EGUIET_COLOR_SELECT_DIALOG:
		return Environment->addColorSelectDialog(0, modalUnlessOnScreen(parent), parent);
	case EGUIET_IN_OUT_FADER:
		return Environment->addInOutFader(0, parent);
	case EGUIET_TAB_CONTROL:
		return Environment->addTabControl(Placeholder, parent, false, true);
	case EGUIET_TAB:
		return Environment->addTab(Placeholder, parent);
	case EGUIET_CONTEXT_MENU:
		return Environment->addContextMenu(Placeholder, parent);
	case EGUIET_MENU:
		return Environment->addMenu(parent);
	case EGUIET_TOOL_BAR:
		return Environment->addToolBar(parent);
	case EGUIET_COMBO_BOX:
		return Environment->addComboBox(Placeholder, parent);
	default:
		// plain elements, the root and unknown codes are not made by this factory
		return 0;
	}
}

IGUIElement* CDefaultGUIElementFactory::createElementByName(const c8* typeName, IGUIElement* parent)
{
	// A null or unmatched name becomes EGUIET_ELEMENT, which has no case in createElementOfType,
	// so the caller gets null.
	return createElementOfType(getTypeFromName(typeName), parent);
}

s32 CDefaultGUIElementFactory::getCreatableTypeCount() const
{
	// This is the size of the type enum, not the number of cases above, so a caller walking the
	// indices must be ready for null from createElementOfType.
	return EGUIET_COUNT;
}

EGUIElementType CDefaultGUIElementFactory::getCreatableType(s32 index) const
{
	// Index and type code are the same number. An index below 0 or from EGUIET_COUNT up gives
	// EGUIET_ELEMENT instead of an enum value outside the range.
	return (index >= 0 && index < EGUIET_COUNT) ? (EGUIElementType)index : EGUIET_ELEMENT;
}

const c8* CDefaultGUIElementFactory::getCreatableTypeNameAt(s32 index) const
{
	// The range check keeps the read inside the name table; outside it the answer is null.
	return (index >= 0 && index < EGUIET_COUNT) ? GUIElementTypeNames[index] : 0;
}

const c8* CDefaultGUIElementFactory::getCreatableTypeName(EGUIElementType type) const
{
	// The enum value converts to the index, so a type out of range gets null from the check there.
	return getCreatableTypeNameAt(type);
}

EGUIElementType CDefaultGUIElementFactory::getTypeFromName(const c8* name) const
{
	// The search ends at the table's null entry, which must stay last. The comparison is
	// case-sensitive, and the position of the match is cast straight to the type.
	if (name)
		for (s32 i = 0; GUIElementTypeNames[i]; ++i)
			if (std::strcmp(name, GUIElementTypeNames[i]) == 0)
				return (EGUIElementType)i;
	return EGUIET_ELEMENT;
}

} // end namespace gui
} // end namespace qel
