// The tab control.
//
// Sections:
//   1. Construction
//   2. The tab list
//   3. Layout of the tab buttons and scrolling
//   4. Events and drawing
//   5. Attributes
#include "gui/CGUITabControl.h"
#include "gui/CGUIButton.h"
#include "gui/CGUITab.h"
#include "gui/IGUIFont.h"
#include "gui/guiControls.h"
#include "core/qelMath.h"

namespace qel
{
namespace gui
{
namespace
{

//! Sizes read from outside stay within this, so sums of positions cannot overflow.
const s32 SizeLimit = 1 << 16;

// Brings a size into the range 0 to 65536: -5 becomes 0 and 100000 becomes 65536.
s32 clampSize(s32 v)
{
	return core::clamp(v, 0, SizeLimit);
}

} // end anonymous namespace

// --- 1. Construction -------------------------------------------------------------------------

CGUITabControl::CGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle, bool fillBackground, bool border)
	: IGUITabControl(environment, parent, id, rectangle), LeftButton(0), RightButton(0), ActiveTab(-1),
	  PendingActiveTab(-1), FirstShownTab(0), PressedTab(-1), TabHeight(32), TabMaxWidth(0), TabExtraWidth(20),
	  VerticalAlignment(EGUIA_UPPERLEFT), Border(border), FillBackground(fillBackground)
{
	setDebugName("CGUITabControl");
	IGUISkin* skin = skinOf(environment);
	// Without a skin the height stays at the 32 set in the initialiser list.
	if (skin)
		TabHeight = skin->getSize(EGDS_BUTTON_HEIGHT) + 2;
	IGUIButton** buttons[2] = {&LeftButton, &RightButton};
	const EGuiDefaultIcon icons[2] = {EGDI_CURSOR_LEFT, EGDI_CURSOR_RIGHT};
	for (int i = 0; i < 2; ++i)
	{
		// The 10 by 10 rectangle is only a start: placeScrollButtons() gives both arrows their
		// real place once they exist.
		IGUIButton* b = new CGUIButton(Environment, this, -1, core::rect<s32>(0, 0, 10, 10));
		b->setSubElement(true);
		b->setTabStop(false);
		b->setVisible(false);
		// Both side edges follow the control's right border, so the arrows keep to the right end
		// of the row when the control is resized.
		b->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
		if (skin)
		{
			b->setSpriteBank(skin->getSpriteBank());
			b->setSprite(EGBS_BUTTON_UP, (s32)skin->getIcon(icons[i]), skin->getColor(EGDC_WINDOW_SYMBOL));
			b->setSprite(EGBS_BUTTON_DOWN, (s32)skin->getIcon(icons[i]), skin->getColor(EGDC_WINDOW_SYMBOL));
		}
		*buttons[i] = b;
	}
	placeScrollButtons();
	setTabStop(true);
	setTabOrder(-1);
}

CGUITabControl::~CGUITabControl()
{
	// The constructor kept the reference it got from new for each arrow, and it is given back
	// here.
	LeftButton->drop();
	RightButton->drop();
}

// --- 2. The tab list -------------------------------------------------------------------------

core::rect<s32> CGUITabControl::pageRect() const
{
	// One pixel is left free at the border and two next to the button row. With a control 200 high
	// and TabHeight 32, the page spans 34 to 199 under an upper row, or 1 to 166 above a lower
	// one.
	const s32 w = RelativeRect.getWidth(), h = RelativeRect.getHeight();
	if (VerticalAlignment == EGUIA_LOWERRIGHT)
		return core::rect<s32>(1, 1, w - 1, h - TabHeight - 2);
	return core::rect<s32>(1, TabHeight + 2, w - 1, h - 1);
}

IGUITab* CGUITabControl::addTab(const wchar_t* caption, s32 id)
{
	return insertTab((s32)Tabs.size(), caption, id);
}

// Accepts an index from 0 up to the tab count, where the count itself means append; outside that
// range nothing is created and 0 is returned. The returned tab belongs to the control, so the
// caller must not drop it.
IGUITab* CGUITabControl::insertTab(s32 idx, const wchar_t* caption, s32 id)
{
	if (idx < 0 || idx > (s32)Tabs.size())
		return 0;
	CGUITab* tab = new CGUITab(Environment, this, id, pageRect());
	tab->setText(caption ? caption : L"");
	// The right and bottom edges follow the control's lower right corner, so the page grows and
	// shrinks with the control.
	tab->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
	registerTab(tab, idx);
	// Gives up the reference from new; from here on the control's child list keeps the tab alive.
	tab->drop();
	return tab;
}

// Puts a tab into the list and keeps ActiveTab on the right page. The first tab becomes active by
// itself, and a tab inserted at or before the active one moves the index up: with tab 1 active, an
// insert at 0 makes it 2. No GUI_TAB_CHANGED is sent from here.
void CGUITabControl::registerTab(IGUITab* tab, s32 idx)
{
	Tabs.insert(tab, (u32)idx);
	// Tested first, since by the time the awaited tab arrives an earlier one has usually become
	// active. With 2 pending, tab 0 is active until tab 2 is registered and takes over.
	if (idx == PendingActiveTab)
	{
		ActiveTab = idx;
		PendingActiveTab = -1;
	}
	else if (ActiveTab < 0)
		ActiveTab = idx;
	else if (idx <= ActiveTab)
		++ActiveTab;
	afterTabListChanged();
}

void CGUITabControl::addChild(IGUIElement* child)
{
	IGUITabControl::addChild(child);
	IGUITab* tab = dynamic_cast<IGUITab*>(child);
	// The search keeps a tab that is already listed from being entered twice.
	if (tab && tab->getParent() == this && Tabs.linearSearch(tab) < 0)
		registerTab(tab, (s32)Tabs.size());
}

// Handles tabs and other children alike: a child that is not in the tab list goes straight to the
// base class. A listed tab leaves Tabs first, so the indices are already right when the base class
// lets go of it.
void CGUITabControl::removeChild(IGUIElement* child)
{
	IGUITab* tab = dynamic_cast<IGUITab*>(child);
	const s32 idx = tab ? Tabs.linearSearch(tab) : -1;
	if (idx < 0)
	{
		IGUITabControl::removeChild(child);
		return;
	}
	Tabs.erase((u32)idx);
	if (CGUITab* t = dynamic_cast<CGUITab*>(tab))
		t->setNumber(-1);
	// showActive() may have hidden the page; it must not stay hidden wherever it is used next.
	tab->setVisible(true);
	bool changed = false;
	if (idx < ActiveTab)
		--ActiveTab;
	else if (idx == ActiveTab)
	{
		// The following tab moves into the gap, or the new last one if there is none. With three
		// tabs and tab 2 active, removing it gives min(2, 1) = 1. Removing the only tab gives -1,
		// and then no change is reported.
		ActiveTab = core::min_(idx, (s32)Tabs.size() - 1);
		changed = ActiveTab >= 0;
	}
	// the tab may go with the last reference: it is not touched after this
	IGUITabControl::removeChild(child);
	afterTabListChanged();
	// Sent last, so a parent that reacts by querying or changing the control finds list, numbers
	// and pages in agreement.
	if (changed)
		notifyParent(this, GUI_TAB_CHANGED);
}

void CGUITabControl::removeTab(s32 idx)
{
	if (idx >= 0 && idx < (s32)Tabs.size())
		removeChild(Tabs[(u32)idx]);
}

// Takes the tabs off from the end and calls the base class's removeChild() directly. Going through
// the control's own version would choose a new active tab, and report it, for each one removed. No
// GUI_TAB_CHANGED is sent.
void CGUITabControl::clear()
{
	while (!Tabs.empty())
	{
		IGUITab* tab = Tabs.getLast();
		Tabs.erase(Tabs.size() - 1);
		if (CGUITab* t = dynamic_cast<CGUITab*>(tab))
			t->setNumber(-1);
		tab->setVisible(true);
		IGUITabControl::removeChild(tab);
	}
	ActiveTab = -1;
	PendingActiveTab = -1;
	afterTabListChanged();
}

// Must run after every change to Tabs: it renumbers the tabs, matches the child list to their
// order, brings the scroll position back into range and shows the right page.
void CGUITabControl::afterTabListChanged()
{
	for (u32 i = 0; i < Tabs.size(); ++i)
		if (CGUITab* t = dynamic_cast<CGUITab*>(Tabs[i]))
			t->setNumber((s32)i);
	// The child list holds the tabs in tab order, so files keep it. The tabs are rewritten
	// into the nodes that hold tabs, in place: a drawing walking the list meanwhile stays valid.
	u32 next = 0;
	for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it)
	{
		IGUITab* t = dynamic_cast<IGUITab*>(*it);
		if (t && next < Tabs.size() && Tabs.linearSearch(t) >= 0)
			*it = Tabs[next++];
	}
	// With no tabs the upper bound would be -1, so it is raised to 0 and FirstShownTab stays a
	// valid start.
	FirstShownTab = core::clamp(FirstShownTab, 0, core::max_((s32)Tabs.size() - 1, 0));
	showActive();
}

