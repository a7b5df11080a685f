// A bar of buttons along the top of its parent.
#ifndef QEL_I_GUI_TOOL_BAR_H_INCLUDED
#define QEL_I_GUI_TOOL_BAR_H_INCLUDED

#include "gui/IGUIElement.h"

namespace qel
{
namespace video
{
class ITexture;
}
namespace gui
{
class IGUIButton;

class IGUIToolBar : public IGUIElement
{
public:
	IGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_TOOL_BAR, environment, parent, id, rectangle)
	{
	}

	//! Appends a button right of the others, sized to its image or its text; the bar owns it.
	virtual IGUIButton* addButton(s32 id = -1, const wchar_t* text = 0, const wchar_t* tooltiptext = 0,
		video::ITexture* img = 0, video::ITexture* pressedimg = 0, bool isPushButton = false,
		bool useAlphaChannel = false) = 0;
};

} // end namespace gui
} // end namespace qel

#endif
