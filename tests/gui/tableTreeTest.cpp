// The table and the tree view driven through the environment: mouse and keys from tables of
// cases checked through the GUI events their parent receives and their state; rows, columns and
// nodes changed out of range or while selected; and both saved, loaded and saved again.
#include "controlSupport.h"
#include "gui/CGUITable.h"
#include "gui/CGUITreeView.h"
#include "gui/IGUIScrollBar.h"
#include "gui/IGUIImageList.h"
#include "io/CAttributes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace qel;
using namespace qel::gui;

namespace
{

// Fixture for both controls: sent() hands over the events the parent has received since the last
// call and empties the list, so a test calls it once to discard what building raised and again to
// check what its own steps raised. Coordinates are screen pixels, and the helpers below count from
// 11, one pixel inside the control's corner at 10.
struct TableTree : testing::Test, guitest::ControlFixture
{
	//! A 200 x 150 table at (10, 10) with three columns and the given rows of "name", "size" texts.
	CGUITable* makeTable(std::vector<std::pair<const wchar_t*, const wchar_t*>> rows = {
							 {L"pear", L"3"}, {L"apple", L"1"}, {L"fig", L"2"}})
	{
		CGUITable* t = static_cast<CGUITable*>(env->addTable(core::recti(10, 10, 210, 160), parent, 5, true));
		t->addColumn(L"Name");
		t->addColumn(L"Size");
		t->addColumn(L"Note");
		for (const auto& r : rows)
		{
			// addRow returns the index the row really got, and passing the row count appends, so
			// the rows keep the order of the list.
			const u32 i = t->addRow((u32)t->getRowCount());
			t->setCellText(i, 0, r.first);
			t->setCellText(i, 1, r.second);
		}
		// Drops whatever filling the table sent, so that the caller's next sent() covers only its
		// own steps.
		sent();
		return t;
	}
	//! The middle of row r and of the header, on screen.
	s32 rowY(CGUITable* t, s32 r) const { return 11 + t->getItemHeight() * (r + 1) + t->getItemHeight() / 2; }
	// The header takes the first item height below the border and row 0 starts one item height
	// lower: with a height of 20 the header's middle is 21 and row 0's is 41. Neither helper knows
	// of scrolling, so they hold only while the table is at the top.
	s32 headerY(CGUITable* t) const { return 11 + t->getItemHeight() / 2; }
	//! The x of column c's right border.
	s32 borderX(CGUITable* t, u32 c) const
	{
		// Sums the widths of columns 0 to c inclusive from the inner left edge: widths 60 and 50
		// give 71 for column 0 and 121 for column 1. The value goes stale as soon as a column is
		// resized, inserted or removed.
		s32 x = 11;
		for (u32 i = 0; i <= c; ++i)
			x += (s32)t->getColumnWidth(i);
		return x;
	}
	std::vector<std::wstring> column(CGUITable* t, u32 c) const
	{
		// Reads the rows from top to bottom, so one comparison checks the whole order. Column c
		// must exist: getCellText gives null outside the table, and a std::wstring cannot be built
		// from null.
		std::vector<std::wstring> out;
		for (s32 r = 0; r < t->getRowCount(); ++r)
			out.push_back(t->getCellText((u32)r, c));
		return out;
	}
};

//! The tree below node as "a(b c) d"; collapsed nodes marked "+".
std::wstring outline(const IGUITreeViewNode* node)
{
	// Children are listed even under a collapsed node, so a hidden subtree is still checked: b
	// closed over b1 between a and c gives "a b+(b1) c", and opening b gives "a b(b1) c". There is
	// one nested call per level, which suits shallow trees only.
	std::wstring out;
	for (const IGUITreeViewNode* n = node->getFirstChild(); n; n = n->getNextSibling())
	{
		if (!out.empty())
			out += L" ";
		out += n->getText();
		if (n->hasChildren())
			out += (n->getExpanded() ? L"(" : L"+(") + outline(n) + L")";
	}
	return out;
}

} // namespace

// --- table ------------------------------------------------------------------------------------

TEST_F(TableTree, TableSelectsRowsByMouseAndKeys)
{
	using Steps = std::function<void(TableTree&, CGUITable*)>;
	// One case is the steps on a fresh three-row table, the exact events the parent must hear in
	// order, and the row selected at the end, -1 for none. An empty event list is a demand too:
	// the steps must stay silent.
	struct Case
	{
		const char* name;
		Steps steps;
		std::vector<EGUIEventType> sent;
		s32 selected;
	} cases[] = {
		{"click", [](TableTree& f, CGUITable* t) { f.click(50, f.rowY(t, 1)); }, {GUI_TABLE_CHANGED}, 1},
		{"click twice", [](TableTree& f, CGUITable* t) { f.click(50, f.rowY(t, 2)); f.click(50, f.rowY(t, 2)); },
			{GUI_TABLE_CHANGED, GUI_TABLE_SELECTED_AGAIN}, 2},
		{"drag then release", [](TableTree& f, CGUITable* t) {
			// The held button passes over rows 0, 1 and 2, yet the parent is to hear of a single
			// change, and the row under the release is the one left selected.
			f.mouse(MOUSE_LEFT_DOWN, 50, f.rowY(t, 0));
			f.drag(50, f.rowY(t, 1));
			f.drag(50, f.rowY(t, 2));
			f.mouse(MOUSE_LEFT_UP, 50, f.rowY(t, 2));
		}, {GUI_TABLE_CHANGED}, 2},
		{"below the last row", [](TableTree& f, CGUITable* t) { f.click(50, f.rowY(t, 5)); }, {}, -1},
		{"moving without a button", [](TableTree& f, CGUITable* t) { f.drag(50, f.rowY(t, 1), false); }, {}, -1},
		{"down from none", [](TableTree& f, CGUITable* t) { f.env->setFocus(t); f.key(KEY_DOWN); },
			{GUI_TABLE_CHANGED}, 0},
		{"up at the first", [](TableTree& f, CGUITable* t) { t->setSelected(0); f.env->setFocus(t); f.key(KEY_UP); },
			{}, 0},
		{"end, home", [](TableTree& f, CGUITable* t) { f.env->setFocus(t); f.key(KEY_END); f.key(KEY_HOME); },
			{GUI_TABLE_CHANGED, GUI_TABLE_CHANGED}, 0},
		{"page down is clamped", [](TableTree& f, CGUITable* t) { f.env->setFocus(t); f.key(KEY_NEXT); },
			{GUI_TABLE_CHANGED}, 2},
		{"return released on a row", [](TableTree& f, CGUITable* t) {
			// setSelected from code sends nothing, so the one event expected here comes from the
			// key. Only the release of return is sent, with no press before it, and that alone
			// must report the row as selected again.
			t->setSelected(1);
			f.env->setFocus(t);
			f.keyUp(KEY_RETURN);
		}, {GUI_TABLE_SELECTED_AGAIN}, 1},
		{"return released on none", [](TableTree& f, CGUITable* t) { f.env->setFocus(t); f.keyUp(KEY_RETURN); }, {},
			-1},
		{"header click selects nothing", [](TableTree& f, CGUITable* t) { f.click(20, f.headerY(t)); },
			{GUI_TABLE_HEADER_CHANGED}, -1},
		{"disabled", [](TableTree& f, CGUITable* t) { t->setEnabled(false); f.click(50, f.rowY(t, 1)); }, {}, -1},
	};
	for (const Case& c : cases)
	{
		CGUITable* t = makeTable();
		c.steps(*this, t);
		// The events are taken before the table is removed, so nothing the removal might raise can
		// count against the case.
		EXPECT_EQ(sent(), c.sent) << c.name;
		EXPECT_EQ(t->getSelected(), c.selected) << c.name;
		t->remove();
		// Clears any focus the case left behind, so that the next one starts without it; the key
		// cases set the focus themselves.
		env->removeFocus(env->getFocus());
	}
}

