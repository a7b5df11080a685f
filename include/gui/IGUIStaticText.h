// A text label: optional border and background, alignment, word wrap, right-to-left breaking.
#ifndef QEL_I_GUI_STATIC_TEXT_H_INCLUDED
#define QEL_I_GUI_STATIC_TEXT_H_INCLUDED

#include "gui/IGUIElement.h"
#include "video/SColor.h"

namespace qel
{
namespace gui
{
class IGUIFont;

class IGUIStaticText : public IGUIElement
{
public:
	IGUIStaticText(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_STATIC_TEXT, environment, parent, id, rectangle)
	{
	}

	//! A font of the text's own (held), or null for the skin's.
	virtual void setOverrideFont(IGUIFont* font = 0) = 0;
	virtual IGUIFont* getOverrideFont() const = 0;
	//! The override font, else the skin's default font, else null.
	virtual IGUIFont* getActiveFont() const = 0;

	//! Sets the text colour and enables it.
	virtual void setOverrideColor(video::SColor color) = 0;
	virtual video::SColor getOverrideColor() const = 0;
	virtual void enableOverrideColor(bool enable) = 0;
	virtual bool isOverrideColorEnabled() const = 0;

	//! Sets the background colour (used instead of the skin's face colour) and enables drawing it.
	virtual void setBackgroundColor(video::SColor color) = 0;
	virtual void setDrawBackground(bool draw) = 0;
	virtual video::SColor getBackgroundColor() const = 0;
	virtual bool isDrawBackgroundEnabled() const = 0;

	virtual void setDrawBorder(bool draw) = 0;
	virtual bool isDrawBorderEnabled() const = 0;

	virtual void setTextAlignment(EGUIAlignment horizontal, EGUIAlignment vertical) = 0;

	virtual void setWordWrap(bool enable) = 0;
	virtual bool isWordWrapEnabled() const = 0;

	//! Height of the text as drawn (all lines with word wrap).
	virtual s32 getTextHeight() const = 0;
	//! Width of the widest line.
	virtual s32 getTextWidth() const = 0;

	//! Clip the text to the element's visible rectangle.
	virtual void setTextRestrainedInside(bool restrainedInside) = 0;
	virtual bool isTextRestrainedInside() const = 0;

	//! Break lines from the text's end, so the last line is the full one.
	virtual void setRightToLeft(bool rtl) = 0;
	virtual bool isRightToLeft() const = 0;
};

} // end namespace gui
} // end namespace qel

#endif
