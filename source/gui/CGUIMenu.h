// The menu bar: the context menu's items in a row along the top of the parent, each opening its
// sub-menu below it.
#ifndef QEL_C_GUI_MENU_H_INCLUDED
#define QEL_C_GUI_MENU_H_INCLUDED

#include "gui/CGUIContextMenu.h"

namespace qel
{
namespace gui
{

class CGUIMenu : public CGUIContextMenu
{
public:
	CGUIMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

	bool OnEvent(const SEvent& event) override;
	void draw() override;
	core::rect<s32> getItemRect(u32 idx) const override;

protected:
	void recalculateSize() override;
	core::position2di subMenuPosition(u32 idx, const core::dimension2di& size) const override;
	bool handleKey(const SEvent& event) override;
};

} // end namespace gui
} // end namespace qel

#endif
