// Context menus, the menu bar, the combo box and the tool bar driven through the environment:
// mouse and keys from tables checked through the GUI events their parent receives and their
// state, files saved, loaded and saved again to the same bytes, and hostile texts and removals.
#include "controlSupport.h"
#include "gui/CGUIContextMenu.h"
#include "gui/CGUIComboBox.h"
#include "gui/CGUIListBox.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIListBox.h"
#include "gui/IGUIToolBar.h"
#include "io/CAttributes.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>
#include <utility>

using namespace qel;
using namespace qel::gui;

namespace
{

//! A GUI event as the parent saw it: its kind and who sent it.
using Sent = std::pair<EGUIEventType, const IGUIElement*>;

// Each test gets a new fixture whose parent probe feeds one log. A test does its set-up, calls
// events() to discard what the set-up sent, acts, and then compares events() or kinds() with what
// it expects. Both calls empty the log, so a second call in a row returns nothing.
struct GuiMenus : testing::Test, guitest::ControlFixture
{
	GuiMenus()
	{
		// Hover and focus events are left out because every mouse move or focus change produces
		// them, and they would drown the choices and closes that the tables list. A test that
		// assigns its own OnAny replaces this handler, and from then on the log gets only what the
		// new handler pushes.
		parent->OnAny = [this](const SEvent& e) {
			if (e.type == EVENT_GUI && e.gui.kind != GUI_HOVERED && e.gui.kind != GUI_LEFT
				&& e.gui.kind != GUI_FOCUSED && e.gui.kind != GUI_FOCUS_LOST)
				log.push_back(Sent(e.gui.kind, e.gui.caller));
		};
	}

	//! The events since the last call.
	std::vector<Sent> events()
	{
		// Swapping with an empty vector hands over the events and empties the log in one step. The
		// probe's own unfiltered record is cleared as well, so both start again from the same
		// moment.
		std::vector<Sent> out;
		out.swap(log);
		parent->Gui.clear();
		return out;
	}

	//! The kinds of the events since the last call.
	std::vector<EGUIEventType> kinds()
	{
		// This goes through events() and so drains the log too. The senders are lost, so a test
		// that needs them must call events() instead.
		std::vector<EGUIEventType> out;
		for (const Sent& s : events())
			out.push_back(s.first);
		return out;
	}

	//! Presses and releases each key in turn.
	void press(const std::vector<EKEY_CODE>& keys)
	{
		for (EKEY_CODE k : keys)
		{
			// Both halves of the stroke are sent because some controls act on the release: the
			// combo box, for example, toggles its list when return comes up, not when it goes
			// down.
			key(k);
			keyUp(k);
		}
	}

	void clickAt(const core::recti& r) { click(r.getCenter().X, r.getCenter().Y); }
	void moveTo(const core::recti& r) { mouse(MOUSE_MOVED, r.getCenter().X, r.getCenter().Y); }

	bool isChild(const IGUIElement* e) const
	{
		// Only addresses are compared and the argument is never dereferenced, so this may be asked
		// about a menu that has already been removed and perhaps destroyed.
		for (IGUIElement* c : parent->getChildList())
			if (c == e)
				return true;
		return false;
	}

	// Filled by the handler on the parent probe and emptied by events(). The sender pointers serve
	// for comparison only, since an element may be gone by the time its entry is read.
	std::vector<Sent> log;
};

// Gives access to getItemRect(), whose rectangles are in screen coordinates and can be passed
// straight to clickAt() and moveTo(). The cast is unchecked, so it holds only for menus, bars and
// sub-menus that are really CGUIContextMenu objects.
CGUIContextMenu* impl(IGUIContextMenu* m)
{
	return static_cast<CGUIContextMenu*>(m);
}

//! A popup: "Open" (7), a separator, "Gone" (disabled), "Tick" (auto-checking), "More" with a
//! sub-menu holding "Deep" (20) and "Deeper".
IGUIContextMenu* samplePopup(IGUIEnvironment* env, IGUIElement* parent)
{
	// The tests address the items by index: 0 "Open", 1 the separator, 2 "Gone", 3 "Tick", 4
	// "More". Adding or moving an item here shifts the numbers in every table that uses this
	// popup. Of the rectangle only the corner (50, 40) matters, as a menu takes its size from its
	// items.
	IGUIContextMenu* m = env->addContextMenu(core::recti(50, 40, 60, 50), parent, 5);
	m->addItem(L"Open", 7);
	m->addSeparator();
	m->addItem(L"Gone", 8, false);
	m->addItem(L"Tick", 9, true, false, false, true);
	m->addItem(L"More", 10, true, true);
	// Index 4 counts the separator. The sub-menu exists only because the fourth argument of the
	// addItem() call before asked for one; for an item without it getSubMenu() returns null.
	m->getSubMenu(4)->addItem(L"Deep", 20);
	m->getSubMenu(4)->addItem(L"Deeper", 21);
	return m;
}

//! A menu bar: "File" (sub-menu "New", "Quit"), "Edit" (sub-menu "Copy") and the plain "Help".
IGUIContextMenu* sampleBar(IGUIEnvironment* env, IGUIElement* parent, s32 id = -1)
{
	// Items 0 and 1 own sub-menus and item 2 does not, so one bar covers both an item that opens
	// something and an item that is itself chosen. As with the popup, the tests rely on these
	// indices.
	IGUIContextMenu* bar = env->addMenu(parent, id);
	bar->addItem(L"File", 1, true, true);
	bar->addItem(L"Edit", 2, true, true);
	bar->addItem(L"Help", 3);
	bar->getSubMenu(0)->addItem(L"New", 11);
	bar->getSubMenu(0)->addItem(L"Quit", 12);
	bar->getSubMenu(1)->addItem(L"Copy", 21);
	return bar;
}

} // namespace

// --- context menu ----------------------------------------------------------------------------

