// Images: pixel access in every format, the format conversions, fills, scaling and the blitter.
#include "video/CImage.h"
#include "video/CBlit.h"
#include "video/CFormatConverter.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

using namespace qel;
using namespace qel::video;

namespace
{

// Owns an image for the length of a test.
struct ImageRef
{
	// The reference comes from new in the constructor and goes back through drop in the
	// destructor. Do not copy an ImageRef: the implicit copy shares this pointer and would drop it
	// a second time. The field is read directly where copyTo or blit need a plain pointer.
	CImage* img;
	ImageRef(ColorFormat f, u32 w, u32 h) : img(new CImage(f, core::dimension2du(w, h))) {}
	~ImageRef() { img->drop(); }
	CImage* operator->() { return img; }
	// These helpers work on the stored value itself, where getPixel would widen a 16-bit pixel to
	// 32 bits first. Rows are stepped by the pitch in bytes, and coordinates are not checked, so
	// they must lie inside the image.
	u16 px16(u32 x, u32 y) { u16 v; std::memcpy(&v, (u8*)img->lock() + y * img->getPitch() + x * 2, 2); return v; }
	u32 px32(u32 x, u32 y) { u32 v; std::memcpy(&v, (u8*)img->lock() + y * img->getPitch() + x * 4, 4); return v; }
	void set16(u32 x, u32 y, u16 v) { std::memcpy((u8*)img->lock() + y * img->getPitch() + x * 2, &v, 2); }
};

} // end anonymous namespace

TEST(ImageFormat, BitsMasksAndRenderTargetFormats)
{
	// Indexed by enum value, Unknown included. A format added to the enum needs its entry at the
	// same position here, or the loop compares shifted values or reads past the table.
	const u32 bits[] = {16, 16, 24, 32, 16, 32, 64, 32, 64, 128, 0};
	for (u32 f = 0; f <= Unknown; ++f)
	{
		EXPECT_EQ(bits[f], getBitsPerPixelFromFormat((ColorFormat)f)) << f;
		EXPECT_EQ(f > 3, isRenderTargetOnlyFormat((ColorFormat)f)) << f;
	}
	EXPECT_EQ(0u, getBitsPerPixelFromFormat((ColorFormat)99));

	ImageRef a(A1R5G5B5, 2, 2), r(R5G6B5, 2, 2), p(R8G8B8, 2, 2), q(A8R8G8B8, 3, 2), f(R32F, 2, 2);
	EXPECT_EQ(0x8000u, a->getAlphaMask());
	EXPECT_EQ(0x7E0u, r->getGreenMask());
	EXPECT_EQ(0u, p->getAlphaMask());
	EXPECT_EQ(0xFF000000u, q->getAlphaMask());
	EXPECT_EQ(0u, f->getRedMask());
	// Pitch counts bytes: 3 pixels * 4 = 12, and two such rows make 24 bytes but 6 pixels.
	EXPECT_EQ(12u, q->getPitch());
	EXPECT_EQ(24u, q->getImageDataSizeInBytes());
	EXPECT_EQ(6u, q->getImageDataSizeInPixels());
	EXPECT_EQ(3u, p->getBytesPerPixel());
}

TEST(ImageFormat, SinglePixelRules)
{
	// The two 16-bit formats widen differently. A1R5G5B5 repeats the top bits of a channel in the
	// low ones, so 31 becomes 255; R5G6B5 is just shifted, so 31 becomes 0xF8 and the 6-bit 63
	// becomes 0xFC.
	EXPECT_EQ(0xFF000000u, A1R5G5B5toA8R8G8B8(0x8000));
	EXPECT_EQ(0x00FFFFFFu, A1R5G5B5toA8R8G8B8(0x7FFF));
	EXPECT_EQ(0xFFFFFFFFu, A1R5G5B5toA8R8G8B8(0xFFFF));
	EXPECT_EQ(0xFFF8FCF8u, R5G6B5toA8R8G8B8(0xFFFF));
	EXPECT_EQ(0x8000 | (0x1F << 10), A8R8G8B8toA1R5G5B5(0x80FF0000u));
	EXPECT_EQ(0x7C00, A8R8G8B8toA1R5G5B5(0x7FFF0707u));
	EXPECT_EQ(0x8000 | 0x7C00, opaqueToA1R5G5B5(0x00FF0000u));
	EXPECT_EQ(0x07E0, A8R8G8B8toR5G6B5(0x0000FC00u));
	EXPECT_EQ(0xFFDF, A1R5G5B5toR5G6B5(0xFFFF)); // green low bit 0, alpha dropped
	// Red 1 moves up to bit 11 (0x0800), and green 1 becomes 2 in the six-bit field (0x0040).
	EXPECT_EQ(0x0840, A1R5G5B5toR5G6B5(0x0420));
	// Going down to five bits drops green's lowest bit, so 63 and 62 both end as 31. The alpha bit
	// is set because the source has no alpha.
	EXPECT_EQ(0x8000 | 0x3E0, R5G6B5toA1R5G5B5(0x07E0));
	EXPECT_EQ(0x8000 | 0x3E0, R5G6B5toA1R5G5B5(0x07C0));
	EXPECT_EQ(0x7C00 | 0x1F, RGBA8toA1R5G5B5(0xFF, 0x07, 0xF8, 0x7F));
}

