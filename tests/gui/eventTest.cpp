// Event routing through the environment: focus by mouse and by call, vetoes, hovering, the Tab
// key across tab groups, elements that remove themselves, tool tips, modal screens, and the host
// receiver's place before the GUI.
#include "guiTestSupport.h"
#include "qelvanta.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::gui;
using guitest::CProbe;

namespace
{

struct GuiEvents : testing::Test, guitest::GuiFixture
{
	CProbe* probe(IGUIElement* parent, const core::recti& r)
	{
		CProbe* p = new CProbe(env, parent ? parent : root(), r);
		p->drop();
		return p;
	}
};

} // namespace

TEST_F(GuiEvents, ClicksMoveTheFocusAndEmptySpaceClearsIt)
{
	CProbe* a = probe(0, core::recti(10, 10, 50, 50));
	CProbe* b = probe(0, core::recti(100, 10, 150, 50));
	mouse(MOUSE_LEFT_DOWN, 20, 20);
	EXPECT_EQ(env->getFocus(), a);
	mouse(MOUSE_LEFT_DOWN, 120, 20);
	EXPECT_EQ(env->getFocus(), b);
	EXPECT_EQ(a->Gui, (std::vector<EGUIEventType>{GUI_HOVERED, GUI_FOCUSED, GUI_LEFT, GUI_FOCUS_LOST}));
	mouse(MOUSE_LEFT_DOWN, 300, 300);
	EXPECT_EQ(env->getFocus(), nullptr);
	EXPECT_EQ(env->getHovered(), root());

	// A disabled element still gets the focus: it is up to the element to refuse it.
	a->setEnabled(false);
	EXPECT_TRUE(env->setFocus(a));
	EXPECT_FALSE(env->setFocus(a));  // already focused
	// Vetoes: the focus keeps an element that refuses to lose it, and one that refuses it stays out.
	a->KeepFocus = true;
	EXPECT_FALSE(env->setFocus(b));
	EXPECT_FALSE(env->removeFocus(a));
	EXPECT_EQ(env->getFocus(), a);
	a->KeepFocus = false;
	b->VetoFocus = true;
	EXPECT_FALSE(env->setFocus(b));
	EXPECT_EQ(env->getFocus(), a);
	EXPECT_TRUE(env->removeFocus(a));
	EXPECT_EQ(env->getFocus(), nullptr);
}

TEST_F(GuiEvents, InputGoesToTheFocusThenUpTheTreeToTheHost)
{
	struct Host : IEventReceiver
	{
		std::vector<EEventType> seen;
		bool OnEvent(const SEvent& e) override
		{
			seen.push_back(e.type);
			return false;
		}
	} host;
	CProbe* parent = probe(0, core::recti(0, 0, 200, 200));
	CProbe* child = probe(parent, core::recti(10, 10, 50, 50));
	env->setFocus(child);
	env->setUserEventReceiver(&host);
	EXPECT_FALSE(key(KEY_KEY_A));
	EXPECT_EQ(child->Input.size(), 1u);
	EXPECT_EQ(parent->Input.size(), 1u);  // the base passes events to the parent
	child->AbsorbInput = true;
	EXPECT_TRUE(key(KEY_KEY_A));
	EXPECT_EQ(parent->Input.size(), 1u);
	// Input events stop at the root; GUI events of elements reach the host.
	EXPECT_TRUE(host.seen.empty());
	SEvent clicked;
	clicked.type = EVENT_GUI;
	clicked.gui.caller = child;
	clicked.gui.element = 0;
	clicked.gui.kind = GUI_BUTTON_CLICKED;
	parent->OnEvent(clicked);
	EXPECT_EQ(host.seen, std::vector<EEventType>{EVENT_GUI});
	env->setUserEventReceiver(0);
}

