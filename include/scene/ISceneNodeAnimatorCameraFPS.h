// The first-person camera controller: mouse look and a key map to walk and strafe.
#ifndef QEL_I_SCENE_NODE_ANIMATOR_CAMERA_FPS_H_INCLUDED
#define QEL_I_SCENE_NODE_ANIMATOR_CAMERA_FPS_H_INCLUDED

#include "core/qelArray.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNodeAnimator.h"

namespace qel
{
namespace scene
{

//! Moves a camera with keys and turns it with the mouse.
class ISceneNodeAnimatorCameraFPS : public ISceneNodeAnimator
{
public:
	//! Units per millisecond.
	virtual f32 getMoveSpeed() const = 0;
	virtual void setMoveSpeed(f32 moveSpeed) = 0;

	//! Degrees per unit of relative cursor offset.
	virtual f32 getRotateSpeed() const = 0;
	virtual void setRotateSpeed(f32 rotateSpeed) = 0;

	//! Replaces the key map.
	virtual void setKeyMap(SKeyMap* map, u32 count) = 0;
	virtual void setKeyMap(const core::array<SKeyMap>& keymap) = 0;
	virtual const core::array<SKeyMap>& getKeyMap() const = 0;

	//! Whether moving forward may leave the horizontal plane.
	virtual void setVerticalMovement(bool allow) = 0;

	//! Turns the vertical mouse direction round.
	virtual void setInvertMouse(bool invert) = 0;
};

} // end namespace scene
} // end namespace qel

#endif
