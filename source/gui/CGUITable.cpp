// The table control.
//
// Sections: columns; rows; cells; layout and scrolling; input; drawing; attributes.
#include "gui/CGUITable.h"
#include "gui/CGUIScrollBar.h"
#include "gui/IGUIFont.h"
#include "gui/guiControls.h"

#include <algorithm>
#include <vector>

namespace qel
{
namespace gui
{
namespace
{
//! Room for the ordering arrow right of a header's caption.
const s32 ArrowPad = 15;
//! Distance from a column's border within which a press starts a resize.
const s32 BorderGrab = 2;
} // end anonymous namespace

CGUITable::CGUITable(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
	bool clip, bool drawBack, bool moveOverSelect)
	: IGUITable(environment, parent, id, rectangle), Font(0), VerticalScrollBar(0), HorizontalScrollBar(0),
	  ItemHeight(0), TotalItemHeight(0), TotalItemWidth(0), Selected(-1), SelectedAtMouseDown(-1), ActiveColumn(-1),
	  CurrentOrdering(EGOM_NONE), CellWidthPadding(5), CellHeightPadding(2),
	  DrawFlags(EGTDF_ROWS | EGTDF_COLUMNS | EGTDF_ACTIVE_ROW), ResizedColumn(-1), ResizeStartX(0),
	  ResizeStartWidth(0), PressedHeader(-1), Selecting(false), Clip(clip), DrawBack(drawBack),
	  MoveOverSelect(moveOverSelect), ResizableColumns(true)
{
	setDebugName("CGUITable");
	VerticalScrollBar = CGUIScrollBar::createInner(false, Environment, this, core::rect<s32>(0, 0, 16, 100));
	HorizontalScrollBar = CGUIScrollBar::createInner(true, Environment, this, core::rect<s32>(0, 0, 100, 16));
	setTabStop(true);
	setTabOrder(-1);
	// Must come before recalculate(), which takes the row height from the font.
	Font = skinOf(Environment) ? skinOf(Environment)->getFont() : 0;
	recalculate();
}

CGUITable::~CGUITable()
{
	// The table keeps its own reference to each bar from construction until here.
	VerticalScrollBar->drop();
	HorizontalScrollBar->drop();
}

// Fetches the skin's font and measures everything again if it is not the one used last time.
// draw() calls this before it reads any rectangle, so a change of font or skin takes effect at the
// next drawing.
IGUIFont* CGUITable::currentFont()
{
	IGUISkin* skin = skinOf(Environment);
	IGUIFont* font = skin ? skin->getFont() : 0;
	if (font != Font)
	{
		Font = font;
		recalculate();
	}
	return font;
}

// --- columns ----------------------------------------------------------------------------------

u32 CGUITable::getMinimumColumnWidth() const
{
	// Room for the padding on both sides and four pixels more: a padding of 5 gives 14.
	return (u32)(2 * core::max_(CellWidthPadding, 0) + 4);
}

// Inserts the column at the index, or appends it if the index is negative or past the end. A null
// caption counts as empty.
void CGUITable::addColumn(const wchar_t* caption, s32 columnIndex)
{
	Column column;
	column.Name = caption ? caption : L"";
	const s32 textWidth = Font ? (s32)Font->getDimension(column.Name.c_str()).Width : 0;
	// Caption, padding on both sides and room for the arrow: a caption 40 wide with padding 5
	// gives 40 + 10 + 15 = 65.
	column.Width = (u32)core::max_((s64)textWidth + 2 * CellWidthPadding + ArrowPad, (s64)getMinimumColumnWidth());
	const u32 index = (columnIndex < 0 || columnIndex >= (s32)Columns.size()) ? Columns.size() : (u32)columnIndex;
	Columns.insert(column, index);
	// Each row needs one cell per column in the same order, so existing rows get an empty cell at
	// the same index.
	for (u32 r = 0; r < Rows.size(); ++r)
		Rows[r].Items.insert(Cell(), index);
	// The active column keeps its identity when a column is inserted at or before it.
	if (ActiveColumn >= (s32)index)
		++ActiveColumn;
	recalculateWidths();
}

void CGUITable::removeColumn(u32 columnIndex)
{
	if (columnIndex >= Columns.size())
		return;
	Columns.erase(columnIndex);
	for (u32 r = 0; r < Rows.size(); ++r)
		Rows[r].Items.erase(columnIndex);
	// The ordering belongs to the active column and goes with it; for a column further right only
	// the index moves down.
	if (ActiveColumn == (s32)columnIndex)
	{
		ActiveColumn = -1;
		CurrentOrdering = EGOM_NONE;
	}
	else if (ActiveColumn > (s32)columnIndex)
		--ActiveColumn;
	// A resize or header press in progress is dropped, because its index may now name another
	// column.
	if (ResizedColumn >= 0 || PressedHeader >= 0)
		ResizedColumn = PressedHeader = -1;
	recalculateWidths();
}

// An index of -1 clears the active column and its ordering and returns true; other indices out of
// range return false. With doOrder the column's own mode picks the direction and the rows are
// sorted at once. Without it the rows stay as they are.
bool CGUITable::setActiveColumn(s32 columnIndex, bool doOrder)
{
	if (columnIndex < -1 || columnIndex >= (s32)Columns.size())
		return false;
	if (columnIndex < 0)
	{
		ActiveColumn = -1;
		CurrentOrdering = EGOM_NONE;
		return true;
	}
	if (doOrder)
	{
		switch (Columns[columnIndex].OrderingMode)
		{
		case EGCO_ASCENDING:
			CurrentOrdering = EGOM_ASCENDING;
			break;
		case EGCO_DESCENDING:
			CurrentOrdering = EGOM_DESCENDING;
			break;
		case EGCO_FLIP_ASCENDING_DESCENDING:
			// Needs the old ActiveColumn, so the assignment has to wait until after the switch.
			// Repeated clicks on one header give ascending, descending, ascending; a click on
			// another header starts with ascending.
			CurrentOrdering = (ActiveColumn == columnIndex && CurrentOrdering == EGOM_ASCENDING) ? EGOM_DESCENDING
																								: EGOM_ASCENDING;
			break;
		default:
			// custom ordering is the host's business
			CurrentOrdering = EGOM_NONE;
			break;
		}
		// Set before orderRows(), which records the direction only for the active column.
		ActiveColumn = columnIndex;
		if (CurrentOrdering != EGOM_NONE)
			orderRows(columnIndex, CurrentOrdering);
	}
	else
	{
		// The known direction says nothing about a different column, so it is forgotten.
		if (ActiveColumn != columnIndex)
			CurrentOrdering = EGOM_NONE;
		ActiveColumn = columnIndex;
	}
	return true;
}

void CGUITable::setColumnWidth(u32 columnIndex, u32 width)
{
	if (columnIndex >= Columns.size())
		return;
	// bounded so the total width stays an s32
	Columns[columnIndex].Width = core::clamp(width, getMinimumColumnWidth(), (u32)(1 << 20));
	recalculateWidths();
}

u32 CGUITable::getColumnWidth(u32 columnIndex) const
{
	return columnIndex < Columns.size() ? Columns[columnIndex].Width : 0;
}

void CGUITable::setColumnOrdering(u32 columnIndex, EGUI_COLUMN_ORDERING mode)
{
	if (columnIndex < Columns.size() && mode >= 0 && mode < EGCO_COUNT)
		Columns[columnIndex].OrderingMode = mode;
}

// --- rows -------------------------------------------------------------------------------------

void CGUITable::setSelected(s32 index)
{
	// An index out of range clears the selection. No event is sent: the table's notifications all
	// come from OnEvent().
	Selected = (index >= 0 && index < (s32)Rows.size()) ? index : -1;
	scrollToSelected();
}

// Inserts an empty row and returns the index it really got, as positions past the end are cut to
// an append.
u32 CGUITable::addRow(u32 rowIndex)
{
	rowIndex = core::min_(rowIndex, Rows.size());
	Row row;
	// One cell per existing column, the rule the column methods maintain too.
	row.Items.setUsed(Columns.size());
	for (u32 c = 0; c < Columns.size(); ++c)
		row.Items[c] = Cell();
	Rows.insert(row, rowIndex);
	// Indices at or after the new row move up to stay on the same row: with row 2 selected, an
	// insert at 2 makes it 3.
	if (Selected >= (s32)rowIndex)
		++Selected;
	if (SelectedAtMouseDown >= (s32)rowIndex)
		++SelectedAtMouseDown;
	recalculateHeights();
	return rowIndex;
}

// An index past the end is ignored. Removing the selected row clears the selection rather than
// passing it to a neighbour, and rows below it shift the stored indices down.
void CGUITable::removeRow(u32 rowIndex)
{
	if (rowIndex >= Rows.size())
		return;
	Rows.erase(rowIndex);
	if (Selected == (s32)rowIndex)
		Selected = -1;
	else if (Selected > (s32)rowIndex)
		--Selected;
	if (SelectedAtMouseDown == (s32)rowIndex)
		SelectedAtMouseDown = -1;
	else if (SelectedAtMouseDown > (s32)rowIndex)
		--SelectedAtMouseDown;
	recalculateHeights();
}

// Removes the rows but keeps the columns along with their widths and ordering.
void CGUITable::clearRows()
{
	Rows.clear();
	Selected = SelectedAtMouseDown = -1;
	VerticalScrollBar->setPos(0);
	recalculateHeights();
}

void CGUITable::swapRows(u32 rowIndexA, u32 rowIndexB)
{
	if (rowIndexA >= Rows.size() || rowIndexB >= Rows.size() || rowIndexA == rowIndexB)
		return;
	// Exchanges the cell arrays without copying cells. The selection then follows the content to
	// its new index.
	Rows[rowIndexA].Items.swap(Rows[rowIndexB].Items);
	if (Selected == (s32)rowIndexA)
		Selected = (s32)rowIndexB;
	else if (Selected == (s32)rowIndexB)
		Selected = (s32)rowIndexA;
}

// Sorts the rows by the text of one column. A negative column means the active one, and EGOM_NONE
// means the direction now in force if that column is active. With no direction left to use, the
// rows stay untouched.
void CGUITable::orderRows(s32 columnIndex, EGUI_ORDERING_MODE mode)
{
	if (columnIndex < 0)
		columnIndex = ActiveColumn;
	if (columnIndex < 0 || columnIndex >= (s32)Columns.size())
		return;
	if (mode == EGOM_NONE)
		mode = columnIndex == ActiveColumn ? CurrentOrdering : EGOM_NONE;
	if (mode != EGOM_ASCENDING && mode != EGOM_DESCENDING)
		return;
	// Row indices are sorted first and the rows are moved once afterwards. For the texts c, a, b
	// the ascending order becomes 1, 2, 0.
	std::vector<u32> order(Rows.size());
	for (u32 i = 0; i < order.size(); ++i)
		order[i] = i;
	const u32 c = (u32)columnIndex;
	const bool ascending = mode == EGOM_ASCENDING;
	// Stable, so rows with equal text keep their relative order. Descending swaps the operands
	// instead of reversing the result, which would turn equal rows round as well.
	std::stable_sort(order.begin(), order.end(), [&](u32 a, u32 b) {
		const core::stringw& ta = Rows[a].Items[c].Text;
		const core::stringw& tb = Rows[b].Items[c].Text;
		return ascending ? ta < tb : tb < ta;
	});
	core::array<Row> sorted;
	sorted.reallocate(Rows.size());
	s32 newSelected = -1;
	for (u32 i = 0; i < order.size(); ++i)
	{
		sorted.pushBack(Row());
		// Swapping moves the cells over and leaves the old row empty, so no text is copied.
		sorted.getLast().Items.swap(Rows[order[i]].Items);
		// order[i] is the old index of the row now at i. In the example above, a selected row 0 is
		// found at i = 2.
		if ((s32)order[i] == Selected)
			newSelected = (s32)i;
	}
	Rows.swap(sorted);
	Selected = newSelected;
	// The row index stored at the press has no meaning in the new order.
	SelectedAtMouseDown = -1;
	// CurrentOrdering describes the active column, so sorting by another one leaves it alone.
	if (columnIndex == ActiveColumn)
		CurrentOrdering = mode;
}

// --- cells ------------------------------------------------------------------------------------

CGUITable::Cell* CGUITable::cellAt(u32 rowIndex, u32 columnIndex)
{
	// Gives 0 for a cell that does not exist; the cell setters rely on this and ignore such calls.
	// The pointer must not be kept, since adding or removing rows or columns can move the cells.
	return (rowIndex < Rows.size() && columnIndex < Rows[rowIndex].Items.size()) ? &Rows[rowIndex].Items[columnIndex]
																				 : 0;
}

const CGUITable::Cell* CGUITable::cellAt(u32 rowIndex, u32 columnIndex) const
{
	return (rowIndex < Rows.size() && columnIndex < Rows[rowIndex].Items.size()) ? &Rows[rowIndex].Items[columnIndex]
																				 : 0;
}

// Also returns the cell to the skin's text colour. The rows are not sorted again, even if the text
// is in the active column.
void CGUITable::setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text)
{
	if (Cell* cell = cellAt(rowIndex, columnIndex))
	{
		cell->Text = text ? text : L"";
		cell->IsOverrideColor = false;
	}
}

void CGUITable::setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text, video::SColor color)
{
	if (Cell* cell = cellAt(rowIndex, columnIndex))
	{
		cell->Text = text ? text : L"";
		cell->Color = color;
		cell->IsOverrideColor = true;
	}
}

