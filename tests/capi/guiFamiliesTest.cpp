// The GUI families through the exported interface: every argument passed with distinct,
// asymmetric values and checked where the engine received it (read back through the exports,
// or recorded by engine interfaces implemented here), and the enumerations against their numbers.
// The element base is compiled into this program too, so elements of its own can record calls.
#include "qelvanta-c.h"
#include "guiCapiSupport.h"
#include "gui/IGUIElement.h"
#include "gui/IGUIElementFactory.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "video/ITexture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using namespace qel;

using guicapi::destroy;
using guicapi::R;
using guicapi::same;

// Passes values through the C interface into engine-side objects written here and checks what they
// received. handle() turns an engine element into the opaque type the exports take. Recording
// elements, a skin, a font and a factory note each call they care about, and a fixed-size texture
// feeds the image list. GuiFamilies adds path slots and an element maker to the shared device
// fixture; its tests cover layout, tree, environment, and skin and font calls. The objects are
// reference counted, so each test gives back what it created.
QelGUIElement* handle(gui::IGUIElement* e)
{
	return reinterpret_cast<QelGUIElement*>(e);
}

//! An element that records what the exports make it do.
struct CRecordingElement : gui::IGUIElement
{
	// Starts with the plain element type and id -1; a parent, when given, takes the new element in
	// as a child.
	CRecordingElement(gui::IGUIEnvironment* env, gui::IGUIElement* parent, const core::recti& r)
		: IGUIElement(gui::EGUIET_ELEMENT, env, parent, -1, r)
	{
	}
	// Keeps a copy of each event and claims key events alone, so a test can check the returned
	// answer as well as the contents.
	bool OnEvent(const SEvent& e) override
	{
		Events.push_back(e);
		return e.type == EVENT_KEY;
	}
	// Counts and does not call the base, so children of this element are not drawn through it.
	void draw() override { ++Draws; }
	void OnPostRender(u32 t) override { PostRenderTime = t; }
	std::vector<SEvent> Events;
	int Draws = 0;
	u32 PostRenderTime = 0;
};

//! A skin that records its drawing calls as text.
struct CRecordingSkin : gui::IGUISkin
{
	std::vector<std::string> Calls;
	// Writes one line per call: name, rectangle, clip, three numbers. Of the clip only the left
	// edge is written, or \"none\" for null, which is enough to tell whether and which clip
	// arrived.
	void note(const char* what, const core::recti& r, const core::recti* clip, long a = 0, long b = 0, long c = 0)
	{
		char text[256];
		// The string made by to_string lives until the end of this whole statement, so its
		// characters are still there while snprintf reads them.
		std::snprintf(text, sizeof(text), "%s %d,%d,%d,%d clip=%s %ld %ld %ld", what, r.UpperLeftCorner.X,
			r.UpperLeftCorner.Y, r.LowerRightCorner.X, r.LowerRightCorner.Y,
			clip ? std::to_string(clip->UpperLeftCorner.X).c_str() : "none", a, b, c);
		Calls.push_back(text);
	}
	video::SColor getColor(gui::EGuiDefaultColor) const override { return 0; }
	void setColor(gui::EGuiDefaultColor, video::SColor) override {}
	s32 getSize(gui::EGuiDefaultSize) const override { return 0; }
	const wchar_t* getDefaultText(gui::EGuiDefaultText) const override { return L""; }
	void setDefaultText(gui::EGuiDefaultText, const wchar_t*) override {}
	void setSize(gui::EGuiDefaultSize, s32) override {}
	gui::IGUIFont* getFont(gui::EGuiDefaultFont) const override { return 0; }
	void setFont(gui::IGUIFont*, gui::EGuiDefaultFont) override {}
	gui::IGUISpriteBank* getSpriteBank() const override { return 0; }
	void setSpriteBank(gui::IGUISpriteBank*) override {}
	u32 getIcon(gui::EGuiDefaultIcon) const override { return 0; }
	void setIcon(gui::EGuiDefaultIcon, u32) override {}
	void draw3DButtonPaneStandard(gui::IGUIElement*, const core::recti& r, const core::recti* clip) override
	{
		note("standard", r, clip);
	}
	void draw3DButtonPanePressed(gui::IGUIElement*, const core::recti& r, const core::recti* clip) override
	{
		note("pressed", r, clip);
	}
	void draw3DSunkenPane(gui::IGUIElement*, video::SColor bg, bool flat, bool fill, const core::recti& r,
		const core::recti* clip) override
	{
		// The colour is noted as a decimal number: 0x11223344 appears as 287454020 in the expected
		// list.
		note("sunken", r, clip, (long)bg.color, flat, fill);
	}
	core::recti draw3DWindowBackground(gui::IGUIElement*, bool titleBar, video::SColor color, const core::recti& r,
		const core::recti* clip, core::recti* client) override
	{
		// For the client pointer it is noted whether one came at all, as 1 or 0.
		note("window", r, clip, titleBar, (long)color.color, client != 0);
		// The client rectangle and the returned one get different fixed values, so a caller that
		// mixes them up is noticed.
		if (client)
			*client = core::recti(1, 2, 3, 4);
		return core::recti(9, 8, 7, 6);
	}
	void draw3DMenuPane(gui::IGUIElement*, const core::recti& r, const core::recti* clip) override { note("menu", r, clip); }
	void draw3DToolBar(gui::IGUIElement*, const core::recti& r, const core::recti* clip) override { note("toolbar", r, clip); }
	void draw3DTabButton(gui::IGUIElement*, bool active, const core::recti& r, const core::recti* clip,
		gui::EGUIAlignment a) override
	{
		note("tabbutton", r, clip, active, a);
	}
	void draw3DTabBody(gui::IGUIElement*, bool border, bool background, const core::recti& r, const core::recti* clip,
		s32 tabHeight, gui::EGUIAlignment a) override
	{
		// Four values have to fit the three numbers, so two flags share one: border on and
		// background off gives 10, the reverse gives 1.
		note("tabbody", r, clip, border * 10 + background, tabHeight, a);
	}
	void drawIcon(gui::IGUIElement* e, gui::EGuiDefaultIcon icon, const core::position2di p, u32 start, u32 now,
		bool loop, const core::recti* clip) override
	{
		// The note has no room for a position, an icon and an element, so the rectangle carries
		// them: the position as its first corner, then the icon number, then 1 if an element was
		// passed.
		note("icon", core::recti(p.X, p.Y, icon, e ? 1 : 0), clip, start, now, loop);
	}
	void draw2DRectangle(gui::IGUIElement*, const video::SColor& c, const core::recti& r, const core::recti* clip) override
	{
		note("rect", r, clip, (long)c.color);
	}
	gui::EGuiSkinType getType() const override { return gui::EGST_TAVRINE; }
};

