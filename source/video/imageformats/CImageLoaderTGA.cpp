// Reader of Truevision TGA images: colour-mapped, true-colour and grey, raw or run-length.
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

// Loads TGA images by reducing raw and run-length files to one block of stored pixels, which is
// then converted or copied according to its depth. loadImage checks the header, reads the colour
// map into a 256-entry palette, and either points at the raw pixels or has decodeTgaRle unpack
// them into a buffer. Row order is settled last, while the image is filled. The signature here
// serves only matchesContent; loadImage does not ask for it.
const c8 TgaSignature[18] = "TRUEVISION-XFILE.";

// Run-length packets into out (size bytes, zeroed); stops when out is full or input runs out.
// Answers the bytes produced; a null out writes nothing, which measures the stream.
u64 decodeTgaRle(const u8* in, u64 inSize, u8* out, u64 size, u32 pixelBytes)
{
	u64 i = 0, o = 0;
	while (o < size && i < inSize)
	{
		const u8 h = in[i++];
		if (h < 128)
		{
			const u64 n = core::min_(core::min_((u64)(h + 1) * pixelBytes, size - o), inSize - i);
			if (out)
				std::memcpy(out + o, in + i, n);
			o += n;
			i += n;
		}
		else
		{
			if (inSize - i < pixelBytes)
				break;
			for (u32 k = 0; k < (u32)h - 127 && o < size; ++k)
			{
				const u64 n = core::min_<u64>(pixelBytes, size - o);
				if (out)
					std::memcpy(out + o, in + i, n);
				o += n;
			}
			i += pixelBytes;
		}
	}
	return o;
}

// Raw 16-, 24- and 32-bit rows read from the file's current position into a new image, in file
// order (bottom-up when flipped); 24-bit rows turn from BGR to RGB in place.
IImage* readRows(io::IReadFile* file, u32 width, u32 height, u32 bpp, bool flip)
{
	const ColorFormat format = bpp == 16 ? A1R5G5B5 : bpp == 24 ? R8G8B8 : A8R8G8B8;
	CImage* image = new CImage(format, core::dimension2du(width, height));
	u8* out = (u8*)image->lock();
	const u32 rowBytes = width * (bpp / 8);
	for (u32 y = 0; y < height; ++y)
	{
		u8* row = out + (size_t)(flip ? height - 1 - y : y) * rowBytes;
		if (file->read(row, rowBytes) != (s32)rowBytes)
		{
			logTruncatedImage(file);
			image->drop();
			return 0;
		}
		if (bpp == 24)
			CFormatConverter::copyRows24(row, row, (s32)width, 1, 0, false, true);
	}
	return image;
}

class CImageLoaderTGA : public IImageLoader
{
public:
	bool matchesExtension(const io::path& filename) const override { return core::hasExtension(filename, "tga"); }

	bool matchesContent(io::IReadFile* file) const override
	{
		u8 footer[26];
		// The footer is the last 26 bytes, so the position ends up at the end of the file after a
		// successful read.
		if (!file || file->getSize() < 26 || !file->seek(file->getSize() - 26) || file->read(footer, 26) != 26)
			return false;
		// The signature fills the footer from byte 8 to its end; the 18 bytes compared include the
		// terminating zero.
		return std::memcmp(footer + 8, TgaSignature, sizeof(TgaSignature)) == 0;
	}