// The pointer is only stored: the table does not free it and does not write it with the
// attributes.
void CGUITable::setCellData(u32 rowIndex, u32 columnIndex, void* data)
{
	if (Cell* cell = cellAt(rowIndex, columnIndex))
		cell->Data = data;
}

void CGUITable::setCellColor(u32 rowIndex, u32 columnIndex, video::SColor color)
{
	if (Cell* cell = cellAt(rowIndex, columnIndex))
	{
		cell->Color = color;
		cell->IsOverrideColor = true;
	}
}

// Returns 0 for a missing cell and an empty string for an empty one. The pointer refers to the
// cell's own text and does not outlive a change to it.
const wchar_t* CGUITable::getCellText(u32 rowIndex, u32 columnIndex) const
{
	const Cell* cell = cellAt(rowIndex, columnIndex);
	return cell ? cell->Text.c_str() : 0;
}

void* CGUITable::getCellData(u32 rowIndex, u32 columnIndex) const
{
	const Cell* cell = cellAt(rowIndex, columnIndex);
	return cell ? cell->Data : 0;
}

bool CGUITable::isCellColorOverridden(u32 rowIndex, u32 columnIndex) const
{
	const Cell* cell = cellAt(rowIndex, columnIndex);
	return cell && cell->IsOverrideColor;
}

