// Image readers: every fixture decodes to what an independent decoder reported, content and
// extension checks, the format-specific rules, and hostile files.
#include "video/CFormatConverter.h"
#include "video/imageformats/CImageFileData.h"
#include "io/ioTestHelpers.h"
#include "video/imageTestSupport.h"
#include <gtest/gtest.h>
#include <cstring>
#include <sstream>

using namespace qel;
using namespace qel::video;
using qel::test::ImageFormats;

namespace
{

// What the expected RGBA pixel becomes in an image of the given format.
u32 inFormat(const u8* rgba, ColorFormat format)
{
	const u32 argb = (u32)rgba[3] << 24 | (u32)rgba[0] << 16 | (u32)rgba[1] << 8 | rgba[2];
	switch (format)
	{
	case A1R5G5B5: return A1R5G5B5toA8R8G8B8(A8R8G8B8toA1R5G5B5(argb));
	case R8G8B8: return argb | 0xFF000000u;
	default: return argb;
	}
}

bool near(u32 a, u32 b, u32 tolerance)
{
	for (u32 shift = 0; shift < 32; shift += 8)
	{
		const s32 d = (s32)((a >> shift) & 0xFF) - (s32)((b >> shift) & 0xFF);
		if ((u32)(d < 0 ? -d : d) > tolerance)
			return false;
	}
	return true;
}

std::vector<u8> le32(u32 v) { return {(u8)v, (u8)(v >> 8), (u8)(v >> 16), (u8)(v >> 24)}; }
std::vector<u8> cat(std::initializer_list<std::vector<u8>> parts)
{
	std::vector<u8> out;
	for (const auto& p : parts)
		out.insert(out.end(), p.begin(), p.end());
	return out;
}

} // end anonymous namespace

TEST(ImageLoader, FixturesMatchIndependentDecoders)
{
	ImageFormats formats;
	std::ifstream manifest(test::imageFixturePath("manifest.txt"));
	std::string line;
	u32 count = 0;
	while (std::getline(manifest, line))
	{
		std::istringstream fields(line);
		std::string name;
		u32 width, height, tolerance;
		fields >> name >> width >> height >> tolerance;
		SCOPED_TRACE(name);
		const std::vector<u8> bytes = test::readBytes(test::imageFixturePath(name));
		const std::vector<u8> expected = test::readBytes(test::imageFixturePath("expected/" + name + ".rgba"));
		ASSERT_EQ(width * height * 4, expected.size());
		IImage* image = formats.load(bytes, name.c_str());
		ASSERT_TRUE(image);
		ASSERT_EQ(width, image->getDimension().Width);
		ASSERT_EQ(height, image->getDimension().Height);
		const std::vector<u32> got = test::pixelsOf(image);
		u32 bad = 0;
		for (u32 i = 0; i < got.size(); ++i)
			if (!near(got[i], inFormat(&expected[i * 4], image->getColorFormat()), tolerance) && bad++ < 3)
				ADD_FAILURE() << "pixel " << i << ": got " << std::hex << got[i] << " expected "
							  << inFormat(&expected[i * 4], image->getColorFormat());
		image->drop();
		++count;
	}
	EXPECT_GE(count, 40u);
}

TEST(ImageLoader, ResultFormats)
{
	ImageFormats formats;
	const struct
	{
		const char* name;
		ColorFormat format;
	} cases[] = {
		{"bmp1.bmp", A1R5G5B5}, {"bmp8rle.bmp", A1R5G5B5}, {"bmp16.bmp", A1R5G5B5}, {"bmp24.bmp", R8G8B8},
		{"bmp32.bmp", A8R8G8B8}, {"tga8grey.tga", R8G8B8}, {"tga8map.tga", A1R5G5B5}, {"tga16.tga", A1R5G5B5},
		{"tga24rle.tga", R8G8B8}, {"tga32rle.tga", A8R8G8B8}, {"pcx24.pcx", R8G8B8}, {"pcx8.pcx", A1R5G5B5},
		{"pbm_raw.pbm", A1R5G5B5}, {"pgm_plain.pgm", A8R8G8B8}, {"psd_raw.psd", A8R8G8B8}, {"sgi_bw.bw", A1R5G5B5},
		{"sgi_rgb.rgb", R8G8B8}, {"sgi_rgba.rgba", A8R8G8B8}, {"jpggrey.jpg", R8G8B8}, {"png_grey.png", R8G8B8},
		{"png_trns.png", A8R8G8B8}, {"png_rgba16.png", A8R8G8B8},
	};
	for (const auto& c : cases)
	{
		IImage* image = formats.load(test::readBytes(test::imageFixturePath(c.name)), c.name);
		ASSERT_TRUE(image) << c.name;
		EXPECT_EQ(c.format, image->getColorFormat()) << c.name;
		image->drop();
	}
}

