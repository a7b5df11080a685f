// A page of a tab control.
#ifndef QEL_C_GUI_TAB_H_INCLUDED
#define QEL_C_GUI_TAB_H_INCLUDED

#include "gui/IGUITab.h"

namespace qel
{
namespace gui
{

// Keeps one page's number, colours and background switch, and paints the background behind its
// child controls when that switch is on. The tab control holding the page assigns the number and
// decides which page is visible. The text colour follows the skin until a caller sets one.
class CGUITab : public IGUITab
{
public:
	CGUITab(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

	void draw() override;

	s32 getNumber() const override { return Number; }
	void setDrawBackground(bool draw = true) override { DrawBackground = draw; }
	void setBackgroundColor(video::SColor c) override { BackColor = c; }
	bool isDrawingBackground() const override { return DrawBackground; }
	video::SColor getBackgroundColor() const override { return BackColor; }
	void setTextColor(video::SColor c) override;
	video::SColor getTextColor() const override;

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	//! Set by the tab control that holds the tab.
	void setNumber(s32 n) { Number = n; }

private:
	// Place in the tab control's list, or -1 while the tab is in none.
	s32 Number;
	video::SColor BackColor;
	video::SColor TextColor;
	bool OverrideTextColorEnabled;
	bool DrawBackground;
};

} // end namespace gui
} // end namespace qel

#endif
