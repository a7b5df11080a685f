// The combo box control: the selected item's text and a button that drops a list box down.
#ifndef QEL_C_GUI_COMBO_BOX_H_INCLUDED
#define QEL_C_GUI_COMBO_BOX_H_INCLUDED

#include "gui/IGUIComboBox.h"
#include "core/qelArray.h"

namespace qel
{
namespace gui
{
class IGUIButton;
class IGUIListBox;

class CGUIComboBox : public IGUIComboBox
{
public:
	CGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
	~CGUIComboBox() override;

	bool OnEvent(const SEvent& event) override;
	void draw() override;

	u32 getItemCount() const override { return Items.size(); }
	const wchar_t* getItem(u32 idx) const override;
	u32 getItemData(u32 idx) const override;
	s32 getIndexForItemData(u32 data) const override;
	u32 addItem(const wchar_t* text, u32 data = 0) override;
	void removeItem(u32 idx) override;
	void clear() override;
	s32 getSelected() const override { return Selected; }
	void setSelected(s32 idx) override;
	void setTextAlignment(EGUIAlignment horizontal, EGUIAlignment vertical) override;
	void setMaxSelectionRows(u32 max) override;
	u32 getMaxSelectionRows() const override { return MaxSelectionRows; }

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	//! The open list, or null.
	IGUIListBox* getListBox() const { return ListBox; }
	IGUIButton* getListButton() const { return ListButton; }

private:
	struct Item
	{
		core::stringw Name;
		u32 Data = 0;
	};

	//! Opens the list, or closes it; refocus gives the focus back to the box when the list had it.
	void openCloseMenu(bool refocus = true);
	void closeList(bool refocus);
	//! Moves the selection to idx (clamped); notifies when it changed.
	void moveSelection(s32 idx);

	core::array<Item> Items;
	IGUIButton* ListButton;
	IGUIListBox* ListBox;
	s32 Selected;
	u32 MaxSelectionRows;
	EGUIAlignment HAlign;
	EGUIAlignment VAlign;
};

} // end namespace gui
} // end namespace qel

#endif
