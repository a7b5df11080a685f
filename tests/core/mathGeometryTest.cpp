// Lines, planes, triangles and boxes: intersections and relations, including the degenerate inputs
// (parallel lines, zero-length segments, collinear triangles, zero normals).
#include <gtest/gtest.h>
#include <cmath>
#include "core/mathCompare.h"
#include "core/line2d.h"
#include "core/triangle3d.h"

using namespace qel;
using namespace qel::core;
using namespace qel::test;

// Each table row gives two lines, the mode and the expected result. Parallel, collinear and
// zero-length inputs matter here because the usual division by a cross product is not available
// for them: that product is 0.
TEST(MathGeometry, Line2dIntersection)
{
	struct Case
	{
		line2df a, b;
		bool segmentsOnly;
		bool hit;
		// Compared only for rows that expect a hit, so the rows that expect a miss leave it empty.
		vector2df at;
	};
	// The first and third rows use the crossing of y = x with y = 10 - x at x = 5. The second row
	// takes the same lines but ends the first one at (1, 1), so it hits only when the lines count
	// as infinite. For collinear overlap the expected point is the middle of the shared part:
	// 0..10 and 5..15 share 5..10, which gives 7.5. The vertical pair does the same with its
	// second line running downwards, from 20 to 5.
	const Case cases[] = {
		{{0, 0, 10, 10}, {0, 10, 10, 0}, true, true, {5, 5}},
		{{0, 0, 1, 1}, {0, 10, 10, 0}, true, false, {}},
		{{0, 0, 1, 1}, {0, 10, 10, 0}, false, true, {5, 5}},
		{{0, 0, 5, 5}, {5, 5, 10, 0}, true, true, {5, 5}},    // touching end points
		{{0, 0, 10, 0}, {0, 1, 10, 1}, true, false, {}},     // parallel
		{{0, 0, 10, 0}, {0, 1, 10, 1}, false, false, {}},    // parallel, infinite
		{{0, 0, 10, 0}, {5, 0, 15, 0}, true, true, {7.5f, 0}}, // collinear, overlapping
		{{0, 0, 4, 0}, {5, 0, 15, 0}, true, false, {}},      // collinear, apart
		{{0, 0, 0, 10}, {0, 20, 0, 5}, true, true, {0, 7.5f}},
		{{3, 3, 3, 3}, {0, 0, 10, 10}, true, true, {3, 3}},  // zero length, on the other line
		{{3, 4, 3, 4}, {0, 0, 10, 10}, true, false, {}},
		{{0, 0, 10, 10}, {20, 20, 20, 20}, true, false, {}}, // point on the extension
		{{0, 0, 10, 10}, {20, 20, 20, 20}, false, true, {20, 20}},
		{{1, 1, 1, 1}, {2, 1, 2, 1}, true, false, {}},       // two different points
	};
	for (const Case& c : cases)
	{
		// A finite start value far from any expected point. On a miss the finiteness check below
		// then holds whether or not the call writes to out, and fails if a NaN or infinity was
		// stored.
		vector2df out(-99, -99);
		const bool hit = c.a.intersectWith(c.b, out, c.segmentsOnly);
		EXPECT_EQ(hit, c.hit) << c.a.start.X << "," << c.a.start.Y << " " << c.b.start.X << "," << c.b.start.Y;
		// A wrong hit flag is already reported above, so the point is compared only when both
		// sides agree that there is one.
		if (c.hit && hit)
		{
			EXPECT_TRUE(out.equals(c.at)) << out.X << " " << out.Y;
		}
		EXPECT_TRUE(std::isfinite(out.X) && std::isfinite(out.Y));
	}
	// The integer variant is checked on a crossing with whole coordinates, so rounding plays no
	// part in the result.
	vector2di iout;
	EXPECT_TRUE(line2di(0, 0, 10, 10).intersectWith(line2di(0, 10, 10, 0), iout));
	EXPECT_EQ(iout, vector2di(5, 5));
}