// Returns the stored colour even when the cell is drawn in the skin's colour;
// isCellColorOverridden() tells which applies.
video::SColor CGUITable::getCellColor(u32 rowIndex, u32 columnIndex) const
{
	const Cell* cell = cellAt(rowIndex, columnIndex);
	return cell ? cell->Color : video::SColor(0);
}

void CGUITable::clear()
{
	Rows.clear();
	Columns.clear();
	// Every stored index would point at a row or column that is gone.
	Selected = SelectedAtMouseDown = ActiveColumn = ResizedColumn = PressedHeader = -1;
	CurrentOrdering = EGOM_NONE;
	Selecting = false;
	VerticalScrollBar->setPos(0);
	HorizontalScrollBar->setPos(0);
	recalculate();
}

// --- layout and scrolling ---------------------------------------------------------------------

void CGUITable::recalculate()
{
	recalculateHeights();
}

// Start of the layout chain: row height, total height, then the widths, and last the scroll bars.
// Changes to columns alone can enter at recalculateWidths().
void CGUITable::recalculateHeights()
{
	// A font height of 14 with padding 2 gives rows of 18. Without a font the height is 0, which
	// the code dividing by it has to check for.
	ItemHeight = Font ? (s32)Font->getDimension(L"A").Height + 2 * core::max_(CellHeightPadding, 0) : 0;
	// Multiplied in 64 bits and capped at half the s32 range, so later sums with positions have
	// room.
	TotalItemHeight = (s32)core::min_((s64)ItemHeight * Rows.size(), (s64)INT32_MAX / 2);
	recalculateWidths();
}

