// A grid of texts under a row of column headers: rows can be selected, columns resized by
// dragging the header's borders and the rows ordered by clicking a header.
#ifndef QEL_I_GUI_TABLE_H_INCLUDED
#define QEL_I_GUI_TABLE_H_INCLUDED

#include "gui/IGUIElement.h"
#include "video/SColor.h"

namespace qel
{
namespace gui
{

//! What clicking a column's header does to the ordering of the rows.
enum EGUI_COLUMN_ORDERING : s32
{
	//! nothing
	EGCO_NONE = 0,
	//! only GUI_TABLE_HEADER_CHANGED; the host orders the rows itself
	EGCO_CUSTOM,
	//! rows ascending by the column's text
	EGCO_ASCENDING,
	//! rows descending by the column's text
	EGCO_DESCENDING,
	//! ascending, then descending on each further click
	EGCO_FLIP_ASCENDING_DESCENDING,
	EGCO_COUNT
};

//! Names of the column ordering modes in GUI files.
const c8* const GUIColumnOrderingNames[] = {"none", "custom", "ascend", "descend", "ascend_descend", 0};

//! How the rows are ordered now.
enum EGUI_ORDERING_MODE : s32
{
	EGOM_NONE = 0,
	EGOM_ASCENDING,
	EGOM_DESCENDING,
	EGOM_COUNT
};

//! Names of the ordering modes in GUI files.
const c8* const GUIOrderingModeNames[] = {"none", "ascending", "descending", 0};

//! What the table draws besides its texts (bits).
enum EGUI_TABLE_DRAW_FLAGS : s32
{
	//! lines between the rows
	EGTDF_ROWS = 1,
	//! lines between the columns
	EGTDF_COLUMNS = 2,
	//! the selected row highlighted
	EGTDF_ACTIVE_ROW = 4,
	EGTDF_COUNT
};

class IGUITable : public IGUIElement
{
public:
	IGUITable(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_TABLE, environment, parent, id, rectangle)
	{
	}

	//! Inserts a column before columnIndex (appended when it is negative or past the end).
	virtual void addColumn(const wchar_t* caption, s32 columnIndex = -1) = 0;
	//! Removes a column and its cells; out of range does nothing.
	virtual void removeColumn(u32 columnIndex) = 0;
	virtual s32 getColumnCount() const = 0;
	//! Makes a column (or -1 for none) the active one; with doOrder the rows are ordered as its
	//! ordering mode says. False when the index is out of range.
	virtual bool setActiveColumn(s32 columnIndex, bool doOrder = false) = 0;
	//! The active column, or -1.
	virtual s32 getActiveColumn() const = 0;
	virtual EGUI_ORDERING_MODE getActiveColumnOrdering() const = 0;
	//! A column's width in pixels, at least the smallest width a column keeps.
	virtual void setColumnWidth(u32 columnIndex, u32 width) = 0;
	//! 0 out of range.
	virtual u32 getColumnWidth(u32 columnIndex) const = 0;
	//! Whether dragging a border between headers resizes the column left of it.
	virtual void setResizableColumns(bool resizable) = 0;
	virtual bool hasResizableColumns() const = 0;
	virtual void setColumnOrdering(u32 columnIndex, EGUI_COLUMN_ORDERING mode) = 0;
	//! The selected row, or -1.
	virtual s32 getSelected() const = 0;
	//! Selects a row; out of range selects none.
	virtual void setSelected(s32 index) = 0;
	virtual s32 getRowCount() const = 0;
	//! Inserts an empty row before rowIndex (appended past the end); its index.
	virtual u32 addRow(u32 rowIndex) = 0;
	//! Removes a row; out of range does nothing. The selection follows its row.
	virtual void removeRow(u32 rowIndex) = 0;
	virtual void clearRows() = 0;
	//! Exchanges two rows; out of range does nothing. The selection follows its row.
	virtual void swapRows(u32 rowIndexA, u32 rowIndexB) = 0;
	//! Orders the rows by a column's texts (-1: the active column); EGOM_NONE uses the current
	//! ordering. The order is stable and the selection follows its row.
	virtual void orderRows(s32 columnIndex = -1, EGUI_ORDERING_MODE mode = EGOM_NONE) = 0;
	//! A cell's text in the skin's colour; out of range does nothing.
	virtual void setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text) = 0;
	//! A cell's text in its own colour.
	virtual void setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text, video::SColor color) = 0;
	//! A pointer the host keeps with a cell; the table never uses it.
	virtual void setCellData(u32 rowIndex, u32 columnIndex, void* data) = 0;
	//! Gives the cell's text its own colour.
	virtual void setCellColor(u32 rowIndex, u32 columnIndex, video::SColor color) = 0;
	//! Null out of range.
	virtual const wchar_t* getCellText(u32 rowIndex, u32 columnIndex) const = 0;
	//! Null out of range.
	virtual void* getCellData(u32 rowIndex, u32 columnIndex) const = 0;
	//! Removes every row and column.
	virtual void clear() = 0;
	//! EGUI_TABLE_DRAW_FLAGS bits.
	virtual void setDrawFlags(s32 flags) = 0;
	virtual s32 getDrawFlags() const = 0;
};

} // end namespace gui
} // end namespace qel

#endif
