// The context menu control.
#include "gui/CGUIContextMenu.h"
#include "gui/IGUIFont.h"
#include "gui/guiControls.h"
#include "os/qelClock.h"

namespace qel
{
namespace gui
{
namespace
{

//! Heights of a separator and the space around the items.
const s32 SeparatorHeight = 10;
const s32 Border = 3;
//! Room left of the text for the check mark and right of it for the sub-menu arrow.
const s32 CheckRoom = 20;
const s32 ArrowRoom = 20;
//! Sub-menus nest at most this deep when walking the open chain.
const u32 MaxDepth = 64;

//! The menu an element hangs below, or null.
CGUIContextMenu* asMenu(IGUIElement* e)
{
	// Gives null for a null element or one that is not a menu. The layout code uses this to tell a
	// top menu, whose parent is no menu, from a sub-menu.
	return dynamic_cast<CGUIContextMenu*>(e);
}

} // end anonymous namespace

CGUIContextMenu::CGUIContextMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle, bool allowFocus, EGUIElementType type)
	: IGUIContextMenu(type, environment, parent, id, rectangle), HighLighted(-1), ChangeTime(0), EventParent(0),
	  CloseHandling(ECMC_REMOVE), AllowFocus(allowFocus)
{
	setDebugName("CGUIContextMenu");
	setNotClipped(true);
	// A call made in a constructor runs this class's recalculateSize even if a derived class has
	// its own, so only a plain context menu is sized here.
	if (type == EGUIET_CONTEXT_MENU)
		recalculateSize();
}

// Gives back the reference setSubMenu took on each attached menu.
CGUIContextMenu::~CGUIContextMenu()
{
	for (u32 i = 0; i < Items.size(); ++i)
		if (Items[i].SubMenu)
			Items[i].SubMenu->drop();
}

IGUIFont* CGUIContextMenu::menuFont() const
{
	IGUISkin* skin = skinOf(Environment);
	return skin ? skin->getFont(EGDF_MENU) : 0;
}

video::SColor CGUIContextMenu::itemTextColor(IGUISkin* skin, u32 idx, bool lit) const
{
	if (!Items[idx].Enabled)
		return skin->getColor(EGDC_GRAY_TEXT);
	return skin->getColor(lit ? EGDC_HIGH_LIGHT_TEXT : EGDC_BUTTON_TEXT);
}

// True only when this very menu loses the focus to something outside it. Focus going to the menu
// itself or to an element below it does not count as leaving, while focus going to nothing does.
bool CGUIContextMenu::focusLeaves(const SEvent& event) const
{
	const IGUIElement* to = event.gui.element;
	return event.type == EVENT_GUI && event.gui.kind == GUI_FOCUS_LOST && event.gui.caller == this
		&& !(to && (to == this || isMyChild(const_cast<IGUIElement*>(to))));
}

// --- items ----------------------------------------------------------------------------------

u32 CGUIContextMenu::addItem(const wchar_t* text, s32 commandId, bool enabled, bool hasSubMenu, bool checked,
	bool autoChecking)
{
	return insertItem(Items.size(), text, commandId, enabled, hasSubMenu, checked, autoChecking);
}

u32 CGUIContextMenu::insertItem(u32 idx, const wchar_t* text, s32 commandId, bool enabled, bool hasSubMenu,
	bool checked, bool autoChecking)
{
	Item item;
	item.Text = text ? text : L"";
	item.Enabled = enabled;
	item.Checked = checked;
	item.AutoChecking = autoChecking;
	item.CommandId = commandId;
	// An index past the end appends: 99 in a menu of three items becomes 3, and that is the index
	// returned.
	idx = core::min_(idx, Items.size());
	Items.insert(item, idx);
	// The highlight stays with its item: inserting at 1 while item 2 is highlighted moves the
	// highlight to 3.
	if (HighLighted >= (s32)idx)
		++HighLighted;
	if (hasSubMenu)
	{
		CGUIContextMenu* sub = new CGUIContextMenu(Environment, this, commandId, core::rect<s32>(0, 0, 100, 100), false);
		setSubMenu(idx, sub);
		// setSubMenu holds its own reference by now, so the one from new is given back.
		sub->drop();
	}
	recalculateSize();
	return idx;
}

void CGUIContextMenu::setSubMenu(u32 idx, CGUIContextMenu* menu)
{
	if (idx >= Items.size())
		return;
	CGUIContextMenu* old = Items[idx].SubMenu;
	if (old == menu)
		return;
	if (menu)
	{
		// Taken before addChild, so the menu survives being detached from an earlier parent. The
		// item keeps this reference until the sub-menu is replaced, its item is removed or this
		// menu is destroyed.
		menu->grab();
		if (menu->getParent() != this)
			addChild(menu);
		// A sub-menu leaves focus and closing to the top menu, which keeps the focus and passes
		// clicks and keys down. With ECMC_IGNORE it neither hides nor removes itself, and it
		// starts hidden until openSubMenu shows it.
		menu->AllowFocus = false;
		menu->setTabStop(false);
		menu->setCloseHandling(ECMC_IGNORE);
		menu->setVisible(false);
		menu->EventParent = EventParent;
	}
	// The new menu is stored before the old one is removed, so the item does not point at a menu
	// that is being torn down. A null menu just detaches the old one.
	Items[idx].SubMenu = menu;
	if (old)
	{
		old->remove();
		old->drop();
	}
	recalculateSize();
}

void CGUIContextMenu::addSeparator()
{
	Item item;
	item.IsSeparator = true;
	item.Enabled = false;
	Items.pushBack(item);
	recalculateSize();
}

s32 CGUIContextMenu::findItemWithCommandId(s32 commandId, u32 idxStartSearch) const
{
	// To find further items with the same id, call again with the last result plus one.
	for (u32 i = idxStartSearch; i < Items.size(); ++i)
		if (Items[i].CommandId == commandId)
			return (s32)i;
	return -1;
}

const wchar_t* CGUIContextMenu::getItemText(u32 idx) const
{
	return idx < Items.size() ? Items[idx].Text.c_str() : 0;
}

void CGUIContextMenu::setItemText(u32 idx, const wchar_t* text)
{
	if (idx >= Items.size())
		return;
	Items[idx].Text = text ? text : L"";
	recalculateSize();
}

bool CGUIContextMenu::isItemEnabled(u32 idx) const
{
	return idx < Items.size() && Items[idx].Enabled;
}

void CGUIContextMenu::setItemEnabled(u32 idx, bool enabled)
{
	if (idx < Items.size())
		Items[idx].Enabled = enabled;
}

void CGUIContextMenu::setItemChecked(u32 idx, bool checked)
{
	if (idx < Items.size())
		Items[idx].Checked = checked;
}

bool CGUIContextMenu::isItemChecked(u32 idx) const
{
	return idx < Items.size() && Items[idx].Checked;
}

void CGUIContextMenu::setItemAutoChecking(u32 idx, bool autoChecking)
{
	if (idx < Items.size())
		Items[idx].AutoChecking = autoChecking;
}

bool CGUIContextMenu::getItemAutoChecking(u32 idx) const
{
	return idx < Items.size() && Items[idx].AutoChecking;
}

s32 CGUIContextMenu::getItemCommandId(u32 idx) const
{
	return idx < Items.size() ? Items[idx].CommandId : -1;
}

void CGUIContextMenu::setItemCommandId(u32 idx, s32 id)
{
	if (idx < Items.size())
		Items[idx].CommandId = id;
}

IGUIContextMenu* CGUIContextMenu::getSubMenu(u32 idx) const
{
	return idx < Items.size() ? Items[idx].SubMenu : 0;
}

void CGUIContextMenu::removeItem(u32 idx)
{
	if (idx >= Items.size())
		return;
	CGUIContextMenu* sub = Items[idx].SubMenu;
	// The item goes first, so whatever the sub-menu's removal sets off no longer finds it in
	// Items; sub keeps the pointer for the clean-up below.
	Items.erase(idx);
	// The highlight is dropped with its own item and otherwise follows it: removing item 1 while 3
	// is highlighted leaves 2.
	if (HighLighted == (s32)idx)
		HighLighted = -1;
	else if (HighLighted > (s32)idx)
		--HighLighted;
	if (sub)
	{
		sub->remove();
		sub->drop();
	}
	recalculateSize();
}

void CGUIContextMenu::removeAllItems()
{
	while (Items.size())
		removeItem(Items.size() - 1);
	HighLighted = -1;
}

void CGUIContextMenu::setEventParent(IGUIElement* parent)
{
	// Handed on through the sub-menus at each depth. One attached later gets it from setSubMenu.
	EventParent = parent;
	for (u32 i = 0; i < Items.size(); ++i)
		if (Items[i].SubMenu)
			Items[i].SubMenu->setEventParent(parent);
}

void CGUIContextMenu::setVisible(bool visible)
{
	// Only a menu that was hidden forgets its highlight; showing one that is already open changes
	// nothing. Hiding also hides the open sub-menus, which do the same for theirs.
	if (visible && !IsVisible)
		HighLighted = -1;
	if (!visible)
		closeAllSubMenus();
	IGUIContextMenu::setVisible(visible);
}

// --- layout ---------------------------------------------------------------------------------

void CGUIContextMenu::recalculateSize()
{
	// Measures and stacks the items, places the frame, then moves the sub-menus to their items.
	// With text 14 high, the rows text, separator, text are 18, 10 and 18 high and start at 3, 21
	// and 31; with the lower border the menu is 52 high. Call it after a change to the items or
	// their texts, as drawing and hit tests use the stored Pos and Dim.
	IGUIFont* font = menuFont();
	const s32 textHeight = font ? (s32)font->getDimension(L"A").Height : 10;
	s32 width = 100;
	s32 height = Border;
	for (u32 i = 0; i < Items.size(); ++i)
	{
		Item& item = Items[i];
		if (item.IsSeparator)
			item.Dim = core::dimension2du(80, SeparatorHeight);
		else
		{
			// The cap keeps an extreme text width well inside the s32 range once the room for the
			// icons is added.
			const u32 w = font ? font->getDimension(item.Text.c_str()).Width : 0;
			item.Dim = core::dimension2du(core::min_(w, 0x7fffu) + CheckRoom + ArrowRoom, (u32)textHeight + 4);
		}
		item.Pos = height;
		height += (s32)item.Dim.Height;
		width = core::max_(width, (s32)item.Dim.Width);
	}
	height += Border;

	core::rect<s32> r = RelativeRect;
	r.LowerRightCorner = r.UpperLeftCorner + core::position2di(width + 2 * Border, height);
	IGUIElement* root = Environment ? Environment->getRootGUIElement() : 0;
	// Only a top menu is pushed back onto the screen here; a sub-menu gets its place from its
	// owner, through subMenuPosition.
	if (Parent && root && !asMenu(Parent))
	{
		// A pop-up that would leave the screen moves back onto it (its corner stays on screen).
		const core::rect<s32> screen = root->getAbsolutePosition();
		const core::position2di origin = Parent->getAbsolutePosition().UpperLeftCorner;
		const s32 overX = origin.X + r.LowerRightCorner.X - screen.LowerRightCorner.X;
		const s32 overY = origin.Y + r.LowerRightCorner.Y - screen.LowerRightCorner.Y;
		const s32 roomX = origin.X + r.UpperLeftCorner.X - screen.UpperLeftCorner.X;
		const s32 roomY = origin.Y + r.UpperLeftCorner.Y - screen.UpperLeftCorner.Y;
		// On a screen 800 wide, a menu 136 wide at x 750 would reach 886, so it moves left by 86
		// to 664. The shift is at most the room on the left, so a menu wider than the screen keeps
		// its left edge visible, and one that already fits does not move.
		r -= core::position2di(core::clamp(overX, 0, core::max_(roomX, 0)), core::clamp(overY, 0, core::max_(roomY, 0)));
	}
	setRelativePosition(r);

	// Done once the frame is in place, because subMenuPosition works from the menu's width and
	// position.
	for (u32 i = 0; i < Items.size(); ++i)
	{
		CGUIContextMenu* sub = Items[i].SubMenu;
		if (!sub)
			continue;
		const core::rect<s32> sr = sub->getRelativePosition();
		const core::dimension2di size(sr.getWidth(), sr.getHeight());
		const core::position2di at = subMenuPosition(i, size);
		sub->setRelativePosition(core::rect<s32>(at, at + core::position2di(size.Width, size.Height)));
	}
}

core::position2di CGUIContextMenu::subMenuPosition(u32 idx, const core::dimension2di& size) const
{
	// Beside the item, on the left when the right side would leave the screen.
	const s32 w = RelativeRect.getWidth();
	// The sub-menu overlaps its owner by 5 pixels: beside a menu 136 wide it starts at 131. Placed
	// on the left, one 120 wide starts at -115 and ends at 5.
	core::position2di at(w - 5, Items[idx].Pos);
	IGUIElement* root = Environment ? Environment->getRootGUIElement() : 0;
	if (root && AbsoluteRect.LowerRightCorner.X - 5 + size.Width > root->getAbsolutePosition().LowerRightCorner.X)
		at.X = -size.Width + 5;
	return at;
}

core::rect<s32> CGUIContextMenu::getItemRect(u32 idx) const
{
	core::rect<s32> r = AbsoluteRect;
	if (idx >= Items.size())
		return core::rect<s32>(0, 0, 0, 0);
	// A menu at 100, 50 with an item at Pos 21 and height 10 gives the rectangle from x 103 and y
	// 71 to y 81, in screen coordinates. An index without an item gives an empty rectangle.
	r.UpperLeftCorner.X += Border;
	r.LowerRightCorner.X -= Border;
	r.UpperLeftCorner.Y += Items[idx].Pos;
	r.LowerRightCorner.Y = r.UpperLeftCorner.Y + (s32)Items[idx].Dim.Height;
	return r;
}

// --- interaction ----------------------------------------------------------------------------

bool CGUIContextMenu::selectable(u32 idx) const
{
	// The index is unsigned, so a HighLighted of -1 turns into a huge number and fails the range
	// test. activateHighlighted and handleKey rely on this when nothing is highlighted.
	return idx < Items.size() && !Items[idx].IsSeparator && Items[idx].Enabled;
}

void CGUIContextMenu::closeAllSubMenus()
{
	for (u32 i = 0; i < Items.size(); ++i)
		if (Items[i].SubMenu && Items[i].SubMenu->isVisible())
			Items[i].SubMenu->setVisible(false);
}

void CGUIContextMenu::closeAfterChoice()
{
	closeAllSubMenus();
	// Giving up the focus is what closes the menu: the focus-lost event comes back to OnEvent,
	// which applies CloseHandling. That can remove the menu, so the caller holds a reference
	// around this call.
	if (Environment->hasFocus(this))
		Environment->removeFocus(this);
}

void CGUIContextMenu::openSubMenu(u32 idx)
{
	// At most one sub-menu stays open per level. deepestOpen depends on it being the one under the
	// highlighted item, which is why HighLighted is set here too.
	for (u32 i = 0; i < Items.size(); ++i)
		if (i != idx && Items[i].SubMenu && Items[i].SubMenu->isVisible())
			Items[i].SubMenu->setVisible(false);
	HighLighted = (s32)idx;
	ChangeTime = os::Clock::getTime();
	if (idx < Items.size() && Items[idx].SubMenu && Items[idx].Enabled)
	{
		// Lays out again before showing, so the sub-menu appears beside its item even if this menu
		// has moved since the last layout.
		recalculateSize();
		Items[idx].SubMenu->setVisible(true);
		bringToFront(Items[idx].SubMenu);
		// a top menu comes before its siblings so that its sub-menus are drawn and hit on top
		if (Parent && !asMenu(Parent))
			Parent->bringToFront(this);
	}
}

// Follows the highlighted items for as long as their sub-menus are visible, and returns this menu
// itself when none is open.
CGUIContextMenu* CGUIContextMenu::deepestOpen()
{
	CGUIContextMenu* m = this;
	for (u32 depth = 0; depth < MaxDepth; ++depth)
	{
		const s32 h = m->HighLighted;
		if (h < 0 || h >= (s32)m->Items.size() || !m->Items[h].SubMenu || !m->Items[h].SubMenu->isVisible())
			break;
		m = m->Items[h].SubMenu;
	}
	return m;
}

// The check mark and the highlight are updated before the notice, so the receiver finds the new
// state. Items is not touched afterwards, since the receiver may change it. The index must be
// valid; callers test it with selectable().
void CGUIContextMenu::chooseItem(u32 idx)
{
	if (Items[idx].AutoChecking)
		Items[idx].Checked = !Items[idx].Checked;
	HighLighted = (s32)idx;
	notifyElement(eventTarget(), this, GUI_MENU_ITEM_SELECTED);
}

// Returns 0 when no selectable item was hit, 1 when an item was chosen and 2 when a sub-menu was
// opened. A click on a separator or a disabled item gives 0, just like one outside the menu.
u32 CGUIContextMenu::sendClick(const core::position2di& p)
{
	// Open sub-menus lie on top of their menu.
	for (u32 i = 0; i < Items.size(); ++i)
		if (Items[i].SubMenu && Items[i].SubMenu->isVisible())
		{
			CGUIContextMenu* sub = Items[i].SubMenu;
			// The receiver of a choice may remove this item and its sub-menu, so the reference
			// keeps the sub-menu alive until its call has returned.
			sub->grab();
			const u32 t = sub->sendClick(p);
			sub->drop();
			if (t)
				return t;
		}
	for (u32 i = 0; i < Items.size(); ++i)
	{
		if (!selectable(i) || !getItemRect(i).isPointInside(p))
			continue;
		if (Items[i].SubMenu)
		{
			openSubMenu(i);
			return 2;
		}
		chooseItem(i);
		return 1;
	}
	return 0;
}

bool CGUIContextMenu::highlight(const core::position2di& p, bool canOpenSubMenu)
{
	// Open sub-menus are asked first because they lie on top. When one of them takes the point,
	// the item it belongs to stays lit, so the whole path to the pointer is highlighted.
	for (u32 i = 0; i < Items.size(); ++i)
		if (Items[i].SubMenu && Items[i].SubMenu->isVisible() && Items[i].SubMenu->highlight(p, canOpenSubMenu))
		{
			HighLighted = (s32)i;
			return true;
		}
	for (u32 i = 0; i < Items.size(); ++i)
	{
		if (Items[i].IsSeparator || !getItemRect(i).isPointInside(p))
			continue;
		// ChangeTime restarts only when the highlight moves to another item; draw() passes it on
		// as the start time of the icons, which would otherwise restart with each mouse move.
		if (HighLighted != (s32)i)
		{
			HighLighted = (s32)i;
			ChangeTime = os::Clock::getTime();
		}
		for (u32 j = 0; j < Items.size(); ++j)
			if (j != i && Items[j].SubMenu && Items[j].SubMenu->isVisible())
				Items[j].SubMenu->setVisible(false);
		if (canOpenSubMenu && Items[i].SubMenu && Items[i].Enabled && !Items[i].SubMenu->isVisible())
			openSubMenu(i);
		return true;
	}
	// Off the items: an item whose sub-menu is open stays highlighted.
	if (HighLighted >= 0 && HighLighted < (s32)Items.size() && Items[HighLighted].SubMenu
		&& Items[HighLighted].SubMenu->isVisible())
		return false;
	HighLighted = -1;
	return false;
}

void CGUIContextMenu::moveHighlight(s32 step)
{
	const s32 n = (s32)Items.size();
	if (!n)
		return;
	s32 i = HighLighted;
	// With nothing highlighted, the start lies just outside the list: in a menu of four, down goes
	// from -1 to 0 and up goes from 4 to 3.
	if (i < 0 || i >= n)
		i = step > 0 ? -1 : n;
	for (s32 tries = 0; tries < n; ++tries)
	{
		// Adding n before the second remainder keeps the index positive, since the remainder of a
		// negative number is negative: with four items, up from 0 gives (-1 + 4) % 4 = 3. The loop
		// makes at most n steps, so a menu without a selectable item leaves the highlight as it
		// was.
		i = ((i + step) % n + n) % n;
		if (selectable((u32)i))
		{
			closeAllSubMenus();
			HighLighted = i;
			ChangeTime = os::Clock::getTime();
			return;
		}
	}
}

// Returns true only when an item was chosen, which tells handleKey to close the menu. Opening a
// sub-menu returns false and keeps the menu open.
bool CGUIContextMenu::activateHighlighted()
{
	if (!selectable((u32)HighLighted))
		return false;
	const u32 idx = (u32)HighLighted;
	if (Items[idx].SubMenu)
	{
		openSubMenu(idx);
		// The sub-menu lost its highlight on being shown, so this step lands on its first
		// selectable item.
		Items[idx].SubMenu->moveHighlight(1);
		return false;
	}
	chooseItem(idx);
	return true;
}

bool CGUIContextMenu::handleKey(const SEvent& event)
{
	if (!event.key.pressedDown)
		return false;
	// The focus stays with the top menu, so keys arrive here and are passed to the innermost open
	// menu.
	CGUIContextMenu* open = deepestOpen();
	switch (event.key.key)
	{
	case KEY_DOWN:
		open->moveHighlight(1);
		return true;
	case KEY_UP:
		open->moveHighlight(-1);
		return true;
	case KEY_RIGHT:
		if (open->selectable((u32)open->HighLighted) && open->Items[open->HighLighted].SubMenu)
			open->activateHighlighted();
		return true;
	case KEY_LEFT:
		// Closes one level per key press; the top menu stays open on this key.
		if (open != this)
			open->setVisible(false);
		return true;
	case KEY_RETURN:
	case KEY_SPACE:
	{
		// Both the receiver of the choice and the loss of focus can remove this menu, so it is
		// held until the work is done.
		grab();
		if (open->activateHighlighted())
			closeAfterChoice();
		drop();
		return true;
	}
	case KEY_ESCAPE:
		// Escape also goes back one level at a time. At the top menu it gives up the focus, which
		// leads to closing through the focus-lost event.
		if (open != this)
			open->setVisible(false);
		else if (Environment->hasFocus(this))
			Environment->removeFocus(this);
		return true;
	default:
		return false;
	}
}

bool CGUIContextMenu::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return IGUIContextMenu::OnEvent(event);