void CGUITable::recalculateWidths()
{
	s64 total = 0;
	for (u32 c = 0; c < Columns.size(); ++c)
		total += Columns[c].Width;
	TotalItemWidth = (s32)core::min_(total, (s64)INT32_MAX / 2);
	placeScrollBars();
}

// Decides which bars are needed and sets their places, ranges and steps. rowArea() reads the bars'
// visibility, so it is right only after this has run.
void CGUITable::placeScrollBars()
{
	IGUISkin* skin = skinOf(Environment);
	const s32 s = skin ? skin->getSize(EGDS_SCROLLBAR_SIZE) : 16;
	const s32 w = RelativeRect.getWidth(), h = RelativeRect.getHeight();
	// Each bar takes room from the other's view, so decide twice.
	bool vertical = false, horizontal = false;
	// Example with a table 202 by 202, rows of 20, bars of 16 and content 250 wide and 180 high.
	// The first pass finds 180 fits into 180 but 250 does not fit into 200. The second has only
	// 164 left for the rows, so the vertical bar is needed too.
	for (int pass = 0; pass < 2; ++pass)
	{
		vertical = TotalItemHeight > h - 2 - ItemHeight - (horizontal ? s : 0);
		horizontal = TotalItemWidth > w - 2 - (vertical ? s : 0);
	}
	const s32 viewHeight = core::max_(0, h - 2 - ItemHeight - (horizontal ? s : 0));
	const s32 viewWidth = core::max_(0, w - 2 - (vertical ? s : 0));
	VerticalScrollBar->setRelativePosition(
		core::rect<s32>(w - 1 - s, 1 + ItemHeight, w - 1, core::max_(1 + ItemHeight, h - 1 - (horizontal ? s : 0))));
	HorizontalScrollBar->setRelativePosition(
		core::rect<s32>(1, h - 1 - s, core::max_(1, w - 1 - (vertical ? s : 0)), h - 1));
	// The range is the part that does not fit: 180 of content in a view of 164 gives 16.
	VerticalScrollBar->setMax(core::max_(0, TotalItemHeight - viewHeight));
	VerticalScrollBar->setSmallStep(ItemHeight > 0 ? ItemHeight : 1);
	VerticalScrollBar->setLargeStep(core::max_(viewHeight, 1));
	VerticalScrollBar->setVisible(vertical);
	// Positions are subtracted even while a bar is hidden, so one left over would shift the
	// content with no way to scroll it back.
	if (!vertical)
		VerticalScrollBar->setPos(0);
	HorizontalScrollBar->setMax(core::max_(0, TotalItemWidth - viewWidth));
	HorizontalScrollBar->setSmallStep(10);
	HorizontalScrollBar->setLargeStep(core::max_(viewWidth, 1));
	HorizontalScrollBar->setVisible(horizontal);
	if (!horizontal)
		HorizontalScrollBar->setPos(0);
}

void CGUITable::updateAbsolutePosition()
{
	IGUITable::updateAbsolutePosition();
	// The bars do not exist until the constructor has made them.
	if (VerticalScrollBar)
		placeScrollBars();
}

// The header is as high as a row and spans the full inner width, including the part above the
// vertical bar.
core::rect<s32> CGUITable::headerArea() const
{
	core::rect<s32> r = AbsoluteRect;
	r.UpperLeftCorner.X += 1;
	r.UpperLeftCorner.Y += 1;
	r.LowerRightCorner.X -= 1;
	r.LowerRightCorner.Y = r.UpperLeftCorner.Y + ItemHeight;
	return r;
}

// The screen area for rows: inside the one-pixel border, below the header, and without the room
// taken by visible bars.
core::rect<s32> CGUITable::rowArea() const
{
	IGUISkin* skin = skinOf(Environment);
	const s32 s = skin ? skin->getSize(EGDS_SCROLLBAR_SIZE) : 16;
	core::rect<s32> r = AbsoluteRect;
	r.UpperLeftCorner.X += 1;
	r.UpperLeftCorner.Y += 1 + ItemHeight;
	r.LowerRightCorner.X -= 1 + (VerticalScrollBar->isVisible() ? s : 0);
	r.LowerRightCorner.Y -= 1 + (HorizontalScrollBar->isVisible() ? s : 0);
	return r;
}

