// The scroll bar control.
#ifndef QEL_C_GUI_SCROLL_BAR_H_INCLUDED
#define QEL_C_GUI_SCROLL_BAR_H_INCLUDED

#include "gui/IGUIScrollBar.h"
#include "video/SColor.h"

namespace qel
{
namespace gui
{
class IGUIButton;

class CGUIScrollBar : public IGUIScrollBar
{
public:
	CGUIScrollBar(bool horizontal, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
		const core::rect<s32>& rectangle, bool noClip = false);
	~CGUIScrollBar() override;

	//! A scroll bar that is part of its parent (a list, table or tree): hidden until its parent
	//! needs it, never a tab stop, at 0. The parent holds the reference returned.
	static CGUIScrollBar* createInner(bool horizontal, IGUIEnvironment* environment, IGUIElement* parent,
		const core::rect<s32>& rectangle);

	bool OnEvent(const SEvent& event) override;
	void draw() override;
	void OnPostRender(u32 timeMs) override;
	void updateAbsolutePosition() override;
	void setEnabled(bool enabled) override;

	void setMax(s32 max) override;
	s32 getMax() const override { return Max; }
	void setMin(s32 min) override;
	s32 getMin() const override { return Min; }
	s32 getSmallStep() const override { return SmallStep; }
	void setSmallStep(s32 step) override { SmallStep = step < 1 ? 10 : step; }
	s32 getLargeStep() const override { return LargeStep; }
	void setLargeStep(s32 step) override { LargeStep = step < 1 ? 50 : step; }
	s32 getPos() const override { return Pos; }
	void setPos(s32 pos) override;

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	//! The sub-element buttons at the start and the end.
	IGUIButton* getUpButton() const { return UpButton; }
	IGUIButton* getDownButton() const { return DownButton; }
	//! Where the slider is drawn, on the screen.
	core::rect<s32> getSliderRect() const { return SliderRect; }

private:
	//! Places the buttons and gives them the icons in the current symbol colour.
	void refreshControls();
	void updateSliderRect();
	//! The position a mouse point stands for.
	s32 positionAt(const core::position2di& p) const;
	//! Moves to pos and tells the parent when it changed; true when it changed.
	bool moveTo(s32 pos);
	s32 thickness() const;
	s32 length() const;

	IGUIButton* UpButton;
	IGUIButton* DownButton;
	core::rect<s32> SliderRect;
	bool Dragging;
	bool Horizontal;
	bool DraggedBySlider;
	bool TrayClick;
	s32 Pos;
	s32 DrawPos;
	s32 DrawHeight;
	s32 Min;
	s32 Max;
	s32 SmallStep;
	s32 LargeStep;
	s32 DesiredPos;
	u32 LastChange;
	video::SColor CurrentIconColor;
};

} // end namespace gui
} // end namespace qel

#endif