void CGUITabControl::showActive()
{
	for (u32 i = 0; i < Tabs.size(); ++i)
		Tabs[i]->setVisible((s32)i == ActiveTab);
}

IGUITab* CGUITabControl::getTab(s32 idx) const
{
	return (idx >= 0 && idx < (s32)Tabs.size()) ? Tabs[(u32)idx] : 0;
}

// Shows the page at the index and scrolls its button into view. An index out of range changes
// nothing and returns false. Choosing the tab that is already active still scrolls and returns
// true, but sends no GUI_TAB_CHANGED.
bool CGUITabControl::setActiveTab(s32 idx)
{
	if (idx < 0 || idx >= (s32)Tabs.size())
		return false;
	const bool changed = idx != ActiveTab;
	ActiveTab = idx;
	// An explicit choice replaces one still waiting from a file.
	PendingActiveTab = -1;
	showActive();
	scrollToActive();
	if (changed)
		notifyParent(this, GUI_TAB_CHANGED);
	return true;
}

bool CGUITabControl::setActiveTab(IGUITab* tab)
{
	const s32 idx = tab ? Tabs.linearSearch(tab) : -1;
	return idx >= 0 && setActiveTab(idx);
}

// --- 3. Layout of the tab buttons and scrolling -----------------------------------------------