TEST_F(GuiMenus, ContextMenuItemsIndicesAndSize)
{
	IGUIContextMenu* m = env->addContextMenu(core::recti(10, 10, 20, 20), parent);
	EXPECT_EQ(env->getFocus(), m);
	EXPECT_EQ(m->getCloseHandling(), ECMC_REMOVE);
	EXPECT_EQ(m->addItem(L"Open", 7), 0u);
	m->addSeparator();
	EXPECT_EQ(m->addItem(L"Sub", 8, true, true), 2u);
	// Inserting at 0 moves the others up, giving First, Open, separator, Sub, Last once the next
	// line has run. An index past the end, such as 100, appends and returns the real position,
	// here 4.
	EXPECT_EQ(m->insertItem(0, L"First", 9, false, false, true, true), 0u);
	EXPECT_EQ(m->insertItem(100, L"Last", 7), 4u);
	ASSERT_EQ(m->getItemCount(), 5u);
	EXPECT_STREQ(m->getItemText(0), L"First");
	EXPECT_STREQ(m->getItemText(3), L"Sub");
	EXPECT_FALSE(m->isItemEnabled(0));
	EXPECT_TRUE(m->isItemChecked(0));
	EXPECT_TRUE(m->getItemAutoChecking(0));
	EXPECT_EQ(m->getItemCommandId(1), 7);
	// Command ids need not be unique: 7 belongs to "Open" at 1 and to "Last" at 4. The search
	// returns the first match at or after the start index, so starting at 2 finds 4.
	EXPECT_EQ(m->findItemWithCommandId(7), 1);
	EXPECT_EQ(m->findItemWithCommandId(7, 2), 4);
	EXPECT_EQ(m->findItemWithCommandId(99), -1);
	EXPECT_EQ(m->getSubMenu(1), nullptr);
	IGUIContextMenu* sub = m->getSubMenu(3);
	ASSERT_NE(sub, nullptr);
	EXPECT_EQ(sub->getType(), EGUIET_CONTEXT_MENU);
	EXPECT_EQ(sub->getParent(), m);
	EXPECT_FALSE(sub->isVisible());

	// Setters and getters out of range do nothing and answer neutrally.
	m->setItemText(99, L"x");
	m->setItemEnabled(99, false);
	m->setItemChecked(99, true);
	m->setItemCommandId(99, 3);
	m->setItemAutoChecking(99, true);
	m->removeItem(99);
	EXPECT_EQ(m->getItemText(99), nullptr);
	EXPECT_FALSE(m->isItemEnabled(99));
	EXPECT_FALSE(m->isItemChecked(99));
	EXPECT_FALSE(m->getItemAutoChecking(99));
	EXPECT_EQ(m->getItemCommandId(99), -1);
	EXPECT_EQ(m->getSubMenu(99), nullptr);
	EXPECT_EQ(m->getItemCount(), 5u);

	// The menu keeps its corner and takes the size of its widest item.
	const core::recti r = m->getAbsolutePosition();
	EXPECT_EQ(r.UpperLeftCorner, core::position2di(10, 10));
	// Sixty letters of six pixels each need at least 360 pixels, so the menu must have been laid
	// out again by the text change alone. The height stays because the number of items did not
	// change.
	m->setItemText(1, std::wstring(60, L'w').c_str());
	EXPECT_GE(m->getAbsolutePosition().getWidth(), 60 * 6);
	EXPECT_EQ(m->getAbsolutePosition().getHeight(), r.getHeight());
	// The sub-menu opens beside its item.
	EXPECT_EQ(sub->getAbsolutePosition().UpperLeftCorner.Y, impl(m)->getItemRect(3).UpperLeftCorner.Y);

	// Removing the item removes its sub-menu.
	m->removeItem(3);
	EXPECT_EQ(m->getItemCount(), 4u);
	// The sub-menu was the only child, so an empty list shows that it left with its item and did
	// not stay behind as an invisible child.
	EXPECT_TRUE(m->getChildList().empty());
	m->addItem(L"Again", -1, true, true);
	m->removeAllItems();
	EXPECT_EQ(m->getItemCount(), 0u);
	EXPECT_TRUE(m->getChildList().empty());

	// A pop-up at the screen's corner moves back onto the screen.
	IGUIContextMenu* corner = env->addContextMenu(core::recti(630, 470, 631, 471), parent);
	corner->addItem(L"Item");
	corner->addItem(L"Another");
	const core::recti c = corner->getAbsolutePosition();
	EXPECT_EQ(c.LowerRightCorner, core::position2di(640, 480));
	// From x = 630 only ten pixels were left before the screen's edge. A greater width shows that
	// the menu was moved to the left and not cut off at the edge.
	EXPECT_GT(c.getWidth(), 10);
}

TEST_F(GuiMenus, ContextMenuChoosesAndClosesByMouseFromATable)
{
	// Each row builds a popup, clicks once or twice, and lists the events expected in order. The
	// selection and visibility columns are checked only for rows where the menu is still present,
	// because a removed menu can no longer be asked. A row with no events, such as the item with a
	// sub-menu, shows that opening is not choosing.
	struct Case
	{
		const char* name;
		ECONTEXT_MENU_CLOSE handling;
		// When set, the events go to a separate element that answers GUI_CLOSED with true. That
		// answer stops the close, so the menu stays visible although its handling is ECMC_REMOVE.
		bool parentKeepsItOpen;
		//! Item clicked (-1 a point outside the menu); sub-menu item clicked after it, or -1.
		s32 item, subItem;
		std::vector<EGUIEventType> sent;
		bool present, visible;
		s32 selected;
	} cases[] = {
		{"plain item", ECMC_REMOVE, false, 0, -1, {GUI_MENU_ITEM_SELECTED, GUI_CLOSED}, false, false, 0},
		{"hidden on close", ECMC_HIDE, false, 0, -1, {GUI_MENU_ITEM_SELECTED, GUI_CLOSED}, true, false, 0},
		{"ignoring the close", ECMC_IGNORE, false, 0, -1, {GUI_MENU_ITEM_SELECTED, GUI_CLOSED}, true, true, 0},
		{"the parent keeps it", ECMC_REMOVE, true, 0, -1, {GUI_MENU_ITEM_SELECTED, GUI_CLOSED}, true, true, 0},
		{"outside", ECMC_HIDE, false, -1, -1, {GUI_CLOSED}, true, false, -1},
		{"disabled item", ECMC_HIDE, false, 2, -1, {GUI_CLOSED}, true, false, -1},
		{"separator", ECMC_HIDE, false, 1, -1, {GUI_CLOSED}, true, false, -1},
		{"item with a sub-menu", ECMC_HIDE, false, 4, -1, {}, true, true, 4},
		{"item of the sub-menu", ECMC_HIDE, false, 4, 1, {GUI_MENU_ITEM_SELECTED, GUI_CLOSED}, true, false, 4},
	};
	for (const Case& c : cases)
	{
		IGUIContextMenu* m = samplePopup(env, parent);
		m->setCloseHandling(c.handling);
		IGUIContextMenu* sub = m->getSubMenu(4);
		events();
		bool subChosen = false;
		// This handler refers to locals of the current iteration, so every row installs its own
		// before it clicks. It also reads the sub-menu's selection while the event is being
		// delivered, which shows that the choice is already set when the host hears of it and that
		// the sub-menu, not the top menu, is the sender.
		parent->OnAny = [&](const SEvent& e) {
			if (e.type != EVENT_GUI)
				return;
			if (e.gui.kind == GUI_MENU_ITEM_SELECTED || e.gui.kind == GUI_CLOSED)
				log.push_back(Sent(e.gui.kind, e.gui.caller));
			if (e.gui.kind == GUI_MENU_ITEM_SELECTED && e.gui.caller == sub)
				subChosen = sub->getSelectedItem() == c.subItem;
		};
		parent->KeepFocus = false;
		struct Keeper : guitest::CProbe
		{
			using CProbe::CProbe;
			bool OnEvent(const SEvent& e) override
			{
				// The base class runs first so that the close is recorded before it is answered.
				// Testing the kind first would skip the call through the short circuit, and
				// GUI_CLOSED would be missing from the list compared below.
				const bool answer = CProbe::OnEvent(e);
				return (e.type == EVENT_GUI && e.gui.kind == GUI_CLOSED) || answer;
			}
		};
		Keeper* keeper = 0;
		if (c.parentKeepsItOpen)
		{
			// With no parent the keeper belongs to no tree, so the test itself must drop it. It
			// also means that what it receives does not travel on to the parent probe.
			keeper = new Keeper(env, 0, core::recti(0, 0, 1, 1));
			m->setEventParent(keeper);
		}
		if (c.item < 0)
			click(600, 400);
		else
			clickAt(impl(m)->getItemRect((u32)c.item));
		if (c.subItem >= 0)
		{
			// The sub-menu click makes sense only if the first click opened the sub-menu. The
			// assertion ends the test here instead of letting a click on a hidden menu give
			// misleading failures.
			ASSERT_TRUE(sub->isVisible()) << c.name;
			clickAt(impl(sub)->getItemRect((u32)c.subItem));
			EXPECT_TRUE(subChosen) << c.name;
		}
		std::vector<EGUIEventType> kinds;
		for (const Sent& s : log)
			kinds.push_back(s.first);
		if (keeper)
		{
			// With a keeper the choice and the close were recorded there and not in the log.
			// Appending them to whatever the log holds lets one comparison serve both kinds of
			// row, and an event sent to both places would show up as an extra entry.
			for (EGUIEventType k : keeper->Gui)
				if (k == GUI_CLOSED || k == GUI_MENU_ITEM_SELECTED)
					kinds.push_back(k);
			// The menu is detached before the keeper is dropped, so that later events, such as
			// those caused by remove() below, are not directed at an element that may no longer
			// exist.
			m->setEventParent(0);
			keeper->drop();
		}
		log.clear();
		EXPECT_EQ(kinds, c.sent) << c.name;
		// This must come before any call on the menu, because a row that expects removal may have
		// left the pointer dangling. Only a menu found among the children is asked for its state.
		EXPECT_EQ(isChild(m), c.present) << c.name;
		if (c.present)
		{
			EXPECT_EQ(m->isVisible(), c.visible) << c.name;
			EXPECT_EQ(m->getSelectedItem(), c.selected) << c.name;
			m->remove();
		}
		// Gives every row the same start, with no focus left over from the previous popup.
		env->setFocus(0);
	}
}

