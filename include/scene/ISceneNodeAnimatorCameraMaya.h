// The orbit camera controller: left button rotates, both or middle zoom, right pans.
#ifndef QEL_I_SCENE_NODE_ANIMATOR_CAMERA_MAYA_H_INCLUDED
#define QEL_I_SCENE_NODE_ANIMATOR_CAMERA_MAYA_H_INCLUDED

#include "scene/ISceneNodeAnimator.h"

namespace qel
{
namespace scene
{

//! Orbits a camera around its target with the mouse buttons.
class ISceneNodeAnimatorCameraMaya : public ISceneNodeAnimator
{
public:
	//! Pan speed.
	virtual f32 getMoveSpeed() const = 0;
	virtual void setMoveSpeed(f32 moveSpeed) = 0;

	virtual f32 getRotateSpeed() const = 0;
	virtual void setRotateSpeed(f32 rotateSpeed) = 0;

	virtual f32 getZoomSpeed() const = 0;
	virtual void setZoomSpeed(f32 zoomSpeed) = 0;

	//! Distance from the target.
	virtual f32 getDistance() const = 0;
	virtual void setDistance(f32 distance) = 0;
};

} // end namespace scene
} // end namespace qel

#endif
