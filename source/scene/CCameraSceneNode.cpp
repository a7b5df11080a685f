// The camera node: projection, view, frustum, target binding and event forwarding.
#include "scene/CCameraSceneNode.h"
#include "io/IAttributes.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"

namespace qel
{
namespace scene
{
namespace
{
// Maintains the projection and view matrices inside the frustum object and derives the frustum
// from their product. Changing a lens value rebuilds the projection at once, whereas position,
// target, up vector and affector reach the view matrix only in render(), which then refreshes the
// frustum and hands both matrices to the driver. Until that happens, the view matrix and frustum
// still describe the last computed state. When target and rotation are bound, setting one also
// updates the other.
constexpr u32 ViewState = 0;
constexpr u32 ProjectionState = SViewFrustum::PROJECTION_STATE;
}

CCameraSceneNode::CCameraSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, const core::vector3df& position,
	const core::vector3df& lookat)
	: ICameraSceneNode(parent, mgr, id, position), Target(lookat), UpVector(0.0f, 1.0f, 0.0f),
	  Fovy(core::PI / 2.5f), Aspect(4.0f / 3.0f), ZNear(1.0f), ZFar(3000.0f), InputReceiverEnabled(true),
	  TargetAndRotationAreBound(false)
{
	video::IVideoDriver* driver = mgr ? mgr->getVideoDriver() : 0;
	if (driver)
	{
		const core::dimension2du& size = driver->getCurrentRenderTargetSize();
		// A target of 800 by 600 gives 1.333. With a height of 0 the default of 4 / 3 stays, which
		// avoids a division by zero.
		if (size.Height)
			Aspect = (f32)size.Width / (f32)size.Height;
	}
	// Must precede the frustum calculation, which reads the projection. It also gives IsOrthogonal
	// its first value here.
	recalculateProjectionMatrix();
	recalculateViewArea();
}

void CCameraSceneNode::setProjectionMatrix(const core::matrix4& projection, bool isOrthogonal)
{
	// The custom matrix lasts until a near, far, aspect or field of view setter runs, since these
	// rebuild a perspective matrix over it. The stored lens values are not adapted to it.
	IsOrthogonal = isOrthogonal;
	ViewArea.getTransform(ProjectionState) = projection;
}

const core::matrix4& CCameraSceneNode::getProjectionMatrix() const
{
	return ViewArea.getTransform(ProjectionState);
}

const core::matrix4& CCameraSceneNode::getViewMatrix() const
{
	return ViewArea.getTransform(ViewState);
}

bool CCameraSceneNode::OnEvent(const SEvent& event)
{
	if (!InputReceiverEnabled)
		return false;
	// Animators are asked in list order, and the first one to handle the event ends the search.
	for (ISceneNodeAnimator* anim : Animators)
		if (anim->isEventReceiverEnabled() && anim->OnEvent(event))
			return true;
	return false;
}

void CCameraSceneNode::setTarget(const core::vector3df& pos)
{
	Target = pos;
	if (TargetAndRotationAreBound)
	{
		const core::vector3df toTarget = Target - getAbsolutePosition();
		// Calls the base version because this class's own setRotation would overwrite the Target
		// just set.
		ISceneNode::setRotation(toTarget.getHorizontalAngle());
	}
}

void CCameraSceneNode::setRotation(const core::vector3df& rotation)
{
	// Without the binding, Target stays put and the view does not turn, because render() works
	// from Target and not from the rotation.
	if (TargetAndRotationAreBound)
		Target = getAbsolutePosition() + rotation.rotationToDirection();
	ISceneNode::setRotation(rotation);
}

void CCameraSceneNode::setNearValue(f32 zn)
{
	ZNear = zn;
	recalculateProjectionMatrix();
}

void CCameraSceneNode::setFarValue(f32 zf)
{
	ZFar = zf;
	recalculateProjectionMatrix();
}

void CCameraSceneNode::setAspectRatio(f32 aspect)
{
	Aspect = aspect;
	recalculateProjectionMatrix();
}

void CCameraSceneNode::setFOV(f32 fovy)
{
	Fovy = fovy;
	recalculateProjectionMatrix();
}

void CCameraSceneNode::recalculateProjectionMatrix()
{
	ViewArea.getTransform(ProjectionState).buildProjectionMatrixPerspectiveFovLH(Fovy, Aspect, ZNear, ZFar);
	// The matrix just built is a perspective one, so a flag left from setProjectionMatrix must not
	// survive.
	IsOrthogonal = false;
}

void CCameraSceneNode::OnRegisterSceneNode()
{
	// Other cameras in the scene skip the camera pass, so they do not overwrite the active
	// camera's matrices in the driver.
	if (SceneManager && SceneManager->getActiveCamera() == this)
		SceneManager->registerNodeForRendering(this, PassCamera);
	ISceneNode::OnRegisterSceneNode();
}

void CCameraSceneNode::render()
{
	const core::vector3df pos = getAbsolutePosition();
	core::vector3df tgtv = Target - pos;
	tgtv.normalize();

	// Works on a copy, so neither the normalising nor the tilt below changes the stored UpVector.
	core::vector3df up = UpVector;
	up.normalize();
	// Looking along the up vector leaves the view's side axis undefined: tilt the up vector.
	const f32 dp = tgtv.dotProduct(up);
	// The absolute value covers both directions: looking straight down with up (0, 1, 0) gives dp
	// = -1, and up becomes (0.5, 1, 0).
	if (core::equals(core::abs_<f32>(dp), 1.f))
		up.X += 0.5f;

	core::matrix4& view = ViewArea.getTransform(ViewState);
	view.buildCameraLookAtMatrixLH(pos, Target, up);
	// The view is rebuilt from scratch on each call, so the affector does not accumulate over
	// frames.
	view *= Affector;
	// Needs the finished view matrix, affector included. It runs even without a driver, so the
	// frustum stays current.
	recalculateViewArea();

	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
	if (driver)
	{
		driver->setTransform(video::TransformState::Projection, ViewArea.getTransform(ProjectionState));
		driver->setTransform(video::TransformState::View, ViewArea.getTransform(ViewState));
	}
}

void CCameraSceneNode::recalculateViewArea()
{
	ViewArea.cameraPosition = getAbsolutePosition();
	const core::matrix4 view = ViewArea.getTransform(ViewState);
	const core::matrix4 projection = ViewArea.getTransform(ProjectionState);
	// The product takes world space to clip space, so the frustum planes come out in world space.
	ViewArea.setFrom(projection * view);
}

void CCameraSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	ISceneNode::serializeAttributes(out, options);
	if (!out)
		return;
	out->addBool("IsOrthogonal", IsOrthogonal);
	out->addVector3d("Target", Target);
	out->addVector3d("UpVector", UpVector);
	out->addFloat("Fovy", Fovy);
	out->addFloat("Aspect", Aspect);
	out->addFloat("ZNear", ZNear);
	out->addFloat("ZFar", ZFar);
	out->addBool("Binding", TargetAndRotationAreBound);
	out->addBool("ReceiveInput", InputReceiverEnabled);
}

void CCameraSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	ISceneNode::deserializeAttributes(in, options);
	if (!in)
		return;
	// Read into a local because the projection rebuild below clears the member. If the attribute
	// is absent, the current flag is kept.
	const bool orthogonal = in->existsAttribute("IsOrthogonal") ? in->getAttributeAsBool("IsOrthogonal") : IsOrthogonal;
	Target = in->getAttributeAsVector3d("Target");
	UpVector = in->getAttributeAsVector3d("UpVector");
	Fovy = in->getAttributeAsFloat("Fovy");
	Aspect = in->getAttributeAsFloat("Aspect");
	ZNear = in->getAttributeAsFloat("ZNear");
	ZFar = in->getAttributeAsFloat("ZFar");
	TargetAndRotationAreBound = in->getAttributeAsBool("Binding");
	if (in->existsAttribute("ReceiveInput"))
		InputReceiverEnabled = in->getAttributeAsBool("ReceiveInput");
	recalculateProjectionMatrix();
	IsOrthogonal = orthogonal;
	// Combines the new projection with the existing view matrix; the loaded target and up vector
	// enter at the next render().
	recalculateViewArea();
}

ISceneNode* CCameraSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
	resolveCloneTargets(newParent, newManager);
	CCameraSceneNode* nb = new CCameraSceneNode(newParent, newManager, ID, RelativePosition, Target);
	nb->cloneMembers(this, newManager);
	nb->IsOrthogonal = IsOrthogonal;
	nb->Target = Target;
	nb->UpVector = UpVector;
	nb->Fovy = Fovy;
	nb->Aspect = Aspect;
	nb->ZNear = ZNear;
	nb->ZFar = ZFar;
	// Copies the matrices as they stand, so a custom projection carries over and replaces the one
	// the constructor built from the driver's aspect ratio.
	nb->ViewArea = ViewArea;
	nb->Affector = Affector;
	nb->InputReceiverEnabled = InputReceiverEnabled;
	nb->TargetAndRotationAreBound = TargetAndRotationAreBound;
	return finishClone(nb, newParent);
}

} // end namespace scene
} // end namespace qel