TEST(ImageLoader, ContentAndExtensionChecks)
{
	ImageFormats formats;
	ASSERT_EQ(11u, formats.loaders.size());
	ASSERT_EQ(7u, formats.writers.size());
	// Content: every fixture of the formats that check content is recognised by its own loader.
	const char* recognised[] = {"bmp24.bmp", "jpg444.jpg", "pcx8.pcx", "png_rgb.png", "ppm_plain.ppm", "psd_rle.psd",
		"sgi_rgb.rgb", "tga24.tga"};
	for (const char* name : recognised)
		EXPECT_TRUE(formats.matches(test::readBytes(test::imageFixturePath(name)), name)) << name;
	const std::vector<u8> junk(200, 'x');
	for (const char* name : recognised)
		EXPECT_FALSE(formats.matches(junk, name)) << name;
	EXPECT_FALSE(formats.matches(junk, "a.lmp"));

	// A TGA without its footer is not recognised by content but still read by name.
	std::vector<u8> tga = test::readBytes(test::imageFixturePath("tga24.tga"));
	tga.resize(tga.size() - 26);
	EXPECT_FALSE(formats.matches(tga, "x.tga"));
	IImage* image = formats.load(tga, "x.tga");
	ASSERT_TRUE(image);
	image->drop();

	// Registration order WAL2, WAL, LMP, PPM, RGB, PSD, PCX, TGA, PNG, JPG, BMP.
	const struct
	{
		const char* name;
		u32 index;
	} names[] = {{"A.JPEG", 9}, {"b.jpg", 9}, {"c.inta", 4}, {"d.BW", 4}, {"e.sgi", 4}, {"f.Wal2", 0}, {"g.wal", 1},
		{"h.pgm", 3}, {"i.tga", 7}, {"j.lmp", 2}, {"k.psd", 5}, {"l.pcx", 6}, {"m.png", 8}, {"n.bmp", 10}};
	for (const auto& n : names)
		EXPECT_EQ(formats.loaders[n.index], formats.loaderFor(n.name)) << n.name;
	EXPECT_FALSE(formats.loaderFor("x.gif"));
	// Writers: PPM, PCX, PSD, TGA, JPG, PNG, BMP.
	EXPECT_EQ(formats.writers[4], formats.writerFor("x.JPEG"));
	EXPECT_EQ(formats.writers[2], formats.writerFor("x.psd"));
	EXPECT_EQ(formats.writers[0], formats.writerFor("x.ppm"));
	EXPECT_FALSE(formats.writerFor("x.pgm"));
	EXPECT_FALSE(formats.writerFor("x.rgb"));
}

