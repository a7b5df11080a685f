// Affector that pulls particles towards a point or pushes them away.
#ifndef QEL_I_PARTICLE_ATTRACTION_AFFECTOR_H_INCLUDED
#define QEL_I_PARTICLE_ATTRACTION_AFFECTOR_H_INCLUDED

#include "scene/IParticleAffector.h"

namespace qel
{
namespace scene
{

class IParticleAttractionAffector : public IParticleAffector
{
public:
	virtual void setPoint(const core::vector3df& point) = 0;
	//! Attracts when true, repels when false.
	virtual void setAttract(bool attract) = 0;
	virtual void setAffectX(bool affect) = 0;
	virtual void setAffectY(bool affect) = 0;
	virtual void setAffectZ(bool affect) = 0;
	virtual const core::vector3df& getPoint() const = 0;
	virtual bool getAttract() const = 0;
	virtual bool getAffectX() const = 0;
	virtual bool getAffectY() const = 0;
	virtual bool getAffectZ() const = 0;
	//! Units per second.
	virtual void setSpeed(f32 speed) = 0;
	virtual f32 getSpeed() const = 0;
};

} // end namespace scene
} // end namespace qel

#endif