//! A font that records what it is asked to draw.
struct CRecordingFont : gui::IGUIFont
{
	std::wstring Text;
	core::recti Position;
	u32 Color = 0;
	bool HCenter = false, VCenter = false;
	bool HasClip = false;
	// Copies everything it is given, since the caller may end the string as soon as the call
	// returns.
	void draw(const core::stringw& text, const core::recti& position, video::SColor color, bool hcenter, bool vcenter,
		const core::recti* clip) override
	{
		Text = text.c_str();
		Position = position;
		Color = color.color;
		HCenter = hcenter;
		VCenter = vcenter;
		HasClip = clip != 0;
	}
	// Two different fixed numbers, so width and height cannot be exchanged unnoticed.
	core::dimension2du getDimension(const wchar_t*) const override { return core::dimension2du(3, 5); }
	// The result depends on x, which proves that the position arrived: 21 gives 42.
	s32 getCharacterFromPos(const wchar_t*, s32 x) const override { return x * 2; }
	void setKerningWidth(s32 k) override { KerningWidth = k; }
	void setKerningHeight(s32 k) override { KerningHeight = k; }
	// Packs both characters into one number so that their order shows. For p (112) and q (113) it
	// gives 112113; exchanged, it would be 113112. Null counts as 0.
	s32 getKerningWidth(const wchar_t* a, const wchar_t* b) const override
	{
		return (a ? *a : 0) * 1000 + (b ? *b : 0);
	}
	s32 getKerningHeight() const override { return KerningHeight; }
	void setInvisibleCharacters(const wchar_t* s) override { Invisible = s; }
	// The width has no plain getter in this font, so the test reads this field directly.
	s32 KerningWidth = 0, KerningHeight = 0;
	std::wstring Invisible;
};

//! A factory that notes the names and parents it is asked for.
struct CNotingFactory : gui::IGUIElementFactory
{
	// The name is copied into a string; the parent is kept as a bare pointer for comparison and
	// not owned.
	std::vector<std::pair<std::string, gui::IGUIElement*> > Asked;
	gui::IGUIElement* createElementOfType(gui::EGUIElementType, gui::IGUIElement*) override { return 0; }
	gui::IGUIElement* createElementByName(const c8* name, gui::IGUIElement* parent) override
	{
		Asked.emplace_back(name, parent);
		// Answering null after noting the request makes the environment go on to another factory,
		// so the element is still created.
		return 0;
	}
	s32 getCreatableTypeCount() const override { return 0; }
	gui::EGUIElementType getCreatableType(s32) const override { return gui::EGUIET_ELEMENT; }
	const c8* getCreatableTypeNameAt(s32) const override { return 0; }
	const c8* getCreatableTypeName(gui::EGUIElementType) const override { return 0; }
};

// A texture with a size and no pixels: locking gives null. Its 64 x 32 size decides how many cells
// the image list finds, and the pitch of 256 is 64 pixels at 4 bytes.
struct SizedTexture : video::ITexture
{
	SizedTexture() : ITexture("sized"), Size(64, 32) {}
	void* lock(video::TextureLockMode, u32) override { return 0; }
	void unlock() override {}
	const core::dimension2du& getSourceSize() const override { return Size; }
	const core::dimension2du& getSize() const override { return Size; }
	video::EDriverType getDriverType() const override { return video::DRIVER_NULL; }
	video::ColorFormat getColorFormat() const override { return video::A8R8G8B8; }
	u32 getPitch() const override { return 256; }
	void regenerateMipMaps(void*) override {}
	core::dimension2du Size;
};

// Adds four path slots, so that several engine paths can be alive at once where the base fixture
// has a single one.
struct GuiFamilies : guicapi::GuiDeviceFixture
{
	void TearDown() override
	{
		// The device goes before the paths do, so no path ends while the engine is still running.
		GuiDeviceFixture::TearDown();
		for (guicapi::HostPath& p : paths)
			p.release();
	}

