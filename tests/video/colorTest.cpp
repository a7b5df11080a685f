// SColor, SColorf and SColorHSL: packing, conversions and interpolation at their rounding edges.
#include <gtest/gtest.h>
#include "video/SColor.h"

using namespace qel;
using namespace qel::video;

TEST(Color, PackingSaturatesInsteadOfSpilling)
{
	// The arguments run alpha, red, green, blue, from the highest byte to the lowest.
	const SColor c(0x12, 0x34, 0x56, 0x78);
	EXPECT_EQ(c.color, 0x12345678u);
	EXPECT_EQ(c.getAlpha(), 0x12u);
	EXPECT_EQ(c.getRed(), 0x34u);
	EXPECT_EQ(c.getGreen(), 0x56u);
	EXPECT_EQ(c.getBlue(), 0x78u);
	// A channel above 255 must not carry into its neighbour.
	EXPECT_EQ(SColor(255, 0, 256, 0).color, 0xff00ff00u);
	SColor s(0xff000000);
	// 300 has to become 255; keeping only its low byte would give 44.
	s.setBlue(300);
	EXPECT_EQ(s.color, 0xff0000ffu);
	// Alpha and red each sum to 300 and stop at 255, while green is 10 + 10 = 0x14.
	EXPECT_EQ((SColor(200, 200, 10, 0) + SColor(100, 100, 10, 0)).color, 0xffff1400u);
	EXPECT_EQ(SColor(0, 1, 2, 4).getAverage(), 2u);
	EXPECT_TRUE(SColor(1) < SColor(2));
}

TEST(Color, Interpolation)
{
	const SColor white(255, 255, 255, 255);
	const SColor black(0, 0, 0, 0);
	struct Case
	{
		f32 d;
		u32 out;
	};
	// d weights this colour; out of range is clamped; halves round up.
	const Case cases[] = {{1.f, 0xffffffffu}, {0.f, 0u}, {0.5f, 0x80808080u}, {2.f, 0xffffffffu}, {-1.f, 0u}};
	for (const Case& c : cases)
		EXPECT_EQ(white.getInterpolated(black, c.d).color, c.out) << c.d;
	// The outer colours weigh 0.25 each and the middle one 0.5, so two whites around black give
	// 127.5, rounded to 0x80. The curve does not pass through the middle colour.
	EXPECT_EQ(white.getInterpolatedQuadratic(black, white, 0.5f).color, 0x80808080u);

	const SColorf fw(1.f, 1.f, 1.f, 1.f);
	const SColorf fb(0.f, 0.f, 0.f, 0.f);
	const SColorf mid = fw.getInterpolated(fb, 0.7f);
	EXPECT_FLOAT_EQ(mid.r, 0.7f);
	// A factor of 5 is clamped to 1 and returns this colour unchanged.
	EXPECT_FLOAT_EQ(fw.getInterpolated(fb, 5.f).g, 1.f);
	EXPECT_FLOAT_EQ(fb.getInterpolatedQuadratic(fw, fb, 0.5f).b, 0.5f);
}

TEST(Color, FloatRoundTrip)
{
	const SColorf f(SColor(255, 128, 128, 128));
	// 128 / 255 = 0.50196, so full intensity is 255 and not 256.
	EXPECT_NEAR(f.r, 0.50196f, 1e-5f);
	EXPECT_NEAR(f.g, 0.50196f, 1e-5f);
	EXPECT_FLOAT_EQ(f.a, 1.f);
	EXPECT_EQ(f.toSColor(), SColor(255, 128, 128, 128));
	// Every 8-bit value survives the trip through floats.
	for (u32 v = 0; v < 256; ++v)
		EXPECT_EQ(SColorf(SColor(v, v, 255 - v, v)).toSColor(), SColor(v, v, 255 - v, v)) << v;
	// 255 * 0.5 = 127.5 rounds up.
	EXPECT_EQ(SColorf(0.5f, 0.5f, 0.5f, 0.5f).toSColor().color, 0x80808080u);
	// Out-of-range floats saturate per channel.
	EXPECT_EQ(SColorf(1.5f, -0.5f, 0.5f, 2.f).toSColor().color, 0xffff0080u);
}

TEST(Color, HSL)
{
	struct Case
	{
		SColorHSL hsl;
		u32 rgb;
	};
	// Hue is in degrees, saturation and luminance in percent. At luminance 75 the yellow has blue
	// at 0.5, hence 0x80.
	const Case cases[] = {
		{{0.f, 100.f, 50.f}, 0xffff0000u},
		{{120.f, 100.f, 50.f}, 0xff00ff00u},
		{{240.f, 100.f, 50.f}, 0xff0000ffu},
		{{0.f, 0.f, 50.f}, 0xff808080u},
		{{60.f, 100.f, 75.f}, 0xffffff80u},
		{{0.f, 100.f, 100.f}, 0xffffffffu},
	};
	for (const Case& c : cases)
	{
		// Alpha starts at 1 because toRGB does not write it, and the expected values begin with
		// 0xff.
		SColorf out(0.f, 0.f, 0.f, 1.f);
		c.hsl.toRGB(out);
		EXPECT_EQ(out.toSColor().color, c.rgb) << c.hsl.Hue << " " << c.hsl.Saturation << " " << c.hsl.Luminance;
		SColorHSL back;
		back.fromRGB(out);
		SColorf again(0.f, 0.f, 0.f, 1.f);
		back.toRGB(again);
		// The round trip is compared as RGB, because grey and white have no definite hue to
		// compare.
		EXPECT_EQ(again.toSColor().color, c.rgb);
	}
	// toRGB leaves alpha alone.
	SColorf keep(0.f, 0.f, 0.f, 0.25f);
	SColorHSL(0.f, 100.f, 50.f).toRGB(keep);
	EXPECT_FLOAT_EQ(keep.a, 0.25f);
}