TEST(Image, GetAndSetPixelPerFormat)
{
	struct Case
	{
		ColorFormat format;
		u32 in;
		u32 out;
	} cases[] = {
		{A1R5G5B5, 0xFFFFFFFFu, 0xFFFFFFFFu},
		{A1R5G5B5, 0x7F123456u, 0x00103152u},
		{R5G6B5, 0x00FFFFFFu, 0xFFF8FCF8u},
		{R8G8B8, 0x00123456u, 0xFF123456u},
		{A8R8G8B8, 0x12345678u, 0x12345678u},
		{R16F, 0xFFFFFFFFu, 0u},
	};
	// The expected values show what a round trip loses: in A1R5G5B5, 0x34 is kept as 6 and read
	// back as 6 << 3 | 6 >> 2 = 0x31. R16F has no pixel access here, so the write is ignored and
	// the read gives 0.
	for (const Case& c : cases)
	{
		ImageRef img(c.format, 2, 2);
		img->fill(SColor(0));
		img->setPixel(1, 1, c.in);
		EXPECT_EQ(c.out, img->getPixel(1, 1).color) << c.format;
		// Column 2 and row 2 lie just outside the 2x2 image, so both writes have to be ignored;
		// row 2 would begin past the last stored row.
		img->setPixel(2, 0, 0xFFFFFFFFu);
		img->setPixel(0, 2, 0xFFFFFFFFu);
		// A cleared pixel reads as 0 where the format stores alpha, but as opaque black in R5G6B5
		// and R8G8B8. The out-of-range read below gives plain 0 for all of them.
		EXPECT_EQ(c.format == R16F ? 0u : (c.format == A1R5G5B5 || c.format == A8R8G8B8 ? 0u : 0xFF000000u),
			img->getPixel(0, 0).color);
		EXPECT_EQ(0u, img->getPixel(5, 0).color);
	}
	ImageRef blend(A8R8G8B8, 1, 1);
	blend->fill(0xFF0000FFu);
	// The blended pixel takes the source's alpha, 0x80, and does not keep the 0xFF that was there.
	blend->setPixel(0, 0, 0x80FF0000u, true);
	// red 0 + (255 * 129 >> 8), blue 255 + floor(-255 * 129 / 256)
	EXPECT_EQ(0x8080007Eu, blend->getPixel(0, 0).color);
}

TEST(Image, FillWritesEveryPixelIncludingOddLast)
{
	ImageRef a(A1R5G5B5, 3, 1);
	// Zeroed first so that a pixel the fill skips shows up as 0 instead of leftover memory.
	std::memset(a->lock(), 0, 6);
	a->fill(0xFFFF0000u);
	for (u32 x = 0; x < 3; ++x)
		EXPECT_EQ(0xFC00, a.px16(x, 0));
	ImageRef p(R8G8B8, 3, 3);
	p->fill(0xFF102030u);
	const u8* d = (const u8*)p->lock();
	// R8G8B8 keeps red in the first byte. The flat walk over 3 * 3 * 3 = 27 bytes relies on rows
	// without padding.
	for (u32 i = 0; i < 27; i += 3)
		EXPECT_TRUE(d[i] == 0x10 && d[i + 1] == 0x20 && d[i + 2] == 0x30);
}

