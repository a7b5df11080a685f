// The element base: tree, layout, hit testing, tab order and attributes.
#include "gui/IGUIElement.h"
#include "core/qelMath.h"
#include "io/IAttributes.h"

namespace qel
{
namespace gui
{
namespace
{

//! Coordinates and sizes that files may set are kept within this many pixels, so sums of
//! nested positions and sizes stay far from the 32-bit limits.
const s32 CoordinateLimit = 1 << 20;

// The limit is 1048576, so 2000000 becomes 1048576 and -2000000 becomes -1048576.
s32 clampCoordinate(s32 v)
{
	return core::clamp(v, -CoordinateLimit, CoordinateLimit);
}

// Sizes are unsigned, so only the upper bound needs a test. The result also fits an s32, which the
// casts in recalculateAbsolutePosition rely on.
u32 clampSize(u32 v)
{
	return core::min_(v, (u32)CoordinateLimit);
}

//! An alignment read from outside; anything unknown is upper-left.
EGUIAlignment toAlignment(s32 v)
{
	// The range is checked before the cast, so a negative result of a name lookup never becomes an
	// enum value.
	return (v >= 0 && v < EGUIA_COUNT) ? (EGUIAlignment)v : EGUIA_UPPERLEFT;
}

//! Moves one edge by its alignment during layout.
void alignEdge(s32& edge, EGUIAlignment alignment, s32 diff, f32 scale, f32 parentSize)
{
	// diff is the change of the parent's size since the last layout. With a parent growing from
	// 800 to 1000, a lower-right edge at 790 moves to 990 and a centred one at 400 to 500. An
	// upper-left edge falls to the default and keeps its place.
	switch (alignment)
	{
	case EGUIA_LOWERRIGHT:
		edge += diff;
		break;
	case EGUIA_CENTER:
		edge += diff / 2;
		break;
	case EGUIA_SCALE:
		// Computed afresh from the fraction instead of added to the old edge, so rounding does not
		// build up over many resizes.
		edge = core::round32(scale * parentSize);
		break;
	default:
		break;
	}
}

} // end anonymous namespace

// Parent starts as null and is set in the body only, after grab() has taken the reference that the
// parent's list holds. The destructor or removeChild of the parent gives that reference back.
IGUIElement::IGUIElement(EGUIElementType type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle)
	: Parent(0), RelativeRect(rectangle), AbsoluteRect(rectangle), AbsoluteClippingRect(rectangle),
	  DesiredRect(rectangle), LastParentRect(0, 0, 0, 0), ScaleRect(0.f, 0.f, 0.f, 0.f), MaxSize(0, 0),
	  MinSize(1, 1), IsVisible(true), IsEnabled(true), IsSubElement(false), NoClip(false), ID(id),
	  IsTabStop(false), TabOrder(-1), IsTabGroup(false), AlignLeft(EGUIA_UPPERLEFT),
	  AlignRight(EGUIA_UPPERLEFT), AlignTop(EGUIA_UPPERLEFT), AlignBottom(EGUIA_UPPERLEFT),
	  Environment(environment), Type(type)
{
	setDebugName("IGUIElement");
	if (parent)
	{
		// As addChild, but the layout below runs only this element's own step and its children's.
		grab();
		LastParentRect = parent->getAbsolutePosition();
		Parent = parent;
		parent->Children.pushBack(this);
		recalculateAbsolutePosition(true);
	}
}

IGUIElement::~IGUIElement()
{
	for (IGUIElement* child : Children)
	{
		// A child that someone else still references outlives this element, so its pointer to the
		// dying parent is cleared before the list's reference is released.
		child->Parent = 0;
		child->drop();
	}
}

// The base handles nothing itself: an event climbs from parent to parent until an override takes
// it, and counts as unhandled once it passes the root.
bool IGUIElement::OnEvent(const SEvent& event)
{
	return Parent ? Parent->OnEvent(event) : false;
}

// The element goes first, because each child computes its place from the parent's AbsoluteRect and
// AbsoluteClippingRect.
void IGUIElement::updateAbsolutePosition()
{
	recalculateAbsolutePosition(false);
	for (IGUIElement* child : Children)
		child->updateAbsolutePosition();
}

// Moves DesiredRect along with the parent's size, derives RelativeRect from it within the size
// limits, then the absolute and the clipping rectangle. The limits touch only RelativeRect, so an
// element squeezed by them returns to its desired size when they are lifted.
void IGUIElement::recalculateAbsolutePosition(bool recursive)
{
	core::rect<s32> parentAbsolute(0, 0, 0, 0);
	core::rect<s32> parentClip;
	if (Parent)
	{
		parentAbsolute = Parent->AbsoluteRect;
		// An unclipped element may reach beyond its parent, but is still cut at the clipping
		// rectangle of the topmost ancestor.
		if (NoClip)
		{
			IGUIElement* top = this;
			while (top->Parent)
				top = top->Parent;
			parentClip = top->AbsoluteClippingRect;
		}
		else
			parentClip = Parent->AbsoluteClippingRect;
	}

	// Only the size of the parent counts here; a parent that merely moved gives 0 and shifts its
	// children through AbsoluteRect below.
	const s32 diffX = parentAbsolute.getWidth() - LastParentRect.getWidth();
	const s32 diffY = parentAbsolute.getHeight() - LastParentRect.getHeight();
	const f32 fw = (AlignLeft == EGUIA_SCALE || AlignRight == EGUIA_SCALE) ? (f32)parentAbsolute.getWidth() : 0.f;
	const f32 fh = (AlignTop == EGUIA_SCALE || AlignBottom == EGUIA_SCALE) ? (f32)parentAbsolute.getHeight() : 0.f;

	alignEdge(DesiredRect.UpperLeftCorner.X, AlignLeft, diffX, ScaleRect.UpperLeftCorner.X, fw);
	alignEdge(DesiredRect.LowerRightCorner.X, AlignRight, diffX, ScaleRect.LowerRightCorner.X, fw);
	alignEdge(DesiredRect.UpperLeftCorner.Y, AlignTop, diffY, ScaleRect.UpperLeftCorner.Y, fh);
	alignEdge(DesiredRect.LowerRightCorner.Y, AlignBottom, diffY, ScaleRect.LowerRightCorner.Y, fh);

	RelativeRect = DesiredRect;
	const s32 w = RelativeRect.getWidth();
	const s32 h = RelativeRect.getHeight();
	// The upper-left corner stays and the lower-right one gives way. An inverted rectangle is
	// caught here too: from 50 to 20 the width is -30, and with a minimum of 1 it becomes 50 to
	// 51.
	if (w < (s32)MinSize.Width)
		RelativeRect.LowerRightCorner.X = RelativeRect.UpperLeftCorner.X + (s32)MinSize.Width;
	if (h < (s32)MinSize.Height)
		RelativeRect.LowerRightCorner.Y = RelativeRect.UpperLeftCorner.Y + (s32)MinSize.Height;
	// A maximum of 0 means no limit, hence the test before the comparison.
	if (MaxSize.Width && w > (s32)MaxSize.Width)
		RelativeRect.LowerRightCorner.X = RelativeRect.UpperLeftCorner.X + (s32)MaxSize.Width;
	if (MaxSize.Height && h > (s32)MaxSize.Height)
		RelativeRect.LowerRightCorner.Y = RelativeRect.UpperLeftCorner.Y + (s32)MaxSize.Height;
	RelativeRect.repair();

	AbsoluteRect = RelativeRect + parentAbsolute.UpperLeftCorner;
	// A root has nothing to be clipped by but itself.
	if (!Parent)
		parentClip = AbsoluteRect;
	AbsoluteClippingRect = AbsoluteRect;
	AbsoluteClippingRect.clipAgainst(parentClip);
	// Remembered so that the next layout sees only new changes; without this every call would
	// shift the aligned edges again by the same amount.
	LastParentRect = parentAbsolute;

	if (recursive)
		for (IGUIElement* child : Children)
			child->updateAbsolutePosition();
}

// Tests the clipped rectangle, so a part hidden by clipping cannot be hit.
bool IGUIElement::isPointInside(const core::position2di& point) const
{
	return AbsoluteClippingRect.isPointInside(point);
}

void IGUIElement::addChild(IGUIElement* child)
{
	if (!child || child == this)
		return;
	// An ancestor below its own descendant would close the tree into a cycle.
	if (child->isMyChild(this))
		return;
	// The new reference must come before remove(), which drops the one held by the old parent and
	// could otherwise destroy the child. It then serves as this element's own reference to the
	// child.
	child->grab();
	child->remove();
	// Makes the size difference 0 in the layout below. Otherwise an edge aligned to the lower
	// right would jump by the difference between the old and the new parent.
	child->LastParentRect = AbsoluteRect;
	child->Parent = this;
	Children.pushBack(child);
	child->updateAbsolutePosition();
}

void IGUIElement::removeChild(IGUIElement* child)
{
	for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it)
		if (*it == child)
		{
			// The parent pointer and the list entry go before drop(), which may delete the child.
			// An element that is not in the list is left alone.
			child->Parent = 0;
			Children.erase(it);
			child->drop();
			return;
		}
}

// The parent's reference may be the last one, so the element may no longer exist when this returns
// unless the caller holds its own.
void IGUIElement::remove()
{
	if (Parent)
		Parent->removeChild(this);
}

// Children are drawn in list order, so the last one ends up on top. An invisible element hides its
// whole subtree.
void IGUIElement::draw()
{
	if (!isVisible())
		return;
	for (IGUIElement* child : Children)
		child->draw();
}

void IGUIElement::OnPostRender(u32 timeMs)
{
	if (!isVisible())
		return;
	for (IGUIElement* child : Children)
		child->OnPostRender(timeMs);
}

// Starts from DesiredRect and not RelativeRect, so that moving an element does not turn a size
// forced by the limits into its desired one.
void IGUIElement::move(core::position2di absoluteMovement)
{
	setRelativePosition(DesiredRect + absoluteMovement);
}

// A sub-element that is enabled itself follows its parent, and so on up through further
// sub-elements. Other elements answer with their own flag, whatever their parent's state.
bool IGUIElement::isEnabled() const
{
	if (IsSubElement && IsEnabled && Parent)
		return Parent->isEnabled();
	return IsEnabled;
}

// The end of the list is the front, as draw() paints it last. The child only changes its place, so
// the reference count stays as it is.
bool IGUIElement::bringToFront(IGUIElement* child)
{
	for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it)
		if (*it == child)
		{
			Children.erase(it);
			Children.pushBack(child);
			return true;
		}
	return false;
}

