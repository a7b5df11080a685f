// The tool tip element.
#include "gui/CGUIToolTip.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"

namespace qel
{
namespace gui
{

CGUIToolTip::CGUIToolTip(IGUIEnvironment* environment, IGUIElement* parent, const wchar_t* text,
	const core::rect<s32>& r, IGUIFont* font, video::SColor textColor, video::SColor background)
	: IGUIElement(EGUIET_STATIC_TEXT, environment, parent, -1, r), Font(font), TextColor(textColor),
	  Background(background)
{
	setDebugName("CGUIToolTip");
	setSubElement(true);
	setText(text);
	if (Font)
		Font->grab();
}

CGUIToolTip::~CGUIToolTip()
{
	if (Font)
		Font->drop();
}

s32 CGUIToolTip::getTextHeight() const
{
	return Font ? (s32)Font->getDimension(Text.c_str()).Height : 0;
}

void CGUIToolTip::draw()
{
	IGUISkin* skin = Environment ? Environment->getSkin() : 0;
	if (!isVisible() || !skin)
		return;
	skin->draw2DRectangle(this, Background, AbsoluteRect, &AbsoluteClippingRect);
	skin->draw3DSunkenPane(this, Background, true, false, AbsoluteRect, &AbsoluteClippingRect);
	if (Font)
	{
		core::rect<s32> textRect = AbsoluteRect;
		textRect.UpperLeftCorner.X += skin->getSize(EGDS_TEXT_DISTANCE_X);
		Font->draw(Text, textRect, TextColor, false, true, &AbsoluteClippingRect);
	}
	IGUIElement::draw();
}

} // end namespace gui
} // end namespace qel
