// A screen covering its parent that keeps the focus among its children (behind modal windows).
#ifndef QEL_C_GUI_MODAL_SCREEN_H_INCLUDED
#define QEL_C_GUI_MODAL_SCREEN_H_INCLUDED

#include "gui/IGUIElement.h"

namespace qel
{
namespace gui
{

class CGUIModalScreen : public IGUIElement
{
public:
	CGUIModalScreen(IGUIEnvironment* environment, IGUIElement* parent, s32 id);

	bool OnEvent(const SEvent& event) override;
	void updateAbsolutePosition() override;
	bool isPointInside(const core::position2di& point) const override;
	void addChild(IGUIElement* child) override;
	void removeChild(IGUIElement* child) override;
	void draw() override;
	bool isVisible() const override;

private:
	//! Whether an element may hold the focus while this screen is up.
	bool canTakeFocus(IGUIElement* target) const;
	//! Gives the focus to the first child, or to the screen itself without children.
	void focusFirstChild();
	void startBlinking();

	u32 MouseDownTime;
	bool Blinking;
};

} // end namespace gui
} // end namespace qel

#endif
