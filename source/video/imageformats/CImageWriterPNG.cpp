// Writer of 8-bit RGB and RGBA PNG images through libpng.
#include "io/pathFunctions.h"
#include "os/qelLog.h"
#include "video/CFormatConverter.h"
#include "video/imageformats/qelImageFormats.h"
#include "video/imageformats/qelPngCallbacks.h"
#include <cstring>
#include <new>

namespace qel
{
namespace video
{

namespace
{

// Encodes an image through libpng in one piece: the pixels are converted into a single heap block,
// an array of row pointers is laid over it, and png_write_png sends everything to the file through
// writePng. Errors raised by libpng or by this code jump to the setjmp in encodePng, which frees
// the arrays and the library's structures.
void writePng(png_structp png, png_bytep data, png_size_t length)
{
	io::IWriteFile* file = static_cast<io::IWriteFile*>(png_get_io_ptr(png));
	if ((png_size_t)file->write(data, (u32)length) != length)
		png_error(png, "Write Error");
}

// Only plain data and heap arrays live in this frame across setjmp.
bool encodePng(io::IWriteFile* file, IImage* image)
{
	const io::path& name = file->getFileName();
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, 0, pngError, pngWarning);
	if (!png)
	{
		os::log("PNGWriter: Internal PNG create write struct failure\n", name, LOG_ERROR);
		return false;
	}
	png_infop info = png_create_info_struct(png);
	if (!info)
	{
		os::log("PNGWriter: Internal PNG create info struct failure\n", name, LOG_ERROR);
		png_destroy_write_struct(&png, 0);
		return false;
	}
	// Both pointers change after setjmp, so they are volatile to keep their values across the
	// jump. Starting at 0 lets the error branch delete them at any stage.
	u8* volatile pixels = 0;
	png_bytep* volatile rows = 0;
	// Has to precede the calls below, which report errors by jumping; the two create calls above
	// return null instead.
	if (setjmp(png_jmpbuf(png)))
	{
		png_destroy_write_struct(&png, &info);
		delete[] pixels;
		delete[] rows;
		return false;
	}
	png_set_write_fn(png, file, writePng, 0);

	const ColorFormat format = image->getColorFormat();
	const bool alpha = format == A1R5G5B5 || format == A8R8G8B8;
	const u32 width = image->getDimension().Width, height = image->getDimension().Height;
	png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
		PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);

	const size_t rowBytes = (size_t)width * (alpha ? 4 : 3);
	pixels = new (std::nothrow) u8[rowBytes * height];
	if (!pixels)
	{
		os::log("PNGWriter: Internal PNG create image failure\n", name, LOG_ERROR);
		// Does not return: it jumps to the branch above, which does the cleanup.
		png_error(png, "out of memory");
	}
	const void* source = image->lock();
	// Converts width * height pixels as one run, so the source rows are taken to follow each other
	// without gaps.
	CFormatConverter::convertViaFormat(source, format, (s32)(width * height), pixels, alpha ? A8R8G8B8 : R8G8B8);
	// Unlocked before the next call that may jump, so the error branch has no lock to release.
	image->unlock();

	rows = new (std::nothrow) png_bytep[height];
	if (!rows)
	{
		os::log("PNGWriter: Internal PNG create row pointers failure\n", name, LOG_ERROR);
		png_error(png, "out of memory");
	}
	for (u32 y = 0; y < height; ++y)
		rows[y] = pixels + y * rowBytes;
	png_set_rows(png, info, rows);
	// A8R8G8B8 bytes are blue, green, red, alpha in memory.
	png_write_png(png, info, alpha ? PNG_TRANSFORM_BGR : PNG_TRANSFORM_IDENTITY, 0);

	png_destroy_write_struct(&png, &info);
	delete[] pixels;
	delete[] rows;
	return true;
}

class CImageWriterPNG : public IImageWriter
{
public:
	bool matchesExtension(const io::path& filename) const override { return core::hasExtension(filename, "png"); }

	bool writeImage(io::IWriteFile* file, IImage* image, u32 param) const override
	{
		if (!file || !image || isRenderTargetOnlyFormat(image->getColorFormat()) || !image->getDimension().Width ||
			!image->getDimension().Height)
			return false;
		return encodePng(file, image);
	}
};

} // end anonymous namespace

IImageWriter* createImageWriterPNG()
{
	return new CImageWriterPNG();
}

} // end namespace video
} // end namespace qel