TEST_F(GuiMenus, ContextMenuAutoCheckingAndEventParent)
{
	IGUIContextMenu* m = samplePopup(env, parent);
	// Hiding instead of removing lets the same menu be shown and used again, which the second
	// choice needs to turn the check mark off.
	m->setCloseHandling(ECMC_HIDE);
	guitest::CProbe* other = new guitest::CProbe(env, 0, core::recti(600, 0, 640, 10));
	m->setEventParent(other);
	events();
	clickAt(impl(m)->getItemRect(3));
	EXPECT_TRUE(m->isItemChecked(3));
	// The event parent hears the choice and the close; the parent hears nothing.
	EXPECT_EQ(other->Gui, (std::vector<EGUIEventType>{GUI_MENU_ITEM_SELECTED, GUI_CLOSED}));
	EXPECT_TRUE(events().empty());
	// Shown again, a second choice unchecks; sub-menus tell the event parent too.
	m->setVisible(true);
	// Showing the menu again clears the old highlight, so the item chosen last time does not
	// appear selected.
	EXPECT_EQ(m->getSelectedItem(), -1);
	// Showing a menu does not stand in for focusing it here: the highlight follows the mouse only
	// while the menu has the focus, so it is given back before each further click.
	env->setFocus(m);
	clickAt(impl(m)->getItemRect(3));
	EXPECT_FALSE(m->isItemChecked(3));
	m->setVisible(true);
	env->setFocus(m);
	other->Gui.clear();
	clickAt(impl(m)->getItemRect(4));
	clickAt(impl(m->getSubMenu(4))->getItemRect(0));
	// A choice two levels down still gives exactly one selection and one close, not a close for
	// every menu in the chain.
	EXPECT_EQ(other->Gui, (std::vector<EGUIEventType>{GUI_MENU_ITEM_SELECTED, GUI_CLOSED}));
	m->setEventParent(0);
	other->drop();
}

TEST_F(GuiMenus, ContextMenuHighlightsUnderTheMouseAndOpensSubMenus)
{
	IGUIContextMenu* m = samplePopup(env, parent);
	IGUIContextMenu* sub = m->getSubMenu(4);
	moveTo(impl(m)->getItemRect(0));
	EXPECT_EQ(m->getSelectedItem(), 0);
	moveTo(impl(m)->getItemRect(4));
	EXPECT_EQ(m->getSelectedItem(), 4);
	EXPECT_TRUE(sub->isVisible());
	// Into the sub-menu: its item lights, the opening item stays highlighted.
	moveTo(impl(sub)->getItemRect(1));
	EXPECT_EQ(sub->getSelectedItem(), 1);
	EXPECT_EQ(m->getSelectedItem(), 4);
	// Off every item the open sub-menu stays; another item closes it.
	mouse(MOUSE_MOVED, 630, 470);
	EXPECT_TRUE(sub->isVisible());
	moveTo(impl(m)->getItemRect(0));
	EXPECT_FALSE(sub->isVisible());
	EXPECT_EQ(m->getSelectedItem(), 0);
	// Sub-menus refuse the focus; the top menu keeps it.
	EXPECT_FALSE(env->setFocus(sub));
	EXPECT_EQ(env->getFocus(), m);
	// Without the focus the mouse highlights nothing.
	m->setCloseHandling(ECMC_IGNORE);
	env->removeFocus(m);
	EXPECT_TRUE(m->isVisible());
	moveTo(impl(m)->getItemRect(3));
	// Item 0 was highlighted before the focus went. That it is still 0 with the mouse over item 3
	// shows that the move was ignored and that the old highlight was not cleared either.
	EXPECT_EQ(m->getSelectedItem(), 0);
	// Disabled, the menu lets events pass.
	env->setFocus(m);
	m->setEnabled(false);
	moveTo(impl(m)->getItemRect(3));
	EXPECT_EQ(m->getSelectedItem(), 0);
}

