// Image writers: every writer and source format read back by PIL (when present) and by the
// engine's own readers, and the byte layouts the writers promise.
#include "io/ioTestHelpers.h"
#include "video/CFormatConverter.h"
#include "video/CImage.h"
#include "video/imageTestSupport.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace qel;
using namespace qel::video;
using qel::test::ImageFormats;

namespace
{

// A smooth 16 x 8 picture with alpha falling along the rows, in the given format.
CImage* makePicture(ColorFormat format)
{
	CImage argb(A8R8G8B8, core::dimension2du(16, 8));
	for (u32 y = 0; y < 8; ++y)
		for (u32 x = 0; x < 16; ++x)
			argb.setPixel(x, y, SColor(255 - y * 32, x * 16, y * 32, 200 - x * 8));
	CImage* image = new CImage(format, core::dimension2du(16, 8));
	CFormatConverter::convertViaFormat(argb.lock(), A8R8G8B8, 16 * 8, image->lock(), format);
	return image;
}

const char* formatName(ColorFormat f)
{
	static const char* names[] = {"a1r5g5b5", "r5g6b5", "r8g8b8", "a8r8g8b8"};
	return names[f];
}

// Whether the file format keeps alpha: PNG and 32-bit or 16-bit TGA do, the others are opaque.
bool keepsAlpha(const std::string& ext, ColorFormat f)
{
	if (ext == "png")
		return f == A1R5G5B5 || f == A8R8G8B8;
	if (ext == "tga")
		return f == A1R5G5B5 || f == A8R8G8B8;
	return false;
}

// The colour a writer stores for a pixel: BMP, JPEG and 16-bit-to-RGB PNG rows shift 16-bit
// channels up with zero low bits; PCX, PPM and the rest store what getPixel reports.
SColor storedColor(const std::string& ext, IImage* image, u32 x, u32 y)
{
	const ColorFormat f = image->getColorFormat();
	SColor c = image->getPixel(x, y);
	if ((f == A1R5G5B5 || f == R5G6B5) && (ext == "bmp" || ext == "jpg" || (ext == "png" && f == R5G6B5)))
	{
		u8 rgb[3];
		CFormatConverter::convertViaFormat((const u8*)image->lock() + y * image->getPitch() + x * 2, f, 1, rgb, R8G8B8);
		c = SColor(c.getAlpha(), rgb[0], rgb[1], rgb[2]);
	}
	if (!keepsAlpha(ext, f))
		c.setAlpha(255);
	return c;
}

} // end anonymous namespace