void CGUITabControl::setTabHeight(s32 height)
{
	// The page area and the arrows are both derived from the height, so both are placed again
	// below.
	TabHeight = clampSize(height);
	for (IGUITab* tab : Tabs)
		tab->setRelativePosition(pageRect());
	placeScrollButtons();
}

void CGUITabControl::setTabMaxWidth(s32 width)
{
	// 0 means no limit. Nothing needs placing again, because layout() measures the buttons anew on
	// each call.
	TabMaxWidth = clampSize(width);
}

void CGUITabControl::setTabExtraWidth(s32 extraWidth)
{
	TabExtraWidth = clampSize(extraWidth);
}

void CGUITabControl::setTabVerticalAlignment(EGUIAlignment alignment)
{
	// the row is either on top or at the bottom
	VerticalAlignment = alignment == EGUIA_LOWERRIGHT ? EGUIA_LOWERRIGHT : EGUIA_UPPERLEFT;
	for (IGUITab* tab : Tabs)
		tab->setRelativePosition(pageRect());
	placeScrollButtons();
}

// The base class goes first, so that the arrows are placed from the updated rectangle. LeftButton
// is null until the constructor has made it.
void CGUITabControl::updateAbsolutePosition()
{
	IGUITabControl::updateAbsolutePosition();
	if (LeftButton)
		placeScrollButtons();
}

// Caption width plus the extra width on both sides, cut to TabMaxWidth if one is set. A caption of
// 50 with 20 extra gives 90, or 60 under a limit of 60. The index must be valid.
s32 CGUITabControl::buttonWidth(s32 idx) const
{
	IGUISkin* skin = skinOf(Environment);
	IGUIFont* font = skin ? skin->getFont() : 0;
	s32 text = 0;
	if (font)
		text = (s32)core::min_(font->getDimension(Tabs[(u32)idx]->getText()).Width, (u32)SizeLimit);
	s32 w = text + 2 * TabExtraWidth;
	if (TabMaxWidth > 0 && w > TabMaxWidth)
		w = TabMaxWidth;
	// At least one pixel, as draw() skips empty buttons and getTabAt() cannot hit them.
	return core::max_(w, 1);
}