	//! A path built in host memory; the slot's previous path ends first.
	const QelPath* path(int slot, const char* text) { return paths[slot].set(text); }
	// Releasing a slot twice does no harm, since release() clears its mark; the destructors run
	// after TearDown has already emptied the slots.
	guicapi::HostPath paths[4];

	// Makes an element owned by its parent alone. The parent must not be null, or the drop would
	// end the element before it is returned.
	CRecordingElement* element(gui::IGUIElement* parent, const core::recti& r)
	{
		CRecordingElement* e = new CRecordingElement(reinterpret_cast<gui::IGUIEnvironment*>(env), parent, r);
		// Gives up the reference from new; the one the parent took keeps the element alive.
		e->drop();
		return e;
	}
	gui::IGUIElement* rootElement() { return reinterpret_cast<gui::IGUIElement*>(root); }
};

} // namespace

// Checks a sample of values from each list, often at its end, so that an entry added or removed in
// between shifts a number and is noticed.
TEST(GuiEnumerations, NumbersOfTheInterface)
{
	// Both sides are widened to long, which lets enumerators of different types share one table.
	struct Case
	{
		long value, expected;
	};
	const Case cases[] = {
		{QEL_EGUIET_BUTTON, 0}, {QEL_EGUIET_MODAL_SCREEN, 13}, {QEL_EGUIET_TREE_VIEW, 21}, {QEL_EGUIET_ELEMENT, 23},
		{QEL_EGUIET_ROOT, 24}, {QEL_EGUIA_LOWERRIGHT, 1}, {QEL_EGUIA_SCALE, 3}, {QEL_EGST_TAVRINE, 2},
		{QEL_EGST_UNKNOWN, 3}, {QEL_EGDC_3D_HIGH_LIGHT, 3}, {QEL_EGDC_TOOLTIP_BACKGROUND, 15},
		{QEL_EGDC_FOCUSED_EDITABLE, 24}, {QEL_EGDS_MENU_HEIGHT, 1}, {QEL_EGDS_TEXT_DISTANCE_Y, 9},
		{QEL_EGDS_BUTTON_PRESSED_TEXT_OFFSET_Y, 20}, {QEL_EGDT_MSG_BOX_CANCEL, 1}, {QEL_EGDT_WINDOW_RESTORE, 7},
		{QEL_EGDI_WINDOW_RESIZE, 4}, {QEL_EGDI_MENU_MORE, 9}, {QEL_EGDI_DIRECTORY, 22}, {QEL_EGDF_BUTTON, 1},
		{QEL_EGDF_TOOLTIP, 4}, {QEL_EGFT_BITMAP, 0}, {QEL_EGFT_CUSTOM, 3},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.value, c.expected);
}

