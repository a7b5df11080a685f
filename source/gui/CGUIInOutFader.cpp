// The fader.
#include "gui/CGUIInOutFader.h"
#include "gui/guiControls.h"
#include "os/qelClock.h"
#include "video/IVideoDriver.h"

namespace qel
{
namespace gui
{

CGUIInOutFader::CGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle)
	: IGUIInOutFader(environment, parent, id, rectangle), StartTime(0), EndTime(0), Action(EFA_NOTHING)
{
	setDebugName("CGUIInOutFader");
	setColor(video::SColor(0, 0, 0, 0));
}

void CGUIInOutFader::setColor(video::SColor color)
{
	video::SColor opaque = color, transparent = color;
	opaque.setAlpha(255);
	transparent.setAlpha(0);
	setColor(opaque, transparent);
}

void CGUIInOutFader::setColor(video::SColor source, video::SColor dest)
{
	Color[0] = source;
	Color[1] = dest;
	deriveColors();
}

void CGUIInOutFader::deriveColors()
{
	// drawing goes from FullColor at the start to TransColor at the end
	const bool out = Action == EFA_FADE_OUT;
	FullColor = Color[out ? 1 : 0];
	TransColor = Color[out ? 0 : 1];
}

void CGUIInOutFader::start(EFadeAction action, u32 time)
{
	StartTime = os::Clock::getTime();
	// a time past the clock's range ends at its last millisecond
	EndTime = time > 0xFFFFFFFFu - StartTime ? 0xFFFFFFFFu : StartTime + time;
	Action = action;
	deriveColors();
}

void CGUIInOutFader::fadeIn(u32 time)
{
	start(EFA_FADE_IN, time);
}

void CGUIInOutFader::fadeOut(u32 time)
{
	start(EFA_FADE_OUT, time);
}

bool CGUIInOutFader::isReady() const
{
	return EndTime < os::Clock::getTime();
}

bool CGUIInOutFader::isPointInside(const core::position2di& point) const
{
	return Action != EFA_NOTHING && IGUIInOutFader::isPointInside(point);
}

void CGUIInOutFader::draw()
{
	if (!IsVisible)
		return;
	const u32 now = os::Clock::getTime();
	if (Action == EFA_FADE_IN && now > EndTime)
		Action = EFA_NOTHING;
	video::IVideoDriver* driver = Environment ? Environment->getVideoDriver() : 0;
	if (driver && Action != EFA_NOTHING)
	{
		// d runs from 1 at the start to 0 at the end; a zero-length fade is at its end at once
		f32 d = 0.f;
		if (now < EndTime && EndTime > StartTime)
			d = (f32)(EndTime - now) / (f32)(EndTime - StartTime);
		driver->draw2DRectangle(FullColor.getInterpolated(TransColor, d), AbsoluteRect, &AbsoluteClippingRect);
	}
	IGUIElement::draw();
}

void CGUIInOutFader::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIInOutFader::serializeAttributes(out, options);
	out->addColor("FullColor", FullColor);
	out->addColor("TransColor", TransColor);
}

void CGUIInOutFader::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIInOutFader::deserializeAttributes(in, options);
	FullColor = in->getAttributeAsColor("FullColor");
	TransColor = in->getAttributeAsColor("TransColor");
	// a loaded fader rests; its pair is the one that fades from the full to the clear colour
	Action = EFA_NOTHING;
	Color[0] = FullColor;
	Color[1] = TransColor;
}

} // end namespace gui
} // end namespace qel
