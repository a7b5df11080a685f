// Reader of the merged image of layered RGB documents (8 bits per channel, raw or PackBits).
#include "io/pathFunctions.h"
#include "os/qelLog.h"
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

// Bit position of a channel's byte in the A8R8G8B8 word, or -1 for a channel that is skipped.
inline s32 channelShift(u32 channel, u32 channels)
{
	switch (channel)
	{
	case 0: return 16;
	case 1: return 8;
	case 2: return 0;
	case 3: return channels == 4 ? 24 : -1;
	case 4: return 24;
	default: return -1;
	}
}

// Replaces the channel's 8 bits of count pixels with the given bytes.
inline void placeChannel(u32* pixels, const u8* bytes, u64 count, s32 shift)
{
	const u32 keep = ~(0xFFu << shift);
	for (u64 i = 0; i < count; ++i)
		pixels[i] = (pixels[i] & keep) | (u32)bytes[i] << shift;
}

// One PackBits row of at most width bytes from in (size bytes).
void unpackRow(const u8* in, u64 size, u8* out, u64 width)
{
	u64 i = 0, o = 0;
	while (i < size)
	{
		const u8 n = in[i++];
		if (n < 128)
		{
			const u64 count = core::min_(core::min_<u64>(n + 1, size - i), width - core::min_(o, width));
			std::memcpy(out + o, in + i, count);
			o += count;
			i += n + 1;
		}
		else if (n > 128)
		{
			if (i >= size)
				break;
			for (u32 k = 0; k < 257u - n && o < width; ++k)
				out[o++] = in[i];
			++i;
		}
	}
}

class CImageLoaderPSD : public IImageLoader
{
public:
	bool matchesExtension(const io::path& filename) const override { return core::hasExtension(filename, "psd"); }

	bool matchesContent(io::IReadFile* file) const override
	{
		u8 id[4];
		return file && file->read(id, 4) == 4 && std::memcmp(id, "8BPS", 4) == 0;
	}

	IImage* loadImage(io::IReadFile* file) const override
	{
		CImageFileData f;
		if (!f.load(file) || !f.has(0, 26) || std::memcmp(f.data(), "8BPS", 4) != 0)
			return 0;
		const io::path& name = file->getFileName();
		if (f.be16(4) != 1)
		{
			os::log("Unsupported PSD file version", name, LOG_ERROR);
			return 0;
		}
		const u32 channels = f.be16(12), height = f.be32(14), width = f.be32(18);
		if (f.be16(22) != 8 || f.be16(24) != 3 || channels < 3)
		{
			os::log("Unsupported PSD color mode or depth.\n", name, LOG_ERROR);
			return 0;
		}
		// Colour-mode data, image resources, layer and mask information: skipped by length.
		static const c8* const seekErrors[3] = {"Error seeking file pos to image resources.\n",
			"Error seeking file pos to layer and mask.\n", "Error seeking file pos to image data section.\n"};
		u64 pos = 26;
		for (const c8* error : seekErrors)
		{
			if (!f.has(pos, 4) || !f.has(pos + 4, f.be32(pos)))
			{
				os::log(error, name, LOG_ERROR);
				return 0;
			}
			pos += 4 + (u64)f.be32(pos);
		}
		const u32 compression = f.has(pos, 2) ? f.be16(pos) : 0xFFFF;
		pos += 2;
		if (compression > 1)
		{
			os::log("Unsupported psd compression mode.\n", name, LOG_ERROR);
			return 0;
		}
		if (!isImageSizeAllowed(width, height))
		{
			logInvalidImageSize(file);
			return 0;
		}
		const u64 count = (u64)width * height;

		std::unique_ptr<u8[]> rows;
		if (compression == 1)
		{
			// Byte counts of every row of every channel, then the packed rows themselves.
			const u64 tableSize = (u64)channels * height * 2;
			u64 total = 0;
			if (f.has(pos, tableSize))
				for (u64 i = 0; i < (u64)channels * height; ++i)
					total += f.be16(pos + i * 2);
			// A packed row needs at least two bytes for every 128 pixels.
			const u64 minimum = (u64)channels * height * (((u64)width + 127) / 128) * 2;
			if (!f.has(pos, tableSize) || total < minimum || !f.has(pos + tableSize, total))
			{
				os::log("Error reading rle rows\n", name, LOG_ERROR);
				return 0;
			}
			rows.reset(new u8[width]);
		}
		else if (f.remaining(pos) < count)
		{
			// Not even the first channel is there.
			os::log("Error reading color channel\n", name, LOG_ERROR);
			return 0;
		}

		// Pixels start opaque, so images without an alpha channel read as opaque.
		u8* memory = new u8[count * 4];
		u32* pixels = reinterpret_cast<u32*>(memory);
		for (u64 i = 0; i < count; ++i)
			pixels[i] = 0xFF000000u;
		if (compression == 0)
		{
			for (u32 c = 0; c < 3 && c < channels; ++c)
			{
				if (!f.has(pos, count))
				{
					os::log("Error reading color channel\n", name, LOG_ERROR);
					break;
				}
				placeChannel(pixels, f.data() + pos, count, channelShift(c, channels));
				pos += count;
			}
		}
		else
		{
			u64 table = pos, data = pos + (u64)channels * height * 2;
			for (u32 c = 0; c < channels; ++c)
			{
				const s32 shift = channelShift(c, channels);
				for (u32 y = 0; y < height; ++y, table += 2)
				{
					const u32 rowSize = f.be16(table);
					if (shift >= 0)
					{
						std::memset(rows.get(), 0, width);
						unpackRow(f.data() + data, rowSize, rows.get(), width);
						placeChannel(pixels + (u64)y * width, rows.get(), width, shift);
					}
					data += rowSize;
				}
			}
		}
		return new CImage(A8R8G8B8, core::dimension2du(width, height), memory);
	}
};

class CImageWriterPSD : public IImageWriter
{
public:
	bool matchesExtension(const io::path& filename) const override { return core::hasExtension(filename, "psd"); }

	bool writeImage(io::IWriteFile* file, IImage* image, u32 param) const override
	{
		os::log("PSD writer not yet implemented. Image not written.", LOG_WARNING);
		return false;
	}
};

} // end anonymous namespace

IImageLoader* createImageLoaderPSD()
{
	return new CImageLoaderPSD();
}

IImageWriter* createImageWriterPSD()
{
	return new CImageWriterPSD();
}

} // end namespace video
} // end namespace qel