TEST(ImageLoader, BmpRules)
{
	ImageFormats formats;
	test::CapturingLogger log;
	std::vector<u8> bmp = test::readBytes(test::imageFixturePath("bmp24.bmp"));
	// 24 bits, width 7: stored rows of 21 + 3 bytes, the first stored row is the bottom row.
	IImage* image = formats.load(bmp, "a.bmp");
	ASSERT_TRUE(image);
	const u8* stored = bmp.data() + 54;
	EXPECT_EQ(SColor(255, stored[2], stored[1], stored[0]), image->getPixel(0, 4));
	EXPECT_EQ(SColor(255, stored[24 + 2], stored[24 + 1], stored[24]), image->getPixel(0, 3));
	image->drop();

	bmp[30] = 4; // embedded JPEG
	EXPECT_FALSE(formats.load(bmp, "a.bmp"));
	EXPECT_TRUE(log.contains("Compression mode not supported."));
	bmp[30] = 0;
	bmp[28] = 12;
	EXPECT_FALSE(formats.load(bmp, "a.bmp"));

	// 8-bit run-length, 4 x 3: an absolute run with its pad byte and a run; end of line; a delta
	// and a run; end of line; a run cut at the end of the buffer; end of bitmap.
	const std::vector<u8> rle = {0, 3, 3, 2, 1, 0, 1, 3, 0, 0, 0, 2, 1, 0, 2, 1, 0, 0, 9, 2, 0, 1};
	std::vector<u8> file = cat({{'B', 'M'}, le32(0), le32(0), le32(54 + 16), le32(40), le32(4), le32(3),
		{1, 0, 8, 0}, le32(1), le32((u32)rle.size()), std::vector<u8>(16, 0)});
	const std::vector<u8> palette = cat({le32(0x000000), le32(0xFF0000), le32(0x00FF00), le32(0x0000FF)});
	file.insert(file.end(), palette.begin(), palette.end());
	file.insert(file.end(), rle.begin(), rle.end());
	image = formats.load(file, "r.bmp");
	ASSERT_TRUE(image);
	const u32 K = 0xFF000000u, R = 0xFFFF0000u, G = 0xFF00FF00u, B = 0xFF0000FFu;
	const std::vector<u32> expect = {G, G, G, G, K, R, R, K, B, G, R, B};
	EXPECT_EQ(expect, test::pixelsOf(image));
	image->drop();
}

TEST(ImageLoader, TgaPcxPpmRules)
{
	ImageFormats formats;
	// PCX: encoding byte 0 is still run-length; 0xC0 stores nothing, 0xC5 7 stores five 7s.
	std::vector<u8> pcx(128, 0);
	pcx[0] = 10;
	pcx[3] = 8;
	pcx[8] = 5; // xmax: width 6
	pcx[65] = 3;
	pcx[66] = 6;
	const std::vector<u8> data = {0xC0, 0x55, 0xC5, 7, 9, 0xC6, 1, 0xC6, 2};
	pcx.insert(pcx.end(), data.begin(), data.end());
	IImage* image = formats.load(pcx, "p.pcx");
	ASSERT_TRUE(image);
	EXPECT_EQ(0xFF070102u, image->getPixel(0, 0).color);
	EXPECT_EQ(0xFF090102u, image->getPixel(5, 0).color);
	image->drop();
	pcx[3] = 2;
	test::CapturingLogger log;
	EXPECT_FALSE(formats.load(pcx, "p.pcx"));
	EXPECT_TRUE(log.contains("Unsupported bits per pixel in PCX file.: p.pcx"));

	// PPM: one white-space byte, then FF 00 00; a grey maximum of 65535 takes two bytes per
	// sample and one of 0 is refused; a 10-pixel binary bitmap row takes two bytes.
	const std::string ppm = std::string("P6 1 1 255\n") + std::string("\xFF\x00\x00", 3);
	image = formats.load(std::vector<u8>(ppm.begin(), ppm.end()), "c.ppm");
	ASSERT_TRUE(image);
	EXPECT_EQ(0xFFFF0000u, image->getPixel(0, 0).color);
	image->drop();
	const std::string deep = std::string("P5\n2 1\n65535\n\x80\x00\xFF\xFF", 17);
	image = formats.load(std::vector<u8>(deep.begin(), deep.end()), "d.pgm");
	ASSERT_TRUE(image);
	EXPECT_EQ(0xFF808080u, image->getPixel(0, 0).color);
	EXPECT_EQ(0xFFFFFFFFu, image->getPixel(1, 0).color);
	image->drop();
	const std::string zero = "P5\n1 1\n0\n\x01";
	EXPECT_FALSE(formats.load(std::vector<u8>(zero.begin(), zero.end()), "z.pgm"));
	const std::string pbm = std::string("P4\n# c\n10 2\n") + std::string("\x80\x40\x00\x40", 4);
	image = formats.load(std::vector<u8>(pbm.begin(), pbm.end()), "e.pbm");
	ASSERT_TRUE(image);
	EXPECT_EQ(0xFF000000u, image->getPixel(0, 0).color);
	EXPECT_EQ(0xFFFFFFFFu, image->getPixel(1, 0).color);
	EXPECT_EQ(0xFF000000u, image->getPixel(9, 0).color);
	EXPECT_EQ(0xFFFFFFFFu, image->getPixel(0, 1).color);
	EXPECT_EQ(0xFF000000u, image->getPixel(9, 1).color);
	image->drop();
	// Text forms: comments inside tokens, samples above the maximum clamped to it.
	const std::string text = "P2\n2 1 255\n1#x\n 300\n";
	image = formats.load(std::vector<u8>(text.begin(), text.end()), "t.pgm");
	ASSERT_TRUE(image);
	EXPECT_EQ(0xFF010101u, image->getPixel(0, 0).color);
	EXPECT_EQ(0xFFFFFFFFu, image->getPixel(1, 0).color);
	image->drop();

	// TGA 8-bit colour-mapped with a 16-bit map; type 32 and depth 15 are refused with messages.
	std::vector<u8> tga = {0, 1, 1, 0, 0, 2, 0, 16, 0, 0, 0, 0, 2, 0, 1, 0, 8, 0x20, 0x1F, 0x80, 0x00, 0x7C, 1, 0};
	image = formats.load(tga, "m.tga");
	ASSERT_TRUE(image);
	EXPECT_EQ(0xFFFF0000u, image->getPixel(0, 0).color);
	EXPECT_EQ(0xFF0000FFu, image->getPixel(1, 0).color);
	image->drop();
	tga[2] = 32;
	EXPECT_FALSE(formats.load(tga, "m.tga"));
	EXPECT_TRUE(log.contains("Unsupported TGA file type: m.tga"));
	tga[2] = 1;
	tga[16] = 15;
	EXPECT_FALSE(formats.load(tga, "m.tga"));
	EXPECT_TRUE(log.contains("Unsupported TGA format: m.tga"));
}

