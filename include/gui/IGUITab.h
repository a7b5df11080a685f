// One page of a tab control: an element whose children show while its tab is active.
#ifndef QEL_I_GUI_TAB_H_INCLUDED
#define QEL_I_GUI_TAB_H_INCLUDED

#include "gui/IGUIElement.h"
#include "video/SColor.h"

namespace qel
{
namespace gui
{

//! One page of a tab control; its caption is the tab button's text.
class IGUITab : public IGUIElement
{
public:
	IGUITab(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_TAB, environment, parent, id, rectangle)
	{
	}

	//! The tab's index in its tab control, or -1 outside one.
	virtual s32 getNumber() const = 0;
	//! Fill the page with the background colour.
	virtual void setDrawBackground(bool draw = true) = 0;
	virtual void setBackgroundColor(video::SColor c) = 0;
	virtual bool isDrawingBackground() const = 0;
	virtual video::SColor getBackgroundColor() const = 0;
	//! The colour of the tab button's text; setting it overrides the skin's.
	virtual void setTextColor(video::SColor c) = 0;
	virtual video::SColor getTextColor() const = 0;
};

} // end namespace gui
} // end namespace qel

#endif