	switch (event.type)
	{
	case EVENT_GUI:
		if (AllowFocus && focusLeaves(event))
		{
			// The focus went elsewhere: the menu closes unless its event parent keeps it.
			if (!notifyElement(eventTarget(), this, GUI_CLOSED))
			{
				// Hiding and removing are separate flags, so one, both or neither may apply.
				// Removing comes last because it can release the menu; the return that follows
				// touches no member.
				if (CloseHandling & ECMC_HIDE)
					setVisible(false);
				if (CloseHandling & ECMC_REMOVE)
					remove();
			}
			return false;
		}
		if (event.gui.kind == GUI_FOCUSED && event.gui.caller == this && !AllowFocus)
			return true;
		break;
	case EVENT_MOUSE:
	{
		const core::position2di p(event.mouse.x, event.mouse.y);
		switch (event.mouse.kind)
		{
		case MOUSE_LEFT_UP:
		{
			// A choice or the loss of focus below can remove the menu while this handler is still
			// running.
			grab();
			const u32 t = sendClick(p);
			if (t == 1)
				closeAllSubMenus();
			// After a choice or a miss the focus is given up, and with it the menu closes. A
			// result of 2 keeps the focus, so the sub-menu just opened stays up.
			if ((t == 0 || t == 1) && Environment->hasFocus(this))
				Environment->removeFocus(this);
			drop();
			return true;
		}
		case MOUSE_LEFT_DOWN:
			return true;
		case MOUSE_MOVED:
			if (Environment->hasFocus(this))
				highlight(p, true);
			return true;
		default:
			break;
		}
		break;
	}
	case EVENT_KEY:
		if (handleKey(event))
			return true;
		break;
	default:
		break;
	}
	return IGUIContextMenu::OnEvent(event);
}