TEST_F(GuiMenus, ContextMenuKeysFromATable)
{
	// The highlight starts at -1. One down gives 0, and a second passes the separator at 1 and the
	// disabled item at 2 to reach 3. Up from -1 wraps to 4. In the row with return and space, up
	// reaches 4, return opens the sub-menu on 0, down moves to 1 and space chooses it.
	struct Case
	{
		const char* name;
		std::vector<EKEY_CODE> keys;
		s32 selected, subSelected;
		bool subOpen, focused;
		std::vector<EGUIEventType> sent;
	} cases[] = {
		{"down lands on the first item", {KEY_DOWN}, 0, -1, false, true, {}},
		{"down skips the separator and the disabled item", {KEY_DOWN, KEY_DOWN}, 3, -1, false, true, {}},
		{"up wraps to the last", {KEY_UP}, 4, -1, false, true, {}},
		{"right opens the sub-menu on its first item", {KEY_UP, KEY_RIGHT}, 4, 0, true, true, {}},
		{"down inside the sub-menu", {KEY_UP, KEY_RIGHT, KEY_DOWN}, 4, 1, true, true, {}},
		{"left closes the sub-menu", {KEY_UP, KEY_RIGHT, KEY_LEFT}, 4, 0, false, true, {}},
		{"right on a plain item does nothing", {KEY_DOWN, KEY_RIGHT}, 0, -1, false, true, {}},
		{"return chooses", {KEY_DOWN, KEY_RETURN}, 0, -1, false, false, {GUI_MENU_ITEM_SELECTED, GUI_CLOSED}},
		{"return in the sub-menu", {KEY_UP, KEY_RETURN, KEY_DOWN, KEY_SPACE}, 4, 1, false, false,
			{GUI_MENU_ITEM_SELECTED, GUI_CLOSED}},
		{"escape closes the sub-menu first", {KEY_UP, KEY_RIGHT, KEY_ESCAPE}, 4, 0, false, true, {}},
		{"escape closes", {KEY_DOWN, KEY_ESCAPE}, 0, -1, false, false, {GUI_CLOSED}},
		{"other keys pass", {KEY_KEY_A}, -1, -1, false, true, {}},
	};
	for (const Case& c : cases)
	{
		// No focus call is needed before the keys, because a new context menu takes the focus by
		// itself.
		IGUIContextMenu* m = samplePopup(env, parent);
		m->setCloseHandling(ECMC_HIDE);
		IGUIContextMenu* sub = m->getSubMenu(4);
		events();
		press(c.keys);
		EXPECT_EQ(kinds(), c.sent) << c.name;
		EXPECT_EQ(m->getSelectedItem(), c.selected) << c.name;
		EXPECT_EQ(sub->getSelectedItem(), c.subSelected) << c.name;
		EXPECT_EQ(sub->isVisible(), c.subOpen) << c.name;
		EXPECT_EQ(env->hasFocus(m), c.focused) << c.name;
		// The same column serves for focus and visibility: with ECMC_HIDE a menu that closes loses
		// both together, and one that stays open keeps both.
		EXPECT_EQ(m->isVisible(), c.focused) << c.name;
		m->remove();
		env->setFocus(0);
	}
}

// --- menu bar --------------------------------------------------------------------------------

TEST_F(GuiMenus, MenuBarLiesAlongTheTopAndOpensSubMenusOnClick)
{
	IGUIContextMenu* bar = sampleBar(env, parent, 3);
	EXPECT_EQ(bar->getType(), EGUIET_MENU);
	EXPECT_STREQ(bar->getTypeName(), "menu");
	EXPECT_EQ(bar->getID(), 3);
	IGUIContextMenu* file = bar->getSubMenu(0);
	IGUIContextMenu* edit = bar->getSubMenu(1);
	const s32 height = env->getSkin()->getSize(EGDS_MENU_HEIGHT);
	EXPECT_EQ(bar->getAbsolutePosition(), core::recti(0, 0, 640, height));
	// The items stand in a row.
	const core::recti fileRect = impl(bar)->getItemRect(0), editRect = impl(bar)->getItemRect(1);
	EXPECT_EQ(fileRect.UpperLeftCorner.Y, 0);
	// The right edge of one item is the left edge of the next, so there is no gap in the bar where
	// the mouse would be over no item.
	EXPECT_EQ(editRect.UpperLeftCorner.X, fileRect.LowerRightCorner.X);
	events();

	// A click opens the sub-menu below its item; another closes it.
	clickAt(fileRect);
	EXPECT_TRUE(file->isVisible());
	EXPECT_EQ(file->getAbsolutePosition().UpperLeftCorner, core::position2di(fileRect.UpperLeftCorner.X, height));
	EXPECT_EQ(env->getFocus(), bar);
	clickAt(fileRect);
	EXPECT_FALSE(file->isVisible());
	// With a sub-menu open, the mouse moving over another item switches to its sub-menu.
	clickAt(fileRect);
	moveTo(editRect);
	EXPECT_FALSE(file->isVisible());
	EXPECT_TRUE(edit->isVisible());
	EXPECT_EQ(bar->getSelectedItem(), 1);
	// Choosing in the sub-menu tells the parent, closes it and leaves the bar.
	clickAt(impl(edit)->getItemRect(0));
	// Choosing from a bar sends the selection alone. Unlike a popup, the bar is not closed by a
	// choice, so no GUI_CLOSED may appear in the exact list.
	EXPECT_EQ(events(), (std::vector<Sent>{{GUI_MENU_ITEM_SELECTED, edit}}));
	EXPECT_EQ(edit->getSelectedItem(), 0);
	EXPECT_FALSE(edit->isVisible());
	EXPECT_NE(env->getFocus(), bar);
	// A plain item of the bar is chosen on release.
	clickAt(impl(bar)->getItemRect(2));
	EXPECT_EQ(events(), (std::vector<Sent>{{GUI_MENU_ITEM_SELECTED, bar}}));
	EXPECT_EQ(bar->getSelectedItem(), 2);
	// A click elsewhere closes an open sub-menu; the bar itself stays.
	clickAt(fileRect);
	click(300, 300);
	EXPECT_FALSE(file->isVisible());
	EXPECT_TRUE(bar->isVisible());
	EXPECT_TRUE(events().empty());

	// The bar follows its parent's width.
	parent->setRelativePosition(core::recti(0, 0, 500, 400));
	// The parent was 640 wide and is now 500. The bar has to follow without any call on the bar
	// itself.
	EXPECT_EQ(bar->getAbsolutePosition().getWidth(), 500);
}

TEST_F(GuiMenus, MenuBarKeysFromATable)
{
	// Down on a bar item opens its sub-menu with the first entry highlighted. Left and right then
	// move along the bar and carry the open state with them: right, right, down opens "Edit" at 1,
	// and left ends at 0 with "File" open. The first escape closes the sub-menu; the second clears
	// the highlight to -1 and gives up the focus.
	struct Case
	{
		const char* name;
		std::vector<EKEY_CODE> keys;
		s32 selected;
		bool fileOpen, editOpen, focused;
		std::vector<EGUIEventType> sent;
	} cases[] = {
		{"right highlights the first item", {KEY_RIGHT}, 0, false, false, true, {}},
		{"left wraps to the last", {KEY_LEFT}, 2, false, false, true, {}},
		{"down opens the sub-menu", {KEY_RIGHT, KEY_DOWN}, 0, true, false, true, {}},
		{"right moves to the next open sub-menu", {KEY_RIGHT, KEY_DOWN, KEY_RIGHT}, 1, false, true, true, {}},
		{"left from a sub-menu moves back", {KEY_RIGHT, KEY_RIGHT, KEY_DOWN, KEY_LEFT}, 0, true, false, true, {}},
		{"return in the sub-menu chooses", {KEY_RIGHT, KEY_DOWN, KEY_DOWN, KEY_RETURN}, 0, false, false, false,
			{GUI_MENU_ITEM_SELECTED}},
		{"return on a plain bar item", {KEY_LEFT, KEY_RETURN}, 2, false, false, false, {GUI_MENU_ITEM_SELECTED}},
		{"escape closes the sub-menu", {KEY_RIGHT, KEY_DOWN, KEY_ESCAPE}, 0, false, false, true, {}},
		{"escape twice leaves the bar", {KEY_RIGHT, KEY_DOWN, KEY_ESCAPE, KEY_ESCAPE}, -1, false, false, false, {}},
	};
	for (const Case& c : cases)
	{
		IGUIContextMenu* bar = sampleBar(env, parent);
		// The keys go to the focused element, so the bar is given the focus before the log is
		// emptied.
		env->setFocus(bar);
		events();
		press(c.keys);
		EXPECT_EQ(kinds(), c.sent) << c.name;
		EXPECT_EQ(bar->getSelectedItem(), c.selected) << c.name;
		EXPECT_EQ(bar->getSubMenu(0)->isVisible(), c.fileOpen) << c.name;
		EXPECT_EQ(bar->getSubMenu(1)->isVisible(), c.editOpen) << c.name;
		EXPECT_EQ(env->hasFocus(bar), c.focused) << c.name;
		if (c.name == std::string("return in the sub-menu chooses"))
		{
			// The first down opened the sub-menu on entry 0 and the second moved to 1, so return
			// chose "Quit". The names are compared as std::string because comparing two char
			// pointers would compare addresses and not text.
			EXPECT_EQ(bar->getSubMenu(0)->getSelectedItem(), 1);
		}
		bar->remove();
		env->setFocus(0);
	}
}

