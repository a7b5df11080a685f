// A colour-select dialog: a window with red, green, blue, alpha, hue, saturation and luminance
// fields; OK sends GUI_FILE_SELECTED and cancel GUI_FILE_DIALOG_CANCELLED to the parent.
#ifndef QEL_I_GUI_COLOR_SELECT_DIALOG_H_INCLUDED
#define QEL_I_GUI_COLOR_SELECT_DIALOG_H_INCLUDED

#include "gui/IGUIElement.h"
#include "video/SColor.h"

namespace qel
{
namespace gui
{

class IGUIColorSelectDialog : public IGUIElement
{
public:
	IGUIColorSelectDialog(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
		const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_COLOR_SELECT_DIALOG, environment, parent, id, rectangle)
	{
	}

	//! The colour the fields show.
	virtual video::SColor getColor() const = 0;
	virtual void setColor(video::SColor color) = 0;
};

} // end namespace gui
} // end namespace qel

#endif
