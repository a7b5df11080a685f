// The context-menu, combo-box and tool-bar families through the exported interface: the add
// operations with distinct, asymmetric arguments checked on the control they made, each setter
// read back through its getter, a saved file or the events reaching the host callback.
#include "qelvanta-c.h"
#include "guiCapiSupport.h"
#include "core/qelString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

using guicapi::R;
using guicapi::same;

//! GUI events that reached the host: kind and caller.
std::vector<std::pair<int32_t, QelGUIElement*>> received;

// Keeps just the three GUI kinds the tests compare, so other events never enter the counts. The
// type is tested first, so the gui member is read only when the event is a GUI one. The answer is
// false whether or not the event was recorded.
bool record(const QelEvent* e)
{
	if (e->type == QEL_EVENT_GUI && (e->u.gui.kind == QEL_GUI_MENU_ITEM_SELECTED || e->u.gui.kind == QEL_GUI_CLOSED
										|| e->u.gui.kind == QEL_GUI_COMBOBOX_CHANGED))
		received.push_back({e->u.gui.kind, e->u.gui.caller});
	return false;
}

struct GuiMenuFamilies : guicapi::GuiDeviceFixture
{
	void SetUp() override
	{
		GuiDeviceFixture::SetUp();
		// A fatal assertion inside the base SetUp only returns from that function, so without this
		// test the lines below would run with an env that may not be set up.
		if (HasFatalFailure())
			return;
		// The vector is global and outlives each fixture; entries left by an earlier test would
		// upset the exact sizes asserted later.
		received.clear();
		GUIEnvironmentSetUserEventReceiver(env, record);
	}
};

// Takes void* so that menu, combo-box, tool-bar and button handles all convert without a cast at
// the call. The compiler therefore can't reject a pointer that is no GUI element.
QelGUIElement* E(void* p)
{
	return static_cast<QelGUIElement*>(p);
}

} // namespace

