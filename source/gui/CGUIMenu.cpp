// The menu bar control.
#include "gui/CGUIMenu.h"
#include "gui/IGUIFont.h"
#include "gui/guiControls.h"
#include "os/qelClock.h"

namespace qel
{
namespace gui
{
namespace
{
//! Space left of the first item and around each item's text.
const s32 Lead = 5;
// Added once to the text width, so it is the padding of both sides together.
const s32 ItemPadding = 20;
const s32 SeparatorWidth = 10;
} // end anonymous namespace

// The items' context menu base is built first. The call of recalculateSize then runs this class's
// version, as virtual calls in a constructor go no further down than the class under construction.
CGUIMenu::CGUIMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	: CGUIContextMenu(environment, parent, id, rectangle, true, EGUIET_MENU)
{
	setDebugName("CGUIMenu");
	setNotClipped(false);
	setCloseHandling(ECMC_IGNORE);
	setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
	recalculateSize();
}

// Places the items from left to right and stores each one's offset and size relative to the bar.
// With texts 30 and 40 wide, the first item gets offset 5 and width 50, the second offset 55 and
// width 60, and the next would start at 115.
void CGUIMenu::recalculateSize()
{
	IGUISkin* skin = skinOf(Environment);
	IGUIFont* font = menuFont();
	s32 height = skin ? skin->getSize(EGDS_MENU_HEIGHT) : 20;
	// The bar grows with a tall font: a skin height of 20 and a letter height of 18 give 22.
	if (font)
		height = core::max_(height, (s32)font->getDimension(L"A").Height + 4);
	const s32 width = Parent ? Parent->getAbsolutePosition().getWidth() : RelativeRect.getWidth();

	s32 x = Lead;
	for (u32 i = 0; i < Items.size(); ++i)
	{
		Item& item = Items[i];
		// A separator keeps this width. Text widths are capped at 0x7fff before the padding is
		// added, so a huge text cannot overflow the signed sum in x.
		u32 w = SeparatorWidth;
		if (!item.IsSeparator)
			w = (font ? core::min_(font->getDimension(item.Text.c_str()).Width, 0x7fffu) : 0) + ItemPadding;
		item.Dim = core::dimension2du(w, (u32)height);
		item.Pos = x;
		x += (s32)w;
	}
	// The bar has to be resized before the loop below, because subMenuPosition reads its height
	// from RelativeRect.
	setRelativePosition(core::rect<s32>(0, 0, core::max_(width, 1), height));

	// Sub-menus keep their size and only move to the new offset of their item.
	for (u32 i = 0; i < Items.size(); ++i)
		if (CGUIContextMenu* sub = Items[i].SubMenu)
		{
			const core::rect<s32> sr = sub->getRelativePosition();
			const core::position2di at = subMenuPosition(i, core::dimension2di(sr.getWidth(), sr.getHeight()));
			sub->setRelativePosition(core::rect<s32>(at, at + core::position2di(sr.getWidth(), sr.getHeight())));
		}
}

// The size is ignored: a sub-menu hangs from the bar's lower edge at its item's left edge,
// wherever that ends. The index is not checked, so it must be valid.
core::position2di CGUIMenu::subMenuPosition(u32 idx, const core::dimension2di&) const
{
	return core::position2di(Items[idx].Pos, RelativeRect.getHeight());
}

// Gives screen coordinates over the full height of the bar. An index past the end, which includes
// -1 cast to u32, gives an empty rectangle.
core::rect<s32> CGUIMenu::getItemRect(u32 idx) const
{
	if (idx >= Items.size())
		return core::rect<s32>(0, 0, 0, 0);
	core::rect<s32> r = AbsoluteRect;
	r.UpperLeftCorner.X += Items[idx].Pos;
	r.LowerRightCorner.X = r.UpperLeftCorner.X + (s32)Items[idx].Dim.Width;
	return r;
}

// Deals with the keys that act on the bar itself and leaves the rest to the context menu's
// handler. Key releases are not consumed.
bool CGUIMenu::handleKey(const SEvent& event)
{
	if (!event.key.pressedDown)
		return false;
	// With no sub-menu open this is the bar itself, which the tests against this below rely on.
	CGUIContextMenu* open = deepestOpen();
	const bool anyOpen = open != this;
	switch (event.key.key)
	{
	case KEY_LEFT:
	case KEY_RIGHT:
	{
		const bool right = event.key.key == KEY_RIGHT;
		// Right on an enabled item that has a sub-menu enters it, which the base class does.
		const bool intoSubMenu = right && open->getSelectedItem() >= 0 && open->getSubMenu((u32)open->getSelectedItem())
			&& open->isItemEnabled((u32)open->getSelectedItem());
		// The highlight moves along the bar when nothing is open, when Right has no sub-menu to
		// enter, or when Left is pressed in a menu directly below the bar. Left in a deeper menu
		// goes to the base class.
		if (open == this || (!intoSubMenu && (right || open->getParent() == this)))
		{
			// along the bar, keeping a menu open when one was
			moveHighlight(right ? 1 : -1);
			if (anyOpen && selectable((u32)HighLighted) && Items[HighLighted].SubMenu)
			{
				openSubMenu((u32)HighLighted);
				Items[HighLighted].SubMenu->moveHighlight(1);
			}
			return true;
		}
		break;
	}
	case KEY_DOWN:
		// Down opens the highlighted item's sub-menu, and the key is consumed even if there is
		// none to open.
		if (open == this)
		{
			if (selectable((u32)HighLighted) && Items[HighLighted].SubMenu)
				activateHighlighted();
			return true;
		}
		break;
	case KEY_UP:
		if (open == this)
			return true;
		break;
	case KEY_ESCAPE:
		// With nothing open, Escape leaves the bar altogether; with a menu open the base class
		// gets the key.
		if (open == this)
		{
			HighLighted = -1;
			if (Environment->hasFocus(this))
				Environment->removeFocus(this);
			return true;
		}
		break;
	default:
		break;
	}
	return CGUIContextMenu::handleKey(event);
}

bool CGUIMenu::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return IGUIContextMenu::OnEvent(event);

