// Writer of uncompressed true-colour TGA images (16, 24 or 32 bits, top row first).
#include "io/pathFunctions.h"
#include "video/CFormatConverter.h"
#include "video/imageformats/CImageFileData.h"
#include "video/imageformats/qelImageFormats.h"
#include <cstring>
#include <memory>

namespace qel
{
namespace video
{

namespace
{

// Writes an image as a header of 18 bytes, its rows and a footer of 26 bytes. The value of the
// colour format picks the depth and descriptor from two tables, and the format also decides
// whether a row is converted or copied as it is.
class CImageWriterTGA : public IImageWriter
{
public:
	bool matchesExtension(const io::path& filename) const override { return core::hasExtension(filename, "tga"); }

	bool writeImage(io::IWriteFile* file, IImage* image, u32 param) const override
	{
		if (!file || !image || isRenderTargetOnlyFormat(image->getColorFormat()))
			return false;
		const ColorFormat format = image->getColorFormat();
		const u32 width = image->getDimension().Width, height = image->getDimension().Height;
		if (width > 0xFFFF || height > 0xFFFF) // the header holds 16-bit sizes
			return false;
		// Both tables are indexed by the format's value, so the test at the top may let through
		// only values 0 to 3.
		static const u8 bitsFor[4] = {16, 16, 24, 32};
		static const u8 descriptorFor[4] = {0x21, 0x21, 0x20, 0x28};
		u8 header[18] = {};
		header[2] = 2;
		putLE16(header + 12, width);
		putLE16(header + 14, height);
		header[16] = bitsFor[format];
		header[17] = descriptorFor[format];
		if (file->write(header, 18) != 18)
			return false;

		const u8* pixels = static_cast<const u8*>(image->lock());
		if (!pixels)
			return false;
		const u32 pitch = width * image->getBytesPerPixel();
		// Ten pixels at 24 bits take 10 * 24 / 8 = 30 bytes. R5G6B5 becomes A1R5G5B5, also 16
		// bits, so the size holds after conversion.
		const u32 rowBytes = width * bitsFor[format] / 8;
		std::unique_ptr<u8[]> row(new u8[rowBytes ? rowBytes : 1]);
		u32 y = 0;
		for (; y < height; ++y)
		{
			const u8* src = pixels + (size_t)y * pitch;
			u8* dst = row.get();
			if (format == R5G6B5)
				CFormatConverter::convertViaFormat(src, R5G6B5, (s32)width, dst, A1R5G5B5);
			else if (format == R8G8B8)
				CFormatConverter::copyRows24(src, dst, (s32)width, 1, 0, false, true);
			else
				std::memcpy(dst, src, rowBytes);
			if (file->write(dst, rowBytes) != (s32)rowBytes)
				break;
		}
		image->unlock();

		u8 footer[26] = {};
		// The 17 characters and their terminating zero make 18 bytes, filling the footer from
		// offset 8 to its end.
		std::memcpy(footer + 8, "TRUEVISION-XFILE.", 18);
		// The footer is written even after a short row, but y then differs from height and the
		// result is still false.
		return file->write(footer, 26) == 26 && y == height;
	}
};

} // end anonymous namespace

IImageWriter* createImageWriterTGA()
{
	return new CImageWriterTGA();
}

} // end namespace video
} // end namespace qel
