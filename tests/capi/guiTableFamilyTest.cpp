// The table and tree-view families through the exported interface: the add operations with
// distinct, asymmetric arguments checked on what they made, every table export read back through
// its getters or the saved GUI file, and every tree-view node member from a table of cases.
#include "qelvanta-c.h"
#include "guiCapiSupport.h"
#include "gui/IGUIElement.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

using guicapi::checkFlags;
using guicapi::R;
using guicapi::same;

// Drives the table and tree view of the GUI through the C exports on a live device. The fixture
// brings up the device, then adds a modal screen as parent, so that an element given a parent can
// be told from one that falls back to the root. Tests change a widget through setters and read it
// back through getters or its saved text. Steps build on each other: the rows, selection and node
// order one check leaves behind are the starting state of the next, so moving a block changes the
// values expected after it.
struct GuiTableFamilies : guicapi::GuiDeviceFixture
{
	// Null until SetUp has succeeded. It differs from the fixture's root, which is where elements
	// added with a null parent end up.
	QelGUIElement* parent = nullptr;

	void SetUp() override
	{
		// The base part has to run first, as env is needed for the modal screen; after a fatal
		// failure there no screen is added and parent stays null.
		GuiDeviceFixture::SetUp();
		if (!HasFatalFailure())
			parent = GUIEnvironmentAddModalScreen(env, nullptr);
	}
};

// The exports use a handle type per widget, while the GUIElement getters take the general one. The
// cast changes the type alone and keeps the address, so results can be compared with parent and
// root.
QelGUIElement* element(void* h)
{
	return reinterpret_cast<QelGUIElement*>(h);
}

} // namespace

TEST_F(GuiTableFamilies, EnumerationValues)
{
	// Hosts compile these numbers in, so they are written out as literals. The two ordering sets
	// are not interchangeable: descending is 3 as a column's mode (EGCO) but 2 as the ordering in
	// force (EGOM).
	EXPECT_EQ(QEL_EGCO_NONE, 0);
	EXPECT_EQ(QEL_EGCO_CUSTOM, 1);
	EXPECT_EQ(QEL_EGCO_ASCENDING, 2);
	EXPECT_EQ(QEL_EGCO_DESCENDING, 3);
	EXPECT_EQ(QEL_EGCO_FLIP_ASCENDING_DESCENDING, 4);
	EXPECT_EQ(QEL_EGOM_NONE, 0);
	EXPECT_EQ(QEL_EGOM_ASCENDING, 1);
	EXPECT_EQ(QEL_EGOM_DESCENDING, 2);
	// The draw flags are separate bits, 1, 2 and 4, which a host combines with or.
	EXPECT_EQ(QEL_EGTDF_ROWS, 1);
	EXPECT_EQ(QEL_EGTDF_COLUMNS, 2);
	EXPECT_EQ(QEL_EGTDF_ACTIVE_ROW, 4);
	EXPECT_EQ(QEL_EGUIET_TABLE, 19);
	EXPECT_EQ(QEL_EGUIET_TREE_VIEW, 21);
}

