// CMatrix4: product order, projection and view builders against hand-computed values, inversion
// (with the singular cases), Euler angles and scale, box and plane transforms, rotation builders
// and texture matrices.
#include <gtest/gtest.h>
#include <cmath>
#include "core/mathCompare.h"
#include "core/matrix4.h"

using namespace qel;
using namespace qel::core;
using namespace qel::test;

namespace
{
// Fills the elements in storage order, four to a row, with the translation in elements 12 to 14.
// The list must hold exactly sixteen values, as the matrix is created without initial contents.
matrix4 fromElements(std::initializer_list<f32> e)
{
	matrix4 m(matrix4::EM4CONST_NOTHING);
	u32 i = 0;
	for (f32 v : e)
		m[i++] = v;
	return m;
}

// A rotation, a non-uniform scale and a translation.
matrix4 sampleTransform()
{
	matrix4 r, s, t;
	r.setRotationDegrees(vector3df(30, 45, 60));
	s.setScale(vector3df(2, 3, 4));
	t.setTranslation(vector3df(5, -6, 7));
	// The rightmost factor acts first: scale, then rotation, then translation. The translation
	// therefore stays (5, -6, 7), and the scale can be recovered from the lengths of the first
	// three rows.
	return t * r * s;
}

// Determinant of the upper left 3x3 part. It is 1 for a rotation and -1 for a rotation combined
// with a mirroring.
f32 det3(const matrix4& m)
{
	return m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
		m[2] * (m[4] * m[9] - m[5] * m[8]);
}
} // namespace

TEST(MathMatrix, ConstructionAndProductOrder)
{
	EXPECT_TRUE(matrix4().isIdentity());
	// Sixteen 4-byte elements and nothing else. An extra member or padding would break code that
	// treats the matrix as a plain array.
	EXPECT_EQ(sizeof(matrix4), 64u);
	matrix4 t, s;
	t.setTranslation(vector3df(1, 2, 3));
	s.setScale(vector3df(2, 2, 2));
	vector3df p(1, 1, 1);
	(t * s).transformVect(p); // scale first, then translate
	EXPECT_TRUE(near3(p, vector3df(3, 4, 5)));
	p.set(1, 1, 1);
	(s * t).transformVect(p);
	// Translating first means the offset is scaled too: (1 + 1) * 2 = 4, (1 + 2) * 2 = 6, (1 + 3)
	// * 2 = 8.
	EXPECT_TRUE(near3(p, vector3df(4, 6, 8)));
	// (A x B)[4r + c] = sum over k of A[4k + c] * B[4r + k].
	const matrix4 a = sampleTransform();
	matrix4 b;
	b.setRotationDegrees(vector3df(10, 20, 30)).setTranslation(vector3df(1, 2, 3));
	const matrix4 ab = a * b;
	for (u32 r = 0; r < 4; ++r)
		for (u32 c = 0; c < 4; ++c)
		{
			f32 sum = 0;
			for (u32 k = 0; k < 4; ++k)
				sum += a[4 * k + c] * b[4 * r + k];
			EXPECT_FLOAT_EQ(ab[4 * r + c], sum);
		}
	matrix4 acc = a;
	// The in-place product must match exactly, so it may not read elements of acc that it has
	// already overwritten.
	acc *= b;
	EXPECT_EQ(acc, ab);

	const matrix4 tr(a, matrix4::EM4CONST_TRANSPOSED);
	EXPECT_EQ(tr[1], a[4]);
	EXPECT_EQ(tr[12], a[3]);
	EXPECT_TRUE(matrix4(a, matrix4::EM4CONST_IDENTITY).isIdentity());
	EXPECT_EQ(matrix4(a, matrix4::EM4CONST_COPY), a);
	matrix4 nearlyIdentity;
	// isIdentity has a tolerance that accepts 5e-7 and rejects 1e-5, whereas comparison with == is
	// exact.
	nearlyIdentity[3] = 0.0000005f;
	EXPECT_TRUE(nearlyIdentity.isIdentity());
	EXPECT_NE(nearlyIdentity, matrix4());
	nearlyIdentity[3] = 0.00001f;
	EXPECT_FALSE(nearlyIdentity.isIdentity());
}