TEST(MathGeometry, Line2dQueries)
{
	const line2df l(0, 0, 10, 0);
	// The line runs along +X, and a point on its +Y side has to give the positive sign. Swapping
	// start and end would flip both results.
	EXPECT_GT(l.getPointOrientation(vector2df(5, 1)), 0.f);
	EXPECT_LT(l.getPointOrientation(vector2df(5, -1)), 0.f);
	// An end point belongs to the line, while (11, 0) has the right direction but lies 1 past the
	// end.
	EXPECT_TRUE(l.isPointOnLine(vector2df(10, 0)));
	EXPECT_FALSE(l.isPointOnLine(vector2df(11, 0)));
	// By default the result is clamped to the segment, so x = 15 becomes the end point 10. Passing
	// false drops the perpendicular foot on the endless line and keeps 15.
	EXPECT_TRUE(l.getClosestPoint(vector2df(15, 3)).equals(vector2df(10, 0)));
	EXPECT_TRUE(l.getClosestPoint(vector2df(15, 3), false).equals(vector2df(15, 0)));
	// With zero length there is no direction to project onto, and dividing by the squared length
	// of 0 would not give a usable point, so the answer is the shared end point.
	EXPECT_TRUE(line2df(2, 2, 2, 2).getClosestPoint(vector2df(5, 5)).equals(vector2df(2, 2)));
	EXPECT_NEAR(l.getAngleWith(line2df(0, 0, 0, 3)), 90.0, 1e-9);
	EXPECT_TRUE(l.getMiddle().equals(vector2df(5, 0)));
}

TEST(MathGeometry, Line3d)
{
	const line3df l(0, 0, 0, 10, 0, 0);
	// The three points project to 0.5, -0.5 and 5 times the length of the line. The last two are
	// clamped to the start and to the end.
	EXPECT_TRUE(near3(l.getClosestPoint(vector3df(5, 3, 0)), vector3df(5, 0, 0)));
	EXPECT_TRUE(near3(l.getClosestPoint(vector3df(-5, 3, 0)), vector3df(0, 0, 0)));
	EXPECT_TRUE(near3(l.getClosestPoint(vector3df(50, 3, 0)), vector3df(10, 0, 0)));
	EXPECT_TRUE(near3(line3df(vector3df(1, 1, 1), vector3df(1, 1, 1)).getClosestPoint(vector3df(5, 5, 5)),
		vector3df(1, 1, 1)));
	f64 dist = 0;
	EXPECT_TRUE(l.getIntersectionWithSphere(vector3df(5, 0, 0), 1.f, dist));
	// The distance is measured from the start of the line to where it enters the sphere: centre at
	// 5 minus radius 1 gives 4.
	EXPECT_NEAR(dist, 4.0, 1e-5);
	EXPECT_FALSE(l.getIntersectionWithSphere(vector3df(5, 3, 0), 1.f, dist));
	EXPECT_FLOAT_EQ(l.getLength(), 10.f);
	EXPECT_TRUE(near3(l.getMiddle(), vector3df(5, 0, 0)));
}

TEST(MathGeometry, PlaneClassifyAndLine)
{
	const plane3df p(vector3df(0, 1, 0), vector3df(0, 1, 0)); // y = 1
	// The plane is built from a point and a normal, and D is minus their dot product, so Normal
	// dot p + D is 0 on the plane.
	EXPECT_FLOAT_EQ(p.D, -1.f);
	struct Case
	{
		f32 y;
		EIntersectionRelation3D rel;
	};
	// The last three rows bracket the tolerance: about 5e-7 off the plane still counts as planar,
	// 1e-5 off does not, on either side.
	const Case cases[] = {
		{2.f, ISREL3D_FRONT}, {0.f, ISREL3D_BACK}, {1.f, ISREL3D_PLANAR},
		{1.0000005f, ISREL3D_PLANAR}, {1.00001f, ISREL3D_FRONT}, {0.99999f, ISREL3D_BACK},
	};
	for (const Case& c : cases)
		EXPECT_EQ(p.classifyPointRelation(vector3df(3, c.y, -7)), c.rel) << c.y;

	vector3df out;
	// The direction need not have unit length. From y = 5 it takes two steps of -2 to reach y = 1.
	EXPECT_TRUE(p.getIntersectionWithLine(vector3df(2, 5, 3), vector3df(0, -2, 0), out));
	EXPECT_TRUE(near3(out, vector3df(2, 1, 3)));
	EXPECT_FALSE(p.getIntersectionWithLine(vector3df(2, 5, 3), vector3df(1, 0, 0), out)); // parallel
	// The result is the fraction of the way between the two points: y = 1 is a quarter of the way
	// from 0 to 4.
	EXPECT_FLOAT_EQ(p.getKnownIntersectionWithLine(vector3df(0, 0, 0), vector3df(0, 4, 0)), 0.25f);
	EXPECT_TRUE(p.getIntersectionWithLimitedLine(vector3df(0, 0, 0), vector3df(0, 4, 0), out));
	// Both ends lie above y = 1. The endless line would cross the plane, the limited one does not.
	EXPECT_FALSE(p.getIntersectionWithLimitedLine(vector3df(0, 2, 0), vector3df(0, 4, 0), out));
	// The argument is a viewing direction, so looking against the normal sees the front.
	EXPECT_TRUE(p.isFrontFacing(vector3df(0, -1, 0)));
	EXPECT_FALSE(p.isFrontFacing(vector3df(0, 1, 0)));
	EXPECT_FLOAT_EQ(p.getDistanceTo(vector3df(0, 4, 0)), 3.f);
}