// --- drawing --------------------------------------------------------------------------------

void CGUIContextMenu::draw()
{
	if (!IsVisible)
		return;
	IGUISkin* skin = skinOf(Environment);
	if (!skin)
		return;
	IGUIFont* font = menuFont();

	skin->draw3DMenuPane(this, AbsoluteRect, &AbsoluteClippingRect);

	for (u32 i = 0; i < Items.size(); ++i)
	{
		const Item& item = Items[i];
		const core::rect<s32> r = getItemRect(i);
		if (item.IsSeparator)
		{
			// Two lines of one pixel make an engraved groove in the middle of the row: a separator
			// starting at 21 has its dark line at 25 and its light line at 26.
			core::rect<s32> line(r.UpperLeftCorner.X, r.UpperLeftCorner.Y + SeparatorHeight / 2 - 1,
				r.LowerRightCorner.X, r.UpperLeftCorner.Y + SeparatorHeight / 2);
			skin->draw2DRectangle(this, skin->getColor(EGDC_3D_SHADOW), line, &AbsoluteClippingRect);
			line += core::position2di(0, 1);
			skin->draw2DRectangle(this, skin->getColor(EGDC_3D_HIGH_LIGHT), line, &AbsoluteClippingRect);
			continue;
		}
		const bool lit = (s32)i == HighLighted;
		if (lit)
			skin->draw2DRectangle(this, skin->getColor(EGDC_HIGH_LIGHT), r, &AbsoluteClippingRect);
		const video::SColor textColor = itemTextColor(skin, i, lit);
		if (font)
		{
			core::rect<s32> textRect = r;
			// The room for the check mark is left free on unchecked items too, so the texts line
			// up.
			textRect.UpperLeftCorner.X += CheckRoom;
			font->draw(item.Text, textRect, textColor, false, true, &AbsoluteClippingRect);
		}
		const s32 midY = r.getCenter().Y;
		if (item.SubMenu)
			skin->drawIcon(this, EGDI_CURSOR_RIGHT, core::position2di(r.LowerRightCorner.X - ArrowRoom / 2, midY),
				ChangeTime, os::Clock::getTime(), lit, &AbsoluteClippingRect);
		if (item.Checked)
			skin->drawIcon(this, EGDI_CHECK_BOX_CHECKED,
				core::position2di(r.UpperLeftCorner.X + CheckRoom / 2, midY), ChangeTime, os::Clock::getTime(),
				false, &AbsoluteClippingRect);
	}
	IGUIElement::draw();
}

