// One particle of a particle system, copied by value between emitters, affectors and the node.
#ifndef QEL_I_PARTICLE_H_INCLUDED
#define QEL_I_PARTICLE_H_INCLUDED

#include "core/dimension2d.h"
#include "core/vector3d.h"
#include "video/SColor.h"

namespace qel
{
namespace scene
{

struct SParticle
{
	//! Position, in node or world space depending on the node.
	core::vector3df pos;
	//! Movement per millisecond.
	core::vector3df vector;
	//! Emission time and time of death (ms of the virtual clock).
	u32 startTime;
	u32 endTime;
	video::SColor color;
	video::SColor startColor;
	//! Movement at emission.
	core::vector3df startVector;
	core::dimension2df size;
	core::dimension2df startSize;
};

static_assert(sizeof(SParticle) == 68, "particles cross the C interface by value");

} // end namespace scene
} // end namespace qel

#endif
