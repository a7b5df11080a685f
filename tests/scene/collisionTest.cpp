// Collision manager and collision-response animator: rays against triangles and node boxes,
// screen mapping, collide-and-slide against a floor and a wall, and degenerate input.
#include "meshTestSupport.h"
#include "sceneTestSupport.h"
#include "scene/IMeshSceneNode.h"
#include "scene/ISceneCollisionManager.h"
#include "scene/ISceneNodeAnimatorCollisionResponse.h"
#include "scene/ITriangleSelector.h"
#include <cmath>
#include <limits>

namespace qel
{
namespace test
{
namespace
{

using core::line3df;
using core::triangle3df;
using core::vector3df;

const f32 NaN = std::numeric_limits<f32>::quiet_NaN();

bool finite(const vector3df& v)
{
	return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

//! A scene with a floor (y = 0, 40 x 40, facing up) and a wall (x = 5, facing -X), each a mesh
//! node with its own selector, and a meta selector over both.
class CollisionTest : public SceneTest
{
protected:
	CollisionTest()
	{
		scene::SMesh* floorMesh = meshWith(
			makeBuffer({{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}}, {0, 1, 2, 0, 2, 3}));
		scene::SMesh* wallMesh =
			meshWith(makeBuffer({{5, -20, -20}, {5, 20, -20}, {5, 20, 20}, {5, -20, 20}}, {0, 2, 1, 0, 3, 2}));
		Floor = Smgr->addMeshSceneNode(floorMesh, 0, 1);
		Wall = Smgr->addMeshSceneNode(wallMesh, 0, 2);
		World = Smgr->createMetaTriangleSelector();
		for (scene::IMeshSceneNode* n : {Floor, Wall})
		{
			n->updateAbsolutePosition();
			scene::ITriangleSelector* s = Smgr->createTriangleSelector(n->getMesh(), n);
			n->setTriangleSelector(s);
			World->addTriangleSelector(s);
			s->drop();
		}
		floorMesh->drop();
		wallMesh->drop();
		Coll = Smgr->getSceneCollisionManager();
	}
	~CollisionTest() override { World->drop(); }

	//! One slide with fresh outputs.
	struct Slide
	{
		vector3df Result;
		triangle3df Triangle{vector3df(7, 7, 7), vector3df(7, 7, 7), vector3df(7, 7, 7)};
		vector3df Hit{7, 7, 7};
		bool Falling = true;
		scene::ISceneNode* Node = 0;
	};
	Slide slide(scene::ITriangleSelector* sel, const vector3df& pos, const vector3df& radius, const vector3df& vel,
		const vector3df& gravity = vector3df(0, 0, 0), f32 slidingSpeed = 0.0005f)
	{
		Slide s;
		s.Result = Coll->getSlidingPosition(sel, pos, radius, vel, s.Triangle, s.Hit, s.Falling, s.Node, slidingSpeed,
			gravity);
		return s;
	}

	scene::IMeshSceneNode* Floor;
	scene::IMeshSceneNode* Wall;
	scene::IMetaTriangleSelector* World;
	scene::ISceneCollisionManager* Coll;
};

} // namespace

TEST_F(CollisionTest, RayAgainstTrianglesFindsTheNearestHitWithinTheSegment)
{
	const struct
	{
		line3df ray;
		bool hit;
		vector3df point;
		scene::ISceneNode* node;
	} cases[] = {
		{line3df(1, 10, 2, 1, -10, 2), true, vector3df(1, 0, 2), Floor},
		// Towards the wall, which comes before the floor along this ray.
		{line3df(0, 1, 0, 20, -1, 0), true, vector3df(5, 0.5f, 0), Wall},
		{line3df(0, 1, 0, 20, 1, 0), true, vector3df(5, 1, 0), Wall},
		// Ends before the floor; points away; beside both; no length; not a number.
		{line3df(1, 10, 2, 1, 1, 2), false, {}, 0},
		{line3df(1, 10, 2, 1, 30, 2), false, {}, 0},
		{line3df(30, 10, 30, 30, -10, 30), false, {}, 0},
		{line3df(1, 0, 2, 1, 0, 2), false, {}, 0},
		{line3df(NaN, 10, 2, 1, -10, 2), false, {}, 0},
	};
	for (const auto& c : cases)
	{
		vector3df point(7, 7, 7);
		triangle3df tri;
		scene::ISceneNode* node = 0;
		EXPECT_EQ(Coll->getRayCollision(c.ray, World, point, tri, node), c.hit) << c.ray.start.X << " " << c.ray.end.X;
		if (c.hit)
		{
			EXPECT_TRUE(point.equals(c.point, 1e-4f)) << point.X << "," << point.Y << "," << point.Z;
			EXPECT_EQ(node, c.node);
		}
		else
			EXPECT_EQ(point, vector3df(7, 7, 7)) << "untouched on a miss";
	}
	vector3df p;
	triangle3df t;
	scene::ISceneNode* n = 0;
	EXPECT_FALSE(Coll->getRayCollision(line3df(0, 10, 0, 0, -10, 0), 0, p, t, n));
}

TEST_F(CollisionTest, RayHitsOnlyWithinTheSegmentOfASlantedTriangle)
{
	// A triangle through the origin, tilted so that its box (z from -3 to 3) overlaps every
	// segment below: only the plane hit decides, and z = 0 lies past the end of the short one.
	scene::SMesh* ramp = meshWith(makeBuffer({{-5, -5, -3}, {5, -5, -3}, {0, 5, 3}}, {0, 1, 2, 0, 2, 1}));
	scene::ITriangleSelector* sel = Smgr->createTriangleSelector(ramp, 0);
	ramp->drop();
	const struct
	{
		line3df ray;
		bool hit;
	} cases[] = {{line3df(0, 0, -10, 0, 0, -2), false}, {line3df(0, 0, 2, 0, 0, 10), false},
		{line3df(0, 0, -10, 0, 0, 2), true}, {line3df(0, 0, 10, 0, 0, -1), true}};
	for (const auto& c : cases)
	{
		vector3df point(7, 7, 7);
		triangle3df tri;
		scene::ISceneNode* node = 0;
		EXPECT_EQ(Coll->getRayCollision(c.ray, sel, point, tri, node), c.hit) << c.ray.start.Z << " " << c.ray.end.Z;
		if (c.hit)
		{
			EXPECT_TRUE(point.equals(vector3df(0, 0, 0), 1e-4f));
		}
	}
	sel->drop();
}

TEST_F(SceneTest, PickingByBoxesTakesTheNearestVisibleNodeThatPassesTheMask)
{
	// Cubes of size 2 along +Z: ids 1 at z 10, 2 at z 20, 4 at z 30 (a debug object); an
	// invisible one at z 5 whose child (id 8) at z 15 relative is left out with it.
	scene::ISceneNode* c1 = Smgr->addCubeSceneNode(2, 0, 1, vector3df(0, 0, 10));
	scene::ISceneNode* c2 = Smgr->addCubeSceneNode(2, 0, 2, vector3df(0, 0, 20));
	scene::ISceneNode* c4 = Smgr->addCubeSceneNode(2, 0, 4, vector3df(0, 0, 30));
	c4->setIsDebugObject(true);
	scene::ISceneNode* hidden = Smgr->addCubeSceneNode(2, 0, 8, vector3df(0, 0, 5));
	scene::ISceneNode* hiddenChild = Smgr->addCubeSceneNode(2, hidden, 8, vector3df(0, 0, 10));
	hidden->setVisible(false);
	// A node flattened to nothing cannot be inverted: it and its child (in the ray) are skipped.
	scene::ISceneNode* flat = Smgr->addCubeSceneNode(2, 0, 16, vector3df(0, 0, 2), vector3df(0, 0, 0),
		vector3df(0, 0, 0));
	Smgr->addCubeSceneNode(2, flat, 16);
	frame(0);

	scene::ISceneCollisionManager* coll = Smgr->getSceneCollisionManager();
	const line3df along(0, 0, -10, 0, 0, 100);
	const struct
	{
		line3df ray;
		s32 mask;
		bool noDebug;
		scene::ISceneNode* expected;
	} cases[] = {
		{along, 0, false, c1},
		{along, 2, false, c2},
		{along, 6, false, c2},
		{along, 4, false, c4},
		{along, 4, true, 0},
		{along, 8, false, 0},
		{along, 16, false, 0},
		{line3df(0, 0, 100, 0, 0, -10), 0, false, c4},
		{line3df(5, 0, -10, 5, 0, 100), 0, false, 0},
		// Starting inside the second cube picks it.
		{line3df(0, 0, 20, 0, 0, 100), 2, false, c2},
		{line3df(0, 0, 0, 0, 0, 0), 0, false, 0},
		{line3df(NaN, 0, -10, 0, 0, 100), 0, false, 0},
	};
	for (const auto& c : cases)
		EXPECT_EQ(coll->pickNodeByRayBB(c.ray, c.mask, c.noDebug), c.expected)
			<< c.ray.start.Z << " mask " << c.mask;

	// Only the children under a given root are searched, whatever the root's own visibility.
	EXPECT_EQ(coll->pickNodeByRayBB(along, 0, false, hidden), hiddenChild);
	EXPECT_EQ(coll->pickNodeByRayBB(along, 0, false, c2), nullptr);
}

TEST_F(CollisionTest, PickingByTrianglesReportsTheNodePointAndTriangle)
{
	scene::ISceneNode* cube = Smgr->addCubeSceneNode(2, 0, 4, vector3df(0, 3, 0));
	cube->updateAbsolutePosition();
	scene::ITriangleSelector* s = Smgr->createTriangleSelectorFromBoundingBox(cube);
	cube->setTriangleSelector(s);
	s->drop();

	const struct
	{
		line3df ray;
		s32 mask;
		scene::ISceneNode* expected;
		f32 hitY;
	} cases[] = {
		{line3df(0, 10, 0, 0, -10, 0), 0, cube, 4},
		{line3df(0, 10, 0, 0, -10, 0), 1, Floor, 0},
		{line3df(3, 10, 0, 3, -10, 0), 0, Floor, 0},
		{line3df(3, 10, 0, 3, -10, 0), 8, 0, 0},
		{line3df(0, NaN, 0, 0, -10, 0), 0, 0, 0},
	};
	for (const auto& c : cases)
	{
		vector3df point;
		triangle3df tri;
		EXPECT_EQ(Coll->pickNodeAndPointByRay(c.ray, point, tri, c.mask), c.expected) << c.mask;
		if (c.expected)
		{
			EXPECT_NEAR(point.Y, c.hitY, 1e-4);
		}
	}
	cube->setVisible(false);
	vector3df point;
	triangle3df tri;
	EXPECT_EQ(Coll->pickNodeAndPointByRay(line3df(0, 10, 0, 0, -10, 0), point, tri), Floor) << "invisible skipped";
}

TEST_F(SceneTest, ScreenPositionsAndRaysMapBackAndForth)
{
	scene::ISceneCollisionManager* coll = Smgr->getSceneCollisionManager();
	EXPECT_EQ(coll->getScreenPositionFrom3D(vector3df(0, 0, 0)), core::vector2di(-1000, -1000));
	EXPECT_EQ(coll->getRayFromScreenPosition(core::vector2di(3, 4)), line3df(0, 0, 0, 0, 0, 0));
	EXPECT_EQ(coll->pickNodeAtScreenPositionBB(core::vector2di(320, 240)), nullptr) << "no active camera";
	EXPECT_EQ(coll->pickNodeInViewBB(0), nullptr);

	// Id 0: masked out of the picks below (its frustum box would otherwise make it a candidate).
	scene::ICameraSceneNode* cam = Smgr->addCameraSceneNode(0, vector3df(0, 0, -10), vector3df(0, 0, 0), 0);
	frame(0);
	EXPECT_EQ(coll->getScreenPositionFrom3D(vector3df(0, 0, 0)), core::vector2di(320, 240)) << "the looked-at point";
	EXPECT_EQ(coll->getScreenPositionFrom3D(vector3df(0, 0, -20)), core::vector2di(-10000, -10000)) << "behind";

	for (const core::vector2di pixel : {core::vector2di(0, 0), core::vector2di(100, 50), core::vector2di(320, 240),
			 core::vector2di(600, 400)})
	{
		const line3df ray = coll->getRayFromScreenPosition(pixel);
		EXPECT_TRUE(ray.start.equals(vector3df(0, 0, -10))) << "a perspective ray starts at the camera";
		for (f32 along : {0.01f, 0.5f, 1.0f})
		{
			const core::vector2di back = coll->getScreenPositionFrom3D(ray.start + ray.getVector() * along, cam);
			EXPECT_NEAR(back.X, pixel.X, 1) << along;
			EXPECT_NEAR(back.Y, pixel.Y, 1) << along;
		}
	}

	// A cube in the middle of the view is picked through its pixel and the line of sight.
	scene::ISceneNode* cube = Smgr->addCubeSceneNode(2, 0, 1, vector3df(0, 0, 0));
	frame(10);
	EXPECT_EQ(coll->pickNodeAtScreenPositionBB(core::vector2di(320, 240), 1), cube);
	EXPECT_EQ(coll->pickNodeAtScreenPositionBB(core::vector2di(5, 5), 1), nullptr);
	EXPECT_EQ(coll->pickNodeInViewBB(cam, 1), cube);

	// An orthogonal camera's ray through the centre starts at the camera too.
	core::matrix4 ortho;
	ortho.buildProjectionMatrixOrthoLH(64, 48, 1, 100);
	cam->setProjectionMatrix(ortho, true);
	frame(20);
	EXPECT_TRUE(coll->getRayFromScreenPosition(core::vector2di(320, 240)).start.equals(vector3df(0, 0, -10)));
	// Off the centre it starts where the pixel lies on the 64 x 48 view and runs along the view.
	for (const core::vector2di pixel : {core::vector2di(0, 0), core::vector2di(480, 120), core::vector2di(160, 360)})
	{
		const line3df ray = coll->getRayFromScreenPosition(pixel);
		const vector3df start(-32.f + 64.f * pixel.X / 640.f, 24.f - 48.f * pixel.Y / 480.f, -10.f);
		EXPECT_TRUE(ray.start.equals(start, 1e-3f)) << pixel.X << ": " << ray.start.X << " " << ray.start.Y;
		EXPECT_TRUE(ray.getVector().normalize().equals(vector3df(0, 0, 1), 1e-4f));
	}
}

TEST_F(CollisionTest, SlidingRestsOnTheFloorAndSlidesAlongTheWall)
{
	const vector3df one(1, 1, 1);
	// Falling from 3 units up with gravity: rests with the sphere on the floor.
	Slide rest = slide(World, vector3df(0, 3, 0), one, vector3df(0, 0, 0), vector3df(0, -5, 0));
	EXPECT_NEAR(rest.Result.Y, 1.0f, 0.01f);
	EXPECT_FALSE(rest.Falling);
	EXPECT_EQ(rest.Node, Floor);
	EXPECT_EQ(rest.Triangle.getNormal().normalize(), vector3df(0, 1, 0));
	EXPECT_NEAR(rest.Hit.Y, 0.f, 0.01f);

	// Walking into the wall at an angle: stopped short of it, sliding on along Z.
	Slide wall = slide(World, vector3df(0, 5, 0), one, vector3df(10, 0, 5));
	EXPECT_LE(wall.Result.X, 4.0f);
	EXPECT_GT(wall.Result.X, 3.9f);
	EXPECT_GT(wall.Result.Z, 4.0f);
	EXPECT_NEAR(wall.Result.Y, 5.f, 0.01f);
	EXPECT_EQ(wall.Node, Wall);
	EXPECT_FALSE(wall.Falling);

	// Stepping along the floor with gravity: moves on, stays up, not falling.
	Slide step = slide(World, vector3df(0, 1.001f, 0), vector3df(1, 2, 1) * 0.5f + vector3df(0.5f, 0, 0.5f),
		vector3df(1, 0, 0), vector3df(0, -1, 0));
	EXPECT_NEAR(step.Result.X, 1.f, 0.01f);
	EXPECT_NEAR(step.Result.Y, 1.f, 0.01f);
	EXPECT_FALSE(step.Falling);

	// Empty space: the full movement, falling only with gravity.
	Slide free = slide(World, vector3df(-10, 10, -10), one, vector3df(1, 2, 3));
	EXPECT_EQ(free.Result, vector3df(-9, 12, -7));
	EXPECT_FALSE(free.Falling);
	EXPECT_EQ(free.Node, nullptr);
	Slide fall = slide(World, vector3df(-10, 10, -10), one, vector3df(1, 2, 3), vector3df(0, -1, 0));
	EXPECT_EQ(fall.Result, vector3df(-9, 11, -7));
	EXPECT_TRUE(fall.Falling);
}

TEST_F(CollisionTest, SlidingWithDegenerateInputStaysFiniteAndLeavesOutputsAlone)
{
	const vector3df start(0, 3, 0);
	const struct
	{
		vector3df radius, velocity, gravity;
		bool untouched;
	} cases[] = {
		{{1, 0, 1}, {0, -10, 0}, {0, 0, 0}, true},
		{{1, 1, 1}, {NaN, 0, 0}, {0, 0, 0}, true},
		{{1, 1, 1}, {0, 0, 0}, {0, NaN, 0}, true},
		{{NaN, 1, 1}, {0, -1, 0}, {0, 0, 0}, true},
		{{1, 1, 1}, {0, 0, 0}, {0, 0, 0}, false},
		{{1e-30f, 1e-30f, 1e-30f}, {0, -10, 0}, {0, 0, 0}, false},
		{{1e30f, 1, 1e30f}, {0, -10, 0}, {0, -1, 0}, false},
	};
	for (const auto& c : cases)
	{
		Slide s = slide(World, start, c.radius, c.velocity, c.gravity);
		if (c.untouched)
		{
			EXPECT_EQ(s.Result, start);
			EXPECT_EQ(s.Hit, vector3df(7, 7, 7));
			EXPECT_TRUE(s.Falling) << "left as it was";
		}
		EXPECT_TRUE(finite(s.Result)) << c.radius.X << " " << c.velocity.Y;
	}
	EXPECT_EQ(slide(0, start, vector3df(1, 1, 1), vector3df(0, -1, 0)).Result, start) << "no world";
	EXPECT_EQ(slide(World, start, vector3df(1, 1, 1), vector3df(0, 0, 0)).Result, start) << "no movement";

	// Degenerate triangles (a point, a line) and a pair of coincident ones.
	scene::SMesh* mesh = meshWith(makeBuffer({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}},
		{0, 0, 0, 0, 1, 2, 3, 4, 5, 3, 4, 5}));
	scene::ITriangleSelector* odd = Smgr->createTriangleSelector(mesh, 0);
	for (const vector3df& v : {vector3df(0, -5, 0), vector3df(0.3f, -2.5f, 0.1f), vector3df(0, 0, 0)})
	{
		Slide s = slide(odd, vector3df(0, 1.5f, 0), vector3df(1, 1, 1), v, vector3df(0, -1, 0));
		EXPECT_TRUE(finite(s.Result));
		EXPECT_TRUE(finite(s.Hit));
		EXPECT_GE(s.Result.Y, 0.99f) << "does not pass through";
	}
	// A sliding speed larger than any move stops at once instead of looping.
	Slide stuck = slide(World, vector3df(0, 1.2f, 0), vector3df(1, 1, 1), vector3df(0, -1, 0), {}, 5.0f);
	EXPECT_TRUE(finite(stuck.Result));
	odd->drop();
	mesh->drop();
}

TEST_F(CollisionTest, AnimatorEllipsoidSitsTranslationBelowTheNode)
{
	// The ellipsoid's centre is the node's position minus the translation: with (0, 2, 0) the
	// unit sphere rests on the floor with its centre at 1 and the node 2 above it; with
	// (0, -2, 0) the node hangs 2 below the centre, under the floor.
	for (const f32 up : {2.f, -2.f})
	{
		scene::ISceneNode* body = Smgr->addEmptySceneNode();
		body->setPosition(vector3df(0, 10, 0));
		scene::ISceneNodeAnimator* anim = Smgr->createCollisionResponseAnimator(World, body, vector3df(1, 1, 1),
			vector3df(0, -10, 0), vector3df(0, up, 0));
		body->addAnimator(anim);
		anim->drop();
		for (u32 t = 0; t <= 3000; t += 100)
			frame(t);
		EXPECT_NEAR(body->getPosition().Y, 1.f + up, 0.01f) << up;
		body->remove();
		os::Clock::setTime(0);
	}
}

TEST_F(CollisionTest, AnimatorDropsTheNodeOntoTheFloorAndJumps)
{
	scene::ISceneNode* body = Smgr->addEmptySceneNode();
	body->setPosition(vector3df(0, 10, 0));
	scene::ISceneNodeAnimatorCollisionResponse* anim = Smgr->createCollisionResponseAnimator(World, body,
		vector3df(1, 1, 1), vector3df(0, -10, 0));
	body->addAnimator(anim);
	EXPECT_EQ(anim->getType(), scene::AnimatorCollisionResponse);

	// Time 0 resets: no gravity is applied in that frame.
	frame(0);
	EXPECT_EQ(body->getPosition(), vector3df(0, 10, 0));
	EXPECT_FALSE(anim->isFalling());
	frame(500);
	EXPECT_LT(body->getPosition().Y, 10.f);
	EXPECT_TRUE(anim->isFalling());
	for (u32 t = 600; t <= 3000; t += 100)
		frame(t);
	EXPECT_NEAR(body->getPosition().Y, 1.f, 0.01f);
	EXPECT_FALSE(anim->isFalling());
	EXPECT_TRUE(anim->hasCollided());
	EXPECT_EQ(anim->getLastHitNode(), Floor);

	anim->jump(5);
	EXPECT_TRUE(anim->isFalling());
	frame(3100);
	EXPECT_GT(body->getPosition().Y, 1.2f) << "up by the jump less a frame of gravity";

	scene::ISceneNodeAnimator* copy = anim->createClone(body);
	EXPECT_EQ(static_cast<scene::ISceneNodeAnimatorCollisionResponse*>(copy)->getGravity(), vector3df(0, -10, 0));
	copy->drop();

	// With the camera-target flag off the node is never moved.
	anim->setAnimateCameraTarget(false);
	body->setPosition(vector3df(0, 10, 0));
	frame(3200);
	frame(4000);
	EXPECT_EQ(body->getPosition(), vector3df(0, 10, 0));
	anim->drop();

	scene::ISceneNodeAnimator* made = Smgr->createSceneNodeAnimator("collisionResponse");
	ASSERT_NE(made, nullptr);
	EXPECT_EQ(static_cast<scene::ISceneNodeAnimatorCollisionResponse*>(made)->getRadius(), vector3df(30, 60, 30));
	EXPECT_EQ(static_cast<scene::ISceneNodeAnimatorCollisionResponse*>(made)->getWorldSelector(), nullptr);
	made->drop();
}

TEST_F(CollisionTest, FirstPersonJumpKeyLiftsACameraStandingOnTheFloor)
{
	scene::ICameraSceneNode* cam = Smgr->addCameraSceneNodeFPS(0, 100.f, 0.5f, -1, 0, 0, false, 3.f);
	cam->setPosition(vector3df(0, 1.01f, 0));
	scene::ISceneNodeAnimatorCollisionResponse* anim = Smgr->createCollisionResponseAnimator(World, cam,
		vector3df(1, 1, 1), vector3df(0, -10, 0));
	cam->addAnimator(anim);
	frame(0);
	frame(100);
	EXPECT_FALSE(anim->isFalling());
	SEvent e{};
	e.type = EVENT_KEY;
	e.key.key = KEY_KEY_J;
	e.key.pressedDown = true;
	Smgr->postEventFromUser(e);
	frame(200);
	EXPECT_TRUE(anim->isFalling());
	frame(300);
	EXPECT_GT(cam->getPosition().Y, 1.1f);
	anim->drop();
}

} // end namespace test
} // end namespace qel