// Works out the button rectangles in screen coordinates from the current captions, sizes and
// FirstShownTab. Nothing is cached, so drawing, hit tests and scrolling agree as long as they all
// go through here.
CGUITabControl::Layout CGUITabControl::layout() const
{
	Layout l;
	l.Scrolls = false;
	l.LastShown = -1;
	const s32 top = VerticalAlignment == EGUIA_LOWERRIGHT ? AbsoluteRect.LowerRightCorner.Y - TabHeight - 2
														  : AbsoluteRect.UpperLeftCorner.Y + 2;
	l.Row = core::rect<s32>(AbsoluteRect.UpperLeftCorner.X + 2, top, AbsoluteRect.LowerRightCorner.X - 2,
		top + TabHeight);
	// All tabs are counted, including those scrolled off to the left, so the arrows do not vanish
	// while scrolling.
	s64 total = 0;
	for (u32 i = 0; i < Tabs.size(); ++i)
		total += buttonWidth((s32)i);
	if (total > l.Row.getWidth())
	{
		// room for the two arrows, each as wide as the row is high
		l.Scrolls = true;
		l.Row.LowerRightCorner.X -= 2 * TabHeight + 4;
	}
	s32 x = l.Row.UpperLeftCorner.X;
	for (u32 i = 0; i < Tabs.size(); ++i)
	{
		core::rect<s32> r(0, 0, 0, 0);
		// Once a button does not fit, x moves past the row's end so that no later, narrower one
		// slips in. With a row from 0 to 76 and widths 60, 50 and 10, the second would end at 110,
		// so x becomes 77 and the third is left out too.
		if ((s32)i >= FirstShownTab)
		{
			const s32 w = buttonWidth((s32)i);
			// the first shown tab is always placed, clipped when it is wider than the row
			if (x + w <= l.Row.LowerRightCorner.X || (s32)i == FirstShownTab)
			{
				r = core::rect<s32>(x, l.Row.UpperLeftCorner.Y, x + w, l.Row.LowerRightCorner.Y);
				l.LastShown = (s32)i;
				x += w;
			}
			else
				x = l.Row.LowerRightCorner.X + 1;
		}
		l.Buttons.pushBack(r);
	}
	return l;
}

// Changes FirstShownTab no more than needed to show the active button. The loop ends at ActiveTab
// at the latest, since layout() places the first shown tab even when it is too wide.
void CGUITabControl::scrollToActive()
{
	if (ActiveTab < 0)
		return;
	if (ActiveTab < FirstShownTab)
		FirstShownTab = ActiveTab;
	while (FirstShownTab < ActiveTab && layout().LastShown < ActiveTab)
		++FirstShownTab;
}

// Uses relative coordinates that must match the room layout() keeps free. With a control 200 wide
// and TabHeight 32, the arrows span 132 to 164 and 166 to 198, and the shortened row ends at 130.
void CGUITabControl::placeScrollButtons()
{
	const s32 w = RelativeRect.getWidth();
	const s32 top = VerticalAlignment == EGUIA_LOWERRIGHT ? RelativeRect.getHeight() - TabHeight - 2 : 2;
	const s32 size = core::max_(TabHeight, 1);
	LeftButton->setRelativePosition(core::rect<s32>(w - 2 * size - 4, top, w - size - 4, top + size));
	RightButton->setRelativePosition(core::rect<s32>(w - size - 2, top, w - 2, top + size));
}

void CGUITabControl::refreshScrollButtons()
{
	const Layout l = layout();
	LeftButton->setVisible(l.Scrolls);
	RightButton->setVisible(l.Scrolls);
	LeftButton->setEnabled(FirstShownTab > 0);
	RightButton->setEnabled(l.LastShown < (s32)Tabs.size() - 1);
}

// Takes screen coordinates and returns -1 where there is no button.
s32 CGUITabControl::getTabAt(s32 xpos, s32 ypos) const
{
	const Layout l = layout();
	const core::position2di p(xpos, ypos);
	if (!AbsoluteClippingRect.isPointInside(p))
		return -1;
	for (u32 i = 0; i < l.Buttons.size(); ++i)
	{
		// A first button wider than the row is cut here, so it takes no clicks meant for the
		// arrows.
		core::rect<s32> r = l.Buttons[i];
		r.clipAgainst(l.Row);
		// half-open, so neighbouring buttons do not share their common edge
		if (p.X >= r.UpperLeftCorner.X && p.X < r.LowerRightCorner.X && p.Y >= r.UpperLeftCorner.Y &&
			p.Y < r.LowerRightCorner.Y)
			return (s32)i;
	}
	return -1;
}

// --- 4. Events and drawing -------------------------------------------------------------------

