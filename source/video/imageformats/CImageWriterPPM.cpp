// Writer of text pixel maps (P3).
#include "io/pathFunctions.h"
#include "video/imageformats/qelImageFormats.h"
#include <charconv>
#include <cstring>

namespace qel
{
namespace video
{

namespace
{

// Appends value in decimal, zero-padded to minDigits.
c8* appendNumber(c8* out, u32 value, u32 minDigits)
{
	c8 digits[16];
	const u32 n = (u32)(std::to_chars(digits, digits + sizeof(digits), value).ptr - digits);
	for (u32 i = n; i < minDigits; ++i)
		*out++ = '0';
	std::memcpy(out, digits, n);
	return out + n;
}

bool writeText(io::IWriteFile* file, const c8* text, size_t length)
{
	return file->write(text, (u32)length) == (s32)length;
}

class CImageWriterPPM : public IImageWriter
{
public:
	bool matchesExtension(const io::path& filename) const override { return core::hasExtension(filename, "ppm"); }

	bool writeImage(io::IWriteFile* file, IImage* image, u32 param) const override
	{
		if (!file || !image)
			return false;
		const u32 width = image->getDimension().Width, height = image->getDimension().Height;
		c8 line[64];
		c8* p = line;
		std::memcpy(p, "P3\n", 3);
		p = appendNumber(p + 3, width, 1);
		*p++ = ' ';
		p = appendNumber(p, height, 1);
		std::memcpy(p, "\n255\n", 5);
		if (!writeText(file, line, (size_t)(p + 5 - line)))
			return false;

		// A line feed after every fifth pixel of the whole image, two spaces after the others.
		u64 count = 0;
		for (u32 y = 0; y < height; ++y)
			for (u32 x = 0; x < width; ++x)
			{
				const SColor c = image->getPixel(x, y);
				p = appendNumber(line, c.getRed(), 3);
				*p++ = ' ';
				p = appendNumber(p, c.getGreen(), 3);
				*p++ = ' ';
				p = appendNumber(p, c.getBlue(), 3);
				if (++count % 5 == 0)
					*p++ = '\n';
				else
				{
					*p++ = ' ';
					*p++ = ' ';
				}
				if (!writeText(file, line, (size_t)(p - line)))
					return false;
			}
		return true;
	}
};

} // end anonymous namespace

IImageWriter* createImageWriterPPM()
{
	return new CImageWriterPPM();
}

} // end namespace video
} // end namespace qel