// Takes a screen x and allows for horizontal scrolling. The right edge is exclusive: with the
// first column starting at 11 and 50 wide, x = 61 belongs to the second. Returns -1 beyond the
// last column.
s32 CGUITable::columnAt(s32 x) const
{
	s32 left = AbsoluteRect.UpperLeftCorner.X + 1 - HorizontalScrollBar->getPos();
	for (u32 c = 0; c < Columns.size(); ++c)
	{
		const s32 right = left + (s32)Columns[c].Width;
		if (x >= left && x < right)
			return (s32)c;
		left = right;
	}
	return -1;
}

// Returns the column whose right border lies within BorderGrab pixels of x: a border at 61 is
// caught from 59 to 63. Where two borders are that close, the left one wins.
s32 CGUITable::borderAt(s32 x) const
{
	s32 right = AbsoluteRect.UpperLeftCorner.X + 1 - HorizontalScrollBar->getPos();
	for (u32 c = 0; c < Columns.size(); ++c)
	{
		right += (s32)Columns[c].Width;
		if (x >= right - BorderGrab && x <= right + BorderGrab)
			return (s32)c;
	}
	return -1;
}

// Returns -1 outside the row area and below the last row. With the area starting at 30, a scroll
// position of 40 and rows of 20, y = 35 gives (5 + 40) / 20 = 2.
s32 CGUITable::rowAt(s32 y) const
{
	const core::rect<s32> area = rowArea();
	if (ItemHeight <= 0 || y < area.UpperLeftCorner.Y || y >= area.LowerRightCorner.Y)
		return -1;
	const s32 row = (y - area.UpperLeftCorner.Y + VerticalScrollBar->getPos()) / ItemHeight;
	return row < (s32)Rows.size() ? row : -1;
}

// A y below the last row clears the selection.
void CGUITable::selectAt(s32 y)
{
	Selected = rowAt(y);
	scrollToSelected();
}

// Scrolls by the least amount that shows the whole selected row. With rows of 20, a view of 100
// and position 0, row 6 starts at 120 and ends at 140, so the position becomes 40.
void CGUITable::scrollToSelected()
{
	if (Selected < 0 || ItemHeight <= 0)
		return;
	const s32 view = rowArea().getHeight();
	const s32 top = Selected * ItemHeight - VerticalScrollBar->getPos();
	if (top < 0)
		VerticalScrollBar->setPos(VerticalScrollBar->getPos() + top);
	else if (top + ItemHeight > view)
		VerticalScrollBar->setPos(VerticalScrollBar->getPos() + top + ItemHeight - view);
}

// --- input ------------------------------------------------------------------------------------