TEST_F(GuiMenuFamilies, ContextMenu)
{
	const QelRecti area = R(0, 0, 300, 200);
	QelGUIElement* holder = E(GUIEnvironmentAddStaticText(env, L"", &area, false, false, nullptr, -1, false));
	const QelRecti r = R(31, 17, 40, 25);
	QelGUIContextMenu* m = GUIEnvironmentAddContextMenu(env, &r, holder, 43);
	ASSERT_NE(m, nullptr);
	EXPECT_EQ(GUIElementGetParent(E(m)), holder);
	EXPECT_EQ(GUIElementGetID(E(m)), 43);
	EXPECT_EQ(GUIElementGetType(E(m)), QEL_EGUIET_CONTEXT_MENU);
	EXPECT_EQ(GUIEnvironmentGetFocus(env), E(m));
	const QelRecti placed = GUIElementGetRelativePosition(E(m));
	EXPECT_EQ(placed.UpperLeftCorner.X, 31);
	EXPECT_EQ(placed.UpperLeftCorner.Y, 17);

	// Each flag of an item lands where it was given.
	EXPECT_EQ(GUIContextMenuAddItem(m, L"zero", 17, false, false, true, false), 0u);
	// The four flags are read back below as enabled, has a submenu, checked and auto-checking.
	// This item has each one opposite to item 0.
	EXPECT_EQ(GUIContextMenuAddItem(m, L"one", 18, true, true, false, true), 1u);
	// Inserting at 1 pushes "one" to index 2, so with the separator the order is zero, ins, one,
	// separator. Command id 17 is repeated on purpose for the search below.
	EXPECT_EQ(GUIContextMenuInsertItem(m, 1, L"ins", 17, true, false, false, false), 1u);
	GUIContextMenuAddSeparator(m);
	ASSERT_EQ(GUIContextMenuGetItemCount(m), 4u);
	EXPECT_STREQ(GUIContextMenuGetItemText(m, 0), L"zero");
	EXPECT_STREQ(GUIContextMenuGetItemText(m, 1), L"ins");
	EXPECT_STREQ(GUIContextMenuGetItemText(m, 3), L"");
	// One past the last index gives null, which differs from the separator's empty text at index
	// 3.
	EXPECT_EQ(GUIContextMenuGetItemText(m, 4), nullptr);
	EXPECT_FALSE(GUIContextMenuIsItemEnabled(m, 0));
	EXPECT_TRUE(GUIContextMenuIsItemEnabled(m, 2));
	EXPECT_TRUE(GUIContextMenuIsItemChecked(m, 0));
	EXPECT_FALSE(GUIContextMenuIsItemChecked(m, 2));
	EXPECT_FALSE(GUIContextMenuGetItemAutoChecking(m, 0));
	EXPECT_TRUE(GUIContextMenuGetItemAutoChecking(m, 2));
	EXPECT_EQ(GUIContextMenuGetItemCommandId(m, 2), 18);
	EXPECT_EQ(GUIContextMenuGetSubMenu(m, 0), nullptr);
	QelGUIContextMenu* sub = GUIContextMenuGetSubMenu(m, 2);
	ASSERT_NE(sub, nullptr);
	EXPECT_EQ(GUIElementGetParent(E(sub)), E(m));
	// The search starts where it is told.
	EXPECT_EQ(GUIContextMenuFindItemWithCommandId(m, 17, 0), 0);
	EXPECT_EQ(GUIContextMenuFindItemWithCommandId(m, 17, 1), 1);
	// Items 0 and 1 carry 17 and item 2 carries 18, so a search from 2 finds nothing and doesn't
	// wrap round to the start.
	EXPECT_EQ(GUIContextMenuFindItemWithCommandId(m, 17, 2), -1);

	GUIContextMenuSetItemText(m, 2, L"renamed");
	// The three flags set here each held the opposite value before, so a setter that did nothing
	// would fail its check.
	GUIContextMenuSetItemEnabled(m, 0, true);
	GUIContextMenuSetItemChecked(m, 1, true);
	GUIContextMenuSetItemAutoChecking(m, 1, true);
	GUIContextMenuSetItemCommandId(m, 1, 99);
	EXPECT_STREQ(GUIContextMenuGetItemText(m, 2), L"renamed");
	EXPECT_TRUE(GUIContextMenuIsItemEnabled(m, 0));
	EXPECT_TRUE(GUIContextMenuIsItemChecked(m, 1));
	EXPECT_TRUE(GUIContextMenuGetItemAutoChecking(m, 1));
	EXPECT_EQ(GUIContextMenuGetItemCommandId(m, 1), 99);
	// Item 0 still has 17, so the new id went to index 1 alone and not to the other item with the
	// same id.
	EXPECT_EQ(GUIContextMenuGetItemCommandId(m, 0), 17);

	EXPECT_EQ(GUIContextMenuGetCloseHandling(m), QEL_ECMC_REMOVE);
	// Must come before the keys that close the menu. The default is to remove it, yet the test
	// goes on using m and shows it again.
	GUIContextMenuSetCloseHandling(m, QEL_ECMC_HIDE);
	EXPECT_EQ(GUIContextMenuGetCloseHandling(m), QEL_ECMC_HIDE);

	// Keys choose the first item: the host hears it from the menu, then the close.
	EXPECT_EQ(GUIContextMenuGetSelectedItem(m), -1);
	// The menu has held the focus since it was added, so the key reaches it and moves the
	// selection from -1 to 0.
	keyDown(QEL_KEY_DOWN);
	EXPECT_EQ(GUIContextMenuGetSelectedItem(m), 0);
	keyDown(QEL_KEY_RETURN);
	ASSERT_EQ(received.size(), 2u);
	EXPECT_EQ(received[0], (std::pair<int32_t, QelGUIElement*>(QEL_GUI_MENU_ITEM_SELECTED, E(m))));
	EXPECT_EQ(received[1].first, QEL_GUI_CLOSED);
	EXPECT_FALSE(GUIElementIsVisible(E(m)));

	// An event parent outside the tree takes the menu's events: none reach the host. The hovered
	// element keeps the removed holder alive while it serves.
	GUIElementSetVisible(E(m), true);
	GUIEnvironmentSetFocus(env, E(m));
	const QelRecti far = R(500, 400, 600, 450);
	QelGUIElement* outsider = E(GUIEnvironmentAddStaticText(env, L"", &far, false, false, nullptr, -1, false));
	// The point lies inside the outsider's rectangle and outside the 300 by 200 holder, so the
	// hover can only settle on the outsider there.
	mouse(QEL_MOUSE_MOVED, 550, 420);
	// Fatal because the lines below still use the pointer after removal, which relies on the hover
	// holding the element.
	ASSERT_EQ(GUIEnvironmentGetHovered(env), outsider);
	GUIElementRemove(outsider);
	GUIContextMenuSetEventParent(m, outsider);
	received.clear();
	keyDown(QEL_KEY_DOWN);
	keyDown(QEL_KEY_RETURN);
	EXPECT_TRUE(received.empty());
	// The menu closed, so the keys did arrive; the empty list comes from the event parent and not
	// from lost input.
	EXPECT_FALSE(GUIElementIsVisible(E(m)));
	// Drops the link to the removed element before the hover can move on and let it go.
	GUIContextMenuSetEventParent(m, nullptr);

	GUIContextMenuRemoveItem(m, 2);
	EXPECT_EQ(GUIContextMenuGetItemCount(m), 3u);
	GUIContextMenuRemoveAllItems(m);
	EXPECT_EQ(GUIContextMenuGetItemCount(m), 0u);

	// The menu bar comes through the same family.
	QelGUIContextMenu* bar = GUIEnvironmentAddMenu(env, holder, 44);
	EXPECT_EQ(GUIElementGetParent(E(bar)), holder);
	EXPECT_EQ(GUIElementGetID(E(bar)), 44);
	EXPECT_EQ(GUIElementGetType(E(bar)), QEL_EGUIET_MENU);
	EXPECT_EQ(GUIContextMenuAddItem(bar, L"File", 1, true, true, false, false), 0u);
	EXPECT_NE(GUIContextMenuGetSubMenu(bar, 0), nullptr);
	EXPECT_EQ(GUIElementGetParent(E(GUIEnvironmentAddMenu(env, nullptr, -1))), root);
}

