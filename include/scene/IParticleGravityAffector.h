// Affector that bends particle movement towards a gravity vector over time.
#ifndef QEL_I_PARTICLE_GRAVITY_AFFECTOR_H_INCLUDED
#define QEL_I_PARTICLE_GRAVITY_AFFECTOR_H_INCLUDED

#include "scene/IParticleAffector.h"

namespace qel
{
namespace scene
{

class IParticleGravityAffector : public IParticleAffector
{
public:
	//! Age in ms at which a particle moves with the gravity vector alone.
	virtual void setTimeForceLost(f32 timeForceLost) = 0;
	virtual void setGravity(const core::vector3df& gravity) = 0;
	virtual f32 getTimeForceLost() const = 0;
	virtual const core::vector3df& getGravity() const = 0;
};

} // end namespace scene
} // end namespace qel

#endif
