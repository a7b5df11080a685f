// A pop-up menu of items with command ids, check marks, separators and sub-menus; the menu bar
// along the top of a window shares its operations.
#ifndef QEL_I_GUI_CONTEXT_MENU_H_INCLUDED
#define QEL_I_GUI_CONTEXT_MENU_H_INCLUDED

#include "gui/IGUIElement.h"

namespace qel
{
namespace gui
{

//! What a context menu does when it loses the focus (bits: 1 remove, 2 hide).
enum ECONTEXT_MENU_CLOSE : s32
{
	ECMC_IGNORE = 0,
	ECMC_REMOVE = 1,
	ECMC_HIDE = 2
};

class IGUIContextMenu : public IGUIElement
{
public:
	IGUIContextMenu(EGUIElementType type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
		const core::rect<s32>& rectangle)
		: IGUIElement(type, environment, parent, id, rectangle)
	{
	}

	//! What happens when the menu loses the focus.
	virtual void setCloseHandling(ECONTEXT_MENU_CLOSE onClose) = 0;
	virtual ECONTEXT_MENU_CLOSE getCloseHandling() const = 0;

	virtual u32 getItemCount() const = 0;

	//! Appends an item; its index. With hasSubMenu the item opens an empty sub-menu.
	virtual u32 addItem(const wchar_t* text, s32 commandId = -1, bool enabled = true, bool hasSubMenu = false,
		bool checked = false, bool autoChecking = false) = 0;

	//! Inserts an item before idx (at the end when past it); its index.
	virtual u32 insertItem(u32 idx, const wchar_t* text, s32 commandId = -1, bool enabled = true,
		bool hasSubMenu = false, bool checked = false, bool autoChecking = false) = 0;

	//! The first item from idxStartSearch on with that command id, or -1.
	virtual s32 findItemWithCommandId(s32 commandId, u32 idxStartSearch = 0) const = 0;

	//! Appends a separator line.
	virtual void addSeparator() = 0;

	//! The text of an item, or null out of range.
	virtual const wchar_t* getItemText(u32 idx) const = 0;
	virtual void setItemText(u32 idx, const wchar_t* text) = 0;

	//! Disabled items are drawn grey and cannot be chosen; false out of range.
	virtual bool isItemEnabled(u32 idx) const = 0;
	virtual void setItemEnabled(u32 idx, bool enabled) = 0;

	//! The check mark of an item; false out of range.
	virtual void setItemChecked(u32 idx, bool enabled) = 0;
	virtual bool isItemChecked(u32 idx) const = 0;

	//! Removes an item and its sub-menu; out of range does nothing.
	virtual void removeItem(u32 idx) = 0;
	virtual void removeAllItems() = 0;

	//! The item last highlighted or chosen, or -1.
	virtual s32 getSelectedItem() const = 0;

	//! The command id of an item; -1 out of range.
	virtual s32 getItemCommandId(u32 idx) const = 0;
	virtual void setItemCommandId(u32 idx, s32 id) = 0;

	//! The sub-menu an item opens, or null.
	virtual IGUIContextMenu* getSubMenu(u32 idx) const = 0;

	//! An auto-checking item toggles its check mark when chosen.
	virtual void setItemAutoChecking(u32 idx, bool autoChecking) = 0;
	virtual bool getItemAutoChecking(u32 idx) const = 0;

	//! The element told about chosen items and closing instead of the parent (null: the parent).
	virtual void setEventParent(IGUIElement* parent) = 0;
};

} // end namespace gui
} // end namespace qel

#endif
