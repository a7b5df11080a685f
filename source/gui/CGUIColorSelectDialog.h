// The colour-select dialog: a draggable window with a row per channel (red, green, blue, alpha,
// hue, saturation, luminance), each a scroll bar and a spin box, a preview, OK and cancel.
#ifndef QEL_C_GUI_COLOR_SELECT_DIALOG_H_INCLUDED
#define QEL_C_GUI_COLOR_SELECT_DIALOG_H_INCLUDED

#include "gui/IGUIColorSelectDialog.h"

namespace qel
{
namespace gui
{
class IGUIButton;
class IGUIScrollBar;
class IGUISpinBox;
class IGUIStaticText;

class CGUIColorSelectDialog : public IGUIColorSelectDialog
{
public:
	//! The channels in row order.
	enum EChannel
	{
		ECH_RED = 0,
		ECH_GREEN,
		ECH_BLUE,
		ECH_ALPHA,
		ECH_HUE,
		ECH_SATURATION,
		ECH_LUMINANCE,
		ECH_COUNT
	};

	//! A dialog of a fixed size centred in parent.
	CGUIColorSelectDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent, s32 id);
	~CGUIColorSelectDialog() override;

	bool OnEvent(const SEvent& event) override;
	void draw() override;

	video::SColor getColor() const override { return Color; }
	void setColor(video::SColor color) override;

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	//! A channel's value (0 to 255; hue 0 to 360; saturation and luminance 0 to 100).
	s32 getChannel(EChannel channel) const;
	IGUIScrollBar* getScrollBar(EChannel channel) const { return Bars[channel]; }
	IGUISpinBox* getSpinBox(EChannel channel) const { return Spins[channel]; }
	IGUIButton* getOkButton() const { return OkButton; }
	IGUIButton* getCancelButton() const { return CancelButton; }
	IGUIButton* getCloseButton() const { return CloseButton; }
	//! Where the chosen colour is shown, relative to the dialog.
	core::rect<s32> getPreviewRect() const;

private:
	//! A channel changed by one of its fields; the others follow.
	void changeChannel(s32 channel, s32 value, IGUIElement* source);
	//! Shows the colour in every field but source.
	void refreshFields(IGUIElement* source);
	//! Hides the dialog, tells the parent and removes the dialog.
	void finish(EGUIEventType kind);

	IGUIStaticText* Labels[ECH_COUNT];
	IGUIScrollBar* Bars[ECH_COUNT];
	IGUISpinBox* Spins[ECH_COUNT];
	IGUIButton* OkButton;
	IGUIButton* CancelButton;
	IGUIButton* CloseButton;
	video::SColor Color;
	//! Kept apart from the colour, so a grey keeps its hue while the rows are moved.
	f32 Hue, Saturation, Luminance;
	core::position2di DragStart;
	bool Dragging;
};

} // end namespace gui
} // end namespace qel

#endif
