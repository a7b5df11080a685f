// The tree view control and its nodes.
//
// Sections: nodes (structure, expansion, selection); the tree view (bookkeeping, layout and
// scrolling, input, drawing, attributes).
#include "gui/CGUITreeView.h"
#include "gui/CGUIScrollBar.h"
#include "gui/IGUIFont.h"
#include "gui/IGUIImageList.h"
#include "gui/guiControls.h"

namespace qel
{
namespace gui
{

// --- nodes ------------------------------------------------------------------------------------

CGUITreeViewNode::CGUITreeViewNode(CGUITreeView* owner, CGUITreeViewNode* parent)
	: Owner(owner), Parent(parent), FirstChild(0), LastChild(0), Prev(0), Next(0), ChildCount(0), ImageIndex(-1),
	  SelectedImageIndex(-1), Data(0), Expanded(false)
{
}

CGUITreeViewNode::~CGUITreeViewNode()
{
	// Children someone else still holds live on as detached roots of their subtrees. A child
	// that dies hands its own children to this loop, so deep trees need no deep recursion.
	while (CGUITreeViewNode* child = FirstChild)
	{
		FirstChild = child->Next;
		if (FirstChild)
			FirstChild->Prev = 0;
		else
			LastChild = 0;
		if (child->getReferenceCount() == 1 && child->FirstChild)
		{
			for (CGUITreeViewNode* g = child->FirstChild; g; g = g->Next)
				g->Parent = this;
			if (LastChild)
				LastChild->Next = child->FirstChild;
			else
				FirstChild = child->FirstChild;
			child->FirstChild->Prev = LastChild;
			LastChild = child->LastChild;
			child->FirstChild = child->LastChild = 0;
			child->ChildCount = 0;
		}
		child->Parent = child->Prev = child->Next = 0;
		child->drop();
	}
}

IGUITreeView* CGUITreeViewNode::getOwner() const
{
	return Owner;
}

void CGUITreeViewNode::changed()
{
	if (Owner)
		Owner->Dirty = true;
}

void CGUITreeViewNode::setText(const wchar_t* text)
{
	Text = text ? text : L"";
	changed();
}

void CGUITreeViewNode::setIcon(const wchar_t* icon)
{
	Icon = icon ? icon : L"";
	changed();
}

bool CGUITreeViewNode::owns(const IGUITreeViewNode* child) const
{
	if (!child)
		return false;
	for (const CGUITreeViewNode* n = FirstChild; n; n = n->Next)
		if (n == child)
			return true;
	return false;
}

CGUITreeViewNode* CGUITreeViewNode::make(const wchar_t* text, const wchar_t* icon, s32 imageIndex,
	s32 selectedImageIndex, void* data)
{
	CGUITreeViewNode* node = new CGUITreeViewNode(Owner, this);
	node->Text = text ? text : L"";
	node->Icon = icon ? icon : L"";
	node->ImageIndex = imageIndex;
	node->SelectedImageIndex = selectedImageIndex;
	node->Data = data;
	return node;
}

void CGUITreeViewNode::link(CGUITreeViewNode* node, CGUITreeViewNode* next)
{
	node->Parent = this;
	node->Next = next;
	node->Prev = next ? next->Prev : LastChild;
	if (node->Prev)
		node->Prev->Next = node;
	else
		FirstChild = node;
	if (next)
		next->Prev = node;
	else
		LastChild = node;
	++ChildCount;
	changed();
}

void CGUITreeViewNode::unlink(CGUITreeViewNode* node)
{
	if (node->Prev)
		node->Prev->Next = node->Next;
	else
		FirstChild = node->Next;
	if (node->Next)
		node->Next->Prev = node->Prev;
	else
		LastChild = node->Prev;
	node->Prev = node->Next = 0;
	--ChildCount;
	changed();
}

void CGUITreeViewNode::detach()
{
	// pre-order walk of the subtree without recursion
	CGUITreeViewNode* n = this;
	while (n)
	{
		if (n->Owner)
			n->Owner->forget(n);
		n->Owner = 0;
		if (n->FirstChild)
			n = n->FirstChild;
		else
		{
			while (n != this && !n->Next)
				n = n->Parent;
			n = n == this ? 0 : n->Next;
		}
	}
}

IGUITreeViewNode* CGUITreeViewNode::addChildBack(const wchar_t* text, const wchar_t* icon, s32 imageIndex,
	s32 selectedImageIndex, void* data)
{
	CGUITreeViewNode* node = make(text, icon, imageIndex, selectedImageIndex, data);
	link(node, 0);
	return node;
}

IGUITreeViewNode* CGUITreeViewNode::addChildFront(const wchar_t* text, const wchar_t* icon, s32 imageIndex,
	s32 selectedImageIndex, void* data)
{
	CGUITreeViewNode* node = make(text, icon, imageIndex, selectedImageIndex, data);
	link(node, FirstChild);
	return node;
}

IGUITreeViewNode* CGUITreeViewNode::insertChildAfter(IGUITreeViewNode* other, const wchar_t* text,
	const wchar_t* icon, s32 imageIndex, s32 selectedImageIndex, void* data)
{
	if (!owns(other))
		return 0;
	CGUITreeViewNode* node = make(text, icon, imageIndex, selectedImageIndex, data);
	link(node, static_cast<CGUITreeViewNode*>(other)->Next);
	return node;
}

IGUITreeViewNode* CGUITreeViewNode::insertChildBefore(IGUITreeViewNode* other, const wchar_t* text,
	const wchar_t* icon, s32 imageIndex, s32 selectedImageIndex, void* data)
{
	if (!owns(other))
		return 0;
	CGUITreeViewNode* node = make(text, icon, imageIndex, selectedImageIndex, data);
	link(node, static_cast<CGUITreeViewNode*>(other));
	return node;
}

bool CGUITreeViewNode::deleteChild(IGUITreeViewNode* child)
{
	if (!owns(child))
		return false;
	CGUITreeViewNode* node = static_cast<CGUITreeViewNode*>(child);
	changed();
	unlink(node);
	node->Parent = 0;
	node->detach();
	node->drop();
	return true;
}

void CGUITreeViewNode::clearChildren()
{
	while (FirstChild)
		deleteChild(FirstChild);
}

bool CGUITreeViewNode::moveChildUp(IGUITreeViewNode* child)
{
	if (!owns(child))
		return false;
	CGUITreeViewNode* node = static_cast<CGUITreeViewNode*>(child);
	CGUITreeViewNode* before = node->Prev;
	if (!before)
		return false;
	unlink(node);
	link(node, before);
	return true;
}

bool CGUITreeViewNode::moveChildDown(IGUITreeViewNode* child)
{
	if (!owns(child))
		return false;
	CGUITreeViewNode* node = static_cast<CGUITreeViewNode*>(child);
	CGUITreeViewNode* after = node->Next;
	if (!after)
		return false;
	unlink(node);
	link(node, after->Next);
	return true;
}

IGUITreeViewNode* CGUITreeViewNode::getNextVisible() const
{
	if (getExpanded() && FirstChild)
		return FirstChild;
	for (const CGUITreeViewNode* n = this; n; n = n->Parent)
		if (n->Next)
			return n->Next;
	return 0;
}

CGUITreeViewNode* CGUITreeViewNode::getPrevVisible() const
{
	if (Prev)
	{
		CGUITreeViewNode* n = Prev;
		while (n->getExpanded() && n->LastChild)
			n = n->LastChild;
		return n;
	}
	return (Parent && !Parent->isRoot()) ? Parent : 0;
}

void CGUITreeViewNode::setExpanded(bool expanded)
{
	Expanded = expanded;
	changed();
}

bool CGUITreeViewNode::getSelected() const
{
	return Owner && Owner->Selected == this;
}

void CGUITreeViewNode::setSelected(bool selected)
{
	if (!Owner || isRoot())
		return;
	if (selected)
		Owner->select(this);
	else if (Owner->Selected == this)
		Owner->select(0);
}

s32 CGUITreeViewNode::getLevel() const
{
	s32 level = 0;
	for (const CGUITreeViewNode* n = Parent; n; n = n->Parent)
		++level;
	return level;
}

bool CGUITreeViewNode::isVisible() const
{
	for (const CGUITreeViewNode* n = Parent; n; n = n->Parent)
		if (!n->getExpanded())
			return false;
	return true;
}

// --- the tree view: bookkeeping ---------------------------------------------------------------

CGUITreeView::CGUITreeView(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle, bool clip, bool drawBack, bool scrollBarVertical, bool scrollBarHorizontal)
	: IGUITreeView(environment, parent, id, rectangle), Root(0), Selected(0), LastEventNode(0), PressedNode(0),
	  PressedOnBox(false), ItemHeight(0), IndentWidth(0), TotalItemHeight(0), TotalItemWidth(0), Font(0),
	  IconFont(0), ImageList(0), ScrollBarV(0), ScrollBarH(0), Clip(clip), DrawBack(drawBack), LinesVisible(true),
	  ImageLeftOfIcon(true), Dirty(true)
{
	setDebugName("CGUITreeView");
	Root = new CGUITreeViewNode(this, 0);
	Root->Expanded = true;
	IGUISkin* skin = skinOf(Environment);
	const s32 s = skin ? skin->getSize(EGDS_SCROLLBAR_SIZE) : 16;
	const s32 w = RelativeRect.getWidth(), h = RelativeRect.getHeight();
	if (scrollBarVertical)
	{
		ScrollBarV = CGUIScrollBar::createInner(false, Environment, this,
			core::rect<s32>(w - s, 0, w, h - (scrollBarHorizontal ? s : 0)));
		ScrollBarV->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
	}
	if (scrollBarHorizontal)
	{
		ScrollBarH = CGUIScrollBar::createInner(true, Environment, this, core::rect<s32>(0, h - s, w - s, h));
		ScrollBarH->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT);
	}
	setTabStop(true);
	setTabOrder(-1);
	recalculate();
}

CGUITreeView::~CGUITreeView()
{
	// Nodes the host still holds outlive the tree without pointing at it.
	Root->detach();
	Root->drop();
	if (ScrollBarV)
		ScrollBarV->drop();
	if (ScrollBarH)
		ScrollBarH->drop();
	hold(IconFont, (IGUIFont*)0);
	hold(ImageList, (IGUIImageList*)0);
}

void CGUITreeView::setIconFont(IGUIFont* font)
{
	hold(IconFont, font);
	Dirty = true;
}

void CGUITreeView::setImageList(IGUIImageList* imageList)
{
	hold(ImageList, imageList);
	Dirty = true;
}

void CGUITreeView::select(CGUITreeViewNode* node)
{
	Selected = node;
}

void CGUITreeView::forget(CGUITreeViewNode* node)
{
	if (Selected == node)
		Selected = 0;
	if (LastEventNode == node)
		LastEventNode = 0;
	if (PressedNode == node)
		PressedNode = 0;
	Dirty = true;
}

void CGUITreeView::selectByUser(CGUITreeViewNode* node)
{
	if (!node || node == Selected)
		return;
	// The parent may delete nodes while it handles the events: hold the new one meanwhile.
	node->grab();
	CGUITreeViewNode* old = Selected;
	Selected = node;
	if (old)
	{
		LastEventNode = old;
		notifyParent(this, GUI_TREEVIEW_DESELECT);
	}
	if (node->Owner == this && Selected == node)
	{
		LastEventNode = node;
		notifyParent(this, GUI_TREEVIEW_SELECT);
	}
	node->drop();
	scrollTo(Selected);
}

void CGUITreeView::toggleByUser(CGUITreeViewNode* node)
{
	if (!node || !node->hasChildren())
		return;
	node->grab();
	node->setExpanded(!node->Expanded);
	LastEventNode = node;
	notifyParent(this, node->Expanded ? GUI_TREEVIEW_EXPAND : GUI_TREEVIEW_COLLAPSE);
	node->drop();
}

// --- layout and scrolling ---------------------------------------------------------------------

IGUIFont* CGUITreeView::currentFont()
{
	IGUISkin* skin = skinOf(Environment);
	IGUIFont* font = skin ? skin->getFont() : 0;
	if (font != Font)
		Dirty = true;
	Font = font;
	return font;
}

core::rect<s32> CGUITreeView::clientArea() const
{
	IGUISkin* skin = skinOf(Environment);
	const s32 s = skin ? skin->getSize(EGDS_SCROLLBAR_SIZE) : 16;
	core::rect<s32> r = AbsoluteRect;
	r.UpperLeftCorner += core::position2di(1, 1);
	r.LowerRightCorner -= core::position2di(1, 1);
	if (ScrollBarV && ScrollBarV->isVisible())
		r.LowerRightCorner.X = AbsoluteRect.LowerRightCorner.X - s;
	if (ScrollBarH && ScrollBarH->isVisible())
		r.LowerRightCorner.Y = AbsoluteRect.LowerRightCorner.Y - s;
	return r;
}

void CGUITreeView::recalculate()
{
	Dirty = false;
	currentFont();
	Dirty = false;
	ItemHeight = Font ? (s32)Font->getDimension(L"A").Height + 4 : 0;
	if (ImageList)
		ItemHeight = core::max_(ItemHeight, ImageList->getImageSize().Height + 2);
	IndentWidth = core::max_(ItemHeight, 1);
	s64 rows = 0, widest = 0;
	for (const IGUITreeViewNode* n = Root->getFirstChild(); n; n = n->getNextVisible())
	{
		++rows;
		s64 w = (s64)n->getLevel() * IndentWidth;
		if (Font)
			w += Font->getDimension(n->getText()).Width;
		if (IconFont && *n->getIcon())
			w += IconFont->getDimension(n->getIcon()).Width + 3;
		if (ImageList && n->getImageIndex() >= 0)
			w += ImageList->getImageSize().Width + 3;
		widest = core::max_(widest, w);
	}
	TotalItemHeight = (s32)core::min_(rows * ItemHeight, (s64)INT32_MAX / 2);
	TotalItemWidth = (s32)core::min_(widest, (s64)INT32_MAX / 2);

	IGUISkin* skin = skinOf(Environment);
	const s32 s = skin ? skin->getSize(EGDS_SCROLLBAR_SIZE) : 16;
	const s32 h = AbsoluteRect.getHeight() - 2, w = AbsoluteRect.getWidth() - 2;
	bool vertical = false, horizontal = false;
	for (int pass = 0; pass < 2; ++pass)
	{
		vertical = ScrollBarV && TotalItemHeight > h - (horizontal ? s : 0);
		horizontal = ScrollBarH && TotalItemWidth > w - (vertical ? s : 0);
	}
	if (ScrollBarV)
	{
		const s32 view = core::max_(1, h - (horizontal ? s : 0));
		ScrollBarV->setMax(core::max_(0, TotalItemHeight - view));
		ScrollBarV->setSmallStep(core::max_(ItemHeight, 1));
		ScrollBarV->setLargeStep(view);
		ScrollBarV->setVisible(vertical);
		if (!vertical)
			ScrollBarV->setPos(0);
	}
	if (ScrollBarH)
	{
		const s32 view = core::max_(1, w - (vertical ? s : 0));
		ScrollBarH->setMax(core::max_(0, TotalItemWidth - view));
		ScrollBarH->setSmallStep(10);
		ScrollBarH->setLargeStep(view);
		ScrollBarH->setVisible(horizontal);
		if (!horizontal)
			ScrollBarH->setPos(0);
	}
}

void CGUITreeView::updateAbsolutePosition()
{
	IGUITreeView::updateAbsolutePosition();
	if (Root)
		recalculate();
}

s32 CGUITreeView::rowOf(const CGUITreeViewNode* node) const
{
	s32 row = 0;
	for (const IGUITreeViewNode* n = Root->getFirstChild(); n; n = n->getNextVisible(), ++row)
		if (n == node)
			return row;
	return -1;
}

void CGUITreeView::scrollTo(CGUITreeViewNode* node)
{
	if (!node || !ScrollBarV || ItemHeight <= 0)
		return;
	if (Dirty)
		recalculate();
	const s32 row = rowOf(node);
	if (row < 0)
		return;
	const s32 view = clientArea().getHeight();
	const s32 top = row * ItemHeight - ScrollBarV->getPos();
	if (top < 0)
		ScrollBarV->setPos(ScrollBarV->getPos() + top);
	else if (top + ItemHeight > view)
		ScrollBarV->setPos(ScrollBarV->getPos() + top + ItemHeight - view);
}

IGUITreeViewNode* CGUITreeView::getNodeAt(s32 y) const
{
	const core::rect<s32> area = clientArea();
	if (ItemHeight <= 0 || y < area.UpperLeftCorner.Y || y >= area.LowerRightCorner.Y)
		return 0;
	s32 row = (y - area.UpperLeftCorner.Y + (ScrollBarV ? ScrollBarV->getPos() : 0)) / ItemHeight;
	for (IGUITreeViewNode* n = Root->getFirstChild(); n; n = n->getNextVisible(), --row)
		if (row == 0)
			return n;
	return 0;
}

// --- input ------------------------------------------------------------------------------------

bool CGUITreeView::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return IGUIElement::OnEvent(event);
	if (Dirty)
		recalculate();

