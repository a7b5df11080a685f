// Each control kind drawn by the Tavrine rasteriser: it covers its rectangle, nothing outside
// it, and at a point its kind fills shows the colour the skin's own pane draws there.
#include "controlSupport.h"
#include "device/qelServices.h"
#include "gui/IGUIStaticText.h"
#include "gui/IGUIButton.h"
#include "gui/IGUICheckBox.h"
#include "gui/IGUIScrollBar.h"
#include "gui/IGUIEditBox.h"
#include "gui/IGUIListBox.h"
#include "gui/IGUIWindow.h"
#include "gui/IGUIImage.h"
#include "gui/IGUISpinBox.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::gui;

// Puts one control at a time on a 160 by 120 screen, in the same rectangle, and compares a pixel
// of it with the skin's own drawing. An entry gives the call that adds the control, a probe point
// and a reference drawing; checkKindsDrawIn runs the reference first, reads its colour at the
// probe, then draws the control in the same environment. A probe has to miss captions, frames and
// icons, and its reference colour may not be black, which counts as unlit.
TEST(GuiControlScreens, EachKindDrawsInItsRectangleWithTheSkinsColours)
{
	// 120 by 30 pixels with at least 20 pixels free on each side, so the two-pixel margin still
	// leaves screen on which stray drawing would be counted.
	const core::recti R(20, 30, 140, 60);
	guitest::TavrineScreen screen(core::dimension2du(160, 120));
	ASSERT_NE(screen.driver, nullptr);
	// The entries capture R by reference, which holds because they run within this call.
	screen.checkKindsDrawIn(R, {
		{"static text", [&](IGUIEnvironment* e) { return e->addStaticText(L"Hi", R, false, false, 0, -1, true); },
			{130, 50},
			[&](IGUISkin* s) { s->draw2DRectangle(0, s->getColor(EGDC_3D_FACE), R); }},
		{"button", [&](IGUIEnvironment* e) { return e->addButton(R, 0, -1, L"Go"); }, {30, 40},
			[&](IGUISkin* s) { s->draw3DButtonPaneStandard(0, R); }},
		{"scroll bar", [&](IGUIEnvironment* e) { return e->addScrollBar(true, R, 0); }, {95, 45},
			[&](IGUISkin* s) { s->draw2DRectangle(0, s->getColor(EGDC_SCROLLBAR), R); }},
		{"edit box", [&](IGUIEnvironment* e) { return e->addEditBox(L"text", R, true, 0); }, {130, 45},
			[&](IGUISkin* s) { s->draw2DRectangle(0, s->getColor(EGDC_EDITABLE), R); }},
		{"list box", [&](IGUIEnvironment* e) { return e->addListBox(R, 0, -1, true); }, {130, 50},
			[&](IGUISkin* s) { s->draw3DSunkenPane(0, s->getColor(EGDC_3D_HIGH_LIGHT), true, true, R); }},
		{"window", [&](IGUIEnvironment* e) { return e->addWindow(R, false, 0, 0); }, {80, 55},
			[&](IGUISkin* s) { s->draw3DWindowBackground(0, true, s->getColor(EGDC_INACTIVE_BORDER), R); }},
		{"image", [&](IGUIEnvironment* e) { return e->addImage(R); }, {80, 45},
			[&](IGUISkin* s) { s->draw2DRectangle(0, s->getColor(EGDC_3D_DARK_SHADOW), R); }},
		{"spin box", [&](IGUIEnvironment* e) { return e->addSpinBox(L"1", R, true, 0); }, {100, 45},
			[&](IGUISkin* s) { s->draw2DRectangle(0, s->getColor(EGDC_EDITABLE), R); }},
		{"check box", [&](IGUIEnvironment* e) { return e->addCheckBox(false, R, 0, -1, L"Box"); }, {R.UpperLeftCorner.X + 4, 45},
			[&](IGUISkin* s) { s->draw2DRectangle(0, s->getColor(EGDC_EDITABLE), R); }},
	});
}