// --- attributes -----------------------------------------------------------------------------

void CGUIContextMenu::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIContextMenu::serializeAttributes(out, options);
	out->addPosition2d("Position", RelativeRect.UpperLeftCorner);
	if (const CGUIContextMenu* owner = asMenu(Parent))
	{
		// A sub-menu records which of its owner's items opens it; deserializeAttributes uses this
		// index to attach it again.
		for (u32 i = 0; i < owner->Items.size(); ++i)
			if (owner->Items[i].SubMenu == this)
				out->addInt("ParentItem", (s32)i);
	}
	out->addInt("CloseHandling", (s32)CloseHandling);
	out->addInt("ItemCount", (s32)Items.size());
	for (u32 i = 0; i < Items.size(); ++i)
	{
		core::stringc n;
		n = "IsSeparator";
		n += i;
		out->addBool(n.c_str(), Items[i].IsSeparator);
		// A separator stores nothing but its flag, and the reader skips the other attributes in
		// the same way.
		if (Items[i].IsSeparator)
			continue;
		n = "Text";
		n += i;
		out->addString(n.c_str(), Items[i].Text.c_str());
		n = "CommandID";
		n += i;
		out->addInt(n.c_str(), Items[i].CommandId);
		n = "Enabled";
		n += i;
		out->addBool(n.c_str(), Items[i].Enabled);
		n = "Checked";
		n += i;
		out->addBool(n.c_str(), Items[i].Checked);
		n = "AutoChecking";
		n += i;
		out->addBool(n.c_str(), Items[i].AutoChecking);
	}
}