	IImage* loadImage(io::IReadFile* file) const override
	{
		// The header, the image id and the colour map come first; raw true-colour pixels are then
		// read straight into the image, everything else from the whole file in memory.
		CImageFileData f;
		if (!f.load(file, 18) || !f.has(0, 18))
			return 0;
		const u64 prefix = 18 + (u64)f.u8At(0) + (f.u8At(1) ? (u64)f.le16(5) * ((f.u8At(7) + 7) / 8) : 0);
		const bool streamed = (f.u8At(2) == 2 || f.u8At(2) == 3) && f.u8At(16) >= 16;
		if (!f.load(file, streamed ? prefix : ~0ull) || !f.has(0, 18))
			return 0;
		const u32 idLength = f.u8At(0), mapType = f.u8At(1), type = f.u8At(2);
		const u32 mapLength = f.le16(5), mapBits = f.u8At(7);
		const u32 width = f.le16(12), height = f.le16(14), bpp = f.u8At(16), descriptor = f.u8At(17);
		// Types 1-3 are colour-mapped, true-colour and grey; 9-11 the same run-length encoded.
		if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11)
		{
			os::log("Unsupported TGA file type", file->getFileName(), LOG_ERROR);
			return 0;
		}
		if (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
		{
			os::log("Unsupported TGA format", file->getFileName(), LOG_ERROR);
			return 0;
		}
		if (!isImageSizeAllowed(width, height))
		{
			logInvalidImageSize(file);
			return 0;
		}

		// Colour map, entries converted to A8R8G8B8; 8-bit indices reach the first 256 entries.
		u64 pos = 18 + idLength;
		u32 palette[256] = {};
		if (mapType)
		{
			const u64 entryBytes = (mapBits + 7) / 8;
			if (!f.has(pos, mapLength * entryBytes))
			{
				logTruncatedImage(file);
				return 0;
			}
			const s32 used = (s32)core::min_<u32>(mapLength, 256);
			const u8* map = f.data() + pos;
			if (mapBits == 24)
				CFormatConverter::convertB8G8R8ToA8R8G8B8(map, used, palette);
			else if (mapBits == 32)
				std::memcpy(palette, map, (size_t)used * 4);
			else if (mapBits == 16)
				CFormatConverter::convertA1R5G5B5ToA8R8G8B8(map, used, palette);
			pos += mapLength * entryBytes;
		}

		const u32 pixelBytes = bpp / 8;
		const u64 size = (u64)width * height * pixelBytes;
		const u8* data = 0;
		std::unique_ptr<u8[]> decoded;
		if (type >= 9)
		{
			// A packet of 1 + pixelBytes bytes gives at most 128 pixels, and the packets must
			// cover the image: both are checked before anything is allocated.
			const u8* packets = f.data() + core::min_(pos, f.size());
			if (size > (f.remaining(pos) + 1) * 128 || decodeTgaRle(packets, f.remaining(pos), 0, size, pixelBytes) < size)
			{
				logTruncatedImage(file);
				return 0;
			}
			decoded.reset(new u8[size]());
			decodeTgaRle(packets, f.remaining(pos), decoded.get(), size, pixelBytes);
			data = decoded.get();
		}
		else if (streamed)
		{
			if ((u64)file->getSize() < pos || (u64)file->getSize() - pos < size || !file->seek((long)pos))
			{
				logTruncatedImage(file);
				return 0;
			}
		}
		else
		{
			if (!f.has(pos, size))
			{
				logTruncatedImage(file);
				return 0;
			}
			data = f.data() + pos;
		}

		const bool flip = !(descriptor & 0x20);
		const s32 w = (s32)width, h = (s32)height;
		if (streamed)
			return readRows(file, width, height, bpp, flip);
		CImage* image = 0;
		switch (bpp)
		{
		case 8:
			if (type == 3 || type == 11)
			{
				image = new CImage(R8G8B8, core::dimension2du(width, height));
				CFormatConverter::expand8BitTo24Bit(data, (u8*)image->lock(), w, h, 0, 0, flip);
			}
			else
			{
				image = new CImage(A1R5G5B5, core::dimension2du(width, height));
				CFormatConverter::expand8BitTo16Bit(data, (u16*)image->lock(), w, h, palette, 0, flip);
			}
			break;
		case 24:
			image = new CImage(R8G8B8, core::dimension2du(width, height));
			CFormatConverter::copyRows24(data, (u8*)image->lock(), w, h, 0, flip, true);
			break;
		default:
		{
			// 16 bits are A1R5G5B5 and 32 bits A8R8G8B8 as stored; rows copied bytewise since the
			// pixel data need not be aligned.
			image = new CImage(bpp == 16 ? A1R5G5B5 : A8R8G8B8, core::dimension2du(width, height));
			u8* out = (u8*)image->lock();
			const size_t rowBytes = (size_t)width * pixelBytes;
			for (s32 y = 0; y < h; ++y)
				std::memcpy(out + (size_t)(flip ? h - 1 - y : y) * rowBytes, data + (size_t)y * rowBytes, rowBytes);
			break;
		}
		}
		return image;
	}
};

} // end anonymous namespace

IImageLoader* createImageLoaderTGA()
{
	return new CImageLoaderTGA();
}

} // end namespace video
} // end namespace qel