TEST_F(TableTree, TableThatFollowsTheMouseSelectsWhileHovering)
{
	// The constructor's last flag makes a move without a button select the row beneath it; a table
	// from makeTable ignores such moves.
	CGUITable* t = new CGUITable(env, parent, -1, core::recti(10, 10, 210, 160), true, false, true);
	// The parent holds its own reference, which is what keeps t valid after this drop.
	t->drop();
	t->addColumn(L"Name");
	for (int i = 0; i < 3; ++i)
		t->addRow(0);
	sent();
	drag(50, rowY(t, 1), false);
	// One pixel lower is still row 1, so this move must not report again: three moves end in two
	// events, one for row 1 and one for row 2.
	drag(50, rowY(t, 1) + 1, false);
	EXPECT_EQ(t->getSelected(), 1);
	drag(50, rowY(t, 2), false);
	EXPECT_EQ(sent(), (std::vector<EGUIEventType>{GUI_TABLE_CHANGED, GUI_TABLE_CHANGED}));
	// Hovering has already selected row 2, so the click counts as choosing it again and not as a
	// change.
	click(50, rowY(t, 2));
	EXPECT_EQ(sent(), std::vector<EGUIEventType>{GUI_TABLE_SELECTED_AGAIN});
}

TEST_F(TableTree, TableHeaderClicksOrderTheRows)
{
	// The rows go in as pear, apple, fig. EGCO_NONE and EGCO_CUSTOM leave them so, the two fixed
	// modes give the same order however often the header is clicked, and the flip mode sorts
	// ascending on the first click, descending on the second and ascending again on the third.
	struct Case
	{
		EGUI_COLUMN_ORDERING mode;
		s32 clicks;
		std::vector<std::wstring> names;
		EGUI_ORDERING_MODE ordering;
	} cases[] = {
		{EGCO_NONE, 1, {L"pear", L"apple", L"fig"}, EGOM_NONE},
		{EGCO_CUSTOM, 1, {L"pear", L"apple", L"fig"}, EGOM_NONE},
		{EGCO_ASCENDING, 2, {L"apple", L"fig", L"pear"}, EGOM_ASCENDING},
		{EGCO_DESCENDING, 1, {L"pear", L"fig", L"apple"}, EGOM_DESCENDING},
		{EGCO_FLIP_ASCENDING_DESCENDING, 1, {L"apple", L"fig", L"pear"}, EGOM_ASCENDING},
		{EGCO_FLIP_ASCENDING_DESCENDING, 2, {L"pear", L"fig", L"apple"}, EGOM_DESCENDING},
		{EGCO_FLIP_ASCENDING_DESCENDING, 3, {L"apple", L"fig", L"pear"}, EGOM_ASCENDING},
	};
	for (const Case& c : cases)
	{
		CGUITable* t = makeTable();
		t->setColumnOrdering(0, c.mode);
		t->setSelected(0); // "pear"
		for (s32 i = 0; i < c.clicks; ++i)
			click(20, headerY(t));
		// The parentheses make a vector of c.clicks equal events, one for each click, even in the
		// modes that reorder nothing. They also show that a selection carried along by the sort
		// sends no GUI_TABLE_CHANGED.
		EXPECT_EQ(sent(), std::vector<EGUIEventType>(c.clicks, GUI_TABLE_HEADER_CHANGED)) << c.mode;
		EXPECT_EQ(column(t, 0), c.names) << c.mode << " " << c.clicks;
		// The clicked column becomes the active one even under EGCO_NONE, where its ordering stays
		// EGOM_NONE.
		EXPECT_EQ(t->getActiveColumn(), 0);
		EXPECT_EQ(t->getActiveColumnOrdering(), c.ordering) << c.mode << " " << c.clicks;
		// the selection follows its row, and the other columns move with it
		EXPECT_STREQ(t->getCellText((u32)t->getSelected(), 0), L"pear");
		// Column 1 still reads "3", the size entered with pear, so whole rows were moved and not
		// just the texts of the sorted column.
		EXPECT_STREQ(t->getCellText((u32)t->getSelected(), 1), L"3");
		t->remove();
	}

	// Ordering by another column, stable for equal texts; a press released on another header
	// does nothing.
	CGUITable* t = makeTable({{L"b", L"2"}, {L"a", L"1"}, {L"c", L"2"}, {L"d", L"1"}});
	// The sizes are 2, 1, 2, 1 for b, a, c, d. Ascending puts a and d before b and c, each pair in
	// its old order. Descending then gives b c a d; simply reversing the rows would give c b d a
	// and break the order within the pairs.
	t->orderRows(1, EGOM_ASCENDING);
	EXPECT_EQ(column(t, 0), (std::vector<std::wstring>{L"a", L"d", L"b", L"c"}));
	t->orderRows(1, EGOM_DESCENDING);
	EXPECT_EQ(column(t, 0), (std::vector<std::wstring>{L"b", L"c", L"a", L"d"}));
	t->setColumnOrdering(1, EGCO_ASCENDING);
	// The press lands ten pixels inside column 1, clear of the border that would start a resize,
	// and the release falls in column 0.
	mouse(MOUSE_LEFT_DOWN, borderX(t, 0) + 10, headerY(t));
	mouse(MOUSE_LEFT_UP, 20, headerY(t));
	EXPECT_EQ(sent(), std::vector<EGUIEventType>{});
	// Still none active, so the two orderRows calls above sorted the rows without making column 1
	// the active column.
	EXPECT_EQ(t->getActiveColumn(), -1);
	// With three columns, 3 is the first index past the end and -2 lies below the -1 that stands
	// for none; both are refused.
	EXPECT_FALSE(t->setActiveColumn(3));
	EXPECT_FALSE(t->setActiveColumn(-2));
	// The second argument asks for the rows to be ordered at once, by the EGCO_ASCENDING mode
	// given to column 1 above, so b c a d becomes a d b c.
	EXPECT_TRUE(t->setActiveColumn(1, true));
	EXPECT_EQ(t->getActiveColumnOrdering(), EGOM_ASCENDING);
	EXPECT_EQ(column(t, 0), (std::vector<std::wstring>{L"a", L"d", L"b", L"c"}));
	// removing the active column leaves none active
	t->removeColumn(1);
	EXPECT_EQ(t->getActiveColumn(), -1);
	EXPECT_EQ(t->getActiveColumnOrdering(), EGOM_NONE);
}

