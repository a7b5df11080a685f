// Type codes of node animators.
#ifndef QEL_E_SCENE_NODE_ANIMATOR_TYPES_H_INCLUDED
#define QEL_E_SCENE_NODE_ANIMATOR_TYPES_H_INCLUDED

#include "qelTypes.h"

namespace qel
{
namespace scene
{

//! Animator kinds, numbered as the default animator factory lists them.
enum ESceneNodeAnimatorType : s32
{
	AnimatorFlyCircle = 0,
	AnimatorFlyStraight,
	AnimatorFollowSpline,
	AnimatorRotation,
	AnimatorTexture,
	AnimatorDeletion,
	AnimatorCollisionResponse,
	AnimatorCameraFPS,
	AnimatorCameraMaya,
	AnimatorCount,
	AnimatorUnknown = 10
};

} // end namespace scene
} // end namespace qel

#endif
