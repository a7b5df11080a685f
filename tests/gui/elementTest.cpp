// The element base: layout against parent resizes, minimum and maximum sizes, clipping, hit
// testing, tree operations and tab numbering.
#include "guiTestSupport.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::gui;

namespace
{

//! A plain element owned by its parent (or, without one, by the caller).
IGUIElement* element(IGUIElement* parent, const core::recti& r)
{
	IGUIElement* e = new IGUIElement(EGUIET_ELEMENT, 0, parent, -1, r);
	if (parent)
		e->drop();
	return e;
}

} // namespace

TEST(GuiLayout, EdgesFollowTheParentByAlignment)
{
	struct Case
	{
		EGUIAlignment left, right, top, bottom;
		core::recti parentAfter;
		core::recti expected;
	};
	// The child starts at (150, 20, 190, 40) in a parent of 200 x 100.
	const Case cases[] = {
		{EGUIA_UPPERLEFT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT, {0, 0, 240, 140}, {150, 20, 190, 40}},
		{EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT, {0, 0, 240, 140}, {190, 20, 230, 40}},
		{EGUIA_CENTER, EGUIA_CENTER, EGUIA_CENTER, EGUIA_CENTER, {0, 0, 240, 140}, {170, 40, 210, 60}},
		{EGUIA_SCALE, EGUIA_SCALE, EGUIA_SCALE, EGUIA_SCALE, {0, 0, 240, 140}, {180, 28, 228, 56}},
		{EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, {0, 0, 240, 140}, {150, 20, 230, 80}},
		// Shrinking: the right-aligned child moves left, the centred one by half (towards zero).
		{EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, {0, 0, 100, 50}, {50, -30, 90, -10}},
		{EGUIA_CENTER, EGUIA_CENTER, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT, {0, 0, 199, 100}, {150, 20, 190, 40}},
		// A parent that moves without resizing moves its children with it.
		{EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT, {10, 5, 210, 105}, {160, 25, 200, 45}},
	};
	for (const Case& c : cases)
	{
		IGUIElement* parent = element(0, core::recti(0, 0, 200, 100));
		IGUIElement* child = element(parent, core::recti(150, 20, 190, 40));
		child->setAlignment(c.left, c.right, c.top, c.bottom);
		parent->setRelativePosition(c.parentAfter);
		EXPECT_EQ(child->getAbsolutePosition(), c.expected) << c.left << c.right << c.top << c.bottom;
		// Back to the old size: every mode returns to where it started (within the halving).
		parent->setRelativePosition(core::recti(0, 0, 200, 100));
		if (c.left != EGUIA_CENTER)
		{
			EXPECT_EQ(child->getRelativePosition(), core::recti(150, 20, 190, 40));
		}
		parent->drop();
	}
}

TEST(GuiLayout, MinimumAndMaximumSizes)
{
	IGUIElement* parent = element(0, core::recti(0, 0, 200, 100));
	IGUIElement* child = element(parent, core::recti(10, 10, 20, 20));
	child->setMinSize(core::dimension2du(30, 5));
	EXPECT_EQ(child->getRelativePosition(), core::recti(10, 10, 40, 20));
	child->setMinSize(core::dimension2du(0, 0));  // stored as (1, 1)
	child->setRelativePosition(core::recti(10, 10, 10, 10));
	EXPECT_EQ(child->getRelativePosition(), core::recti(10, 10, 11, 11));
	child->setMaxSize(core::dimension2du(15, 0));  // 0: no limit on the height
	child->setRelativePosition(core::recti(0, 0, 50, 60));
	EXPECT_EQ(child->getRelativePosition(), core::recti(0, 0, 15, 60));
	// The asked-for rectangle is kept: lifting the limit restores it.
	child->setMaxSize(core::dimension2du(0, 0));
	EXPECT_EQ(child->getRelativePosition(), core::recti(0, 0, 50, 60));
	// An inverted rectangle is too small: it grows to the minimum from its left and top edges.
	child->setRelativePosition(core::recti(40, 30, 10, 5));
	EXPECT_EQ(child->getRelativePosition(), core::recti(40, 30, 41, 31));
	parent->drop();
}

