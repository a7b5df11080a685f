// Scalar helpers: tolerances, rounding at its edges and the saturating conversions.
#include <gtest/gtest.h>
#include "core/qelMath.h"

using namespace qel;
using namespace qel::core;

TEST(MathScalar, EqualsUsesInclusiveTolerance)
{
	EXPECT_TRUE(equals(1.0f, 1.0000005f));
	EXPECT_FALSE(equals(1.0f, 1.00001f));
	EXPECT_TRUE(equals(1.0, 1.000000005));
	EXPECT_FALSE(equals(1.0, 1.0000001));
	EXPECT_TRUE(equals(5, 5));
	EXPECT_FALSE(equals(5, 6));
	EXPECT_TRUE(equals(5, 6, 1));
	EXPECT_TRUE(equals(0xffffffffu, 0xffffffffu));
	EXPECT_TRUE(isZero(-0.0000009f));
	EXPECT_FALSE(isZero(-0.000002f));
	// The most negative integer has no positive counterpart; it must not count as zero.
	EXPECT_FALSE(isZero(s32(-2147483647 - 1)));
}

TEST(MathScalar, Round32)
{
	struct Case
	{
		f32 in;
		s32 out;
	};
	const Case cases[] = {
		{0.5f, 1}, {0.49999997f, 0}, {-0.5f, 0}, {-0.50001f, -1}, {2.5f, 3}, {-2.5f, -2},
		{8388609.f, 8388609}, // x + 0.5 is not a float here; the sum is taken in double
		{1e10f, 2147483647}, {-1e10f, -2147483647 - 1}, {std::numeric_limits<f32>::quiet_NaN(), 0},
	};
	for (const Case& c : cases)
		EXPECT_EQ(round32(c.in), c.out) << c.in;
}

TEST(MathScalar, SmallHelpers)
{
	EXPECT_EQ(clamp(5, 0, 3), 3);
	EXPECT_EQ(clamp(-5, 0, 3), 0);
	EXPECT_EQ(min_(3, 1, 2), 1);
	EXPECT_EQ(max_(3, 1, 2), 3);
	EXPECT_FLOAT_EQ(fract(-1.25f), 0.75f);
	EXPECT_FLOAT_EQ(reciprocalSquareRoot(4.0f), 0.5f);
	EXPECT_FLOAT_EQ(reciprocal(4.0f), 0.25f);
	EXPECT_FLOAT_EQ(degToRad(180.f), PI);
	EXPECT_DOUBLE_EQ(radToDeg(PI64), 180.0);
	EXPECT_FLOAT_EQ(lerp(2.f, 4.f, 0.25f), 2.5f);
	// A subnormal stays a subnormal through the helpers.
	const f32 tiny = std::numeric_limits<f32>::denorm_min();
	EXPECT_EQ(clamp(tiny, 0.f, 1.f), tiny);
}