TEST(ImageLoader, PsdRgbAndPaletteFormats)
{
	ImageFormats formats;
	test::CapturingLogger log;
	// PSD raw, three channels of 2x1 pixels: red, green, blue from channels 0, 1, 2.
	std::vector<u8> psd = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 8, 0, 3};
	const std::vector<u8> rest = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6};
	psd.insert(psd.end(), rest.begin(), rest.end());
	IImage* image = formats.load(psd, "p.psd");
	ASSERT_TRUE(image);
	EXPECT_EQ(A8R8G8B8, image->getColorFormat());
	EXPECT_EQ(0xFF010305u, image->getPixel(0, 0).color);
	EXPECT_EQ(0xFF020406u, image->getPixel(1, 0).color);
	image->drop();
	std::vector<u8> bad = psd;
	bad[5] = 2;
	EXPECT_FALSE(formats.load(bad, "p.psd"));
	bad = psd;
	bad[25] = 4;
	EXPECT_FALSE(formats.load(bad, "p.psd"));
	bad = psd;
	bad[28] = 9; // colour-mode section longer than the file
	EXPECT_FALSE(formats.load(bad, "p.psd"));
	bad = psd;
	bad[39] = 2;
	EXPECT_FALSE(formats.load(bad, "p.psd"));
	psd.resize(psd.size() - 1); // blue channel short: the image is still made
	image = formats.load(psd, "p.psd");
	ASSERT_TRUE(image);
	EXPECT_EQ(0xFF010300u, image->getPixel(0, 0).color);
	image->drop();
	for (const char* text : {"Unsupported PSD file version: p.psd", "Unsupported PSD color mode or depth.\n: p.psd",
			 "Error seeking file pos to image resources.\n: p.psd", "Unsupported psd compression mode.\n: p.psd",
			 "Error reading color channel\n: p.psd"})
		EXPECT_TRUE(log.contains(text)) << text;

	// LMP: size must be exact; built-in palette with a see-through last entry.
	std::vector<u8> lmp = cat({le32(3), le32(1), {0, 0x6F, 255}});
	image = formats.load(lmp, "a.lmp");
	ASSERT_TRUE(image);
	EXPECT_EQ(0xFF000000u, image->getPixel(0, 0).color);
	EXPECT_EQ(0xFFFFF31Bu, image->getPixel(1, 0).color);
	EXPECT_EQ(0x009F5B53u, image->getPixel(2, 0).color);
	image->drop();
	lmp.push_back(0);
	EXPECT_FALSE(formats.load(lmp, "a.lmp"));

	// WAL: indices at the level offset, WAL palette.
	std::vector<u8> wal = cat({std::vector<u8>(32, 0), le32(2), le32(1), le32(100), std::vector<u8>(56, 0), {0xD0, 0xF1}});
	image = formats.load(wal, "w.wal");
	ASSERT_TRUE(image);
	EXPECT_EQ(0xFF00FF00u, image->getPixel(0, 0).color);
	EXPECT_EQ(0xFF3737FFu, image->getPixel(1, 0).color);
	image->drop();

	// WAL2: its own palette 770 bytes before the end; '{' in the name makes index 255 clear.
	std::vector<u8> wal2 = cat({std::vector<u8>(16, 0), le32(2), le32(1), le32(40), std::vector<u8>(12, 0), {255, 1}});
	std::vector<u8> pal(768, 0);
	pal[3] = 10, pal[4] = 20, pal[5] = 30;
	pal[765] = 1, pal[766] = 2, pal[767] = 3;
	wal2.insert(wal2.end(), pal.begin(), pal.end());
	wal2.insert(wal2.end(), {0, 0});
	image = formats.load(wal2, "dir/{glass.wal2");
	ASSERT_TRUE(image);
	EXPECT_EQ(A8R8G8B8, image->getColorFormat());
	EXPECT_EQ(0x00010203u, image->getPixel(0, 0).color);
	EXPECT_EQ(0xFF0A141Eu, image->getPixel(1, 0).color);
	image->drop();
	image = formats.load(wal2, "dir/glass.wal2");
	ASSERT_TRUE(image);
	EXPECT_EQ(R8G8B8, image->getColorFormat());
	EXPECT_EQ(0xFF010203u, image->getPixel(0, 0).color);
	image->drop();
}