TEST_F(GuiTableFamilies, Table)
{
	// Four different edges, so that a swapped or lost coordinate shows when the relative position
	// is compared.
	const QelRecti r = R(3, 5, 303, 207);
	QelGUITable* t = GUIEnvironmentAddTable(env, &r, parent, 37, true);
	ASSERT_NE(t, nullptr);
	EXPECT_EQ(GUIElementGetParent(element(t)), parent);
	EXPECT_EQ(GUIElementGetID(element(t)), 37);
	EXPECT_EQ(GUIElementGetType(element(t)), QEL_EGUIET_TABLE);
	EXPECT_TRUE(same(GUIElementGetRelativePosition(element(t)), r));
	// The null parent selects the root, and the background flag is the opposite of the first
	// table's, so the two saved texts together show that the argument is passed on.
	QelGUITable* top = GUIEnvironmentAddTable(env, &r, nullptr, -1, false);
	EXPECT_EQ(GUIElementGetParent(element(top)), root);
	// The saved text is a snapshot. It has to be taken again after every change, as is done with
	// file further down.
	std::string file = saved(element(t));
	EXPECT_TRUE(has(file, "DrawBack", "true"));
	EXPECT_TRUE(has(file, "Clip", "true"));
	EXPECT_TRUE(has(file, "MoveOverSelect", "false"));
	EXPECT_TRUE(has(saved(element(top)), "DrawBack", "false"));

	// columns: the index is where the column goes
	GUITableAddColumn(t, L"A", -1);
	// An index of -1 appends, while 0 and 1 insert before the column now there: A gives [A], B at
	// 0 gives [B, A], and C at 1 gives [B, C, A].
	GUITableAddColumn(t, L"B", 0);
	GUITableAddColumn(t, L"C", 1);
	EXPECT_EQ(GUITableGetColumnCount(t), 3);
	// Index 2 is A by now. The width must land there and leave column 0 alone; an index past the
	// last column, 9, reads as width 0.
	GUITableSetColumnWidth(t, 2, 123);
	EXPECT_EQ(GUITableGetColumnWidth(t, 2), 123u);
	EXPECT_NE(GUITableGetColumnWidth(t, 0), 123u);
	EXPECT_EQ(GUITableGetColumnWidth(t, 9), 0u);
	file = saved(element(t));
	EXPECT_TRUE(has(file, "Column0name", "B"));
	EXPECT_TRUE(has(file, "Column1name", "C"));
	EXPECT_TRUE(has(file, "Column2name", "A"));
	EXPECT_TRUE(has(file, "Column2width", "123"));
	// Taking out C moves A from index 2 to 1 and leaves [B, A]. The cell checks below count on
	// exactly two columns.
	GUITableRemoveColumn(t, 1);
	EXPECT_EQ(GUITableGetColumnCount(t), 2);
	EXPECT_TRUE(has(saved(element(t)), "Column1name", "A"));

	// rows and cells: row and column are not swapped
	EXPECT_EQ(GUITableAddRow(t, 0), 0u);
	// With one row present, 7 lies past the end: the row is appended, and the index it really got,
	// 1, is returned.
	EXPECT_EQ(GUITableAddRow(t, 7), 1u);
	EXPECT_EQ(GUITableAddRow(t, 2), 2u);
	EXPECT_EQ(GUITableGetRowCount(t), 3);
	// The rows become ["", zero-one], [one-zero, ""] and [two-zero, ""]. Swapping row and column
	// would send two-zero to column 2, which does not exist.
	GUITableSetCellText(t, 2, 0, L"two-zero");
	GUITableSetCellTextWithColor(t, 0, 1, L"zero-one", 0xFF102030u);
	GUITableSetCellText(t, 1, 0, L"one-zero");
	GUITableSetCellColor(t, 1, 1, 0xFF405060u);
	int data = 0;
	GUITableSetCellData(t, 2, 1, &data);
	EXPECT_STREQ(GUITableGetCellText(t, 2, 0), L"two-zero");
	EXPECT_STREQ(GUITableGetCellText(t, 0, 1), L"zero-one");
	// A cell nobody wrote has an empty text, but a column outside the table gives a null pointer,
	// so callers have to check before they read the string.
	EXPECT_STREQ(GUITableGetCellText(t, 0, 0), L"");
	EXPECT_EQ(GUITableGetCellText(t, 0, 2), nullptr);
	EXPECT_EQ(GUITableGetCellData(t, 2, 1), &data);
	EXPECT_EQ(GUITableGetCellData(t, 1, 2), nullptr);
	file = saved(element(t));
	// Giving a colour along with the text or on its own both mark the cell as overridden. Row 1
	// cell 0 received text only and keeps false.
	EXPECT_TRUE(has(file, "Row0cell1IsOverrideColor", "true"));
	EXPECT_TRUE(has(file, "Row1cell1IsOverrideColor", "true"));
	EXPECT_TRUE(has(file, "Row1cell0IsOverrideColor", "false"));
	EXPECT_TRUE(has(file, "RowCount", "3"));

	// selection, swapping, removing and ordering
	GUITableSetSelected(t, 2);
	EXPECT_EQ(GUITableGetSelected(t), 2);
	// The selection follows the row and not the index: two-zero was selected at 2 and is still
	// selected at 0. The order is now two-zero, one-zero, then the row with zero-one.
	GUITableSwapRows(t, 2, 0);
	EXPECT_STREQ(GUITableGetCellText(t, 0, 0), L"two-zero");
	EXPECT_EQ(GUITableGetSelected(t), 0);
	// Removing one-zero from the middle moves the zero-one row from index 2 to 1.
	GUITableRemoveRow(t, 1);
	EXPECT_EQ(GUITableGetRowCount(t), 2);
	EXPECT_STREQ(GUITableGetCellText(t, 1, 1), L"zero-one");
	// Column 0 now holds two-zero and an empty text. Descending keeps two-zero first; ascending
	// puts the empty text first and carries the selected row along to index 1.
	GUITableOrderRows(t, 0, QEL_EGOM_DESCENDING);
	EXPECT_STREQ(GUITableGetCellText(t, 0, 0), L"two-zero");
	GUITableOrderRows(t, 0, QEL_EGOM_ASCENDING);
	EXPECT_STREQ(GUITableGetCellText(t, 0, 0), L"");
	EXPECT_EQ(GUITableGetSelected(t), 1);
	// With two rows left, 5 is out of range, which clears the selection to -1 instead of keeping
	// the old one.
	GUITableSetSelected(t, 5);
	EXPECT_EQ(GUITableGetSelected(t), -1);

	// the active column: doOrder decides whether the rows are ordered
	EXPECT_FALSE(GUITableSetActiveColumn(t, 4, false));
	// The mode only says how the column sorts once ordering is asked for. With doOrder false the
	// column becomes active, the ordering reads none and the empty text stays first; with true the
	// rows are sorted and two-zero moves to the front.
	GUITableSetColumnOrdering(t, 0, QEL_EGCO_DESCENDING);
	EXPECT_TRUE(GUITableSetActiveColumn(t, 0, false));
	EXPECT_EQ(GUITableGetActiveColumn(t), 0);
	EXPECT_EQ(GUITableGetActiveColumnOrdering(t), QEL_EGOM_NONE);
	EXPECT_STREQ(GUITableGetCellText(t, 0, 0), L"");
	EXPECT_TRUE(GUITableSetActiveColumn(t, 0, true));
	EXPECT_EQ(GUITableGetActiveColumnOrdering(t), QEL_EGOM_DESCENDING);
	EXPECT_STREQ(GUITableGetCellText(t, 0, 0), L"two-zero");
	// The column's own mode and the ordering in force are saved under different words, descend and
	// descending.
	EXPECT_TRUE(has(saved(element(t)), "Column0OrderingMode", "descend"));
	EXPECT_TRUE(has(saved(element(t)), "CurrentOrdering", "descending"));

	checkFlags<QelGUITable>(t, {{GUITableSetResizableColumns, GUITablehasResizableColumns, true}});
	GUITableSetDrawFlags(t, QEL_EGTDF_ROWS | QEL_EGTDF_ACTIVE_ROW);
	// 1 for rows and 4 for the active row give 5; the column bit, 2, stays out.
	EXPECT_EQ(GUITableGetDrawFlags(t), 5);

	GUITableClearRows(t);
	EXPECT_EQ(GUITableGetRowCount(t), 0);
	EXPECT_EQ(GUITableGetColumnCount(t), 2);
	// ClearRows has just emptied the table, so a row is added to give Clear both rows and columns
	// to remove. Clear also resets the active column from 0 to -1.
	GUITableAddRow(t, 0);
	GUITableClear(t);
	EXPECT_EQ(GUITableGetRowCount(t), 0);
	EXPECT_EQ(GUITableGetColumnCount(t), 0);
	EXPECT_EQ(GUITableGetActiveColumn(t), -1);
}