TEST(MathGeometry, PlaneFromPointsAndMemberPoint)
{
	const plane3df p(vector3df(0, 0, 0), vector3df(1, 0, 0), vector3df(0, 0, 1));
	// The normal is (p2 - p1) x (p3 - p1), here (1, 0, 0) x (0, 0, 1) = (0, -1, 0). Swapping the
	// last two points would turn it round.
	EXPECT_TRUE(near3(p.Normal, vector3df(0, -1, 0)));
	// Collinear points: no plane; the zero normal must not turn into NaNs anywhere.
	const plane3df flat(vector3df(0, 0, 0), vector3df(1, 1, 1), vector3df(2, 2, 2));
	EXPECT_EQ(flat.Normal, vector3df(0, 0, 0));
	vector3df out;
	// A zero normal has a dot product of 0 with every direction, so the line is handled like a
	// parallel one instead of being divided by 0.
	EXPECT_FALSE(flat.getIntersectionWithLine(vector3df(0, 5, 0), vector3df(0, -1, 0), out));
	// With a zero normal D is 0 too, so every point comes out at distance 0.
	EXPECT_EQ(flat.classifyPointRelation(vector3df(4, 5, 6)), ISREL3D_PLANAR);
	EXPECT_TRUE(finite3(flat.getMemberPoint()));
	// The member point lies on the plane also for a normal that is not of unit length.
	const plane3df scaled(vector3df(0, 3, 0), vector3df(0, 2, 0)); // y = 3, |normal| = 2
	// Here D is -6, so the member point needs a division by the squared length of the normal: (0,
	// 2, 0) * 6 / 4 = (0, 3, 0). Leaving it out would give y = 12.
	EXPECT_EQ(scaled.classifyPointRelation(scaled.getMemberPoint()), ISREL3D_PLANAR);
	EXPECT_TRUE(near3(plane3df(vector3df(0, 3, 0), vector3df(0, 1, 0)).getMemberPoint(), vector3df(0, 3, 0)));
}

