// A font that draws and measures wide text.
#ifndef QEL_I_GUI_FONT_H_INCLUDED
#define QEL_I_GUI_FONT_H_INCLUDED

#include "IReferenceCounted.h"
#include "core/dimension2d.h"
#include "core/qelString.h"
#include "core/rect.h"
#include "video/SColor.h"

namespace qel
{
namespace gui
{

//! Kinds of font.
enum EGUIFontType : s32
{
	EGFT_BITMAP = 0,
	EGFT_VECTOR,
	EGFT_OS,
	EGFT_CUSTOM
};

class IGUIFont : public virtual IReferenceCounted
{
public:
	//! Draws text into position, optionally centred each way and clipped.
	virtual void draw(const core::stringw& text, const core::rect<s32>& position, video::SColor color,
		bool hcenter = false, bool vcenter = false, const core::rect<s32>* clip = 0) = 0;

	//! Width and height the text takes.
	virtual core::dimension2du getDimension(const wchar_t* text) const = 0;

	//! Index of the character at a pixel offset from the text's start, or -1.
	virtual s32 getCharacterFromPos(const wchar_t* text, s32 pixelX) const = 0;

	//! The kind of font.
	virtual EGUIFontType getType() const { return EGFT_CUSTOM; }

	//! Extra advance after every glyph.
	virtual void setKerningWidth(s32 kerning) = 0;

	//! Extra line distance (stored only).
	virtual void setKerningHeight(s32 kerning) = 0;

	//! The advance between two letters beyond their widths.
	virtual s32 getKerningWidth(const wchar_t* thisLetter = 0, const wchar_t* previousLetter = 0) const = 0;

	//! The stored extra line distance.
	virtual s32 getKerningHeight() const = 0;

	//! Characters that advance the pen without being drawn.
	virtual void setInvisibleCharacters(const wchar_t* s) = 0;
};

} // end namespace gui
} // end namespace qel

#endif
