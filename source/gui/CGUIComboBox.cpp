// The combo box control.
#include "gui/CGUIComboBox.h"
#include "gui/CGUIButton.h"
#include "gui/CGUIListBox.h"
#include "gui/IGUIFont.h"
#include "gui/guiControls.h"

namespace qel
{
namespace gui
{

// Keeps named items with one selected index, and has a list box child only while the drop-down is
// open, so a non-null ListBox means open. openCloseMenu builds and fills the list, and closeList
// takes it down; adding, removing or clearing items closes it, because its rows are filled only on
// opening. Keys and the wheel go through moveSelection, which notifies the parent when the index
// changed, and a choice in the list notifies in OnEvent, while setSelected is silent. Selected is
// -1 or a valid index.
CGUIComboBox::CGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle)
	: IGUIComboBox(environment, parent, id, rectangle), ListButton(0), ListBox(0), Selected(-1), MaxSelectionRows(5),
	  HAlign(EGUIA_UPPERLEFT), VAlign(EGUIA_CENTER)
{
	setDebugName("CGUIComboBox");
	IGUISkin* skin = skinOf(Environment);
	const s32 w = RelativeRect.getWidth(), h = RelativeRect.getHeight();
	// The button is a square no wider than the skin's button width and no taller than the box less
	// 2. A 100 by 20 box with a width of 15 puts it at 83, 2 to 98, 17.
	const s32 side = core::min_(skin ? skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) : 15, h - 2);
	ListButton = new CGUIButton(Environment, this, -1,
		core::rect<s32>(w - side - 2, (h - side) / 2, w - 2, (h - side) / 2 + side), true);
	ListButton->setSubElement(true);
	ListButton->setTabStop(false);
	// Both side edges follow the box's right edge, so the button keeps its width and place there
	// when the box is resized.
	ListButton->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_CENTER, EGUIA_CENTER);
	if (skin && skin->getSpriteBank())
	{
		ListButton->setSpriteBank(skin->getSpriteBank());
		const video::SColor c = skin->getColor(EGDC_WINDOW_SYMBOL);
		ListButton->setSprite(EGBS_BUTTON_UP, (s32)skin->getIcon(EGDI_CURSOR_DOWN), c);
		ListButton->setSprite(EGBS_BUTTON_DOWN, (s32)skin->getIcon(EGDI_CURSOR_DOWN), c);
	}
	setTabStop(true);
	setTabOrder(-1);
}

CGUIComboBox::~CGUIComboBox()
{
	if (ListBox)
		ListBox->drop();
	ListButton->drop();
}

const wchar_t* CGUIComboBox::getItem(u32 idx) const
{
	return idx < Items.size() ? Items[idx].Name.c_str() : 0;
}

u32 CGUIComboBox::getItemData(u32 idx) const
{
	return idx < Items.size() ? Items[idx].Data : 0;
}

s32 CGUIComboBox::getIndexForItemData(u32 data) const
{
	for (u32 i = 0; i < Items.size(); ++i)
		if (Items[i].Data == data)
			return (s32)i;
	return -1;
}

u32 CGUIComboBox::addItem(const wchar_t* text, u32 data)
{
	Item item;
	item.Name = text ? text : L"";
	item.Data = data;
	Items.pushBack(item);
	// With nothing selected, the first item becomes the selection, even when the new item is a
	// later one. No notice is sent.
	if (Selected == -1)
		Selected = 0;
	closeList(false);
	return Items.size() - 1;
}

void CGUIComboBox::removeItem(u32 idx)
{
	if (idx >= Items.size())
		return;
	closeList(false);
	Items.erase(idx);
	// With three items and index 2 selected, removing item 2 selects index 1, and removing item 0
	// also gives 1, which is still the same item. Removing the last remaining item gives -1.
	if (Selected == (s32)idx)
		Selected = Items.size() ? core::min_((s32)idx, (s32)Items.size() - 1) : -1;
	else if (Selected > (s32)idx)
		--Selected;
}