TEST(MathGeometry, PlaneIntersections)
{
	vector3df point, dir;
	// Planes y = 1 and x = 1 given with normals of length 2 and 3.
	const plane3df a(vector3df(0, 1, 0), vector3df(0, 2, 0));
	const plane3df b(vector3df(1, 0, 0), vector3df(3, 0, 0));
	// This asserts because the checks that follow read point and dir, which mean nothing without
	// an intersection.
	ASSERT_TRUE(a.getIntersectionWithPlane(b, point, dir));
	EXPECT_EQ(a.classifyPointRelation(point), ISREL3D_PLANAR);
	EXPECT_EQ(b.classifyPointRelation(point), ISREL3D_PLANAR);
	// The direction follows the cross product of the normals in call order: (0, 2, 0) x (3, 0, 0)
	// = (0, 0, -6). Exchanging the planes would reverse it.
	EXPECT_TRUE(near3(dir.normalize(), vector3df(0, 0, -1)));
	// Parallel planes have no common line.
	EXPECT_FALSE(a.getIntersectionWithPlane(plane3df(vector3df(0, 5, 0), vector3df(0, 1, 0)), point, dir));
	// Opposite normals are parallel as well, so the test may not depend on the sign of their dot
	// product.
	EXPECT_FALSE(a.existsIntersection(plane3df(vector3df(0, 5, 0), vector3df(0, -1, 0))));
	EXPECT_TRUE(a.existsIntersection(b));

	vector3df corner;
	const plane3df px(vector3df(1, 0, 0), vector3df(1, 0, 0));
	const plane3df py(vector3df(0, 2, 0), vector3df(0, 1, 0));
	// The normal points down -Z on purpose: which side a plane faces must not move the corner.
	const plane3df pz(vector3df(0, 0, 3), vector3df(0, 0, -1));
	ASSERT_TRUE(px.getIntersectionWithPlanes(py, pz, corner));
	EXPECT_TRUE(near3(corner, vector3df(1, 2, 3)));
	// Three planes sharing one line: no single point.
	const plane3df diag(vector3df(0, 0, 0), vector3df(1, 1, 0));
	// The planes x = 0, y = 0 and x + y = 0 all contain the Z axis. The third normal is the sum of
	// the other two, so the system has no single solution.
	EXPECT_FALSE(plane3df(vector3df(0, 0, 0), vector3df(1, 0, 0))
					 .getIntersectionWithPlanes(plane3df(vector3df(0, 0, 0), vector3df(0, 1, 0)), diag, corner));
}

TEST(MathGeometry, TrianglePointInside)
{
	const triangle3df t(vector3df(0, 0, 0), vector3df(10, 0, 0), vector3df(0, 10, 0));
	struct Case
	{
		vector3df p;
		bool inside;
	};
	// The long edge is x + y = 10. (5, 5) lies exactly on it and counts as inside, while (5.01,
	// 5.01) sums to 10.02 and is out.
	const Case cases[] = {
		{{2, 2, 0}, true},     {{5, 5, 0}, true},    {{0, 0, 0}, true},     {{10, 0, 0}, true},
		{{5, 0, 0}, true},     {{5, -0.01f, 0}, false}, {{5.01f, 5.01f, 0}, false},
		{{15, 0, 0}, false}, // on the extension of an edge
		{{-1, -1, 0}, false},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(t.isPointInside(c.p), c.inside) << c.p.X << " " << c.p.Y;
		// The fast variant has to agree with the full test on this table, points on edges and
		// corners included.
		EXPECT_EQ(t.isPointInsideFast(c.p), c.inside) << c.p.X << " " << c.p.Y;
	}
	// A triangle without area contains only the points of its edges.
	const triangle3df flat(vector3df(0, 0, 0), vector3df(5, 0, 0), vector3df(10, 0, 0));
	// All three corners lie on the X axis, so the cross products used for side tests vanish or
	// lose their meaning. One point is off the line, one is on it past the end, and one lies
	// between the corners.
	EXPECT_FALSE(flat.isPointInside(vector3df(3, 7, 0)));
	EXPECT_FALSE(flat.isPointInside(vector3df(12, 0, 0)));
	EXPECT_TRUE(flat.isPointInside(vector3df(7, 0, 0)));
	EXPECT_FALSE(triangle3df().isPointInside(vector3df(1, 2, 3)));
}