TEST_F(TableTree, TableColumnsResizeByDraggingTheHeaderBorder)
{
	CGUITable* t = makeTable();
	const u32 w0 = t->getColumnWidth(0), w1 = t->getColumnWidth(1);
	// Taken once, before the drag: borderX would move along with the width, while every step below
	// is measured from where the press was made.
	const s32 border = borderX(t, 0);
	mouse(MOUSE_LEFT_DOWN, border, headerY(t));
	drag(border + 30, headerY(t));
	EXPECT_EQ(t->getColumnWidth(0), w0 + 30);
	drag(border - 1000, headerY(t));
	// The drag asks for a width far below zero, which an unsigned width cannot hold, so it has to
	// stop at the minimum.
	EXPECT_EQ(t->getColumnWidth(0), t->getMinimumColumnWidth());
	drag(border + 7, headerY(t));
	mouse(MOUSE_LEFT_UP, border + 7, headerY(t));
	// The width follows the distance from the press and not the sum of the moves: after being held
	// at the minimum, a mouse 7 pixels right of the start gives w0 + 7 again.
	EXPECT_EQ(t->getColumnWidth(0), w0 + 7);
	EXPECT_EQ(t->getColumnWidth(1), w1);
	// A whole resize, however many moves it takes, sends one header event, and unlike a click it
	// leaves no column active.
	EXPECT_EQ(sent(), std::vector<EGUIEventType>{GUI_TABLE_HEADER_CHANGED});
	EXPECT_EQ(t->getActiveColumn(), -1);

	// Not resizable: the same press is a click on the header.
	t->setResizableColumns(false);
	EXPECT_FALSE(t->hasResizableColumns());
	const s32 moved = borderX(t, 0);
	// One pixel left of the border is still column 0, and the release comes back to the same spot,
	// because a press released over another header would count for nothing.
	mouse(MOUSE_LEFT_DOWN, moved - 1, headerY(t));
	drag(moved + 40, headerY(t));
	mouse(MOUSE_LEFT_UP, moved - 1, headerY(t));
	EXPECT_EQ(t->getColumnWidth(0), w0 + 7);
	EXPECT_EQ(sent(), std::vector<EGUIEventType>{GUI_TABLE_HEADER_CHANGED});
	EXPECT_EQ(t->getActiveColumn(), 0);

	// Columns wider than the table bring the horizontal scroll bar.
	EXPECT_FALSE(t->getHorizontalScrollBar()->isVisible());
	// 500 pixels cannot fit into a table 200 wide, whatever the other columns take.
	t->setColumnWidth(2, 500);
	EXPECT_TRUE(t->getHorizontalScrollBar()->isVisible());
	EXPECT_EQ(t->getColumnWidth(2), 500u);
	// A width of zero is raised to the minimum, which also brings the total back within the table
	// and hides the bar.
	t->setColumnWidth(2, 0);
	EXPECT_EQ(t->getColumnWidth(2), t->getMinimumColumnWidth());
	EXPECT_FALSE(t->getHorizontalScrollBar()->isVisible());
}