TEST_F(GuiEvents, TabCyclesWithinTheGroupAndControlTabBetweenGroups)
{
	auto stop = [this](IGUIElement* parent, s32 order) {
		CProbe* p = probe(parent, core::recti(0, 0, 10, 10));
		p->setTabStop(true);
		p->setTabOrder(order);
		return p;
	};
	CProbe* a = stop(0, 3);
	CProbe* b = stop(0, 1);
	CProbe* c = stop(0, 2);
	CProbe* g = stop(0, 5);
	g->setTabGroup(true);
	CProbe* g1 = stop(g, 1);
	CProbe* g2 = stop(g, 2);
	CProbe* h = stop(0, 6);
	h->setTabGroup(true);
	CProbe* h1 = stop(h, 1);
	CProbe* hidden = stop(0, 4);
	hidden->setVisible(false);
	// A child without an order of its own starts from its parent's.
	CProbe* inner = probe(c, core::recti(0, 0, 5, 5));

	struct Step
	{
		IGUIElement* from;
		bool shift, control;
		IGUIElement* to;
	};
	const Step steps[] = {
		{0, false, false, b},  // nothing focused: the lowest order
		{b, false, false, c},
		{c, false, false, a},
		{a, false, false, b},  // wraps, skipping the hidden stop and the groups' children
		{b, true, false, a},   // Shift+Tab backwards, wrapping to the highest
		{a, true, false, c},
		{inner, false, false, a},
		{g1, false, false, g2},
		{g2, false, false, g1},
		{g1, false, true, h},  // Ctrl+Tab: the next group
		{h1, false, true, g},  // and around
	};
	for (const Step& s : steps)
	{
		env->removeFocus(env->getFocus());
		if (s.from)
			env->setFocus(s.from);
		EXPECT_TRUE(key(KEY_TAB, s.shift, s.control));
		EXPECT_EQ(env->getFocus(), s.to) << "from order " << (s.from ? s.from->getTabOrder() : -1);
	}
}

TEST_F(GuiEvents, AnElementMayRemoveItselfDuringItsOwnEvent)
{
	CProbe* p = probe(0, core::recti(0, 0, 50, 50));
	p->OnAny = [this, p](const SEvent& e) {
		if (e.type == EVENT_KEY)
		{
			env->removeFocus(p);
			p->remove();
		}
	};
	env->setFocus(p);
	key(KEY_KEY_X);  // the element is gone afterwards; the sanitizers watch the access
	EXPECT_EQ(env->getFocus(), nullptr);
	EXPECT_TRUE(root()->getChildList().empty());

	// Removed while hovered and focused: the environment's references keep it alive until they move.
	CProbe* q = probe(0, core::recti(0, 0, 50, 50));
	mouse(MOUSE_LEFT_DOWN, 10, 10);
	q->remove();
	EXPECT_EQ(env->getFocus(), q);
	mouse(MOUSE_MOVED, 10, 10);
	mouse(MOUSE_LEFT_DOWN, 10, 10);
	EXPECT_EQ(env->getFocus(), nullptr);
}

TEST_F(GuiEvents, ToolTipsAppearAfterTheirDelays)
{
	CProbe* a = probe(0, core::recti(100, 100, 200, 200));
	CProbe* b = probe(0, core::recti(300, 100, 400, 200));
	a->setToolTipText(L"first");
	b->setToolTipText(L"second");
	auto tipShown = [this]() {
		for (IGUIElement* child : root()->getChildList())
			if (child->isSubElement() && child->getType() == EGUIET_STATIC_TEXT)
				return core::stringw(child->getText());
		return core::stringw();
	};

	os::Clock::setTime(5000);
	mouse(MOUSE_MOVED, 150, 150);
	os::Clock::setTime(5999);
	env->drawAll();
	EXPECT_EQ(tipShown(), L"");
	os::Clock::setTime(6000);
	env->drawAll();
	EXPECT_EQ(tipShown(), L"first");
	// Above the mouse: bottom two pixels above it, text width plus the skin's distances.
	IGUIElement* tip = *root()->getChildList().getLast();
	const core::dimension2du text = env->getSkin()->getFont(EGDF_TOOLTIP)->getDimension(L"first");
	EXPECT_EQ(tip->getAbsolutePosition().UpperLeftCorner.X, 150);
	EXPECT_EQ(tip->getAbsolutePosition().getWidth(),
		(s32)text.Width + 2 * env->getSkin()->getSize(EGDS_TEXT_DISTANCE_X));

	// Moving on to another element with a tool tip: shown 500 ms after the last one was.
	os::Clock::setTime(6100);
	mouse(MOUSE_MOVED, 350, 150);
	EXPECT_EQ(tipShown(), L"");
	os::Clock::setTime(6499);
	env->drawAll();
	EXPECT_EQ(tipShown(), L"");
	os::Clock::setTime(6500);
	env->drawAll();
	EXPECT_EQ(tipShown(), L"second");
	b->setVisible(false);
	env->drawAll();
	EXPECT_EQ(tipShown(), L"");
}