bool CGUITable::OnEvent(const SEvent& event)
{
	// A disabled table leaves the event to the base class.
	if (!isEnabled())
		return IGUIElement::OnEvent(event);

	switch (event.type)
	{
	case EVENT_GUI:
		// Nothing to update here: drawing and hit tests read the bars' positions when they need
		// them.
		if ((event.gui.caller == VerticalScrollBar || event.gui.caller == HorizontalScrollBar)
			&& event.gui.kind == GUI_SCROLLBAR_CHANGED)
			return true;
		// The release of the button may go elsewhere once the focus is lost, so a drag, resize or
		// header press ends here. The event still goes on to the base class.
		if (event.gui.caller == this && event.gui.kind == GUI_FOCUS_LOST)
		{
			Selecting = false;
			ResizedColumn = PressedHeader = -1;
		}
		break;
	case EVENT_KEY:
	{
		const EKEY_CODE k = event.key.key;
		if (event.key.pressedDown
			&& (k == KEY_DOWN || k == KEY_UP || k == KEY_HOME || k == KEY_END || k == KEY_NEXT || k == KEY_PRIOR))
		{
			const s32 old = Selected;
			// The number of whole rows in view, at least 1 so that the page keys move even in a
			// very low table.
			const s32 page = ItemHeight > 0 ? core::max_(1, rowArea().getHeight() / ItemHeight) : 1;
			s32 next = Selected;
			switch (k)
			{
			case KEY_DOWN:
				next = Selected + 1;
				break;
			case KEY_UP:
				// With nothing selected both Up and Down start at the first row.
				next = Selected < 0 ? 0 : Selected - 1;
				break;
			case KEY_HOME:
				next = 0;
				break;
			case KEY_END:
				next = (s32)Rows.size() - 1;
				break;
			case KEY_NEXT:
				next = Selected + page;
				break;
			default:
				next = Selected - page;
				break;
			}
			// Steps past either end stop there: with 10 rows, row 8 and a page of 4, 12 becomes 9.
			// An empty table gets -1.
			setSelected(Rows.size() ? core::clamp(next, 0, (s32)Rows.size() - 1) : -1);
			if (Selected != old)
				notifyParent(this, GUI_TABLE_CHANGED);
			return true;
		}
		// Acts on release, so a key held down does not repeat the notification.
		if (!event.key.pressedDown && (k == KEY_RETURN || k == KEY_SPACE))
		{
			if (Selected >= 0)
				notifyParent(this, GUI_TABLE_SELECTED_AGAIN);
			return true;
		}
		break;
	}
	case EVENT_MOUSE:
	{
		const core::position2di p(event.mouse.x, event.mouse.y);
		switch (event.mouse.kind)
		{
		case MOUSE_WHEEL:
			// Moves one row per event; only the sign of the wheel value counts.
			VerticalScrollBar->setPos(
				VerticalScrollBar->getPos() + (event.mouse.wheel < 0 ? 1 : -1) * core::max_(ItemHeight, 1));
			return true;
		case MOUSE_LEFT_DOWN:
		{
			if (Environment->hasFocus(this) && !AbsoluteClippingRect.isPointInside(p))
				break;
			if (headerArea().isPointInside(p))
			{
				// The border is tried first, so a press close to it resizes the column and does
				// not count as a click on the header.
				const s32 border = ResizableColumns ? borderAt(p.X) : -1;
				if (border >= 0)
				{
					ResizedColumn = border;
					ResizeStartX = p.X;
					// The width at the start is kept because each move computes from it. Adding up
					// single steps would drift once the width has been held at its minimum.
					ResizeStartWidth = (s32)Columns[border].Width;
				}
				else
					PressedHeader = columnAt(p.X);
				return true;
			}
			Selecting = true;
			// The selection before this press, with which the release decides between a change and
			// a repeated selection.
			SelectedAtMouseDown = Selected;
			selectAt(p.Y);
			return true;
		}
		case MOUSE_MOVED:
			if (ResizedColumn >= 0)
			{
				// A press at x = 100 on a column 80 wide gives 110 at x = 130. At x = 0 the sum is
				// -20, which is raised to 0 before the unsigned cast and then to the minimum
				// width.
				setColumnWidth((u32)ResizedColumn, (u32)core::max_(0, ResizeStartWidth + p.X - ResizeStartX));
				return true;
			}
			if ((Selecting || MoveOverSelect) && rowArea().isPointInside(p))
			{
				const s32 old = Selected;
				selectAt(p.Y);
				// hovering selects on its own only when the table follows the mouse
				if (!Selecting && Selected != old)
					notifyParent(this, GUI_TABLE_CHANGED);
				return true;
			}
			break;
		case MOUSE_LEFT_UP:
		{
			if (ResizedColumn >= 0)
			{
				// Cleared before the notification, so the parent finds the resize finished.
				ResizedColumn = -1;
				notifyParent(this, GUI_TABLE_HEADER_CHANGED);
				return true;
			}
			if (PressedHeader >= 0)
			{
				const s32 pressed = PressedHeader;
				PressedHeader = -1;
				// Counts as a click only if the button is released over the same header; otherwise
				// the press is dropped without effect.
				if (headerArea().isPointInside(p) && columnAt(p.X) == pressed)
				{
					setActiveColumn(pressed, true);
					notifyParent(this, GUI_TABLE_HEADER_CHANGED);
				}
				return true;
			}
			if (Selecting)
			{
				Selecting = false;
				if (rowArea().isPointInside(p))
					selectAt(p.Y);
				// While dragging, the changes were not reported, so one event sums them up here.
				// Releasing on empty space with nothing selected before sends none.
				if (Selected != SelectedAtMouseDown)
					notifyParent(this, GUI_TABLE_CHANGED);
				else if (Selected >= 0)
					notifyParent(this, GUI_TABLE_SELECTED_AGAIN);
				return true;
			}
			break;
		}
		default:
			break;
		}
		break;
	}
	default:
		break;
	}
	return IGUIElement::OnEvent(event);
}

// --- drawing ----------------------------------------------------------------------------------