TEST(Image, ConvertViaFormatTable)
{
	// Every pair of the four formats on one pixel; the source value is given per source format.
	const u8 src16a[2] = {0x00, 0x7C};            // A1R5G5B5 pure red, alpha clear
	const u8 src16r[2] = {0xE0, 0x07};            // R5G6B5 pure green
	const u8 src24[3] = {0xFF, 0x80, 0x0F};       // R8G8B8
	const u8 src32[4] = {0x0F, 0x80, 0xFF, 0x80}; // A8R8G8B8 0x80FF800F
	// Expected bytes are in memory order: red first for R8G8B8, low byte first for the others. For
	// example FF 80 0F to A1R5G5B5 is 0x8000 | 31 << 10 | 16 << 5 | 1 = 0xFE01, listed as 01 FE.
	struct Case
	{
		const u8* src;
		ColorFormat from, to;
		std::vector<u8> expect;
	} cases[] = {
		{src16a, A1R5G5B5, R5G6B5, {0x00, 0xF8}},
		{src16a, A1R5G5B5, R8G8B8, {0xF8, 0x00, 0x00}},
		{src16a, A1R5G5B5, A8R8G8B8, {0x00, 0x00, 0xFF, 0x00}},
		{src16r, R5G6B5, A1R5G5B5, {0xE0, 0x83}},
		{src16r, R5G6B5, R8G8B8, {0x00, 0xFC, 0x00}},
		{src16r, R5G6B5, A8R8G8B8, {0x00, 0xFC, 0x00, 0xFF}},
		{src24, R8G8B8, A1R5G5B5, {0x01, 0xFE}},
		{src24, R8G8B8, R5G6B5, {0x01, 0xFC}},
		{src24, R8G8B8, A8R8G8B8, {0x0F, 0x80, 0xFF, 0xFF}},
		{src32, A8R8G8B8, A1R5G5B5, {0x01, 0xFE}},
		{src32, A8R8G8B8, R5G6B5, {0x01, 0xFC}},
		{src32, A8R8G8B8, R8G8B8, {0xFF, 0x80, 0x0F}},
		{src32, A8R8G8B8, A8R8G8B8, {0x0F, 0x80, 0xFF, 0x80}},
	};
	for (const Case& c : cases)
	{
		// The length of the expected bytes sets the buffer size, and the 0xAA filler exposes a
		// byte that was not written.
		std::vector<u8> out(c.expect.size(), 0xAA);
		CFormatConverter::convertViaFormat(c.src, c.from, 1, out.data(), c.to);
		EXPECT_EQ(c.expect, out) << c.from << "->" << c.to;
	}
	u8 untouched[4] = {1, 2, 3, 4};
	// A target format without a converter leaves the output as it was.
	CFormatConverter::convertViaFormat(src32, A8R8G8B8, 1, untouched, R32F);
	EXPECT_EQ(1, untouched[0]);
}

TEST(Image, RowConvertersPadAndFlip)
{
	// Two rows of 3 one-bit pixels, each row one byte plus one pad byte; flipped.
	const u8 bits[] = {0xA0, 0xEE, 0x40, 0xEE};
	u16 out1[6];
	// The high bit is the leftmost pixel; set bits become 0xFFFF and clear ones opaque black.
	// Flipping brings out the last row, 0x40 = 010, first. If the pad byte were not skipped, 0xEE
	// would be taken for a row.
	CFormatConverter::expand1BitTo16Bit(bits, out1, 3, 2, 1, true);
	const u16 expect1[6] = {0x8000, 0xFFFF, 0x8000, 0xFFFF, 0x8000, 0xFFFF};
	EXPECT_EQ(0, std::memcmp(expect1, out1, sizeof(out1)));

	// The entries have alpha 0, yet the 16-bit results below carry the alpha bit: palette colours
	// count as opaque.
	const u32 palette[16] = {0x00000000u, 0x00FF0000u, 0x0000FF00u, 0x000000FFu};
	// The high nibble comes first. Three pixels use one and a half bytes, so the low nibble of
	// 0x30 is skipped and the second row starts at 0x21.
	const u8 nibbles[] = {0x12, 0x30, 0x21, 0x00};
	u16 out4[6];
	CFormatConverter::expand4BitTo16Bit(nibbles, out4, 3, 2, palette, 0, false);
	const u16 expect4[6] = {0xFC00, 0x83E0, 0x801F, 0x83E0, 0xFC00, 0x8000};
	EXPECT_EQ(0, std::memcmp(expect4, out4, sizeof(out4)));

	// Two rows of two indices, with a 9 as the pad byte after each. The flipped output starts with
	// 3, 0 (blue, black) and then has 1, 2 (red, green).
	const u8 idx[] = {1, 2, 9, 3, 0, 9};
	u8 out24[12];
	CFormatConverter::expand8BitTo24Bit(idx, out24, 2, 2, palette, 1, true);
	const u8 expect24[12] = {0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0};
	EXPECT_EQ(0, std::memcmp(expect24, out24, 12));
	u32 out32[4];
	// Without a palette the index itself becomes an opaque grey, so 3 gives 0xFF030303.
	CFormatConverter::expand8BitTo32Bit(idx, out32, 2, 2, 0, 1, false);
	EXPECT_EQ(0xFF010101u, out32[0]);
	EXPECT_EQ(0xFF030303u, out32[2]);

	const u8 bgr[] = {1, 2, 3, 4, 5, 6, 0xEE};
	u8 rgb[6];
	CFormatConverter::copyRows24(bgr, rgb, 1, 2, 0, true, true);
	const u8 expectRgb[6] = {6, 5, 4, 3, 2, 1};
	EXPECT_EQ(0, std::memcmp(expectRgb, rgb, 6));
	// Five pixels: the four-at-a-time part and the remainder.
	u8 five[15], swapped[15];
	for (u8 i = 0; i < 15; ++i)
		five[i] = i;
	CFormatConverter::copyRows24(five, swapped, 5, 1, 0, false, true);
	// The formula mirrors the position inside each group of three: byte 3 gets 5, byte 4 stays 4,
	// byte 5 gets 3.
	for (u8 i = 0; i < 15; ++i)
		EXPECT_EQ(i / 3 * 3 + 2 - i % 3, swapped[i]) << (int)i;
	u32 argb;
	CFormatConverter::convertB8G8R8ToA8R8G8B8(bgr, 1, &argb);
	EXPECT_EQ(0xFF030201u, argb);
	// The first byte ends up as the top one, so 1 2 3 4 becomes 0x01020304; the three-byte
	// converter above puts its first byte lowest.
	CFormatConverter::convertB8G8R8A8ToA8R8G8B8(bgr, 1, &argb);
	EXPECT_EQ(0x01020304u, argb);
	CFormatConverter::expand8BitTo32Bit(0, out32, 2, 2, 0); // null input is ignored
}

