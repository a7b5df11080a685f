// The camera node: perspective or custom projection, look-at view, frustum and target binding.
#ifndef QEL_C_CAMERA_SCENE_NODE_H_INCLUDED
#define QEL_C_CAMERA_SCENE_NODE_H_INCLUDED

#include "scene/ICameraSceneNode.h"

namespace qel
{
namespace scene
{

// Combines lens values, a target point and an up vector into the matrices and frustum used to view
// the scene. Lens setters act on the projection immediately, while the inline setters only store a
// value for later use by render(), OnEvent() or the bound setters. Callers that read the view
// matrix or frustum therefore get the state of the last calculation, not of the last setter call.
class CCameraSceneNode : public ICameraSceneNode
{
public:
	CCameraSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& lookat = core::vector3df(0, 0, 100));

	void setProjectionMatrix(const core::matrix4& projection, bool isOrthogonal = false) override;
	const core::matrix4& getProjectionMatrix() const override;
	const core::matrix4& getViewMatrix() const override;
	// Replaces the previous affector; it is multiplied into the view at the next render().
	void setViewMatrixAffector(const core::matrix4& affector) override { Affector = affector; }
	const core::matrix4& getViewMatrixAffector() const override { return Affector; }
	bool OnEvent(const SEvent& event) override;
	void setTarget(const core::vector3df& pos) override;
	void setRotation(const core::vector3df& rotation) override;
	const core::vector3df& getTarget() const override { return Target; }
	// Need not have unit length, since render() normalises a copy.
	void setUpVector(const core::vector3df& pos) override { UpVector = pos; }
	const core::vector3df& getUpVector() const override { return UpVector; }
	f32 getNearValue() const override { return ZNear; }
	f32 getFarValue() const override { return ZFar; }
	f32 getAspectRatio() const override { return Aspect; }
	f32 getFOV() const override { return Fovy; }
	void setNearValue(f32 zn) override;
	void setFarValue(f32 zf) override;
	void setAspectRatio(f32 aspect) override;
	void setFOV(f32 fovy) override;
	// Points into this node, so it is valid only as long as the node, and its contents change when
	// the matrices are recalculated.
	const SViewFrustum* getViewFrustum() const override { return &ViewArea; }
	void setInputReceiverEnabled(bool enabled) override { InputReceiverEnabled = enabled; }
	bool isInputReceiverEnabled() const override { return InputReceiverEnabled; }
	// Does not align the two by itself; the next setTarget or setRotation does.
	void bindTargetAndRotation(bool bound) override { TargetAndRotationAreBound = bound; }
	bool getTargetAndRotationBinding(void) const override { return TargetAndRotationAreBound; }

	//! Registers for the camera pass when active.
	void OnRegisterSceneNode() override;
	//! Computes the view matrix and frustum and hands view and projection to the driver.
	void render() override;
	//! The box of the frustum.
	const core::aabbox3df& getBoundingBox() const override { return ViewArea.getBoundingBox(); }
	ESceneNodeType getType() const override { return SceneNodeCamera; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
	ISceneNode* clone(ISceneNode* newParent = 0, ISceneManager* newManager = 0) override;

protected:
	// Overwrites any custom projection and clears IsOrthogonal, but leaves the frustum planes to
	// recalculateViewArea.
	void recalculateProjectionMatrix();
	// Call after both matrices are up to date, as it derives the frustum from them.
	void recalculateViewArea();

	core::vector3df Target;
	core::vector3df UpVector;
	// In radians; the constructor's PI / 2.5 is 72 degrees.
	f32 Fovy;
	f32 Aspect;
	f32 ZNear;
	f32 ZFar;
	// Also the sole store of the projection and view matrices, which their getters return by
	// reference.
	SViewFrustum ViewArea;
	core::matrix4 Affector;
	bool InputReceiverEnabled;
	bool TargetAndRotationAreBound;
};

} // end namespace scene
} // end namespace qel

#endif