bool CGUITabControl::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return IGUITabControl::OnEvent(event);
	switch (event.type)
	{
	case EVENT_GUI:
		if (event.gui.kind == GUI_BUTTON_CLICKED && (event.gui.caller == LeftButton || event.gui.caller == RightButton))
		{
			refreshScrollButtons();
			if (event.gui.caller == LeftButton && FirstShownTab > 0)
				--FirstShownTab;
			else if (event.gui.caller == RightButton && layout().LastShown < (s32)Tabs.size() - 1)
				++FirstShownTab;
			// The step may have reached either end, so the arrows are enabled or disabled again.
			refreshScrollButtons();
			return true;
		}
		break;
	case EVENT_MOUSE:
		if (event.mouse.kind == MOUSE_LEFT_DOWN)
		{
			PressedTab = getTabAt(event.mouse.x, event.mouse.y);
			if (PressedTab >= 0)
				return true;
		}
		else if (event.mouse.kind == MOUSE_LEFT_UP)
		{
			// Copied and reset before setActiveTab(), whose notification may run other code that
			// comes back to this control.
			const s32 pressed = PressedTab;
			PressedTab = -1;
			const s32 t = getTabAt(event.mouse.x, event.mouse.y);
			if (t >= 0)
			{
				// a press that started on another tab, or elsewhere, selects nothing
				if (t == pressed)
					setActiveTab(t);
				return true;
			}
		}
		break;
	case EVENT_KEY:
		// The arrow keys work only while the control itself has the focus, not a control on one of
		// its pages.
		if (event.key.pressedDown && !event.key.control && (event.key.key == KEY_LEFT || event.key.key == KEY_RIGHT) &&
			Environment && Environment->hasFocus(this))
		{
			// There is no wrapping: at either end the tab stays as it is, yet the key counts as
			// handled.
			const s32 next = ActiveTab + (event.key.key == KEY_LEFT ? -1 : 1);
			if (next >= 0 && next < (s32)Tabs.size())
				setActiveTab(next);
			return true;
		}
		break;
	default:
		break;
	}
	return IGUITabControl::OnEvent(event);
}

void CGUITabControl::draw()
{
	if (!IsVisible)
		return;
	IGUISkin* skin = skinOf(Environment);
	if (skin)
	{
		// Done on each draw, because captions, the skin's font or the control's size may have
		// changed what fits.
		refreshScrollButtons();
		skin->draw3DTabBody(this, Border, FillBackground, AbsoluteRect, &AbsoluteClippingRect, TabHeight,
			VerticalAlignment);
		const Layout l = layout();
		core::rect<s32> clip = l.Row;
		// the active button reaches two pixels further out, into the control's margin
		if (VerticalAlignment == EGUIA_LOWERRIGHT)
			clip.LowerRightCorner.Y += 2;
		else
			clip.UpperLeftCorner.Y -= 2;
		clip.clipAgainst(AbsoluteClippingRect);
		IGUIFont* font = skin->getFont();
		const video::SColor gray = skin->getColor(EGDC_GRAY_TEXT);
		// The first pass draws the inactive buttons and the second the active one, so that its
		// enlarged edge lies over its neighbours.
		for (int pass = 0; pass < 2; ++pass)
			for (u32 i = 0; i < l.Buttons.size(); ++i)
			{
				const bool active = (s32)i == ActiveTab;
				core::rect<s32> r = l.Buttons[i];
				if (active != (pass == 1) || r.getWidth() <= 0)
					continue;
				if (active)
				{
					if (VerticalAlignment == EGUIA_LOWERRIGHT)
						r.LowerRightCorner.Y += 2;
					else
						r.UpperLeftCorner.Y -= 2;
				}
				skin->draw3DTabButton(this, active, r, &clip, VerticalAlignment);
				if (font)
					font->draw(Tabs[i]->getText(), r, isEnabled() ? Tabs[i]->getTextColor() : gray, true, true, &clip);
			}
	}
	IGUITabControl::draw();
}

// --- 5. Attributes ---------------------------------------------------------------------------

void CGUITabControl::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUITabControl::serializeAttributes(out, options);
	out->addInt("ActiveTab", ActiveTab);
	out->addBool("Border", Border);
	out->addBool("FillBackground", FillBackground);
	out->addInt("TabHeight", TabHeight);
	out->addInt("TabMaxWidth", TabMaxWidth);
	out->addEnum("TabVerticalAlignment", VerticalAlignment, GUIAlignmentNames);
}

void CGUITabControl::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUITabControl::deserializeAttributes(in, options);
	Border = in->getAttributeAsBool("Border");
	FillBackground = in->getAttributeAsBool("FillBackground");
	// The setters clamp numbers from the file to 0 to 65536 and place the existing pages again.
	setTabHeight(in->getAttributeAsInt("TabHeight"));
	setTabMaxWidth(in->getAttributeAsInt("TabMaxWidth"));
	setTabVerticalAlignment(readAlignment(in, "TabVerticalAlignment"));
	// a file names the active tab before its tabs follow: it is taken when that tab arrives
	const s32 active = in->getAttributeAsInt("ActiveTab");
	// A control saved without tabs holds -1, which leaves nothing pending, as no tab is registered
	// at that index.
	if (!setActiveTab(active))
		PendingActiveTab = active;
}

} // end namespace gui
} // end namespace qel
