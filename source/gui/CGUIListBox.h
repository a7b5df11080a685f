// The list box control.
#ifndef QEL_C_GUI_LIST_BOX_H_INCLUDED
#define QEL_C_GUI_LIST_BOX_H_INCLUDED

#include "gui/IGUIListBox.h"
#include "core/qelArray.h"

namespace qel
{
namespace gui
{
// Keeps a list of text rows, each with an icon number and colours of its own, and tracks the
// chosen row by its index. The plain getters and setters work on the stored members right here,
// while the calls that change rows are only declared. Row sizes, scroll range and selection all
// describe the same item array, so a change to that array has to leave them in step with it.
class IGUIFont;
class IGUIScrollBar;

class CGUIListBox : public IGUIListBox
{
public:
	CGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
		bool drawBack = false, bool moveOverSelect = false);
	~CGUIListBox() override;

	bool OnEvent(const SEvent& event) override;
	void draw() override;
	void updateAbsolutePosition() override;

	u32 getItemCount() const override { return Items.size(); }
	const wchar_t* getListItem(u32 id) const override;
	// Passes -1 as the icon, the same value a fresh Item starts with.
	u32 addItem(const wchar_t* text) override { return addItem(text, -1); }
	u32 addItem(const wchar_t* text, s32 icon) override;
	void removeItem(u32 index) override;
	s32 getItemAt(s32 xpos, s32 ypos) const override;
	s32 getIcon(u32 index) const override;
	void setSpriteBank(IGUISpriteBank* bank) override;
	void clear() override;
	s32 getSelected() const override { return Selected; }
	void setSelected(s32 index) override;
	void setSelected(const wchar_t* item) override;
	// Only the flag changes here; the view does not move during the call.
	void setAutoScrollEnabled(bool scroll) override { AutoScroll = scroll; }
	bool isAutoScrollEnabled() const override { return AutoScroll; }
	void setItemOverrideColor(u32 index, video::SColor color) override;
	void setItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType, video::SColor color) override;
	void clearItemOverrideColor(u32 index) override;
	void clearItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) override;
	bool hasItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const override;
	video::SColor getItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const override;
	video::SColor getItemDefaultColor(EGUI_LISTBOX_COLOR colorType) const override;
	void setItem(u32 index, const wchar_t* text, s32 icon) override;
	s32 insertItem(u32 index, const wchar_t* text, s32 icon) override;
	void swapItems(u32 index1, u32 index2) override;
	void setItemHeight(s32 height) override;
	void setDrawBackground(bool draw) override { DrawBack = draw; }

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	// Hands out the member pointer without taking a reference, so a caller that keeps it needs a
	// grab of its own.
	IGUIScrollBar* getScrollBar() const { return ScrollBar; }
	s32 getItemHeight() const { return ItemHeight; }

private:
	// UseColor and Color run in parallel, both indexed by EGUI_LISTBOX_COLOR. UseColor starts all
	// false, so an entry of Color counts only once its flag is set.
	struct Item
	{
		core::stringw Text;
		s32 Icon = -1;
		bool UseColor[EGUI_LBC_COUNT] = {};
		video::SColor Color[EGUI_LBC_COUNT];
	};

	//! Item heights, the scroll bar's range and the view after a change of items or size.
	void recalculateItemHeight();
	void recalculateScrollPos();
	//! Selects the item at a height on the screen.
	void selectAt(s32 ypos);
	//! The skin's default font, followed when it changes.
	IGUIFont* currentFont();

	// Public indices are positions in this array, so inserting or removing a row shifts the index
	// of those behind it.
	core::array<Item> Items;
	// Signed, unlike the u32 row indices, so comparing it with a row index or the item count takes
	// a cast.
	s32 Selected;
	s32 SelectedAtMouseDown;
	s32 ItemHeight;
	s32 ItemHeightOverride;
	s32 TotalItemHeight;
	s32 ItemsIconWidth;
	IGUIFont* Font;
	IGUISpriteBank* IconBank;
	IGUIScrollBar* ScrollBar;
	u32 SelectTime;
	u32 LastKeyTime;
	core::stringw KeyBuffer;
	bool Selecting;
	bool DrawBack;
	bool MoveOverSelect;
	bool AutoScroll;
};

} // end namespace gui
} // end namespace qel

#endif
