// The list box control.
#include "gui/CGUIListBox.h"
#include "gui/CGUIScrollBar.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISpriteBank.h"
#include "gui/guiControls.h"
#include "os/qelClock.h"

#include <cwctype>

namespace qel
{
namespace gui
{
namespace
{

//! Whether text starts with prefix, ignoring case.
bool startsWithIgnoringCase(const core::stringw& text, const core::stringw& prefix)
{
	if (prefix.size() > text.size())
		return false;
	for (u32 i = 0; i < prefix.size(); ++i)
		if (std::towlower((wint_t)text[i]) != std::towlower((wint_t)prefix[i]))
			return false;
	return true;
}

} // end anonymous namespace

CGUIListBox::CGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
	bool drawBack, bool moveOverSelect)
	: IGUIListBox(environment, parent, id, rectangle), Selected(-1), SelectedAtMouseDown(-1), ItemHeight(0),
	  ItemHeightOverride(0), TotalItemHeight(0), ItemsIconWidth(0), Font(0), IconBank(0), ScrollBar(0),
	  SelectTime(0), LastKeyTime(0), Selecting(false), DrawBack(drawBack), MoveOverSelect(moveOverSelect),
	  AutoScroll(true)
{
	setDebugName("CGUIListBox");
	IGUISkin* skin = skinOf(environment);
	const s32 s = skin ? skin->getSize(EGDS_SCROLLBAR_SIZE) : 16;
	ScrollBar = CGUIScrollBar::createInner(false, Environment, this,
		core::rect<s32>(RelativeRect.getWidth() - s, 0, RelativeRect.getWidth(), RelativeRect.getHeight()));
	ScrollBar->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
	setTabStop(true);
	setTabOrder(-1);
	updateAbsolutePosition();
}

CGUIListBox::~CGUIListBox()
{
	if (ScrollBar)
		ScrollBar->drop();
	hold(IconBank, (IGUISpriteBank*)0);
}

IGUIFont* CGUIListBox::currentFont()
{
	IGUISkin* skin = skinOf(Environment);
	IGUIFont* font = skin ? skin->getFont() : 0;
	if (font != Font)
	{
		Font = font;
		recalculateItemHeight();
	}
	return font;
}

const wchar_t* CGUIListBox::getListItem(u32 id) const
{
	return id < Items.size() ? Items[id].Text.c_str() : 0;
}

s32 CGUIListBox::getIcon(u32 index) const
{
	return index < Items.size() ? Items[index].Icon : -1;
}

u32 CGUIListBox::addItem(const wchar_t* text, s32 icon)
{
	Item item;
	item.Text = text ? text : L"";
	item.Icon = icon;
	Items.pushBack(item);
	recalculateItemHeight();
	return Items.size() - 1;
}

void CGUIListBox::removeItem(u32 index)
{
	if (index >= Items.size())
		return;
	if (Selected == (s32)index)
		Selected = -1;
	else if (Selected > (s32)index)
		--Selected;
	Items.erase(index);
	recalculateItemHeight();
}

void CGUIListBox::clear()
{
	Items.clear();
	ItemsIconWidth = 0;
	Selected = -1;
	if (ScrollBar)
		ScrollBar->setPos(0);
	recalculateItemHeight();
}

s32 CGUIListBox::getItemAt(s32 xpos, s32 ypos) const
{
	if (xpos < AbsoluteRect.UpperLeftCorner.X || xpos >= AbsoluteRect.LowerRightCorner.X
		|| ypos < AbsoluteRect.UpperLeftCorner.Y || ypos >= AbsoluteRect.LowerRightCorner.Y || ItemHeight <= 0)
		return -1;
	const s32 item = ((ypos - AbsoluteRect.UpperLeftCorner.Y - 1) + ScrollBar->getPos()) / ItemHeight;
	return (item < 0 || item >= (s32)Items.size()) ? -1 : item;
}

void CGUIListBox::setSpriteBank(IGUISpriteBank* bank)
{
	hold(IconBank, bank);
}

void CGUIListBox::setSelected(s32 index)
{
	Selected = (index >= 0 && index < (s32)Items.size()) ? index : -1;
	SelectTime = os::Clock::getTime();
	recalculateScrollPos();
}

void CGUIListBox::setSelected(const wchar_t* item)
{
	s32 index = -1;
	if (item)
		for (u32 i = 0; i < Items.size(); ++i)
			if (Items[i].Text == item)
			{
				index = (s32)i;
				break;
			}
	setSelected(index);
}

void CGUIListBox::setItemHeight(s32 height)
{
	ItemHeightOverride = core::max_(height, 0);
	recalculateItemHeight();
}

void CGUIListBox::recalculateItemHeight()
{
	IGUISkin* skin = skinOf(Environment);
	IGUIFont* font = skin ? skin->getFont() : 0;
	Font = font;
	if (ItemHeightOverride)
		ItemHeight = ItemHeightOverride;
	else
		ItemHeight = font ? (s32)font->getDimension(L"A").Height + 4 : 0;
	TotalItemHeight = (s32)core::min_((s64)ItemHeight * Items.size(), (s64)INT32_MAX);
	const s32 visible = AbsoluteRect.getHeight();
	ScrollBar->setMax(core::max_(0, TotalItemHeight - visible));
	ScrollBar->setSmallStep(ItemHeight > 0 ? ItemHeight : 1);
	ScrollBar->setLargeStep(core::max_(visible, 1));
	ScrollBar->setVisible(TotalItemHeight > visible);
	if (!ScrollBar->isVisible())
		ScrollBar->setPos(0);
}

void CGUIListBox::recalculateScrollPos()
{
	if (!AutoScroll || Selected < 0 || ItemHeight <= 0)
		return;
	const s32 top = Selected * ItemHeight - ScrollBar->getPos();
	if (top < 0)
		ScrollBar->setPos(ScrollBar->getPos() + top);
	else if (top + ItemHeight > AbsoluteRect.getHeight())
		ScrollBar->setPos(ScrollBar->getPos() + top + ItemHeight - AbsoluteRect.getHeight());
}

void CGUIListBox::updateAbsolutePosition()
{
	IGUIListBox::updateAbsolutePosition();
	if (ScrollBar)
		recalculateItemHeight();
}

void CGUIListBox::selectAt(s32 ypos)
{
	if (ItemHeight <= 0)
		return;
	const s32 item = ((ypos - AbsoluteRect.UpperLeftCorner.Y - 1) + ScrollBar->getPos()) / ItemHeight;
	Selected = (item >= 0 && item < (s32)Items.size()) ? item : -1;
	SelectTime = os::Clock::getTime();
	recalculateScrollPos();
}

bool CGUIListBox::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return IGUIElement::OnEvent(event);

