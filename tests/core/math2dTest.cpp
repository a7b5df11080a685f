// vector2d, dimension2d and rect: comparisons, normalising, rotation, sizes and rectangle clipping.
#include <gtest/gtest.h>
#include "core/rect.h"

using namespace qel;
using namespace qel::core;

TEST(Math2d, VectorCompareAndNormalize)
{
	EXPECT_TRUE(vector2df(1.f, 2.f) == vector2df(1.0000005f, 2.f));
	EXPECT_FALSE(vector2di(1, 2) == vector2di(1, 3));
	// X within tolerance counts as equal, so Y decides.
	EXPECT_TRUE(vector2df(1.f, 2.f) < vector2df(1.0000005f, 3.f));
	// X counts as equal here too, and with equal Y neither vector is less than the other.
	EXPECT_FALSE(vector2df(1.f, 2.f) < vector2df(1.0000005f, 2.f));
	vector2df zero;
	// A zero vector has no direction; it must stay zero and not become NaN through a division by
	// its length.
	EXPECT_EQ(zero.normalize(), vector2df(0.f, 0.f));
	vector2df v(3.f, 4.f);
	EXPECT_EQ(v.normalize(), vector2df(0.6f, 0.8f));
	EXPECT_EQ(vector2di(3, 4).getLength(), 5);
}

TEST(Math2d, VectorAngles)
{
	vector2df v(1.f, 0.f);
	v.rotateBy(90.0);
	// Compared with a tolerance, since the cosine of 90 degrees does not come out as exactly zero
	// in floating point.
	EXPECT_TRUE(v.equals(vector2df(0.f, 1.f)));
	vector2di p(12, 10);
	// The offset from the centre, (2, 0), turns into (-2, 0), giving (8, 10).
	p.rotateBy(180.0, vector2di(10, 10));
	EXPECT_EQ(p, vector2di(8, 10));
	// cos(270 degrees) is a tiny negative number in double; integer results round, not truncate.
	p.set(12, 10);
	p.rotateBy(270.0, vector2di(10, 10));
	EXPECT_EQ(p, vector2di(10, 8));
	EXPECT_DOUBLE_EQ(vector2df(0.f, 1.f).getAngleTrig(), 90.0);
	EXPECT_DOUBLE_EQ(vector2df(0.f, -1.f).getAngleTrig(), 270.0);
	// getAngle() counts in the opposite sense to getAngleTrig(), so the same vector gives 360 - 90
	// = 270.
	EXPECT_DOUBLE_EQ(vector2df(0.f, 1.f).getAngle(), 270.0);
	EXPECT_DOUBLE_EQ(vector2df(1.f, 0.f).getAngleWith(vector2df(0.f, 2.f)), 90.0);
	// The angle with a zero vector is undefined; the result is 0 and not NaN.
	EXPECT_DOUBLE_EQ(vector2df(0.f, 0.f).getAngleWith(vector2df(0.f, 2.f)), 0.0);
	// The factor is the weight of the vector the method is called on: 0.25 keeps a quarter of (2,
	// 4) and takes three quarters of the argument.
	EXPECT_EQ(vector2df(2.f, 4.f).getInterpolated(vector2df(0.f, 0.f), 0.25), vector2df(0.5f, 1.f));
}

TEST(Math2d, DimensionOptimalSize)
{
	// The three flags and maxValue stand in the order of getOptimalSize's parameters. A maxValue
	// of 0 means no limit; otherwise it caps each side, as with 1000, which would become 1024 but
	// is held to 256.
	struct Case
	{
		dimension2du in;
		bool pow2, square, larger;
		u32 maxValue;
		dimension2du out;
	};
	const Case cases[] = {
		{{100, 30}, true, false, true, 0, {128, 32}},
		{{100, 30}, true, false, false, 0, {64, 16}},
		{{64, 30}, true, true, true, 0, {64, 64}},
		{{100, 30}, false, true, false, 0, {30, 30}},
		{{1000, 3}, true, false, true, 256, {256, 4}},
		{{0, 0}, true, false, true, 0, {1, 1}},
		// Doubling stops at 2^31 instead of wrapping to zero and looping for ever.
		{{0xffffffffu, 1}, true, false, true, 0, {0x80000000u, 1}},
	};
	for (const Case& c : cases)
	{
		const dimension2du got = c.in.getOptimalSize(c.pow2, c.square, c.larger, c.maxValue);
		EXPECT_EQ(got, c.out) << c.in.Width << "x" << c.in.Height << " -> " << got.Width << "x" << got.Height;
	}
	EXPECT_EQ(dimension2du(3, 4).getArea(), 12u);
	EXPECT_EQ(dimension2di(vector2di(3, 4)), dimension2di(3, 4));
}