// Follows one child through each way of placing it, then its texts, ids, flags and tab group.
// Later rectangles follow from earlier ones, so the order of the steps matters.
TEST_F(GuiFamilies, ElementLayoutAndFlagsRoundTrip)
{
	// The parent is 200 x 200 with its corner at 100, 50; the numbers below are worked out from
	// that.
	CRecordingElement* parent = element(rootElement(), core::recti(100, 50, 300, 250));
	CRecordingElement* child = element(parent, core::recti(0, 0, 10, 10));
	QelGUIElement* p = handle(parent);
	QelGUIElement* c = handle(child);

	const QelRecti r = R(3, 5, 17, 29);
	GUIElementSetRelativePositionByRect(c, &r);
	EXPECT_TRUE(same(GUIElementGetRelativePosition(c), r));
	// Absolute is relative plus the parent's corner: 3 + 100, 5 + 50, 17 + 100, 29 + 50.
	EXPECT_TRUE(same(GUIElementGetAbsolutePosition(c), R(103, 55, 117, 79)));
	const QelVector2di by = {2, 7};
	GUIElementMove(c, &by);
	EXPECT_TRUE(same(GUIElementGetRelativePosition(c), R(5, 12, 19, 36)));
	const QelVector2di to = {11, 13};
	// Moves the corner and keeps the 14 x 24 size, so the far corner becomes 11 + 14 = 25 and 13 +
	// 24 = 37.
	GUIElementSetRelativePosition(c, &to);
	EXPECT_TRUE(same(GUIElementGetRelativePosition(c), R(11, 13, 25, 37)));
	// Fractions of the parent's 200 pixels: 0.25 gives 50, 0.5 gives 100, 0.75 gives 150 and 1
	// gives 200.
	const QelRectf f = {{0.25f, 0.5f}, {0.75f, 1.f}};
	GUIElementSetRelativePositionProportional(c, &f);
	EXPECT_TRUE(same(GUIElementGetRelativePosition(c), R(50, 100, 150, 200)));
	const QelDimension2du maxSize = {30, 70};
	// Limits the size from the upper left corner: 50 + 30 = 80 and 100 + 70 = 170.
	GUIElementSetMaxSize(c, &maxSize);
	EXPECT_TRUE(same(GUIElementGetRelativePosition(c), R(50, 100, 80, 170)));
	const QelDimension2du none = {0, 0}, minSize = {120, 150};
	// A size of zero means no limit. The maximum has to go before the minimum is set, or 30 x 70
	// would contradict 120 x 150.
	GUIElementSetMaxSize(c, &none);
	GUIElementSetMinSize(c, &minSize);
	EXPECT_TRUE(same(GUIElementGetRelativePosition(c), R(50, 100, 170, 250)));
	// With both limits gone the element is 100 x 100 again, as the clipping rectangle below shows:
	// the limits narrow the result and do not overwrite the wanted rectangle.
	GUIElementSetMinSize(c, &none);
	EXPECT_TRUE(same(GUIElementGetAbsoluteClippingRect(c), R(150, 150, 250, 250)));
	GUIElementSetNotClipped(c, true);
	EXPECT_TRUE(GUIElementIsNotClipped(c));

	// Each edge its own mode: the parent grows by 40 x 20.
	const QelRecti start = R(40, 40, 80, 80);
	GUIElementSetRelativePositionByRect(c, &start);
	// The order is left, right, top, bottom. It is set while the parent still has its old size,
	// since the edges react to the change that follows.
	GUIElementSetAlignment(c, QEL_EGUIA_UPPERLEFT, QEL_EGUIA_LOWERRIGHT, QEL_EGUIA_CENTER, QEL_EGUIA_SCALE);
	const QelRecti grown = R(100, 50, 340, 270);
	// Left stays at 40, right follows the full growth to 80 + 40 = 120, top takes half of it, 40 +
	// 10 = 50, and bottom scales, 80 * 220 / 200 = 88.
	GUIElementSetRelativePositionByRect(p, &grown);
	EXPECT_TRUE(same(GUIElementGetRelativePosition(c), R(40, 50, 120, 88)));

	GUIElementSetText(c, L"caption");
	EXPECT_STREQ(GUIElementGetText(c), L"caption");
	GUIElementSetToolTipText(c, L"tip");
	EXPECT_STREQ(GUIElementGetToolTipText(c), L"tip");
	GUIElementSetID(c, 4711);
	EXPECT_EQ(GUIElementGetID(c), 4711);
	GUIElementSetName(c, "named");
	EXPECT_STREQ(GUIElementGetName(c), "named");
	EXPECT_STREQ(GUIElementGetTypeName(c), "element");
	EXPECT_EQ(GUIElementGetType(c), QEL_EGUIET_ELEMENT);
	EXPECT_TRUE(GUIElementHasType(c, QEL_EGUIET_ELEMENT));
	EXPECT_FALSE(GUIElementHasType(c, QEL_EGUIET_ROOT));
	EXPECT_EQ(GUIElementGetType(root), QEL_EGUIET_ROOT);

	// A table of its own in place of checkFlags, because the child has to be looked at while the
	// parent's flag is changed.
	struct Flag
	{
		void (*set)(QelGUIElement*, bool);
		bool (*get)(QelGUIElement*);
		bool initial;
	};
	const Flag flags[] = {
		{GUIElementSetVisible, GUIElementIsVisible, true},
		{GUIElementSetEnabled, GUIElementIsEnabled, true},
		{GUIElementSetSubElement, GUIElementIsSubElement, false},
		{GUIElementSetTabStop, GUIElementIsTabStop, false},
		{GUIElementSetTabGroup, GUIElementIsTabGroup, false},
	};
	for (const Flag& flag : flags)
	{
		EXPECT_EQ(flag.get(p), flag.initial);
		flag.set(p, !flag.initial);
		EXPECT_EQ(flag.get(p), !flag.initial);
		EXPECT_EQ(flag.get(c), flag.initial);  // only the parent's own flag changed
		// Put back, so that a hidden or disabled parent does not influence the next row.
		flag.set(p, flag.initial);
	}
	GUIElementSetTabOrder(c, 9);
	EXPECT_EQ(GUIElementGetTabOrder(c), 9);
	// The child's tab group is the ancestor marked as one; once the mark is taken away, the search
	// goes on up to the root.
	GUIElementSetTabGroup(p, true);
	EXPECT_EQ(GUIElementGetTabGroup(c), p);
	GUIElementSetTabGroup(p, false);
	EXPECT_EQ(GUIElementGetTabGroup(c), root);  // the environment is a tab group
}