TEST_F(GuiTableFamilies, TreeView)
{
	const QelRecti r = R(4, 6, 204, 158);
	// The last three arguments are background, vertical bar and horizontal bar. The second tree
	// below passes the opposite of each.
	QelGUITreeView* tree = GUIEnvironmentAddTreeView(env, &r, parent, 38, true, false, true);
	ASSERT_NE(tree, nullptr);
	EXPECT_EQ(GUIElementGetParent(element(tree)), parent);
	EXPECT_EQ(GUIElementGetID(element(tree)), 38);
	EXPECT_EQ(GUIElementGetType(element(tree)), QEL_EGUIET_TREE_VIEW);
	EXPECT_TRUE(same(GUIElementGetRelativePosition(element(tree)), r));
	EXPECT_TRUE(has(saved(element(tree)), "DrawBack", "true"));
	// no vertical bar but a horizontal one: a single scroll bar child, wider than high
	const auto& children = reinterpret_cast<qel::gui::IGUIElement*>(tree)->getChildList();
	// Stops the test on a wrong count, because the lines after it dereference the first child.
	ASSERT_EQ(children.size(), 1u);
	const qel::core::recti bar = (*children.begin())->getRelativePosition();
	EXPECT_EQ((*children.begin())->getType(), qel::gui::EGUIET_SCROLL_BAR);
	EXPECT_GT(bar.getWidth(), bar.getHeight());
	QelGUITreeView* other = GUIEnvironmentAddTreeView(env, &r, nullptr, -1, false, true, false);
	EXPECT_EQ(GUIElementGetParent(element(other)), root);
	EXPECT_TRUE(has(saved(element(other)), "DrawBack", "false"));

	checkFlags<QelGUITreeView>(tree, {
		{GUITreeViewSetLinesVisible, GUITreeViewGetLinesVisible, true},
		{GUITreeViewSetImageLeftOfIcon, GUITreeViewGetImageLeftOfIcon, true},
	});
	GUITreeViewSetIconFont(tree, GUIEnvironmentGetBuiltInFont(env));
	GUITreeViewSetIconFont(tree, nullptr);

	QelDriver* driver = DeviceGetVideoDriver(device);
	const QelDimension2du size = {32, 16};
	QelTexture* texture = DriverAddTextureBySize(driver, &size, path("cells"), QEL_COLOR_A8R8G8B8);
	ASSERT_NE(texture, nullptr);
	// The 32 by 16 texture is cut into cells of 16 by 16, which makes two images side by side.
	const QelDimension2di cell = {16, 16};
	QelGUIImageList* images = GUIEnvironmentCreateImageList(env, texture, &cell, true);
	ASSERT_NE(images, nullptr);
	EXPECT_EQ(GUITreeViewGetImageList(tree), nullptr);
	GUITreeViewSetImageList(tree, images);
	EXPECT_EQ(GUITreeViewGetImageList(tree), images);
	GUIImageListDrop(&images);

	QelGUITreeViewNode* rootNode = GUITreeViewGetRoot(tree);
	EXPECT_NE(rootNode, nullptr);
	EXPECT_EQ(GUITreeViewGetSelected(tree), nullptr);
	EXPECT_EQ(GUITreeViewGetLastEventNode(tree), nullptr);
	QelGUITreeViewNode* a = GUITreeViewNodeAddChildBack(rootNode, L"a", L"i", 1, 2, nullptr);
	GUITreeViewNodeSetSelected(a, true);
	EXPECT_EQ(GUITreeViewGetSelected(tree), a);
	// a user's click on the second row selects it and names it as the event's node
	QelGUITreeViewNode* b = GUITreeViewNodeAddChildBack(rootNode, L"b", nullptr, -1, -1, nullptr);
	// the other tree lies over this one
	GUIElementRemove(element(other));
	// rows are the image list's 16 pixels + 2 high, or the font's + 4 when that is more
	click(150, 35);
	// The tree's top edge is at 6, so y 35 is 29 below it; with rows 18 high the second covers 18
	// to 36, leaving a border aside. Node a was selected before, so the click has to move the
	// selection.
	EXPECT_EQ(GUITreeViewGetSelected(tree), b);
	EXPECT_EQ(GUITreeViewGetLastEventNode(tree), b);
}

