// The software renderer's 2D operations: rectangle fills and blends, stretching blits, clipped
// image lines and gradient rectangles.
#include "tavrineTestSupport.h"
#include "video/tavrine/CTavrineBlit.h"

#include <gtest/gtest.h>

namespace qel
{
namespace video
{
namespace
{

// Checks 2D drawing by reading single pixels back from small images with a known background. Three
// of the tests call the blit functions directly on a CImage, and the last one draws through the
// pipeline of a TavrineFrame. Most shapes reach past the image or a clip rectangle, so the pixels
// on both sides of an edge show where drawing stops.
TEST(Tavrine2D, RectangleFillsOpaqueAndBlendsTranslucent)
{
	CImage image(A8R8G8B8, core::dimension2du(8, 8));
	image.fill(0xFF0000FF);
	// The lower right corner is exclusive: after clipping, columns and rows 0 and 1 are filled, so
	// (1, 1) is red and (2, 1) still blue.
	tavrineFillRectangle(&image, core::recti(-3, -3, 2, 2), 0xFFFF0000);
	EXPECT_EQ(image.getPixel(1, 1).color, 0xFFFF0000u);
	EXPECT_EQ(image.getPixel(2, 1).color, 0xFF0000FFu);
	// Alpha 128 (extended to 129) over blue; the colour's alpha byte is kept.
	tavrineFillRectangle(&image, core::recti(4, 4, 20, 20), SColor(128, 255, 0, 0));
	// Red is 255 * 129 / 256 = 128 (0x80), blue 255 * 127 / 256 = 126 (0x7E).
	EXPECT_EQ(image.getPixel(7, 7).color, 0x8080007Eu);
	EXPECT_EQ(image.getPixel(3, 7).color, 0xFF0000FFu);

	// Three 16-bit pixels, an odd number, so the last one has no partner in its row.
	CImage small(A1R5G5B5, core::dimension2du(3, 1));
	small.fill(0);
	tavrineFillRectangle(&small, core::recti(0, 0, 3, 1), 0xFFFFFFFF);
	for (u32 x = 0; x < 3; ++x)
		EXPECT_EQ(((const u16*)small.lock())[x], 0xFFFFu);
}

TEST(Tavrine2D, StretchBlitScalesAndClips)
{
	CImage source(A8R8G8B8, core::dimension2du(2, 2));
	source.setPixel(0, 0, 0xFF000001);
	source.setPixel(1, 0, 0xFF000002);
	source.setPixel(0, 1, 0xFF000003);
	source.setPixel(1, 1, 0x00000004);
	CImage dest(A8R8G8B8, core::dimension2du(8, 8));
	dest.fill(0xFF0000FF);
	const core::recti clip(0, 0, 3, 8);
	// Each source pixel covers 2 x 2 destination pixels. The clip ends at column 3, so (3, 0)
	// keeps the background, and without blending the transparent source pixel is copied as it is.
	EXPECT_TRUE(tavrineStretchBlit(&dest, core::recti(0, 0, 4, 4), &clip, &source, core::recti(0, 0, 2, 2), false, 0));
	EXPECT_EQ(dest.getPixel(1, 1).color, 0xFF000001u);
	EXPECT_EQ(dest.getPixel(2, 0).color, 0xFF000002u);
	EXPECT_EQ(dest.getPixel(0, 3).color, 0xFF000003u);
	EXPECT_EQ(dest.getPixel(2, 2).color, 0x00000004u);
	EXPECT_EQ(dest.getPixel(3, 0).color, 0xFF0000FFu);
	// Alpha blending keeps the destination under the transparent source pixel.
	dest.fill(0xFF0000FF);
	EXPECT_TRUE(tavrineStretchBlit(&dest, core::recti(4, 4, 8, 8), 0, &source, core::recti(0, 0, 2, 2), true, 0));
	EXPECT_EQ(dest.getPixel(4, 4).color, 0xFF000001u);
	EXPECT_EQ(dest.getPixel(7, 7).color, 0xFF0000FFu);
	// The target starts at 9 in an 8 x 8 image, so nothing is left to draw and the result is
	// false.
	EXPECT_FALSE(tavrineStretchBlit(&dest, core::recti(9, 9, 12, 12), 0, &source, core::recti(0, 0, 2, 2), false, 0));
}

TEST(Tavrine2D, LinesAreClippedToTheImage)
{
	CImage image(A8R8G8B8, core::dimension2du(8, 8));
	image.fill(0xFF000000);
	tavrineDrawLine(&image, core::vector2di(-100, 3), core::vector2di(100, 3), 0xFFFFFFFF);
	for (u32 x = 0; x < 8; ++x)
		EXPECT_EQ(image.getPixel(x, 3).color, 0xFFFFFFFFu);
	tavrineDrawLine(&image, core::vector2di(0, 0), core::vector2di(7, 7), 0xFF00FF00);
	EXPECT_EQ(image.getPixel(5, 5).color, 0xFF00FF00u);
	// The ends are 4000000000 apart, more than a signed 32-bit difference can hold. Row -5 lies
	// above the image, so this line must leave no pixel, which the red count below checks.
	tavrineDrawLine(&image, core::vector2di(-2000000000, -5), core::vector2di(2000000000, -5), 0xFFFF0000);
	tavrineDrawLine(&image, core::vector2di(-2000000000, -2000000000), core::vector2di(2000000000, 2000000000),
		0xFF0000FF);
	EXPECT_EQ(image.getPixel(2, 2).color, 0xFF0000FFu);
	u32 red = 0;
	for (u32 y = 0; y < 8; ++y)
		for (u32 x = 0; x < 8; ++x)
			red += image.getPixel(x, y).color == 0xFFFF0000u;
	EXPECT_EQ(red, 0u);
}

TEST(Tavrine2D, GradientRectangleBlendsItsCorners)
{
	TavrineFrame f(16, 16);
	f.Pipeline.draw2DRectangleGradient(core::recti(0, 0, 16, 16), 0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF);
	// The corners lie an eighth of a pixel outside the outer pixel centres.
	EXPECT_GE((f.pixel(0, 0) >> 16) & 0xFF, 0xF8u);
	EXPECT_LE(f.pixel(0, 0) & 0xFF, 0x08u);
	EXPECT_GE(f.pixel(15, 15) & 0xFF, 0xF8u);
	// Halfway down, both the red of the top corners and the blue of the bottom ones must show.
	const u32 middle = f.pixel(8, 8);
	EXPECT_GT((middle >> 16) & 0xFF, 0x40u);
	EXPECT_GT(middle & 0xFF, 0x40u);
	// Half-transparent white over black (alpha 128/255 in 10-bit fixed point), only inside.
	TavrineFrame g(16, 16);
	g.Pipeline.draw2DRectangleGradient(core::recti(4, 4, 12, 12), 0x80FFFFFF, 0x80FFFFFF, 0x80FFFFFF, 0x80FFFFFF);
	// 128 / 255 becomes 514 / 1024, and 255 * 514 / 1024 is cut to 127 (0x7F).
	EXPECT_EQ(g.pixel(8, 8), 0xFF7F7F7Fu);
	EXPECT_EQ(g.pixel(2, 8), 0xFF000000u);
	EXPECT_EQ(g.covered(), 64u);
}

} // end namespace
} // end namespace video
} // end namespace qel