TEST(MathGeometry, TriangleLineIntersection)
{
	const triangle3df t(vector3df(0, 0, 5), vector3df(10, 0, 5), vector3df(0, 10, 5));
	vector3df out;
	EXPECT_TRUE(t.getIntersectionWithLine(vector3df(2, 2, 0), vector3df(0, 0, 1), out));
	EXPECT_TRUE(near3(out, vector3df(2, 2, 5)));
	EXPECT_FALSE(t.getIntersectionWithLine(vector3df(8, 8, 0), vector3df(0, 0, 1), out)); // plane hit outside
	// The plane variant ignores the edges, so the line that just missed the triangle at (8, 8) now
	// hits.
	EXPECT_TRUE(t.getIntersectionOfPlaneWithLine(vector3df(8, 8, 0), vector3df(0, 0, 2), out));
	EXPECT_TRUE(near3(out, vector3df(8, 8, 5)));
	EXPECT_FALSE(t.getIntersectionWithLine(vector3df(2, 2, 0), vector3df(1, 0, 0), out)); // parallel
	EXPECT_TRUE(t.getIntersectionWithLimitedLine(line3df(2, 2, 0, 2, 2, 10), out));
	EXPECT_FALSE(t.getIntersectionWithLimitedLine(line3df(2, 2, 0, 2, 2, 4), out));
	const triangle3df flat(vector3df(0, 0, 0), vector3df(1, 1, 1), vector3df(2, 2, 2));
	// Known finite values, so that the check after the failed call shows whether a NaN was
	// written.
	out.set(7, 7, 7);
	EXPECT_FALSE(flat.getIntersectionWithLine(vector3df(0, 0, -1), vector3df(0, 0, 1), out));
	EXPECT_TRUE(finite3(out));

	EXPECT_TRUE(t.isFrontFacing(vector3df(0, 0, -1)));
	EXPECT_FALSE(t.isFrontFacing(vector3df(0, 0, 1)));
	EXPECT_FLOAT_EQ(t.getArea(), 50.f);
	// getNormal returns the plain cross product of two edges, not a unit vector. Its length of 100
	// is twice the area of 50.
	EXPECT_TRUE(near3(t.getNormal(), vector3df(0, 0, 100)));
	EXPECT_TRUE(near3(t.closestPointOnTriangle(vector3df(-3, 4, 5)), vector3df(0, 4, 5)));
}

TEST(MathGeometry, TriangleAgainstBox)
{
	const aabbox3df box(0, 0, 0, 10, 10, 10);
	struct Case
	{
		triangle3df t;
		// These are not opposites. Both are false when the triangle is neither contained nor shown
		// to be outside by one face alone.
		bool inside, outside;
	};
	// A triangle is totally outside only if all three corners are past the same face. In the fifth
	// row every corner is outside the box, yet the centre of the triangle is (7, 7, 7), which is
	// inside it.
	const Case cases[] = {
		{{{1, 1, 1}, {9, 1, 1}, {1, 9, 9}}, true, false},
		{{{0, 0, 0}, {10, 10, 10}, {10, 0, 0}}, true, false},        // corners on faces count as inside
		{{{11, 1, 1}, {12, 5, 5}, {15, 9, 9}}, false, true},         // all beyond +X
		{{{1, -1, 1}, {5, -5, 5}, {9, -9, 9}}, false, true},         // all beyond -Y
		{{{11, 5, 5}, {5, 11, 5}, {5, 5, 11}}, false, false},        // outside, but past different faces
		{{{5, 5, 5}, {20, 5, 5}, {5, 20, 5}}, false, false},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(c.t.isTotalInsideBox(box), c.inside);
		EXPECT_EQ(c.t.isTotalOutsideBox(box), c.outside);
	}
}

TEST(MathGeometry, BoxPlaneRelation)
{
	const aabbox3df box(0, 0, 0, 1, 1, 1);
	struct Case
	{
		vector3df normal;
		f32 d;
		EIntersectionRelation3D rel;
	};
	// The relation follows from the range of normal dot p + d over the box. For the diagonal
	// normal the dot product runs from 0 to about 1.414, so d = -0.7 changes sign within the box
	// and d = -1.5 stays negative.
	const Case cases[] = {
		{{1, 0, 0}, -0.5f, ISREL3D_CLIPPED}, {{1, 0, 0}, 2.f, ISREL3D_FRONT}, {{1, 0, 0}, -2.f, ISREL3D_BACK},
		{{-1, 0, 0}, 0.5f, ISREL3D_CLIPPED}, {{-1, 0, 0}, -2.f, ISREL3D_BACK}, {{-1, 0, 0}, 2.f, ISREL3D_FRONT},
		{{0, 0.7071068f, 0.7071068f}, -0.7f, ISREL3D_CLIPPED}, {{0, 0.7071068f, 0.7071068f}, -1.5f, ISREL3D_BACK},
	};
	for (const Case& c : cases)
		EXPECT_EQ(box.classifyPlaneRelation(plane3df(c.normal, c.d)), c.rel) << c.normal.X << " " << c.d;
}

