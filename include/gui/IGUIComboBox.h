// A box showing one chosen item of a list that drops down below it.
#ifndef QEL_I_GUI_COMBO_BOX_H_INCLUDED
#define QEL_I_GUI_COMBO_BOX_H_INCLUDED

#include "gui/IGUIElement.h"

namespace qel
{
namespace gui
{

class IGUIComboBox : public IGUIElement
{
public:
	IGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_COMBO_BOX, environment, parent, id, rectangle)
	{
	}

	virtual u32 getItemCount() const = 0;

	//! The text of an item, or null out of range.
	virtual const wchar_t* getItem(u32 idx) const = 0;

	//! The data of an item; 0 out of range.
	virtual u32 getItemData(u32 idx) const = 0;

	//! The first item holding that data, or -1.
	virtual s32 getIndexForItemData(u32 data) const = 0;

	//! Appends an item with its data; its index.
	virtual u32 addItem(const wchar_t* text, u32 data = 0) = 0;

	//! Removes an item; out of range does nothing. The selection follows its item.
	virtual void removeItem(u32 idx) = 0;

	virtual void clear() = 0;

	//! The selected item, or -1.
	virtual s32 getSelected() const = 0;

	//! Selects an item; out of range selects none.
	virtual void setSelected(s32 idx) = 0;

	//! Where the selected text stands in the box.
	virtual void setTextAlignment(EGUIAlignment horizontal, EGUIAlignment vertical) = 0;

	//! The most rows the open list shows at once (at least 1).
	virtual void setMaxSelectionRows(u32 max) = 0;
	virtual u32 getMaxSelectionRows() const = 0;
};

} // end namespace gui
} // end namespace qel

#endif