	switch (event.type)
	{
	case EVENT_GUI:
		// The last chosen item stays readable after the bar gives up the focus.
		if (focusLeaves(event))
			closeAllSubMenus();
		break;
	case EVENT_MOUSE:
	{
		const core::position2di p(event.mouse.x, event.mouse.y);
		switch (event.mouse.kind)
		{
		case MOUSE_LEFT_DOWN:
		{
			// Focus comes first because mouse moves change the highlight only while the bar has
			// it.
			if (!Environment->hasFocus(this))
				Environment->setFocus(this);
			// a press inside an open sub-menu waits for the release
			for (CGUIContextMenu* m = deepestOpen(); m && m != this; m = dynamic_cast<CGUIContextMenu*>(m->getParent()))
				if (m->getAbsolutePosition().isPointInside(p))
					return true;
			for (u32 i = 0; i < Items.size(); ++i)
			{
				if (!selectable(i) || !getItemRect(i).isPointInside(p))
					continue;
				// A second press on the same bar item closes its menu again.
				if (Items[i].SubMenu && Items[i].SubMenu->isVisible())
					closeAllSubMenus();
				else if (Items[i].SubMenu)
					openSubMenu(i);
				HighLighted = (s32)i;
				return true;
			}
			closeAllSubMenus();
			HighLighted = -1;
			return true;
		}
		case MOUSE_LEFT_UP:
		{
			// Items of the open sub-menus, else a bar item without a sub-menu (those open on the press).
			grab();
			// Stays 0 until a click is taken. Any other value ends the search, but only 1 closes
			// the menus.
			u32 t = 0;
			for (u32 i = 0; i < Items.size() && !t; ++i)
				if (CGUIContextMenu* sub = Items[i].SubMenu)
					if (sub->isVisible())
					{
						// A handler run by the click may remove this sub-menu, so a reference
						// keeps it alive until the call returns.
						sub->grab();
						t = sub->sendClick(p);
						sub->drop();
					}
			for (u32 i = 0; i < Items.size() && !t; ++i)
				if (selectable(i) && !Items[i].SubMenu && getItemRect(i).isPointInside(p))
				{
					chooseItem(i);
					t = 1;
				}
			if (t == 1)
				closeAfterChoice();
			drop();
			return true;
		}
		case MOUSE_MOVED:
			if (Environment->hasFocus(this))
			{
				bool anyOpen = false;
				for (u32 i = 0; i < Items.size(); ++i)
					anyOpen = anyOpen || (Items[i].SubMenu && Items[i].SubMenu->isVisible());
				highlight(p, anyOpen);
			}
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
	// Goes past CGUIContextMenu's own OnEvent, whose mouse handling would otherwise run on top of
	// the bar's.
	return IGUIContextMenu::OnEvent(event);
}

void CGUIMenu::draw()
{
	if (!IsVisible)
		return;
	IGUISkin* skin = skinOf(Environment);
	if (!skin)
		return;
	IGUIFont* font = menuFont();
	skin->draw3DToolBar(this, AbsoluteRect, &AbsoluteClippingRect);

	const bool active = Environment->hasFocus(this);
	for (u32 i = 0; i < Items.size(); ++i)
	{
		const Item& item = Items[i];
		if (item.IsSeparator)
			continue;
		const core::rect<s32> r = getItemRect(i);
		// The item stays lit while its sub-menu is visible, even if the bar itself has no focus.
		const bool lit = (s32)i == HighLighted && (active || (item.SubMenu && item.SubMenu->isVisible()));
		if (lit)
			skin->draw2DRectangle(this, skin->getColor(EGDC_HIGH_LIGHT), r, &AbsoluteClippingRect);
		if (font)
			font->draw(item.Text, r, itemTextColor(skin, i, lit), true, true, &AbsoluteClippingRect);
	}
	// Draws the children last, over the bar, without running the context menu's own draw.
	IGUIElement::draw();
}

} // end namespace gui
} // end namespace qel