TEST(Image, ForeignMemoryOwnership)
{
	u8* owned = new u8[8]();
	CImage* adopt = new CImage(A8R8G8B8, core::dimension2du(2, 1), owned, true, true);
	EXPECT_EQ(owned, adopt->lock());
	adopt->drop(); // frees owned; the leak checker catches a miss

	// The last two arguments choose the ownership. With true, false the image works on the
	// caller's array and must not free it; with false, false it makes its own copy, so the pointer
	// differs while the pixels match.
	u8 stack[8] = {1, 2, 3, 4, 5, 6, 7, 8};
	CImage* borrow = new CImage(A8R8G8B8, core::dimension2du(2, 1), stack, true, false);
	borrow->drop();
	CImage* copy = new CImage(A8R8G8B8, core::dimension2du(2, 1), stack, false, false);
	EXPECT_NE((void*)stack, copy->lock());
	EXPECT_EQ(0x08070605u, copy->getPixel(1, 0).color);
	copy->drop();
}

TEST(ImageBlit, CopyBetweenFormats)
{
	ImageRef src(A8R8G8B8, 3, 1), dst(A1R5G5B5, 3, 1);
	src->setPixel(0, 0, 0x7FFFFFFFu);
	src->setPixel(1, 0, 0x80FFFFFFu);
	src->setPixel(2, 0, 0xFFFF0000u);
	// Unlike the single-pixel conversion, this copy also scales the colours by alpha, so
	// half-transparent white arrives as grey. Full alpha leaves the colour unchanged.
	src->copyTo(dst.img);
	// Alpha 127: clear bit, colours scaled by 127/256 (255 -> 126 -> 5 bits 15).
	EXPECT_EQ(0x3DEF, dst.px16(0, 0));
	EXPECT_EQ(0xC210, dst.px16(1, 0)); // alpha 128: bit set, 255 * 129 >> 8 = 128
	EXPECT_EQ(0xFC00, dst.px16(2, 0));

	ImageRef rgb(R8G8B8, 1, 1), argb(A8R8G8B8, 1, 1), a16(A1R5G5B5, 1, 1), r565(R5G6B5, 1, 1);
	rgb->setPixel(0, 0, 0xFF102030u);
	rgb->copyTo(argb.img);
	EXPECT_EQ(0xFF102030u, argb.px32(0, 0));
	rgb->copyTo(a16.img);
	EXPECT_EQ(RGBA8toA1R5G5B5(0x10, 0x20, 0x30, 0xFF), a16.px16(0, 0));
	// The copies now feed one another. This one gives rgb the five-bit losses (0x20 returns as
	// 0x21), and the copy from argb after it has to restore 0x102030 exactly.
	a16->copyTo(rgb.img);
	EXPECT_EQ(A1R5G5B5toA8R8G8B8(a16.px16(0, 0)), rgb->getPixel(0, 0).color);
	argb->copyTo(rgb.img);
	EXPECT_EQ(0xFF102030u, rgb->getPixel(0, 0).color);
	a16->copyTo(argb.img);
	EXPECT_EQ(A1R5G5B5toA8R8G8B8(a16.px16(0, 0)), argb.px32(0, 0));
	// R5G6B5 takes part only in same-format copies.
	r565.set16(0, 0, 0x1234);
	EXPECT_FALSE(blit(BlitCopy, a16.img, 0, 0, r565.img, 0, 0));
	ImageRef r565b(R5G6B5, 1, 1);
	EXPECT_TRUE(blit(BlitCopy, r565b.img, 0, 0, r565.img, 0, 0));
	EXPECT_EQ(0x1234, r565b.px16(0, 0));
}

