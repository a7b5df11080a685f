// Node animators driven by the scene manager's frames at set virtual times: positions, rotations
// and textures against hand-computed values, finishing, deletion during a frame, the default
// factory, and degenerate settings that must not produce NaN or divide by zero.
#include "sceneTestSupport.h"
#include "io/IAttributes.h"
#include "scene/IMeshSceneNode.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/ISceneNodeAnimatorFactory.h"
#include "video/ITexture.h"
#include <cmath>

namespace qel
{
namespace test
{
namespace
{

constexpr f32 Tol = 1e-3f;
constexpr f32 QuarterTurnPerSecond = 1.5707963f / 1000.f;

#define EXPECT_VEC_NEAR(expected, actual)                                                                         \
	do                                                                                                            \
	{                                                                                                             \
		const core::vector3df e_ = (expected), a_ = (actual);                                                     \
		EXPECT_NEAR(e_.X, a_.X, Tol);                                                                             \
		EXPECT_NEAR(e_.Y, a_.Y, Tol);                                                                             \
		EXPECT_NEAR(e_.Z, a_.Z, Tol);                                                                             \
	} while (0)

bool finite(const core::vector3df& v)
{
	return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

class AnimatorTest : public SceneTest
{
protected:
	//! An empty node at the root carrying anim (the caller's reference is given up).
	scene::ISceneNode* nodeWith(scene::ISceneNodeAnimator* anim)
	{
		return attach(Smgr->addEmptySceneNode(), anim);
	}

	//! Adds anim to node and gives up the caller's reference.
	static scene::ISceneNode* attach(scene::ISceneNode* node, scene::ISceneNodeAnimator* anim)
	{
		node->addAnimator(anim);
		anim->drop();
		return node;
	}

	//! The position of a node carrying anim after one frame at timeMs.
	core::vector3df positionAt(scene::ISceneNodeAnimator* anim, u32 timeMs)
	{
		scene::ISceneNode* node = nodeWith(anim);
		frame(timeMs);
		const core::vector3df pos = node->getPosition();
		node->remove();
		return pos;
	}
};

// --- Fly circle -------------------------------------------------------------------------------

TEST_F(AnimatorTest, FlyCircleRadiusDirectionAndSpeed)
{
	const core::vector3df c(1, 2, 3);
	struct Case
	{
		core::vector3df direction;
		f32 ellipsoid;
		u32 time;
		core::vector3df expected;
	};
	const Case cases[] = {
		// Vertical axis: angle 0 at -X, a quarter turn later at +Z (r2 = radius for a circle).
		{{0, 1, 0}, 0.f, 0, c + core::vector3df(-10, 0, 0)},
		{{0, 1, 0}, 0.f, 1000, c + core::vector3df(0, 0, 10)},
		{{0, 1, 0}, 0.f, 2000, c + core::vector3df(10, 0, 0)},
		{{0, 5, 0}, 0.f, 1000, c + core::vector3df(0, 0, 10)}, // the axis is normalised
		// An ellipse: the second radius runs along +Z.
		{{0, 1, 0}, 4.f, 1000, c + core::vector3df(0, 0, 4)},
		{{0, 1, 0}, 4.f, 2000, c + core::vector3df(10, 0, 0)},
		// Axis along X: the auxiliary vector is +Y, so VecV = -Z and VecU = -Y.
		{{1, 0, 0}, 0.f, 0, c + core::vector3df(0, -10, 0)},
		{{1, 0, 0}, 0.f, 1000, c + core::vector3df(0, 0, -10)},
		// A zero axis is taken as the vertical one instead of giving NaN.
		{{0, 0, 0}, 0.f, 1000, c + core::vector3df(0, 0, 10)},
	};
	for (const Case& k : cases)
	{
		os::Clock::setTime(0);
		scene::ISceneNodeAnimator* anim =
			Smgr->createFlyCircleAnimator(c, 10.f, QuarterTurnPerSecond, k.direction, 0.f, k.ellipsoid);
		const core::vector3df pos = positionAt(anim, k.time);
		SCOPED_TRACE(testing::Message() << "dir " << k.direction.X << "," << k.direction.Y << "," << k.direction.Z
										<< " ellipsoid " << k.ellipsoid << " t " << k.time);
		EXPECT_VEC_NEAR(k.expected, pos);
	}
}

TEST_F(AnimatorTest, FlyCircleStartPositionIsAFractionOfATurn)
{
	os::Clock::setTime(0);
	// A quarter turn takes 1000 ms, so angle 0 lies 1000.4 ms, truncated to 1000, ahead; before it
	// the angle runs backwards instead of wrapping the unsigned clock.
	scene::ISceneNode* node =
		nodeWith(Smgr->createFlyCircleAnimator(core::vector3df(), 10.f, QuarterTurnPerSecond,
			core::vector3df(0, 1, 0), 0.2501f));
	frame(0);
	EXPECT_VEC_NEAR(core::vector3df(0, 0, -10), node->getPosition());
	frame(1000);
	EXPECT_VEC_NEAR(core::vector3df(-10, 0, 0), node->getPosition());

	// Without speed there is no turn to take a fraction of: no division, the node sits at angle 0.
	scene::ISceneNodeAnimator* still =
		Smgr->createFlyCircleAnimator(core::vector3df(), 10.f, 0.f, core::vector3df(0, 1, 0), 0.5f);
	EXPECT_VEC_NEAR(core::vector3df(-10, 0, 0), positionAt(still, 12345));
}

// --- Fly straight -----------------------------------------------------------------------------

TEST_F(AnimatorTest, FlyStraightOnceLoopAndPingPong)
{
	const core::vector3df s(10, 20, 30), e(110, 20, 30);
	const core::vector3df at25 = s + core::vector3df(25, 0, 0), at50 = s + core::vector3df(50, 0, 0);
	struct Case
	{
		bool loop, pingpong;
		u32 time;
		core::vector3df expected;
		bool finished;
	};
	const Case cases[] = {
		{false, false, 500, at50, false},
		{false, false, 999, s + core::vector3df(99.9f, 0, 0), false},
		{false, false, 1000, e, true}, // the end exactly at the time for the way
		{false, false, 5000, e, true},
		{true, false, 1000, s, false}, // a loop starts again
		{true, false, 1250, at25, false},
		{false, true, 1000, e, false}, // ping-pong turns at the end
		{false, true, 1500, at50, false}, // halfway back
		{false, true, 1750, at25, false},
		{false, true, 2000, s, true}, // back at the start and done
		{false, true, 9000, s, true},
		{true, true, 2250, at25, false}, // second way out
		{true, true, 3750, at25, false}, // second way back
	};
	for (const Case& k : cases)
	{
		os::Clock::setTime(0);
		scene::ISceneNodeAnimator* anim = Smgr->createFlyStraightAnimator(s, e, 1000, k.loop, k.pingpong);
		anim->grab();
		const core::vector3df pos = positionAt(anim, k.time);
		SCOPED_TRACE(testing::Message() << "loop " << k.loop << " pingpong " << k.pingpong << " t " << k.time);
		EXPECT_VEC_NEAR(k.expected, pos);
		EXPECT_EQ(k.finished, anim->hasFinished());
		anim->drop();
	}
}

TEST_F(AnimatorTest, FlyStraightStartsAtTheClockOfItsCreation)
{
	os::Clock::setTime(4000);
	scene::ISceneNodeAnimator* anim =
		Smgr->createFlyStraightAnimator(core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), 1000);
	EXPECT_VEC_NEAR(core::vector3df(0, 0, 50), positionAt(anim, 4500));
}

TEST_F(AnimatorTest, FlyStraightDegenerateWays)
{
	const core::vector3df s(1, 2, 3), e(4, 5, 6);
	for (bool loop : {false, true})
		for (bool pingpong : {false, true})
		{
			// A way that takes no time: no division by zero; the node is at an end of the way.
			os::Clock::setTime(0);
			const core::vector3df zeroTime =
				positionAt(Smgr->createFlyStraightAnimator(s, e, 0, loop, pingpong), 777);
			EXPECT_TRUE(finite(zeroTime));
			EXPECT_TRUE(zeroTime.equals(e, Tol) || zeroTime.equals(s, Tol));
			// A way of no length stays on its point.
			const core::vector3df noLength =
				positionAt(Smgr->createFlyStraightAnimator(s, s, 1000, loop, pingpong), 250);
			EXPECT_VEC_NEAR(s, noLength);
		}
}

// --- Follow spline ----------------------------------------------------------------------------

core::array<core::vector3df> square()
{
	core::array<core::vector3df> p;
	p.pushBack(core::vector3df(0, 0, 0));
	p.pushBack(core::vector3df(10, 0, 0));
	p.pushBack(core::vector3df(10, 10, 0));
	p.pushBack(core::vector3df(0, 10, 0));
	return p;
}

TEST_F(AnimatorTest, FollowSplinePassesThroughItsPointsWithTightness)
{
	struct Case
	{
		f32 tightness;
		bool loop, pingpong;
		s32 startTime;
		u32 time;
		core::vector3df expected;
		bool finished;
	};
	// One point per second. Between P1 and P2 at u = 0.5 the tangents are (P2-P0)*tightness and
	// (P3-P1)*tightness: 0.5 gives (10,5,0) + 0.125*(5,5,0) - 0.125*(-5,5,0) = (11.25,5,0).
	const Case cases[] = {
		{0.5f, true, false, 0, 0, {0, 0, 0}, false},
		{0.5f, true, false, 0, 1000, {10, 0, 0}, false}, // u = 0 sits on the point
		{0.5f, true, false, 0, 1500, {11.25f, 5, 0}, false},
		{0.f, true, false, 0, 1500, {10, 5, 0}, false}, // no tangents: straight between points
		{0.5f, true, false, 0, 3500, {-1.25f, 5, 0}, false}, // closing segment P3 to P0
		{0.5f, true, false, 0, 4000, {0, 0, 0}, false}, // and round again
		{0.5f, true, false, 5000, 0, {0, 10, 0}, false}, // before the start: still a point of the loop
		{0.5f, true, false, 2000, 3000, {10, 0, 0}, false}, // the start time is honoured
		{0.5f, false, false, 0, 2500, {5, 11.25f, 0}, false}, // last segment, its far tangent through P0
		{0.5f, false, false, 0, 3000, {0, 10, 0}, true}, // stops on the last point
		{0.5f, false, false, 0, 60000, {0, 10, 0}, true},
		{0.5f, true, true, 0, 3000, {0, 10, 0}, false}, // ping-pong turns at the last point
		{0.5f, true, true, 0, 4000, {10, 10, 0}, false},
		{0.5f, true, true, 0, 5000, {10, 0, 0}, false},
		{0.5f, true, true, 0, 6000, {0, 0, 0}, false}, // and out again
	};
	for (const Case& k : cases)
	{
		scene::ISceneNodeAnimator* anim =
			Smgr->createFollowSplineAnimator(k.startTime, square(), 1.f, k.tightness, k.loop, k.pingpong);
		anim->grab();
		const core::vector3df pos = positionAt(anim, k.time);
		SCOPED_TRACE(testing::Message() << "tightness " << k.tightness << " loop " << k.loop << " pingpong "
										<< k.pingpong << " start " << k.startTime << " t " << k.time);
		EXPECT_VEC_NEAR(k.expected, pos);
		EXPECT_EQ(k.finished, anim->hasFinished());
		anim->drop();
	}
}

TEST_F(AnimatorTest, FollowSplineWithFewPointsOrExtremeSpeeds)
{
	const core::vector3df marker(-7, -7, -7);
	core::array<core::vector3df> one;
	one.pushBack(core::vector3df(3, 4, 5));

	// One point: nothing until the clock passes the start, then the point; done unless looping.
	for (bool loop : {false, true})
	{
		scene::ISceneNodeAnimator* anim = Smgr->createFollowSplineAnimator(100, one, 1.f, 0.5f, loop);
		scene::ISceneNode* node = nodeWith(anim);
		node->setPosition(marker);
		frame(100);
		EXPECT_EQ(marker, node->getPosition());
		EXPECT_FALSE(anim->hasFinished());
		frame(101);
		EXPECT_EQ(one[0], node->getPosition());
		EXPECT_EQ(!loop, anim->hasFinished());
		node->remove();
	}

	// No points: the node is left alone.
	scene::ISceneNodeAnimator* none =
		Smgr->createFollowSplineAnimator(0, core::array<core::vector3df>(), 1.f, 0.5f, false);
	scene::ISceneNode* node = nodeWith(none);
	node->setPosition(marker);
	frame(5000);
	EXPECT_EQ(marker, node->getPosition());
	EXPECT_TRUE(none->hasFinished());
	node->remove();

	// Speeds that overflow the segment count or make 0 * inf stay finite and on the curve.
	for (f32 speed : {0.f, 1e30f, -1e30f, INFINITY})
		for (bool pingpong : {false, true})
			for (u32 time : {0u, 1u, 0xFFFFFFFFu})
			{
				const core::vector3df pos =
					positionAt(Smgr->createFollowSplineAnimator(0, square(), speed, 0.5f, true, pingpong), time);
				EXPECT_TRUE(finite(pos)) << speed << " " << time;
			}
}

// --- Rotation ---------------------------------------------------------------------------------

TEST_F(AnimatorTest, RotationAddsTheRateOverElapsedTime)
{
	struct Case
	{
		core::vector3df rate, initial;
		u32 time;
		core::vector3df expected;
	};
	const Case cases[] = {
		{{0.3f, 0, 0}, {0, 0, 0}, 1000, {30, 0, 0}},
		{{0, 0.3f, 0.6f}, {0, 0, 0}, 500, {0, 15, 30}},
		{{0.3f, 0, 0}, {350, 0, 0}, 1000, {20, 0, 0}},      // passing 360 wraps
		{{0, 0.3f, 0}, {0, 350, 0}, 1000, {0, 20, 0}},      // on every axis
		{{0, 0, 0.3f}, {0, 0, 350}, 1000, {0, 0, 20}},
		{{-0.3f, 0, 0}, {-350, 0, 0}, 1000, {-380, 0, 0}}, // negative keeps growing
	};
	for (const Case& k : cases)
	{
		os::Clock::setTime(0);
		scene::ISceneNode* node = nodeWith(Smgr->createRotationAnimator(k.rate));
		node->setRotation(k.initial);
		frame(k.time);
		EXPECT_VEC_NEAR(k.expected, node->getRotation());
		node->remove();
	}

	// Steps accumulate from the last applied frame; a frame at the same time adds nothing.
	os::Clock::setTime(0);
	scene::ISceneNode* node = nodeWith(Smgr->createRotationAnimator(core::vector3df(0, 1, 0)));
	frame(100);
	frame(100);
	frame(250);
	EXPECT_VEC_NEAR(core::vector3df(0, 25, 0), node->getRotation());
}

// --- Texture flip-book ------------------------------------------------------------------------

class TextureAnimatorTest : public AnimatorTest
{
protected:
	TextureAnimatorTest()
	{
		for (u32 i = 0; i < 4; ++i)
		{
			core::stringc name("frame");
			name += i;
			Textures.pushBack(static_cast<video::IVideoDriver*>(Driver)->addTextureBySize(core::dimension2d<u32>(2, 2), name.c_str()));
		}
		Cube = Smgr->addCubeSceneNode();
	}

