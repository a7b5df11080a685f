// The spin box control.
#ifndef QEL_C_GUI_SPIN_BOX_H_INCLUDED
#define QEL_C_GUI_SPIN_BOX_H_INCLUDED

#include "gui/IGUISpinBox.h"

namespace qel
{
namespace gui
{
class IGUIButton;

class CGUISpinBox : public IGUISpinBox
{
public:
	CGUISpinBox(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
		const core::rect<s32>& rectangle);
	~CGUISpinBox() override;

	bool OnEvent(const SEvent& event) override;
	void setText(const wchar_t* text) override;
	const wchar_t* getText() const override;

	IGUIEditBox* getEditBox() const override { return EditBox; }
	void setValue(f32 val) override;
	f32 getValue() const override;
	void setRange(f32 min, f32 max) override;
	f32 getMin() const override { return RangeMin; }
	f32 getMax() const override { return RangeMax; }
	void setStepSize(f32 step = 1.f) override { StepSize = step; }
	void setDecimalPlaces(s32 places) override;
	f32 getStepSize() const override { return StepSize; }

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	IGUIButton* getUpButton() const { return ButtonSpinUp; }
	IGUIButton* getDownButton() const { return ButtonSpinDown; }

private:
	//! Holds the value within the range (with a small tolerance).
	void verifyValueRange();
	//! A number formatted and read back, as the box would show it.
	f32 rounded(f32 value) const;

	IGUIEditBox* EditBox;
	IGUIButton* ButtonSpinUp;
	IGUIButton* ButtonSpinDown;
	f32 StepSize;
	f32 RangeMin;
	f32 RangeMax;
	core::stringw FormatString;
	s32 DecimalPlaces;
};

} // end namespace gui
} // end namespace qel

#endif
