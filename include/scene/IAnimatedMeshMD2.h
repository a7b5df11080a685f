// A key-frame mesh of the MD2 format: named animations and the standard animation table.
#ifndef QEL_I_ANIMATED_MESH_MD2_H_INCLUDED
#define QEL_I_ANIMATED_MESH_MD2_H_INCLUDED

#include "scene/IAnimatedMesh.h"

namespace qel
{
namespace scene
{

//! The standard animations of MD2 models (the numbers are part of the C interface).
enum MD2AnimationType
{
	MD2AnimationStand = 0,
	MD2AnimationRun,
	MD2AnimationAttack,
	MD2AnimationPainA,
	MD2AnimationPainB,
	MD2AnimationPainC,
	MD2AnimationJump,
	MD2AnimationFlip,
	MD2AnimationSalute,
	MD2AnimationFallback,
	MD2AnimationWave,
	MD2AnimationPoint,
	MD2AnimationCrouchStand,
	MD2AnimationCrouchWalk,
	MD2AnimationCrouchAttack,
	MD2AnimationCrouchPain,
	MD2AnimationCrouchDeath,
	MD2AnimationDeathFallback,
	MD2AnimationDeathFallForward,
	MD2AnimationDeathFallBackSlow,
	MD2AnimationBoom,
	//! Number of standard animations.
	MD2AnimationCount
};

//! Frame numbers are key-frame numbers times 4; the two low bits select a step between two key frames.
class IAnimatedMeshMD2 : public IAnimatedMesh
{
public:
	//! First and last frame and speed (frames per second) of a standard animation; nothing for an unknown type.
	virtual void getFrameLoop(MD2AnimationType type, s32& outBegin, s32& outEnd, s32& outFPS) const = 0;

	//! The same for the first animation named exactly so in the file; false (outputs untouched) for none.
	virtual bool getFrameLoop(const c8* name, s32& outBegin, s32& outEnd, s32& outFPS) const = 0;

	//! Number of named animations in the file.
	virtual s32 getAnimationCount() const = 0;

	//! Name of a named animation, or null for an index out of range.
	virtual const c8* getAnimationName(s32 index) const = 0;
};

} // end namespace scene
} // end namespace qel

#endif