void CGUIComboBox::clear()
{
	closeList(false);
	Items.clear();
	Selected = -1;
}

void CGUIComboBox::setSelected(s32 idx)
{
	Selected = (idx >= 0 && idx < (s32)Items.size()) ? idx : -1;
	if (ListBox)
		ListBox->setSelected(Selected);
}

void CGUIComboBox::setTextAlignment(EGUIAlignment horizontal, EGUIAlignment vertical)
{
	HAlign = horizontal;
	VAlign = vertical;
}

void CGUIComboBox::setMaxSelectionRows(u32 max)
{
	MaxSelectionRows = max;
	if (ListBox)
	{
		// the open list takes the new height
		closeList(false);
		openCloseMenu();
	}
}

void CGUIComboBox::moveSelection(s32 idx)
{
	const s32 old = Selected;
	// Clamping makes the ends firm: up from item 0 stays at 0 and sends no notice, and with
	// nothing selected both up and down land on item 0.
	Selected = Items.size() ? core::clamp(idx, 0, (s32)Items.size() - 1) : -1;
	if (ListBox)
		ListBox->setSelected(Selected);
	if (Selected != old)
		notifyParent(this, GUI_COMBOBOX_CHANGED);
}

void CGUIComboBox::closeList(bool refocus)
{
	if (!ListBox)
		return;
	IGUIElement* focus = Environment->getFocus();
	// Looked up before the list is removed, because afterwards the focus can no longer be traced
	// to it.
	const bool listHadFocus = focus && (focus == ListBox || ListBox->isMyChild(focus));
	IGUIListBox* list = ListBox;
	// Cleared before remove(), so that a focus event raised by the removal finds no open list and
	// does not close it a second time. remove() detaches the list from the box; drop() gives back
	// the reference from new.
	ListBox = 0;
	list->remove();
	list->drop();
	if (refocus && listHadFocus)
		Environment->setFocus(this);
}

void CGUIComboBox::openCloseMenu(bool refocus)
{
	if (ListBox)
	{
		closeList(refocus);
		return;
	}
	if (Items.empty())
		return;
	if (Parent)
		Parent->bringToFront(this);

	IGUISkin* skin = skinOf(Environment);
	IGUIFont* font = skin ? skin->getFont() : 0;
	const s32 itemHeight = font ? (s32)font->getDimension(L"A").Height + 4 : 20;
	// Eight items with a limit of 5 show 5 rows, and a limit of 0 still shows one. Five rows of 20
	// make the list 5 * 20 + 2 = 102 high.
	const s32 rows = (s32)core::max_(1u, core::min_(Items.size(), MaxSelectionRows));
	const s32 listHeight = rows * itemHeight + 2;
	const s32 w = RelativeRect.getWidth(), h = RelativeRect.getHeight();

	// Below the box, or above it when only there is room.
	core::rect<s32> r(0, h, w, h + listHeight);
	IGUIElement* root = Environment->getRootGUIElement();
	if (root)
	{
		// On a screen 600 high, a box from 560 to 580 with a list of 102 would reach 682, so the
		// list goes above and starts at 458. When it fits on neither side it stays below.
		const core::rect<s32> screen = root->getAbsolutePosition();
		if (AbsoluteRect.LowerRightCorner.Y + listHeight > screen.LowerRightCorner.Y
			&& AbsoluteRect.UpperLeftCorner.Y - listHeight >= screen.UpperLeftCorner.Y)
			r = core::rect<s32>(0, -listHeight, w, 0);
	}
	CGUIListBox* list = new CGUIListBox(Environment, this, -1, r, false, true);
	list->setSubElement(true);
	// The list lies outside the box's own rectangle and would be cut away by it if it were
	// clipped.
	list->setNotClipped(true);
	list->setTabStop(false);
	for (u32 i = 0; i < Items.size(); ++i)
		list->addItem(Items[i].Name.c_str());
	list->setSelected(Selected);
	ListBox = list;
	Environment->setFocus(ListBox);
}