// Builds two siblings with one grandchild and checks searching, reordering, moving between
// parents, tab order and the calls that reach an element.
TEST_F(GuiFamilies, ElementTreeSearchAndCalls)
{
	CRecordingElement* a = element(rootElement(), core::recti(0, 0, 100, 100));
	CRecordingElement* b = element(rootElement(), core::recti(200, 0, 300, 100));
	// Placed at 210, 10 on screen, inside b and outside a, so the point tests can tell the two
	// branches apart.
	CRecordingElement* deep = element(b, core::recti(10, 10, 20, 20));
	GUIElementSetID(handle(deep), 77);
	// Without the recursive flag just direct children are searched, and the element is one level
	// deeper.
	EXPECT_EQ(GUIElementGetElementFromId(root, 77, false), nullptr);
	EXPECT_EQ(GUIElementGetElementFromId(root, 77, true), handle(deep));
	EXPECT_TRUE(GUIElementIsMyChild(root, handle(deep)));
	EXPECT_FALSE(GUIElementIsMyChild(handle(deep), root));
	EXPECT_EQ(GUIElementGetParent(handle(deep)), handle(b));
	const QelVector2di inDeep = {215, 15}, inA = {50, 20};
	EXPECT_EQ(GUIElementGetElementFromPoint(root, &inDeep), handle(deep));
	EXPECT_TRUE(GUIElementIsPointInside(handle(a), &inA));
	EXPECT_FALSE(GUIElementIsPointInside(handle(a), &inDeep));

	EXPECT_TRUE(GUIElementSendToBack(root, handle(b)));
	// The child list runs from back to front: the first entry is the rearmost, the last the
	// frontmost.
	EXPECT_EQ(*rootElement()->getChildList().begin(), b);
	EXPECT_TRUE(GUIElementBringToFront(root, handle(b)));
	EXPECT_EQ(*rootElement()->getChildList().getLast(), b);
	// b is not a child of a, so the request is refused.
	EXPECT_FALSE(GUIElementBringToFront(handle(a), handle(b)));

	// Adding to another parent moves the element, and its absolute position is worked out again
	// from the new parent at 0, 0.
	GUIElementAddChild(handle(a), handle(deep));
	EXPECT_EQ(deep->getParent(), a);
	EXPECT_TRUE(same(GUIElementGetAbsolutePosition(handle(deep)), R(10, 10, 20, 20)));
	// The parent holds the one reference to this element. Without a second one, removing it would
	// end it before it can be added to b.
	deep->grab();
	GUIElementRemoveChild(handle(a), handle(deep));
	EXPECT_EQ(deep->getParent(), nullptr);
	GUIElementAddChild(handle(b), handle(deep));
	deep->drop();
	// Takes away the last owner, so `deep` must not be used after this line.
	GUIElementRemove(handle(deep));
	EXPECT_TRUE(b->getChildList().empty());

	// Tab stops: closest and first come back through the handle slots.
	for (CRecordingElement* e : {a, b})
		GUIElementSetTabStop(handle(e), true);
	// The gap between 5 and 8 matters: the searches below turn on whether the neighbouring number
	// exists.
	GUIElementSetTabOrder(handle(a), 5);
	GUIElementSetTabOrder(handle(b), 8);
	QelGUIElement* first = nullptr;
	QelGUIElement* closest = nullptr;
	// Looks forward from 5. No element has 6, so the answer is false, yet the nearest later one, b
	// with 8, and the lowest one, a, are still reported.
	EXPECT_FALSE(GUIElementGetNextElement(root, 5, false, false, &first, &closest, false));
	EXPECT_EQ(closest, handle(b));
	EXPECT_EQ(first, handle(a));
	// Cleared so that the earlier answer cannot pass for the new one.
	first = closest = nullptr;
	// Looks backward from 9 and finds exactly 8, which is why this search returns true.
	EXPECT_TRUE(GUIElementGetNextElement(root, 9, true, false, &first, &closest, false));
	EXPECT_EQ(closest, handle(b));

	// Events, drawing and the post-render time reach the element unchanged.
	QelEvent key;
	// Zeroes the whole event, including the parts of the union that are not set below.
	std::memset(&key, 0, sizeof(key));
	key.type = QEL_EVENT_KEY;
	key.u.key.key = QEL_KEY_KEY_Z;
	// True comes from the recording element itself, which claims key events, so the answer has
	// travelled back through the export.
	EXPECT_TRUE(GUIElementOnEvent(handle(a), &key));
	// Fatal, because the first entry is read next.
	ASSERT_EQ(a->Events.size(), 1u);
	EXPECT_EQ(a->Events[0].key.key, KEY_KEY_Z);
	GUIElementDraw(handle(a));
	EXPECT_EQ(a->Draws, 1);
	GUIElementOnPostRender(handle(a), 123456u);
	EXPECT_EQ(a->PostRenderTime, 123456u);
	GUIElementUpdateAbsolutePosition(root);
}

