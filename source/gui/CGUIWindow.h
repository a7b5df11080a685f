// The window control.
#ifndef QEL_C_GUI_WINDOW_H_INCLUDED
#define QEL_C_GUI_WINDOW_H_INCLUDED

#include "gui/IGUIWindow.h"
#include "video/SColor.h"

namespace qel
{
namespace gui
{

// Describes a window element that answers events, draws itself and takes part in layout by
// overriding IGUIWindow. The getters hand out stored members and compute nothing, so whatever
// changes the layout or the flags has to keep those members current. ClientRect is such a cached
// result, and DragStart and Dragging carry a mouse drag from one event to the next, while
// IsDraggable is the lasting setting.
class CGUIWindow : public IGUIWindow
{
public:
	CGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
	~CGUIWindow() override;

	bool OnEvent(const SEvent& event) override;
	void draw() override;
	void updateAbsolutePosition() override;

	IGUIButton* getCloseButton() const override { return CloseButton; }
	IGUIButton* getMinimizeButton() const override { return MinButton; }
	// The maximize button is the one kept in RestoreButton; there is no separate member for it.
	IGUIButton* getMaximizeButton() const override { return RestoreButton; }
	bool isDraggable() const override { return IsDraggable; }
	void setDraggable(bool draggable) override;
	void setDrawBackground(bool draw) override;
	bool getDrawBackground() const override { return DrawBackground; }
	void setDrawTitlebar(bool draw) override;
	bool getDrawTitlebar() const override { return DrawTitlebar; }
	core::rect<s32> getClientRect() const override { return ClientRect; }

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	bool isActive() const { return IsActive; }

private:
	void refreshSprites();
	void updateClientRect();

	IGUIButton* CloseButton;
	IGUIButton* MinButton;
	IGUIButton* RestoreButton;
	core::rect<s32> ClientRect;
	video::SColor CurrentIconColor;
	core::position2di DragStart;
	bool Dragging, IsDraggable;
	bool DrawBackground;
	bool DrawTitlebar;
	bool IsActive;
};

} // end namespace gui
} // end namespace qel

#endif
