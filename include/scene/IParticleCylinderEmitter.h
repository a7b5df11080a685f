// Emitter of particles inside or on the outline of a cylinder.
#ifndef QEL_I_PARTICLE_CYLINDER_EMITTER_H_INCLUDED
#define QEL_I_PARTICLE_CYLINDER_EMITTER_H_INCLUDED

#include "scene/IParticleEmitter.h"

namespace qel
{
namespace scene
{

class IParticleCylinderEmitter : public IParticleEmitter
{
public:
	virtual void setCenter(const core::vector3df& center) = 0;
	//! Axis direction; particles start up to Length along it.
	virtual void setNormal(const core::vector3df& normal) = 0;
	virtual void setRadius(f32 radius) = 0;
	virtual void setLength(f32 length) = 0;
	//! Emits on the outline only instead of the whole disc.
	virtual void setOutlineOnly(bool outlineOnly = true) = 0;
	virtual const core::vector3df& getCenter() const = 0;
	virtual const core::vector3df& getNormal() const = 0;
	virtual f32 getRadius() const = 0;
	virtual f32 getLength() const = 0;
	virtual bool getOutlineOnly() const = 0;
};

} // end namespace scene
} // end namespace qel

#endif