TEST(ImageBlit, ClippingTakesTheMatchingSourcePart)
{
	ImageRef src(A8R8G8B8, 4, 4), dst(A8R8G8B8, 4, 4);
	// Each pixel stores its own position, y in green and x in blue, so a copied value tells which
	// source pixel it came from.
	for (u32 y = 0; y < 4; ++y)
		for (u32 x = 0; x < 4; ++x)
			src->setPixel(x, y, 0xFF000000u | (y << 8) | x);
	dst->fill(0);
	// Partly left of and above the target: the source's lower-right 2x3 lands at (0,0).
	src->copyToEx(dst.img, core::vector2di(-2, -1), core::recti(0, 0, 4, 4));
	EXPECT_EQ(0xFF000102u, dst.px32(0, 0));
	EXPECT_EQ(0xFF000303u, dst.px32(1, 2));
	EXPECT_EQ(0u, dst.px32(2, 0));
	EXPECT_EQ(0u, dst.px32(0, 3));

	// Source rectangle clamped into the source, destination clip limits the area.
	dst->fill(0);
	// The right and bottom edges are exclusive, so just (1,1) and (2,1) may change. Clamping the
	// source's -5 corner does not shift the target: (1,1) still receives source (1,1).
	const core::recti clip(1, 1, 3, 2);
	src->copyToEx(dst.img, core::vector2di(0, 0), core::recti(-5, -5, 100, 100), &clip);
	EXPECT_EQ(0xFF000101u, dst.px32(1, 1));
	EXPECT_EQ(0xFF000102u, dst.px32(2, 1));
	EXPECT_EQ(0u, dst.px32(0, 0));
	EXPECT_EQ(0u, dst.px32(3, 1));
	EXPECT_EQ(0u, dst.px32(1, 2));

	const core::vector2di far(1000, 1000);
	EXPECT_FALSE(blit(BlitCopy, dst.img, 0, &far, src.img, 0, 0));
	// Adding the width to this x would overflow a signed 32-bit value; the blit must still find
	// nothing to draw and return false.
	const core::vector2di huge(0x7FFFFFFF, 0);
	EXPECT_FALSE(blit(BlitCopy, dst.img, 0, &huge, src.img, 0, 0));
}

