// The tab control, tab and fader families and the colour-select dialog's add operation through
// the exported interface: distinct, asymmetric arguments checked on what the engine made, the
// setters read back through the getters, and tab changes seen by the host's callback.
#include "qelvanta-c.h"
#include "guiCapiSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using guicapi::checkFlags;
using guicapi::R;
using guicapi::same;

// Checks tab controls, tabs, faders and the colour dialog through the C exports, including the
// events a host receives. The fixture registers a callback that appends GUI event kinds to a
// global list and remembers the last caller; a test clears the list, acts, and compares the whole
// list. Because the list is global, it is emptied at set-up, and the callback is taken off the
// device before the device goes away.
std::vector<int32_t> guiKinds;
QelGUIElement* lastCaller = nullptr;

// Leaves out the four hover and focus kinds, which would otherwise mix with the tab events and
// break the exact list comparisons. Returning false leaves the event unabsorbed, so the engine
// still handles it.
bool recordGui(const QelEvent* event)
{
	if (event->type == QEL_EVENT_GUI && event->u.gui.kind != QEL_GUI_HOVERED && event->u.gui.kind != QEL_GUI_LEFT &&
		event->u.gui.kind != QEL_GUI_FOCUSED && event->u.gui.kind != QEL_GUI_FOCUS_LOST)
	{
		guiKinds.push_back(event->u.gui.kind);
		lastCaller = event->u.gui.caller;
	}
	return false;
}

struct GuiTabsFamilies : guicapi::GuiDeviceFixture
{
	void SetUp() override
	{
		GuiDeviceFixture::SetUp();
		if (HasFatalFailure())
			return;
		guiKinds.clear();
		DeviceSetEventReceiver(device, recordGui);
	}
	void TearDown() override
	{
		// The device can be null when set-up failed. Detaching comes before the base tear-down so
		// that nothing is recorded while the device is being taken apart.
		if (device)
			DeviceSetEventReceiver(device, nullptr);
		GuiDeviceFixture::TearDown();
	}
};

QelGUIElement* E(void* handle)
{
	return static_cast<QelGUIElement*>(handle);
}

} // namespace

