// The tool bar control.
#include "gui/CGUIToolBar.h"
#include "gui/CGUIButton.h"
#include "gui/IGUIFont.h"
#include "gui/guiControls.h"
#include "video/ITexture.h"

namespace qel
{
namespace gui
{
namespace
{
//! Gap between buttons, their top, and what a button adds around its image or text.
const s32 Gap = 3;
const s32 ButtonTop = 2;
const core::dimension2di ButtonPadding(8, 6);
} // end anonymous namespace

CGUIToolBar::CGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle)
	: IGUIToolBar(environment, parent, id, rectangle)
{
	setDebugName("CGUIToolBar");
	// Along the top of the parent, below the menu bars and tool bars already there.
	s32 y = 0;
	s32 width = rectangle.getWidth();
	if (Parent)
	{
		width = Parent->getAbsolutePosition().getWidth();
		for (IGUIElement* child : Parent->getChildList())
			if (child != this && (child->hasType(EGUIET_MENU) || child->hasType(EGUIET_TOOL_BAR)))
				y = core::max_(y, child->getRelativePosition().LowerRightCorner.Y);
	}
	IGUISkin* skin = skinOf(Environment);
	IGUIFont* font = skin ? skin->getFont(EGDF_BUTTON) : 0;
	const s32 height = (font ? (s32)font->getDimension(L"A").Height : 10) + ButtonPadding.Height + 2 * ButtonTop;
	setRelativePosition(core::rect<s32>(0, y, core::max_(width, 1), y + height));
	setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
	setTabStop(false);
}

bool CGUIToolBar::OnEvent(const SEvent& event)
{
	// Presses on the bar between buttons go nowhere else.
	if (isEnabled() && event.type == EVENT_MOUSE && event.mouse.kind == MOUSE_LEFT_DOWN
		&& AbsoluteClippingRect.isPointInside(core::position2di(event.mouse.x, event.mouse.y)))
		return true;
	return IGUIToolBar::OnEvent(event);
}

void CGUIToolBar::draw()
{
	if (!IsVisible)
		return;
	if (IGUISkin* skin = skinOf(Environment))
		skin->draw3DToolBar(this, AbsoluteRect, &AbsoluteClippingRect);
	IGUIElement::draw();
}

IGUIButton* CGUIToolBar::addButton(s32 id, const wchar_t* text, const wchar_t* tooltiptext, video::ITexture* img,
	video::ITexture* pressedimg, bool isPushButton, bool useAlphaChannel)
{
	// Right of the buttons already on the bar.
	s32 x = 0;
	for (IGUIElement* child : Children)
		if (child->hasType(EGUIET_BUTTON))
			x = core::max_(x, child->getRelativePosition().LowerRightCorner.X);
	x += Gap;

	core::dimension2di size(0, 0);
	if (img)
		size = core::dimension2di((s32)core::min_(img->getSourceSize().Width, 0x7fffu),
			(s32)core::min_(img->getSourceSize().Height, 0x7fffu));
	size += ButtonPadding;
	IGUISkin* skin = skinOf(Environment);
	IGUIFont* font = skin ? skin->getFont(EGDF_BUTTON) : 0;
	if (font && text)
	{
		const core::dimension2du d = font->getDimension(text);
		size.Width = core::max_(size.Width, (s32)core::min_(d.Width, 0x7fffu) + ButtonPadding.Width);
		size.Height = core::max_(size.Height, (s32)core::min_(d.Height, 0x7fffu) + ButtonPadding.Height);
	}

	CGUIButton* button = new CGUIButton(Environment, this, id,
		core::rect<s32>(x, ButtonTop, x + size.Width, ButtonTop + size.Height), true);
	if (text)
		button->setText(text);
	if (tooltiptext)
		button->setToolTipText(tooltiptext);
	if (img)
		button->setImage(img);
	if (pressedimg)
		button->setPressedImage(pressedimg);
	button->setIsPushButton(isPushButton);
	button->setUseAlphaChannel(useAlphaChannel);

	// The bar grows to hold its tallest button.
	if (ButtonTop * 2 + size.Height > RelativeRect.getHeight())
	{
		core::rect<s32> r = DesiredRect;
		r.LowerRightCorner.Y = r.UpperLeftCorner.Y + ButtonTop * 2 + size.Height;
		setRelativePosition(r);
	}
	button->drop();
	return button;
}

} // end namespace gui
} // end namespace qel
