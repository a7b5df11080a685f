// A fader: covers its rectangle with a colour that fades in or out over a time.
#ifndef QEL_I_GUI_IN_OUT_FADER_H_INCLUDED
#define QEL_I_GUI_IN_OUT_FADER_H_INCLUDED

#include "gui/IGUIElement.h"
#include "video/SColor.h"

namespace qel
{
namespace gui
{

class IGUIInOutFader : public IGUIElement
{
public:
	IGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_IN_OUT_FADER, environment, parent, id, rectangle)
	{
	}

	//! The destination colour.
	virtual video::SColor getColor() const = 0;
	//! Fades between color, opaque, and color, fully transparent.
	virtual void setColor(video::SColor color) = 0;
	//! Fades between source and dest.
	virtual void setColor(video::SColor source, video::SColor dest) = 0;
	//! Starts a fade-in (the cover goes away) of that many milliseconds.
	virtual void fadeIn(u32 time) = 0;
	//! Starts a fade-out (the cover comes) of that many milliseconds.
	virtual void fadeOut(u32 time) = 0;
	//! Whether the fade has ended.
	virtual bool isReady() const = 0;
};

} // end namespace gui
} // end namespace qel

#endif