bool IGUIElement::sendToBack(IGUIElement* child)
{
	ChildList::Iterator it = Children.begin();
	if (it == Children.end())
		return false;
	// Already at the back counts as success without touching the list.
	if (*it == child)
		return true;
	for (; it != Children.end(); ++it)
		if (*it == child)
		{
			Children.erase(it);
			Children.pushFront(child);
			return true;
		}
	return false;
}

// Searches depth first and never tests the element itself. With duplicate ids, a child's whole
// subtree is searched before its next sibling, so a deep match can win over a later direct child.
IGUIElement* IGUIElement::getElementFromId(s32 id, bool searchChildren) const
{
	for (IGUIElement* child : Children)
	{
		if (child->getID() == id)
			return child;
		if (searchChildren)
			if (IGUIElement* found = child->getElementFromId(id, true))
				return found;
	}
	return 0;
}

void IGUIElement::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	out->addString("Name", Name.c_str());
	out->addInt("Id", ID);
	out->addString("Caption", Text.c_str());
	// The desired rectangle is written, not the limited one, so reading it back together with
	// MinSize and MaxSize gives the same layout.
	out->addRect("Rect", DesiredRect);
	out->addPosition2d("MinSize", core::position2di((s32)MinSize.Width, (s32)MinSize.Height));
	out->addPosition2d("MaxSize", core::position2di((s32)MaxSize.Width, (s32)MaxSize.Height));
	out->addEnum("LeftAlign", AlignLeft, GUIAlignmentNames);
	out->addEnum("RightAlign", AlignRight, GUIAlignmentNames);
	out->addEnum("TopAlign", AlignTop, GUIAlignmentNames);
	out->addEnum("BottomAlign", AlignBottom, GUIAlignmentNames);
	out->addBool("Visible", IsVisible);
	out->addBool("Enabled", IsEnabled);
	out->addBool("TabStop", IsTabStop);
	out->addBool("TabGroup", IsTabGroup);
	out->addInt("TabOrder", TabOrder);
	out->addBool("NoClip", NoClip);
}