// --- combo box -------------------------------------------------------------------------------

TEST_F(GuiMenus, ComboBoxItemsDataAndSelection)
{
	IGUIComboBox* c = env->addComboBox(core::recti(10, 10, 110, 30), parent, 4);
	EXPECT_EQ(c->getSelected(), -1);
	EXPECT_EQ(c->addItem(L"red", 0xff0000), 0u);
	// the first item shows at once
	EXPECT_EQ(c->getSelected(), 0);
	EXPECT_EQ(c->addItem(L"green", 0xff00), 1u);
	EXPECT_EQ(c->addItem(L"blue"), 2u);
	EXPECT_EQ(c->getItemCount(), 3u);
	EXPECT_STREQ(c->getItem(1), L"green");
	EXPECT_EQ(c->getItemData(0), 0xff0000u);
	EXPECT_EQ(c->getItemData(2), 0u);
	EXPECT_EQ(c->getIndexForItemData(0xff00), 1);
	// "blue" was added without data and so holds 0, which makes 0 a value that can be found. Only
	// a value held by no item, such as 5, gives -1.
	EXPECT_EQ(c->getIndexForItemData(0), 2);
	EXPECT_EQ(c->getIndexForItemData(5), -1);
	EXPECT_EQ(c->getItem(3), nullptr);
	EXPECT_EQ(c->getItemData(3), 0u);
	c->setSelected(2);
	EXPECT_EQ(c->getSelected(), 2);
	c->setSelected(3);
	// An index out of range clears the selection. It is neither clamped to the last item nor
	// ignored, which would have left 2.
	EXPECT_EQ(c->getSelected(), -1);
	c->setSelected(-7);
	EXPECT_EQ(c->getSelected(), -1);
	// The selection follows its item; removing it selects its successor (or the last).
	c->setSelected(2);
	// With "blue" selected at 2, removing item 0 shifts it to 1 and the selection follows.
	// Removing "blue" itself leaves no successor, so the selection falls back to the last item,
	// "green" at 0.
	c->removeItem(0);
	EXPECT_EQ(c->getSelected(), 1);
	c->removeItem(1);
	EXPECT_EQ(c->getSelected(), 0);
	c->removeItem(9);
	EXPECT_EQ(c->getItemCount(), 1u);
	c->clear();
	EXPECT_EQ(c->getSelected(), -1);
	EXPECT_EQ(c->getItemCount(), 0u);
	EXPECT_EQ(c->getMaxSelectionRows(), 5u);
	c->setMaxSelectionRows(2);
	EXPECT_EQ(c->getMaxSelectionRows(), 2u);
	// None of the calls above told the parent anything: GUI_COMBOBOX_CHANGED is for changes made
	// by the user, not by the program.
	EXPECT_TRUE(events().empty());
}