TEST_F(TableTree, TableRowsColumnsAndCellsOutOfRangeAndWhileSelected)
{
	CGUITable* t = makeTable();
	int data = 0;
	video::SColor red(255, 200, 0, 0);
	t->setCellText(1, 2, L"ripe", red);
	t->setCellData(1, 2, &data);
	EXPECT_TRUE(t->isCellColorOverridden(1, 2));
	EXPECT_EQ(t->getCellColor(1, 2), red);
	EXPECT_EQ(t->getCellData(1, 2), &data);
	// Setting a text without a colour drops the cell's own colour but keeps its data pointer,
	// which is found again in column 3 further down.
	t->setCellText(1, 2, L"plain");
	EXPECT_FALSE(t->isCellColorOverridden(1, 2));
	t->setCellColor(1, 2, red);
	EXPECT_TRUE(t->isCellColorOverridden(1, 2));

	// A column inserted in front moves every cell right.
	t->addColumn(L"First", 0);
	EXPECT_EQ(t->getColumnCount(), 4);
	// The inserted column's cells exist at once with an empty text; a null would mean the cell is
	// out of range.
	EXPECT_STREQ(t->getCellText(1, 0), L"");
	EXPECT_STREQ(t->getCellText(1, 3), L"plain");
	EXPECT_EQ(t->getCellData(1, 3), &data);
	t->removeColumn(0);
	EXPECT_STREQ(t->getCellText(1, 2), L"plain");

	// Rows inserted before the selection move it; removing the selected row selects none.
	t->setSelected(1);
	// The selection was on apple in row 1, and the new row in front pushes it to row 2.
	EXPECT_EQ(t->addRow(0), 0u);
	EXPECT_EQ(t->getSelected(), 2);
	// An index past the end is brought back to the row count: there are four rows by now, so the
	// new one becomes row 4.
	EXPECT_EQ(t->addRow(1000), 4u);
	t->swapRows(2, 4);
	// swapRows takes the selection along with apple from 2 to 4. Removing row 0 then makes it 3,
	// and removing row 3 takes apple itself away.
	EXPECT_EQ(t->getSelected(), 4);
	EXPECT_STREQ(t->getCellText(4, 0), L"apple");
	t->removeRow(0);
	EXPECT_EQ(t->getSelected(), 3);
	t->removeRow(3);
	EXPECT_EQ(t->getSelected(), -1);
	EXPECT_EQ(t->getRowCount(), 3);

	// Out of range: nothing changes and nothing is read outside.
	const u32 big = 0xFFFFFFFFu;
	// Turned into a signed number big is -1, which would pass a signed "less than the count" test.
	// The other indices, 3 and 7, lie past three rows and three columns.
	t->setCellText(big, 0, L"x");
	t->setCellText(0, big, L"x", red);
	t->setCellData(7, 1, &data);
	t->setCellColor(0, 3, red);
	t->removeRow(big);
	t->removeColumn(big);
	t->swapRows(0, big);
	t->setColumnWidth(big, 40);
	t->setColumnOrdering(big, EGCO_ASCENDING);
	t->setColumnOrdering(0, (EGUI_COLUMN_ORDERING)77);
	t->orderRows(9, EGOM_ASCENDING);
	// The first index past the end selects nothing, just as a negative one does.
	t->setSelected(3);
	EXPECT_EQ(t->getSelected(), -1);
	t->setSelected(-5);
	EXPECT_EQ(t->getSelected(), -1);
	EXPECT_EQ(t->getCellText(big, 0), nullptr);
	EXPECT_EQ(t->getCellText(0, 3), nullptr);
	EXPECT_EQ(t->getCellData(3, 0), nullptr);
	EXPECT_EQ(t->getColumnWidth(3), 0u);
	EXPECT_EQ(t->getRowCount(), 3);
	EXPECT_EQ(t->getColumnCount(), 3);

	// Hostile texts draw and measure without harm.
	std::wstring hostile(20000, L'W');
	// Puts the control characters 1 to 31 at the front. Position 0 gets a space, since a zero
	// there would end the text at its first character.
	for (wchar_t ch = 0; ch < 32; ++ch)
		hostile[ch] = ch ? ch : L' ';
	// A value that is no character: 0x110004, beyond the last code point, where wchar_t has 32
	// bits, and otherwise a lone low surrogate.
	hostile[40] = static_cast<wchar_t>(WCHAR_MAX > 0xFFFF ? 0x10FFFF + 5 : 0xDFFF);
	t->setCellText(0, 0, hostile.c_str());
	t->addColumn(hostile.c_str());
	t->setSelected(0);
	env->drawAll();
	EXPECT_TRUE(t->getHorizontalScrollBar()->isVisible());

	// Many rows scroll; keys keep the selection in view; the wheel scrolls.
	for (int i = 0; i < 50; ++i)
		t->addRow((u32)t->getRowCount());
	IGUIScrollBar* bar = t->getVerticalScrollBar();
	EXPECT_TRUE(bar->isVisible());
	env->setFocus(t);
	key(KEY_END);
	// Three rows from before and fifty new ones make 53, so the last index is 52.
	EXPECT_EQ(t->getSelected(), 52);
	EXPECT_EQ(bar->getPos(), bar->getMax());
	key(KEY_HOME);
	EXPECT_EQ(bar->getPos(), 0);
	// A wheel step of -1 scrolls down by exactly one item height.
	wheel(50, rowY(t, 1), -1);
	EXPECT_EQ(bar->getPos(), t->getItemHeight());

	// Clearing while selected and drawn; clearing rows keeps the columns.
	sent();
	t->clearRows();
	EXPECT_EQ(t->getSelected(), -1);
	EXPECT_EQ(t->getColumnCount(), 4);
	EXPECT_FALSE(bar->isVisible());
	// Gives the table a selection and an active column again, so that clear() has both to forget.
	t->addRow(0);
	t->setSelected(0);
	t->setActiveColumn(1);
	t->clear();
	EXPECT_EQ(t->getRowCount(), 0);
	EXPECT_EQ(t->getColumnCount(), 0);
	EXPECT_EQ(t->getActiveColumn(), -1);
	env->drawAll();
	// With no rows and no columns left, neither point can select or sort. The empty list covers
	// everything since the last sent(), so the calls made from code in between were silent as
	// well.
	click(50, rowY(t, 0));
	click(20, headerY(t));
	EXPECT_EQ(sent(), std::vector<EGUIEventType>{});

	// The host removes the selected row while it handles the change.
	t = makeTable();
	// The handler runs inside the click, while the table is still reporting its change, so the
	// table must cope with the row being gone when the call returns. It captures the local t by
	// reference and therefore has to be taken off the parent before the test ends.
	parent->OnAny = [&](const SEvent& e) {
		if (e.type == EVENT_GUI && e.gui.kind == GUI_TABLE_CHANGED)
			t->removeRow((u32)t->getSelected());
	};
	click(50, rowY(t, 2));
	EXPECT_EQ(t->getSelected(), -1);
	EXPECT_EQ(t->getRowCount(), 2);
	parent->OnAny = nullptr;
	env->drawAll();
}

TEST_F(TableTree, TableDrawsHeaderRowsAndCellColours)
{
	CGUITable* t = makeTable();
	const video::SColor red(255, 200, 0, 0);
	t->setCellText(1, 1, L"red", red);
	t->setSelected(2);
	env->setFocus(t);
	// Forgets earlier drawing, so that the loop sees one frame only.
	driver->Draws.clear();
	env->drawAll();
	IGUISkin* skin = env->getSkin();
	bool highlight = false, redText = false, header = false;
	for (const auto& d : driver->Draws)
	{
		// Row 2 begins below the header and two rows, hence three item heights: 71 for a height of
		// 20.
		if (d.Kind == video::CRecordingDriver::DrawKind::Rectangle2D && d.Color == skin->getColor(EGDC_HIGH_LIGHT)
			&& d.Rect.UpperLeftCorner.Y == 11 + 3 * t->getItemHeight())
			highlight = true;
		// Text is recorded as glyph images in the text's colour, so red images must be the one red
		// cell, and each has to start between the borders of column 1.
		if (d.Kind == video::CRecordingDriver::DrawKind::Image2D && d.Color == red)
		{
			redText = true;
			EXPECT_GE(d.Start2D.X, borderX(t, 0));
			EXPECT_LT(d.Start2D.X, borderX(t, 1));
		}
		// The header is known by its exact rectangle, from the inner corner to the right border of
		// column 0 and one item height tall.
		if (d.Kind == video::CRecordingDriver::DrawKind::Rectangle2D && d.Color == skin->getColor(EGDC_3D_DARK_SHADOW)
			&& d.Rect == core::recti(11, 11, borderX(t, 0), 11 + t->getItemHeight()))
			header = true;
	}
	EXPECT_TRUE(highlight);
	EXPECT_TRUE(redText);
	EXPECT_TRUE(header);
	// without the active-row flag the selection is not highlighted
	t->setDrawFlags(EGTDF_ROWS);
	EXPECT_EQ(t->getDrawFlags(), EGTDF_ROWS);
	driver->Draws.clear();
	env->drawAll();
	for (const auto& d : driver->Draws)
		EXPECT_FALSE(d.Kind == video::CRecordingDriver::DrawKind::Rectangle2D
			&& d.Color == skin->getColor(EGDC_HIGH_LIGHT));
}

