// Affector that fades particles towards a colour at the end of their life.
#ifndef QEL_I_PARTICLE_FADE_OUT_AFFECTOR_H_INCLUDED
#define QEL_I_PARTICLE_FADE_OUT_AFFECTOR_H_INCLUDED

#include "scene/IParticleAffector.h"

namespace qel
{
namespace scene
{

class IParticleFadeOutAffector : public IParticleAffector
{
public:
	virtual void setTargetColor(const video::SColor& targetColor) = 0;
	//! Length of the fade in ms before death; zero becomes one.
	virtual void setFadeOutTime(f32 fadeOutTime) = 0;
	virtual const video::SColor& getTargetColor() const = 0;
	virtual f32 getFadeOutTime() const = 0;
};

} // end namespace scene
} // end namespace qel

#endif