TEST_F(GuiMenus, ComboBoxMouseKeysAndListFromATable)
{
	// The box at (10, 10)-(110, 30) holds "a" to "h"; its list shows 5 rows.
	using Steps = std::function<void(GuiMenus&, IGUIComboBox*)>;
	auto openByClick = [](GuiMenus& f, IGUIComboBox*) { f.click(30, 20); };
	// Gives a point inside row i of the open list: one pixel of border, i whole rows and half a
	// row below the top. Call it only while the list is open, since getListBox() is null
	// otherwise, and with i from 0 to 4, the rows visible before any scrolling.
	auto listItem = [](IGUIComboBox* c, s32 i) {
		IGUIListBox* list = static_cast<CGUIComboBox*>(c)->getListBox();
		const core::recti r = list->getAbsolutePosition();
		const s32 h = static_cast<CGUIListBox*>(list)->getItemHeight();
		return core::position2di(r.getCenter().X - 10, r.UpperLeftCorner.Y + 1 + i * h + h / 2);
	};
	// Keys and wheel send an event only when the selection changes: from 2, down, up, up passes 3,
	// 2, 1 and sends three, while page down at the last item sends none. Page up and home from 4
	// send one between them, since the key pressed after 0 is reached changes nothing. Choosing in
	// the list differs, as it sends an event even for the item already selected.
	struct Case
	{
		const char* name;
		s32 start;
		Steps steps;
		std::vector<EGUIEventType> sent;
		s32 selected;
		bool open;
	} cases[] = {
		{"wheel down", 2, [](GuiMenus& f, IGUIComboBox*) { f.wheel(30, 20, -1); }, {GUI_COMBOBOX_CHANGED}, 3, false},
		{"wheel up at the first", 0, [](GuiMenus& f, IGUIComboBox*) { f.wheel(30, 20, 1); }, {}, 0, false},
		{"keys", 2,
			[](GuiMenus& f, IGUIComboBox* c) {
				f.env->setFocus(c);
				f.key(KEY_DOWN);
				f.key(KEY_UP);
				f.key(KEY_UP);
			},
			{GUI_COMBOBOX_CHANGED, GUI_COMBOBOX_CHANGED, GUI_COMBOBOX_CHANGED}, 1, false},
		{"end, then page down at the last", 2,
			[](GuiMenus& f, IGUIComboBox* c) {
				f.env->setFocus(c);
				f.key(KEY_END);
				f.key(KEY_NEXT);
			},
			{GUI_COMBOBOX_CHANGED}, 7, false},
		{"home and page up", 4,
			[](GuiMenus& f, IGUIComboBox* c) {
				f.env->setFocus(c);
				f.key(KEY_PRIOR);
				f.key(KEY_HOME);
			},
			{GUI_COMBOBOX_CHANGED}, 0, false},
		{"a click opens the list", 2, openByClick, {}, 2, true},
		{"a second click closes it", 2,
			[](GuiMenus& f, IGUIComboBox*) {
				f.click(30, 20);
				f.click(30, 20);
			},
			{}, 2, false},
		{"choosing in the list", 2,
			[listItem](GuiMenus& f, IGUIComboBox* c) {
				f.click(30, 20);
				const core::position2di p = listItem(c, 4);
				f.click(p.X, p.Y);
				// Closing the list must hand the focus back to the box, so that the keys go on
				// working there after a choice with the mouse.
				EXPECT_EQ(f.env->getFocus(), c);
			},
			{GUI_COMBOBOX_CHANGED}, 4, false},
		{"choosing the same item again", 2,
			[listItem](GuiMenus& f, IGUIComboBox* c) {
				f.click(30, 20);
				const core::position2di p = listItem(c, 2);
				f.click(p.X, p.Y);
			},
			{GUI_COMBOBOX_CHANGED}, 2, false},
		{"keys in the open list, then return", 2,
			[](GuiMenus& f, IGUIComboBox*) {
				f.click(30, 20);
				f.key(KEY_DOWN);
				f.key(KEY_RETURN);
				// The release is sent as well because a release of return toggles the list of a
				// focused box. The row expects a closed list, so the release that ends the choice
				// must not open it again.
				f.keyUp(KEY_RETURN);
			},
			{GUI_COMBOBOX_CHANGED}, 3, false},
		{"escape closes", 2,
			[](GuiMenus& f, IGUIComboBox*) {
				f.click(30, 20);
				f.key(KEY_ESCAPE);
			},
			{}, 2, false},
		{"the focus elsewhere closes", 2,
			[](GuiMenus& f, IGUIComboBox*) {
				f.click(30, 20);
				f.click(400, 300);
			},
			{}, 2, false},
		{"return toggles on release", 2,
			[](GuiMenus& f, IGUIComboBox* c) {
				f.env->setFocus(c);
				f.key(KEY_RETURN);
				// While return is held, the button only looks pressed. The list opens with the
				// release, when the button comes up again.
				EXPECT_TRUE(static_cast<CGUIComboBox*>(c)->getListButton()->isPressed());
				f.keyUp(KEY_RETURN);
				EXPECT_FALSE(static_cast<CGUIComboBox*>(c)->getListButton()->isPressed());
			},
			{}, 2, true},
		{"the list button", 2,
			[](GuiMenus& f, IGUIComboBox* c) {
				const core::recti b = static_cast<CGUIComboBox*>(c)->getListButton()->getAbsolutePosition();
				f.click(b.getCenter().X, b.getCenter().Y);
			},
			{}, 2, true},
		{"disabled", 2,
			[](GuiMenus& f, IGUIComboBox* c) {
				c->setEnabled(false);
				f.click(30, 20);
				f.wheel(30, 20, -1);
			},
			{}, 2, false},
	};
	for (const Case& c : cases)
	{
		IGUIComboBox* box = env->addComboBox(core::recti(10, 10, 110, 30), parent);
		for (wchar_t ch = L'a'; ch <= L'h'; ++ch)
		{
			// addItem() takes a terminated string, so the single letter is followed by a zero.
			const wchar_t text[2] = {ch, 0};
			box->addItem(text);
		}
		box->setSelected(c.start);
		events();
		c.steps(*this, box);
		std::vector<EGUIEventType> kinds;
		for (const Sent& s : events())
		{
			kinds.push_back(s.first);
			// The inner list and button send events of their own to the box. The parent must see
			// the box as the only sender and never those parts.
			EXPECT_EQ(s.second, box) << c.name;
		}
		EXPECT_EQ(kinds, c.sent) << c.name;
		EXPECT_EQ(box->getSelected(), c.selected) << c.name;
		CGUIComboBox* impl = static_cast<CGUIComboBox*>(box);
		EXPECT_EQ(impl->getListBox() != nullptr, c.open) << c.name;
		if (impl->getListBox())
		{
			// Below the box, as wide, five rows high, holding the items with the selection.
			IGUIListBox* list = impl->getListBox();
			const s32 rowHeight = static_cast<CGUIListBox*>(list)->getItemHeight();
			// Five of the eight items set the height, as that is the default number of rows; the
			// two extra pixels are the border above and below. The top at 30 is the lower edge of
			// the box.
			EXPECT_EQ(list->getAbsolutePosition(), core::recti(10, 30, 110, 30 + 5 * rowHeight + 2)) << c.name;
			EXPECT_EQ(list->getItemCount(), 8u);
			EXPECT_EQ(list->getSelected(), c.selected);
			EXPECT_EQ(env->getFocus(), list);
		}
		box->remove();
		env->setFocus(0);
	}
}

TEST_F(GuiMenus, ComboBoxDrawsTheSelectedTextWhereItsAlignmentPutsIt)
{
	IGUIComboBox* c = env->addComboBox(core::recti(10, 10, 110, 30), parent);
	IGUISkin* skin = env->getSkin();
	c->addItem(L"ab");
	const core::recti button = static_cast<CGUIComboBox*>(c)->getListButton()->getAbsolutePosition();
	const s32 textHeight = (s32)skin->getFont()->getDimension(L"ab").Height;
	// The text lies in the box less two pixels on each side, so from 12 to 28 vertically, and ends
	// two pixels before the button. Left alignment starts one pixel inside, at 13. Right alignment
	// goes back by the 12 pixels of "ab" and one more, and centring takes half of those 12, that
	// is 6, from the middle.
	struct Case
	{
		EGUIAlignment h, v;
		s32 x, y;
	} cases[] = {
		{EGUIA_UPPERLEFT, EGUIA_UPPERLEFT, 13, 12},
		{EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, button.UpperLeftCorner.X - 2 - 12 - 1, 28 - textHeight},
		{EGUIA_CENTER, EGUIA_CENTER, (12 + button.UpperLeftCorner.X - 2) / 2 - 6, 20 - textHeight / 2},
	};
	for (const auto& k : cases)
	{
		c->setTextAlignment(k.h, k.v);
		// glyphs() reads the driver's log, so earlier drawing must be cleared, or the first glyph
		// would come from the previous alignment.
		driver->clearLog();
		c->draw();
		const std::vector<video::CRecordingDriver::SDrawCall> g = glyphs();
		ASSERT_GE(g.size(), 2u);
		EXPECT_EQ(g[0].Start2D, core::position2di(k.x, k.y)) << k.h << " " << k.v;
		EXPECT_EQ(g[0].Color, skin->getColor(EGDC_BUTTON_TEXT));
	}
	// Focused, the text is highlighted; disabled, grey.
	env->setFocus(c);
	driver->clearLog();
	c->draw();
	EXPECT_EQ(glyphs()[0].Color, skin->getColor(EGDC_HIGH_LIGHT_TEXT));
	c->setEnabled(false);
	driver->clearLog();
	c->draw();
	EXPECT_EQ(glyphs()[0].Color, skin->getColor(EGDC_GRAY_TEXT));
}

// --- tool bar --------------------------------------------------------------------------------