TEST_F(GuiMenuFamilies, ComboBox)
{
	const QelRecti r = R(12, 34, 156, 58);
	QelGUIComboBox* c = GUIEnvironmentAddComboBox(env, &r, nullptr, 45);
	ASSERT_NE(c, nullptr);
	EXPECT_EQ(GUIElementGetParent(E(c)), root);
	EXPECT_EQ(GUIElementGetID(E(c)), 45);
	EXPECT_EQ(GUIElementGetType(E(c)), QEL_EGUIET_COMBO_BOX);
	EXPECT_TRUE(same(GUIElementGetRelativePosition(E(c)), r));

	EXPECT_EQ(GUIComboBoxAddItem(c, L"first", 70), 0u);
	EXPECT_EQ(GUIComboBoxAddItem(c, L"second", 71), 1u);
	EXPECT_EQ(GUIComboBoxAddItem(c, L"third", 72), 2u);
	EXPECT_EQ(GUIComboBoxGetItemCount(c), 3u);
	EXPECT_STREQ(GUIComboBoxGetItem(c, 1), L"second");
	EXPECT_EQ(GUIComboBoxGetItem(c, 3), nullptr);
	EXPECT_EQ(GUIComboBoxGetItemData(c, 2), 72u);
	EXPECT_EQ(GUIComboBoxGetItemData(c, 9), 0u);
	EXPECT_EQ(GUIComboBoxGetIndexForItemData(c, 71), 1);
	// 2 is a valid index but no item's data, so -1 shows that the search compares data.
	EXPECT_EQ(GUIComboBoxGetIndexForItemData(c, 2), -1);
	GUIComboBoxSetSelected(c, 2);
	EXPECT_EQ(GUIComboBoxGetSelected(c), 2);
	// The selection follows its item: "third" was at 2 and is at 1 once "first" is gone.
	GUIComboBoxRemoveItem(c, 0);
	EXPECT_EQ(GUIComboBoxGetSelected(c), 1);
	EXPECT_STREQ(GUIComboBoxGetItem(c, 0), L"second");
	// Two items remain, so 5 is out of range and clears the selection.
	GUIComboBoxSetSelected(c, 5);
	EXPECT_EQ(GUIComboBoxGetSelected(c), -1);

	GUIComboBoxSetMaxSelectionRows(c, 7);
	EXPECT_EQ(GUIComboBoxGetMaxSelectionRows(c), 7u);
	GUIComboBoxSetTextAlignment(c, QEL_EGUIA_CENTER, QEL_EGUIA_LOWERRIGHT);
	// The alignments are checked through the saved file; they differ, so swapped arguments would
	// show.
	const std::string file = saved(E(c));
	EXPECT_TRUE(has(file, "HTextAlign", "center")) << file;
	EXPECT_TRUE(has(file, "VTextAlign", "lowerRight"));

	// The wheel steps the selection; the host hears the change from the box.
	GUIComboBoxSetSelected(c, 0);
	QelEvent e;
	// Zeroes every field that isn't set below, so the box never sees stray values.
	std::memset(&e, 0, sizeof(e));
	e.type = QEL_EVENT_MOUSE;
	e.u.mouse.kind = QEL_MOUSE_WHEEL;
	// The point 20, 40 falls inside the box, which spans 12 to 156 across and 34 to 58 down.
	e.u.mouse.x = 20;
	e.u.mouse.y = 40;
	// A negative step moves to the next item, here from 0 to 1.
	e.u.mouse.wheel = -1;
	GUIEnvironmentPostEventFromUser(env, &e);
	EXPECT_EQ(GUIComboBoxGetSelected(c), 1);
	// The list has not been cleared since SetUp, so a size of one also proves that the SetSelected
	// calls above sent no change event.
	ASSERT_EQ(received.size(), 1u);
	EXPECT_EQ(received[0], (std::pair<int32_t, QelGUIElement*>(QEL_GUI_COMBOBOX_CHANGED, E(c))));

	GUIComboBoxClear(c);
	EXPECT_EQ(GUIComboBoxGetItemCount(c), 0u);
	EXPECT_EQ(GUIComboBoxGetSelected(c), -1);
}

