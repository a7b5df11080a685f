// The check box control.
#ifndef QEL_C_GUI_CHECK_BOX_H_INCLUDED
#define QEL_C_GUI_CHECK_BOX_H_INCLUDED

#include "gui/IGUICheckBox.h"

namespace qel
{
namespace gui
{

class CGUICheckBox : public IGUICheckBox
{
public:
	CGUICheckBox(bool checked, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
		const core::rect<s32>& rectangle);

	bool OnEvent(const SEvent& event) override;
	void draw() override;
	void setChecked(bool checked) override { Checked = checked; }
	bool isChecked() const override { return Checked; }

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	//! Whether the box shows pressed (a click or key is in progress).
	bool isPressed() const { return Pressed; }

private:
	//! Ends a press; inside (and with a parent) the box toggles and tells its parent.
	void release(bool wasPressed, bool inside);

	u32 CheckTime;
	bool Pressed;
	bool Checked;
};

} // end namespace gui
} // end namespace qel

#endif