bool CGUIComboBox::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return IGUIComboBox::OnEvent(event);

	switch (event.type)
	{
	case EVENT_KEY:
	{
		const EKEY_CODE k = event.key.key;
		if (ListBox && event.key.pressedDown && k == KEY_ESCAPE)
		{
			openCloseMenu();
			return true;
		}
		// Key-down is absorbed here and the list opens or closes on key-up.
		if (k == KEY_RETURN || k == KEY_SPACE)
		{
			if (!event.key.pressedDown)
				openCloseMenu();
			ListButton->setPressed(ListBox == 0);
			return true;
		}
		if (event.key.pressedDown)
		{
			const s32 last = (s32)Items.size() - 1;
			switch (k)
			{
			case KEY_DOWN:
				moveSelection(Selected + 1);
				return true;
			case KEY_UP:
				moveSelection(Selected - 1);
				return true;
			case KEY_HOME:
			case KEY_PRIOR:
				moveSelection(0);
				return true;
			case KEY_END:
			case KEY_NEXT:
				moveSelection(last);
				return true;
			default:
				break;
			}
		}
		break;
	}
	case EVENT_GUI:
		switch (event.gui.kind)
		{
		case GUI_FOCUS_LOST:
			if (ListBox && (event.gui.caller == this || event.gui.caller == ListBox))
			{
				// Focus passing between the box, its button and its list keeps the list open. A
				// move elsewhere, or to nothing, closes it without pulling the focus back.
				IGUIElement* to = event.gui.element;
				if (!to || (to != this && !isMyChild(to)))
					closeList(false);
			}
			break;
		case GUI_BUTTON_CLICKED:
			if (event.gui.caller == ListButton)
			{
				openCloseMenu();
				return true;
			}
			break;
		case GUI_LISTBOX_CHANGED:
		case GUI_LISTBOX_SELECTED_AGAIN:
			if (ListBox && event.gui.caller == ListBox)
			{
				// The choice is read first because closeList gives up the list. Closing comes
				// before the notice, so a parent that changes the items in response finds the list
				// already gone. Choosing the same item again also notifies.
				const s32 chosen = ListBox->getSelected();
				Selected = (chosen >= 0 && chosen < (s32)Items.size()) ? chosen : -1;
				closeList(true);
				notifyParent(this, GUI_COMBOBOX_CHANGED);
				return true;
			}
			break;
		default:
			break;
		}
		break;
	case EVENT_MOUSE:
	{
		const core::position2di p(event.mouse.x, event.mouse.y);
		switch (event.mouse.kind)
		{
		case MOUSE_LEFT_DOWN:
			if (ListBox && ListBox->getAbsolutePosition().isPointInside(p))
			{
				// The list may report a choice from inside this call, which comes back to OnEvent
				// and ends in closeList. The extra reference keeps the list alive until its own
				// handler has returned.
				IGUIListBox* list = ListBox;
				list->grab();
				list->OnEvent(event);
				list->drop();
			}
			return true;
		case MOUSE_LEFT_UP:
		{
			bool absorbed = false;
			if (ListBox && ListBox->getAbsolutePosition().isPointInside(p))
			{
				IGUIListBox* list = ListBox;
				list->grab();
				absorbed = list->OnEvent(event);
				list->drop();
			}
			// A release the list did not take toggles the drop-down, so clicking the box itself
			// works like clicking its button.
			if (!absorbed)
				openCloseMenu();
			return true;
		}
		case MOUSE_WHEEL:
			moveSelection(Selected + (event.mouse.wheel < 0 ? 1 : -1));
			return true;
		default:
			break;
		}
		break;
	}
	default:
		break;
	}
	return IGUIComboBox::OnEvent(event);
}

