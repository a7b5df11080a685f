// Affector that turns particles about a pivot point.
#ifndef QEL_I_PARTICLE_ROTATION_AFFECTOR_H_INCLUDED
#define QEL_I_PARTICLE_ROTATION_AFFECTOR_H_INCLUDED

#include "scene/IParticleAffector.h"

namespace qel
{
namespace scene
{

class IParticleRotationAffector : public IParticleAffector
{
public:
	virtual void setPivotPoint(const core::vector3df& point) = 0;
	//! Degrees per second about X, Y and Z.
	virtual void setSpeed(const core::vector3df& speed) = 0;
	virtual const core::vector3df& getPivotPoint() const = 0;
	virtual const core::vector3df& getSpeed() const = 0;
};

} // end namespace scene
} // end namespace qel

#endif