	switch (event.type)
	{
	case EVENT_KEY:
	{
		const EKEY_CODE k = event.key.key;
		if (event.key.pressedDown
			&& (k == KEY_DOWN || k == KEY_UP || k == KEY_HOME || k == KEY_END || k == KEY_NEXT || k == KEY_PRIOR))
		{
			const s32 old = Selected;
			const s32 page = ItemHeight > 0 ? AbsoluteRect.getHeight() / ItemHeight : 1;
			switch (k)
			{
			case KEY_DOWN:
				Selected = Selected + 1;
				break;
			case KEY_UP:
				Selected = Selected - 1;
				break;
			case KEY_HOME:
				Selected = 0;
				break;
			case KEY_END:
				Selected = (s32)Items.size() - 1;
				break;
			case KEY_NEXT:
				Selected = Selected + page;
				break;
			default:
				Selected = Selected - page;
				break;
			}
			Selected = Items.size() ? core::clamp(Selected, 0, (s32)Items.size() - 1) : -1;
			SelectTime = os::Clock::getTime();
			recalculateScrollPos();
			if (Selected != old && !Selecting && !MoveOverSelect)
				notifyParent(this, GUI_LISTBOX_CHANGED);
			return true;
		}
		if (!event.key.pressedDown && (k == KEY_RETURN || k == KEY_SPACE))
		{
			notifyParent(this, GUI_LISTBOX_SELECTED_AGAIN);
			return true;
		}
		if (event.key.pressedDown && event.key.character && k != KEY_RETURN && k != KEY_SPACE && k != KEY_TAB
			&& k != KEY_ESCAPE)
		{
			// Type-ahead: characters within half a second of each other search together.
			const u32 now = os::Clock::getTime();
			if (now - LastKeyTime < 500)
			{
				if (!(KeyBuffer.size() == 1 && KeyBuffer[0] == event.key.character))
					KeyBuffer.append(event.key.character);
			}
			else
			{
				KeyBuffer = L"";
				KeyBuffer.append(event.key.character);
			}
			LastKeyTime = now;
			if (KeyBuffer.size() > 1 && Selected >= 0 && startsWithIgnoringCase(Items[Selected].Text, KeyBuffer))
				return true;
			const s32 count = (s32)Items.size();
			for (s32 step = 1; step <= count; ++step)
			{
				const s32 i = (Selected + step) % count;
				if (i >= 0 && startsWithIgnoringCase(Items[i].Text, KeyBuffer))
				{
					if (i != Selected)
					{
						setSelected(i);
						notifyParent(this, GUI_LISTBOX_CHANGED);
					}
					return true;
				}
			}
			return true;
		}
		break;
	}
	case EVENT_GUI:
		if (event.gui.caller == ScrollBar && event.gui.kind == GUI_SCROLLBAR_CHANGED)
			return true;
		if (event.gui.caller == this && event.gui.kind == GUI_FOCUS_LOST)
			Selecting = false;
		break;
	case EVENT_MOUSE:
	{
		const core::position2di p(event.mouse.x, event.mouse.y);
		switch (event.mouse.kind)
		{
		case MOUSE_WHEEL:
			ScrollBar->setPos(ScrollBar->getPos() + (event.mouse.wheel < 0 ? 1 : -1) * ItemHeight / 2);
			return true;
		case MOUSE_LEFT_DOWN:
			Selecting = true;
			SelectedAtMouseDown = Selected;
			return true;
		case MOUSE_LEFT_UP:
			Selecting = false;
			if (isPointInside(p) && !(ScrollBar->isVisible() && ScrollBar->isPointInside(p)))
			{
				selectAt(p.Y);
				if (Selected != SelectedAtMouseDown)
					notifyParent(this, GUI_LISTBOX_CHANGED);
				else if (Selected >= 0)
					notifyParent(this, GUI_LISTBOX_SELECTED_AGAIN);
			}
			return true;
		case MOUSE_MOVED:
			if ((Selecting || MoveOverSelect) && isPointInside(p)
				&& !(ScrollBar->isVisible() && ScrollBar->isPointInside(p)))
			{
				selectAt(p.Y);
				return true;
			}
			break;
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

void CGUIListBox::setItemOverrideColor(u32 index, video::SColor color)
{
	for (s32 c = 0; c < EGUI_LBC_COUNT; ++c)
		setItemOverrideColor(index, (EGUI_LISTBOX_COLOR)c, color);
}

void CGUIListBox::setItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType, video::SColor color)
{
	if (index >= Items.size() || colorType < 0 || colorType >= EGUI_LBC_COUNT)
		return;
	Items[index].UseColor[colorType] = true;
	Items[index].Color[colorType] = color;
}

void CGUIListBox::clearItemOverrideColor(u32 index)
{
	for (s32 c = 0; c < EGUI_LBC_COUNT; ++c)
		clearItemOverrideColor(index, (EGUI_LISTBOX_COLOR)c);
}

void CGUIListBox::clearItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType)
{
	if (index >= Items.size() || colorType < 0 || colorType >= EGUI_LBC_COUNT)
		return;
	Items[index].UseColor[colorType] = false;
}

bool CGUIListBox::hasItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const
{
	if (index >= Items.size() || colorType < 0 || colorType >= EGUI_LBC_COUNT)
		return false;
	return Items[index].UseColor[colorType];
}

video::SColor CGUIListBox::getItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const
{
	if (!hasItemOverrideColor(index, colorType))
		return video::SColor(0);
	return Items[index].Color[colorType];
}

video::SColor CGUIListBox::getItemDefaultColor(EGUI_LISTBOX_COLOR colorType) const
{
	IGUISkin* skin = skinOf(Environment);
	if (!skin)
		return video::SColor(0);
	switch (colorType)
	{
	case EGUI_LBC_TEXT:
		return skin->getColor(EGDC_BUTTON_TEXT);
	case EGUI_LBC_TEXT_HIGHLIGHT:
		return skin->getColor(EGDC_HIGH_LIGHT_TEXT);
	case EGUI_LBC_ICON:
		return skin->getColor(EGDC_ICON);
	case EGUI_LBC_ICON_HIGHLIGHT:
		return skin->getColor(EGDC_ICON_HIGH_LIGHT);
	default:
		return video::SColor(0);
	}
}

void CGUIListBox::setItem(u32 index, const wchar_t* text, s32 icon)
{
	if (index >= Items.size())
		return;
	Items[index].Text = text ? text : L"";
	Items[index].Icon = icon;
	recalculateItemHeight();
}

s32 CGUIListBox::insertItem(u32 index, const wchar_t* text, s32 icon)
{
	Item item;
	item.Text = text ? text : L"";
	item.Icon = icon;
	index = core::min_(index, Items.size());
	Items.insert(item, index);
	if (Selected >= (s32)index)
		++Selected;
	recalculateItemHeight();
	return (s32)index;
}

void CGUIListBox::swapItems(u32 index1, u32 index2)
{
	if (index1 >= Items.size() || index2 >= Items.size() || index1 == index2)
		return;
	const Item t = Items[index1];
	Items[index1] = Items[index2];
	Items[index2] = t;
}

void CGUIListBox::draw()
{
	if (!IsVisible)
		return;
	IGUISkin* skin = skinOf(Environment);
	if (!skin)
		return;
	IGUIFont* font = currentFont();

	core::rect<s32> clientClip = AbsoluteRect;
	clientClip.UpperLeftCorner.Y += 1;
	clientClip.UpperLeftCorner.X += 1;
	if (ScrollBar->isVisible())
		clientClip.LowerRightCorner.X = AbsoluteRect.LowerRightCorner.X - skin->getSize(EGDS_SCROLLBAR_SIZE);
	clientClip.LowerRightCorner.Y -= 1;
	clientClip.clipAgainst(AbsoluteClippingRect);

	skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_HIGH_LIGHT), true, DrawBack, AbsoluteRect,
		&AbsoluteClippingRect);