TEST(ImageWriter, EveryWriterAndFormatReadsBack)
{
	ImageFormats formats;
	test::TempTree dir;
	const ColorFormat sources[] = {A1R5G5B5, R5G6B5, R8G8B8, A8R8G8B8};
	for (const char* ext : {"bmp", "tga", "pcx", "ppm", "png", "jpg"})
		for (ColorFormat format : sources)
		{
			const std::string name = std::string(formatName(format)) + "." + ext;
			SCOPED_TRACE(name);
			CImage* image = makePicture(format);
			std::vector<u8> bytes;
			ASSERT_TRUE(formats.write(image, name.c_str(), bytes));

			// What the file should hold, as RGBA bytes.
			std::vector<u8> rgba;
			for (u32 y = 0; y < 8; ++y)
				for (u32 x = 0; x < 16; ++x)
				{
					const SColor c = storedColor(ext, image, x, y);
					rgba.insert(rgba.end(), {(u8)c.getRed(), (u8)c.getGreen(), (u8)c.getBlue(), (u8)c.getAlpha()});
				}
			std::ofstream(dir / name, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
			std::ofstream(dir / (name + ".rgba"), std::ios::binary).write((const char*)rgba.data(), (std::streamsize)rgba.size());

			// The engine's reader gives the same pixels back (JPEG within its loss).
			IImage* back = formats.load(bytes, name.c_str());
			ASSERT_TRUE(back);
			const std::vector<u32> got = test::pixelsOf(back);
			u32 totalError = 0;
			for (u32 i = 0; i < got.size(); ++i)
			{
				const u32 want = (u32)rgba[i * 4 + 3] << 24 | (u32)rgba[i * 4] << 16 | (u32)rgba[i * 4 + 1] << 8 | rgba[i * 4 + 2];
				if (std::string(ext) == "jpg")
					for (u32 s = 0; s < 24; s += 8)
						totalError += (u32)std::abs((s32)((got[i] >> s) & 0xFF) - (s32)((want >> s) & 0xFF));
				else if (back->getColorFormat() == A1R5G5B5)
					EXPECT_EQ(A1R5G5B5toA8R8G8B8(A8R8G8B8toA1R5G5B5(want)), got[i]) << i;
				else
					EXPECT_EQ(want, got[i]) << i;
			}
			EXPECT_LE(totalError, got.size() * 3 * 12); // mean error per channel at quality 75
			back->drop();
			image->drop();
		}

	const char* pythons[] = {"/usr/bin/python3", "python3"};
	int status = 77;
	for (const char* python : pythons)
	{
		const std::string cmd = std::string(python) + " " + test::imageFixturePath("readback.py") + " " + dir.root;
		status = std::system(cmd.c_str());
		status = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
		if (status != 77 && status != 127)
			break;
	}
	if (status == 77 || status == 127)
		GTEST_SKIP() << "PIL is not available to read the files back";
	EXPECT_EQ(0, status);
}

TEST(ImageWriter, ByteLayouts)
{
	ImageFormats formats;
	std::vector<u8> out;

	// PPM: zero-padded values, a line feed after every fifth pixel of the whole image.
	CImage ppm(R8G8B8, core::dimension2du(3, 2));
	ppm.fill(SColor(255, 7, 200, 0));
	ASSERT_TRUE(formats.write(&ppm, "a.ppm", out));
	const std::string pix = "007 200 000";
	EXPECT_EQ("P3\n3 2\n255\n" + pix + "  " + pix + "  " + pix + "  " + pix + "  " + pix + "\n" + pix + "  ",
		std::string(out.begin(), out.end()));

	// PCX: a single 200 needs a count byte, a single 5 does not; runs cross plane boundaries.
	CImage pcx(R8G8B8, core::dimension2du(2, 1));
	pcx.setPixel(0, 0, SColor(255, 200, 5, 5));
	pcx.setPixel(1, 0, SColor(255, 5, 5, 9));
	ASSERT_TRUE(formats.write(&pcx, "a.pcx", out));
	ASSERT_EQ(128u + 5u, out.size());
	EXPECT_EQ(10, out[0]);
	EXPECT_EQ(3, out[65]);
	EXPECT_EQ(2, out[66]);
	const std::vector<u8> body(out.begin() + 128, out.end());
	EXPECT_EQ((std::vector<u8>{0xC1, 200, 0xC4, 5, 9}), body);

	// TGA: R5G6B5 goes out as A1R5G5B5 with every alpha bit set, descriptor 0x21, footer.
	CImage tga(R5G6B5, core::dimension2du(1, 1));
	tga.setPixel(0, 0, SColor(255, 255, 0, 0));
	ASSERT_TRUE(formats.write(&tga, "a.tga", out));
	ASSERT_EQ(18u + 2u + 26u, out.size());
	EXPECT_EQ(16, out[16]);
	EXPECT_EQ(0x21, out[17]);
	EXPECT_EQ(0xFC00, out[18] | out[19] << 8);
	EXPECT_EQ(0, std::memcmp(out.data() + 28, "TRUEVISION-XFILE.", 18));

	// BMP: a 1-pixel-wide image has rows of 4 bytes ending in a zero, data size 4 x height.
	CImage bmp(A8R8G8B8, core::dimension2du(1, 3));
	bmp.fill(0xFF102030u);
	ASSERT_TRUE(formats.write(&bmp, "a.bmp", out));
	ASSERT_EQ(54u + 12u, out.size());
	EXPECT_EQ(12u, (u32)(out[34] | out[35] << 8));
	EXPECT_EQ((std::vector<u8>{0x30, 0x20, 0x10, 0}), std::vector<u8>(out.begin() + 54, out.begin() + 58));

	// JPEG: quality 0 means 75.
	CImage* picture = makePicture(R8G8B8);
	std::vector<u8> q75;
	ASSERT_TRUE(formats.write(picture, "a.jpg", out, 0));
	ASSERT_TRUE(formats.write(picture, "a.jpg", q75, 75));
	EXPECT_EQ(q75, out);
	ASSERT_TRUE(formats.write(picture, "a.jpg", q75, 95));
	EXPECT_NE(q75, out);

	// A file too small for the output: every writer reports failure.
	test::CapturingLogger log;
	for (const char* name : {"s.bmp", "s.tga", "s.pcx", "s.ppm", "s.png", "s.jpg"})
		EXPECT_FALSE(formats.write(picture, name, out, 0, 40)) << name;
	EXPECT_TRUE(log.contains("PNG fatal error: Write Error"));
	EXPECT_FALSE(formats.write(picture, "a.psd", out));
	EXPECT_TRUE(log.contains("PSD writer not yet implemented. Image not written."));
	CImage floats(R32F, core::dimension2du(2, 2));
	for (const char* name : {"f.bmp", "f.tga", "f.png", "f.jpg"})
		EXPECT_FALSE(formats.write(&floats, name, out)) << name;
	picture->drop();
}