	//! The texture of layer 0 after a frame at timeMs, with anim attached to the cube.
	video::ITexture* shownAt(scene::ISceneNodeAnimator* anim, u32 timeMs)
	{
		Cube->addAnimator(anim);
		frame(timeMs);
		Cube->removeAnimator(anim);
		return Cube->getMaterial(0).getTexture(0);
	}

	core::array<video::ITexture*> Textures;
	scene::IMeshSceneNode* Cube = 0;
};

TEST_F(TextureAnimatorTest, FrameAtATimeWithAndWithoutLoop)
{
	struct Case
	{
		bool loop;
		u32 time;
		s32 expected;
		bool finished;
	};
	const Case cases[] = {
		{false, 0, 0, false},  {false, 250, 2, false}, {false, 399, 3, false},
		{false, 400, 3, true}, {false, 9999, 3, true}, {true, 250, 2, false},
		{true, 450, 0, false}, {true, 1350, 1, false},
	};
	for (const Case& k : cases)
	{
		os::Clock::setTime(0);
		scene::ISceneNodeAnimator* anim = Smgr->createTextureAnimator(Textures, 100, k.loop);
		EXPECT_EQ(Textures[(u32)k.expected], shownAt(anim, k.time)) << "loop " << k.loop << " t " << k.time;
		EXPECT_EQ(k.finished, anim->hasFinished()) << "loop " << k.loop << " t " << k.time;
		anim->drop();
	}

	// The animator starts at the clock of its creation; a null entry shows no texture.
	os::Clock::setTime(1000);
	core::array<video::ITexture*> withGap(Textures);
	withGap[1] = 0;
	scene::ISceneNodeAnimator* anim = Smgr->createTextureAnimator(withGap, 100, false);
	EXPECT_EQ(nullptr, shownAt(anim, 1150));
	EXPECT_EQ(Textures[2], shownAt(anim, 1200));
	anim->drop();
}

TEST_F(TextureAnimatorTest, DegenerateListsAndFrameTimes)
{
	// No textures: the node keeps what it shows.
	Cube->setMaterialTexture(0, Textures[3]);
	scene::ISceneNodeAnimator* empty = Smgr->createTextureAnimator(core::array<video::ITexture*>(), 100, false);
	EXPECT_EQ(Textures[3], shownAt(empty, 500));
	empty->drop();

	// Frames that take no time: no division by zero; the last texture is shown at once.
	for (bool loop : {false, true})
	{
		os::Clock::setTime(100);
		scene::ISceneNodeAnimator* anim = Smgr->createTextureAnimator(Textures, 0, loop);
		EXPECT_EQ(Textures[3], shownAt(anim, 50));
		EXPECT_EQ(Textures[3], shownAt(anim, 500));
		EXPECT_EQ(!loop, anim->hasFinished());
		anim->drop();
	}
}

TEST_F(TextureAnimatorTest, HoldsAReferenceToEachTexture)
{
	const s32 before = Textures[0]->getReferenceCount();
	scene::ISceneNodeAnimator* anim = Smgr->createTextureAnimator(Textures, 100, true);
	EXPECT_EQ(before + 1, Textures[0]->getReferenceCount());
	scene::ISceneNodeAnimator* copy = anim->createClone(Cube);
	EXPECT_EQ(before + 2, Textures[0]->getReferenceCount());
	EXPECT_EQ(Textures[1], shownAt(copy, 150));
	copy->drop();
	anim->drop();
	EXPECT_EQ(before, Textures[0]->getReferenceCount());
}

// --- Deletion ---------------------------------------------------------------------------------

TEST_F(AnimatorTest, DeletionRemovesTheNodeAfterItsTime)
{
	os::Clock::setTime(500);
	scene::ISceneNodeAnimator* anim = Smgr->createDeleteAnimator(1000);
	anim->grab();
	scene::ISceneNode* node = nodeWith(anim);
	node->setID(42);
	frame(1500);
	EXPECT_EQ(node, Smgr->getSceneNodeFromId(42));
	EXPECT_FALSE(anim->hasFinished());
	frame(1501);
	EXPECT_EQ(nullptr, Smgr->getSceneNodeFromId(42));
	EXPECT_TRUE(anim->hasFinished());
	anim->drop();
}

TEST_F(AnimatorTest, DeletionDuringTheFrameOfAWholeSubtree)
{
	// A parent and its child both expire in the same frame, between siblings that keep moving;
	// every animator of the doomed nodes still runs in that frame without touching freed memory.
	scene::ISceneNode* before = Smgr->addEmptySceneNode(0, 1);
	attach(before, Smgr->createRotationAnimator(core::vector3df(1, 0, 0)));
	scene::ISceneNode* parent = Smgr->addCubeSceneNode(10.f, 0, 2);
	attach(parent, Smgr->createDeleteAnimator(10));
	attach(parent, Smgr->createRotationAnimator(core::vector3df(1, 0, 0)));
	scene::ISceneNode* child = Smgr->addCubeSceneNode(10.f, parent, 3);
	attach(child, Smgr->createDeleteAnimator(10));
	scene::ISceneNode* after = Smgr->addEmptySceneNode(0, 4);
	attach(after, Smgr->createRotationAnimator(core::vector3df(1, 0, 0)));
	addCamera();

	frame(100);
	EXPECT_EQ(nullptr, Smgr->getSceneNodeFromId(2));
	EXPECT_EQ(nullptr, Smgr->getSceneNodeFromId(3));
	EXPECT_VEC_NEAR(core::vector3df(10, 0, 0), before->getRotation());
	EXPECT_VEC_NEAR(core::vector3df(10, 0, 0), after->getRotation());
	frame(200);
	EXPECT_VEC_NEAR(core::vector3df(20, 0, 0), after->getRotation());
}

TEST_F(AnimatorTest, DeletionKeepsTheNodeInTheEditor)
{
	Smgr->getParameters()->setAttribute("QEL_Editor", true);
	scene::ISceneNodeAnimator* anim = Smgr->createDeleteAnimator(10);
	anim->grab();
	scene::ISceneNode* node = nodeWith(anim);
	node->setID(7);
	frame(100);
	EXPECT_TRUE(anim->hasFinished());
	EXPECT_EQ(node, Smgr->getSceneNodeFromId(7));
	anim->drop();
}

TEST_F(AnimatorTest, DeletionInACopiedSceneUsesTheCopysManager)
{
	scene::ISceneNode* node = nodeWith(Smgr->createDeleteAnimator(10));
	node->setID(9);
	scene::ISceneManager* copy = Smgr->createNewSceneManager(true);
	ASSERT_NE(nullptr, copy->getSceneNodeFromId(9));
	// The original manager goes away before the copy's node expires.
	Smgr->drop();
	Smgr = 0;
	os::Clock::setTime(100);
	copy->drawAll();
	EXPECT_EQ(nullptr, copy->getSceneNodeFromId(9));
	copy->drop();
}

// --- Factory ----------------------------------------------------------------------------------

TEST_F(AnimatorTest, FactoryCreatesEachKindByNameAndByType)
{
	struct Case
	{
		const c8* name;
		scene::ESceneNodeAnimatorType type;
		u32 time;
		core::vector3df position;
	};
	// The positions follow from the factory's default settings.
	const Case cases[] = {
		{"flyCircle", scene::AnimatorFlyCircle, 0, {-10, 0, 0}},
		{"flyStraight", scene::AnimatorFlyStraight, 5000, {50, 50, 50}},
		{"followSpline", scene::AnimatorFollowSpline, 1000, {10, 5, 10}},
		{"rotation", scene::AnimatorRotation, 0, {0, 0, 0}},
		{"texture", scene::AnimatorTexture, 0, {0, 0, 0}},
		{"deletion", scene::AnimatorDeletion, 0, {0, 0, 0}},
	};
	scene::ISceneNodeAnimatorFactory* factory = Smgr->getDefaultSceneNodeAnimatorFactory();
	for (const Case& k : cases)
	{
		SCOPED_TRACE(k.name);
		os::Clock::setTime(0);
		scene::ISceneNode* node = Smgr->addEmptySceneNode();
		scene::ISceneNodeAnimator* byName = Smgr->createSceneNodeAnimator(k.name, node);
		ASSERT_NE(nullptr, byName);
		EXPECT_EQ(k.type, byName->getType());
		EXPECT_FALSE(byName->isEventReceiverEnabled());
		EXPECT_FALSE(byName->OnEvent(SEvent{}));
		ASSERT_EQ(1u, node->getAnimators().size());
		EXPECT_EQ(byName, *node->getAnimators().begin());
		byName->drop();
		frame(k.time);
		EXPECT_VEC_NEAR(k.position, node->getPosition());
		node->remove();

		scene::ISceneNodeAnimator* byType = factory->createSceneNodeAnimator(k.type, 0);
		ASSERT_NE(nullptr, byType);
		EXPECT_EQ(k.type, byType->getType());
		EXPECT_STREQ(k.name, Smgr->getAnimatorTypeName(byType->getType()));
		byType->drop();
	}
	EXPECT_EQ(nullptr, Smgr->createSceneNodeAnimator("FlyCircle"));
}

TEST_F(AnimatorTest, FactoryDefaultsForRotationAndDeletion)
{
	os::Clock::setTime(0);
	scene::ISceneNode* spun = Smgr->addEmptySceneNode(0, 1);
	Smgr->createSceneNodeAnimator("rotation", spun)->drop();
	scene::ISceneNode* doomed = Smgr->addEmptySceneNode(0, 2);
	Smgr->createSceneNodeAnimator("deletion", doomed)->drop();
	frame(1000);
	EXPECT_VEC_NEAR(core::vector3df(30, 0, 0), spun->getRotation());
	frame(5000);
	EXPECT_NE(nullptr, Smgr->getSceneNodeFromId(2));
	frame(5001);
	EXPECT_EQ(nullptr, Smgr->getSceneNodeFromId(2));
}

} // end anonymous namespace
} // end namespace test
} // end namespace qel
