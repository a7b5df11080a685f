// Particle emitters: create new particles each frame for a particle system.
#ifndef QEL_I_PARTICLE_EMITTER_H_INCLUDED
#define QEL_I_PARTICLE_EMITTER_H_INCLUDED

#include "io/IAttributeExchangingObject.h"
#include "scene/IParticle.h"

namespace qel
{
namespace scene
{

//! Emitter kinds; the values and names are stored in scene files.
enum EParticleEmitterType : u32
{
	ParticleEmitterPoint = 0,
	ParticleEmitterAnimatedMesh,
	ParticleEmitterBox,
	ParticleEmitterCylinder,
	ParticleEmitterMesh,
	ParticleEmitterRing,
	ParticleEmitterSphere,
	ParticleEmitterCount
};

//! Names of the emitter kinds, null-terminated, indexed by EParticleEmitterType.
const c8* const ParticleEmitterTypeNames[] = {"Point", "AnimatedMesh", "Box", "Cylinder", "Mesh", "Ring", "Sphere", 0};
static_assert(sizeof(ParticleEmitterTypeNames) / sizeof(ParticleEmitterTypeNames[0]) == ParticleEmitterCount + 1,
	"one name per emitter kind");

class IParticleEmitter : public virtual io::IAttributeExchangingObject
{
public:
	//! Creates the particles due after timeSinceLastCall ms; outArray points at the emitter's own
	//! particles afterwards. Returns their count.
	virtual s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray) = 0;

	//! Movement per millisecond of new particles.
	virtual void setDirection(const core::vector3df& newDirection) = 0;
	virtual void setMinParticlesPerSecond(u32 minPPS) = 0;
	virtual void setMaxParticlesPerSecond(u32 maxPPS) = 0;
	virtual void setMinStartColor(const video::SColor& color) = 0;
	virtual void setMaxStartColor(const video::SColor& color) = 0;
	virtual void setMaxStartSize(const core::dimension2df& size) = 0;
	virtual void setMinStartSize(const core::dimension2df& size) = 0;
	//! Life time bounds in ms.
	virtual void setMinLifeTime(u32 lifeTimeMin) = 0;
	virtual void setMaxLifeTime(u32 lifeTimeMax) = 0;
	//! Largest random turn of the direction, in degrees per plane.
	virtual void setMaxAngleDegrees(s32 maxAngleDegrees) = 0;

	virtual const core::vector3df& getDirection() const = 0;
	virtual u32 getMinParticlesPerSecond() const = 0;
	virtual u32 getMaxParticlesPerSecond() const = 0;
	virtual const video::SColor& getMinStartColor() const = 0;
	virtual const video::SColor& getMaxStartColor() const = 0;
	virtual const core::dimension2df& getMaxStartSize() const = 0;
	virtual const core::dimension2df& getMinStartSize() const = 0;
	virtual u32 getMinLifeTime() const = 0;
	virtual u32 getMaxLifeTime() const = 0;
	virtual s32 getMaxAngleDegrees() const = 0;

	//! The emitter's kind.
	virtual EParticleEmitterType getType() const = 0;
};

} // end namespace scene
} // end namespace qel

#endif