void IGUIElement::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	setName(in->getAttributeAsString("Name"));
	setID(in->getAttributeAsInt("Id"));
	setText(in->getAttributeAsStringW("Caption").c_str());
	setVisible(in->getAttributeAsBool("Visible"));
	setEnabled(in->getAttributeAsBool("Enabled"));
	IsTabStop = in->getAttributeAsBool("TabStop");
	IsTabGroup = in->getAttributeAsBool("TabGroup");
	// Stored directly, because setTabOrder would take a negative value as a request to pick a new
	// order.
	TabOrder = in->getAttributeAsInt("TabOrder");

	// Negative sizes from a file are absurd: they read as 0 (unlimited maximum, minimum 1).
	core::position2di size = in->getAttributeAsPosition2d("MaxSize");
	setMaxSize(core::dimension2du((u32)core::max_(size.X, 0), (u32)core::max_(size.Y, 0)));
	size = in->getAttributeAsPosition2d("MinSize");
	setMinSize(core::dimension2du((u32)core::max_(size.X, 0), (u32)core::max_(size.Y, 0)));

	// Alignments must be in place before the rectangle is set, since setRelativePosition computes
	// fractions only for edges that are scaled by then.
	setAlignment(toAlignment(in->getAttributeAsEnumeration("LeftAlign", GUIAlignmentNames)),
		toAlignment(in->getAttributeAsEnumeration("RightAlign", GUIAlignmentNames)),
		toAlignment(in->getAttributeAsEnumeration("TopAlign", GUIAlignmentNames)),
		toAlignment(in->getAttributeAsEnumeration("BottomAlign", GUIAlignmentNames)));

	core::rect<s32> r = in->getAttributeAsRect("Rect");
	r.UpperLeftCorner.X = clampCoordinate(r.UpperLeftCorner.X);
	r.UpperLeftCorner.Y = clampCoordinate(r.UpperLeftCorner.Y);
	r.LowerRightCorner.X = clampCoordinate(r.LowerRightCorner.X);
	r.LowerRightCorner.Y = clampCoordinate(r.LowerRightCorner.Y);
	setRelativePosition(r);

	setNotClipped(in->getAttributeAsBool("NoClip"));
}