TEST_F(GuiMenus, ToolBarPlacesButtonsAfterEachOtherAndGrows)
{
	IGUIContextMenu* bar = env->addMenu(parent);
	IGUIToolBar* tools = env->addToolBar(parent, 6);
	EXPECT_EQ(tools->getType(), EGUIET_TOOL_BAR);
	// Below the menu bar, as wide as the parent.
	const core::recti r = tools->getAbsolutePosition();
	EXPECT_EQ(r.UpperLeftCorner, core::position2di(0, bar->getAbsolutePosition().LowerRightCorner.Y));
	EXPECT_EQ(r.getWidth(), 640);

	IGUIFont* font = env->getSkin()->getFont(EGDF_BUTTON);
	const s32 textHeight = (s32)font->getDimension(L"Go").Height;
	IGUIButton* go = tools->addButton(11, L"Go", L"Go on", 0, 0, true, true);
	ASSERT_NE(go, nullptr);
	EXPECT_EQ(go->getParent(), tools);
	EXPECT_EQ(go->getID(), 11);
	EXPECT_STREQ(go->getText(), L"Go");
	EXPECT_EQ(go->getToolTipText(), core::stringw(L"Go on"));
	EXPECT_TRUE(go->isPushButton());
	EXPECT_TRUE(go->isAlphaChannelUsed());
	EXPECT_TRUE(go->isNotClipped());
	// Two letters of six pixels plus 8 make the width 20, and the text height plus 6 makes the
	// height. The first button starts at (3, 2) and therefore ends at x = 23.
	EXPECT_EQ(go->getRelativePosition(), core::recti(3, 2, 3 + 12 + 8, 2 + textHeight + 6));

	// An image button is the image's size and more; a larger text widens it.
	guitest::CSizedTexture* image = new guitest::CSizedTexture("icon", core::dimension2du(32, 24));
	IGUIButton* pic = tools->addButton(12, 0, 0, image);
	// Three pixels after 23 gives 26. The 32 x 24 image grows by 8 and 6 to 40 x 30, so this
	// button ends at 66 and the next starts at 69. There the text, eight letters or 48 pixels, is
	// wider than the image and sets the width to 56.
	EXPECT_EQ(pic->getRelativePosition(), core::recti(26, 2, 26 + 40, 2 + 30));
	IGUIButton* wide = tools->addButton(13, L"abcdefgh", 0, image);
	EXPECT_EQ(wide->getRelativePosition(), core::recti(69, 2, 69 + 48 + 8, 2 + 30));
	image->drop();
	// The bar grows to its tallest button.
	EXPECT_EQ(tools->getAbsolutePosition().getHeight(), 34);

	// Its buttons click as usual; presses between them stop at the bar.
	events();
	clickAt(go->getAbsolutePosition());
	EXPECT_EQ(events(), (std::vector<Sent>{{GUI_BUTTON_CLICKED, go}}));
	// The last button ends at x = 125, so 600 lies on the bare bar. The true answer means that the
	// bar took the press and it did not go on to what lies beneath.
	EXPECT_TRUE(mouse(MOUSE_LEFT_DOWN, 600, r.UpperLeftCorner.Y + 5));
	// A second tool bar goes below the first.
	IGUIToolBar* more = env->addToolBar(parent);
	EXPECT_EQ(more->getAbsolutePosition().UpperLeftCorner.Y, tools->getAbsolutePosition().LowerRightCorner.Y);
}

// --- files -----------------------------------------------------------------------------------

TEST_F(GuiMenus, MenusComboBoxAndToolBarSurviveAFileRoundTrip)
{
	// Each row fills an element through its public interface, names attributes for the round trip,
	// and checks the state of the loaded element. A new attribute needs a value in configure that
	// differs from the default, or losing it in the file would go unnoticed.
	struct Case
	{
		const c8* typeName;
		std::function<void(IGUIElement*)> configure;
		std::vector<const c8*> attributes;
		std::function<void(IGUIElement*)> check;
	} cases[] = {
		{"contextMenu",
			[](IGUIElement* e) {
				IGUIContextMenu* m = static_cast<IGUIContextMenu*>(e);
				m->setCloseHandling(ECMC_HIDE);
				m->addItem(L"Open", 7, false, false, true, true);
				m->addSeparator();
				m->addItem(L"More", 8, true, true);
				// A sub-menu inside a sub-menu makes saving and loading go down more than one
				// level.
				m->getSubMenu(2)->addItem(L"Deep", 9, true, true);
				m->getSubMenu(2)->getSubMenu(0)->addItem(L"Deepest", 10);
			},
			{"Position", "CloseHandling", "ItemCount", "IsSeparator0", "Text0", "CommandID0", "Enabled0", "Checked0",
				"AutoChecking0", "IsSeparator1"},
			[](IGUIElement* e) {
				IGUIContextMenu* m = static_cast<IGUIContextMenu*>(e);
				ASSERT_EQ(m->getItemCount(), 3u);
				EXPECT_EQ(m->getCloseHandling(), ECMC_HIDE);
				EXPECT_TRUE(m->isItemChecked(0));
				EXPECT_FALSE(m->isItemEnabled(0));
				EXPECT_EQ(m->getItemText(1), std::wstring(L""));
				ASSERT_NE(m->getSubMenu(2), nullptr);
				ASSERT_NE(m->getSubMenu(2)->getSubMenu(0), nullptr);
				EXPECT_STREQ(m->getSubMenu(2)->getSubMenu(0)->getItemText(0), L"Deepest");
				// The sub-menu is the only child expected. A second one would mean that loading
				// made a menu for the item and then another for the nested element.
				EXPECT_EQ(m->getChildList().size(), 1u);
			}},
		{"menu",
			[](IGUIElement* e) {
				IGUIContextMenu* m = static_cast<IGUIContextMenu*>(e);
				m->addItem(L"File", 1, true, true);
				m->getSubMenu(0)->addItem(L"Quit", 2);
			},
			{"ItemCount", "Text0"},
			[](IGUIElement* e) {
				IGUIContextMenu* m = static_cast<IGUIContextMenu*>(e);
				ASSERT_NE(m->getSubMenu(0), nullptr);
				EXPECT_STREQ(m->getSubMenu(0)->getItemText(0), L"Quit");
			}},
		{"comboBox",
			[](IGUIElement* e) {
				IGUIComboBox* c = static_cast<IGUIComboBox*>(e);
				c->addItem(L"one");
				c->addItem(L"two");
				c->setSelected(1);
				c->setMaxSelectionRows(3);
				c->setTextAlignment(EGUIA_CENTER, EGUIA_LOWERRIGHT);
			},
			{"HTextAlign", "VTextAlign", "MaxSelectionRows", "Selected", "ItemCount", "Item0Text", "Item1Text"},
			[](IGUIElement* e) {
				IGUIComboBox* c = static_cast<IGUIComboBox*>(e);
				EXPECT_EQ(c->getSelected(), 1);
				EXPECT_EQ(c->getMaxSelectionRows(), 3u);
				EXPECT_STREQ(c->getItem(1), L"two");
			}},
		{"toolBar",
			[](IGUIElement* e) {
				IGUIToolBar* t = static_cast<IGUIToolBar*>(e);
				t->addButton(1, L"A");
				t->addButton(2, L"Bee", L"tip", 0, 0, true);
			},
			{"Rect"},
			[](IGUIElement* e) {
				ASSERT_EQ(e->getChildList().size(), 2u);
				IGUIToolBar* t = static_cast<IGUIToolBar*>(e);
				// new buttons go after the loaded ones
				IGUIButton* b = t->addButton(3, L"C");
				// The position is 3, the first width, 3, the second width and 3. With six-pixel
				// letters "A" is 14 wide and "Bee" 26, so the new button starts at 49. A bar that
				// forgot its loaded buttons would put it at 3, on top of the first.
				EXPECT_EQ(b->getRelativePosition().UpperLeftCorner.X,
					(*e->getChildList().begin())->getRelativePosition().getWidth() + 3 + 3
						+ (*(++e->getChildList().begin()))->getRelativePosition().getWidth() + 3);
				b->remove();
			}},
	};
	for (const Case& c : cases)
		checkFactoryRoundTrip(c.typeName, c.configure, c.attributes, c.check);
}

