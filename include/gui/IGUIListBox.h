// A list of texts with optional icons, one of which may be selected; scrolls when it is longer
// than the box.
#ifndef QEL_I_GUI_LIST_BOX_H_INCLUDED
#define QEL_I_GUI_LIST_BOX_H_INCLUDED

#include "gui/IGUIElement.h"
#include "video/SColor.h"

namespace qel
{
namespace gui
{
class IGUISpriteBank;

//! The colours an item of a list box may override.
enum EGUI_LISTBOX_COLOR : s32
{
	EGUI_LBC_TEXT = 0,
	EGUI_LBC_TEXT_HIGHLIGHT,
	EGUI_LBC_ICON,
	EGUI_LBC_ICON_HIGHLIGHT,
	EGUI_LBC_COUNT
};

class IGUIListBox : public IGUIElement
{
public:
	IGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_LIST_BOX, environment, parent, id, rectangle)
	{
	}

	virtual u32 getItemCount() const = 0;
	//! The text of an item, or null out of range.
	virtual const wchar_t* getListItem(u32 id) const = 0;
	//! Appends an item; its index.
	virtual u32 addItem(const wchar_t* text) = 0;
	//! Appends an item with a sprite of the list's bank; its index.
	virtual u32 addItem(const wchar_t* text, s32 icon) = 0;
	//! Removes an item; out of range does nothing. The selection follows its item.
	virtual void removeItem(u32 index) = 0;
	//! The item at a screen point, or -1.
	virtual s32 getItemAt(s32 xpos, s32 ypos) const = 0;
	//! The icon of an item, or -1.
	virtual s32 getIcon(u32 index) const = 0;
	//! The bank the icons come from (held).
	virtual void setSpriteBank(IGUISpriteBank* bank) = 0;
	virtual void clear() = 0;
	//! The selected item, or -1.
	virtual s32 getSelected() const = 0;
	//! Selects an item; out of range selects none.
	virtual void setSelected(s32 index) = 0;
	//! Selects the first item with that text, or none.
	virtual void setSelected(const wchar_t* item) = 0;
	//! Keep the selected item in view.
	virtual void setAutoScrollEnabled(bool scroll) = 0;
	virtual bool isAutoScrollEnabled() const = 0;
	//! Overrides every colour of an item.
	virtual void setItemOverrideColor(u32 index, video::SColor color) = 0;
	virtual void setItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType, video::SColor color) = 0;
	virtual void clearItemOverrideColor(u32 index) = 0;
	virtual void clearItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) = 0;
	virtual bool hasItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const = 0;
	//! The override colour, or 0 without one.
	virtual video::SColor getItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const = 0;
	//! The skin's colour for that kind.
	virtual video::SColor getItemDefaultColor(EGUI_LISTBOX_COLOR colorType) const = 0;
	//! Replaces an item's text and icon.
	virtual void setItem(u32 index, const wchar_t* text, s32 icon) = 0;
	//! Inserts an item before index (at the end when past it); its index.
	virtual s32 insertItem(u32 index, const wchar_t* text, s32 icon) = 0;
	//! Swaps two items; out of range does nothing.
	virtual void swapItems(u32 index1, u32 index2) = 0;
	//! The height of each item; 0 or less returns to the font's height.
	virtual void setItemHeight(s32 height) = 0;
	virtual void setDrawBackground(bool draw) = 0;
};

} // end namespace gui
} // end namespace qel

#endif
