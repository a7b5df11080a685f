// Reader of SGI images: one byte per channel, grey, RGB or RGBA, verbatim or run-length.
#include "io/pathFunctions.h"
#include "os/qelLog.h"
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

// One run-length row of at most width bytes; never reads past in + size. Returns the bytes
// written.
u64 decodeSgiRow(const u8* in, u64 size, u8* out, u64 width)
{
	u64 i = 0, o = 0;
	while (i < size && o < width)
	{
		const u8 c = in[i++];
		const u64 n = core::min_<u64>(c & 0x7F, width - o);
		if (n == 0)
			break;
		if (c & 0x80)
		{
			const u64 m = core::min_(n, size - i);
			std::memcpy(out + o, in + i, m);
			i += n;
			o += m;
		}
		else
		{
			if (i >= size)
				break;
			std::memset(out + o, in[i++], n);
			o += n;
		}
	}
	return o;
}

class CImageLoaderRGB : public IImageLoader
{
public:
	bool matchesExtension(const io::path& filename) const override
	{
		return core::hasExtension(filename, "rgb", "rgba", "sgi") || core::hasExtension(filename, "int", "inta", "bw");
	}

	bool matchesContent(io::IReadFile* file) const override
	{
		u8 header[108];
		// Big-endian 474 is the byte pair 0x01 0xDA.
		return file && file->read(header, 108) == 108 && (header[0] << 8 | header[1]) == 474;
	}

	IImage* loadImage(io::IReadFile* file) const override
	{
		CImageFileData f;
		if (!f.load(file) || !f.has(0, 108) || f.be16(0) != 474)
			return 0;
		const io::path& name = file->getFileName();
		const bool rle = f.u8At(2) == 1;
		if (f.u8At(3) != 1)
		{
			os::log("Only one byte per pixel RGB files are supported", name, LOG_ERROR);
			return 0;
		}
		if (f.be32(104) != 0)
		{
			os::log("Dithered, Screen and Colormap RGB files are not supported", name, LOG_ERROR);
			return 0;
		}
		const u32 xsize = f.be16(6), ysize = f.be16(8), zsize = f.be16(10);
		if (zsize != 1 && zsize != 3 && zsize != 4)
		{
			os::log("Unsupported pixel format in RGB file", name, LOG_ERROR);
			return 0;
		}
		if (!isImageSizeAllowed(xsize, ysize))
		{
			logInvalidImageSize(file);
			return 0;
		}
		const u64 rows = (u64)ysize * zsize;
		if (rle ? !f.has(512, rows * 8) : !f.has(512, rows * xsize))
		{
			if (rle)
				os::log("Failed to read RLE table in RGB file", name, LOG_ERROR);
			else
				logTruncatedImage(file);
			return 0;
		}

		// Every run-length row must lie inside the file: rows past its end are data that is not
		// there, and would make a few bytes of table stand for a huge image.
		if (rle)
			for (u64 entry = 0; entry < rows; ++entry)
			{
				const u64 start = f.be32(512 + entry * 4), length = f.be32(512 + rows * 4 + entry * 4);
				if (start > f.size() || length > f.size() - start || length == 0)
				{
					logTruncatedImage(file);
					return 0;
				}
			}

		// Rows of every channel into one interleaved buffer, bottom row first.
		const u64 stride = (u64)xsize * zsize;
		std::unique_ptr<u8[]> pixels(new u8[stride * ysize]);
		std::unique_ptr<u8[]> row(new u8[xsize]);
		for (u32 y = 0; y < ysize; ++y)
			for (u32 z = 0; z < zsize; ++z)
			{
				const u64 entry = y + (u64)z * ysize;
				const u8* src;
				if (rle)
				{
					const u64 start = f.be32(512 + entry * 4), length = f.be32(512 + rows * 4 + entry * 4);
					if (decodeSgiRow(f.data() + start, length, row.get(), xsize) < xsize)
					{
						logTruncatedImage(file);
						return 0;
					}
					src = row.get();
				}
				else
					src = f.data() + 512 + entry * xsize;
				u8* out = pixels.get() + y * stride + z;
				for (u32 x = 0; x < xsize; ++x, out += zsize)
					*out = src[x];
			}

		const s32 w = (s32)xsize, h = (s32)ysize;
		CImage* image = 0;
		if (zsize == 3)
		{
			image = new CImage(R8G8B8, core::dimension2du(xsize, ysize));
			CFormatConverter::copyRows24(pixels.get(), (u8*)image->lock(), w, h, 0, true);
		}
		else if (zsize == 4)
		{
			image = new CImage(A8R8G8B8, core::dimension2du(xsize, ysize));
			u8* out = (u8*)image->lock();
			for (u32 y = 0; y < ysize; ++y)
			{
				const u8* in = pixels.get() + (u64)(ysize - 1 - y) * stride;
				for (u32 x = 0; x < xsize; ++x, in += 4, out += 4)
					storePixel32(out, (u32)in[3] << 24 | (u32)in[0] << 16 | (u32)in[1] << 8 | in[2]);
			}
		}
		else
		{
			u32 grey[256];
			for (u32 v = 0; v < 256; ++v)
				grey[v] = 0xFF000000u + v * 0x010101u;
			image = new CImage(A1R5G5B5, core::dimension2du(xsize, ysize));
			CFormatConverter::expand8BitTo16Bit(pixels.get(), (u16*)image->lock(), w, h, grey, 0, true);
		}
		return image;
	}
};

} // end anonymous namespace

IImageLoader* createImageLoaderRGB()
{
	return new CImageLoaderRGB();
}

} // end namespace video
} // end namespace qel
