// vector3d: normalising, tolerant comparison and ordering, angles and rotations, interpolation.
#include <gtest/gtest.h>
#include "core/mathCompare.h"
#include "core/vector3d.h"
#include "core/matrix4.h"

using namespace qel;
using namespace qel::core;
using namespace qel::test;

// Comparisons written with EXPECT_EQ go through the vector's tolerant ==, so 0.6f and 0.8f need
// not match to the last bit.
TEST(MathVector, NormalizeAndLength)
{
	vector3df zero;
	// A zero vector has no direction, so normalising must leave it zero instead of dividing by its
	// length.
	EXPECT_EQ(zero.normalize(), vector3df(0, 0, 0));
	vector3df v(3, 0, 4);
	EXPECT_EQ(v.normalize(), vector3df(0.6f, 0, 0.8f));
	EXPECT_FLOAT_EQ(vector3df(3, 0, 4).getLength(), 5.f);
	EXPECT_FLOAT_EQ(vector3df(1, 2, 2).setLength(6.f).getLength(), 6.f);
	// Tiny components square to subnormals in float; the squared length in double keeps them.
	vector3df tiny(3e-23f, 0, 4e-23f);
	// In float both squares, 9e-46 and 1.6e-45, would round to the smallest subnormal, about
	// 1.4e-45, and X would come out near 0.57.
	EXPECT_TRUE(near3(tiny.normalize(), vector3df(0.6f, 0, 0.8f), 1e-6f));
	EXPECT_FLOAT_EQ(vector3df(1, 0, 0).crossProduct(vector3df(0, 1, 0)).Z, 1.f);
	EXPECT_DOUBLE_EQ(vector3dd(1, 2, 2).getLength(), 3.0);
}

TEST(MathVector, ToleranceAndOrdering)
{
	EXPECT_TRUE(vector3df(1, 2, 3) == vector3df(1.0000005f, 2, 3));
	EXPECT_FALSE(vector3df(1, 2, 3) == vector3df(1.00001f, 2, 3));
	// The X values differ by less than the tolerance and count as equal, so Y decides (2 < 3) and
	// Z is not consulted.
	EXPECT_TRUE(vector3df(1, 2, 3) < vector3df(1.0000005f, 3, 0));
	// With every component inside the tolerance, neither vector is less than the other.
	EXPECT_FALSE(vector3df(1, 2, 3) < vector3df(1.0000005f, 2.0000005f, 3.0000005f));
	EXPECT_TRUE(vector3df(1, 2, 3) < vector3df(1, 2, 4));
	EXPECT_FALSE(vector3df(2, 0, 0) < vector3df(1, 5, 5));
	EXPECT_TRUE(vector3df(1, 2, 3).equals(vector3df(1.05f, 2, 3), 0.1f));
	EXPECT_TRUE(vector3di(1, 2, 3) == vector3di(1, 2, 3));
	EXPECT_FALSE(vector3di(1, 2, 3) == vector3di(1, 2, 4));
}

// Angles are in degrees with pitch in X and yaw in Y. A positive pitch turns +Z downwards, so
// straight up is 270 rather than -90.
TEST(MathVector, HorizontalAngleInvertsRotationToDirection)
{
	struct Case
	{
		vector3df dir, angle;
	};
	const Case cases[] = {
		{{0, 0, 1}, {0, 0, 0}},
		{{1, 0, 0}, {0, 90, 0}},
		{{0, 1, 0}, {270, 0, 0}},
		{{0, -1, 0}, {90, 0, 0}},
		{{-1, 0, 0}, {0, 270, 0}},
		{{1, 0, 1}, {0, 45, 0}},
		{{0, 1, 1}, {315, 0, 0}},
	};
	for (const Case& c : cases)
	{
		EXPECT_TRUE(near3(c.dir.getHorizontalAngle(), c.angle)) << c.dir.X << " " << c.dir.Y << " " << c.dir.Z;
		// The rotated +Z has length 1, so a direction such as (1, 0, 1) is normalised in a copy
		// before the comparison.
		vector3df unit = c.dir;
		unit.normalize();
		EXPECT_TRUE(near3(c.angle.rotationToDirection(vector3df(0, 0, 1)), unit));
	}
	// Any direction: its angles rotate +Z back onto it.
	const vector3df d = vector3df(-2, 3, -5);
	EXPECT_TRUE(near3(d.getHorizontalAngle().rotationToDirection(), vector3df(d).normalize()));
}

// Several non-zero angles at once expose a difference in axis order, which single-axis rotations
// would hide.
TEST(MathVector, RotationToDirectionMatchesMatrix)
{
	const vector3df angles[] = {{30, 45, 60}, {0, 90, 0}, {-20, 200, 10}, {90, 0, 0}};
	for (const vector3df& a : angles)
	{
		matrix4 m;
		m.setRotationDegrees(a);
		vector3df v(0.3f, -1.f, 2.f);
		m.rotateVect(v);
		EXPECT_TRUE(near3(a.rotationToDirection(vector3df(0.3f, -1.f, 2.f)), v));
	}
}

TEST(MathVector, PlaneRotations)
{
	vector3df v(1, 0, 0);
	v.rotateXZBy(90);
	EXPECT_TRUE(near3(v, vector3df(0, 0, 1)));
	v.set(1, 0, 0);
	v.rotateXYBy(90);
	EXPECT_TRUE(near3(v, vector3df(0, 1, 0)));
	v.set(0, 1, 0);
	v.rotateYZBy(90);
	EXPECT_TRUE(near3(v, vector3df(0, 0, 1)));
	v.set(2, 5, 0);
	// Only the offset from the centre turns: (1, 5, 0) becomes (-1, 5, 0), and adding the centre
	// gives X = 0.
	v.rotateXZBy(180, vector3df(1, 0, 0));
	EXPECT_TRUE(near3(v, vector3df(0, 5, 0)));
	vector3di iv(12, 0, 10);
	iv.rotateXZBy(270, vector3di(10, 0, 10));
	EXPECT_EQ(iv, vector3di(10, 0, 8)); // rounded, not truncated to 9
}

TEST(MathVector, InterpolationAndBetween)
{
	// The factor is the weight of the first vector: 1.0 returns a, and 0.25 gives 0.25 * 10 = 2.5
	// in X.
	const vector3df a(10, 0, 0), b(0, 10, 0);
	EXPECT_TRUE(near3(a.getInterpolated(b, 1.0), a));
	EXPECT_TRUE(near3(a.getInterpolated(b, 0.25), vector3df(2.5f, 7.5f, 0)));
	// At 0.5 the three points weigh 0.25, 0.5 and 0.25, so each end contributes 2.5.
	EXPECT_TRUE(near3(a.getInterpolatedQuadratic(vector3df(0, 0, 0), b, 0.5), vector3df(2.5f, 2.5f, 0)));
	vector3df c;
	EXPECT_TRUE(near3(c.interpolate(a, b, 0.75), vector3df(7.5f, 2.5f, 0)));
	EXPECT_TRUE(vector3df(5, 0, 0).isBetweenPoints(vector3df(0, 0, 0), vector3df(10, 0, 0)));
	EXPECT_FALSE(vector3df(11, 0, 0).isBetweenPoints(vector3df(0, 0, 0), vector3df(10, 0, 0)));
	EXPECT_TRUE(near3(2.f * vector3df(1, 2, 3), vector3df(2, 4, 6)));
}
