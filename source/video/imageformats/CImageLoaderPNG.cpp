// Reader of PNG images through libpng: every colour type becomes 8-bit RGB or BGRA.
#include "io/pathFunctions.h"
#include "os/qelLog.h"
#include "video/imageformats/CImageFileData.h"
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

// Turns a PNG stream into an engine image with libpng doing the parsing. loadImage consumes and
// checks the eight signature bytes, then decodePng continues from that position, with readPng
// feeding libpng from the same file object. A short read or a failed check goes through png_error,
// which never returns: control jumps back to the setjmp block, which releases everything and gives
// null. The file must therefore stand at its first byte when loadImage is called.
void readPng(png_structp png, png_bytep data, png_size_t length)
{
	io::IReadFile* file = static_cast<io::IReadFile*>(png_get_io_ptr(png));
	if ((png_size_t)file->read(data, (u32)length) != length)
		png_error(png, "Read Error");
}

u32 be32(const u8* p)
{
	return (u32)p[0] << 24 | (u32)p[1] << 16 | (u32)p[2] << 8 | p[3];
}

// Whether the file's image data chunks can inflate to rawBytes: deflate expands a byte into at
// most 1032, so a header that declares more pixels than that cannot be real, and nothing is
// allocated for it. The chunk list is walked from the file; the position is kept.
bool pixelDataFits(io::IReadFile* file, u64 rawBytes)
{
	const long start = file->getPos();
	const u64 fileSize = (u64)file->getSize();
	u64 compressed = 0;
	for (u64 at = 8; at + 12 <= fileSize;)
	{
		u8 header[8];
		if (!file->seek((long)at) || file->read(header, 8) != 8)
			break;
		const u64 length = be32(header);
		if (!std::memcmp(header + 4, "IDAT", 4))
			compressed += core::min_<u64>(length, fileSize - at - 8);
		else if (!std::memcmp(header + 4, "IEND", 4))
			break;
		at += 12 + length;
	}
	file->seek(start);
	return rawBytes <= (compressed + 1) * 1032;
}

// Decodes the rest of the file after the signature. Only plain data and heap objects live in
// this frame across setjmp, so a jump back skips no destructor.
IImage* decodePng(io::IReadFile* file)
{
	const io::path& name = file->getFileName();
	png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, 0, pngError, pngWarning);
	if (!png)
	{
		os::log("LOAD PNG: Internal PNG create read struct failure\n", name, LOG_ERROR);
		return 0;
	}
	png_infop info = png_create_info_struct(png);
	if (!info)
	{
		os::log("LOAD PNG: Internal PNG create info struct failure\n", name, LOG_ERROR);
		png_destroy_read_struct(&png, 0, 0);
		return 0;
	}
	CImage* volatile image = 0;
	png_bytep* volatile rows = 0;
	if (setjmp(png_jmpbuf(png)))
	{
		png_destroy_read_struct(&png, &info, 0);
		delete[] rows;
		if (image)
			image->drop();
		return 0;
	}
	png_set_read_fn(png, file, readPng);
	png_set_sig_bytes(png, 8);
	png_set_user_limits(png, (png_uint_32)MaxImageSide, (png_uint_32)MaxImageSide);
	png_read_info(png, info);

	png_uint_32 width, height;
	int bitDepth, colorType;
	png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, 0, 0, 0);
	if (!isImageSizeAllowed(width, height) || (u64)width * height > (u64)file->getSize() * MaxPixelsPerCompressedByte)
		png_error(png, "Invalid image dimensions");
	if (!pixelDataFits(file, (u64)height * (((u64)width * png_get_channels(png, info) * bitDepth + 7) / 8)))
	{
		os::log("LOAD PNG: image data too short for its size\n", name, LOG_ERROR);
		png_error(png, "Invalid image dimensions");
	}
	if (colorType == PNG_COLOR_TYPE_PALETTE)
		png_set_palette_to_rgb(png);
	if (bitDepth < 8)
	{
		if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
			png_set_expand_gray_1_2_4_to_8(png);
		else
			png_set_packing(png);
	}
	const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
	if (transparency)
		png_set_tRNS_to_alpha(png);
	if (bitDepth == 16)
		png_set_strip_16(png);
	if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
		png_set_gray_to_rgb(png);
	double fileGamma = 0.45455;
	if (!png_get_valid(png, info, PNG_INFO_sRGB))
		png_get_gAMA(png, info, &fileGamma);
	png_set_gamma(png, 2.2, fileGamma);
	// With an alpha channel the bytes are ordered blue, green, red, alpha: A8R8G8B8 in memory.
	const bool alpha = transparency || (colorType & PNG_COLOR_MASK_ALPHA);
	if (alpha)
		png_set_bgr(png);
	png_set_interlace_handling(png);
	png_read_update_info(png, info);
	if (png_get_channels(png, info) != (alpha ? 4 : 3) || png_get_bit_depth(png, info) != 8)
		png_error(png, "Unexpected pixel layout");

	image = new CImage(alpha ? A8R8G8B8 : R8G8B8, core::dimension2du(width, height));
	rows = new (std::nothrow) png_bytep[height];
	if (!rows)
	{
		os::log("LOAD PNG: Internal PNG create row pointers failure\n", name, LOG_ERROR);
		png_error(png, "out of memory");
	}
	u8* pixels = static_cast<u8*>(image->lock());
	for (u32 y = 0; y < height; ++y)
		rows[y] = pixels + (size_t)y * image->getPitch();
	png_read_image(png, rows);
	png_read_end(png, 0);

	CImage* result = image;
	delete[] rows;
	png_destroy_read_struct(&png, &info, 0);
	return result;
}

class CImageLoaderPNG : public IImageLoader
{
public:
	bool matchesExtension(const io::path& filename) const override { return core::hasExtension(filename, "png"); }

	bool matchesContent(io::IReadFile* file) const override
	{
		png_byte signature[8];
		return file && file->read(signature, 8) == 8 && !png_sig_cmp(signature, 0, 8);
	}

	IImage* loadImage(io::IReadFile* file) const override
	{
		if (!file)
			return 0;
		png_byte signature[8];
		if (file->read(signature, 8) != 8)
		{
			os::log("LOAD PNG: can't read file\n", file->getFileName(), LOG_ERROR);
			return 0;
		}
		if (png_sig_cmp(signature, 0, 8))
		{
			os::log("LOAD PNG: not really a png\n", file->getFileName(), LOG_ERROR);
			return 0;
		}
		return decodePng(file);
	}
};

} // end anonymous namespace

IImageLoader* createImageLoaderPNG()
{
	return new CImageLoaderPNG();
}

} // end namespace video
} // end namespace qel
