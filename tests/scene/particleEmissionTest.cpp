// Particle emission and simulation: counts per step, life times, positions, emitter regions and
// the degenerate settings.
#include "particleTestSupport.h"
#include "meshTestSupport.h"
#include "scene/IAnimatedMeshSceneNode.h"
#include "scene/SAnimatedMesh.h"

namespace qel
{
namespace test
{
namespace
{

// Drives particle systems with made-up clock values and checks how many particles appear, where
// they start, how they move and when they die. Tests of the whole node call doParticleSystem with
// absolute times in milliseconds; the step is the difference from the previous call, so a first
// call is needed before anything can be emitted. Tests of a single emitter call emitt directly
// with the current time and the step, and read the array it points to before dropping the emitter.
// Movement is vector times milliseconds, which makes the expected positions easy to work out.
TEST_F(ParticleTest, FirstStepOnlyRecordsTheTimeThenRatesGiveCounts)
{
	struct Case
	{
		u32 MinPPS, MaxPPS, Step, Expected;
	} cases[] = {
		{10, 10, 250, 3},  // 250 / 100 + 0.5 → 3
		{10, 10, 3000, 20}, // capped at twice the rate, not 30
		{10, 10, 100, 0},  // one interval exactly is not yet due
		{0, 0, 5000, 0},   // no rate, no particles
		{1, 1, 5000, 2},   // 5 due, capped at 2
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.MinPPS << ".." << c.MaxPPS << " step " << c.Step);
		// Each case gets a new node, so neither the particles nor the recorded time of the
		// previous case affect the count.
		Node = Smgr->addParticleSystemSceneNode(false);
		attach(box(c.MinPPS, c.MaxPPS));
		Node->doParticleSystem(1000);
		Node->doParticleSystem(1000 + c.Step);
		EXPECT_EQ(count(), c.Expected);
	}
}

TEST_F(ParticleTest, FirstCallEmitsNothing)
{
	attach(box(100, 100));
	Node->doParticleSystem(5000);
	EXPECT_EQ(count(), 0u);
	Node->doParticleSystem(5250);
	// At 100 per second one particle is due every 10 ms: 250 / 10 + 0.5 gives 25.
	EXPECT_EQ(count(), 25u);
}

TEST_F(ParticleTest, RandomRateStaysBetweenTheBoundsEvenWhenSwapped)
{
	for (const auto& bounds : {std::pair<u32, u32>(5, 20), std::pair<u32, u32>(20, 5)})
	{
		Node->clearParticles();
		attach(box(bounds.first, bounds.second));
		for (u32 t = 1; t <= 20; ++t)
		{
			const u32 before = count();
			Node->doParticleSystem(t * 1000);
			// t = 1 is not checked: in the first round it only records the time, and in the second
			// the clock jumps back from 20000 to 1000. From t = 2 on the steps last one second, so
			// the growth equals the rate picked.
			if (t > 1)
			{
				EXPECT_GE(count() - before, 5u);
				EXPECT_LE(count() - before, 20u);
			}
		}
	}
}

TEST_F(ParticleTest, PoolIsCappedAtTheParticleLimit)
{
	// A 10 second step is capped at twice the rate, 400 particles, so the 44 steps after the first
	// offer 17600. That must stay above MaxParticles for the test to reach the limit. The life
	// time outlasts the whole run, so none die on the way.
	attach(box(200, 200, 10000000, 10000000));
	for (u32 t = 1; t <= 45; ++t)
		Node->doParticleSystem(t * 10000);
	EXPECT_EQ(count(), scene::CParticleSystemSceneNode::MaxParticles);
}

TEST_F(ParticleTest, PointEmitterGivesOneParticlePerCallHoweverLongTheStep)
{
	attach(Node->createPointEmitter(core::vector3df(0, 0.01f, 0), 100, 100, White, White, 1000, 1000));
	Node->doParticleSystem(1000);
	// Ten seconds at 100 per second would make 1000 due, yet one is emitted.
	Node->doParticleSystem(11000);
	EXPECT_EQ(count(), 1u);
	Node->doParticleSystem(11500);
	// The first particle ends at 12000, so it is still counted beside the new one.
	EXPECT_EQ(count(), 2u);
}

TEST_F(ParticleTest, ParticlesMoveEachStepAndDieAfterTheirEndTime)
{
	attach(Node->createPointEmitter(core::vector3df(0, 0.01f, 0), 1, 1, White, White, 1000, 1000));
	Node->doParticleSystem(1000);
	Node->doParticleSystem(2500); // emitted at 2500, moved by the step it was born in
	ASSERT_EQ(count(), 1u);
	// Refers into the node's own array, so it is read before the next step can change that array.
	const scene::SParticle& p = particles()[0];
	EXPECT_EQ(p.startTime, 2500u);
	EXPECT_EQ(p.endTime, 3500u);
	expectVec(p.pos, core::vector3df(0, 15, 0));

	// Without an emitter the count can change only through deaths.
	Node->setEmitter(0);
	Node->doParticleSystem(3000);
	expectVec(particles()[0].pos, core::vector3df(0, 20, 0));
	Node->doParticleSystem(3500); // end time equal to now: survives this step
	EXPECT_EQ(count(), 1u);
	// Removal needs now to be greater than the end time, so 3501 is the first time at which 3500
	// has passed.
	Node->doParticleSystem(3501);
	EXPECT_EQ(count(), 0u);
}

TEST_F(ParticleTest, ClockSetBackMovesNothing)
{
	attach(Node->createPointEmitter(core::vector3df(0, 0.01f, 0), 2, 2, White, White, 100000, 100000));
	Node->doParticleSystem(5000);
	Node->doParticleSystem(6000);
	ASSERT_EQ(count(), 1u);
	// A copy, since a reference would follow the particle and compare it with itself.
	const core::vector3df before = particles()[0].pos;
	// 1000 minus 6000 would wrap to an enormous step in unsigned arithmetic. The position must
	// stay the same, so the step counts as 0.
	Node->doParticleSystem(1000);
	expectVec(particles()[0].pos, before);
}

TEST_F(ParticleTest, LifeTimesStayInRangeAndZeroLifeDiesOneStepLater)
{
	attach(box(50, 50, 200, 300));
	Node->doParticleSystem(1000);
	Node->doParticleSystem(2000);
	ASSERT_GT(count(), 0u);
	for (const scene::SParticle& p : particles())
	{
		// Born at 2000 with 200 to 300 ms to live. The upper bound is exclusive: 300 itself is not
		// drawn.
		EXPECT_GE(p.endTime, 2200u);
		EXPECT_LT(p.endTime, 2300u);
	}

	Node->clearParticles();
	// With no life time the end equals the birth time 3000. That is not yet past in the step of
	// birth, so the particles are seen once and go at 3001.
	attach(box(50, 50, 0, 0));
	Node->doParticleSystem(3000);
	EXPECT_GT(count(), 0u);
	Node->setEmitter(0);
	Node->doParticleSystem(3001);
	EXPECT_EQ(count(), 0u);

	// A maximum below the minimum gives the minimum.
	attach(box(50, 50, 400, 100));
	Node->doParticleSystem(4000);
	for (const scene::SParticle& p : particles())
		EXPECT_EQ(p.endTime, 4400u);
}

TEST_F(ParticleTest, GlobalParticlesStartInWorldSpaceLocalOnesInNodeSpace)
{
	Node->setPosition(core::vector3df(100, 0, 0));
	Node->setRotation(core::vector3df(0, 0, 90)); // turns (0, 1, 0) onto the X axis
	// The steps are called directly, with no frame to refresh the node's world transform, so it is
	// done by hand before emission reads it.
	Node->updateAbsolutePosition();
	attach(Node->createPointEmitter(core::vector3df(0, 0.01f, 0), 1, 1, White, White, 100000, 100000));
	Node->doParticleSystem(1000);
	Node->doParticleSystem(3000);
	ASSERT_EQ(count(), 1u);
	// Copied because the particles are cleared before the second half.
	const scene::SParticle global = particles()[0];
	// Only the axis is checked, not which way along it the turn points.
	EXPECT_NEAR(std::fabs(global.startVector.X), 0.01f, 0.0001f);
	EXPECT_NEAR(global.startVector.Y, 0.f, 0.0001f);
	expectVec(global.pos, core::vector3df(100, 20, 0)); // moved by the unturned vector in its first step

	Node->clearParticles();
	Node->setParticlesAreGlobal(false);
	Node->doParticleSystem(5000);
	ASSERT_EQ(count(), 1u);
	// Neither the node's offset of 100 nor its rotation enters: 0.01 * 2000 ms gives 20 along Y
	// from the node's origin.
	expectVec(particles()[0].pos, core::vector3df(0, 20, 0));
}

TEST_F(ParticleTest, BoundingBoxCoversParticlesInNodeSpace)
{
	Node->setPosition(core::vector3df(50, 0, 0));
	Node->updateAbsolutePosition();
	attach(box(100, 100, 100000, 100000, core::aabbox3df(0, 0, 0, 10, 10, 10)));
	Node->doParticleSystem(1000);
	Node->doParticleSystem(2000);
	const core::aabbox3df& b = Node->getBoundingBox();
	// Global particles lie in (50..60, 0..10, 0..10) in the world: node space is 0..10, grown by
	// half the particle size (2.5) and the node's origin.
	EXPECT_GE(b.MinEdge.X, -2.5f - 0.001f);
	EXPECT_LE(b.MaxEdge.X, 12.5f + 0.001f);
	EXPECT_LE(b.MaxEdge.X - b.MinEdge.X, 15.0f + 0.001f);
	// The node is moved but not turned, so subtracting its position is enough to go from world to
	// node space.
	for (const scene::SParticle& p : particles())
		EXPECT_TRUE(b.isPointInside(p.pos - core::vector3df(50, 0, 0)));
}

//! Emits many particles from emitter directly and checks each start position.
template <class Inside>
void expectAllInside(scene::IParticleEmitter* emitter, Inside inside)
{
	scene::SParticle* out = 0;
	// The step is passed in, so no earlier call is needed to record a time. out is set by the
	// emitter, and the array is not freed here.
	const s32 n = emitter->emitt(1000, 3000, out);
	ASSERT_GT(n, 0);
	ASSERT_TRUE(out);
	for (s32 i = 0; i < n; ++i)
	{
		ASSERT_TRUE(finite(out[i].pos));
		EXPECT_TRUE(inside(out[i].pos)) << out[i].pos.X << ", " << out[i].pos.Y << ", " << out[i].pos.Z;
	}
	// Gives up the reference the caller created, which lets callers build the emitter in the
	// argument list. It must not be used after the call.
	emitter->drop();
}

TEST_F(ParticleTest, EmittersStartParticlesInsideTheirRegion)
{
	const core::vector3df c(5, -3, 2);
	const core::vector3df none(0, 0, 0);
	// Allows for rounding in the single precision arithmetic at the borders.
	const f32 eps = 0.001f;
	const auto distance = [c](const core::vector3df& p) { return (p - c).getLength(); };
	const auto horizontal = [c](const core::vector3df& p)
	{ return core::vector2df(p.X - c.X, p.Z - c.Z).getLength(); };

	expectAllInside(box(200, 200, 1000, 1000, core::aabbox3df(-1, 2, 3, 4, 5, 9)), [&](const core::vector3df& p)
		{ return core::aabbox3df(-1 - eps, 2 - eps, 3 - eps, 4 + eps, 5 + eps, 9 + eps).isPointInside(p); });
	expectAllInside(Node->createSphereEmitter(c, 4, none, 200, 200),
		[&](const core::vector3df& p) { return distance(p) <= 4 + eps; });
	// The ring lies flat at the height of the centre. A thickness of 2 spreads it by 1 to each
	// side of radius 6, so distances run from 5 to 7.
	expectAllInside(Node->createRingEmitter(c, 6, 2, none, 200, 200), [&](const core::vector3df& p)
		{ return std::fabs(p.Y - c.Y) < eps && distance(p) >= 5 - eps && distance(p) <= 7 + eps; });
	// The cylinder starts at c and reaches its full length along the normal, so Y goes from c.Y to
	// c.Y + 8 and not by 4 to each side.
	expectAllInside(Node->createCylinderEmitter(c, 3, core::vector3df(0, 1, 0), 8, false, none, 200, 200),
		[&](const core::vector3df& p) { return horizontal(p) <= 3 + eps && p.Y >= c.Y - eps && p.Y <= c.Y + 8 + eps; });
	// With the outline flag the points lie on the surface, at the full radius from the axis.
	expectAllInside(Node->createCylinderEmitter(c, 3, core::vector3df(0, 1, 0), 8, true, none, 200, 200),
		[&](const core::vector3df& p) { return std::fabs(horizontal(p) - 3) < eps; });

	// Zero-size regions put every particle on the centre.
	expectAllInside(box(200, 200, 1000, 1000, core::aabbox3df(c, c)),
		[&](const core::vector3df& p) { return distance(p) < eps; });
	// A zero radius leaves nothing to choose from. The finite check in the helper would catch a
	// division by it.
	expectAllInside(Node->createSphereEmitter(c, 0, none, 200, 200),
		[&](const core::vector3df& p) { return distance(p) < eps; });
	expectAllInside(Node->createRingEmitter(c, 0, 0, none, 200, 200),
		[&](const core::vector3df& p) { return distance(p) < eps; });
	expectAllInside(Node->createCylinderEmitter(c, 0, core::vector3df(0, 1, 0), 0, false, none, 200, 200),
		[&](const core::vector3df& p) { return distance(p) < eps; });
}

TEST_F(ParticleTest, StartValuesComeFromTheirRanges)
{
	const video::SColor lo(255, 0, 0, 0), hi(255, 200, 100, 50);
	scene::IParticleEmitter* e = Node->createBoxEmitter(core::aabbox3df(0, 0, 0, 1, 1, 1), core::vector3df(0, 1, 0),
		200, 200, lo, hi, 1000, 1000, 30, core::dimension2df(1, 2), core::dimension2df(3, 6));
	scene::SParticle* out = 0;
	const s32 n = e->emitt(0, 1000, out);
	// One particle is due every 5 ms, so 1000 ms gives exactly 200.
	ASSERT_EQ(n, 200);
	bool turned = false;
	for (s32 i = 0; i < n; ++i)
	{
		const scene::SParticle& p = out[i];
		EXPECT_LE(p.color.getRed(), 200u);
		EXPECT_LE(p.color.getBlue(), 50u);
		EXPECT_EQ(p.color, p.startColor);
		EXPECT_GE(p.size.Width, 1.f - 0.001f);
		EXPECT_LE(p.size.Width, 3.f + 0.001f);
		// Both bounds are twice as high as wide. The ratio survives only if one random factor
		// serves both sides: 0.5 gives 2 x 4, while separate factors would break it.
		EXPECT_NEAR(p.size.Height, 2 * p.size.Width, 0.001f);
		EXPECT_NEAR(p.vector.getLength(), 1.f, 0.001f); // turning keeps the length
		// 0.99 is the cosine of about 8 degrees, so at least one of the 200 must lean further than
		// that.
		turned = turned || p.vector.Y < 0.99f;
		EXPECT_GT(p.vector.Y, 0.f); // three turns of at most 30 degrees keep it upwards
	}
	EXPECT_TRUE(turned);
	e->drop();
}

TEST_F(ParticleTest, SameSeedGivesTheSameParticles)
{
	auto run = [this]()
	{
		// Reset before the emitter is made, so both runs draw the same random sequence from the
		// start.
		os::Random::reset(1234);
		scene::IParticleEmitter* e = Node->createSphereEmitter(core::vector3df(0, 0, 0), 10, core::vector3df(0, 1, 0),
			5, 50, White, video::SColor(0, 0, 0, 0), 100, 900, 45);
		scene::SParticle* out = 0;
		const s32 n = e->emitt(0, 1000, out);
		// The values are copied out because the emitter is dropped before the two runs are
		// compared.
		std::vector<f32> values;
		for (s32 i = 0; i < n; ++i)
			values.insert(values.end(), {out[i].pos.X, out[i].pos.Y, out[i].vector.Z, (f32)out[i].endTime});
		e->drop();
		return values;
	};
	const std::vector<f32> first = run();
	// Two empty results would also be equal, so this keeps the comparison from passing for
	// nothing.
	EXPECT_FALSE(first.empty());
	EXPECT_EQ(first, run());
}

TEST_F(ParticleTest, MeshEmitterUsesVerticesAndNormals)
{
	// One vertex on each axis, which the test of single random vertices below relies on.
	scene::SMeshBuffer* b = makeBuffer({{1, 0, 0}, {0, 2, 0}, {0, 0, 3}}, {0, 1, 2});
	for (u32 i = 0; i < 3; ++i)
		b->Vertices[i].Normal.set(0, 10, 0);
	scene::SMesh* mesh = meshWith(b);
	const f32 eps = 0.0001f;

	// The modifier divides the normal: (0, 10, 0) / 5 gives (0, 2, 0). The direction (1, 0, 0) is
	// not used while normals are on.
	scene::IParticleMeshEmitter* every = Node->createMeshEmitter(mesh, true, core::vector3df(1, 0, 0), 5.f, -1, true,
		10, 10, White, White, 1000, 1000);
	scene::SParticle* out = 0;
	ASSERT_EQ(every->emitt(0, 250, out), 9); // three due, each at all three vertices
	for (s32 i = 0; i < 9; ++i)
	{
		// Particles come in rounds over the vertices, so particle 4 sits on vertex 1.
		expectVec(out[i].pos, b->Vertices[(u32)i % 3].Pos);
		expectVec(out[i].vector, core::vector3df(0, 2, 0));
	}

	// One random vertex per particle moving along the direction; a modifier of 0 keeps normals finite.
	every->setEveryMeshVertex(false);
	every->setUseNormalDirection(false);
	ASSERT_EQ(every->emitt(0, 250, out), 3);
	for (s32 i = 0; i < 3; ++i)
	{
		// The length equals the sum of the coordinates only for a point on an axis. A blend of two
		// vertices such as (0.5, 1, 0) has length 1.12 but sum 1.5, so this shows that real
		// vertices are picked.
		EXPECT_NEAR(out[i].pos.getLength(), out[i].pos.X + out[i].pos.Y + out[i].pos.Z, eps);
		expectVec(out[i].vector, core::vector3df(1, 0, 0));
	}
	every->setUseNormalDirection(true);
	every->setNormalDirectionModifier(0);
	ASSERT_EQ(every->emitt(0, 250, out), 3);
	EXPECT_TRUE(finite(out[0].vector));

	// A buffer number past the end, an empty mesh, a buffer without vertices and no mesh emit nothing.
	every->setMBNumber(7);
	EXPECT_EQ(every->emitt(0, 250, out), 0);
	// -1 stands for no fixed buffer, so the cases below fail on the mesh itself and not on the
	// number 7.
	every->setMBNumber(-1);
	scene::SMesh* empty = new scene::SMesh;
	every->setMesh(empty);
	EXPECT_EQ(every->emitt(0, 250, out), 0);
	scene::SMesh* hollow = meshWith(new scene::SMeshBuffer);
	every->setMesh(hollow);
	EXPECT_EQ(every->emitt(0, 250, out), 0);
	// Both ways of choosing vertices are tried on the empty buffer: the random pick above, then
	// the loop over all of them.
	every->setEveryMeshVertex(true);
	EXPECT_EQ(every->emitt(0, 250, out), 0);
	every->setMesh(0);
	EXPECT_EQ(every->emitt(0, 250, out), 0);
	hollow->drop();
	empty->drop();
	every->drop();
	mesh->drop();
}

TEST_F(ParticleTest, AnimatedMeshEmitterUsesTheNodesFrame)
{
	// With a single vertex the random choice has one outcome. No indices are given, since
	// positions come from the vertices.
	scene::SMesh* mesh = meshWith(makeBuffer({{4, 5, 6}}, {}));
	scene::SAnimatedMesh* animated = new scene::SAnimatedMesh(mesh);
	// The animated mesh and then the scene node keep what they were given, so the test lets go of
	// each once it is passed on.
	mesh->drop();
	scene::IAnimatedMeshSceneNode* meshNode = Smgr->addAnimatedMeshSceneNode(animated);
	animated->drop();

	scene::IParticleAnimatedMeshSceneNodeEmitter* e = Node->createAnimatedMeshSceneNodeEmitter(meshNode, false,
		core::vector3df(0, 1, 0), 100.f, -1, false, 10, 10, White, White, 1000, 1000);
	EXPECT_EQ(e->getType(), scene::ParticleEmitterAnimatedMesh);
	scene::SParticle* out = 0;
	// As above, 250 ms at 10 per second gives 3.
	ASSERT_EQ(e->emitt(0, 250, out), 3);
	expectVec(out[2].pos, core::vector3df(4, 5, 6));
	e->setAnimatedMeshSceneNode(0);
	EXPECT_EQ(e->emitt(0, 250, out), 0);
	e->drop();
}

TEST_F(ParticleTest, SetParticleSizeSetsTheEmittersStartSizes)
{
	attach(box(10, 10));
	// Called after attach, because it writes to the emitter the node has at that moment.
	Node->setParticleSize(core::dimension2df(3, 4));
	EXPECT_EQ(Node->getEmitter()->getMinStartSize(), core::dimension2df(3, 4));
	EXPECT_EQ(Node->getEmitter()->getMaxStartSize(), core::dimension2df(3, 4));
	Node->setEmitter(0);
	Node->setParticleSize(core::dimension2df(1, 1)); // no emitter: only the node's size
	EXPECT_EQ(Node->getEmitter(), nullptr);
}

TEST_F(ParticleTest, DefaultEmitterAndCloning)
{
	scene::IParticleSystemSceneNode* withDefault = Smgr->addParticleSystemSceneNode(true);
	scene::IParticleEmitter* e = withDefault->getEmitter();
	ASSERT_TRUE(e);
	ASSERT_EQ(e->getType(), scene::ParticleEmitterBox);
	// The box made at creation keeps its off-centre edges; it is reading from attributes that
	// centres it.
	const core::aabbox3df& b = static_cast<scene::IParticleBoxEmitter*>(e)->getBox();
	expectVec(b.MinEdge, core::vector3df(-10, 0, -10));
	expectVec(b.MaxEdge, core::vector3df(5, 30, 10));
	EXPECT_EQ(e->getMinParticlesPerSecond(), 5u);
	EXPECT_EQ(e->getMaxParticlesPerSecond(), 10u);
	EXPECT_EQ(e->getMaxLifeTime(), 4000u);
	EXPECT_EQ(withDefault->getType(), scene::SceneNodeParticleSystem);
	// Cloning is not supported for this node and answers with null, so callers must check the
	// result.
	EXPECT_EQ(withDefault->clone(), nullptr);

	// Creation by type name must lead to the same node type as the direct call.
	scene::ISceneNode* made = Smgr->addSceneNode("particleSystem");
	ASSERT_TRUE(made);
	EXPECT_EQ(made->getType(), scene::SceneNodeParticleSystem);
}

} // end anonymous namespace
} // end namespace test
} // end namespace qel