TEST(Math2d, RectCollisionAndInside)
{
	const recti r(0, 0, 10, 10);
	// The lower right corner belongs to the rectangle for points, while the collision test below
	// does not count rectangles that share only an edge.
	EXPECT_TRUE(r.isPointInside(vector2di(10, 10)));
	EXPECT_FALSE(r.isPointInside(vector2di(11, 5)));
	EXPECT_TRUE(r.isRectCollided(recti(9, 9, 20, 20)));
	EXPECT_FALSE(r.isRectCollided(recti(10, 0, 20, 10))); // touching edge
	EXPECT_EQ(r.getCenter(), vector2di(5, 5));
	// Integer division drops the fraction: 5 / 2 gives 2.
	EXPECT_EQ(recti(0, 0, 5, 5).getCenter(), vector2di(2, 2));
	EXPECT_EQ(r.getSize(), dimension2di(10, 10));
	EXPECT_EQ(recti(vector2di(2, 3), dimension2du(4, 5)), recti(2, 3, 6, 8));
	recti grown(5, 5, 5, 5);
	grown.addInternalPoint(vector2di(-1, 8));
	// Only the sides the point lies beyond are moved: left from 5 to -1 and bottom from 5 to 8.
	EXPECT_EQ(grown, recti(-1, 5, 5, 8));
	EXPECT_FALSE(recti(5, 5, 4, 6).isValid());
}

TEST(Math2d, RectClipAndConstrain)
{
	struct ClipCase
	{
		recti a, b, out;
	};
	const ClipCase clips[] = {
		{{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}},
		{{0, 0, 10, 10}, {20, 20, 30, 30}, {10, 10, 10, 10}},
		{{20, 20, 30, 30}, {0, 0, 10, 10}, {10, 10, 10, 10}},
		{{0, 0, 10, 10}, {2, 2, 4, 4}, {2, 2, 4, 4}},
	};
	for (const ClipCase& c : clips)
	{
		recti r = c.a;
		// Rectangles that do not overlap must collapse to an empty but valid one. In the second
		// case the upper left corner would move to 20, beyond the lower right at 10, and is pulled
		// back to 10.
		r.clipAgainst(c.b);
		EXPECT_EQ(r, c.out);
		EXPECT_TRUE(r.isValid());
	}

	struct ConstrainCase
	{
		recti r, bounds;
		bool fits;
		recti out;
	};
	const ConstrainCase constrains[] = {
		{{90, 90, 110, 110}, {0, 0, 100, 100}, true, {80, 80, 100, 100}},
		{{-5, -6, 5, 4}, {0, 0, 100, 100}, true, {0, 0, 10, 10}},
		{{0, 0, 200, 10}, {0, 0, 100, 100}, false, {0, 0, 200, 10}},
		{{10, 10, 20, 20}, {0, 0, 100, 100}, true, {10, 10, 20, 20}},
	};
	for (const ConstrainCase& c : constrains)
	{
		recti r = c.r;
		// The rectangle is shifted, never resized: 90 to 110 moves back by 10 to end at 100. One
		// wider than the bounds, 200 against 100, cannot fit, so the call returns false and leaves
		// it unchanged.
		EXPECT_EQ(r.constrainTo(c.bounds), c.fits);
		EXPECT_EQ(r, c.out);
	}
}