// --- tree view --------------------------------------------------------------------------------

TEST_F(TableTree, TreeNodesAddInsertMoveAndDelete)
{
	// Every tree comes with a root of its own, at level 0, without a parent and already expanded;
	// the outline and the visible rows begin with the root's children.
	IGUITreeView* tree = env->addTreeView(core::recti(10, 10, 210, 160), parent, 3);
	IGUITreeViewNode* root = tree->getRoot();
	EXPECT_TRUE(root->isRoot());
	EXPECT_EQ(root->getLevel(), 0);
	EXPECT_EQ(root->getOwner(), tree);
	EXPECT_EQ(root->getParent(), nullptr);
	EXPECT_TRUE(root->getExpanded());
	int payload = 0;
	IGUITreeViewNode* b = root->addChildBack(L"b", L"#", 2, 3, &payload);
	// Step by step the children read b, then a b, then a b d, then a b c d, and last a0 a b c d.
	IGUITreeViewNode* a = root->addChildFront(L"a");
	IGUITreeViewNode* d = root->addChildBack(L"d");
	IGUITreeViewNode* c = root->insertChildAfter(b, L"c");
	IGUITreeViewNode* a0 = root->insertChildBefore(a, L"a0");
	EXPECT_EQ(outline(root), L"a0 a b c d");
	EXPECT_EQ(root->getChildCount(), 5u);
	EXPECT_EQ(root->getFirstChild(), a0);
	EXPECT_EQ(root->getLastChild(), d);
	EXPECT_EQ(c->getPrevSibling(), b);
	EXPECT_EQ(c->getNextSibling(), d);
	EXPECT_EQ(a0->getPrevSibling(), nullptr);
	EXPECT_EQ(d->getNextSibling(), nullptr);
	EXPECT_STREQ(b->getIcon(), L"#");
	EXPECT_EQ(b->getImageIndex(), 2);
	EXPECT_EQ(b->getSelectedImageIndex(), 3);
	EXPECT_EQ(b->getData(), &payload);
	// The root was found to be one above, so this comes down to b not being a root.
	EXPECT_FALSE(root->isRoot() && b->isRoot());

	IGUITreeViewNode* b1 = b->addChildBack(L"b1");
	IGUITreeViewNode* b2 = b->addChildBack(L"b2");
	IGUITreeViewNode* b21 = b2->addChildBack(L"b21");
	EXPECT_EQ(b21->getLevel(), 3);
	EXPECT_EQ(b21->getOwner(), tree);
	// A node starts collapsed, so b's new children stay hidden until b is expanded, and
	// getNextVisible steps over them from b to c.
	EXPECT_FALSE(b1->isVisible());
	EXPECT_EQ(b->getNextVisible(), c);
	b->setExpanded(true);
	EXPECT_TRUE(b1->isVisible());
	EXPECT_FALSE(b21->isVisible());
	EXPECT_EQ(b->getNextVisible(), b1);
	// b2 is b's last child and still collapsed, so the search climbs to b and goes on with b's
	// next sibling. From b21 further down it has to climb two levels.
	EXPECT_EQ(b2->getNextVisible(), c);
	b2->setExpanded(true);
	EXPECT_EQ(b21->getNextVisible(), c);
	EXPECT_EQ(d->getNextVisible(), nullptr);
	EXPECT_EQ(outline(root), L"a0 a b(b1 b2(b21)) c d");

	// moving, and operations naming a node that is not a child
	EXPECT_TRUE(root->moveChildUp(c));
	EXPECT_TRUE(root->moveChildDown(a0));
	EXPECT_FALSE(root->moveChildUp(a));
	EXPECT_FALSE(root->moveChildDown(d));
	EXPECT_FALSE(root->moveChildUp(b1));
	EXPECT_FALSE(root->moveChildDown(nullptr));
	// b1 is a grandchild of the root, not a child. Such a node is refused just like a null one:
	// inserting gives null, while moving and deleting give false.
	EXPECT_EQ(root->insertChildAfter(b1, L"x"), nullptr);
	EXPECT_EQ(root->insertChildBefore(nullptr, L"x"), nullptr);
	EXPECT_FALSE(root->deleteChild(b21));
	EXPECT_FALSE(b->deleteChild(root));
	EXPECT_FALSE(root->deleteChild(nullptr));
	EXPECT_EQ(outline(root), L"a a0 c b(b1 b2(b21)) d");

	// hostile texts
	std::wstring hostile(20000, L'W');
	for (wchar_t ch = 0; ch < 32; ++ch)
		hostile[ch] = ch ? ch : L' ';
	hostile[40] = static_cast<wchar_t>(WCHAR_MAX > 0xFFFF ? 0x10FFFF + 5 : 0xDFFF);
	a->setText(hostile.c_str());
	a->setIcon(hostile.c_str());
	// A null text is taken as an empty one.
	a->setText(nullptr);
	EXPECT_STREQ(a->getText(), L"");
	a->setText(hostile.c_str());
	env->drawAll();
	a->setText(L"a");

	// Deleting the selected and the last event node's subtree forgets them; a node the host
	// holds outlives the deletion, detached.
	b21->setSelected(true);
	EXPECT_EQ(tree->getSelected(), b21);
	EXPECT_TRUE(b21->getSelected());
	// Keeps b2 and the nodes under it alive through the deletion. The whole subtree is cut loose,
	// so its child has no owner either, and selecting b2 afterwards cannot reach the tree.
	b2->grab();
	EXPECT_TRUE(b->deleteChild(b2));
	EXPECT_EQ(tree->getSelected(), nullptr);
	EXPECT_EQ(b2->getOwner(), nullptr);
	EXPECT_EQ(b2->getParent(), nullptr);
	EXPECT_EQ(b2->getFirstChild()->getOwner(), nullptr);
	b2->setSelected(true);
	EXPECT_EQ(tree->getSelected(), nullptr);
	// Gives back the reference taken by grab(); b2 and b21 must not be used from here on.
	b2->drop();
	EXPECT_EQ(outline(root), L"a a0 c b(b1) d");
	b1->setSelected(true);
	b1->setSelected(false);
	EXPECT_EQ(tree->getSelected(), nullptr);
	// The root cannot be selected, so the selection stays empty.
	root->setSelected(true);
	EXPECT_EQ(tree->getSelected(), nullptr);
	b1->setSelected(true);
	b->clearChildren();
	EXPECT_EQ(tree->getSelected(), nullptr);
	EXPECT_FALSE(b->hasChildren());
	env->drawAll();

	// A node held past its tree's end; a very deep tree goes without deep recursion.
	IGUITreeViewNode* kept = d->addChildBack(L"kept");
	kept->grab();
	IGUITreeViewNode* deep = c;
	// Each node becomes the only child of the one before, a chain 200000 levels long; freeing it
	// with one nested call per level could exhaust the stack.
	for (int i = 0; i < 200000; ++i)
		deep = deep->addChildBack(L"n");
	tree->remove();
	EXPECT_EQ(kept->getOwner(), nullptr);
	EXPECT_EQ(kept->getParent(), nullptr);
	kept->drop();
}