// Walks through what the environment manages: focus and hover, skins, fonts, sprite banks, image
// lists, factories and saved files.
TEST_F(GuiFamilies, EnvironmentFocusFilesFontsBanksAndFactories)
{
	CRecordingElement* a = element(rootElement(), core::recti(0, 0, 100, 100));
	CRecordingElement* b = element(rootElement(), core::recti(200, 0, 300, 100));
	EXPECT_TRUE(GUIEnvironmentSetFocus(env, handle(b)));
	EXPECT_EQ(GUIEnvironmentGetFocus(env), handle(b));
	EXPECT_TRUE(GUIEnvironmentHasFocus(env, handle(b)));
	EXPECT_FALSE(GUIEnvironmentHasFocus(env, handle(a)));
	EXPECT_TRUE(GUIEnvironmentRemoveFocus(env, handle(b)));
	EXPECT_EQ(GUIEnvironmentGetFocus(env), nullptr);

	QelEvent move;
	std::memset(&move, 0, sizeof(move));
	move.type = QEL_EVENT_MOUSE;
	move.u.mouse.x = 250;
	move.u.mouse.y = 30;
	move.u.mouse.kind = QEL_MOUSE_MOVED;
	// The point 250, 30 lies inside b, which spans 200 to 300, and outside a.
	GUIEnvironmentPostEventFromUser(env, &move);
	EXPECT_EQ(GUIEnvironmentGetHovered(env), handle(b));

	EXPECT_EQ(GUIEnvironmentGetVideoDriver(env), DeviceGetVideoDriver(device));
	EXPECT_EQ(GUIEnvironmentGetFileSystem(env), DeviceGetFileSystem(device));
	EXPECT_EQ(GUIEnvironmentGetOSOperator(env), DeviceGetOSOperator(device));

	// Skins.
	QelGUISkin* skin = GUIEnvironmentCreateSkin(env, QEL_EGST_WINDOWS_CLASSIC);
	EXPECT_EQ(GUISkinGetType(skin), QEL_EGST_WINDOWS_CLASSIC);
	GUIEnvironmentSetSkin(env, skin);
	EXPECT_EQ(GUIEnvironmentGetSkin(env), skin);
	GUISkinDrop(&skin);  // the environment keeps its own reference
	// Reads through the environment after the test's own reference is gone, which needs the skin
	// to be still alive.
	EXPECT_EQ(GUISkinGetSize(GUIEnvironmentGetSkin(env), QEL_EGDS_MENU_HEIGHT), 30);

	// Fonts and sprite banks by path.
	QelGUIFont* builtIn = GUIEnvironmentGetBuiltInFont(env);
	ASSERT_NE(builtIn, nullptr);
	EXPECT_EQ(GUIEnvironmentGetFontByPath(env, path(0, "#DefaultFont")), builtIn);
	EXPECT_EQ(GUIEnvironmentGetFontByPath(env, path(1, "/no/such/font.xml")), nullptr);
	CRecordingFont* font = new CRecordingFont;
	// The cast to the interface comes first so that the address is that of the IGUIFont part; the
	// second cast just relabels it.
	QelGUIFont* fontHandle = reinterpret_cast<QelGUIFont*>(static_cast<gui::IGUIFont*>(font));
	EXPECT_EQ(GUIEnvironmentAddFontByPath(env, path(1, "mine"), fontHandle), fontHandle);
	// A name already in use keeps its font, and the existing one is returned in place of the one
	// offered.
	EXPECT_EQ(GUIEnvironmentAddFontByPath(env, path(2, "#DefaultFont"), fontHandle), builtIn);
	EXPECT_EQ(GUIEnvironmentGetFontByPath(env, path(1, "mine")), fontHandle);
	// Takes the font out of the environment before the test gives back its own reference.
	GUIEnvironmentRemoveFont(env, fontHandle);
	font->drop();
	QelGUISpriteBank* bank = GUIEnvironmentAddEmptySpriteBankByPath(env, path(0, "bank"));
	ASSERT_NE(bank, nullptr);
	// Unlike fonts, a taken bank name gives null and not the existing bank.
	EXPECT_EQ(GUIEnvironmentAddEmptySpriteBankByPath(env, path(0, "bank")), nullptr);
	EXPECT_EQ(GUIEnvironmentGetSpriteBankByPath(env, path(1, "bank")), bank);
	EXPECT_EQ(GUIEnvironmentGetSpriteBankByPath(env, path(1, "other")), nullptr);

	// Image lists.
	SizedTexture* texture = new SizedTexture;
	const QelDimension2di cell = {16, 8};
	QelGUIImageList* list =
		GUIEnvironmentCreateImageList(env, reinterpret_cast<QelTexture*>(static_cast<video::ITexture*>(texture)), &cell, true);
	ASSERT_NE(list, nullptr);
	// The 64 x 32 texture holds 64 / 16 = 4 columns and 32 / 8 = 4 rows, so 16 images.
	EXPECT_EQ(GUIImageListGetImageCount(list), 16);
	const QelDimension2di size = GUIImageListGetImageSize(list);
	EXPECT_EQ(size.Width, 16);
	EXPECT_EQ(size.Height, 8);
	const QelVector2di at = {1, 2};
	GUIImageListDraw(list, 3, &at, nullptr);
	GUIImageListDrop(&list);
	// Gives back the reference from new, after the list that used the texture has been dropped.
	texture->drop();

	// Factories: the last registered is asked first, with the parent given.
	CNotingFactory* factory = new CNotingFactory;
	QelGUIElementFactory* factoryHandle =
		reinterpret_cast<QelGUIElementFactory*>(static_cast<gui::IGUIElementFactory*>(factory));
	GUIEnvironmentRegisterGUIElementFactory(env, factoryHandle);
	// The default factory is number 0 and the new one number 1, so index 2 is past the end and
	// gives null.
	EXPECT_EQ(GUIEnvironmentGetRegisteredGUIElementFactoryCount(env), 2u);
	EXPECT_EQ(GUIEnvironmentGetGUIElementFactory(env, 1), factoryHandle);
	EXPECT_NE(GUIEnvironmentGetDefaultGUIElementFactory(env), factoryHandle);
	EXPECT_EQ(GUIEnvironmentGetGUIElementFactory(env, 2), nullptr);
	// An element comes back although the noting factory made none, so the default factory was
	// asked after it. The new modal screen becomes a child of a.
	EXPECT_EQ(GUIEnvironmentAddGUIElement(env, "modalScreen", handle(a)) != nullptr, true);
	ASSERT_EQ(factory->Asked.size(), 1u);
	EXPECT_EQ(factory->Asked[0].first, "modalScreen");
	EXPECT_EQ(factory->Asked[0].second, a);
	factory->drop();
	QelGUIElement* modal = GUIEnvironmentAddModalScreen(env, handle(b));
	EXPECT_EQ(GUIElementGetParent(modal), handle(b));
	EXPECT_EQ(GUIElementGetType(modal), QEL_EGUIET_MODAL_SCREEN);

	// Files by path.
	const char* tmp = std::getenv("TMPDIR");
	std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qelguicapi.XXXXXX";
	// mkdtemp writes the chosen name into its argument, so it needs a writable buffer that ends in
	// a zero.
	std::vector<char> folder(pattern.begin(), pattern.end());
	folder.push_back(0);
	ASSERT_NE(mkdtemp(folder.data()), nullptr);
	const std::string file = std::string(folder.data()) + "/tree.xml";
	EXPECT_TRUE(GUIEnvironmentSaveGUIByPath(env, path(3, file.c_str()), modal));
	EXPECT_TRUE(GUIEnvironmentLoadGUIByPath(env, path(3, file.c_str()), handle(a)));
	EXPECT_EQ(a->getChildList().size(), 2u);  // its own modal screen and the loaded one
	// The file has to go first, since rmdir removes empty directories only.
	std::remove(file.c_str());
	rmdir(folder.data());

	GUIEnvironmentDrawAll(env);
	EXPECT_GE(a->Draws, 1);
	// Ends the elements under the root, so a, b and modal are not used after this.
	GUIEnvironmentClear(env);
	EXPECT_TRUE(rootElement()->getChildList().empty());
}

