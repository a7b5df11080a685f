// Cameras: the node whose view and projection the scene is drawn and culled with.
#ifndef QEL_I_CAMERA_SCENE_NODE_H_INCLUDED
#define QEL_I_CAMERA_SCENE_NODE_H_INCLUDED

#include "IEventReceiver.h"
#include "scene/ISceneNode.h"
#include "scene/SViewFrustum.h"

namespace qel
{
namespace scene
{

//! A camera node; when active it sets the driver's view and projection each frame.
class ICameraSceneNode : public ISceneNode, public IEventReceiver
{
public:
	ICameraSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f))
		: ISceneNode(parent, mgr, id, position, rotation, scale), IsOrthogonal(false)
	{
	}

	//! Replaces the projection matrix until a projection parameter changes.
	virtual void setProjectionMatrix(const core::matrix4& projection, bool isOrthogonal = false) = 0;
	virtual const core::matrix4& getProjectionMatrix() const = 0;

	//! The view matrix of the last render.
	virtual const core::matrix4& getViewMatrix() const = 0;

	//! A matrix multiplied into the view matrix after the look-at.
	virtual void setViewMatrixAffector(const core::matrix4& affector) = 0;
	virtual const core::matrix4& getViewMatrixAffector() const = 0;

	//! Offers the event to the camera's event-taking animators; true if one took it.
	bool OnEvent(const SEvent& event) override = 0;

	//! The point looked at.
	virtual void setTarget(const core::vector3df& pos) = 0;
	virtual const core::vector3df& getTarget() const = 0;

	//! The up direction of the view.
	virtual void setUpVector(const core::vector3df& pos) = 0;
	virtual const core::vector3df& getUpVector() const = 0;

	//! Projection parameters; each setter rebuilds the perspective matrix.
	virtual f32 getNearValue() const = 0;
	virtual f32 getFarValue() const = 0;
	virtual f32 getAspectRatio() const = 0;
	//! Vertical field of view in radians.
	virtual f32 getFOV() const = 0;
	virtual void setNearValue(f32 zn) = 0;
	virtual void setFarValue(f32 zf) = 0;
	virtual void setAspectRatio(f32 aspect) = 0;
	virtual void setFOV(f32 fovy) = 0;

	//! The frustum of the last render.
	virtual const SViewFrustum* getViewFrustum() const = 0;

	//! Whether the camera passes events on to its controllers.
	virtual void setInputReceiverEnabled(bool enabled) = 0;
	virtual bool isInputReceiverEnabled() const = 0;

	//! Whether the projection is orthogonal.
	virtual bool isOrthogonal() const { return IsOrthogonal; }

	//! Binds target and rotation: setting one turns the other with it.
	virtual void bindTargetAndRotation(bool bound) = 0;
	virtual bool getTargetAndRotationBinding(void) const = 0;

protected:
	bool IsOrthogonal;
};

} // end namespace scene
} // end namespace qel

#endif