TEST_F(TableTree, TreeExpandsCollapsesAndSelectsByMouseAndKeys)
{
	// Each case gets a new tree with a, b and c under the root and b1 under the collapsed b, so
	// the visible rows are a, b, c at first and a, b, b1, c once b is open.
	struct Built
	{
		IGUITreeView* tree;
		IGUITreeViewNode *a, *b, *b1, *c;
	};
	using Steps = std::function<void(TableTree&, Built&, s32 /* y of row 0 */, s32 /* row height */)>;
	// Expected events, selected node, last event node and outline, with a null text for no node.
	// The last event node is checked apart from the selection because expanding sets it without
	// selecting anything.
	struct Case
	{
		const char* name;
		Steps steps;
		std::vector<EGUIEventType> sent;
		const wchar_t* selected;
		const wchar_t* lastEvent;
		std::wstring outline;
	} cases[] = {
		{"click a node", [](TableTree& f, Built&, s32 y, s32 h) { f.click(120, y + h); }, {GUI_TREEVIEW_SELECT}, L"b",
			L"b", L"a b+(b1) c"},
		{"click another", [](TableTree& f, Built&, s32 y, s32 h) { f.click(120, y + h); f.click(120, y + 2 * h); },
			{GUI_TREEVIEW_SELECT, GUI_TREEVIEW_DESELECT, GUI_TREEVIEW_SELECT}, L"c", L"c", L"a b+(b1) c"},
		{"click the same again", [](TableTree& f, Built&, s32 y, s32) { f.click(120, y); f.click(120, y); },
			{GUI_TREEVIEW_SELECT}, L"a", L"a", L"a b+(b1) c"},
		{"expand box", [](TableTree& f, Built& t, s32 y, s32 h) {
			f.click(11 + static_cast<CGUITreeView*>(t.tree)->getIndentWidth() / 2, y + h);
		}, {GUI_TREEVIEW_EXPAND}, nullptr, L"b", L"a b(b1) c"},
		{"expand box twice", [](TableTree& f, Built& t, s32 y, s32 h) {
			// The expand box sits in the first indent width from the inner edge, so half of that
			// hits its middle. Both clicks act on b without selecting it.
			f.click(11 + static_cast<CGUITreeView*>(t.tree)->getIndentWidth() / 2, y + h);
			f.click(11 + static_cast<CGUITreeView*>(t.tree)->getIndentWidth() / 2, y + h);
		}, {GUI_TREEVIEW_EXPAND, GUI_TREEVIEW_COLLAPSE}, nullptr, L"b", L"a b+(b1) c"},
		{"a leaf's box does nothing", [](TableTree& f, Built&, s32 y, s32) { f.click(13, y); }, {GUI_TREEVIEW_SELECT},
			L"a", L"a", L"a b+(b1) c"},
		{"double click", [](TableTree& f, Built&, s32 y, s32 h) { f.mouse(MOUSE_LEFT_DOUBLE, 120, y + h); },
			{GUI_TREEVIEW_EXPAND}, nullptr, L"b", L"a b(b1) c"},
		{"below the nodes", [](TableTree& f, Built&, s32 y, s32 h) { f.click(120, y + 5 * h); }, {}, nullptr,
			nullptr, L"a b+(b1) c"},
		{"down, down", [](TableTree& f, Built& t, s32, s32) { f.env->setFocus(t.tree); f.key(KEY_DOWN); f.key(KEY_DOWN); },
			{GUI_TREEVIEW_SELECT, GUI_TREEVIEW_DESELECT, GUI_TREEVIEW_SELECT}, L"b", L"b", L"a b+(b1) c"},
		{"right expands, right enters, left leaves, left collapses", [](TableTree& f, Built& t, s32, s32) {
			// Selecting from code is silent. The keys then open b, move to b1, move back to b and
			// close b, and each of the two moves sends a deselect followed by a select.
			t.b->setSelected(true);
			f.env->setFocus(t.tree);
			f.key(KEY_RIGHT);
			f.key(KEY_RIGHT);
			f.key(KEY_LEFT);
			f.key(KEY_LEFT);
		}, {GUI_TREEVIEW_EXPAND, GUI_TREEVIEW_DESELECT, GUI_TREEVIEW_SELECT, GUI_TREEVIEW_DESELECT, GUI_TREEVIEW_SELECT,
			   GUI_TREEVIEW_COLLAPSE}, L"b", L"b", L"a b+(b1) c"},
		{"up from c into the expanded b", [](TableTree& f, Built& t, s32, s32) {
			// With b open the row above c is b1 and not b. Neither this nor the selection of c
			// sends an event.
			t.b->setExpanded(true);
			t.c->setSelected(true);
			f.env->setFocus(t.tree);
			f.key(KEY_UP);
		}, {GUI_TREEVIEW_DESELECT, GUI_TREEVIEW_SELECT}, L"b1", L"b1", L"a b(b1) c"},
		{"end, home, up at the top", [](TableTree& f, Built& t, s32, s32) {
			f.env->setFocus(t.tree);
			f.key(KEY_END);
			f.key(KEY_HOME);
			f.key(KEY_UP);
		}, {GUI_TREEVIEW_SELECT, GUI_TREEVIEW_DESELECT, GUI_TREEVIEW_SELECT}, L"a", L"a", L"a b+(b1) c"},
		{"return toggles", [](TableTree& f, Built& t, s32, s32) {
			t.b->setSelected(true);
			f.env->setFocus(t.tree);
			f.key(KEY_RETURN);
		}, {GUI_TREEVIEW_EXPAND}, L"b", L"b", L"a b(b1) c"},
		{"disabled", [](TableTree& f, Built& t, s32 y, s32) { t.tree->setEnabled(false); f.click(120, y); }, {},
			nullptr, nullptr, L"a b+(b1) c"},
		{"the host deletes the new node while it hears of the old", [](TableTree& f, Built& t, s32 y, s32 h) {
			// The handler is set only after this click, so selecting a goes undisturbed. The next
			// click first reports a as deselected, and the handler then deletes c, the node about
			// to be selected; no select may follow, and a remains the last event node.
			f.click(120, y);
			f.parent->OnAny = [&t](const SEvent& e) {
				if (e.type == EVENT_GUI && e.gui.kind == GUI_TREEVIEW_DESELECT)
					t.tree->getRoot()->deleteChild(t.c);
			};
			f.click(120, y + 2 * h);
			f.parent->OnAny = nullptr;
		}, {GUI_TREEVIEW_SELECT, GUI_TREEVIEW_DESELECT}, nullptr, L"a", L"a b+(b1)"},
		{"the host deletes the expanded node", [](TableTree& f, Built& t, s32 y, s32 h) {
			// Deleting b while its expansion is being reported must also clear it as the last
			// event node, so that none is left.
			f.parent->OnAny = [&t](const SEvent& e) {
				if (e.type == EVENT_GUI && e.gui.kind == GUI_TREEVIEW_EXPAND)
					t.tree->getRoot()->deleteChild(t.b);
			};
			f.mouse(MOUSE_LEFT_DOUBLE, 120, y + h);
			f.parent->OnAny = nullptr;
		}, {GUI_TREEVIEW_EXPAND}, nullptr, nullptr, L"a c"},
	};
	for (const Case& c : cases)
	{
		Built t;
		t.tree = env->addTreeView(core::recti(10, 10, 210, 160), parent, -1, true);
		t.a = t.tree->getRoot()->addChildBack(L"a");
		t.b = t.tree->getRoot()->addChildBack(L"b");
		t.b1 = t.b->addChildBack(L"b1");
		t.c = t.tree->getRoot()->addChildBack(L"c");
		const s32 h = static_cast<CGUITreeView*>(t.tree)->getItemHeight();
		// A height of zero would put all rows at the same y and make the clicks meaningless.
		ASSERT_GT(h, 0);
		sent();
		c.steps(*this, t, 11 + h / 2, h);
		EXPECT_EQ(sent(), c.sent) << c.name;
		const IGUITreeViewNode* selected = t.tree->getSelected();
		// A missing node is written as "-" on both sides, so that no string is built from null.
		EXPECT_EQ(selected ? std::wstring(selected->getText()) : L"-", c.selected ? c.selected : L"-") << c.name;
		const IGUITreeViewNode* last = t.tree->getLastEventNode();
		EXPECT_EQ(last ? std::wstring(last->getText()) : L"-", c.lastEvent ? c.lastEvent : L"-") << c.name;
		EXPECT_EQ(outline(t.tree->getRoot()), c.outline) << c.name;
		// Drawing after each case makes the tree walk its nodes once more, which matters where the
		// host has just deleted one.
		env->drawAll();
		t.tree->remove();
		env->removeFocus(env->getFocus());
	}
}

