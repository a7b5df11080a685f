// A scroll bar: a position between a minimum and a maximum, moved by its buttons, its slider,
// clicks in its tray, keys and the wheel.
#ifndef QEL_I_GUI_SCROLL_BAR_H_INCLUDED
#define QEL_I_GUI_SCROLL_BAR_H_INCLUDED

#include "gui/IGUIElement.h"

namespace qel
{
namespace gui
{

class IGUIScrollBar : public IGUIElement
{
public:
	IGUIScrollBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_SCROLL_BAR, environment, parent, id, rectangle)
	{
	}

	//! The largest position; lowers the minimum when needed.
	virtual void setMax(s32 max) = 0;
	virtual s32 getMax() const = 0;
	//! The smallest position; raises the maximum when needed.
	virtual void setMin(s32 min) = 0;
	virtual s32 getMin() const = 0;
	//! Step of the buttons, arrow keys and wheel; below 1 it is 10.
	virtual s32 getSmallStep() const = 0;
	virtual void setSmallStep(s32 step) = 0;
	//! Step of page keys and tray clicks; below 1 it is 50.
	virtual s32 getLargeStep() const = 0;
	virtual void setLargeStep(s32 step) = 0;
	//! The position, held within the range.
	virtual s32 getPos() const = 0;
	virtual void setPos(s32 pos) = 0;
};

} // end namespace gui
} // end namespace qel

#endif