TEST(MathGeometry, BoxLineIntersection)
{
	const aabbox3df box(-1, -1, -1, 1, 1, 1);
	struct Case
	{
		line3df line;
		bool hit;
	};
	// In the diagonal miss the line's x and y ranges both overlap the box, but it passes y = 1
	// near x = -1.98, before reaching the face at x = -1. The row after it arrives at that face
	// with y = 0 and hits.
	const Case cases[] = {
		{{-5, 0, 0, 5, 0, 0}, true},   // through the centre
		{{0, 0, 0, 0, 0, 0.1f}, true}, // inside
		{{-5, 2, 0, 5, 2, 0}, false},  // parallel, above
		{{-5, 0, 0, -2, 0, 0}, false}, // stops before the box
		{{-3, 0, 0, 3, 5.9f, 0}, false}, // diagonal miss, only the cross axes see it
		{{-3, -1, 0, 3, 2, 0}, true},
		{{0.5f, 0.5f, 0.5f, 3, 3, 3}, true}, // leaves through a corner
	};
	for (const Case& c : cases)
		EXPECT_EQ(box.intersectsWithLine(c.line), c.hit) << c.line.start.X << " " << c.line.end.Y;
}

TEST(MathGeometry, BoxBasics)
{
	// A box made from one point has equal corners, which is what isEmpty reports. It still counts
	// as content: the final box keeps its x = 1.
	aabbox3df box(vector3df(1, 2, 3));
	EXPECT_TRUE(box.isEmpty());
	box.addInternalPoint(vector3df(-1, 5, 3));
	box.addInternalBox(aabbox3df(0, 0, 0, 0.5f, 0.5f, 8));
	EXPECT_EQ(box, aabbox3df(-1, 0, 0, 1, 5, 8));
	EXPECT_FALSE(box.isEmpty());
	EXPECT_TRUE(near3(box.getCenter(), vector3df(0, 2.5f, 4)));
	EXPECT_TRUE(near3(box.getExtent(), vector3df(2, 5, 8)));
	EXPECT_FLOAT_EQ(box.getVolume(), 80.f);

	vector3df edges[8];
	box.getEdges(edges);
	// The eight corners have a fixed order in which the index works as bits: 4 selects the maximum
	// X, 2 the maximum Z and 1 the maximum Y.
	EXPECT_EQ(edges[0], box.MinEdge);
	EXPECT_EQ(edges[7], box.MaxEdge);
	EXPECT_EQ(edges[1], vector3df(-1, 5, 0));
	EXPECT_EQ(edges[2], vector3df(-1, 0, 8));
	EXPECT_EQ(edges[4], vector3df(1, 0, 0));
	for (int i = 0; i < 8; ++i)
		for (int j = i + 1; j < 8; ++j)
			EXPECT_NE(edges[i], edges[j]) << i << " " << j;

	const aabbox3df unit(0, 0, 0, 1, 1, 1);
	// The plain test includes the faces, the total one does not.
	EXPECT_TRUE(unit.isPointInside(vector3df(1, 1, 1)));
	EXPECT_FALSE(unit.isPointTotalInside(vector3df(1, 1, 1)));
	EXPECT_TRUE(unit.intersectsWithBox(aabbox3df(1, 1, 1, 2, 2, 2))); // touching corners
	EXPECT_FALSE(unit.intersectsWithBox(aabbox3df(1.1f, 0, 0, 2, 1, 1)));
	// The box called on is the inner one. Shared faces are allowed.
	EXPECT_TRUE(aabbox3df(0.2f, 0.2f, 0.2f, 1, 1, 1).isFullInside(unit));
	EXPECT_FALSE(aabbox3df(0.2f, 0.2f, 0.2f, 1.1f, 1, 1).isFullInside(unit));
	EXPECT_EQ(unit.getInterpolated(aabbox3df(2, 2, 2, 3, 3, 3), 0.5f), aabbox3df(1, 1, 1, 2, 2, 2));
	// X and Z are given in reverse and Y is already in order, so repair has to decide for each
	// axis separately.
	aabbox3df broken(5, 0, 5, 0, 5, 0);
	broken.repair();
	EXPECT_EQ(broken, aabbox3df(0, 0, 0, 5, 5, 5));
}