TEST_F(GuiTabsFamilies, TabControlAndTabs)
{
	const QelRecti r = R(3, 5, 403, 205);
	QelGUITabControl* tc = GUIEnvironmentAddTabControl(env, &r, nullptr, true, false, 61);
	ASSERT_NE(tc, nullptr);
	EXPECT_EQ(GUIElementGetParent(E(tc)), root);
	EXPECT_EQ(GUIElementGetID(E(tc)), 61);
	EXPECT_EQ(GUIElementGetType(E(tc)), QEL_EGUIET_TAB_CONTROL);
	EXPECT_TRUE(same(GUIElementGetRelativePosition(E(tc)), r));

	QelGUITab* b = GUITabControlAddTab(tc, L"beta", 72);
	// Inserting at 0 puts alpha before beta. With two tabs present, 3 is past the end and is
	// refused with null, so gamma then becomes index 2.
	QelGUITab* a = GUITabControlInsertTab(tc, 0, L"alpha", 71);
	EXPECT_EQ(GUITabControlInsertTab(tc, 3, L"past", 0), nullptr);
	QelGUITab* c = GUITabControlAddTab(tc, L"gamma", 73);
	ASSERT_EQ(GUITabControlGetTabCount(tc), 3);
	EXPECT_EQ(GUITabControlGetTab(tc, 0), a);
	EXPECT_EQ(GUITabControlGetTab(tc, 2), c);
	EXPECT_EQ(GUITabControlGetTab(tc, 3), nullptr);
	EXPECT_EQ(GUITabControlGetTab(tc, -1), nullptr);
	EXPECT_STREQ(GUIElementGetText(E(a)), L"alpha");
	EXPECT_EQ(GUIElementGetID(E(b)), 72);
	EXPECT_EQ(GUIElementGetType(E(b)), QEL_EGUIET_TAB);
	EXPECT_EQ(GUITabGetNumber(a), 0);
	EXPECT_EQ(GUITabGetNumber(b), 1);
	EXPECT_EQ(GUITabControlGetActiveTab(tc), 1);  // beta came first and stays active

	// Starts a fresh list: the two accepted changes, to 2 and to alpha, give one event each, while
	// index 3 and the null tab are refused and add none.
	guiKinds.clear();
	EXPECT_TRUE(GUITabControlSetActiveTabByIndex(tc, 2));
	EXPECT_FALSE(GUITabControlSetActiveTabByIndex(tc, 3));
	EXPECT_TRUE(GUITabControlSetActiveTab(tc, a));
	EXPECT_FALSE(GUITabControlSetActiveTab(tc, nullptr));
	EXPECT_EQ(GUITabControlGetActiveTab(tc), 0);
	EXPECT_EQ(guiKinds, (std::vector<int32_t>{QEL_GUI_TAB_CHANGED, QEL_GUI_TAB_CHANGED}));
	EXPECT_EQ(lastCaller, E(tc));
	EXPECT_TRUE(GUIElementIsVisible(E(a)));
	EXPECT_FALSE(GUIElementIsVisible(E(c)));

	GUITabControlSetTabHeight(tc, 27);
	GUITabControlSetTabMaxWidth(tc, 55);
	GUITabControlSetTabExtraWidth(tc, 9);
	GUITabControlSetTabVerticalAlignment(tc, QEL_EGUIA_LOWERRIGHT);
	EXPECT_EQ(GUITabControlGetTabHeight(tc), 27);
	EXPECT_EQ(GUITabControlGetTabMaxWidth(tc), 55);
	EXPECT_EQ(GUITabControlGetTabExtraWidth(tc), 9);
	EXPECT_EQ(GUITabControlGetTabVerticalAlignment(tc), QEL_EGUIA_LOWERRIGHT);
	// At the bottom: the row is the last 27 pixels above a two-pixel margin.
	EXPECT_EQ(GUITabControlGetTabAt(tc, 6, 205 - 4), 0);
	// A tab is at most 55 wide here, so moving 55 to the right from a point in tab 0 leaves that
	// tab and reaches tab 1. The height 8 is near the top, where the row no longer is, hence -1.
	EXPECT_EQ(GUITabControlGetTabAt(tc, 6 + 55, 205 - 4), 1);
	EXPECT_EQ(GUITabControlGetTabAt(tc, 6, 8), -1);

	// Tabs: background and text colours.
	checkFlags<QelGUITab>(b, {{GUITabSetDrawBackground, GUITabIsDrawingBackground, false}});
	GUITabSetBackgroundColor(b, 0x81234567u);
	GUITabSetTextColor(b, 0xFF102030u);
	EXPECT_EQ(GUITabGetBackgroundColor(b), 0x81234567u);
	EXPECT_EQ(GUITabGetTextColor(b), 0xFF102030u);

	// A tab added by the environment under the control joins it.
	const QelRecti tr = R(2, 4, 52, 64);
	QelGUITab* d = GUIEnvironmentAddTab(env, &tr, E(tc), 74);
	EXPECT_EQ(GUIElementGetParent(E(d)), E(tc));
	EXPECT_EQ(GUIElementGetID(E(d)), 74);
	EXPECT_TRUE(same(GUIElementGetRelativePosition(E(d)), tr));
	// Three tabs were there already, so the new one gets number 3. The loose tab below has no
	// control above it and answers -1.
	EXPECT_EQ(GUITabGetNumber(d), 3);
	QelGUITab* loose = GUIEnvironmentAddTab(env, &tr, nullptr, 75);
	EXPECT_EQ(GUIElementGetParent(E(loose)), root);
	EXPECT_EQ(GUITabGetNumber(loose), -1);

	guiKinds.clear();
	// Four tabs become three, beta moves to index 0, and the change of the active tab is reported
	// exactly once.
	GUITabControlRemoveTab(tc, 0);  // the active one: the next shows
	EXPECT_EQ(GUITabControlGetTabCount(tc), 3);
	EXPECT_EQ(GUITabControlGetTab(tc, 0), b);
	EXPECT_EQ(guiKinds, std::vector<int32_t>{QEL_GUI_TAB_CHANGED});
	GUITabControlRemoveTab(tc, 7);
	GUITabControlClear(tc);
	EXPECT_EQ(GUITabControlGetTabCount(tc), 0);
	EXPECT_EQ(GUITabControlGetActiveTab(tc), -1);
}

