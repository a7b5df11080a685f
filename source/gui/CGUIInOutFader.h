// The fader: fills its rectangle with a colour that fades in or out over a time.
#ifndef QEL_C_GUI_IN_OUT_FADER_H_INCLUDED
#define QEL_C_GUI_IN_OUT_FADER_H_INCLUDED

#include "gui/IGUIInOutFader.h"

namespace qel
{
namespace gui
{

class CGUIInOutFader : public IGUIInOutFader
{
public:
	CGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

	void draw() override;
	//! Only a fader that covers something catches the mouse.
	bool isPointInside(const core::position2di& point) const override;
	video::SColor getColor() const override { return Color[1]; }
	void setColor(video::SColor color) override;
	void setColor(video::SColor source, video::SColor dest) override;
	void fadeIn(u32 time) override;
	void fadeOut(u32 time) override;
	bool isReady() const override;

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
	enum EFadeAction
	{
		EFA_NOTHING = 0,
		EFA_FADE_IN,
		EFA_FADE_OUT
	};
	void start(EFadeAction action, u32 time);
	void deriveColors();

	u32 StartTime;
	u32 EndTime;
	EFadeAction Action;
	video::SColor Color[2];
	video::SColor FullColor;
	video::SColor TransColor;
};

} // end namespace gui
} // end namespace qel

#endif