TEST(GuiLayout, ChildrenAreClippedToTheirParentUnlessNotClipped)
{
	IGUIElement* top = element(0, core::recti(0, 0, 300, 300));
	IGUIElement* parent = element(top, core::recti(10, 10, 210, 110));
	IGUIElement* child = element(parent, core::recti(150, 50, 250, 150));
	EXPECT_EQ(child->getAbsolutePosition(), core::recti(160, 60, 260, 160));
	EXPECT_EQ(child->getAbsoluteClippingRect(), core::recti(160, 60, 210, 110));
	child->setNotClipped(true);
	EXPECT_EQ(child->getAbsoluteClippingRect(), core::recti(160, 60, 260, 160));

	// Hit testing uses the clipped rectangle, topmost child first, and skips hidden subtrees.
	child->setNotClipped(false);
	EXPECT_EQ(top->getElementFromPoint(core::position2di(200, 100)), child);
	EXPECT_EQ(top->getElementFromPoint(core::position2di(230, 100)), top);
	IGUIElement* over = element(parent, core::recti(140, 40, 200, 100));
	EXPECT_EQ(top->getElementFromPoint(core::position2di(200, 100)), over);
	parent->setVisible(false);
	EXPECT_TRUE(child->isVisible());
	EXPECT_EQ(top->getElementFromPoint(core::position2di(200, 100)), top);
	top->drop();
}

TEST(GuiLayout, ProportionalPositions)
{
	IGUIElement* parent = element(0, core::recti(0, 0, 200, 100));
	IGUIElement* child = element(parent, core::recti(0, 0, 1, 1));
	child->setAlignment(EGUIA_SCALE, EGUIA_SCALE, EGUIA_SCALE, EGUIA_SCALE);
	child->setRelativePositionProportional(core::rectf(0.25f, 0.5f, 0.75f, 1.f));
	EXPECT_EQ(child->getRelativePosition(), core::recti(50, 50, 150, 100));
	parent->setRelativePosition(core::recti(0, 0, 400, 200));
	EXPECT_EQ(child->getRelativePosition(), core::recti(100, 100, 300, 200));
	parent->drop();
}

TEST(GuiTree, ChildOrderAndSearch)
{
	IGUIElement* top = element(0, core::recti(0, 0, 100, 100));
	IGUIElement* a = element(top, core::recti(0, 0, 10, 10));
	IGUIElement* b = element(top, core::recti(0, 0, 10, 10));
	IGUIElement* deep = element(b, core::recti(0, 0, 10, 10));
	a->setID(1);
	b->setID(2);
	deep->setID(7);
	EXPECT_EQ(top->getElementFromId(7), nullptr);
	EXPECT_EQ(top->getElementFromId(7, true), deep);
	EXPECT_TRUE(top->isMyChild(deep));
	EXPECT_FALSE(deep->isMyChild(top));
	EXPECT_FALSE(top->isMyChild(0));

	EXPECT_TRUE(top->bringToFront(a));
	EXPECT_EQ(*top->getChildList().getLast(), a);
	EXPECT_TRUE(top->sendToBack(a));
	EXPECT_EQ(*top->getChildList().begin(), a);
	EXPECT_FALSE(top->sendToBack(deep));
	EXPECT_FALSE(deep->sendToBack(a));  // no children

	// Moving a subtree: the element leaves its old parent, and an ancestor cannot go below it.
	a->addChild(b);
	EXPECT_EQ(b->getParent(), a);
	EXPECT_EQ(top->getChildList().size(), 1u);
	deep->addChild(top);
	EXPECT_EQ(top->getParent(), nullptr);

	// An enabled sub-element follows its parent.
	deep->setSubElement(true);
	b->setEnabled(false);
	EXPECT_FALSE(deep->isEnabled());
	top->drop();
}

TEST(GuiTabOrder, AutomaticNumbersFollowTheHighestInUse)
{
	guitest::GuiFixture f;
	IGUIElement* e[3];
	for (IGUIElement*& x : e)
	{
		x = element(f.root(), core::recti(0, 0, 10, 10));
		x->setTabStop(true);
		x->setTabOrder(-1);
	}
	EXPECT_EQ(e[0]->getTabOrder(), 1);
	EXPECT_EQ(e[1]->getTabOrder(), 2);
	EXPECT_EQ(e[2]->getTabOrder(), 3);
}

TEST(GuiLayout, DrawAllFollowsTheScreenSize)
{
	guitest::GuiFixture f;
	IGUIElement* corner = element(f.root(), core::recti(600, 440, 630, 470));
	corner->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT);
	f.driver->onResize(core::dimension2du(800, 500));
	f.env->drawAll();
	EXPECT_EQ(f.root()->getAbsolutePosition(), core::recti(0, 0, 800, 500));
	EXPECT_EQ(corner->getAbsolutePosition(), core::recti(760, 460, 790, 490));
}