TEST_F(GuiMenuFamilies, ToolBar)
{
	QelGUIToolBar* t = GUIEnvironmentAddToolBar(env, nullptr, 46);
	ASSERT_NE(t, nullptr);
	EXPECT_EQ(GUIElementGetParent(E(t)), root);
	EXPECT_EQ(GUIElementGetID(E(t)), 46);
	EXPECT_EQ(GUIElementGetType(E(t)), QEL_EGUIET_TOOL_BAR);
	EXPECT_EQ(GUIElementGetAbsolutePosition(E(t)).UpperLeftCorner.Y, 0);

	QelDriver* driver = DeviceGetVideoDriver(device);
	const QelDimension2du size = {30, 20};
	QelTexture* normal = DriverAddTextureBySize(driver, &size, path("tool.png"), QEL_COLOR_A8R8G8B8);
	QelTexture* pressed = DriverAddTextureBySize(driver, &size, path("toolDown.png"), QEL_COLOR_A8R8G8B8);
	ASSERT_NE(pressed, nullptr);
	QelGUIButton* b = GUIToolBarAddButton(t, 47, L"", L"tip", normal, pressed, true, false);
	ASSERT_NE(b, nullptr);
	EXPECT_EQ(GUIElementGetParent(E(b)), E(t));
	EXPECT_EQ(GUIElementGetID(E(b)), 47);
	EXPECT_STREQ(GUIElementGetToolTipText(E(b)), L"tip");
	EXPECT_TRUE(GUIButtonIsPushButton(b));
	EXPECT_FALSE(GUIButtonIsAlphaChannelUsed(b));
	const QelRecti placed = GUIElementGetRelativePosition(E(b));
	const std::string file = saved(E(b));
	EXPECT_TRUE(has(file, "Image", "tool.png")) << file;
	EXPECT_TRUE(has(file, "PressedImage", "toolDown.png"));

	// The last two flags are the reverse of the first button's, and null is accepted for the tool
	// tip and both images.
	QelGUIButton* plain = GUIToolBarAddButton(t, 48, L"Text", nullptr, nullptr, nullptr, false, true);
	EXPECT_STREQ(GUIElementGetText(E(plain)), L"Text");
	EXPECT_FALSE(GUIButtonIsPushButton(plain));
	EXPECT_TRUE(GUIButtonIsAlphaChannelUsed(plain));
	// Buttons line up from left to right: this one starts beyond the right edge of the first.
	EXPECT_GT(GUIElementGetRelativePosition(E(plain)).UpperLeftCorner.X, placed.LowerRightCorner.X);
}

// Needs no device, hence no fixture. A host built against the header has these numbers compiled
// in, so renumbering would break it without any compile error.
TEST(GuiMenuEnumerations, NumbersOfTheInterface)
{
	EXPECT_EQ(QEL_ECMC_IGNORE, 0);
	EXPECT_EQ(QEL_ECMC_REMOVE, 1);
	EXPECT_EQ(QEL_ECMC_HIDE, 2);
	EXPECT_EQ(QEL_EGUIET_COMBO_BOX, 2);
	EXPECT_EQ(QEL_EGUIET_CONTEXT_MENU, 3);
	EXPECT_EQ(QEL_EGUIET_MENU, 4);
	EXPECT_EQ(QEL_EGUIET_TOOL_BAR, 20);
	EXPECT_EQ(QEL_GUI_MENU_ITEM_SELECTED, 21);
	EXPECT_EQ(QEL_GUI_COMBOBOX_CHANGED, 22);
}