// Stores each scaled edge as a fraction of the parent's size. A left edge at 200 in a parent 800
// wide gives 0.25, which alignEdge turns into 250 once the parent is 1000 wide.
void IGUIElement::updateScaleRect()
{
	if (!Parent)
		return;
	const f32 w = (f32)Parent->AbsoluteRect.getWidth();
	const f32 h = (f32)Parent->AbsoluteRect.getHeight();
	// A parent without width or height keeps the old fractions: there is nothing to divide by.
	if (w > 0.f)
	{
		if (AlignLeft == EGUIA_SCALE)
			ScaleRect.UpperLeftCorner.X = (f32)DesiredRect.UpperLeftCorner.X / w;
		if (AlignRight == EGUIA_SCALE)
			ScaleRect.LowerRightCorner.X = (f32)DesiredRect.LowerRightCorner.X / w;
	}
	if (h > 0.f)
	{
		if (AlignTop == EGUIA_SCALE)
			ScaleRect.UpperLeftCorner.Y = (f32)DesiredRect.UpperLeftCorner.Y / h;
		if (AlignBottom == EGUIA_SCALE)
			ScaleRect.LowerRightCorner.Y = (f32)DesiredRect.LowerRightCorner.Y / h;
	}
}

void IGUIElement::setRelativePosition(const core::rect<s32>& r)
{
	DesiredRect = r;
	// The fractions must be renewed before the layout, which overwrites scaled edges from
	// ScaleRect and would otherwise undo the new position.
	updateScaleRect();
	updateAbsolutePosition();
}

void IGUIElement::setRelativePosition(const core::position2di& position)
{
	// Keeps the size currently shown, after the limits, and makes it the desired one.
	const core::dimension2di size(RelativeRect.getWidth(), RelativeRect.getHeight());
	setRelativePosition(core::rect<s32>(position.X, position.Y, position.X + size.Width, position.Y + size.Height));
}

// Takes fractions of the parent's size: a left edge of 0.25 in a parent 800 wide becomes 200.
// Later resizes follow the fractions only on edges aligned with EGUIA_SCALE. Without a parent
// nothing changes.
void IGUIElement::setRelativePositionProportional(const core::rect<f32>& r)
{
	if (!Parent)
		return;
	const f32 w = (f32)Parent->AbsoluteRect.getWidth();
	const f32 h = (f32)Parent->AbsoluteRect.getHeight();
	DesiredRect = core::rect<s32>(core::floor32(w * r.UpperLeftCorner.X), core::floor32(h * r.UpperLeftCorner.Y),
		core::floor32(w * r.LowerRightCorner.X), core::floor32(h * r.LowerRightCorner.Y));
	ScaleRect = r;
	updateAbsolutePosition();
}

void IGUIElement::setNotClipped(bool noClip)
{
	NoClip = noClip;
	updateAbsolutePosition();
}

void IGUIElement::setMaxSize(core::dimension2du size)
{
	MaxSize = core::dimension2du(clampSize(size.Width), clampSize(size.Height));
	updateAbsolutePosition();
}