TEST(MathMatrix, ProjectionBuilders)
{
	struct Case
	{
		const char* name;
		matrix4 built;
		matrix4 expected;
	};
	const f32 sqrt3 = std::sqrt(3.f);
	// With near 1 and far 101 the depth scale is 101 / 100 = 1.01 and the depth offset is -1 *
	// 1.01. For 60 degrees the height factor is 1 / tan(30) = sqrt(3), divided by the aspect ratio
	// of 2 for the width. The right-handed versions negate the depth scale, and the perspective
	// one also negates element 11, which feeds the divisor.
	const Case cases[] = {
		{"perspective 90", matrix4().buildProjectionMatrixPerspectiveFovLH(PI / 2, 1.f, 1.f, 101.f),
			fromElements({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.01f, 1, 0, 0, -1.01f, 0})},
		{"perspective 60", matrix4().buildProjectionMatrixPerspectiveFovLH(PI / 3, 2.f, 0.5f, 10.5f),
			fromElements({sqrt3 / 2, 0, 0, 0, 0, sqrt3, 0, 0, 0, 0, 1.05f, 1, 0, 0, -0.525f, 0})},
		{"perspective RH", matrix4().buildProjectionMatrixPerspectiveFovRH(PI / 2, 1.f, 1.f, 101.f),
			fromElements({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.01f, -1, 0, 0, -1.01f, 0})},
		{"perspective by size", matrix4().buildProjectionMatrixPerspectiveLH(2.f, 4.f, 1.f, 101.f),
			fromElements({1, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1.01f, 1, 0, 0, -1.01f, 0})},
		{"ortho", matrix4().buildProjectionMatrixOrthoLH(4.f, 2.f, 1.f, 11.f),
			fromElements({0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.1f, 0, 0, 0, -0.1f, 1})},
		{"ortho RH", matrix4().buildProjectionMatrixOrthoRH(4.f, 2.f, 1.f, 11.f),
			fromElements({0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0.1f, 0, 0, 0, -0.1f, 1})},
	};
	for (const Case& c : cases)
		EXPECT_TRUE(nearM(c.built, c.expected)) << c.name;

	// The near plane maps to depth 0 and the far plane to 1 after the divide.
	const matrix4 proj = matrix4().buildProjectionMatrixPerspectiveFovLH(PI / 2, 1.f, 1.f, 101.f);
	for (const f32 z : {1.f, 101.f})
	{
		f32 h[4] = {0, 0, z, 1};
		// The depth becomes 1.01 * z - 1.01 and the divisor becomes z, giving 0 / 1 at the near
		// plane and 101 / 101 at the far plane.
		proj.multiplyWith1x4(h);
		EXPECT_NEAR(h[2] / h[3], z == 1.f ? 0.f : 1.f, 1e-6f);
	}
}

TEST(MathMatrix, LookAt)
{
	struct Case
	{
		vector3df position, target, up;
		matrix4 expected;
	};
	// The camera axes stand in the columns, and elements 12 to 14 hold minus the dot product of
	// each axis with the position. The third camera looks straight down, so its up vector is Z:
	// with Y it would be parallel to the view and leave no sideways axis.
	const Case cases[] = {
		{{0, 0, -10}, {0, 0, 0}, {0, 1, 0}, fromElements({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1})},
		{{5, 0, 0}, {0, 0, 0}, {0, 1, 0}, fromElements({0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 5, 1})},
		{{0, 7, 0}, {0, 0, 0}, {0, 0, 1}, fromElements({1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 7, 1})},
	};
	for (const Case& c : cases)
	{
		matrix4 view;
		view.buildCameraLookAtMatrixLH(c.position, c.target, c.up);
		EXPECT_TRUE(nearM(view, c.expected));
		// The target lands on the +Z axis at its distance.
		vector3df t = c.target;
		view.transformVect(t);
		EXPECT_TRUE(near3(t, vector3df(0, 0, c.position.getDistanceFrom(c.target))));
	}
	matrix4 rh;
	rh.buildCameraLookAtMatrixRH(vector3df(0, 0, 10), vector3df(0, 0, 0), vector3df(0, 1, 0));
	vector3df o;
	rh.transformVect(o);
	// A right-handed view looks along -Z, so the origin, 10 units ahead of the camera, gets a
	// negative depth.
	EXPECT_TRUE(near3(o, vector3df(0, 0, -10)));
}