TEST_F(GuiTableFamilies, TreeViewNodeMembers)
{
	const QelRecti r = R(0, 0, 200, 200);
	QelGUITreeView* tree = GUIEnvironmentAddTreeView(env, &r, parent, -1, false, true, false);
	// This local is the tree's root node. It hides the fixture's root element for the rest of the
	// test.
	QelGUITreeViewNode* root = GUITreeViewGetRoot(tree);
	int d1 = 1, d2 = 2;
	// root: x(x1 x2) y, x collapsed
	QelGUITreeViewNode* y = GUITreeViewNodeAddChildBack(root, L"y", L"iy", 3, 4, &d1);
	// x goes in front of y although it is added later, and x1 and x3 are then placed around x2.
	// The cases start from x, y under the root and x1, x2, x3 under x.
	QelGUITreeViewNode* x = GUITreeViewNodeAddChildFront(root, L"x", L"ix", 5, 6, &d2);
	QelGUITreeViewNode* x2 = GUITreeViewNodeAddChildBack(x, L"x2", nullptr, -1, -1, nullptr);
	QelGUITreeViewNode* x1 = GUITreeViewNodeInsertChildBefore(x, x2, L"x1", L"i1", 7, 8, &d1);
	QelGUITreeViewNode* x3 = GUITreeViewNodeInsertChildAfter(x, x2, L"x3", L"i3", 9, 10, &d2);
	ASSERT_TRUE(x1 && x3);

	// The cases share one tree and run in table order, so they are not independent: expanding,
	// moving, selecting and deleting each leave a state that later entries expect. A new case has
	// to fit the tree as it stands at its place.
	struct Case
	{
		const char* member;
		std::function<void()> check;
	} cases[] = {
		{"GetOwner", [&] { EXPECT_EQ(GUITreeViewNodeGetOwner(x1), tree); }},
		{"GetParent", [&] { EXPECT_EQ(GUITreeViewNodeGetParent(x1), x); EXPECT_EQ(GUITreeViewNodeGetParent(root), nullptr); }},
		{"GetText SetText", [&] {
			EXPECT_STREQ(GUITreeViewNodeGetText(y), L"y");
			GUITreeViewNodeSetText(y, L"why");
			EXPECT_STREQ(GUITreeViewNodeGetText(y), L"why");
		}},
		{"GetIcon SetIcon", [&] {
			EXPECT_STREQ(GUITreeViewNodeGetIcon(y), L"iy");
			GUITreeViewNodeSetIcon(y, L"*");
			EXPECT_STREQ(GUITreeViewNodeGetIcon(y), L"*");
		}},
		{"GetImageIndex SetImageIndex", [&] {
			EXPECT_EQ(GUITreeViewNodeGetImageIndex(y), 3);
			GUITreeViewNodeSetImageIndex(y, 11);
			EXPECT_EQ(GUITreeViewNodeGetImageIndex(y), 11);
		}},
		{"GetSelectedImageIndex SetSelectedImageIndex", [&] {
			EXPECT_EQ(GUITreeViewNodeGetSelectedImageIndex(y), 4);
			GUITreeViewNodeSetSelectedImageIndex(y, 12);
			EXPECT_EQ(GUITreeViewNodeGetSelectedImageIndex(y), 12);
			// x1 came from InsertChildBefore with 7 and 8, so this shows that the insert call
			// keeps the two indices apart as well.
			EXPECT_EQ(GUITreeViewNodeGetImageIndex(x1), 7);
			EXPECT_EQ(GUITreeViewNodeGetSelectedImageIndex(x1), 8);
		}},
		{"GetData SetData", [&] {
			EXPECT_EQ(GUITreeViewNodeGetData(y), &d1);
			GUITreeViewNodeSetData(y, &d2);
			EXPECT_EQ(GUITreeViewNodeGetData(y), &d2);
		}},
		{"GetChildCount HasChildren", [&] {
			EXPECT_EQ(GUITreeViewNodeGetChildCount(x), 3u);
			EXPECT_TRUE(GUITreeViewNodeHasChildren(x));
			EXPECT_FALSE(GUITreeViewNodeHasChildren(y));
		}},
		{"AddChildFront InsertChildBefore InsertChildAfter GetFirstChild GetLastChild", [&] {
			EXPECT_EQ(GUITreeViewNodeGetFirstChild(root), x);
			EXPECT_EQ(GUITreeViewNodeGetLastChild(root), y);
			EXPECT_EQ(GUITreeViewNodeGetFirstChild(x), x1);
			EXPECT_EQ(GUITreeViewNodeGetLastChild(x), x3);
			EXPECT_STREQ(GUITreeViewNodeGetIcon(x3), L"i3");
			EXPECT_EQ(GUITreeViewNodeGetData(x3), &d2);
			// x2 is a child of x and not of root, so there is no position to insert after and the
			// result is null.
			EXPECT_EQ(GUITreeViewNodeInsertChildAfter(root, x2, L"no", nullptr, -1, -1, nullptr), nullptr);
		}},
		{"GetPrevSibling GetNextSibling", [&] {
			EXPECT_EQ(GUITreeViewNodeGetNextSibling(x1), x2);
			EXPECT_EQ(GUITreeViewNodeGetPrevSibling(x2), x1);
			EXPECT_EQ(GUITreeViewNodeGetPrevSibling(x1), nullptr);
		}},
		{"GetExpanded SetExpanded IsVisible GetNextVisible", [&] {
			// While x is collapsed, x1 is not visible and the walk goes from x straight to y. Once
			// x is expanded the walk enters at x1, and from the last child, x3, it climbs out
			// again to y.
			EXPECT_FALSE(GUITreeViewNodeGetExpanded(x));
			EXPECT_FALSE(GUITreeViewNodeIsVisible(x1));
			EXPECT_EQ(GUITreeViewNodeGetNextVisible(x), y);
			GUITreeViewNodeSetExpanded(x, true);
			EXPECT_TRUE(GUITreeViewNodeGetExpanded(x));
			EXPECT_TRUE(GUITreeViewNodeIsVisible(x1));
			EXPECT_EQ(GUITreeViewNodeGetNextVisible(x), x1);
			EXPECT_EQ(GUITreeViewNodeGetNextVisible(x3), y);
		}},
		{"IsRoot GetLevel", [&] {
			EXPECT_TRUE(GUITreeViewNodeIsRoot(root));
			EXPECT_FALSE(GUITreeViewNodeIsRoot(x));
			EXPECT_EQ(GUITreeViewNodeGetLevel(root), 0);
			EXPECT_EQ(GUITreeViewNodeGetLevel(x), 1);
			EXPECT_EQ(GUITreeViewNodeGetLevel(x2), 2);
		}},
		{"MoveChildUp MoveChildDown", [&] {
			// From x1, x2, x3, moving x3 up gives x1, x3, x2, and moving x1 down gives x3, x1, x2.
			// x3 is then first and cannot go higher, and root refuses x1 because it is not its
			// child.
			EXPECT_TRUE(GUITreeViewNodeMoveChildUp(x, x3));
			EXPECT_EQ(GUITreeViewNodeGetNextSibling(x3), x2);
			EXPECT_TRUE(GUITreeViewNodeMoveChildDown(x, x1));
			EXPECT_EQ(GUITreeViewNodeGetFirstChild(x), x3);
			EXPECT_FALSE(GUITreeViewNodeMoveChildUp(x, x3));
			EXPECT_FALSE(GUITreeViewNodeMoveChildDown(root, x1));
		}},
		{"GetSelected SetSelected", [&] {
			GUITreeViewNodeSetSelected(x2, true);
			EXPECT_TRUE(GUITreeViewNodeGetSelected(x2));
			EXPECT_FALSE(GUITreeViewNodeGetSelected(x1));
			EXPECT_EQ(GUITreeViewGetSelected(tree), x2);
			GUITreeViewNodeSetSelected(x2, false);
			EXPECT_EQ(GUITreeViewGetSelected(tree), nullptr);
			// Selected once more so that the DeleteChild case has a selection to lose.
			GUITreeViewNodeSetSelected(x2, true);
		}},
		{"DeleteChild", [&] {
			// Deleting works on a node's own children, so root refuses x2. Under x the count falls
			// from 3 to 2, and the tree's selection becomes null along with the deleted node.
			EXPECT_FALSE(GUITreeViewNodeDeleteChild(root, x2));
			EXPECT_TRUE(GUITreeViewNodeDeleteChild(x, x2));
			EXPECT_EQ(GUITreeViewNodeGetChildCount(x), 2u);
			EXPECT_EQ(GUITreeViewGetSelected(tree), nullptr);
		}},
		{"ClearChildren", [&] {
			// This removes x1 and x3 too, so no later case may use their handles.
			GUITreeViewNodeClearChildren(x);
			EXPECT_EQ(GUITreeViewNodeGetChildCount(x), 0u);
			EXPECT_EQ(GUITreeViewNodeGetFirstChild(x), nullptr);
		}},
		{"AddChildBack", [&] {
			QelGUITreeViewNode* z = GUITreeViewNodeAddChildBack(root, L"z", L"iz", 13, 14, &d1);
			EXPECT_EQ(GUITreeViewNodeGetLastChild(root), z);
			EXPECT_EQ(GUITreeViewNodeGetPrevSibling(z), y);
			EXPECT_EQ(GUITreeViewNodeGetImageIndex(z), 13);
			EXPECT_EQ(GUITreeViewNodeGetSelectedImageIndex(z), 14);
		}},
	};
	for (const Case& c : cases)
	{
		// Names the members in a failure message. The lambdas hold the test's locals by reference,
		// so they must run while this function is active.
		SCOPED_TRACE(c.member);
		c.check();
	}
}
