// A check box: a box that toggles with clicks, with a caption right of it.
#ifndef QEL_I_GUI_CHECK_BOX_H_INCLUDED
#define QEL_I_GUI_CHECK_BOX_H_INCLUDED

#include "gui/IGUIElement.h"

namespace qel
{
namespace gui
{

class IGUICheckBox : public IGUIElement
{
public:
	IGUICheckBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_CHECK_BOX, environment, parent, id, rectangle)
	{
	}

	virtual void setChecked(bool checked) = 0;
	virtual bool isChecked() const = 0;
};

} // end namespace gui
} // end namespace qel

#endif
