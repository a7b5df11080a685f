// Reader of ZSoft PCX images: 8-bit palette, 24-bit in three planes, 4-bit and 1-bit.
#include "io/pathFunctions.h"
#include "os/qelLog.h"
#include "video/CFormatConverter.h"
#include "video/imageformats/CImageFileData.h"
#include "video/imageformats/qelImageFormats.h"
#include <memory>

namespace qel
{
namespace video
{

namespace
{

// Run-length data in file order (every row plane after plane) into out, size bytes.
void decodePcxRle(const u8* in, u64 inSize, u8* out, u64 size)
{
	u64 i = 0, o = 0;
	while (o < size && i < inSize)
	{
		u8 value = in[i++];
		u32 count = 1;
		if (value > 191)
		{
			count = value & 0x3F;
			if (i >= inSize)
				break;
			value = in[i++];
		}
		for (; count > 0 && o < size; --count)
			out[o++] = value;
	}
}

inline u32 rgbEntry(const u8* p)
{
	return 0xFF000000u | (u32)p[0] << 16 | (u32)p[1] << 8 | p[2];
}

class CImageLoaderPCX : public IImageLoader
{
public:
	bool matchesExtension(const io::path& filename) const override { return core::hasExtension(filename, "pcx"); }

	bool matchesContent(io::IReadFile* file) const override
	{
		u8 id;
		return file && file->read(&id, 1) == 1 && id == 0x0A;
	}

	IImage* loadImage(io::IReadFile* file) const override
	{
		CImageFileData f;
		if (!f.load(file) || !f.has(0, 128))
			return 0;
		if (f.u8At(0) != 10 && f.u8At(2) != 1)
			return 0;
		const u32 bpp = f.u8At(3), planes = f.u8At(65), bytesPerLine = f.le16(66);
		if (bpp != 1 && bpp != 4 && bpp != 8)
		{
			os::log("Unsupported bits per pixel in PCX file.", file->getFileName(), LOG_WARNING);
			return 0;
		}
		if (!((bpp == 8 && (planes == 1 || planes == 3)) || (bpp == 4 && planes == 1) || (bpp == 1 && (planes == 1 || planes == 4))))
			return 0;
		const s64 width = (s64)f.le16(8) - f.le16(4) + 1, height = (s64)f.le16(10) - f.le16(6) + 1;
		const u64 neededLine = ((u64)width * bpp + 7) / 8;
		if (!isImageSizeAllowed(width, height) || bytesPerLine < neededLine)
		{
			logInvalidImageSize(file);
			return 0;
		}

		u32 palette[256] = {};
		if (bpp == 8 && planes == 1)
		{
			if (f.size() < 128 + 768)
			{
				logTruncatedImage(file);
				return 0;
			}
			for (u32 i = 0; i < 256; ++i)
				palette[i] = rgbEntry(f.data() + f.size() - 768 + i * 3);
		}
		else
			for (u32 i = 0; i < 16; ++i)
				palette[i] = rgbEntry(f.data() + 16 + i * 3);

		// A run of two bytes gives at most 63 values.
		const u64 rowSize = (u64)bytesPerLine * planes;
		const u64 size = rowSize * (u64)height;
		if (size > (f.remaining(128) / 2 + 1) * 63)
		{
			logTruncatedImage(file);
			return 0;
		}
		std::unique_ptr<u8[]> decoded(new u8[size]());
		decodePcxRle(f.data() + 128, f.remaining(128), decoded.get(), size);

		const s32 w = (s32)width, h = (s32)height;
		const u8* data = decoded.get();
		CImage* image = 0;
		if (planes == 3)
		{
			// Each row holds its red, green and blue planes one after the other.
			image = new CImage(R8G8B8, core::dimension2du(w, h));
			u8* out = (u8*)image->lock();
			for (s32 y = 0; y < h; ++y, data += rowSize)
				for (s32 x = 0; x < w; ++x, out += 3)
				{
					out[0] = data[x];
					out[1] = data[bytesPerLine + x];
					out[2] = data[2 * bytesPerLine + x];
				}
			return image;
		}
		image = new CImage(A1R5G5B5, core::dimension2du(w, h));
		u16* out = (u16*)image->lock();
		const s32 linePad = (s32)(bytesPerLine - neededLine);
		if (bpp == 8)
			CFormatConverter::expand8BitTo16Bit(data, out, w, h, palette, linePad);
		else if (bpp == 4)
			CFormatConverter::expand4BitTo16Bit(data, out, w, h, palette, linePad);
		else if (planes == 1)
			CFormatConverter::expand1BitTo16Bit(data, out, w, h, linePad);
		else
		{
			// Four bit planes: plane p gives bit p of the 16-colour header palette index.
			for (s32 y = 0; y < h; ++y, data += rowSize)
				for (s32 x = 0; x < w; ++x)
				{
					u32 index = 0;
					for (u32 p = 0; p < 4; ++p)
						index |= ((data[p * bytesPerLine + (x >> 3)] >> (7 - (x & 7))) & 1) << p;
					*out++ = opaqueToA1R5G5B5(palette[index]);
				}
		}
		return image;
	}
};

} // end anonymous namespace

IImageLoader* createImageLoaderPCX()
{
	return new CImageLoaderPCX();
}

} // end namespace video
} // end namespace qel
