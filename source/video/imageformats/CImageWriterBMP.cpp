// Writer of 24-bit uncompressed Windows bitmaps.
#include "io/pathFunctions.h"
#include "video/imageformats/CImageFileData.h"
#include "video/imageformats/qelImageFormats.h"
#include "video/CFormatConverter.h"
#include <cstring>
#include <memory>

namespace qel
{
namespace video
{

namespace
{

// Saves an image as a header of 54 bytes followed by its rows, each converted into one reused
// buffer and written on its own. The image stays locked while the rows go out, and the loop
// counter doubles as the result: it reaches 0 only when no row write fell short. The factory at
// the end returns a new writer, which holds no state between calls.
class CImageWriterBMP : public IImageWriter
{
public:
	bool matchesExtension(const io::path& filename) const override { return core::hasExtension(filename, "bmp"); }

	bool writeImage(io::IWriteFile* file, IImage* image, u32 param) const override
	{
		if (!file || !image || isRenderTargetOnlyFormat(image->getColorFormat()))
			return false;
		const ColorFormat format = image->getColorFormat();
		const u32 width = image->getDimension().Width, height = image->getDimension().Height;
		// Rounds a row up to a multiple of 4 bytes: a width of 5 needs 15 bytes, and (15 + 3) & ~3
		// gives 16, so one padding byte follows.
		const u32 rowBytes = (width * 3 + 3) & ~3u;
		const u32 dataSize = height * rowBytes;

		u8 header[54] = {};
		putLE16(header, 0x4D42);
		putLE32(header + 2, 54 + dataSize);
		putLE32(header + 10, 54);
		putLE32(header + 14, 40);
		putLE32(header + 18, width);
		putLE32(header + 22, height);
		putLE16(header + 26, 1);
		putLE16(header + 28, 24);
		putLE32(header + 34, dataSize);
		if (file->write(header, 54) != 54)
			return false;

		const u8* pixels = static_cast<const u8*>(image->lock());
		if (!pixels)
			return false;
		// Zeroed once: the padding at the end of every row stays zero.
		std::unique_ptr<u8[]> row(new u8[rowBytes]());
		const u32 pitch = width * image->getBytesPerPixel();
		u32 y = height;
		for (; y > 0; --y)
		{
			// Bottom row first, as bytes blue, green, red.
			const u8* src = pixels + (size_t)(y - 1) * pitch;
			u8* dst = row.get();
			CFormatConverter::convertViaFormat(src, format, (s32)width, dst, R8G8B8);
			for (u32 x = 0; x < width * 3; x += 3)
				std::swap(dst[x], dst[x + 2]);
			if (file->write(dst, rowBytes) != (s32)rowBytes)
				break;
		}
		// A short write leaves the loop with break, so this line releases the lock on success and
		// failure alike.
		image->unlock();
		return y == 0;
	}
};

} // end anonymous namespace

IImageWriter* createImageWriterBMP()
{
	return new CImageWriterBMP();
}

} // end namespace video
} // end namespace qel