// Sends distinct values through each skin and font call. The recording skin and font show the
// order in which they arrive, the engine's own skin and bitmap font show real results.
TEST_F(GuiFamilies, SkinAndFontArgumentsArriveInOrder)
{
	CRecordingSkin* recorder = new CRecordingSkin;
	QelGUISkin* skin = reinterpret_cast<QelGUISkin*>(static_cast<gui::IGUISkin*>(recorder));
	QelGUIElement* e = root;
	// The clip differs from zero in its left edge alone, because that is the part the recorder
	// writes down.
	const QelRecti r = R(1, 2, 30, 40), clip = R(7, 0, 0, 0);
	// Starts at zero, so the values checked later must have been written by the skin.
	QelRecti client = R(0, 0, 0, 0);
	GUISkinDraw3DButtonPaneStandard(skin, e, &r, &clip);
	GUISkinDraw3DButtonPanePressed(skin, e, &r, nullptr);
	GUISkinDraw3DSunkenPane(skin, e, 0x11223344u, true, false, &r, &clip);
	const QelRecti bar = GUISkinDraw3DWindowBackground(skin, e, true, 0x55667788u, &r, nullptr, &client);
	GUISkinDraw3DMenuPane(skin, e, &r, &clip);
	GUISkinDraw3DToolBar(skin, e, &r, nullptr);
	GUISkinDraw3DTabButton(skin, e, true, &r, &clip, QEL_EGUIA_LOWERRIGHT);
	GUISkinDraw3DTabBody(skin, e, true, false, &r, nullptr, 17, QEL_EGUIA_UPPERLEFT);
	const QelVector2di at = {5, 6};
	GUISkinDrawIcon(skin, e, QEL_EGDI_EXPAND, &at, 100, 250, true, &clip);
	GUISkinDraw2DRectangle(skin, e, 0x0A0B0C0Du, &r, &clip);
	// Compares the whole list at once, so a missing, extra or reordered call fails as well.
	EXPECT_EQ(recorder->Calls, (std::vector<std::string>{
		"standard 1,2,30,40 clip=7 0 0 0",
		"pressed 1,2,30,40 clip=none 0 0 0",
		"sunken 1,2,30,40 clip=7 287454020 1 0",
		"window 1,2,30,40 clip=none 1 1432778632 1",
		"menu 1,2,30,40 clip=7 0 0 0",
		"toolbar 1,2,30,40 clip=none 0 0 0",
		"tabbutton 1,2,30,40 clip=7 1 1 0",
		"tabbody 1,2,30,40 clip=none 10 17 0",
		"icon 5,6,19,1 clip=7 100 250 1",
		"rect 1,2,30,40 clip=7 168496141 0 0",
	}));
	EXPECT_TRUE(same(bar, R(9, 8, 7, 6)));
	EXPECT_TRUE(same(client, R(1, 2, 3, 4)));
	EXPECT_EQ(GUISkinGetType(skin), QEL_EGST_TAVRINE);
	GUISkinDrop(&skin);

	// The engine's skin: tables round-trip, out-of-range indices give the documented answers.
	QelGUISkin* real = GUIEnvironmentGetSkin(env);
	GUISkinSetColor(real, QEL_EGDC_TOOLTIP, 0x01020304u);
	EXPECT_EQ(GUISkinGetColor(real, QEL_EGDC_TOOLTIP), 0x01020304u);
	// The neighbouring entry must not change, which would reveal an index that is off by one.
	EXPECT_NE(GUISkinGetColor(real, QEL_EGDC_TOOLTIP_BACKGROUND), 0x01020304u);
	GUISkinSetSize(real, QEL_EGDS_BUTTON_HEIGHT, 33);
	EXPECT_EQ(GUISkinGetSize(real, QEL_EGDS_BUTTON_HEIGHT), 33);
	EXPECT_EQ(GUISkinGetSize(real, QEL_EGDS_BUTTON_WIDTH), 80);
	GUISkinSetDefaultText(real, QEL_EGDT_MSG_BOX_NO, L"Nein");
	EXPECT_STREQ(GUISkinGetDefaultText(real, QEL_EGDT_MSG_BOX_NO), L"Nein");
	EXPECT_STREQ(GUISkinGetDefaultText(real, QEL_EGDT_MSG_BOX_YES), L"Yes");
	GUISkinSetIcon(real, QEL_EGDI_FILE, 999u);
	EXPECT_EQ(GUISkinGetIcon(real, QEL_EGDI_FILE), 999u);
	EXPECT_EQ(GUISkinGetIcon(real, QEL_EGDI_DIRECTORY), 246u);
	CRecordingFont* font = new CRecordingFont;
	QelGUIFont* fontHandle = reinterpret_cast<QelGUIFont*>(static_cast<gui::IGUIFont*>(font));
	GUISkinSetFont(real, fontHandle, QEL_EGDF_MENU);
	EXPECT_EQ(GUISkinGetFont(real, QEL_EGDF_MENU), fontHandle);
	// The font was set for menus alone, so the window entry still gives the built-in font.
	EXPECT_EQ(GUISkinGetFont(real, QEL_EGDF_WINDOW), GUIEnvironmentGetBuiltInFont(env));
	QelGUISpriteBank* bank = GUIEnvironmentAddEmptySpriteBankByPath(env, path(0, "icons"));
	GUISkinSetSpriteBank(real, bank);
	EXPECT_EQ(GUISkinGetSpriteBank(real), bank);

	// Fonts: the recording one shows the argument order, the built-in one real metrics.
	alignas(8) char textMemory[64];
	// Builds an engine string inside the buffer. It is not freed with the buffer, so it needs the
	// explicit destroy below.
	const QelStringw* text = getstringw(textMemory, L"drawn");
	const QelRecti box = R(4, 5, 60, 70);
	GUIFontDraw(fontHandle, text, &box, 0xFEDCBA98u, true, false, &clip);
	// Ended before the checks on purpose of order: the recording font holds its own copy of the
	// text.
	destroy(reinterpret_cast<core::stringw*>(textMemory));
	EXPECT_EQ(font->Text, L"drawn");
	EXPECT_EQ(font->Position, core::recti(4, 5, 60, 70));
	EXPECT_EQ(font->Color, 0xFEDCBA98u);
	EXPECT_TRUE(font->HCenter);
	EXPECT_FALSE(font->VCenter);
	EXPECT_TRUE(font->HasClip);
	const QelDimension2du d = GUIFontGetDimension(fontHandle, L"x");
	EXPECT_EQ(d.Width, 3u);
	EXPECT_EQ(d.Height, 5u);
	EXPECT_EQ(GUIFontGetCharacterFromPos(fontHandle, L"x", 21), 42);
	GUIFontSetKerningWidth(fontHandle, 6);
	GUIFontSetKerningHeight(fontHandle, 8);
	EXPECT_EQ(font->KerningWidth, 6);
	EXPECT_EQ(GUIFontGetKerningHeight(fontHandle), 8);
	const wchar_t p = L'p', q = L'q';
	// The two characters are passed by pointer, and the packed result shows that the first stayed
	// first.
	EXPECT_EQ(GUIFontGetKerningWidth(fontHandle, &p, &q), L'p' * 1000 + L'q');
	GUIFontSetInvisibleCharacters(fontHandle, L" _");
	EXPECT_EQ(font->Invisible, L" _");
	// The recording font does not set a type of its own, so this is what the interface answers by
	// default.
	EXPECT_EQ(GUIFontGetType(fontHandle), QEL_EGFT_CUSTOM);
	// Gives back the test's own reference; the font is still set in the engine's skin.
	font->drop();

	QelGUIFontBitmap* bitmap = reinterpret_cast<QelGUIFontBitmap*>(GUIEnvironmentGetBuiltInFont(env));
	EXPECT_EQ(GUIFontBitmapgetType(bitmap), QEL_EGFT_BITMAP);
	EXPECT_EQ(GUIFontGetType(qelGUIFontBitmapAsGUIFont(bitmap)), QEL_EGFT_BITMAP);
	const wchar_t a = L'A';
	// Sprites are numbered from the space character, code 32, so A (65) is sprite 33.
	EXPECT_EQ(GUIFontBitmapGetSpriteNoFromChar(bitmap, &a), (uint32_t)(L'A' - 32));
	EXPECT_EQ(GUIFontBitmapGetKerningWidth(bitmap, &a, &a), 0);
	EXPECT_NE(GUIFontBitmapGetSpriteBank(bitmap), nullptr);
	// The widest line counts: \"AB\" is 2 * 6 = 12. The height below is two lines of 7.
	EXPECT_EQ(GUIFontGetDimension(qelGUIFontBitmapAsGUIFont(bitmap), L"AB\nC").Width, 12u);  // 6 per letter
	EXPECT_EQ(GUIFontGetDimension(qelGUIFontBitmapAsGUIFont(bitmap), L"AB\nC").Height, 14u);
	// Pixel 8 falls in the second letter, which covers 6 to 11, so the index is 1.
	EXPECT_EQ(GUIFontGetCharacterFromPos(qelGUIFontBitmapAsGUIFont(bitmap), L"ABC", 8), 1);
}
