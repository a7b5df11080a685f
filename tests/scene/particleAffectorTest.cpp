// Particle affectors: their arithmetic on known particles, the first-call rule and disabling.
#include "particleTestSupport.h"
#include "meshTestSupport.h"
#include <cstring>

namespace qel
{
namespace test
{
namespace
{

// Feeds hand-built particles to each affector through affect(now, array, count) and compares the
// changed fields with values worked out by hand. particleAt supplies the starting state, so a test
// changes just the times or the position it cares about. Affectors made by the node come with a
// reference that the test drops. The last test instead lets the node run an affector in its own
// step, where order and ownership matter.
scene::SParticle particleAt(const core::vector3df& pos, u32 startTime = 0, u32 endTime = 1000)
{
	// The empty braces clear the members not set below, so no test depends on leftover stack
	// contents.
	scene::SParticle p{};
	p.pos = pos;
	p.vector = p.startVector = core::vector3df(0, 1, 0);
	p.startTime = startTime;
	p.endTime = endTime;
	p.color = p.startColor = video::SColor(255, 200, 100, 0);
	p.size = p.startSize = core::dimension2df(1, 1);
	return p;
}

TEST_F(ParticleTest, FadeOutInterpolatesTowardsTheTargetInTheLastMilliseconds)
{
	// At 1500 the first particle has 500 of the 1000 fade milliseconds left, so the factor is 0.5:
	// alpha 55 + (255 - 55) * 0.5 = 155, red 200 to 0 gives 100, green 100 to 0 gives 50, blue 0
	// to 100 gives 50.
	scene::IParticleFadeOutAffector* fade = Node->createFadeOutParticleAffector(video::SColor(55, 0, 0, 100), 1000);
	scene::SParticle p[3] = {particleAt({}, 0, 2000), particleAt({}, 0, 1500), particleAt({}, 0, 3000)};
	fade->affect(1500, p, 3);
	EXPECT_EQ(p[0].color, video::SColor(155, 100, 50, 50)); // half way: 500 ms left of 1000
	EXPECT_EQ(p[1].color, video::SColor(55, 0, 0, 100));   // no time left: the target
	EXPECT_EQ(p[2].color, p[2].startColor);                // 1500 ms left: untouched
	fade->drop();

	// A fade time of 0 becomes 1 ms.
	fade = Node->createFadeOutParticleAffector(video::SColor(0, 0, 0, 0), 0);
	EXPECT_EQ(fade->getFadeOutTime(), 1.f);
	// One millisecond separates the two: q[0] has none left and takes the target, q[1] still has
	// the whole 1 ms fade and keeps its start colour.
	scene::SParticle q[2] = {particleAt({}, 0, 1000), particleAt({}, 0, 1001)};
	fade->affect(1000, q, 2);
	EXPECT_EQ(q[0].color, video::SColor(0, 0, 0, 0));
	EXPECT_EQ(q[1].color, q[1].startColor);
	fade->drop();
}

TEST_F(ParticleTest, GravityBlendsFromTheStartVectorToGravity)
{
	// Y runs from 1 to -3 over 1000 ms of age: at 500 it is 1 + (-3 - 1) * 0.5 = -1, and past 1000
	// it stays at -3.
	scene::IParticleGravityAffector* gravity = Node->createGravityAffector(core::vector3df(0, -3, 0), 1000);
	struct Case
	{
		u32 Age;
		f32 Y;
	} cases[] = {{0, 1.f}, {500, -1.f}, {1000, -3.f}, {4000, -3.f}};
	for (const Case& c : cases)
	{
		scene::SParticle p = particleAt({}, 1000);
		gravity->affect(1000 + c.Age, &p, 1);
		EXPECT_NEAR(p.vector.Y, c.Y, 0.0001f) << "age " << c.Age;
	}
	// A particle from the future (start after now) and a zero time stay finite.
	scene::SParticle p = particleAt({}, 5000);
	// Start 5000 minus now 1000 would wrap to a huge age in u32 and give -3. The expected 1 means
	// it counts as age 0.
	gravity->affect(1000, &p, 1);
	EXPECT_NEAR(p.vector.Y, 1.f, 0.0001f);
	gravity->setTimeForceLost(0);
	gravity->affect(1000, &p, 1);
	EXPECT_NEAR(p.vector.Y, -3.f, 0.0001f);
	gravity->drop();
}

TEST_F(ParticleTest, AttractionMovesTowardsThePointAfterTheFirstCall)
{
	struct Case
	{
		// Speed is in units per second, so 2 over the 1000 ms between the calls moves the particle
		// 2 along X, away from the point when Attract is false. Switching X off blocks the one
		// axis on which the point differs.
		bool Attract, X, Y;
		core::vector3df Expected;
	} cases[] = {
		{true, true, true, {2, 0, 0}},
		{false, true, true, {-2, 0, 0}},
		{true, false, true, {0, 0, 0}},
	};
	for (const Case& c : cases)
	{
		scene::IParticleAttractionAffector* a =
			Node->createAttractionAffector(core::vector3df(10, 0, 0), 2.f, c.Attract, c.X, c.Y, true);
		scene::SParticle p = particleAt({});
		a->affect(1000, &p, 1);
		expectVec(p.pos, core::vector3df(0, 0, 0)); // the first call only records the time
		a->affect(2000, &p, 1);
		expectVec(p.pos, c.Expected);
		a->drop();
	}

	// A particle on the point has no direction: it stays put.
	scene::IParticleAttractionAffector* a = Node->createAttractionAffector(core::vector3df(1, 1, 1));
	scene::SParticle p = particleAt({1, 1, 1});
	a->affect(1000, &p, 1);
	a->affect(3000, &p, 1);
	EXPECT_TRUE(finite(p.pos));
	expectVec(p.pos, core::vector3df(1, 1, 1));
	a->drop();
}

TEST_F(ParticleTest, RotationTurnsAboutThePivotAfterTheFirstCall)
{
	scene::IParticleRotationAffector* r =
		Node->createRotationAffector(core::vector3df(0, 90, 0), core::vector3df(1, 0, 0));
	scene::SParticle p = particleAt({2, 0, 0});
	r->affect(1000, &p, 1);
	expectVec(p.pos, core::vector3df(2, 0, 0));
	// The offset from the pivot is (1, 0, 0). One second at 90 degrees turns it to (0, 0, 1), and
	// adding the pivot gives (1, 0, 1).
	r->affect(2000, &p, 1); // 90 degrees in XZ about (1, 0, 0)
	expectVec(p.pos, core::vector3df(1, 0, 1));
	r->drop();
}

TEST_F(ParticleTest, ScaleGrowsOverTheLifeTime)
{
	scene::IParticleAffector* s = Node->createScaleParticleAffector(core::dimension2df(2, 4));
	// The first particle is half through its life: 1 + 2 * 0.5 = 2 wide, 1 + 4 * 0.5 = 3 high. The
	// second starts and ends at 500.
	scene::SParticle p[2] = {particleAt({}, 0, 1000), particleAt({}, 500, 500)};
	s->affect(500, p, 2);
	EXPECT_EQ(p[0].size, core::dimension2df(2, 3));
	EXPECT_EQ(p[1].size, core::dimension2df(3, 5)); // no life span: fully scaled, no division by zero
	s->drop();
}

TEST_F(ParticleTest, DisabledAffectorsLeaveParticlesAlone)
{
	scene::IParticleAffector* affectors[] = {
		Node->createAttractionAffector(core::vector3df(10, 0, 0)),
		Node->createFadeOutParticleAffector(),
		Node->createGravityAffector(),
		Node->createRotationAffector(),
		Node->createScaleParticleAffector(core::dimension2df(5, 5)),
	};
	for (scene::IParticleAffector* a : affectors)
	{
		SCOPED_TRACE(scene::ParticleAffectorTypeNames[a->getType()]);
		EXPECT_TRUE(a->getEnabled());
		a->setEnabled(false);
		const scene::SParticle before = particleAt({3, 4, 5}, 0, 600);
		scene::SParticle p = before;
		// Two calls are needed, since attraction and rotation only record the time on the first
		// and would look disabled anyway.
		a->affect(100, &p, 1);
		a->affect(500, &p, 1);
		// Comparing bytes catches a change to any member, not just the ones an affector is
		// expected to write.
		EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
		a->drop();
	}
}

TEST_F(ParticleTest, NodeRunsAffectorsInOrderAndHoldsReferences)
{
	attach(Node->createPointEmitter(core::vector3df(0, 0, 0), 2, 2, White, White, 10000, 10000));
	scene::IParticleGravityAffector* gravity = Node->createGravityAffector(core::vector3df(0, 0.01f, 0), 1);
	Node->addAffector(gravity);
	// The node holds its own reference after addAffector, so the affector outlives this drop.
	gravity->drop();
	ASSERT_EQ(Node->getAffectors().size(), 1u);
	Node->doParticleSystem(1000);
	Node->doParticleSystem(2000); // emitted now: age 0, start vector (0, 0, 0)
	// Affectors run before the move. The age is now 1000 ms, far past the 1 ms blend, so the
	// vector is 0.01 per ms and the step adds 0.01 * 1000 = 10. The second particle counted below
	// is born in this step.
	Node->doParticleSystem(3000); // gravity from now on: moved 10 in this step
	ASSERT_EQ(count(), 2u);
	EXPECT_NEAR(particles()[0].pos.Y, 10.f, 0.0001f);
	Node->removeAllAffectors();
	EXPECT_EQ(Node->getAffectors().size(), 0u);
}

} // end anonymous namespace
} // end namespace test
} // end namespace qel
