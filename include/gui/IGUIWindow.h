// A window: a title bar with a caption and a close button, dragged with the mouse.
#ifndef QEL_I_GUI_WINDOW_H_INCLUDED
#define QEL_I_GUI_WINDOW_H_INCLUDED

#include "gui/IGUIElement.h"

namespace qel
{
namespace gui
{
class IGUIButton;

class IGUIWindow : public IGUIElement
{
public:
	IGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_WINDOW, environment, parent, id, rectangle)
	{
	}

	//! The title bar's buttons (sub-elements of the window).
	virtual IGUIButton* getCloseButton() const = 0;
	virtual IGUIButton* getMinimizeButton() const = 0;
	virtual IGUIButton* getMaximizeButton() const = 0;
	virtual bool isDraggable() const = 0;
	virtual void setDraggable(bool draggable) = 0;
	//! Without a background nothing of the window itself is drawn.
	virtual void setDrawBackground(bool draw) = 0;
	virtual bool getDrawBackground() const = 0;
	virtual void setDrawTitlebar(bool draw) = 0;
	virtual bool getDrawTitlebar() const = 0;
	//! The part inside the frame and below the title bar, relative to the window.
	virtual core::rect<s32> getClientRect() const = 0;
};

} // end namespace gui
} // end namespace qel

#endif
