// Fixture of the particle tests: a scene over the recording driver with a fixed random seed, and
// helpers that build emitters with the common settings.
#ifndef QEL_TESTS_PARTICLE_TEST_SUPPORT_H_INCLUDED
#define QEL_TESTS_PARTICLE_TEST_SUPPORT_H_INCLUDED

#include "os/qelRandom.h"
#include "scene/CParticleSystemSceneNode.h"
#include "sceneTestSupport.h"
#include <cmath>

namespace qel
{
namespace test
{

//! No component is NaN or infinite.
inline bool finite(const core::vector3df& v)
{
	return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

class ParticleTest : public SceneTest
{
protected:
	ParticleTest()
	{
		os::Random::reset();
		Node = Smgr->addParticleSystemSceneNode(false);
	}

	~ParticleTest() override { os::Random::reset(); }

	//! A box emitter with fixed rates and life, no spread, unit sizes; one reference for the caller.
	scene::IParticleBoxEmitter* box(u32 minPPS, u32 maxPPS, u32 lifeMin = 100000, u32 lifeMax = 100000,
		const core::aabbox3df& region = core::aabbox3df(0, 0, 0, 1, 1, 1),
		const core::vector3df& direction = core::vector3df(0, 0, 0))
	{
		return Node->createBoxEmitter(region, direction, minPPS, maxPPS, White, White, lifeMin, lifeMax, 0,
			core::dimension2df(1, 1), core::dimension2df(1, 1));
	}

	//! Sets emitter on the node (handing over the local reference).
	void attach(scene::IParticleEmitter* emitter)
	{
		Node->setEmitter(emitter);
		emitter->drop();
	}

	//! The node's living particles.
	const core::array<scene::SParticle>& particles() const
	{
		return static_cast<scene::CParticleSystemSceneNode*>(Node)->getParticles();
	}

	u32 count() const { return particles().size(); }

	const video::SColor White = video::SColor(255, 255, 255, 255);
	scene::IParticleSystemSceneNode* Node = 0;
};

} // end namespace test
} // end namespace qel

#endif
