// A page of a tab control.
#include "gui/CGUITab.h"
#include "gui/CGUITabControl.h"
#include "gui/guiControls.h"

namespace qel
{
namespace gui
{

CGUITab::CGUITab(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	: IGUITab(environment, parent, id, rectangle), Number(-1), BackColor(0, 0, 0, 0), TextColor(255, 0, 0, 0),
	  OverrideTextColorEnabled(false), DrawBackground(false)
{
	setDebugName("CGUITab");
	if (IGUISkin* skin = skinOf(environment))
	{
		BackColor = skin->getColor(EGDC_3D_FACE);
		TextColor = skin->getColor(EGDC_BUTTON_TEXT);
	}
	// a page holds controls: Tab moves among them, the page itself takes no focus by key
	setTabGroup(true);
}

void CGUITab::setTextColor(video::SColor c)
{
	OverrideTextColorEnabled = true;
	TextColor = c;
}

video::SColor CGUITab::getTextColor() const
{
	if (OverrideTextColorEnabled)
		return TextColor;
	IGUISkin* skin = skinOf(Environment);
	return skin ? skin->getColor(EGDC_BUTTON_TEXT) : TextColor;
}

void CGUITab::draw()
{
	if (!IsVisible)
		return;
	IGUISkin* skin = skinOf(Environment);
	if (skin && DrawBackground)
		skin->draw2DRectangle(this, BackColor, AbsoluteRect, &AbsoluteClippingRect);
	IGUIElement::draw();
}

void CGUITab::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUITab::serializeAttributes(out, options);
	out->addInt("TabNumber", Number);
	out->addBool("DrawBackground", DrawBackground);
	out->addColor("BackColor", BackColor);
	out->addBool("OverrideTextColorEnabled", OverrideTextColorEnabled);
	out->addColor("TextColor", TextColor);
}

void CGUITab::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUITab::deserializeAttributes(in, options);
	DrawBackground = in->getAttributeAsBool("DrawBackground");
	BackColor = in->getAttributeAsColor("BackColor");
	OverrideTextColorEnabled = in->getAttributeAsBool("OverrideTextColorEnabled");
	TextColor = in->getAttributeAsColor("TextColor");
	// "TabNumber" is not read: a tab's number is its place in its control, which files keep
	// by the order of the tabs. Which page shows is the control's to say, not the file's.
	if (CGUITabControl* control = dynamic_cast<CGUITabControl*>(Parent))
		control->showActive();
}

} // end namespace gui
} // end namespace qel
