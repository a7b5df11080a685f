// A spin box: a number in an edit box with up and down buttons, held within a range.
#ifndef QEL_I_GUI_SPIN_BOX_H_INCLUDED
#define QEL_I_GUI_SPIN_BOX_H_INCLUDED

#include "gui/IGUIElement.h"

namespace qel
{
namespace gui
{
class IGUIEditBox;

class IGUISpinBox : public IGUIElement
{
public:
	IGUISpinBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_SPIN_BOX, environment, parent, id, rectangle)
	{
	}

	//! The edit box the number is typed in (a sub-element).
	virtual IGUIEditBox* getEditBox() const = 0;
	virtual void setValue(f32 val) = 0;
	//! The edit box's text read as a number (0 without text).
	virtual f32 getValue() const = 0;
	//! The range; reversed limits are swapped.
	virtual void setRange(f32 min, f32 max) = 0;
	virtual f32 getMin() const = 0;
	virtual f32 getMax() const = 0;
	virtual void setStepSize(f32 step = 1.f) = 0;
	//! Digits after the point; -1 shows the number in the default format.
	virtual void setDecimalPlaces(s32 places) = 0;
	virtual f32 getStepSize() const = 0;
};

} // end namespace gui
} // end namespace qel

#endif