TEST(MathMatrix, Inverse)
{
	matrix4 lookAt;
	lookAt.buildCameraLookAtMatrixLH(vector3df(3, 4, 5), vector3df(-1, 0, 2), vector3df(0, 1, 0));
	// The projection and the last matrix have non-zero values in elements 3, 7 or 11, so an
	// inverse that assumes a plain affine transform would fail on them. The 1e-36 determinant is
	// small but must still be accepted.
	const matrix4 invertible[] = {
		sampleTransform(),
		matrix4().buildProjectionMatrixPerspectiveFovLH(1.f, 1.5f, 0.1f, 100.f),
		lookAt,
		fromElements({1e-12f, 0, 0, 0, 0, 1e-12f, 0, 0, 0, 0, 1e-12f, 0, 0, 0, 0, 1}), // det 1e-36
		fromElements({2, 3, 1, 5, 1, 0, 3, 1, 0, 2, -3, 2, 0, 2, 3, 1}),
	};
	for (const matrix4& m : invertible)
	{
		matrix4 inv;
		ASSERT_TRUE(m.getInverse(inv));
		// Both product orders are checked, with a wider tolerance for the rounding that inversion
		// adds.
		EXPECT_TRUE(nearM(m * inv, matrix4(), 1e-4f));
		EXPECT_TRUE(nearM(inv * m, matrix4(), 1e-4f));
	}

	const f32 nan = std::numeric_limits<f32>::quiet_NaN();
	// The 1e-39 determinant lies below the smallest normal float, about 1.18e-38, so the limit for
	// singular matrices falls between it and the 1e-36 accepted above. The NaN row matters because
	// comparisons such as det < limit are false for NaN and would let it through.
	const matrix4 singular[] = {
		fromElements({1e-13f, 0, 0, 0, 0, 1e-13f, 0, 0, 0, 0, 1e-13f, 0, 0, 0, 0, 1}), // det 1e-39
		fromElements({1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1}),                 // dependent rows
		fromElements({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
		fromElements({nan, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
	};
	for (const matrix4& m : singular)
	{
		matrix4 out = sampleTransform();
		EXPECT_FALSE(m.getInverse(out));
		EXPECT_EQ(out, sampleTransform()); // untouched
		// A constructor has no return value to report failure with, so a singular source shows up
		// as an all-zero matrix.
		const matrix4 zero(m, matrix4::EM4CONST_INVERSE);
		for (u32 i = 0; i < 16; ++i)
			EXPECT_EQ(zero[i], 0.f);
		matrix4 keep = m;
		EXPECT_FALSE(keep.makeInverse());
	}

	// The inverse of a rigid transform by transposition agrees with the general one.
	matrix4 rigid;
	rigid.setRotationDegrees(vector3df(10, 20, 30)).setTranslation(vector3df(1, 2, 3));
	matrix4 a, b;
	rigid.getInverse(a);
	// Transposing inverts only a rotation, so this shortcut needs a matrix without scale, which is
	// why rigid has none.
	rigid.getInversePrimitive(b);
	EXPECT_TRUE(nearM(a, b));
	const matrix4 it(rigid, matrix4::EM4CONST_INVERSE_TRANSPOSED);
	EXPECT_TRUE(nearM(it, a.getTransposed()));
}

TEST(MathMatrix, RotationDegreesRoundTrip)
{
	struct Case
	{
		vector3df angles, scale, expected;
	};
	// Recovered angles are brought into the range from 0 to 360, so -10 returns as 350. Negative
	// scales come in pairs here: two mirrored axes amount to a half turn, while a single one is a
	// reflection that no angles can express.
	const Case cases[] = {
		{{0, 90, 0}, {1, 1, 1}, {0, 90, 0}},
		{{30, 45, 60}, {1, 1, 1}, {30, 45, 60}},
		{{30, 45, 60}, {2, 3, 4}, {30, 45, 60}},
		{{-10, -20, -30}, {1, 1, 1}, {350, 340, 330}},
		{{0, 0, 0}, {-1, -1, 1}, {0, 0, 180}},  // two negative scales are a half turn
		{{0, 0, 0}, {-2, -2, 3}, {0, 0, 180}},
		{{0, 0, 0}, {2, -3, -4}, {180, 0, 0}},
		{{0, 0, 0}, {-2, 3, -4}, {180, 0, 180}}, // the half turn about Y, as X and Z angles
	};
	for (const Case& c : cases)
	{
		matrix4 r, s;
		r.setRotationDegrees(c.angles);
		s.setScale(c.scale);
		// Scaling first multiplies each row of the rotation by one factor, so the row lengths give
		// the magnitudes that must be divided out before the angles are read.
		const matrix4 m = r * s;
		const vector3df got = m.getRotationDegrees();
		EXPECT_TRUE(near3(got, c.expected, 1e-3f)) << got.X << " " << got.Y << " " << got.Z;
		// The angles and the scale magnitudes give back the matrix.
		matrix4 rebuilt, magnitude;
		rebuilt.setRotationDegrees(got);
		magnitude.setScale(vector3df(std::fabs(c.scale.X), std::fabs(c.scale.Y), std::fabs(c.scale.Z)));
		EXPECT_TRUE(nearM(rebuilt * magnitude, m, 1e-4f));
	}
	// A zero scale leaves no rotation to recover (and no NaN).
	EXPECT_EQ(matrix4().setScale(vector3df(0, 1, 1)).getRotationDegrees(), vector3df(0, 0, 0));

	matrix4 inv;
	// Negating the three angles would not be enough, because the inverse also has to undo the
	// turns in reverse order.
	inv.setInverseRotationDegrees(vector3df(30, 45, 60));
	matrix4 fwd;
	fwd.setRotationDegrees(vector3df(30, 45, 60));
	EXPECT_TRUE(nearM(inv * fwd, matrix4()));
	vector3df v(1, 2, 3);
	fwd.rotateVect(v);
	fwd.inverseRotateVect(v);
	EXPECT_TRUE(near3(v, vector3df(1, 2, 3)));

	matrix4 axis;
	axis.setRotationAxisRadians(PI / 2, vector3df(0, 0, 1));
	EXPECT_TRUE(nearM(axis, matrix4().setRotationDegrees(vector3df(0, 0, 90))));
}

TEST(MathMatrix, Scale)
{
	// Without rotation the sign of a scale survives. In the second check the diagonal is mixed
	// with the rotation, so the factors must come from the row lengths.
	EXPECT_TRUE(near3(matrix4().setScale(vector3df(-2, 3, 4)).getScale(), vector3df(-2, 3, 4)));
	EXPECT_TRUE(near3(sampleTransform().getScale(), vector3df(2, 3, 4)));
}

TEST(MathMatrix, TransformBox)
{
	const matrix4 m = sampleTransform();
	aabbox3df box(-1, 0, 2, 3, 1, 4);
	vector3df corners[8];
	box.getEdges(corners);
	aabbox3df brute(vector3df(0, 0, 0));
	for (int i = 0; i < 8; ++i)
	{
		vector3df c = corners[i];
		m.transformVect(c);
		// The first corner replaces the starting box. Otherwise the origin would stay part of the
		// reference result.
		if (i == 0)
			brute.reset(c);
		else
			brute.addInternalPoint(c);
	}
	aabbox3df exact = box;
	m.transformBoxEx(exact);
	// For an affine transform the extremes lie at corners, so the box around the eight moved
	// corners is the tightest one possible.
	EXPECT_TRUE(near3(exact.MinEdge, brute.MinEdge));
	EXPECT_TRUE(near3(exact.MaxEdge, brute.MaxEdge));

	aabbox3df moved(0, 0, 0, 1, 1, 1);
	matrix4 flip;
	flip.setScale(vector3df(-1, 1, 1));
	// Mirroring X sends 0..1 to 0..-1, so the edges have to be put back in order after the
	// transform.
	flip.transformBox(moved);
	EXPECT_TRUE(moved.MinEdge.X <= moved.MaxEdge.X);
}

TEST(MathMatrix, TransformPlane)
{
	const matrix4 m = sampleTransform();
	const vector3df a(1, 2, 3), b(-4, 0, 2), c(0, 5, -1);
	plane3df p(a, b, c);
	m.transformPlane(p);
	// The loop works on copies, since transformVect overwrites its argument. Non-uniform scale
	// makes this a real check: a normal transformed like a direction would no longer be
	// perpendicular to the moved points.
	for (vector3df v : {a, b, c})
	{
		m.transformVect(v);
		EXPECT_NEAR(p.getDistanceTo(v), 0.f, 1e-3f);
	}
	// Transforming twice with a scale: the second step starts from a normal that is no longer of
	// unit length and must still keep the plane through the scaled points.
	matrix4 s;
	s.setScale(vector3df(2, 1, 1));
	plane3df x(vector3df(1, 0, 0), vector3df(1, 0, 0));
	s.transformPlane(x);
	s.transformPlane(x);
	// Each step doubles x, so the plane goes from 1 to 2 to 4. Y and Z are arbitrary because the
	// plane is parallel to both.
	EXPECT_EQ(x.classifyPointRelation(vector3df(4, 7, -2)), ISREL3D_PLANAR);
	EXPECT_EQ(x.classifyPointRelation(vector3df(4.1f, 0, 0)), ISREL3D_FRONT);
}

TEST(MathMatrix, RotateFromTo)
{
	struct Case
	{
		vector3df from, to;
	};
	// Lengths other than 1 must not affect the rotation. Opposite vectors have a zero cross
	// product and hence no axis of their own, so some perpendicular axis has to be chosen, and it
	// must work for directions on and off the coordinate axes.
	const Case cases[] = {
		{{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 5}}, {{1, 2, 3}, {-3, 1, 0.5f}},
		{{0, 1, 0}, {0, 1, 0}}, // same direction
		{{0, 1, 0}, {0, -2, 0}}, // opposite
		{{1, 0, 0}, {-1, 0, 0}}, // opposite, along the first fallback axis
		{{1, 1, 1}, {-1, -1, -1}},
	};
	for (const Case& c : cases)
	{
		matrix4 m;
		m.buildRotateFromTo(c.from, c.to);
		vector3df v = c.from;
		v.normalize();
		m.rotateVect(v);
		EXPECT_TRUE(near3(v, vector3df(c.to).normalize())) << c.to.X << " " << c.to.Y << " " << c.to.Z;
		EXPECT_NEAR(det3(m), 1.f, 1e-5f); // a rotation, never a reflection
		EXPECT_EQ(m.getTranslation(), vector3df(0, 0, 0));
	}
	// A zero vector has no direction to turn from, and the result is no rotation at all.
	EXPECT_TRUE(matrix4().buildRotateFromTo(vector3df(0, 0, 0), vector3df(1, 0, 0)).isIdentity());
}

TEST(MathMatrix, BillboardAndRotationCenter)
{
	const vector3df center(1, 2, 3);
	matrix4 m;
	// The camera is offset from the centre by (10, 48, 0). Removing the part along the Y axis
	// leaves (10, 0, 0), so the front has to turn to +X whatever the camera's height.
	m.buildAxisAlignedBillboard(vector3df(11, 50, 3), center, vector3df(0, 0, 0), vector3df(0, 1, 0),
		vector3df(0, 0, -1));
	vector3df facing(0, 0, -1);
	m.rotateVect(facing);
	EXPECT_TRUE(near3(facing, vector3df(1, 0, 0))); // towards the camera, turned about Y only
	vector3df up(0, 1, 0);
	m.rotateVect(up);
	EXPECT_TRUE(near3(up, vector3df(0, 1, 0)));
	vector3df c = center;
	m.transformVect(c);
	EXPECT_TRUE(near3(c, center)); // turns about the centre

	// A camera on the axis leaves nothing to turn.
	matrix4 onAxis;
	// The offset (0, 18, 0) lies entirely along the axis. Nothing remains after removing that
	// part, and normalizing it must not produce a turn.
	onAxis.buildAxisAlignedBillboard(vector3df(1, 20, 3), center, vector3df(0, 0, 0), vector3df(0, 1, 0),
		vector3df(0, 0, -1));
	EXPECT_TRUE(nearM(onAxis, matrix4()));

	matrix4 r;
	r.setRotationDegrees(vector3df(0, 0, 90));
	r.setRotationCenter(center, vector3df(0.5f, 0, 0));
	vector3df p = center;
	r.transformVect(p);
	// The centre moves by minus the offset, unrotated. Had the 90 degree turn been applied to the
	// offset too, the point would have moved along Y.
	EXPECT_TRUE(near3(p, center - vector3df(0.5f, 0, 0)));
	EXPECT_FLOAT_EQ(r[15], 1.f);
}

TEST(MathMatrix, TextureMatrices)
{
	struct Case
	{
		f32 rotation;
		vector2df center, translate, scale;
		f32 m0, m1, m4, m5, m8, m9;
	};
	// A quarter turn has cosine 0 and sine 1, so the scales leave the diagonal: element 1 becomes
	// 3 and element 4 becomes -2.
	const Case cases[] = {
		{0.f, {0.5f, 0.25f}, {0.1f, 0.2f}, {2, 3}, 2, 0, 0, 3, 1.1f, 0.45f},
		{PI / 2, {0.5f, 0.25f}, {0.1f, 0.2f}, {2, 3}, 0, 3, -2, 0, -0.15f, 1.7f},
	};
	for (const Case& c : cases)
	{
		matrix4 m;
		m.buildTextureTransform(c.rotation, c.center, c.translate, c.scale);
		const matrix4 expected =
			fromElements({c.m0, c.m1, 0, 0, c.m4, c.m5, 0, 0, c.m8, c.m9, 1, 0, 0, 0, 0, 1});
		EXPECT_TRUE(nearM(m, expected)) << c.rotation;
	}

	// Rotation and scale "about the centre" keep the texture centre (0.5, 0.5) in place.
	const auto mapCentre = [](const matrix4& m) {
		// Texture coordinates are mapped as (u, v, 1), so their translation sits in elements 8 and
		// 9 rather than 12 and 13.
		return vector2df(0.5f * m[0] + 0.5f * m[4] + m[8], 0.5f * m[1] + 0.5f * m[5] + m[9]);
	};
	for (const f32 angle : {0.3f, PI / 2, 2.5f})
		EXPECT_TRUE(mapCentre(matrix4().setTextureRotationCenter(angle)).equals(vector2df(0.5f, 0.5f))) << angle;
	// Holding the centre still takes an offset: 0.5 * 3 - 1 = 0.5 for u and 0.5 * 0.25 + 0.375 =
	// 0.5 for v.
	EXPECT_TRUE(mapCentre(matrix4().setTextureScaleCenter(3.f, 0.25f)).equals(vector2df(0.5f, 0.5f)));
	// The calls can be chained because setting the translation leaves the scale elements as they
	// were.
	const matrix4 ts = matrix4().setTextureScale(2, 3).setTextureTranslate(0.25f, 0.5f);
	EXPECT_TRUE(nearM(ts, fromElements({2, 0, 0, 0, 0, 3, 0, 0, 0.25f, 0.5f, 1, 0, 0, 0, 0, 1})));
}
