// The context menu: a pop-up list of items that may open sub-menus (context menus themselves).
// The menu bar (CGUIMenu) derives from it and lays the same items out in a row.
#ifndef QEL_C_GUI_CONTEXT_MENU_H_INCLUDED
#define QEL_C_GUI_CONTEXT_MENU_H_INCLUDED

#include "gui/IGUIContextMenu.h"
#include "core/qelArray.h"
#include "video/SColor.h"

namespace qel
{
namespace gui
{
class IGUIFont;
class IGUISkin;

class CGUIContextMenu : public IGUIContextMenu
{
public:
	//! allowFocus false makes the menu refuse the focus (sub-menus: their top menu keeps it).
	CGUIContextMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
		bool allowFocus = true, EGUIElementType type = EGUIET_CONTEXT_MENU);
	~CGUIContextMenu() override;

	bool OnEvent(const SEvent& event) override;
	void draw() override;
	void setVisible(bool visible) override;

	void setCloseHandling(ECONTEXT_MENU_CLOSE onClose) override { CloseHandling = onClose; }
	ECONTEXT_MENU_CLOSE getCloseHandling() const override { return CloseHandling; }
	u32 getItemCount() const override { return Items.size(); }
	u32 addItem(const wchar_t* text, s32 commandId = -1, bool enabled = true, bool hasSubMenu = false,
		bool checked = false, bool autoChecking = false) override;
	u32 insertItem(u32 idx, const wchar_t* text, s32 commandId = -1, bool enabled = true, bool hasSubMenu = false,
		bool checked = false, bool autoChecking = false) override;
	s32 findItemWithCommandId(s32 commandId, u32 idxStartSearch = 0) const override;
	void addSeparator() override;
	const wchar_t* getItemText(u32 idx) const override;
	void setItemText(u32 idx, const wchar_t* text) override;
	bool isItemEnabled(u32 idx) const override;
	void setItemEnabled(u32 idx, bool enabled) override;
	void setItemChecked(u32 idx, bool enabled) override;
	bool isItemChecked(u32 idx) const override;
	void removeItem(u32 idx) override;
	void removeAllItems() override;
	s32 getSelectedItem() const override { return HighLighted; }
	s32 getItemCommandId(u32 idx) const override;
	void setItemCommandId(u32 idx, s32 id) override;
	IGUIContextMenu* getSubMenu(u32 idx) const override;
	void setItemAutoChecking(u32 idx, bool autoChecking) override;
	bool getItemAutoChecking(u32 idx) const override;
	void setEventParent(IGUIElement* parent) override;

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	//! Makes menu the sub-menu of an item (held; null removes it); the old one is removed.
	void setSubMenu(u32 idx, CGUIContextMenu* menu);

	//! The item's rectangle on the screen.
	virtual core::rect<s32> getItemRect(u32 idx) const;

	// Steps of the menu logic, shared with the menu bar and used on sub-menus.
	//! Sizes the items and the menu, and places the sub-menus beside their items.
	virtual void recalculateSize();
	//! Where the sub-menu of an item opens, relative to this menu.
	virtual core::position2di subMenuPosition(u32 idx, const core::dimension2di& size) const;
	//! The keys of a focused menu; true when handled.
	virtual bool handleKey(const SEvent& event);

	//! Chooses the item at a point in this menu or its open sub-menus: 0 nothing, 1 an item
	//! was chosen, 2 a sub-menu was opened.
	u32 sendClick(const core::position2di& p);
	//! Highlights the item under p in this menu or its open sub-menus; true when one is.
	bool highlight(const core::position2di& p, bool canOpenSubMenu);
	//! Toggles an auto-checking item and tells the event parent it was chosen.
	void chooseItem(u32 idx);
	void openSubMenu(u32 idx);
	void closeAllSubMenus();
	//! After a choice: closes the sub-menus and gives the focus up.
	void closeAfterChoice();
	//! The innermost open menu of the chain that starts here.
	CGUIContextMenu* deepestOpen();
	//! Highlights the next (step 1) or previous (-1) item that can be chosen, wrapping.
	void moveHighlight(s32 step);
	//! Activates the highlighted item by key: opens its sub-menu or chooses it; true when chosen.
	bool activateHighlighted();
	//! Whether an item can be highlighted by key and chosen.
	bool selectable(u32 idx) const;
	//! Where the menu's events go: the event parent, else the parent.
	IGUIElement* eventTarget() const { return EventParent ? EventParent : Parent; }
	IGUIFont* menuFont() const;
	//! The text colour of an item: grey when disabled, the highlight text colour when lit.
	video::SColor itemTextColor(IGUISkin* skin, u32 idx, bool lit) const;
	//! Whether a focus-lost event of this menu hands the focus to an element outside it.
	bool focusLeaves(const SEvent& event) const;

protected:
	struct Item
	{
		core::stringw Text;
		bool IsSeparator = false;
		bool Enabled = true;
		bool Checked = false;
		bool AutoChecking = false;
		s32 CommandId = -1;
		//! Size and offset (down the menu, or along the bar) of the item.
		core::dimension2du Dim;
		s32 Pos = 0;
		CGUIContextMenu* SubMenu = 0;
	};

	core::array<Item> Items;
	s32 HighLighted;
	u32 ChangeTime;
	IGUIElement* EventParent;
	ECONTEXT_MENU_CLOSE CloseHandling;
	bool AllowFocus;
};

} // end namespace gui
} // end namespace qel

#endif