	switch (event.type)
	{
	case EVENT_GUI:
		if ((event.gui.caller == ScrollBarV || event.gui.caller == ScrollBarH) && event.gui.caller
			&& event.gui.kind == GUI_SCROLLBAR_CHANGED)
			return true;
		if (event.gui.caller == this && event.gui.kind == GUI_FOCUS_LOST)
			PressedNode = 0;
		break;
	case EVENT_KEY:
	{
		if (!event.key.pressedDown)
			break;
		CGUITreeViewNode* target = 0;
		const s32 page = ItemHeight > 0 ? core::max_(1, clientArea().getHeight() / ItemHeight) : 1;
		switch (event.key.key)
		{
		case KEY_DOWN:
			target = Selected ? static_cast<CGUITreeViewNode*>(Selected->getNextVisible()) : Root->FirstChild;
			break;
		case KEY_UP:
			target = Selected ? Selected->getPrevVisible() : Root->FirstChild;
			break;
		case KEY_HOME:
			target = Root->FirstChild;
			break;
		case KEY_END:
			for (IGUITreeViewNode* n = Root->FirstChild; n; n = n->getNextVisible())
				target = static_cast<CGUITreeViewNode*>(n);
			break;
		case KEY_NEXT:
		case KEY_PRIOR:
		{
			target = Selected ? Selected : Root->FirstChild;
			for (s32 i = 0; i < page && target; ++i)
			{
				CGUITreeViewNode* n = event.key.key == KEY_NEXT ? static_cast<CGUITreeViewNode*>(target->getNextVisible())
																: target->getPrevVisible();
				if (!n)
					break;
				target = n;
			}
			break;
		}
		case KEY_RIGHT:
			if (Selected && Selected->hasChildren())
			{
				if (!Selected->Expanded)
					toggleByUser(Selected);
				else
					target = Selected->FirstChild;
			}
			if (!target)
				return true;
			break;
		case KEY_LEFT:
			if (Selected)
			{
				if (Selected->Expanded && Selected->hasChildren())
					toggleByUser(Selected);
				else if (Selected->Parent && !Selected->Parent->isRoot())
					target = Selected->Parent;
			}
			if (!target)
				return true;
			break;
		case KEY_RETURN:
		case KEY_ADD:
		case KEY_SUBTRACT:
			if (Selected && (event.key.key == KEY_RETURN || (event.key.key == KEY_ADD) != Selected->Expanded))
				toggleByUser(Selected);
			return true;
		default:
			break;
		}
		if (target)
		{
			selectByUser(target);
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
			if (ScrollBarV)
				ScrollBarV->setPos(
					ScrollBarV->getPos() + (event.mouse.wheel < 0 ? 1 : -1) * core::max_(ItemHeight, 1));
			return true;
		case MOUSE_LEFT_DOWN:
		{
			if (Environment->hasFocus(this) && !AbsoluteClippingRect.isPointInside(p))
				break;
			CGUITreeViewNode* node = static_cast<CGUITreeViewNode*>(getNodeAt(p.Y));
			PressedNode = node;
			PressedOnBox = false;
			if (node)
			{
				const s32 boxLeft = clientArea().UpperLeftCorner.X - (ScrollBarH ? ScrollBarH->getPos() : 0)
					+ (node->getLevel() - 1) * IndentWidth;
				PressedOnBox = node->hasChildren() && p.X >= boxLeft && p.X < boxLeft + IndentWidth;
			}
			return true;
		}
		case MOUSE_LEFT_UP:
		{
			CGUITreeViewNode* node = PressedNode;
			PressedNode = 0;
			if (node && getNodeAt(p.Y) == node)
			{
				if (PressedOnBox)
					toggleByUser(node);
				else
					selectByUser(node);
			}
			return true;
		}
		case MOUSE_LEFT_DOUBLE:
			toggleByUser(static_cast<CGUITreeViewNode*>(getNodeAt(p.Y)));
			return true;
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

void CGUITreeView::draw()
{
	if (!IsVisible)
		return;
	IGUISkin* skin = skinOf(Environment);
	if (!skin)
		return;
	currentFont();
	if (Dirty)
		recalculate();

	skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_HIGH_LIGHT), true, DrawBack, AbsoluteRect,
		&AbsoluteClippingRect);
	core::rect<s32> clip = clientArea();
	if (Clip)
		clip.clipAgainst(AbsoluteClippingRect);
	if (!Font || ItemHeight <= 0 || !clip.isValid())
	{
		IGUIElement::draw();
		return;
	}

	const s32 scrollY = ScrollBarV ? ScrollBarV->getPos() : 0;
	const s32 scrollX = ScrollBarH ? ScrollBarH->getPos() : 0;
	const s32 left0 = clientArea().UpperLeftCorner.X - scrollX;
	const video::SColor lineColour = skin->getColor(EGDC_3D_SHADOW);
	const bool focused = Environment->hasFocus(this);
	s32 top = clientArea().UpperLeftCorner.Y - scrollY;
	for (IGUITreeViewNode* n = Root->getFirstChild(); n; n = n->getNextVisible(), top += ItemHeight)
	{
		if (top + ItemHeight <= clip.UpperLeftCorner.Y)
			continue;
		if (top >= clip.LowerRightCorner.Y)
			break;
		const s32 level = n->getLevel();
		const s32 boxLeft = left0 + (level - 1) * IndentWidth;
		const s32 midY = top + ItemHeight / 2;
		const s32 midX = boxLeft + IndentWidth / 2;
		const bool selected = n == Selected;
		if (selected)
			skin->draw2DRectangle(this, skin->getColor(focused ? EGDC_HIGH_LIGHT : EGDC_3D_SHADOW),
				core::rect<s32>(boxLeft + IndentWidth, top, clip.LowerRightCorner.X, top + ItemHeight), &clip);
		if (LinesVisible)
		{
			// up to the previous sibling (or the parent), across to the node, and on down to a next sibling
			skin->draw2DRectangle(this, lineColour,
				core::rect<s32>(midX, top, midX + 1, n->getNextSibling() ? top + ItemHeight : midY + 1), &clip);
			skin->draw2DRectangle(this, lineColour, core::rect<s32>(midX, midY, boxLeft + IndentWidth, midY + 1),
				&clip);
			// the lines of ancestors that have siblings below
			const IGUITreeViewNode* a = n->getParent();
			for (s32 l = level - 1; l >= 1 && a; --l, a = a->getParent())
				if (a->getNextSibling())
				{
					const s32 x = left0 + (l - 1) * IndentWidth + IndentWidth / 2;
					skin->draw2DRectangle(this, lineColour, core::rect<s32>(x, top, x + 1, top + ItemHeight), &clip);
				}
		}
		if (n->hasChildren())
		{
			// the expand box: a framed square with a minus, and a plus while collapsed
			const s32 half = core::max_(2, (ItemHeight - 6) / 2);
			const core::rect<s32> box(midX - half, midY - half, midX + half + 1, midY + half + 1);
			skin->draw2DRectangle(this, lineColour, box, &clip);
			skin->draw2DRectangle(this, skin->getColor(EGDC_3D_HIGH_LIGHT),
				core::rect<s32>(box.UpperLeftCorner + core::position2di(1, 1), box.LowerRightCorner - core::position2di(1, 1)),
				&clip);
			const video::SColor sign = skin->getColor(EGDC_BUTTON_TEXT);
			skin->draw2DRectangle(this, sign, core::rect<s32>(midX - half + 2, midY, midX + half - 1, midY + 1), &clip);
			if (!n->getExpanded())
				skin->draw2DRectangle(this, sign, core::rect<s32>(midX, midY - half + 2, midX + 1, midY + half - 1),
					&clip);
		}
		s32 x = boxLeft + IndentWidth + 1;
		const video::SColor textColour =
			skin->getColor(!isEnabled() ? EGDC_GRAY_TEXT : (selected && focused ? EGDC_HIGH_LIGHT_TEXT : EGDC_BUTTON_TEXT));
		for (int part = 0; part < 2; ++part)
		{
			const bool imagePart = (part == 0) == ImageLeftOfIcon;
			if (imagePart)
			{
				const s32 index = (selected && n->getSelectedImageIndex() >= 0) ? n->getSelectedImageIndex()
																				: n->getImageIndex();
				if (ImageList && index >= 0)
				{
					const core::dimension2di size = ImageList->getImageSize();
					ImageList->draw(index, core::position2di(x, midY - size.Height / 2), &clip);
					x += size.Width + 3;
				}
			}
			else if (IconFont && *n->getIcon())
			{
				const s32 w = (s32)IconFont->getDimension(n->getIcon()).Width;
				IconFont->draw(n->getIcon(), core::rect<s32>(x, top, x + w, top + ItemHeight), textColour, false, true,
					&clip);
				x += w + 3;
			}
		}
		const s32 w = (s32)Font->getDimension(n->getText()).Width;
		Font->draw(n->getText(), core::rect<s32>(x, top, x + w, top + ItemHeight), textColour, false, true, &clip);
	}
	IGUIElement::draw();
}

// --- attributes -------------------------------------------------------------------------------

void CGUITreeView::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUITreeView::serializeAttributes(out, options);
	out->addBool("DrawBack", DrawBack);
	out->addBool("LinesVisible", LinesVisible);
	out->addBool("ImageLeftOfIcon", ImageLeftOfIcon);
}

void CGUITreeView::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUITreeView::deserializeAttributes(in, options);
	DrawBack = in->getAttributeAsBool("DrawBack");
	LinesVisible = in->getAttributeAsBool("LinesVisible");
	ImageLeftOfIcon = in->getAttributeAsBool("ImageLeftOfIcon");
	Dirty = true;
}

} // end namespace gui
} // end namespace qel
