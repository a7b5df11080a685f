// The table control.
#ifndef QEL_C_GUI_TABLE_H_INCLUDED
#define QEL_C_GUI_TABLE_H_INCLUDED

#include "gui/IGUITable.h"
#include "core/qelArray.h"
#include "core/qelString.h"

namespace qel
{
namespace gui
{
class IGUIFont;
class IGUIScrollBar;

class CGUITable : public IGUITable
{
public:
	CGUITable(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
		bool clip = true, bool drawBack = false, bool moveOverSelect = false);
	~CGUITable() override;

	void addColumn(const wchar_t* caption, s32 columnIndex = -1) override;
	void removeColumn(u32 columnIndex) override;
	s32 getColumnCount() const override { return (s32)Columns.size(); }
	bool setActiveColumn(s32 columnIndex, bool doOrder = false) override;
	s32 getActiveColumn() const override { return ActiveColumn; }
	EGUI_ORDERING_MODE getActiveColumnOrdering() const override { return CurrentOrdering; }
	void setColumnWidth(u32 columnIndex, u32 width) override;
	u32 getColumnWidth(u32 columnIndex) const override;
	void setResizableColumns(bool resizable) override { ResizableColumns = resizable; }
	bool hasResizableColumns() const override { return ResizableColumns; }
	void setColumnOrdering(u32 columnIndex, EGUI_COLUMN_ORDERING mode) override;
	s32 getSelected() const override { return Selected; }
	void setSelected(s32 index) override;
	s32 getRowCount() const override { return (s32)Rows.size(); }
	u32 addRow(u32 rowIndex) override;
	void removeRow(u32 rowIndex) override;
	void clearRows() override;
	void swapRows(u32 rowIndexA, u32 rowIndexB) override;
	void orderRows(s32 columnIndex = -1, EGUI_ORDERING_MODE mode = EGOM_NONE) override;
	void setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text) override;
	void setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text, video::SColor color) override;
	void setCellData(u32 rowIndex, u32 columnIndex, void* data) override;
	void setCellColor(u32 rowIndex, u32 columnIndex, video::SColor color) override;
	const wchar_t* getCellText(u32 rowIndex, u32 columnIndex) const override;
	void* getCellData(u32 rowIndex, u32 columnIndex) const override;
	void clear() override;
	void setDrawFlags(s32 flags) override { DrawFlags = flags; }
	s32 getDrawFlags() const override { return DrawFlags; }

	bool OnEvent(const SEvent& event) override;
	void draw() override;
	void updateAbsolutePosition() override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	//! Height of the header and of each row.
	s32 getItemHeight() const { return ItemHeight; }
	//! The narrowest a column can be made.
	u32 getMinimumColumnWidth() const;
	//! Whether a cell draws in its own colour, and that colour.
	bool isCellColorOverridden(u32 rowIndex, u32 columnIndex) const;
	video::SColor getCellColor(u32 rowIndex, u32 columnIndex) const;
	IGUIScrollBar* getVerticalScrollBar() const { return VerticalScrollBar; }
	IGUIScrollBar* getHorizontalScrollBar() const { return HorizontalScrollBar; }

private:
	struct Cell
	{
		core::stringw Text;
		video::SColor Color;
		bool IsOverrideColor = false;
		void* Data = 0;
	};
	struct Row
	{
		core::array<Cell> Items;
	};
	struct Column
	{
		core::stringw Name;
		u32 Width = 0;
		EGUI_COLUMN_ORDERING OrderingMode = EGCO_NONE;
	};

	Cell* cellAt(u32 rowIndex, u32 columnIndex);
	const Cell* cellAt(u32 rowIndex, u32 columnIndex) const;
	//! Row height, scroll bar ranges and placement after a change of content, font or size.
	void recalculate();
	void recalculateHeights();
	void recalculateWidths();
	void placeScrollBars();
	//! The area rows are drawn in (below the header, left of and above the scroll bars).
	core::rect<s32> rowArea() const;
	core::rect<s32> headerArea() const;
	//! The column whose header contains x, or -1.
	s32 columnAt(s32 x) const;
	//! The column whose right border x is near, or -1.
	s32 borderAt(s32 x) const;
	s32 rowAt(s32 y) const;
	//! Selects the row at a height on the screen (none outside the rows).
	void selectAt(s32 y);
	void scrollToSelected();
	IGUIFont* currentFont();

	core::array<Column> Columns;
	core::array<Row> Rows;
	IGUIFont* Font;
	IGUIScrollBar* VerticalScrollBar;
	IGUIScrollBar* HorizontalScrollBar;
	s32 ItemHeight;
	s32 TotalItemHeight;
	s32 TotalItemWidth;
	s32 Selected;
	s32 SelectedAtMouseDown;
	s32 ActiveColumn;
	EGUI_ORDERING_MODE CurrentOrdering;
	s32 CellWidthPadding;
	s32 CellHeightPadding;
	s32 DrawFlags;
	//! Column being resized by a drag, the mouse's x at its start and the width then.
	s32 ResizedColumn;
	s32 ResizeStartX;
	s32 ResizeStartWidth;
	//! Header pressed by the mouse, -1 for none.
	s32 PressedHeader;
	bool Selecting;
	bool Clip;
	bool DrawBack;
	bool MoveOverSelect;
	bool ResizableColumns;
};

} // end namespace gui
} // end namespace qel

#endif
