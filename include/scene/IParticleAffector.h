// Particle affectors: change the living particles of a particle system each frame.
#ifndef QEL_I_PARTICLE_AFFECTOR_H_INCLUDED
#define QEL_I_PARTICLE_AFFECTOR_H_INCLUDED

#include "io/IAttributeExchangingObject.h"
#include "scene/IParticle.h"

namespace qel
{
namespace scene
{

//! Affector kinds; the values and names are stored in scene files.
enum EParticleAffectorType : u32
{
	ParticleAffectorNone = 0,
	ParticleAffectorAttract,
	ParticleAffectorFadeOut,
	ParticleAffectorGravity,
	ParticleAffectorRotate,
	ParticleAffectorScale,
	ParticleAffectorCount
};

//! Names of the affector kinds, null-terminated, indexed by EParticleAffectorType.
const c8* const ParticleAffectorTypeNames[] = {"None", "Attract", "FadeOut", "Gravity", "Rotate", "Scale", 0};
static_assert(sizeof(ParticleAffectorTypeNames) / sizeof(ParticleAffectorTypeNames[0]) == ParticleAffectorCount + 1,
	"one name per affector kind");

class IParticleAffector : public virtual io::IAttributeExchangingObject
{
public:
	//! Changes count particles at the time now (ms).
	virtual void affect(u32 now, SParticle* particlearray, u32 count) = 0;
	//! A disabled affector leaves the particles alone.
	virtual void setEnabled(bool enabled) = 0;
	virtual bool getEnabled() const = 0;
	//! The affector's kind.
	virtual EParticleAffectorType getType() const = 0;
};

} // end namespace scene
} // end namespace qel

#endif