void CGUITable::draw()
{
	if (!IsVisible)
		return;
	IGUISkin* skin = skinOf(Environment);
	if (!skin)
		return;
	// Fetched before any area is computed, since a new font changes the row height and the scroll
	// bars.
	IGUIFont* font = currentFont();

	skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_HIGH_LIGHT), true, DrawBack, AbsoluteRect,
		&AbsoluteClippingRect);

	core::rect<s32> rowsClip = rowArea();
	rowsClip.clipAgainst(AbsoluteClippingRect);
	core::rect<s32> headerClip = headerArea();
	// The header stops where the rows do, so it is not drawn above the vertical bar.
	if (VerticalScrollBar->isVisible())
		headerClip.LowerRightCorner.X = rowArea().LowerRightCorner.X;
	headerClip.clipAgainst(AbsoluteClippingRect);

	const s32 left0 = AbsoluteRect.UpperLeftCorner.X + 1 - HorizontalScrollBar->getPos();
	const s32 rowsTop = rowArea().UpperLeftCorner.Y - VerticalScrollBar->getPos();
	// Row backgrounds and lines end with the last column or at the visible edge, whichever comes
	// first.
	const s32 rowsRight = core::min_(left0 + TotalItemWidth, rowsClip.LowerRightCorner.X);
	const bool focused = Environment->hasFocus(this);

	if (font && ItemHeight > 0)
	{
		// Rows above the view are skipped: at position 45 with rows of 20, drawing starts with row
		// 2, whose top lies 5 pixels above the area. The loop stops at the first row below the
		// view.
		const s32 first = core::max_(0, VerticalScrollBar->getPos() / ItemHeight);
		for (s32 r = first; r < (s32)Rows.size(); ++r)
		{
			const s32 top = rowsTop + r * ItemHeight;
			if (top > rowsClip.LowerRightCorner.Y)
				break;
			const core::rect<s32> rowRect(left0, top, rowsRight, top + ItemHeight);
			const bool highlighted = r == Selected && (DrawFlags & EGTDF_ACTIVE_ROW);
			if (highlighted)
				skin->draw2DRectangle(this, skin->getColor(focused ? EGDC_HIGH_LIGHT : EGDC_3D_SHADOW), rowRect,
					&rowsClip);
			if (DrawFlags & EGTDF_ROWS)
				skin->draw2DRectangle(this, skin->getColor(EGDC_3D_SHADOW),
					core::rect<s32>(left0, top + ItemHeight - 1, rowsRight, top + ItemHeight), &rowsClip);
			s32 x = left0;
			for (u32 c = 0; c < Columns.size() && c < Rows[r].Items.size(); ++c)
			{
				const Cell& cell = Rows[r].Items[c];
				const s32 width = (s32)Columns[c].Width;
				core::rect<s32> textRect(x + CellWidthPadding, top, x + width - CellWidthPadding, top + ItemHeight);
				core::rect<s32> textClip = rowsClip;
				// With Clip set, text is cut at its own cell; without it, long text may run on
				// over the columns to the right.
				if (Clip)
				{
					core::rect<s32> cellClip(x, top, x + width, top + ItemHeight);
					cellClip.clipAgainst(rowsClip);
					textClip = cellClip;
				}
				else
					textRect.LowerRightCorner.X = rowsClip.LowerRightCorner.X;
				// A cell's own colour wins even in the highlighted row.
				const video::SColor colour = cell.IsOverrideColor
					? cell.Color
					: skin->getColor(highlighted && focused ? EGDC_HIGH_LIGHT_TEXT : EGDC_BUTTON_TEXT);
				// Columns scrolled out of view leave an empty clip rectangle and draw no text.
				if (textClip.isValid() && textClip.getArea() > 0)
					font->draw(cell.Text, textRect, colour, false, true, &textClip);
				x += width;
			}
		}
	}

	// column lines, then the header over them
	s32 x = left0;
	for (u32 c = 0; c < Columns.size(); ++c)
	{
		const s32 width = (s32)Columns[c].Width;
		// The line takes the last pixel of the column and runs the full height of the row area,
		// also below the last row.
		if (DrawFlags & EGTDF_COLUMNS)
			skin->draw2DRectangle(this, skin->getColor(EGDC_3D_SHADOW),
				core::rect<s32>(x + width - 1, rowArea().UpperLeftCorner.Y, x + width, rowArea().LowerRightCorner.Y),
				&rowsClip);
		const core::rect<s32> header(x, headerArea().UpperLeftCorner.Y, x + width, headerArea().LowerRightCorner.Y);
		if ((s32)c == PressedHeader)
			skin->draw3DButtonPanePressed(this, header, &headerClip);
		else
			skin->draw3DButtonPaneStandard(this, header, &headerClip);
		if (font)
		{
			core::rect<s32> captionClip = header;
			captionClip.clipAgainst(headerClip);
			// The caption ends ArrowPad pixels before the border, so the ordering arrow has its
			// place free.
			const core::rect<s32> caption(x + CellWidthPadding, header.UpperLeftCorner.Y, x + width - ArrowPad,
				header.LowerRightCorner.Y);
			if (captionClip.isValid())
				font->draw(Columns[c].Name, caption,
					skin->getColor(isEnabled() ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT), false, true, &captionClip);
		}
		if ((s32)c == ActiveColumn && CurrentOrdering != EGOM_NONE)
			skin->drawIcon(this, CurrentOrdering == EGOM_ASCENDING ? EGDI_CURSOR_UP : EGDI_CURSOR_DOWN,
				core::position2di(x + width - ArrowPad / 2 - 1, header.getCenter().Y), 0, 0, false, &headerClip);
		x += width;
	}
	// the header beyond the last column
	if (x < headerClip.LowerRightCorner.X)
		skin->draw3DButtonPaneStandard(this,
			core::rect<s32>(x, headerArea().UpperLeftCorner.Y, headerClip.LowerRightCorner.X,
				headerArea().LowerRightCorner.Y),
			&headerClip);
	// Comes last, so that children such as the scroll bars are drawn over the table.
	IGUIElement::draw();
}

// --- attributes -------------------------------------------------------------------------------

namespace
{
// Builds the attribute name for one column: 2 and "width" give "Column2width". Reading and writing
// both use it, so a change here makes existing files unreadable.
core::stringc columnLabel(u32 c, const c8* what)
{
	core::stringc label("Column");
	label += c;
	label += what;
	return label;
}

// Builds names such as "Row0cell1text", again shared by reading and writing.
core::stringc cellLabel(u32 r, u32 c, const c8* what)
{
	core::stringc label("Row");
	label += r;
	label += "cell";
	label += c;
	label += what;
	return label;
}
} // end anonymous namespace

