// Reader of Windows bitmaps: 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed, run-length or
// with bit-field masks, behind any of the info header versions (12 to 124 bytes).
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
	//! How far the stream reached: the current pixel or the start of the row it moved to.
	u64 reached() const { return core::max_(Pos, LineStart); }
	void put(u8 value)
	{
		if (Buffer && Pos < Units)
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

// Decodes 8-bit (nibbles false) or 4-bit run-length data; never reads past in + size. With a
// null buffer nothing is written, which measures how far the stream reaches.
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
			// The start of the next row; after a run that spilled over, the row after it.
			out.LineStart += out.RowUnits;
			if (out.Pos > out.LineStart)
				out.LineStart = (out.Pos + out.RowUnits - 1) / out.RowUnits * out.RowUnits;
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

// One channel of a bit-field pixel: its mask, shift and the value of a full channel.
struct BitField
{
	u32 Mask = 0, Shift = 0, Max = 0;

	explicit BitField(u32 mask) : Mask(mask)
	{
		if (!mask)
			return;
		while (!((mask >> Shift) & 1))
			++Shift;
		Max = mask >> Shift;
	}
	//! The channel scaled to 0..255; a missing channel reads as fallback.
	u32 get(u32 pixel, u32 fallback) const
	{
		if (!Max)
			return fallback;
		const u64 v = (pixel & Mask) >> Shift;
		return (u32)((v * 255 + Max / 2) / Max);
	}
};

// Info header fields that vary with the header version.
struct BmpInfo
{
	u32 HeaderSize = 0;
	s64 Width = 0, Height = 0;
	u32 Bpp = 0, Compression = 0;
	u64 DataSize = 0;
	u32 ColorsUsed = 0;
	u32 PaletteEntryBytes = 4;
};

const u32 BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitFields = 3, BiAlphaBitFields = 6;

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
		if (!f.load(file) || !f.has(0, 18) || f.le16(0) != 0x4D42)
			return 0;
		BmpInfo info;
		info.HeaderSize = f.le32(14);
		if (info.HeaderSize < 12 || !f.has(14, info.HeaderSize) || (info.HeaderSize > 12 && info.HeaderSize < 40))
		{
			logTruncatedImage(file);
			return 0;
		}
		if (info.HeaderSize == 12)
		{
			// The oldest header: 16-bit sizes and three-byte palette entries.
			info.Width = f.le16(18);
			info.Height = (s16)f.le16(20);
			info.Bpp = f.le16(24);
			info.PaletteEntryBytes = 3;
		}
		else
		{
			info.Width = (s32)f.le32(18);
			info.Height = (s32)f.le32(22);
			info.Bpp = f.le16(28);
			info.Compression = f.le32(30);
			info.DataSize = f.le32(34);
			info.ColorsUsed = f.le32(46);
		}
		const u32 bpp = info.Bpp, compression = info.Compression;
		const u64 dataOffset = f.le32(10);
		if (compression != BiRgb && compression != BiRle8 && compression != BiRle4 && compression != BiBitFields &&
			compression != BiAlphaBitFields)
		{
			os::log("Compression mode not supported.", LOG_ERROR);
			return 0;
		}
		if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
			return 0;
		// A negative height marks rows stored top row first.
		const bool bottomUp = info.Height > 0;
		const s64 width = info.Width, height = bottomUp ? info.Height : -info.Height;
		const bool bitFields = compression == BiBitFields || compression == BiAlphaBitFields;
		if (!isImageSizeAllowed(width, height) || (compression == BiRle8 && bpp != 8) ||
			(compression == BiRle4 && bpp != 4) || (bitFields && bpp != 16 && bpp != 32))
		{
			logInvalidImageSize(file);
			return 0;
		}

		// Bit-field masks sit right after the 40-byte header (inside the longer headers); the
		// alpha mask exists from the 56-byte header on or with the alpha variant.
		u32 masks[4] = {0, 0, 0, 0};
		u64 paletteStart = 14 + (u64)info.HeaderSize;
		if (bitFields)
		{
			const bool alphaMask = info.HeaderSize >= 56 || compression == BiAlphaBitFields;
			const u32 count = alphaMask ? 4 : 3;
			if (!f.has(54, count * 4))
			{
				logTruncatedImage(file);
				return 0;
			}
			for (u32 i = 0; i < count; ++i)
				masks[i] = f.le32(54 + i * 4);
			if (info.HeaderSize == 40)
				paletteStart += count * 4;
		}

		// Palette entries after the header (and masks): bytes blue, green, red, unused. Only as
		// many as the header declares, and none past the pixel data.
		u32 palette[256] = {};
		if (bpp <= 8)
		{
			u64 count = info.ColorsUsed ? info.ColorsUsed : 1ull << bpp;
			if (dataOffset >= paletteStart)
				count = core::min_(count, (dataOffset - paletteStart) / info.PaletteEntryBytes);
			if (count == 0 && bpp == 1)
				palette[1] = 0x00FFFFFFu; // no palette stored: black and white
			for (u64 i = 0; i < count && i < 256; ++i)
			{
				const u64 at = paletteStart + i * info.PaletteEntryBytes;
				if (f.has(at, 4))
					palette[i] = f.le32(at) & 0x00FFFFFFu;
				else if (f.has(at, 3))
					palette[i] = (u32)f.u8At(at) | (u32)f.u8At(at + 1) << 8 | (u32)f.u8At(at + 2) << 16;
			}
		}

		u64 dataSize = (info.DataSize + 3) & ~3ull;
		if (dataSize == 0 || compression == BiRgb || bitFields)
			dataSize = f.remaining(dataOffset);
		dataSize = core::min_(dataSize, f.remaining(dataOffset));
		const u8* data = f.data() + core::min_<u64>(dataOffset, f.size());

		const u64 rowBytes = ((u64)width * bpp + 7) / 8;
		const u64 pad = (4 - rowBytes % 4) & 3;
		const u64 stride = rowBytes + pad;
		std::unique_ptr<u8[]> decoded;
		if (compression == BiRle8 || compression == BiRle4)
		{
			// Two input bytes give at most 255 pixels, or the rest of a row.
			const u64 rowUnits = bpp == 8 ? stride : stride * 2;
			const u64 units = rowUnits * (u64)height;
			if (units > (dataSize / 2 + 1) * core::max_<u64>(255, rowUnits))
			{
				logTruncatedImage(file);
				return 0;
			}
			// A stream that ends before its last row describes no image: measure how far it
			// reaches before allocating anything.
			RleOutput probe = {0, units, rowUnits, bpp == 4, 0, 0};
			decodeRle(data, dataSize, probe);
			if (probe.reached() < units - rowUnits)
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

		const s32 w = (s32)width, h = (s32)height, linePad = (s32)pad;
		CImage* image = 0;
		switch (bpp)
		{
		case 1:
		{
			// Through the palette like 8-bit data: a white-black palette stays white-black.
			std::unique_ptr<u8[]> indices(new u8[(size_t)w * h]);
			for (s32 y = 0; y < h; ++y)
				for (s32 x = 0; x < w; ++x)
					indices[(size_t)y * w + x] = (data[(size_t)y * stride + x / 8] >> (7 - x % 8)) & 1;
			image = new CImage(A1R5G5B5, core::dimension2du(w, h));
			CFormatConverter::expand8BitTo16Bit(indices.get(), (u16*)image->lock(), w, h, palette, 0, bottomUp);
			break;
		}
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
			image = bitFields ? readBitFields(data, w, h, stride, bpp, masks, bottomUp)
							  : readUncompressed(data, w, h, stride, bpp, bottomUp);
			break;
		}
		return image;
	}

private:
	// 16 bits are X1R5G5B5 and opaque; 32 bits are blue, green, red and a fourth byte that is
	// alpha only when some pixel sets it (most writers leave it zero and mean opaque). Rows are
	// read bytewise since the data offset need not be aligned.
	static CImage* readUncompressed(const u8* data, s32 w, s32 h, u64 stride, u32 bpp, bool bottomUp)
	{
		CImage* image = new CImage(bpp == 16 ? A1R5G5B5 : A8R8G8B8, core::dimension2du(w, h));
		u8* out = (u8*)image->lock();
		bool anyAlpha = false;
		for (s32 y = 0; y < h && bpp == 32 && !anyAlpha; ++y)
			for (s32 x = 0; x < w && !anyAlpha; ++x)
				anyAlpha = data[(size_t)y * stride + (size_t)x * 4 + 3] != 0;
		for (s32 y = 0; y < h; ++y)
		{
			const u8* in = data + (size_t)y * stride;
			u8* row = out + (size_t)(bottomUp ? h - 1 - y : y) * image->getPitch();
			if (bpp == 16)
				for (s32 x = 0; x < w; ++x)
					putLE16(row + x * 2, (u32)(in[x * 2] | in[x * 2 + 1] << 8) | 0x8000u);
			else
				for (s32 x = 0; x < w; ++x)
				{
					const u8* p = in + x * 4;
					((u32*)row)[x] = (anyAlpha ? (u32)p[3] << 24 : 0xFF000000u) | (u32)p[2] << 16 | (u32)p[1] << 8 | p[0];
				}
		}
		return image;
	}

	// Pixels split by red, green, blue and alpha masks (555, 565, 8888 and others) to A8R8G8B8;
	// without an alpha mask the image is opaque.
	static CImage* readBitFields(const u8* data, s32 w, s32 h, u64 stride, u32 bpp, const u32* masks, bool bottomUp)
	{
		const BitField r(masks[0]), g(masks[1]), b(masks[2]), a(masks[3]);
		CImage* image = new CImage(A8R8G8B8, core::dimension2du(w, h));
		u32* out = (u32*)image->lock();
		for (s32 y = 0; y < h; ++y)
		{
			const u8* in = data + (size_t)y * stride;
			u32* row = out + (size_t)(bottomUp ? h - 1 - y : y) * w;
			for (s32 x = 0; x < w; ++x)
			{
				const u8* p = in + (size_t)x * (bpp / 8);
				const u32 v = bpp == 16 ? (u32)(p[0] | p[1] << 8) : (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24;
				row[x] = a.get(v, 255) << 24 | r.get(v, 0) << 16 | g.get(v, 0) << 8 | b.get(v, 0);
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