void CGUIContextMenu::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIContextMenu::deserializeAttributes(in, options);
	removeAllItems();
	if (in->existsAttribute("Position"))
	{
		const core::position2di at = in->getAttributeAsPosition2d("Position");
		const core::rect<s32> r = RelativeRect;
		setRelativePosition(core::rect<s32>(at, at + core::position2di(r.getWidth(), r.getHeight())));
	}
	const s32 handling = in->getAttributeAsInt("CloseHandling");
	// Keeps just the two known flags, so stray bits in a file do not end up in CloseHandling.
	CloseHandling = (ECONTEXT_MENU_CLOSE)(handling & (ECMC_REMOVE | ECMC_HIDE));

	// Only the items the file holds; a larger count adds nothing.
	const s32 count = core::min_(in->getAttributeAsInt("ItemCount"), (s32)in->getAttributeCount());
	for (s32 i = 0; i < count; ++i)
	{
		core::stringc n("IsSeparator");
		n += i;
		if (in->getAttributeAsBool(n.c_str()))
		{
			addSeparator();
			continue;
		}
		n = "Text";
		n += i;
		const core::stringw text = in->getAttributeAsStringW(n.c_str());
		n = "CommandID";
		n += i;
		// Missing attributes get usable defaults: a command id of -1 and, below, an enabled item.
		// An entry with only a text can therefore still be chosen.
		const s32 command = in->existsAttribute(n.c_str()) ? in->getAttributeAsInt(n.c_str()) : -1;
		n = "Enabled";
		n += i;
		const bool enabled = !in->existsAttribute(n.c_str()) || in->getAttributeAsBool(n.c_str());
		n = "Checked";
		n += i;
		const bool checked = in->getAttributeAsBool(n.c_str());
		n = "AutoChecking";
		n += i;
		// No sub-menu is created here, because a stored one is a menu of its own that attaches
		// itself through ParentItem below.
		addItem(text.c_str(), command, enabled, false, checked, in->getAttributeAsBool(n.c_str()));
	}

	// A sub-menu in a file hangs below its menu and names the item that opens it.
	CGUIContextMenu* owner = asMenu(Parent);
	if (owner && in->existsAttribute("ParentItem"))
	{
		const s32 item = in->getAttributeAsInt("ParentItem");
		// The owner must have read its items first, or the index finds none and this menu stays
		// unattached. setSubMenu also hides this menu and sets its close handling to ECMC_IGNORE,
		// replacing the value read above.
		if (item >= 0 && item < (s32)owner->Items.size() && !owner->Items[item].IsSeparator)
			owner->setSubMenu((u32)item, this);
	}
	recalculateSize();
}

} // end namespace gui
} // end namespace qel