TEST_F(TableTree, TreeScrollsAndDrawsImagesIconsAndLines)
{
	CGUITreeView* tree = static_cast<CGUITreeView*>(env->addTreeView(core::recti(10, 10, 110, 110), parent, -1, true));
	IGUIScrollBar* bar = tree->getVerticalScrollBar();
	ASSERT_NE(bar, nullptr);
	EXPECT_EQ(tree->getHorizontalScrollBar(), nullptr);
	IGUITreeViewNode* n = 0;
	for (int i = 0; i < 30; ++i)
		n = tree->getRoot()->addChildBack(L"node", L"*");
	env->drawAll();
	EXPECT_TRUE(bar->isVisible());
	env->setFocus(tree);
	key(KEY_END);
	EXPECT_EQ(tree->getSelected(), n);
	EXPECT_EQ(bar->getPos(), bar->getMax());
	// the node under the mouse accounts for the scrolling
	EXPECT_EQ(tree->getNodeAt(108), n);
	// The control ends at y 110 and its border takes the last pixel, so 108 is the lowest line
	// showing a node and 109 belongs to none.
	EXPECT_EQ(tree->getNodeAt(109), nullptr);
	wheel(50, 50, 1);
	// A wheel step of 1 scrolls up by one item height, which brings the previous node to the
	// bottom line.
	EXPECT_EQ(bar->getPos(), bar->getMax() - tree->getItemHeight());
	EXPECT_EQ(tree->getNodeAt(108), n->getPrevSibling());
	tree->getRoot()->clearChildren();
	env->drawAll();
	EXPECT_FALSE(bar->isVisible());
	EXPECT_EQ(bar->getPos(), 0);

	// the icon with the icon font, the image from the list in its order, and lines
	guitest::CSizedTexture* texture = new guitest::CSizedTexture("cells", core::dimension2du(32, 16));
	IGUIImageList* images = env->createImageList(texture, core::dimension2di(16, 16), true);
	texture->drop();
	ASSERT_NE(images, nullptr);
	tree->setImageList(images);
	images->drop();
	EXPECT_EQ(tree->getImageList(), images);
	// Image 1 is the right half of the 32 x 16 texture, cut into cells of 16 x 16. Those cells are
	// why a row must be at least 18 high further down.
	IGUITreeViewNode* top = tree->getRoot()->addChildBack(L"top", L"@", 1);
	top->addChildBack(L"child");
	top->setExpanded(true);
	env->drawAll();
	EXPECT_GE(tree->getItemHeight(), 18);
	for (bool imageFirst : {true, false})
	{
		tree->setImageLeftOfIcon(imageFirst);
		EXPECT_EQ(tree->getImageLeftOfIcon(), imageFirst);
		driver->Draws.clear();
		env->drawAll();
		// the first glyph of the top row is the icon's, since the text follows it
		s32 imageX = -1, iconX = 1 << 20;
		// -1 and 1 << 20 mean that nothing was found. Draws of the list's texture give the image's
		// place; other images in the top row are glyphs, and the leftmost of them is the icon.
		for (const auto& d : driver->Draws)
			if (d.Kind == video::CRecordingDriver::DrawKind::Image2D && d.Texture == texture)
				imageX = d.Start2D.X;
			else if (d.Kind == video::CRecordingDriver::DrawKind::Image2D && d.Start2D.Y < 11 + tree->getItemHeight())
				iconX = std::min(iconX, d.Start2D.X);
		EXPECT_GE(imageX, 0);
		EXPECT_LT(iconX, 1 << 20);
		EXPECT_EQ(imageX < iconX, imageFirst);
	}
	// Counts the shadow-coloured rectangles one pixel wide or high. Other parts of the frame may
	// use that colour too, so the check asks only for fewer with the lines off, not for none.
	auto lines = [&] {
		u32 count = 0;
		driver->Draws.clear();
		env->drawAll();
		for (const auto& d : driver->Draws)
			count += d.Kind == video::CRecordingDriver::DrawKind::Rectangle2D
				&& d.Color == env->getSkin()->getColor(EGDC_3D_SHADOW)
				&& (d.Rect.getWidth() == 1 || d.Rect.getHeight() == 1);
		return count;
	};
	EXPECT_TRUE(tree->getLinesVisible());
	const u32 withLines = lines();
	tree->setLinesVisible(false);
	EXPECT_LT(lines(), withLines);
}