TEST_F(GuiTabsFamilies, InOutFader)
{
	const QelRecti r = R(7, 9, 107, 59);
	QelGUIInOutFader* f = GUIEnvironmentAddInOutFader(env, &r, nullptr, 81);
	ASSERT_NE(f, nullptr);
	EXPECT_EQ(GUIElementGetType(E(f)), QEL_EGUIET_IN_OUT_FADER);
	EXPECT_EQ(GUIElementGetID(E(f)), 81);
	EXPECT_EQ(GUIElementGetParent(E(f)), root);
	EXPECT_TRUE(same(GUIElementGetRelativePosition(E(f)), r));
	// Without a rectangle the fader covers the screen.
	QelGUIInOutFader* whole = GUIEnvironmentAddInOutFader(env, nullptr, E(f), -1);
	const QelDimension2du screen = *DriverGetScreenSize(DeviceGetVideoDriver(device));
	EXPECT_TRUE(same(GUIElementGetRelativePosition(E(whole)), R(0, 0, (int32_t)screen.Width, (int32_t)screen.Height)));
	EXPECT_EQ(GUIElementGetParent(E(whole)), E(f));

	// The getter answers the second of the two colours, which is the destination.
	GUIInOutFaderSetColor2(f, 0x11223344u, 0x55667788u);
	EXPECT_EQ(GUIInOutFaderGetColor(f), 0x55667788u);
	GUIInOutFaderSetColor(f, 0x7F0A0B0Cu);
	EXPECT_EQ(GUIInOutFaderGetColor(f), 0x000A0B0Cu);  // the destination: the colour, transparent
	// The fade-in time is far longer than the test, so the fader cannot be ready yet; the fade-out
	// of length 0 then replaces it and is over as soon as the clock has moved.
	GUIInOutFaderFadeIn(f, 1000000);
	EXPECT_FALSE(GUIInOutFaderIsReady(f));
	GUIInOutFaderFadeOut(f, 0);
	DeviceSleep(device, 3, false);
	DeviceRun(device);  // the virtual clock moves on with the device loop
	EXPECT_TRUE(GUIInOutFaderIsReady(f));
}

TEST_F(GuiTabsFamilies, ColorSelectDialog)
{
	QelGUIElement* modal = GUIEnvironmentAddColorSelectDialog(env, L"Colour", true, nullptr, 91);
	ASSERT_NE(modal, nullptr);
	EXPECT_EQ(GUIElementGetType(modal), QEL_EGUIET_COLOR_SELECT_DIALOG);
	EXPECT_EQ(GUIElementGetID(modal), 91);
	EXPECT_STREQ(GUIElementGetText(modal), L"Colour");
	// The call returns the dialog itself and not the modal screen around it, so the screen is
	// found as its parent.
	QelGUIElement* screen = GUIElementGetParent(modal);
	EXPECT_EQ(GUIElementGetType(screen), QEL_EGUIET_MODAL_SCREEN);
	EXPECT_EQ(GUIElementGetParent(screen), root);

	// Without the modal flag the dialog hangs directly under the parent given, and a null title
	// reads back as an empty text.
	QelGUIElement* plain = GUIEnvironmentAddColorSelectDialog(env, nullptr, false, modal, -1);
	EXPECT_EQ(GUIElementGetParent(plain), modal);
	EXPECT_STREQ(GUIElementGetText(plain), L"");
}

// Needs no device, so it is a plain test without the fixture.
TEST(GuiTabsEnumerations, NumbersOfTheInterface)
{
	EXPECT_EQ(QEL_GUI_TAB_CHANGED, 20);
	EXPECT_EQ(QEL_GUI_FILE_SELECTED, 10);
	EXPECT_EQ(QEL_GUI_FILE_DIALOG_CANCELLED, 12);
	EXPECT_EQ(QEL_EGUIET_COLOR_SELECT_DIALOG, 7);
	EXPECT_EQ(QEL_EGUIET_IN_OUT_FADER, 8);
	EXPECT_EQ(QEL_EGUIET_TAB, 17);
	EXPECT_EQ(QEL_EGUIET_TAB_CONTROL, 18);
}
