// The bitmap font: glyphs cut from a font image with marker pixels or described by an XML file,
// kept as sprites of a sprite bank and drawn in one batch.
#ifndef QEL_C_GUI_FONT_H_INCLUDED
#define QEL_C_GUI_FONT_H_INCLUDED

#include "gui/IGUIFontBitmap.h"
#include "core/qelArray.h"
#include "core/qelMap.h"
#include "core/qelString.h"
#include "io/IXMLReader.h"

namespace qel
{
namespace io
{
class IReadFile;
}
namespace video
{
class IImage;
class IVideoDriver;
}
namespace gui
{
class IGUIEnvironment;

class CGUIFont : public IGUIFontBitmap
{
public:
	//! A font whose glyphs go to the environment's sprite bank of that name (made when missing).
	CGUIFont(IGUIEnvironment* env, const io::path& filename);
	~CGUIFont() override;

	//! Loads the glyphs from an XML font description the reader stands in.
	bool load(io::IXMLReader* xml);
	//! Loads the glyphs from a font image.
	bool load(io::IReadFile* file);
	bool load(const io::path& filename);

	void draw(const core::stringw& text, const core::rect<s32>& position, video::SColor color, bool hcenter = false,
		bool vcenter = false, const core::rect<s32>* clip = 0) override;
	core::dimension2du getDimension(const wchar_t* text) const override;
	s32 getCharacterFromPos(const wchar_t* text, s32 pixelX) const override;
	EGUIFontType getType() const override { return EGFT_BITMAP; }
	void setKerningWidth(s32 kerning) override;
	void setKerningHeight(s32 kerning) override;
	s32 getKerningWidth(const wchar_t* thisLetter = 0, const wchar_t* previousLetter = 0) const override;
	s32 getKerningHeight() const override;
	void setInvisibleCharacters(const wchar_t* s) override;
	IGUISpriteBank* getSpriteBank() const override;
	u32 getSpriteNoFromChar(const wchar_t* c) const override;

	//! One glyph's metrics.
	struct SFontArea
	{
		s32 underhang;
		s32 overhang;
		s32 width;
		u32 spriteIndex;
	};

private:
	bool loadTexture(video::IImage* image, const io::path& name);
	//! Cuts glyphs at the marker pixels of a 16- or 32-bit image; the number of complete glyphs.
	template <class Pixel>
	s32 readPositions(video::IImage* image, Pixel alphaMask);
	u32 getAreaFromCharacter(wchar_t c) const;
	//! The area of a character, or null when the font has none.
	const SFontArea* areaOf(wchar_t c) const;
	//! Pen advance of one glyph.
	s64 advanceOf(wchar_t c) const;
	void setMaxHeight();

	core::array<SFontArea> Areas;
	core::map<wchar_t, s32> CharToArea;
	video::IVideoDriver* Driver;
	IGUISpriteBank* SpriteBank;
	IGUIEnvironment* Environment;
	u32 FallbackArea;
	s32 LineHeight;
	s32 KerningWidth;
	s32 KerningHeight;
	core::stringw InvisibleChars;
};

} // end namespace gui
} // end namespace qel

#endif
