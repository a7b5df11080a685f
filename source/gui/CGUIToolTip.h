// The environment's tool tip: a bordered text box on a filled background.
#ifndef QEL_C_GUI_TOOL_TIP_H_INCLUDED
#define QEL_C_GUI_TOOL_TIP_H_INCLUDED

#include "gui/IGUIElement.h"
#include "video/SColor.h"

namespace qel
{
namespace gui
{
class IGUIFont;

class CGUIToolTip : public IGUIElement
{
public:
	CGUIToolTip(IGUIEnvironment* environment, IGUIElement* parent, const wchar_t* text, const core::rect<s32>& r,
		IGUIFont* font, video::SColor textColor, video::SColor background);
	~CGUIToolTip() override;

	void draw() override;

	//! Height of the text in the tool tip's font.
	s32 getTextHeight() const;

private:
	IGUIFont* Font;
	video::SColor TextColor;
	video::SColor Background;
};

} // end namespace gui
} // end namespace qel

#endif