TEST_F(TableTree, BothSurviveAFileRoundTrip)
{
	CGUITable* t = static_cast<CGUITable*>(env->addGUIElement("table", parent));
	ASSERT_NE(t, nullptr);
	t->setRelativePosition(core::recti(7, 9, 207, 159));
	t->addColumn(L"Name");
	t->addColumn(L"Size");
	t->setColumnWidth(1, 77);
	t->setColumnOrdering(0, EGCO_FLIP_ASCENDING_DESCENDING);
	t->setColumnOrdering(1, EGCO_CUSTOM);
	t->addRow(0);
	t->addRow(1);
	t->setCellText(0, 0, L"zeta");
	t->setCellText(1, 0, L"alpha", video::SColor(255, 1, 2, 3));
	t->setCellText(1, 1, L"<&\">");
	// Under the flip mode the first activation sorts ascending, so alpha, with its colour and its
	// second cell, becomes row 0 and zeta row 1. The loaded copy is checked against this order.
	t->setActiveColumn(0, true);
	t->setResizableColumns(false);
	t->setDrawFlags(EGTDF_COLUMNS);

	IGUITreeView* tree = env->addTreeView(core::recti(1, 2, 103, 104), parent);
	tree->setLinesVisible(false);
	tree->setImageLeftOfIcon(false);

	io::IAttributes* attributes = io::createAttributes();
	t->serializeAttributes(attributes);
	// These names are what a saved table is read back by, so renaming one would leave its value in
	// existing files unread.
	for (const c8* name : {"ColumnCount", "Column0name", "Column1width", "Column0OrderingMode", "RowCount",
			 "Row1cell0text", "Row1cell0color", "Row1cell0IsOverrideColor", "Clip", "DrawBack", "MoveOverSelect",
			 "ResizableColumns", "CellWidthPadding", "CellHeightPadding", "CurrentOrdering", "DrawFlags"})
		EXPECT_TRUE(attributes->existsAttribute(name)) << name;
	// Orderings are stored as names and not as numbers.
	EXPECT_STREQ(attributes->getAttributeAsEnumeration("Column0OrderingMode"), "ascend_descend");
	EXPECT_STREQ(attributes->getAttributeAsEnumeration("Column1OrderingMode"), "custom");
	EXPECT_STREQ(attributes->getAttributeAsEnumeration("CurrentOrdering"), "ascending");
	EXPECT_TRUE(attributes->getAttributeAsBool("Clip"));
	EXPECT_FALSE(attributes->getAttributeAsBool("MoveOverSelect"));
	attributes->drop();

	checkRoundTrip(t, [](IGUIElement* copy) {
		CGUITable* c = static_cast<CGUITable*>(copy);
		EXPECT_EQ(c->getRowCount(), 2);
		EXPECT_STREQ(c->getCellText(0, 0), L"alpha");
		EXPECT_STREQ(c->getCellText(0, 1), L"<&\">");
		EXPECT_TRUE(c->isCellColorOverridden(0, 0));
		EXPECT_EQ(c->getColumnWidth(1), 77u);
		EXPECT_EQ(c->getActiveColumn(), 0);
		EXPECT_FALSE(c->hasResizableColumns());
	});
	checkRoundTrip(tree, [](IGUIElement* copy) {
		EXPECT_FALSE(static_cast<IGUITreeView*>(copy)->getLinesVisible());
		EXPECT_FALSE(static_cast<IGUITreeView*>(copy)->getImageLeftOfIcon());
	});

	// Counts far beyond what the file holds add only what is there.
	io::IAttributes* hostile = io::createAttributes();
	// The counts promise two billion entries, but only column 0 has a name. Loading has to stop
	// where the entries end instead of trusting the counts, and it replaces the two columns t had
	// with that single one.
	hostile->addInt("ColumnCount", 2000000000);
	hostile->addString("Column0name", L"only");
	hostile->addInt("RowCount", 2000000000);
	hostile->addInt("CellWidthPadding", -5);
	hostile->addInt("CellHeightPadding", 2000000000);
	// "sideways" is not among the ordering names, so the ordering must come out as EGOM_NONE.
	hostile->addEnum("CurrentOrdering", "sideways", GUIOrderingModeNames);
	t->deserializeAttributes(hostile);
	hostile->drop();
	EXPECT_EQ(t->getColumnCount(), 1);
	EXPECT_LE(t->getRowCount(), 3);
	EXPECT_EQ(t->getActiveColumnOrdering(), EGOM_NONE);
	// Draws with the negative and the huge padding just loaded, so that the layout has to cope
	// with both.
	env->drawAll();
}
