// Emitter of particles at random points inside a box.
#ifndef QEL_I_PARTICLE_BOX_EMITTER_H_INCLUDED
#define QEL_I_PARTICLE_BOX_EMITTER_H_INCLUDED

#include "core/aabbox3d.h"
#include "scene/IParticleEmitter.h"

namespace qel
{
namespace scene
{

class IParticleBoxEmitter : public IParticleEmitter
{
public:
	//! The box new particles start in.
	virtual void setBox(const core::aabbox3df& box) = 0;
	virtual const core::aabbox3df& getBox() const = 0;
};

} // end namespace scene
} // end namespace qel

#endif
