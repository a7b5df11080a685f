// Reader of the portable any-map family: bitmaps, grey maps and pixel maps, text and binary, with
// any maximum sample value up to 16 bits.
#include "core/qelNumbers.h"
#include "io/pathFunctions.h"
#include "os/qelLog.h"
#include "video/imageformats/CImageFileData.h"
#include "video/imageformats/qelImageFormats.h"

namespace qel
{
namespace video
{

namespace
{

inline bool isSpace(u8 c)
{
	return (c >= 9 && c <= 13) || c == 32;
}

// Tokens of the header and of the text forms; '#' starts a comment up to the end of its line,
// even inside a token.
struct PnmTokens
{
	const CImageFileData& F;
	u64 Pos;

	void skipComment()
	{
		while (Pos < F.size() && F.u8At(Pos) != '\n' && F.u8At(Pos) != '\r')
			++Pos;
	}

	void skipSpaceAndComments()
	{
		while (Pos < F.size())
		{
			const u8 c = F.u8At(Pos);
			if (c == '#')
				skipComment();
			else if (isSpace(c))
				++Pos;
			else
				break;
		}
	}

	// The next token (at most 31 characters kept); empty at the end of the file.
	core::stringc next()
	{
		skipSpaceAndComments();
		c8 text[32];
		u32 n = 0;
		while (Pos < F.size() && !isSpace(F.u8At(Pos)))
		{
			if (F.u8At(Pos) == '#')
			{
				skipComment();
				continue;
			}
			if (n < sizeof(text) - 1)
				text[n++] = (c8)F.u8At(Pos);
			++Pos;
		}
		text[n] = 0;
		return core::stringc(text);
	}

	u32 number() { return core::parseUnsigned(next().c_str()); }

	// The next bit of a text bitmap: one character, white space need not separate them.
	bool bit()
	{
		skipSpaceAndComments();
		return Pos < F.size() && F.u8At(Pos++) == '1';
	}
};

class CImageLoaderPPM : public IImageLoader
{
public:
	bool matchesExtension(const io::path& filename) const override
	{
		return core::hasExtension(filename, "ppm", "pgm", "pbm");
	}

	bool matchesContent(io::IReadFile* file) const override
	{
		u8 id[2];
		return file && file->read(id, 2) == 2 && id[0] == 'P' && id[1] >= '1' && id[1] <= '6';
	}

	IImage* loadImage(io::IReadFile* file) const override
	{
		CImageFileData f;
		if (!f.load(file) || f.size() <= 11 || f.u8At(0) != 'P' || f.u8At(1) < '1' || f.u8At(1) > '6')
			return 0;
		const u32 type = f.u8At(1) - '0';
		const bool binary = type >= 4;
		const u32 kind = (type - 1) % 3; // 0 bitmap, 1 grey, 2 colour
		PnmTokens tokens = {f, 2};
		const u32 width = tokens.number(), height = tokens.number();
		// Samples run from 0 to maximum (at most 65535) and are scaled to 0..255; above 255 each
		// binary sample takes two bytes, most significant first.
		const u32 maximum = kind ? tokens.number() : 1;
		if (maximum == 0 || maximum > 65535)
		{
			os::log("Unsupported PNM maximum sample value", file->getFileName(), LOG_ERROR);
			return 0;
		}
		const u32 sampleBytes = maximum > 255 ? 2 : 1;
		if (!isImageSizeAllowed(width, height))
		{
			logInvalidImageSize(file);
			return 0;
		}
		// Binary data begins after the single white-space byte that ends the header (a first
		// sample may itself be a white-space or '#' byte); text data at the next token.
		if (binary)
			++tokens.Pos;
		else
			tokens.skipSpaceAndComments();

		const u64 pixels = (u64)width * height;
		const u64 samples = pixels * (kind == 2 ? 3 : 1);
		const u64 rowBytes = ((u64)width + 7) / 8;
		// Text samples take two bytes each, except bitmap digits, which need no separator.
		const u64 needed = binary ? (kind == 0 ? rowBytes * height : samples * sampleBytes) : samples * (kind == 0 ? 1 : 2);
		if (f.remaining(tokens.Pos) < needed)
		{
			logTruncatedImage(file);
			return 0;
		}

		CImage* image = new CImage(kind == 0 ? A1R5G5B5 : A8R8G8B8, core::dimension2du(width, height));
		const u8* data = f.data() + tokens.Pos;
		if (kind == 0)
		{
			u16* out = (u16*)image->lock();
			for (u32 y = 0; y < height; ++y)
				for (u32 x = 0; x < width; ++x)
				{
					const bool set = binary ? (data[y * rowBytes + (x >> 3)] >> (7 - (x & 7))) & 1 : tokens.bit();
					*out++ = set ? 0x8000 : 0xFFFF;
				}
			return image;
		}
		u32* out = (u32*)image->lock();
		for (u64 i = 0; i < pixels; ++i)
		{
			u32 s[3];
			for (u32 k = 0; k < (kind == 2 ? 3u : 1u); ++k)
			{
				u32 v = binary ? *data++ : core::min_(tokens.number(), maximum);
				if (binary && sampleBytes == 2)
					v = v << 8 | *data++;
				s[k] = maximum == 255 ? core::min_(v, 255u) : (u32)(((u64)core::min_(v, maximum) * 255 + maximum / 2) / maximum);
			}
			out[i] = kind == 1 ? 0xFF000000u + s[0] * 0x010101u : 0xFF000000u | s[0] << 16 | s[1] << 8 | s[2];
		}
		return image;
	}
};

} // end anonymous namespace

IImageLoader* createImageLoaderPPM()
{
	return new CImageLoaderPPM();
}

} // end namespace video
} // end namespace qel