TEST(ImageLoader, CodecErrorsAreLogged)
{
	ImageFormats formats;
	test::CapturingLogger log;
	std::vector<u8> png = test::readBytes(test::imageFixturePath("png_rgb.png"));
	png.resize(png.size() / 2);
	EXPECT_FALSE(formats.load(png, "half.png"));
	EXPECT_TRUE(log.contains("PNG fatal error: Read Error"));
	EXPECT_FALSE(formats.load(std::vector<u8>(4, 0x89), "tiny.png"));
	EXPECT_TRUE(log.contains("LOAD PNG: can't read file\n: tiny.png"));
	EXPECT_FALSE(formats.load(std::vector<u8>(40, 'x'), "not.png"));
	EXPECT_TRUE(log.contains("LOAD PNG: not really a png\n: not.png"));

	std::vector<u8> jpg = test::readBytes(test::imageFixturePath("jpg444.jpg"));
	// a frame header whose length disagrees with its component count
	std::vector<u8> badMarker(jpg);
	for (size_t i = 2; i + 10 < badMarker.size(); ++i)
		if (badMarker[i] == 0xFF && badMarker[i + 1] == 0xC0)
		{
			badMarker[i + 9] = 0;
			break;
		}
	EXPECT_FALSE(formats.load(badMarker, "marker.jpg"));
	EXPECT_TRUE(log.contains("JPEG FATAL ERROR in marker.jpg"));
	// A JPEG cut in its header or its scan data is reported truncated, not decoded as grey.
	EXPECT_FALSE(formats.load(std::vector<u8>(jpg.begin(), jpg.begin() + 20), "cut.jpg"));
	EXPECT_TRUE(log.contains("JPEG file is truncated: cut.jpg"));
	EXPECT_FALSE(formats.load(std::vector<u8>(jpg.begin(), jpg.end() - 100), "short.jpg"));
	EXPECT_TRUE(log.contains("JPEG file is truncated: short.jpg"));
	// Files cut to 8 KB whose headers still declare 8192 x 8192 (baseline and progressive) are
	// refused before anything is decoded.
	for (const char* name : {"jpg_8192x8192_trunc.jpg", "jpg_progressive_8192x8192_trunc.jpg"})
	{
		EXPECT_FALSE(formats.load(test::readBytes(std::string(QEL_TEST_DATA) + "/../../fuzz/corpus/imageJPG/" + name), name));
		EXPECT_TRUE(log.contains(std::string("JPEG file is truncated: ") + name)) << name;
	}
	// Only the end-of-image marker missing: every row is there, and the image loads.
	IImage* image = formats.load(std::vector<u8>(jpg.begin(), jpg.end() - 2), "noend.jpg");
	ASSERT_TRUE(image);
	image->drop();
}

