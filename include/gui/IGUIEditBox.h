// A text field: single or multi-line, word wrap, selection, clipboard, password mode and a
// maximum length.
#ifndef QEL_I_GUI_EDIT_BOX_H_INCLUDED
#define QEL_I_GUI_EDIT_BOX_H_INCLUDED

#include "gui/IGUIElement.h"
#include "video/SColor.h"

namespace qel
{
namespace gui
{
class IGUIFont;

class IGUIEditBox : public IGUIElement
{
public:
	IGUIEditBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_EDIT_BOX, environment, parent, id, rectangle)
	{
	}

	//! A font of the box's own (held), or null for the skin's.
	virtual void setOverrideFont(IGUIFont* font = 0) = 0;
	virtual IGUIFont* getOverrideFont() const = 0;
	//! The override font, else the skin's default font, else null.
	virtual IGUIFont* getActiveFont() const = 0;

	//! Sets the text colour and enables it.
	virtual void setOverrideColor(video::SColor color) = 0;
	virtual video::SColor getOverrideColor() const = 0;
	virtual void enableOverrideColor(bool enable) = 0;
	virtual bool isOverrideColorEnabled() const = 0;

	virtual void setDrawBackground(bool draw) = 0;
	virtual void setDrawBorder(bool border) = 0;
	virtual void setTextAlignment(EGUIAlignment horizontal, EGUIAlignment vertical) = 0;

	virtual void setWordWrap(bool enable) = 0;
	virtual bool isWordWrapEnabled() const = 0;
	//! Return keys insert line breaks, and line feeds break lines.
	virtual void setMultiLine(bool enable) = 0;
	virtual bool isMultiLineEnabled() const = 0;
	//! Keep the cursor in view.
	virtual void setAutoScroll(bool enable) = 0;
	virtual bool isAutoScrollEnabled() const = 0;

	//! Shows each character as passwordChar; switches multi-line and word wrap off.
	virtual void setPasswordBox(bool passwordBox, wchar_t passwordChar = L'*') = 0;
	virtual bool isPasswordBox() const = 0;

	//! The size of all lines of the text.
	virtual core::dimension2du getTextDimension() = 0;

	//! The longest text; 0 is unlimited. A longer text is cut.
	virtual void setMax(u32 max) = 0;
	virtual u32 getMax() const = 0;
};

} // end namespace gui
} // end namespace qel

#endif
