// A font whose glyphs are sprites of a sprite bank.
#ifndef QEL_I_GUI_FONT_BITMAP_H_INCLUDED
#define QEL_I_GUI_FONT_BITMAP_H_INCLUDED

#include "gui/IGUIFont.h"

namespace qel
{
namespace gui
{
class IGUISpriteBank;

class IGUIFontBitmap : public IGUIFont
{
public:
	EGUIFontType getType() const override { return EGFT_BITMAP; }

	//! The bank holding the glyphs.
	virtual IGUISpriteBank* getSpriteBank() const = 0;

	//! The sprite that draws a character.
	virtual u32 getSpriteNoFromChar(const wchar_t* c) const = 0;

	s32 getKerningWidth(const wchar_t* thisLetter = 0, const wchar_t* previousLetter = 0) const override = 0;
};

} // end namespace gui
} // end namespace qel

#endif