TEST_F(GuiMenus, HostileFilesGiveBoundedMenus)
{
	// A huge item count, a sub-menu naming an item that does not exist, a bad close handling.
	const std::string text = "<?xml version=\"1.0\"?><qel_gui><element type=\"contextMenu\"><attributes>"
							 "<int name=\"ItemCount\" value=\"2000000000\"/><int name=\"CloseHandling\" value=\"-9\"/>"
							 "<bool name=\"IsSeparator0\" value=\"false\"/><string name=\"Text0\" value=\"x\"/>"
							 "</attributes><element type=\"contextMenu\"><attributes><int name=\"ParentItem\" "
							 "value=\"7\"/></attributes></element></element>"
							 "<element type=\"comboBox\"><attributes><int name=\"ItemCount\" value=\"99999999\"/>"
							 "<string name=\"Item0Text\" value=\"a\"/><int name=\"Selected\" value=\"40\"/>"
							 "</attributes></element></qel_gui>";
	ASSERT_TRUE(load(env, text, parent));
	ASSERT_EQ(parent->getChildList().size(), 2u);
	IGUIContextMenu* m = static_cast<IGUIContextMenu*>(*parent->getChildList().begin());
	// The file claims two billion items but describes one. The bound shows that the count read
	// from a file does not decide by itself how many items are made.
	EXPECT_LE(m->getItemCount(), 8u);
	// Only the two known bits may be left of -9, so the later tests of the handling cannot meet an
	// undefined combination.
	EXPECT_EQ(m->getCloseHandling() & ~(ECMC_REMOVE | ECMC_HIDE), 0);
	// The nested menu names item 7, which does not exist. It must not be attached to item 0
	// instead.
	EXPECT_EQ(m->getSubMenu(0), nullptr);
	IGUIComboBox* c = static_cast<IGUIComboBox*>(*(++parent->getChildList().begin()));
	EXPECT_EQ(c->getItemCount(), 1u);
	// Adding the first item selects it, but the file's selection of 40 is out of range and so ends
	// as -1, just as with setSelected().
	EXPECT_EQ(c->getSelected(), -1);
	env->drawAll();
}

// --- hostile texts and removal -------------------------------------------------------------

TEST_F(GuiMenus, HostileTextsAndRemovingItemsWhileOpenAreSafe)
{
	std::wstring hostile;
	// Starts at 1 because a zero would end the string for calls that take a plain pointer, and
	// nothing after it would be tested.
	for (wchar_t ch = 1; ch < 32; ++ch)
		hostile += ch;
	// Where wchar_t is wider than 16 bits this is a value beyond the last Unicode code point;
	// otherwise it is a low surrogate with no high one before it. The next line adds a high
	// surrogate with no partner, and the long run after that tests the width calculation.
	hostile += static_cast<wchar_t>(WCHAR_MAX > 0xFFFF ? 0x10FFFF + 5 : 0xDFFF);
	hostile += (wchar_t)0xD800;
	hostile += std::wstring(20000, L'w');

	IGUIContextMenu* m = samplePopup(env, parent);
	m->setCloseHandling(ECMC_HIDE);
	m->addItem(hostile.c_str());
	m->getSubMenu(4)->addItem(hostile.c_str());
	IGUIComboBox* c = env->addComboBox(core::recti(10, 300, 110, 320), parent);
	c->addItem(hostile.c_str());
	c->addItem(L"plain");
	env->drawAll();

	// The host empties the menu while a sub-menu item is being chosen.
	parent->OnAny = [&](const SEvent& e) {
		// This removes the sub-menu while its own event is still being delivered, so the code that
		// sent the event returns into a menu no longer in the tree. The menu is captured by
		// reference, so once m is assigned again below, the handler acts on the new popup.
		if (e.type == EVENT_GUI && e.gui.kind == GUI_MENU_ITEM_SELECTED)
			m->removeAllItems();
	};
	env->setFocus(m);
	clickAt(impl(m)->getItemRect(4));
	clickAt(impl(m->getSubMenu(4))->getItemRect(0));
	EXPECT_EQ(m->getItemCount(), 0u);
	env->drawAll();

	// Items removed while their sub-menu is open and drawn.
	m = samplePopup(env, parent);
	moveTo(impl(m)->getItemRect(4));
	ASSERT_TRUE(m->getSubMenu(4)->isVisible());
	env->drawAll();
	// The removed item is the highlighted one and its sub-menu is open. The drawing, the move and
	// the keys that follow each use the highlight or the open sub-menu, and would meet anything
	// still pointing at them.
	m->removeItem(4);
	env->drawAll();
	moveTo(core::recti(300, 200, 302, 202));
	key(KEY_RIGHT);
	key(KEY_RETURN);

	// The combo box's items change while its list is open.
	parent->OnAny = nullptr;
	env->setFocus(c);
	// The fourth argument is false, so this is a release alone, which is enough to open or close
	// the list of the focused box.
	key(KEY_RETURN, false, false, false);
	ASSERT_NE(static_cast<CGUIComboBox*>(c)->getListBox(), nullptr);
	env->drawAll();
	c->removeItem(c->getSelected());
	// Changing the items closes the open list, so it cannot go on showing rows that no longer
	// match the box.
	EXPECT_EQ(static_cast<CGUIComboBox*>(c)->getListBox(), nullptr);
	key(KEY_RETURN, false, false, false);
	c->clear();
	env->drawAll();
	c->setSelected(5);
	EXPECT_EQ(c->getSelected(), -1);
	// An empty combo box opens no list.
	key(KEY_RETURN, false, false, false);
	EXPECT_EQ(static_cast<CGUIComboBox*>(c)->getListBox(), nullptr);
	// Removed while its list has the focus.
	c->addItem(L"z");
	key(KEY_RETURN, false, false, false);
	// The list is a part of the box and holds the focus, so both leave the tree together. Drawing
	// and clicking afterwards would show up any focus or hover pointer left in the environment.
	c->remove();
	env->drawAll();
	click(400, 400);
}