TEST(ImageBlit, AlphaBlendModes)
{
	ImageRef src(A8R8G8B8, 3, 1), dst(A8R8G8B8, 3, 1);
	src->setPixel(0, 0, 0x00FFFFFFu);
	src->setPixel(1, 0, 0xFF00FF00u);
	src->setPixel(2, 0, 0x80FFFFFFu);
	dst->fill(0xFF000080u);
	// White selects the plain blend without multiplying. A multiplication would turn alpha 255
	// into 255 * 255 >> 8 = 254, as the coloured case further down shows.
	src->copyToWithAlpha(dst.img, core::vector2di(0, 0), core::recti(0, 0, 3, 1), 0xFFFFFFFFu);
	EXPECT_EQ(0xFF000080u, dst.px32(0, 0)); // transparent source keeps the destination
	EXPECT_EQ(0xFF00FF00u, dst.px32(1, 0));
	// alpha 128 -> factor 129: 0 + (255 * 129 >> 8) = 128; blue 128 + (127 * 129 >> 8) = 191
	EXPECT_EQ(0x808080BFu, dst.px32(2, 0));

	// Colour blend: the source is multiplied by the colour first.
	dst->fill(0xFF000000u);
	src->copyToWithAlpha(dst.img, core::vector2di(0, 0), core::recti(0, 0, 3, 1), 0xFF800000u);
	EXPECT_EQ(0xFE000000u, dst.px32(1, 0)); // green times 0, alpha 255 * 255 >> 8
	EXPECT_EQ(0x7F3F0000u, dst.px32(2, 0)); // multiplied to 0x7F7F0000, then blended at 127

	// 16-bit: opaque source bits replace colours, clear ones keep them; odd width.
	ImageRef s16(A1R5G5B5, 3, 1), d16(A1R5G5B5, 3, 1);
	s16.set16(0, 0, 0x801F);
	s16.set16(1, 0, 0x03E0);
	s16.set16(2, 0, 0xFC00);
	for (u32 x = 0; x < 3; ++x)
		d16.set16(x, 0, 0x1111);
	// The target's own alpha bit survives here: opaque 0x801F over 0x1111 leaves 0x001F.
	s16->copyToWithAlpha(d16.img, core::vector2di(0, 0), core::recti(0, 0, 3, 1), 0xFFFFFFFFu);
	EXPECT_EQ(0x001F, d16.px16(0, 0));
	EXPECT_EQ(0x1111, d16.px16(1, 0));
	EXPECT_EQ(0x7C00, d16.px16(2, 0));
	// 16-bit colour blend: multiply where the alpha bit is set, unchanged elsewhere.
	for (u32 x = 0; x < 3; ++x)
		d16.set16(x, 0, 0x1111);
	// In this mode the source's alpha bit is written too. A full channel is roughly halved, 31 to
	// 15, so 0x801F becomes 0x800F.
	s16->copyToWithAlpha(d16.img, core::vector2di(0, 0), core::recti(0, 0, 3, 1), 0xFF808080u);
	EXPECT_EQ(0x800F, d16.px16(0, 0));
	EXPECT_EQ(0x1111, d16.px16(1, 0));
	EXPECT_EQ(0xBC00, d16.px16(2, 0));
}

TEST(ImageScale, NearestAndBoxFilter)
{
	ImageRef src(A8R8G8B8, 2, 2);
	src->setPixel(0, 0, 0xFF000001u);
	src->setPixel(1, 0, 0xFF000002u);
	src->setPixel(0, 1, 0xFF000003u);
	src->setPixel(1, 1, 0xFF000004u);
	u8 out[4 * 4 * 2];
	src->copyToScalingEx(out, 4, 4, R5G6B5);
	ImageRef big(A8R8G8B8, 4, 4);
	// Doubling the size makes target (x, y) read source (x / 2, y / 2), so (1,1) still shows the
	// first pixel and (2,0) the second.
	src->copyToScaling(big.img);
	EXPECT_EQ(0xFF000001u, big.px32(1, 1));
	EXPECT_EQ(0xFF000002u, big.px32(2, 0));
	EXPECT_EQ(0xFF000004u, big.px32(3, 3));
	// Same size and format with a wider target pitch: rows copied, the rest zeroed.
	u8 wide[2 * 12];
	std::memset(wide, 0xAA, sizeof(wide));
	src->copyToScalingEx(wide, 2, 2, A8R8G8B8, 12);
	u32 v;
	// Row 1 starts at byte 12, and its second pixel is 4 bytes further on.
	std::memcpy(&v, wide + 12 + 4, 4);
	EXPECT_EQ(0xFF000004u, v);
	// Pixels fill 8 of the 12 bytes in a row. The OR is 0 just when all three sampled padding
	// bytes were cleared.
	EXPECT_EQ(0, wide[8] | wide[11] | wide[20]);

	// 3x3 block into one pixel: nine samples summed, divided by 8.
	ImageRef block(A8R8G8B8, 3, 3), one(A8R8G8B8, 1, 1);
	block->fill(0xFF101010u);
	// Colour: 9 * 16 = 144, >> 3 = 18 = 0x12. Alpha reaches 286 and is limited to 255.
	block->copyToScalingBoxFilter(one.img, 0, false);
	EXPECT_EQ(0xFF121212u, one.px32(0, 0));
	// The bias is added before the limit to 0..255: alpha 286 - 32 = 254, whereas limiting first
	// would give 223. Colour 18 - 32 falls below zero and becomes 0.
	block->copyToScalingBoxFilter(one.img, -0x20, false);
	EXPECT_EQ(0xFE000000u, one.px32(0, 0)); // alpha 2295 >> 3 = 286, minus 32
}
