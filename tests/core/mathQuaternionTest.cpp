// quaternion: Euler <-> quaternion <-> matrix round trips (gimbal cases included), products,
// slerp, angle-axis and shortest-arc rotations.
#include <gtest/gtest.h>
#include <cmath>
#include "core/mathCompare.h"
#include "core/quaternion.h"

using namespace qel;
using namespace qel::core;
using namespace qel::test;

namespace
{
f32 length(const quaternion& q) { return std::sqrt(q.dotProduct(q)); }

// Euler angles in radians, gimbal-locked ones included.
const vector3df eulerCases[] = {
	{0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 0.5f}, {0.3f, -0.7f, 1.2f}, {-2.5f, 1.f, 3.f},
	{0.4f, HALF_PI, 0.2f}, {0.4f, -HALF_PI, -1.1f}, {PI, 0, 0}, {0, 0, PI},
};
} // namespace

TEST(MathQuaternion, EulerToMatrixMatchesMatrixBuilder)
{
	for (const vector3df& e : eulerCases)
	{
		matrix4 expected;
		expected.setRotationRadians(e);
		const quaternion q(e);
		EXPECT_NEAR(length(q), 1.f, 1e-6f);
		EXPECT_TRUE(nearM(q.getMatrix(), expected)) << e.X << " " << e.Y << " " << e.Z;
	}
}

TEST(MathQuaternion, MatrixRoundTrip)
{
	// Half turns take the branches of the matrix conversion where the trace is not positive.
	quaternion halfTurnDiag;
	halfTurnDiag.fromAngleAxis(PI, vector3df(1, 1, 0).normalize());
	const quaternion cases[] = {
		quaternion(), quaternion(0.3f, -0.7f, 1.2f), quaternion(PI, 0, 0), quaternion(0, PI, 0), quaternion(0, 0, PI),
		halfTurnDiag, quaternion(0.4f, HALF_PI, 0.2f),
	};
	for (const quaternion& q : cases)
	{
		const quaternion back(q.getMatrix());
		EXPECT_TRUE(sameRotation(back, q)) << q.X << " " << q.Y << " " << q.Z << " " << q.W;
		EXPECT_TRUE(nearM(back.getMatrix(), q.getMatrix()));
	}
	// A turn of 160 degrees (trace + 1 between 0 and 0.25) keeps the sign the trace form gives: W > 0.
	quaternion q160;
	q160.fromAngleAxis(160.f * DEGTORAD, vector3df(0, 0, 1));
	EXPECT_TRUE(quaternion(q160.getMatrix()).equals(q160, 1e-5f));

	matrix4 withCenter;
	quaternion(0.1f, 0.2f, 0.3f).getMatrix(withCenter, vector3df(4, 5, 6));
	EXPECT_EQ(withCenter.getTranslation(), vector3df(4, 5, 6));
	matrix4 transposed;
	quaternion(0.1f, 0.2f, 0.3f).getMatrixTransposed(transposed);
	EXPECT_TRUE(nearM(transposed, quaternion(0.1f, 0.2f, 0.3f).getMatrix().getTransposed()));
}

TEST(MathQuaternion, EulerRoundTrip)
{
	for (const vector3df& e : eulerCases)
	{
		const quaternion q(e);
		vector3df back;
		q.toEuler(back);
		// Angles are not unique (and not at all at the poles); the rotation they describe is.
		EXPECT_TRUE(sameRotation(quaternion(back), q, 1e-4f)) << e.X << " " << e.Y << " " << e.Z;
	}
	vector3df plain;
	quaternion(0.3f, -0.7f, 1.2f).toEuler(plain);
	EXPECT_TRUE(near3(plain, vector3df(0.3f, -0.7f, 1.2f)));
	vector3df pole;
	quaternion(0.f, HALF_PI, 0.f).toEuler(pole);
	EXPECT_TRUE(near3(pole, vector3df(0, HALF_PI, 0)));
}

