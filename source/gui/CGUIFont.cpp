// Loading, measuring and drawing bitmap fonts.
#include "gui/CGUIFont.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUISpriteBank.h"
#include "core/qelMath.h"
#include "io/IReadFile.h"
#include "os/qelLog.h"
#include "video/IImage.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

#include <cwchar>

namespace qel
{
namespace gui
{
namespace
{

//! Glyph offsets and rectangle corners from a file are kept within this many pixels, and a file
//! may name at most this many texture slots.
const s32 GlyphLimit = 1 << 16;
const s32 MaxTextureSlots = 256;

//! A line break at text[i]; a carriage return followed by a line feed counts once (i moves on).
bool lineBreak(const wchar_t* text, u32& i)
{
	if (text[i] == L'\r')
	{
		if (text[i + 1] == L'\n')
			++i;
		return true;
	}
	return text[i] == L'\n';
}

//! Four unsigned numbers separated by runs of spaces and commas; missing digits read as 0.
core::rect<s32> readRectangle(const wchar_t* text)
{
	s32 values[4] = {0, 0, 0, 0};
	const wchar_t* p = text;
	for (s32 n = 0; n < 4; ++n)
	{
		if (n > 0)
			while (*p == L' ' || *p == L',')
				++p;
		s64 v = 0;
		while (*p >= L'0' && *p <= L'9')
		{
			v = core::min_<s64>(v * 10 + (*p - L'0'), GlyphLimit);
			++p;
		}
		values[n] = (s32)v;
	}
	return core::rect<s32>(values[0], values[1], values[2], values[3]);
}

s32 clampGlyph(s32 v)
{
	return core::clamp(v, -GlyphLimit, GlyphLimit);
}

} // end anonymous namespace

CGUIFont::CGUIFont(IGUIEnvironment* env, const io::path& filename)
	: Driver(0), SpriteBank(0), Environment(env), FallbackArea(0), LineHeight(0), KerningWidth(0), KerningHeight(0)
{
	setDebugName("CGUIFont");
	if (Environment)
	{
		Driver = Environment->getVideoDriver();
		SpriteBank = Environment->getSpriteBank(filename);
		if (!SpriteBank)
			SpriteBank = Environment->addEmptySpriteBank(filename);
		if (SpriteBank)
			SpriteBank->grab();
	}
	if (Driver)
		Driver->grab();
	setInvisibleCharacters(L" ");
}

CGUIFont::~CGUIFont()
{
	if (Driver)
		Driver->drop();
	if (SpriteBank)
		SpriteBank->drop();
}

bool CGUIFont::load(io::IXMLReader* xml)
{
	if (!SpriteBank || !xml)
		return false;
	SpriteBank->clear();

	while (xml->readNext())
	{
		if (xml->getNodeType() != io::NODE_ELEMENT)
			continue;
		if (std::wcscmp(xml->getNodeName(), L"Texture") == 0)
		{
			const io::path fileName(xml->getAttributeValueOrEmpty(L"filename"));
			const s32 index = xml->getAttributeAsInt(L"index");
			const core::stringw alpha(xml->getAttributeValueOrEmpty(L"hasAlpha"));
			if (index < 0 || index >= MaxTextureSlots || !Driver)
			{
				os::log("Unable to load all textures in the font, aborting", LOG_ERROR);
				return false;
			}
			while ((u32)index >= SpriteBank->getTextureCount())
				SpriteBank->addTexture(0);

			const bool mipmaps = Driver->getTextureCreationFlag(video::TextureCreationFlag::CreateMipMaps);
			Driver->setTextureCreationFlag(video::TextureCreationFlag::CreateMipMaps, false);
			SpriteBank->setTexture((u32)index, Driver->getTextureFromPath(fileName));
			Driver->setTextureCreationFlag(video::TextureCreationFlag::CreateMipMaps, mipmaps);

			video::ITexture* texture = SpriteBank->getTexture((u32)index);
			if (!texture)
			{
				os::log("Unable to load all textures in the font, aborting", LOG_ERROR);
				return false;
			}
			if (alpha == L"false")
				Driver->makeColorKeyTextureByPosition(texture, core::position2di(0, 0), false);
		}
		else if (std::wcscmp(xml->getNodeName(), L"c") == 0)
		{
			const wchar_t ch = xml->getAttributeValueOrEmpty(L"c")[0];
			SFontArea area;
			area.underhang = clampGlyph(xml->getAttributeAsInt(L"u"));
			area.overhang = clampGlyph(xml->getAttributeAsInt(L"o"));
			SGUISpriteFrame frame;
			frame.textureIndex = (u32)xml->getAttributeAsInt(L"i");
			const core::rect<s32> rectangle = readRectangle(xml->getAttributeValueOrEmpty(L"r"));

			if (!CharToArea.find(ch))
				CharToArea.insert(ch, (s32)Areas.size());
			core::array<core::rect<s32> >& rectangles = SpriteBank->getRectangles();
			core::array<SGUISprite>& sprites = SpriteBank->getSprites();
			frame.rectIndex = rectangles.size();
			SGUISprite sprite;
			sprite.Frames.pushBack(frame);
			rectangles.pushBack(rectangle);
			area.width = rectangle.getWidth();
			area.spriteIndex = sprites.size();
			Areas.pushBack(area);
			sprites.pushBack(sprite);
		}
	}
	FallbackArea = getAreaFromCharacter(L' ');
	setMaxHeight();
	return true;
}

bool CGUIFont::load(io::IReadFile* file)
{
	if (!Driver || !file)
		return false;
	video::IImage* image = Driver->createImageFromFile(file);
	const bool result = loadTexture(image, file->getFileName());
	if (image)
		image->drop();
	return result;
}

bool CGUIFont::load(const io::path& filename)
{
	if (!Driver)
		return false;
	video::IImage* image = Driver->createImageFromPath(filename);
	const bool result = loadTexture(image, filename);
	if (image)
		image->drop();
	return result;
}

bool CGUIFont::loadTexture(video::IImage* image, const io::path& name)
{
	if (!image || !SpriteBank)
		return false;

	video::IImage* converted = 0;
	switch (image->getColorFormat())
	{
	case video::R5G6B5:
		converted = Driver->createImage(video::A1R5G5B5, image->getDimension());
		break;
	case video::R8G8B8:
		converted = Driver->createImage(video::A8R8G8B8, image->getDimension());
		break;
	case video::A1R5G5B5:
	case video::A8R8G8B8:
		break;
	default:
		os::log("Unknown texture format provided for CGUIFont::loadTexture", LOG_ERROR);
		return false;
	}
	if (converted)
		image->copyTo(converted);
	video::IImage* working = converted ? converted : image;

	const s32 lowerRightPositions = working->getColorFormat() == video::A8R8G8B8
		? readPositions<u32>(working, 0xFF000000u)
		: readPositions<u16>(working, (u16)0x8000);
	FallbackArea = getAreaFromCharacter(L' ');

	const u32 rectangles = SpriteBank->getRectangles().size();
	if (!lowerRightPositions || !SpriteBank->getSprites().size())
		os::log("Either no upper or lower corner pixels in the font file. If this font was made using the new font "
				"tool, please load the XML file instead. If not, the font may be corrupted.",
			LOG_ERROR);
	else if ((u32)lowerRightPositions != rectangles)
		os::log("The amount of upper corner pixels and the lower corner pixels is not equal, font file may be corrupted.",
			LOG_ERROR);

	const bool result = SpriteBank->getSprites().size() != 0 && lowerRightPositions != 0;
	if (result)
	{
		const bool nonPowerOf2 = Driver->getTextureCreationFlag(video::TextureCreationFlag::AllowNonPowerOf2);
		const bool mipmaps = Driver->getTextureCreationFlag(video::TextureCreationFlag::CreateMipMaps);
		Driver->setTextureCreationFlag(video::TextureCreationFlag::AllowNonPowerOf2, true);
		Driver->setTextureCreationFlag(video::TextureCreationFlag::CreateMipMaps, false);
		SpriteBank->addTexture(Driver->addTextureFromImage(name, working));
		Driver->setTextureCreationFlag(video::TextureCreationFlag::CreateMipMaps, mipmaps);
		Driver->setTextureCreationFlag(video::TextureCreationFlag::AllowNonPowerOf2, nonPowerOf2);
	}
	if (converted)
		converted->drop();
	setMaxHeight();
	return result;
}

template <class Pixel>
s32 CGUIFont::readPositions(video::IImage* image, Pixel alphaMask)
{
	const core::dimension2du size = image->getDimension();
	// The three reference pixels of the first row must exist.
	if (size.Width < 3 || size.Height < 1)
		return 0;
	u8* bytes = static_cast<u8*>(image->lock());
	if (!bytes)
		return 0;
	const u32 pitch = image->getPitch();
	auto row = [bytes, pitch](u32 y) { return reinterpret_cast<Pixel*>(bytes + (size_t)y * pitch); };

	Pixel* first = row(0);
	first[0] |= alphaMask;
	const Pixel colorTopLeft = first[0];
	const Pixel colorLowerRight = first[1];
	const Pixel colorBackground = first[2];
	first[1] = colorBackground;

	core::array<core::rect<s32> >& rectangles = SpriteBank->getRectangles();
	core::array<SGUISprite>& sprites = SpriteBank->getSprites();
	s32 n = 0;
	for (u32 y = 0; y < size.Height; ++y)
	{
		Pixel* p = row(y);
		for (u32 x = 0; x < size.Width; ++x)
		{
			if (p[x] == colorTopLeft)
			{
				p[x] = 0;
				rectangles.pushBack(core::rect<s32>((s32)x, (s32)y, (s32)x, (s32)y));
			}
			else if (p[x] == colorLowerRight)
			{
				// A lower corner without an open upper corner: the image is not a font.
				if ((u32)n >= rectangles.size())
				{
					image->unlock();
					return 0;
				}
				p[x] = 0;
				rectangles[n].LowerRightCorner = core::position2di((s32)x, (s32)y);
				SGUISprite sprite;
				sprite.Frames.pushBack(SGUISpriteFrame{0, (u32)n});
				sprites.pushBack(sprite);
				SFontArea area;
				area.underhang = 0;
				area.overhang = 0;
				area.width = rectangles[n].getWidth();
				area.spriteIndex = (u32)n;
				Areas.pushBack(area);
				CharToArea.set((wchar_t)(n + 32), n);
				++n;
			}
			else if (p[x] == colorBackground)
				p[x] = 0;
		}
	}
	image->unlock();
	return n;
}

void CGUIFont::setMaxHeight()
{
	LineHeight = 0;
	if (!SpriteBank)
		return;
	for (const core::rect<s32>& r : SpriteBank->getRectangles())
		LineHeight = core::max_(LineHeight, r.getHeight());
}

u32 CGUIFont::getAreaFromCharacter(wchar_t c) const
{
	const core::map<wchar_t, s32>::Node* n = CharToArea.find(c);
	return n ? (u32)n->getValue() : FallbackArea;
}

const CGUIFont::SFontArea* CGUIFont::areaOf(wchar_t c) const
{
	const u32 index = getAreaFromCharacter(c);
	return index < Areas.size() ? &Areas[index] : 0;
}

s64 CGUIFont::advanceOf(wchar_t c) const
{
	const SFontArea* area = areaOf(c);
	return (area ? (s64)area->underhang + area->width + area->overhang : 0) + KerningWidth;
}

core::dimension2du CGUIFont::getDimension(const wchar_t* text) const
{
	s64 width = 0, height = 0, line = 0;
	if (text)
		for (u32 i = 0; text[i]; ++i)
		{
			if (lineBreak(text, i))
			{
				height += LineHeight;
				width = core::max_(width, line);
				line = 0;
				continue;
			}
			line += advanceOf(text[i]);
		}
	height += LineHeight;
	width = core::max_(width, line);
	const s64 limit = 0x7FFFFFFF;
	return core::dimension2du((u32)core::clamp<s64>(width, 0, limit), (u32)core::clamp<s64>(height, 0, limit));
}

s32 CGUIFont::getCharacterFromPos(const wchar_t* text, s32 pixelX) const
{
	if (!text)
		return -1;
	s64 x = 0;
	for (u32 i = 0; text[i]; ++i)
	{
		x += advanceOf(text[i]);
		if (x >= pixelX)
			return (s32)i;
	}
	return -1;
}

void CGUIFont::setKerningWidth(s32 kerning)
{
	KerningWidth = kerning;
}

void CGUIFont::setKerningHeight(s32 kerning)
{
	KerningHeight = kerning;
}

s32 CGUIFont::getKerningWidth(const wchar_t* thisLetter, const wchar_t* previousLetter) const
{
	s32 result = KerningWidth;
	if (thisLetter)
	{
		if (const SFontArea* area = areaOf(*thisLetter))
			result += area->overhang;
		if (previousLetter)
			if (const SFontArea* area = areaOf(*previousLetter))
				result += area->underhang;
	}
	return result;
}

s32 CGUIFont::getKerningHeight() const
{
	return KerningHeight;
}

void CGUIFont::setInvisibleCharacters(const wchar_t* s)
{
	InvisibleChars = s ? s : L"";
}

IGUISpriteBank* CGUIFont::getSpriteBank() const
{
	return SpriteBank;
}

u32 CGUIFont::getSpriteNoFromChar(const wchar_t* c) const
{
	const SFontArea* area = c ? areaOf(*c) : 0;
	return area ? area->spriteIndex : 0;
}

void CGUIFont::draw(const core::stringw& text, const core::rect<s32>& position, video::SColor color, bool hcenter,
	bool vcenter, const core::rect<s32>* clip)
{
	if (!Driver || !SpriteBank)
		return;

	core::dimension2du size(0, 0);
	if (hcenter || vcenter || clip)
		size = getDimension(text.c_str());
	// Pens far outside the screen only happen for absurd texts; they are kept from overflowing.
	const s64 limit = 1 << 30;
	const s64 lineStart = position.UpperLeftCorner.X + (hcenter ? ((s64)position.getWidth() - size.Width) >> 1 : 0);
	s64 x = lineStart;
	s64 y = position.UpperLeftCorner.Y + (vcenter ? ((s64)position.getHeight() - size.Height) >> 1 : 0);

	if (clip)
	{
		core::rect<s32> clipped((s32)core::clamp(x, -limit, limit), (s32)core::clamp(y, -limit, limit),
			(s32)core::clamp(x + (s64)size.Width, -limit, limit), (s32)core::clamp(y + (s64)size.Height, -limit, limit));
		// Clipping leaves an empty rectangle when the text lies wholly outside.
		clipped.clipAgainst(*clip);
		if (clipped.getWidth() <= 0 || clipped.getHeight() <= 0)
			return;
	}

	core::array<u32> indices(text.size());
	core::array<core::position2di> offsets(text.size());
	const wchar_t* chars = text.c_str();
	for (u32 i = 0; chars[i]; ++i)
	{
		if (lineBreak(chars, i))
		{
			y += LineHeight;
			x = lineStart;
			continue;
		}
		const SFontArea* area = areaOf(chars[i]);
		if (!area)
		{
			x += KerningWidth;
			continue;
		}
		x += area->underhang;
		if (InvisibleChars.findFirst(chars[i]) < 0)
		{
			indices.pushBack(area->spriteIndex);
			offsets.pushBack(core::position2di((s32)core::clamp(x, -limit, limit), (s32)core::clamp(y, -limit, limit)));
		}
		x += (s64)area->width + area->overhang + KerningWidth;
	}
	SpriteBank->drawSpriteBatch(indices, offsets, clip, color, 0, 0, true, false);
}

} // end namespace gui
} // end namespace qel
