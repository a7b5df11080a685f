// The tool bar control: a strip along the top of its parent (below a menu bar) holding buttons.
#ifndef QEL_C_GUI_TOOL_BAR_H_INCLUDED
#define QEL_C_GUI_TOOL_BAR_H_INCLUDED

#include "gui/IGUIToolBar.h"

namespace qel
{
namespace gui
{

class CGUIToolBar : public IGUIToolBar
{
public:
	CGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

	bool OnEvent(const SEvent& event) override;
	void draw() override;

	IGUIButton* addButton(s32 id = -1, const wchar_t* text = 0, const wchar_t* tooltiptext = 0,
		video::ITexture* img = 0, video::ITexture* pressedimg = 0, bool isPushButton = false,
		bool useAlphaChannel = false) override;
};

} // end namespace gui
} // end namespace qel

#endif
