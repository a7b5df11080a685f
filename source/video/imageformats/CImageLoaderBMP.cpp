// Reader of Windows bitmaps: 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed or run-length.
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

// Output cursor over the rows of a run-length decoded bitmap, counted in pixels (bytes for
// 8-bit data, nibbles for 4-bit data); every write beyond the buffer is dropped.
struct RleOutput
{
	u8* Buffer;
	u64 Units;     // buffer size in pixels
	u64 RowUnits;  // stored row length in pixels
	bool Nibbles;
	u64 Pos;
	u64 LineStart;

	bool full() const { return Pos >= Units; }
	void put(u8 value)
	{
		if (Pos < Units)
		{
			if (!Nibbles)
				Buffer[Pos] = value;
			else if (Pos & 1)
				Buffer[Pos >> 1] = (u8)((Buffer[Pos >> 1] & 0xF0) | (value & 0x0F));
			else
				Buffer[Pos >> 1] = (u8)((Buffer[Pos >> 1] & 0x0F) | (value << 4));
		}
		++Pos;
	}
};

// Decodes 8-bit (nibbles false) or 4-bit run-length data; never reads past in + size.
void decodeRle(const u8* in, u64 size, RleOutput& out)
{
	u64 i = 0;
	while (i + 1 < size && !out.full())
	{
		const u8 n = in[i], v = in[i + 1];
		i += 2;
		if (n > 0)
		{
			for (u32 k = 0; k < n && !out.full(); ++k)
				out.put(out.Nibbles ? (u8)((k & 1) ? v & 0x0F : v >> 4) : v);
			continue;
		}
		if (v == 0) // end of line
		{
			out.LineStart += out.RowUnits;
			out.Pos = out.LineStart;
		}
		else if (v == 1) // end of bitmap
			break;
		else if (v == 2) // delta
		{
			if (i + 1 >= size)
				break;
			out.Pos += in[i] + (u64)in[i + 1] * out.RowUnits;
			out.LineStart += (u64)in[i + 1] * out.RowUnits;
			i += 2;
		}
		else // absolute run of v pixels, padded to 16 bits
		{
			const u64 bytes = out.Nibbles ? ((u64)v + 1) / 2 : v;
			for (u32 k = 0; k < v && !out.full(); ++k)
			{
				const u64 at = i + (out.Nibbles ? k / 2 : k);
				if (at >= size)
					break;
				out.put(out.Nibbles ? (u8)((k & 1) ? in[at] & 0x0F : in[at] >> 4) : in[at]);
			}
			i += bytes + (bytes & 1);
		}
	}
}

class CImageLoaderBMP : public IImageLoader
{
public:
	bool matchesExtension(const io::path& filename) const override { return core::hasExtension(filename, "bmp"); }

	bool matchesContent(io::IReadFile* file) const override
	{
		u8 id[2];
		return file && file->read(id, 2) == 2 && (id[0] | id[1] << 8) == 0x4D42;
	}

	IImage* loadImage(io::IReadFile* file) const override
	{
		CImageFileData f;
		if (!f.load(file) || !f.has(0, 54) || f.le16(0) != 0x4D42)
			return 0;
		const u32 dataOffset = f.le32(10);
		const s32 width = (s32)f.le32(18);
		const s32 rawHeight = (s32)f.le32(22);
		const u32 bpp = f.le16(28);
		const u32 compression = f.le32(30);
		u64 dataSize = f.le32(34);
		if (compression >= 3)
		{
			os::log("Compression mode not supported.", LOG_ERROR);
			return 0;
		}
		if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
			return 0;
		// A negative height marks rows stored top row first.
		const bool bottomUp = rawHeight > 0;
		const s64 height = bottomUp ? rawHeight : -(s64)rawHeight;
		if (!isImageSizeAllowed(width, height) || (compression == 1 && bpp != 8) || (compression == 2 && bpp != 4))
		{
			logInvalidImageSize(file);
			return 0;
		}
		dataSize = (dataSize + 3) & ~3ull;

		// Palette entries between the header and the pixel data: bytes blue, green, red, unused.
		u32 palette[256] = {};
		const s64 paletteCount = ((s64)dataOffset - 54) / 4;
		for (s64 i = 0; i < paletteCount && i < 256; ++i)
			if (f.has(54 + i * 4, 4))
				palette[i] = f.le32(54 + i * 4) & 0x00FFFFFFu;

		if (dataSize == 0)
			dataSize = f.remaining(dataOffset);
		dataSize = core::min_(dataSize, f.remaining(dataOffset));
		const u8* data = f.data() + core::min_<u64>(dataOffset, f.size());

		const u64 rowBytes = ((u64)width * bpp + 7) / 8;
		const u64 pad = (4 - rowBytes % 4) & 3;
		const u64 stride = rowBytes + pad;
		std::unique_ptr<u8[]> decoded;
		if (compression != 0)
		{
			// Two input bytes give at most 255 pixels, or the rest of a row.
			const u64 rowUnits = bpp == 8 ? stride : stride * 2;
			const u64 units = rowUnits * (u64)height;
			if (units > (dataSize / 2 + 1) * core::max_<u64>(255, rowUnits))
			{
				logTruncatedImage(file);
				return 0;
			}
			decoded.reset(new u8[bpp == 8 ? units : units / 2]());
			RleOutput out = {decoded.get(), units, rowUnits, bpp == 4, 0, 0};
			decodeRle(data, dataSize, out);
			data = decoded.get();
		}
		else if (dataSize < stride * (u64)height)
		{
			logTruncatedImage(file);
			return 0;
		}

		const s32 w = width, h = (s32)height, linePad = (s32)pad;
		CImage* image = 0;
		switch (bpp)
		{
		case 1:
			image = new CImage(A1R5G5B5, core::dimension2du(w, h));
			CFormatConverter::expand1BitTo16Bit(data, (u16*)image->lock(), w, h, linePad, bottomUp);
			break;
		case 4:
			image = new CImage(A1R5G5B5, core::dimension2du(w, h));
			CFormatConverter::expand4BitTo16Bit(data, (u16*)image->lock(), w, h, palette, linePad, bottomUp);
			break;
		case 8:
			image = new CImage(A1R5G5B5, core::dimension2du(w, h));
			CFormatConverter::expand8BitTo16Bit(data, (u16*)image->lock(), w, h, palette, linePad, bottomUp);
			break;
		case 24:
			image = new CImage(R8G8B8, core::dimension2du(w, h));
			CFormatConverter::copyRows24(data, (u8*)image->lock(), w, h, linePad, bottomUp, true);
			break;
		default:
		{
			// 16 bits: the top bit becomes the alpha bit; 32 bits: blue, green, red, alpha.
			// Rows are copied bytewise since the data offset need not be aligned.
			image = new CImage(bpp == 16 ? A1R5G5B5 : A8R8G8B8, core::dimension2du(w, h));
			u8* out = (u8*)image->lock();
			for (s32 y = 0; y < h; ++y)
				std::memcpy(out + (size_t)(bottomUp ? h - 1 - y : y) * image->getPitch(), data + (size_t)y * stride, rowBytes);
			break;
		}
		}
		return image;
	}
};

} // end anonymous namespace

IImageLoader* createImageLoaderBMP()
{
	return new CImageLoaderBMP();
}

} // end namespace video
} // end namespace qel