void CGUIComboBox::draw()
{
	if (!IsVisible)
		return;
	IGUISkin* skin = skinOf(Environment);
	if (!skin)
		return;
	IGUIElement* focus = Environment->getFocus();
	const bool focused = focus && (focus == this || isMyChild(focus));

	skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_HIGH_LIGHT), true, true, AbsoluteRect, &AbsoluteClippingRect);

	core::rect<s32> frame = AbsoluteRect;
	frame.UpperLeftCorner += core::position2di(2, 2);
	frame.LowerRightCorner.X = ListButton->getAbsolutePosition().UpperLeftCorner.X - 2;
	frame.LowerRightCorner.Y -= 2;
	// Text is cut at the frame, which ends 2 pixels before the button, as well as at the visible
	// area.
	core::rect<s32> clip = frame;
	clip.clipAgainst(AbsoluteClippingRect);
	if (focused)
		skin->draw2DRectangle(this, skin->getColor(EGDC_HIGH_LIGHT), frame, &clip);

	IGUIFont* font = skin->getFont();
	if (font && Selected >= 0 && Selected < (s32)Items.size())
	{
		const core::stringw& text = Items[Selected].Name;
		const core::dimension2du d = font->getDimension(text.c_str());
		// The cap keeps a very large unsigned size from turning negative in the signed arithmetic
		// below.
		const s32 tw = (s32)core::min_(d.Width, 0x7fffffffu), th = (s32)core::min_(d.Height, 0x7fffffffu);
		core::position2di at(frame.UpperLeftCorner.X + 1, frame.UpperLeftCorner.Y);
		if (HAlign == EGUIA_LOWERRIGHT)
			at.X = frame.LowerRightCorner.X - tw - 1;
		else if (HAlign == EGUIA_CENTER)
			at.X = frame.getCenter().X - tw / 2;
		if (VAlign == EGUIA_LOWERRIGHT)
			at.Y = frame.LowerRightCorner.Y - th;
		else if (VAlign == EGUIA_CENTER)
			at.Y = frame.getCenter().Y - th / 2;
		const video::SColor color = !isEnabled()
			? skin->getColor(EGDC_GRAY_TEXT)
			: skin->getColor(focused ? EGDC_HIGH_LIGHT_TEXT : EGDC_BUTTON_TEXT);
		font->draw(text, core::rect<s32>(at, at + core::position2di(tw, th)), color, false, false, &clip);
	}
	IGUIElement::draw();
}

void CGUIComboBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIComboBox::serializeAttributes(out, options);
	out->addEnum("HTextAlign", HAlign, GUIAlignmentNames);
	out->addEnum("VTextAlign", VAlign, GUIAlignmentNames);
	out->addInt("MaxSelectionRows", (s32)MaxSelectionRows);
	out->addInt("Selected", Selected);
	out->addInt("ItemCount", (s32)Items.size());
	for (u32 i = 0; i < Items.size(); ++i)
	{
		core::stringc name("Item");
		name += i;
		name += "Text";
		out->addString(name.c_str(), Items[i].Name.c_str());
	}
}

void CGUIComboBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIComboBox::deserializeAttributes(in, options);
	setTextAlignment(readAlignment(in, "HTextAlign"), readAlignment(in, "VTextAlign"));
	if (in->existsAttribute("MaxSelectionRows"))
		setMaxSelectionRows((u32)core::max_(0, in->getAttributeAsInt("MaxSelectionRows")));
	clear();
	// Only the items the file holds; a larger count adds nothing.
	const s32 count = core::min_(in->getAttributeAsInt("ItemCount"), (s32)in->getAttributeCount());
	for (s32 i = 0; i < count; ++i)
	{
		core::stringc name("Item");
		name += i;
		name += "Text";
		if (!in->existsAttribute(name.c_str()))
			break;
		addItem(in->getAttributeAsStringW(name.c_str()).c_str());
	}
	// Has to follow the items: setSelected turns an index without an item into -1, and addItem has
	// by now selected item 0 by itself.
	setSelected(in->getAttributeAsInt("Selected"));
}

} // end namespace gui
} // end namespace qel