TEST(ImageLoader, HostileFiles)
{
	// Each case: a format, a fixture, and an edit that leaves the file malformed; every one must
	// give null with a log line and stay within its buffers (the sanitizers watch).
	struct Case
	{
		const char* fixture;
		u32 offset;
		std::vector<u8> bytes; // written at offset (empty: truncate the file to offset)
	} cases[] = {
		{"bmp24.bmp", 60, {}},                          // truncated pixel data
		{"bmp24.bmp", 18, {0, 0, 0, 0}},               // width 0
		{"bmp24.bmp", 18, {0xFF, 0xFF, 0xFF, 0x7F}},   // huge width
		{"bmp24.bmp", 18, {0, 0, 1, 0, 0, 0, 1, 0}},   // 65536 x 65536: the pixel count overflows 32 bits
		{"bmp8rle.bmp", 22, {0xFF, 0xFF, 0, 0}},       // 65535 rows from a few run bytes
		{"bmp8rle.bmp", 1098, {}},                     // the run-length stream ends before the last row
		{"bmp8rle.bmp", 1078, {0, 1}},                 // ... or says end of bitmap at once
		{"tga8maprle.tga", 800, {}},                   // packets end before the image
		{"tga8greyrle.tga", 40, {}},
		{"tga24.tga", 40, {}},
		{"tga24.tga", 12, {0, 0}},
		{"tga24rle.tga", 12, {0xFF, 0xFF, 0xFF, 0xFF}},
		{"pcx24.pcx", 8, {0xFF, 0xFF, 0xFF, 0xFF}},
		{"pcx24.pcx", 66, {1, 0}},                     // bytes per line below the width
		{"pcx8.pcx", 300, {}},                         // no room for the palette
		{"ppm_raw.ppm", 30, {}},
		{"ppm_plain.ppm", 40, {}},
		{"pgm_raw.pgm", 3, {'0', ' ', '0'}},
		{"psd_raw.psd", 14, {0xFF, 0xFF, 0xFF, 0xFF}},
		{"psd_rle.psd", 60, {}},
		{"psd_rle.psd", 12, {0, 0}},                   // no channels for a huge declared size
		{"sgi_rgb.rgb", 300, {}},
		{"sgi_rle.sgi", 520, {}},
		{"sgi_rgb.rgb", 6, {0, 0, 0, 0}},
		{"png_rgb.png", 16, {0x7F, 0xFF, 0xFF, 0xFF}},
		{"png_rgb.png", 16, {0, 1, 0, 0, 0, 1, 0, 0}},
		{"jpg444.jpg", 300, {}},
	};
	ImageFormats formats;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(std::string(c.fixture) + " @" + std::to_string(c.offset));
		std::vector<u8> bytes = test::readBytes(test::imageFixturePath(c.fixture));
		if (c.bytes.empty())
			bytes.resize(c.offset);
		else
			std::memcpy(bytes.data() + c.offset, c.bytes.data(), c.bytes.size());
		test::CapturingLogger log;
		IImage* image = formats.load(bytes, c.fixture);
		if (std::string(c.fixture) == "jpg444.jpg")
		{
			// A truncated JPEG is completed by the codec with an end marker and a warning.
			EXPECT_FALSE(log.lines.empty());
			if (image)
				image->drop();
			continue;
		}
		EXPECT_FALSE(image);
		EXPECT_FALSE(log.lines.empty());
		if (image)
			image->drop();
	}
}