TEST(MathQuaternion, ProductAndVectorRotation)
{
	const quaternion a(0.3f, -0.7f, 1.2f);
	const quaternion b(-1.f, 0.2f, 0.5f);
	// a * b rotates by a first, then by b: as matrices, b x a.
	EXPECT_TRUE(nearM((a * b).getMatrix(), b.getMatrix() * a.getMatrix()));
	quaternion c = a;
	c *= b;
	EXPECT_EQ(c, a * b);
	const vector3df v(1, -2, 3);
	vector3df viaMatrix = v;
	a.getMatrix().rotateVect(viaMatrix);
	EXPECT_TRUE(near3(a * v, viaMatrix));
	quaternion inv = a;
	inv.makeInverse();
	EXPECT_TRUE(sameRotation(a * inv, quaternion()));
	EXPECT_FALSE(quaternion(0, 0, 0, 1) == quaternion(0, 0, 0, 1.0000001f)); // equality is exact
	EXPECT_TRUE(quaternion(0, 0, 0, 1).equals(quaternion(0, 0, 0, 1.0000001f)));
	quaternion two(0, 0, 0, 2);
	EXPECT_EQ(two.normalize(), quaternion(0, 0, 0, 1));
	quaternion zero(0, 0, 0, 0);
	EXPECT_EQ(zero.normalize(), quaternion(0, 0, 0, 0));
}

TEST(MathQuaternion, Slerp)
{
	quaternion q0, q90, q45;
	q0.fromAngleAxis(0.f, vector3df(0, 0, 1));
	q90.fromAngleAxis(HALF_PI, vector3df(0, 0, 1));
	q45.fromAngleAxis(PI / 4, vector3df(0, 0, 1));
	quaternion r;
	EXPECT_TRUE(sameRotation(r.slerp(q0, q90, 0.f), q0));
	EXPECT_TRUE(sameRotation(r.slerp(q0, q90, 1.f), q90));
	EXPECT_TRUE(sameRotation(r.slerp(q0, q90, 0.5f), q45));
	// The shorter arc is taken even when the second quaternion has the opposite sign.
	EXPECT_TRUE(sameRotation(r.slerp(q0, q90 * -1.f, 0.5f), q45));
	// Nearly equal rotations blend linearly, and the result is still a unit quaternion.
	quaternion q1;
	q1.fromAngleAxis(0.1f, vector3df(0, 0, 1));
	r.slerp(q0, q1, 0.5f);
	EXPECT_NEAR(length(r), 1.f, 1e-6f);
	quaternion half;
	half.fromAngleAxis(0.05f, vector3df(0, 0, 1));
	EXPECT_TRUE(sameRotation(r, half, 1e-4f));
	EXPECT_TRUE(sameRotation(r.slerp(q0, q0, 0.3f), q0));
	EXPECT_TRUE(std::isfinite(r.W));
}

TEST(MathQuaternion, AngleAxisAndFromTo)
{
	quaternion q;
	q.fromAngleAxis(1.2f, vector3df(0, 0.6f, 0.8f));
	f32 angle = 0;
	vector3df axis;
	q.toAngleAxis(angle, axis);
	EXPECT_NEAR(angle, 1.2f, 1e-5f);
	EXPECT_TRUE(near3(axis, vector3df(0, 0.6f, 0.8f)));
	quaternion().toAngleAxis(angle, axis);
	EXPECT_EQ(angle, 0.f);
	EXPECT_EQ(axis, vector3df(0, 1, 0));

	struct Case
	{
		vector3df from, to;
	};
	const Case cases[] = {
		{{1, 0, 0}, {0, 1, 0}}, {{0, 3, 0}, {1, 1, 0}}, {{0, 1, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, -1, 0}},
		{{1, 0, 0}, {-4, 0, 0}}, {{1, 2, 3}, {-3, -1, 2}},
	};
	for (const Case& c : cases)
	{
		quaternion r;
		r.rotationFromTo(c.from, c.to);
		EXPECT_NEAR(length(r), 1.f, 1e-6f);
		EXPECT_TRUE(near3(r * vector3df(c.from).normalize(), vector3df(c.to).normalize()))
			<< c.to.X << " " << c.to.Y << " " << c.to.Z;
	}
}
