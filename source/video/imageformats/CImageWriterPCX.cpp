// Writer of 24-bit run-length PCX images (three planes of 8 bits).
#include "io/pathFunctions.h"
#include "video/imageformats/CImageFileData.h"
#include "video/imageformats/qelImageFormats.h"

namespace qel
{
namespace video
{

namespace
{

// The current run of equal values; a count above 1 or a value above 191 needs a count byte.
struct PcxRun
{
	u32 Count = 0;
	u8 Value = 0;
	bool Ok = true;

	void flush(io::IWriteFile* file)
	{
		if (!Count)
			return;
		if (Count > 1 || Value > 191)
		{
			const u8 c = (u8)(Count | 0xC0);
			Ok &= file->write(&c, 1) == 1;
		}
		Ok &= file->write(&Value, 1) == 1;
		Count = 0;
	}

	void add(io::IWriteFile* file, u8 v)
	{
		if (Count >= 1 && Count <= 62 && v == Value)
		{
			++Count;
			return;
		}
		flush(file);
		Count = 1;
		Value = v;
	}
};

class CImageWriterPCX : public IImageWriter
{
public:
	bool matchesExtension(const io::path& filename) const override { return core::hasExtension(filename, "pcx"); }

	bool writeImage(io::IWriteFile* file, IImage* image, u32 param) const override
	{
		if (!file || !image)
			return false;
		const u32 width = image->getDimension().Width, height = image->getDimension().Height;
		if (!width || !height || width > 0xFFFF || height > 0x10000) // 16-bit maxima and line length
			return false;
		// Rows are declared one byte longer for an odd width; each plane row is padded with a 0.
		const u32 bytesPerLine = (width + 1) & ~1u;
		u8 header[128] = {};
		header[0] = 10;
		header[1] = 5;
		header[2] = 1;
		header[3] = 8;
		putLE16(header + 8, width - 1);
		putLE16(header + 10, height - 1);
		putLE16(header + 12, 300);
		putLE16(header + 14, 300);
		header[65] = 3;
		putLE16(header + 66, bytesPerLine);
		putLE16(header + 68, 1);
		putLE16(header + 70, 800);
		putLE16(header + 72, 600);
		if (file->write(header, 128) != 128)
			return false;

		// The run state carries over from plane to plane, not from row to row.
		bool ok = true;
		for (u32 y = 0; y < height && ok; ++y)
		{
			PcxRun run;
			for (u32 plane = 0; plane < 3; ++plane)
			{
				for (u32 x = 0; x < width; ++x)
				{
					const SColor c = image->getPixel(x, y);
					run.add(file, (u8)(plane == 0 ? c.getRed() : plane == 1 ? c.getGreen() : c.getBlue()));
				}
				if (bytesPerLine != width)
					run.add(file, 0);
			}
			run.flush(file);
			ok = run.Ok;
		}
		return ok;
	}
};

} // end anonymous namespace

IImageWriter* createImageWriterPCX()
{
	return new CImageWriterPCX();
}

} // end namespace video
} // end namespace qel