void CGUITable::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUITable::serializeAttributes(out, options);
	out->addInt("ColumnCount", (s32)Columns.size());
	for (u32 c = 0; c < Columns.size(); ++c)
	{
		out->addString(columnLabel(c, "name").c_str(), Columns[c].Name.c_str());
		out->addInt(columnLabel(c, "width").c_str(), (s32)Columns[c].Width);
		out->addEnum(columnLabel(c, "OrderingMode").c_str(), Columns[c].OrderingMode, GUIColumnOrderingNames);
	}
	// The rows are written in their present order. The selection, the scroll positions and the
	// cells' data pointers are not saved.
	out->addInt("RowCount", (s32)Rows.size());
	for (u32 r = 0; r < Rows.size(); ++r)
		for (u32 c = 0; c < Rows[r].Items.size(); ++c)
		{
			const Cell& cell = Rows[r].Items[c];
			out->addString(cellLabel(r, c, "text").c_str(), cell.Text.c_str());
			out->addColor(cellLabel(r, c, "color").c_str(), cell.Color);
			out->addBool(cellLabel(r, c, "IsOverrideColor").c_str(), cell.IsOverrideColor);
		}
	out->addBool("Clip", Clip);
	out->addBool("DrawBack", DrawBack);
	out->addBool("MoveOverSelect", MoveOverSelect);
	out->addBool("ResizableColumns", ResizableColumns);
	out->addInt("CellWidthPadding", CellWidthPadding);
	out->addInt("CellHeightPadding", CellHeightPadding);
	out->addInt("ActiveColumn", ActiveColumn);
	out->addEnum("CurrentOrdering", CurrentOrdering, GUIOrderingModeNames);
	out->addInt("DrawFlags", DrawFlags);
}

void CGUITable::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	// Loading replaces the content, so old columns and rows go before new ones are added.
	clear();
	IGUITable::deserializeAttributes(in, options);
	Clip = in->getAttributeAsBool("Clip");
	DrawBack = in->getAttributeAsBool("DrawBack");
	MoveOverSelect = in->getAttributeAsBool("MoveOverSelect");
	ResizableColumns = in->getAttributeAsBool("ResizableColumns");
	// paddings beyond a screen's size are nonsense from a hostile file
	CellWidthPadding = core::clamp(in->getAttributeAsInt("CellWidthPadding"), 0, 1000);
	CellHeightPadding = core::clamp(in->getAttributeAsInt("CellHeightPadding"), 0, 1000);
	DrawFlags = in->getAttributeAsInt("DrawFlags");
	// The columns read below take their minimum width from the padding, so the paddings have to be
	// in place first.
	recalculateHeights();

	// A file holds three attributes per column and per cell: counts beyond that add nothing.
	const s64 available = (s64)in->getAttributeCount();
	// Limits the loop by what the file can hold: 30 attributes allow at most 10 columns, whatever
	// ColumnCount says.
	const s32 columns = (s32)core::clamp((s64)in->getAttributeAsInt("ColumnCount"), (s64)0, available / 3);
	for (s32 c = 0; c < columns; ++c)
	{
		// Stops at the first gap, so the index c is also the index of the column just appended.
		if (!in->existsAttribute(columnLabel((u32)c, "name").c_str()))
			break;
		addColumn(in->getAttributeAsStringW(columnLabel((u32)c, "name").c_str()).c_str());
		// Replaces the width addColumn() derived from the caption. A negative number becomes 0 and
		// is then raised to the minimum.
		setColumnWidth((u32)c, (u32)core::max_(0, in->getAttributeAsInt(columnLabel((u32)c, "width").c_str())));
		const s32 mode = in->getAttributeAsEnumeration(columnLabel((u32)c, "OrderingMode").c_str(),
			GUIColumnOrderingNames);
		setColumnOrdering((u32)c, (mode >= 0 && mode < EGCO_COUNT) ? (EGUI_COLUMN_ORDERING)mode : EGCO_NONE);
	}
	// At least one column is assumed, which avoids a division by zero. With two columns a row
	// takes 6 attributes, so 60 attributes allow at most 10 rows.
	const s64 perRow = 3 * core::max_((s64)Columns.size(), (s64)1);
	const s32 rows = (s32)core::clamp((s64)in->getAttributeAsInt("RowCount"), (s64)0, available / perRow);
	for (s32 r = 0; r < rows; ++r)
	{
		addRow((u32)r);
		for (u32 c = 0; c < Columns.size(); ++c)
		{
			Cell& cell = Rows[(u32)r].Items[c];
			cell.Text = in->getAttributeAsStringW(cellLabel((u32)r, c, "text").c_str());
			cell.Color = in->getAttributeAsColor(cellLabel((u32)r, c, "color").c_str());
			cell.IsOverrideColor = in->getAttributeAsBool(cellLabel((u32)r, c, "IsOverrideColor").c_str());
		}
	}
	const s32 active = in->existsAttribute("ActiveColumn") ? in->getAttributeAsInt("ActiveColumn") : -1;
	// Set directly and not through setActiveColumn(), so loading neither sorts the rows nor flips
	// the direction; they were saved in the order they had.
	ActiveColumn = (active >= 0 && active < (s32)Columns.size()) ? active : -1;
	const s32 ordering = in->getAttributeAsEnumeration("CurrentOrdering", GUIOrderingModeNames);
	// A direction without an active column would mean nothing, so it falls back to EGOM_NONE, as
	// does a value out of range.
	CurrentOrdering = (ActiveColumn >= 0 && ordering >= 0 && ordering < EGOM_COUNT) ? (EGUI_ORDERING_MODE)ordering
																					  : EGOM_NONE;
}

} // end namespace gui
} // end namespace qel