	if (font && ItemHeight > 0)
	{
		core::rect<s32> frame = AbsoluteRect;
		frame.UpperLeftCorner.X += 1;
		if (ScrollBar->isVisible())
			frame.LowerRightCorner.X = AbsoluteRect.LowerRightCorner.X - skin->getSize(EGDS_SCROLLBAR_SIZE);
		frame.UpperLeftCorner.Y = AbsoluteRect.UpperLeftCorner.Y + 1 - ScrollBar->getPos();
		frame.LowerRightCorner.Y = frame.UpperLeftCorner.Y + ItemHeight;
		const bool focused = Environment->hasFocus(this);
		// only the items that can be seen
		const s32 first = core::max_(0, (ScrollBar->getPos()) / ItemHeight);
		frame.UpperLeftCorner.Y += first * ItemHeight;
		frame.LowerRightCorner.Y += first * ItemHeight;
		for (s32 i = first; i < (s32)Items.size(); ++i)
		{
			if (frame.UpperLeftCorner.Y > clientClip.LowerRightCorner.Y)
				break;
			const bool highlighted = i == Selected && focused;
			if (highlighted)
				skin->draw2DRectangle(this, skin->getColor(EGDC_HIGH_LIGHT), frame, &clientClip);
			const Item& item = Items[i];
			core::rect<s32> textRect = frame;
			textRect.UpperLeftCorner.X += 3;
			if (IconBank && item.Icon >= 0)
			{
				const EGUI_LISTBOX_COLOR kind = highlighted ? EGUI_LBC_ICON_HIGHLIGHT : EGUI_LBC_ICON;
				core::position2di iconPos = textRect.UpperLeftCorner;
				iconPos.Y += textRect.getHeight() / 2;
				iconPos.X += ItemsIconWidth / 2;
				IconBank->drawSprite((u32)item.Icon, iconPos, &clientClip,
					item.UseColor[kind] ? item.Color[kind] : getItemDefaultColor(kind), highlighted ? SelectTime : 0,
					os::Clock::getTime(), false, true);
			}
			textRect.UpperLeftCorner.X += ItemsIconWidth;
			const EGUI_LISTBOX_COLOR kind = highlighted ? EGUI_LBC_TEXT_HIGHLIGHT : EGUI_LBC_TEXT;
			font->draw(item.Text, textRect, item.UseColor[kind] ? item.Color[kind] : getItemDefaultColor(kind), false,
				true, &clientClip);
			frame.UpperLeftCorner.Y += ItemHeight;
			frame.LowerRightCorner.Y += ItemHeight;
		}
	}
	IGUIElement::draw();
}

void CGUIListBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIListBox::serializeAttributes(out, options);
	out->addBool("DrawBack", DrawBack);
	out->addBool("MoveOverSelect", MoveOverSelect);
	out->addBool("AutoScroll", AutoScroll);
	out->addInt("ItemCount", (s32)Items.size());
	static const c8* const useNames[EGUI_LBC_COUNT] = {"UseColText", "UseColTextHl", "UseColIcon", "UseColIconHl"};
	static const c8* const colNames[EGUI_LBC_COUNT] = {"ColText", "ColTextHl", "ColIcon", "ColIconHl"};
	for (u32 i = 0; i < Items.size(); ++i)
	{
		core::stringc label("text");
		label += i;
		out->addString(label.c_str(), Items[i].Text.c_str());
		for (s32 c = 0; c < EGUI_LBC_COUNT; ++c)
		{
			core::stringc use(useNames[c]), col(colNames[c]);
			use += i;
			col += i;
			out->addBool(use.c_str(), Items[i].UseColor[c]);
			out->addColor(col.c_str(), Items[i].Color[c]);
		}
	}
}

void CGUIListBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	clear();
	IGUIListBox::deserializeAttributes(in, options);
	DrawBack = in->getAttributeAsBool("DrawBack");
	MoveOverSelect = in->getAttributeAsBool("MoveOverSelect");
	AutoScroll = in->getAttributeAsBool("AutoScroll");
	static const c8* const useNames[EGUI_LBC_COUNT] = {"UseColText", "UseColTextHl", "UseColIcon", "UseColIconHl"};
	static const c8* const colNames[EGUI_LBC_COUNT] = {"ColText", "ColTextHl", "ColIcon", "ColIconHl"};
	// Items are only those the file holds; a count larger than its items adds nothing.
	const s32 count = core::min_(in->getAttributeAsInt("ItemCount"), (s32)in->getAttributeCount());
	for (s32 i = 0; i < count; ++i)
	{
		core::stringc label("text");
		label += i;
		if (!in->existsAttribute(label.c_str()))
			break;
		const u32 index = addItem(in->getAttributeAsStringW(label.c_str()).c_str());
		for (s32 c = 0; c < EGUI_LBC_COUNT; ++c)
		{
			core::stringc use(useNames[c]), col(colNames[c]);
			use += i;
			col += i;
			Items[index].UseColor[c] = in->getAttributeAsBool(use.c_str());
			Items[index].Color[c] = in->getAttributeAsColor(col.c_str());
		}
	}
}

} // end namespace gui
} // end namespace qel
