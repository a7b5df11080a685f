// SViewFrustum: planes and corners of a perspective frustum, clipping lines, transforming the
// frustum, and the degenerate matrix that yields no planes.
#include <gtest/gtest.h>
#include <cmath>
#include "core/mathCompare.h"
#include "scene/SViewFrustum.h"

using namespace qel;
using namespace qel::core;
using namespace qel::test;
using namespace qel::scene;

namespace
{
// 90 degree field of view, square, near 1, far 101, camera at the origin looking along +Z.
SViewFrustum cameraSpaceFrustum()
{
	matrix4 proj;
	proj.buildProjectionMatrixPerspectiveFovLH(PI / 2, 1.f, 1.f, 101.f);
	SViewFrustum f(proj);
	return f;
}
} // namespace

TEST(Frustum, PlanesAndCorners)
{
	const SViewFrustum f = cameraSpaceFrustum();
	EXPECT_TRUE(near3(f.planes[SViewFrustum::VF_FAR_PLANE].Normal, vector3df(0, 0, 1)));
	EXPECT_NEAR(f.planes[SViewFrustum::VF_FAR_PLANE].D, -101.f, 1e-3f);
	EXPECT_TRUE(near3(f.planes[SViewFrustum::VF_NEAR_PLANE].Normal, vector3df(0, 0, -1)));
	EXPECT_NEAR(f.planes[SViewFrustum::VF_NEAR_PLANE].D, 1.f, 1e-5f);
	const f32 r = std::sqrt(0.5f);
	EXPECT_TRUE(near3(f.planes[SViewFrustum::VF_LEFT_PLANE].Normal, vector3df(-r, 0, -r)));
	EXPECT_TRUE(near3(f.planes[SViewFrustum::VF_TOP_PLANE].Normal, vector3df(0, r, -r)));

	struct Case
	{
		vector3df got, expected;
	};
	const Case corners[] = {
		{f.getFarLeftUp(), {-101, 101, 101}}, {f.getFarLeftDown(), {-101, -101, 101}},
		{f.getFarRightUp(), {101, 101, 101}}, {f.getFarRightDown(), {101, -101, 101}},
		{f.getNearLeftUp(), {-1, 1, 1}},      {f.getNearLeftDown(), {-1, -1, 1}},
		{f.getNearRightUp(), {1, 1, 1}},      {f.getNearRightDown(), {1, -1, 1}},
	};
	for (const Case& c : corners)
		EXPECT_TRUE(near3(c.got, c.expected, 2e-3f));
	EXPECT_TRUE(near3(f.getBoundingBox().MinEdge, vector3df(-101, -101, 0), 2e-3f));
	EXPECT_TRUE(near3(f.getBoundingBox().MaxEdge, vector3df(101, 101, 101), 2e-3f));
	// Inside points are behind every plane.
	for (const core::plane3df& p : f.planes)
		EXPECT_EQ(p.classifyPointRelation(vector3df(0, 0, 50)), ISREL3D_BACK);
}

TEST(Frustum, ClipLine)
{
	const SViewFrustum f = cameraSpaceFrustum();
	struct Case
	{
		line3df in;
		bool clipped;
		line3df out;
	};
	const Case cases[] = {
		{{0, 0, 10, 0, 0, 50}, false, {0, 0, 10, 0, 0, 50}},
		{{0, 0, 0.5f, 0, 0, 50}, true, {0, 0, 1, 0, 0, 50}},
		{{0, 0, 50, 0, 0, 200}, true, {0, 0, 50, 0, 0, 101}},
		{{-50, 0, 10, 50, 0, 10}, true, {-10, 0, 10, 10, 0, 10}},
		{{3, -40, 20, 3, 40, 20}, true, {3, -20, 20, 3, 20, 20}},
		// In front of the near plane and parallel to it: no point on that plane; the side planes
		// still cut it, and nothing becomes infinite or NaN.
		{{-1, 0, 0.5f, 1, 0, 0.5f}, true, {-0.5f, 0, 0.5f, 0.5f, 0, 0.5f}},
	};
	for (const Case& c : cases)
	{
		line3df l = c.in;
		EXPECT_EQ(f.clipLine(l), c.clipped);
		EXPECT_TRUE(near3(l.start, c.out.start)) << c.in.start.X << " " << c.in.start.Z;
		EXPECT_TRUE(near3(l.end, c.out.end)) << c.in.end.X << " " << c.in.end.Z;
	}
}

TEST(Frustum, TransformMatchesWorldSpaceExtraction)
{
	matrix4 proj, view;
	proj.buildProjectionMatrixPerspectiveFovLH(1.f, 4.f / 3.f, 0.5f, 200.f);
	const vector3df eye(10, 5, -20);
	view.buildCameraLookAtMatrixLH(eye, vector3df(0, 0, 0), vector3df(0, 1, 0));

	SViewFrustum world;
	world.cameraPosition = eye;
	world.setFrom(proj * view);

	SViewFrustum moved = cameraSpaceFrustum();
	moved.setFrom(proj);
	matrix4 camToWorld;
	ASSERT_TRUE(view.getInverse(camToWorld));
	moved.transform(camToWorld);

	EXPECT_TRUE(near3(moved.cameraPosition, eye));
	for (u32 i = 0; i < SViewFrustum::VF_PLANE_COUNT; ++i)
	{
		EXPECT_TRUE(near3(moved.planes[i].Normal, world.planes[i].Normal, 1e-4f)) << i;
		EXPECT_NEAR(moved.planes[i].D, world.planes[i].D, 1e-2f) << i;
	}
	EXPECT_TRUE(near3(moved.getFarLeftDown(), world.getFarLeftDown(), 0.05f));
	EXPECT_TRUE(near3(moved.getBoundingBox().MaxEdge, world.getBoundingBox().MaxEdge, 0.05f));
	// The near corners of the world frustum sit at near distance in front of the eye.
	vector3df n = world.getNearLeftUp();
	view.transformVect(n);
	EXPECT_NEAR(n.Z, 0.5f, 1e-3f);
	EXPECT_NE(world.getFarLeftDown().Y, world.getFarLeftUp().Y);
}

TEST(Frustum, TransformsAndDegenerateMatrix)
{
	SViewFrustum f;
	matrix4 proj;
	proj.buildProjectionMatrixOrthoLH(2.f, 2.f, 0.f, 1.f);
	f.getTransform(2) = proj;
	f.getTransform(0).setTranslation(vector3df(1, 2, 3));
	const SViewFrustum& cf = f;
	EXPECT_EQ(cf.getTransform(2), proj);
	EXPECT_EQ(cf.getTransform(0).getTranslation(), vector3df(1, 2, 3));
	EXPECT_EQ(cf.getTransform(1).getTranslation(), vector3df(1, 2, 3)); // any other state is the view

	// A zero matrix gives no planes: every plane is neutral, no value is NaN.
	SViewFrustum z;
	z.cameraPosition.set(1, 2, 3);
	matrix4 zero;
	zero = 0.f;
	z.setFrom(zero);
	for (const core::plane3df& p : z.planes)
	{
		EXPECT_EQ(p.Normal, vector3df(0, 0, 0));
		EXPECT_EQ(p.D, 0.f);
	}
	EXPECT_EQ(z.getFarLeftUp(), vector3df(0, 0, 0));
	line3df l(0, 0, 0, 5, 5, 5);
	EXPECT_FALSE(z.clipLine(l));
	EXPECT_TRUE(std::isfinite(z.getBoundingBox().MinEdge.X) && std::isfinite(z.getBoundingBox().MaxEdge.Z));
}
