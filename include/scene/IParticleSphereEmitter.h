// Emitter of particles around the centre of a sphere.
#ifndef QEL_I_PARTICLE_SPHERE_EMITTER_H_INCLUDED
#define QEL_I_PARTICLE_SPHERE_EMITTER_H_INCLUDED

#include "scene/IParticleEmitter.h"

namespace qel
{
namespace scene
{

class IParticleSphereEmitter : public IParticleEmitter
{
public:
	virtual void setCenter(const core::vector3df& center) = 0;
	virtual void setRadius(f32 radius) = 0;
	virtual const core::vector3df& getCenter() const = 0;
	virtual f32 getRadius() const = 0;
};

} // end namespace scene
} // end namespace qel

#endif