void IGUIElement::setMinSize(core::dimension2du size)
{
	MinSize = core::dimension2du(clampSize(size.Width), clampSize(size.Height));
	// A minimum of at least 1 keeps the layout from producing empty or inverted rectangles.
	if (MinSize.Width < 1)
		MinSize.Width = 1;
	if (MinSize.Height < 1)
		MinSize.Height = 1;
	updateAbsolutePosition();
}

// Takes effect at the next layout and runs none itself. The fractions come from the current
// DesiredRect, so switching an edge to scaling leaves it where it is.
void IGUIElement::setAlignment(EGUIAlignment left, EGUIAlignment right, EGUIAlignment top, EGUIAlignment bottom)
{
	AlignLeft = left;
	AlignRight = right;
	AlignTop = top;
	AlignBottom = bottom;
	updateScaleRect();
}

IGUIElement* IGUIElement::getElementFromPoint(const core::position2di& point)
{
	if (!isVisible())
		return 0;
	// Walks from the last child to the first, the reverse of drawing, so the topmost element wins.
	// The element's own rectangle is tested only afterwards, so an unclipped child can be hit
	// outside it.
	ChildList::Iterator it = Children.getLast();
	for (; it != Children.end(); --it)
		if (IGUIElement* target = (*it)->getElementFromPoint(point))
			return target;
	return isPointInside(point) ? this : 0;
}

// A negative index asks for a free order at the end: with 0, 4 and 7 in use the element gets 8. If
// no tab stop is found, it stays at 0.
void IGUIElement::setTabOrder(s32 index)
{
	if (index >= 0)
	{
		TabOrder = index;
		return;
	}
	TabOrder = 0;
	IGUIElement* start = getTabGroup();
	// Tab groups are ordered among each other, so a group searches from the root, while an
	// ordinary element searches from its enclosing group.
	while (IsTabGroup && start && start->Parent)
		start = start->Parent;
	IGUIElement* first = 0;
	IGUIElement* closest = 0;
	if (start)
	{
		// The reverse search from -1 wraps to the highest order in use.
		start->getNextElement(-1, true, IsTabGroup, first, closest, true);
		if (first)
			TabOrder = first->getTabOrder() + 1;
	}
}

// An element that is a group is its own answer; null means that no ancestor is one either.
IGUIElement* IGUIElement::getTabGroup()
{
	IGUIElement* e = this;
	while (e && !e->isTabGroup())
		e = e->Parent;
	return e;
}

// True at any depth below this element, but not for the element itself, since the walk starts at
// the child's parent.
bool IGUIElement::isMyChild(IGUIElement* child) const
{
	if (!child)
		return false;
	IGUIElement* e = child->Parent;
	while (e && e != this)
		e = e->Parent;
	return e == this;
}

// Returns true only for the order directly next to startOrder. Otherwise closest holds the nearest
// one in the search direction and first the one to wrap around to. The results build up through
// the recursion, so the outermost caller must pass both as null.
bool IGUIElement::getNextElement(s32 startOrder, bool reverse, bool group, IGUIElement*& first,
	IGUIElement*& closest, bool includeInvisible) const
{
	s32 wanted = startOrder + (reverse ? -1 : 1);
	// Going back from -1 would look for -2. The very large order put in its place keeps the search
	// from stopping early, so first ends up with the highest order.
	if (wanted == -2)
		wanted = 1073741824;

	for (IGUIElement* child : Children)
	{
		// Skipping a child skips its subtree as well: in a search for ordinary stops, the contents
		// of a nested group are left to that group.
		if (!(child->isVisible() || includeInvisible) || (!group && child->isTabGroup()))
			continue;
		if (child->isTabStop() && child->isTabGroup() == group)
		{
			const s32 order = child->getTabOrder();
			if (order == wanted)
			{
				closest = child;
				return true;
			}
			// With orders 1, 3 and 7 and a start of 5, the reverse search leaves closest at 3 and
			// first at 7; the forward search leaves closest at 7 and first at 1. On equal orders
			// the element met first stays.
			if (reverse)
			{
				if (order < startOrder && (!closest || order > closest->getTabOrder()))
					closest = child;
				if (!first || order > first->getTabOrder())
					first = child;
			}
			else
			{
				if (order > startOrder && (!closest || order < closest->getTabOrder()))
					closest = child;
				if (!first || order < first->getTabOrder())
					first = child;
			}
		}
		if (child->getNextElement(startOrder, reverse, group, first, closest))
			return true;
	}
	return false;
}

} // end namespace gui
} // end namespace qel