TEST_F(GuiEvents, AModalScreenKeepsTheFocusAndBlinks)
{
	CProbe* outside = probe(0, core::recti(0, 0, 50, 50));
	IGUIElement* modal = env->addModalScreen(0);
	CProbe* window = new CProbe(env, 0, core::recti(200, 200, 300, 300));
	modal->addChild(window);
	window->drop();
	EXPECT_EQ(env->getFocus(), window);
	EXPECT_EQ(modal->getAbsolutePosition(), core::recti(0, 0, 640, 480));

	os::Clock::setTime(1000);
	mouse(MOUSE_LEFT_DOWN, 10, 10);  // on the element outside: the modal screen is on top
	EXPECT_EQ(env->getFocus(), window);
	EXPECT_FALSE(env->setFocus(outside));
	EXPECT_EQ(env->getFocus(), window);

	// The window's frame blinks in 70 ms phases for 300 ms: odd phases draw a highlight.
	auto highlights = [this]() {
		driver->clearLog();
		env->drawAll();
		u32 n = 0;
		for (const auto& d : driver->Draws)
			n += d.Rect == core::recti(199, 199, 301, 301);
		return n;
	};
	os::Clock::setTime(1050);  // phase 15
	EXPECT_EQ(highlights(), 1u);
	os::Clock::setTime(1120);  // phase 16
	EXPECT_EQ(highlights(), 0u);
	os::Clock::setTime(1330);  // 330 ms after the click
	EXPECT_EQ(highlights(), 0u);

	// Removing the window removes the modal screen as well.
	env->removeFocus(window);
	window->remove();
	EXPECT_EQ(root()->getChildList().size(), 1u);
	EXPECT_EQ(*root()->getChildList().begin(), outside);
}

TEST(GuiDevice, HostReceiverSeesInputBeforeTheGUI)
{
	struct Host : IEventReceiver
	{
		bool absorb = false;
		bool OnEvent(const SEvent& e) override { return e.type == EVENT_KEY && absorb; }
	} host;
	SQelvantaCreationParameters p;
	p.deviceType = DEVICE_CONSOLE;
	p.driverType = video::DRIVER_NULL;
	p.eventReceiver = &host;
	QelvantaDevice* device = createDeviceEx(p);
	ASSERT_NE(device, nullptr);
	IGUIEnvironment* env = device->getGUIEnvironment();
	ASSERT_NE(env, nullptr);
	ASSERT_NE(env->getBuiltInFont(), nullptr);
	CProbe* probe = new CProbe(env, env->getRootGUIElement(), core::recti(0, 0, 10, 10));
	probe->AbsorbInput = true;
	env->setFocus(probe);
	SEvent key;
	std::memset(&key, 0, sizeof(key));
	key.type = EVENT_KEY;
	key.key.key = KEY_KEY_Q;
	key.key.pressedDown = true;
	host.absorb = true;
	EXPECT_TRUE(device->postEventFromUser(key));
	EXPECT_TRUE(probe->Input.empty());
	host.absorb = false;
	EXPECT_TRUE(device->postEventFromUser(key));
	EXPECT_EQ(probe->Input.size(), 1u);
	probe->drop();
	device->drop();
}
