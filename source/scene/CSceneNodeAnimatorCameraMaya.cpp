// The orbit camera controller: rotation, zoom and pan around the target from mouse drags.
#include "scene/CSceneNodeAnimatorCameraMaya.h"
#include "gui/ICursorControl.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"

namespace qel
{
namespace scene
{

// Orbits a camera around a target with mouse drags: left rotates, right pans, and middle or left
// plus right zooms. OnEvent() records buttons and cursor position; animateNode() works out the
// camera from them each frame. While a drag lasts, its effect is computed from the start point
// into local values, and only releasing the button stores it in RotX, RotY, CurrentZoom or
// OldTarget. This keeps a long drag from adding up its offset every frame.
CSceneNodeAnimatorCameraMaya::CSceneNodeAnimatorCameraMaya(gui::ICursorControl* cursor, f32 rotateSpeed,
	f32 zoomSpeed, f32 translateSpeed, f32 distance)
	: CursorControl(cursor), OldCamera(0), MousePos(0.5f, 0.5f), ZoomSpeed(zoomSpeed), RotateSpeed(rotateSpeed),
	  TranslateSpeed(translateSpeed), CurrentZoom(distance), RotX(0.0f), RotY(0.0f), Zooming(false),
	  Rotating(false), Moving(false), Translating(false)
{
	for (bool& key : MouseKeys)
		key = false;
	if (CursorControl)
	{
		CursorControl->grab();
		MousePos = CursorControl->getRelativePosition();
	}
}

CSceneNodeAnimatorCameraMaya::~CSceneNodeAnimatorCameraMaya()
{
	if (CursorControl)
		CursorControl->drop();
}

bool CSceneNodeAnimatorCameraMaya::OnEvent(const SEvent& event)
{
	if (event.type != EVENT_MOUSE)
		return false;
	switch (event.mouse.kind)
	{
	case MOUSE_LEFT_DOWN:
		MouseKeys[LeftButton] = true;
		break;
	case MOUSE_RIGHT_DOWN:
		MouseKeys[RightButton] = true;
		break;
	case MOUSE_MIDDLE_DOWN:
		MouseKeys[MiddleButton] = true;
		break;
	case MOUSE_LEFT_UP:
		MouseKeys[LeftButton] = false;
		break;
	case MOUSE_RIGHT_UP:
		MouseKeys[RightButton] = false;
		break;
	case MOUSE_MIDDLE_UP:
		MouseKeys[MiddleButton] = false;
		break;
	case MOUSE_MOVED:
		if (CursorControl)
			MousePos = CursorControl->getRelativePosition();
		break;
	default:
		return false;
	}
	return true;
}

void CSceneNodeAnimatorCameraMaya::animateNode(ISceneNode* node, u32)
{
	if (!node || node->getType() != SceneNodeCamera)
		return;
	ICameraSceneNode* camera = static_cast<ICameraSceneNode*>(node);
	if (!camera->isInputReceiverEnabled())
		return;
	ISceneManager* smgr = camera->getSceneManager();
	if (smgr && smgr->getActiveCamera() != camera)
		return;

	// A camera seen for the first time supplies the orbit centre from its current target.
	if (OldCamera != camera)
	{
		LastCameraTarget = OldTarget = camera->getTarget();
		OldCamera = camera;
	}
	else
		OldTarget += camera->getTarget() - LastCameraTarget; // follow targets set from outside

	f32 nRotX = RotX;
	f32 nRotY = RotY;
	f32 nZoom = CurrentZoom;

	if ((MouseKeys[LeftButton] && MouseKeys[RightButton]) || MouseKeys[MiddleButton])
	{
		if (!Zooming)
		{
			ZoomStart = MousePos;
			Zooming = true;
		}
		else
		{
			// Measured from the drag's start: with a zoom speed of 200, moving from 0.5 to 0.4
			// adds 20 to the distance. The floor of 0.1 keeps the camera off its target, where it
			// would have no view direction.
			nZoom += (ZoomStart.X - MousePos.X) * ZoomSpeed;
			if (nZoom < 0.1f)
				nZoom = 0.1f;
		}
	}
	else if (Zooming)
	{
		const f32 old = CurrentZoom;
		CurrentZoom = CurrentZoom + (ZoomStart.X - MousePos.X) * ZoomSpeed;
		if (CurrentZoom < 0)
			CurrentZoom = old;
		nZoom = CurrentZoom;
		Zooming = false;
	}

	core::vector3df translate(OldTarget);
	const core::vector3df upVector(camera->getUpVector());
	core::vector3df pos = camera->getPosition();
	core::vector3df target = camera->getTarget();

	core::vector3df tvectX = pos - target;
	tvectX = tvectX.crossProduct(upVector);
	tvectX.normalize();

	const SViewFrustum* va = camera->getViewFrustum();
	core::vector3df tvectY = (va->getFarLeftDown() - va->getFarRightDown());
	// The operands swap when the camera is upside down, which flips the sign of the vertical pan
	// axis.
	tvectY = tvectY.crossProduct(upVector.Y > 0 ? pos - target : target - pos);
	tvectY.normalize();

	const core::vector3df panStep = tvectX * (TranslateStart.X - MousePos.X) * TranslateSpeed
		+ tvectY * (TranslateStart.Y - MousePos.Y) * TranslateSpeed;
	if (MouseKeys[RightButton] && !Zooming)
	{
		if (!Translating)
		{
			TranslateStart = MousePos;
			Translating = true;
		}
		else
			translate += panStep;
	}
	else if (Translating)
	{
		translate += panStep;
		// Stores the panned centre; until now OldTarget still held the one from before the drag.
		OldTarget = translate;
		Translating = false;
	}

	if (MouseKeys[LeftButton] && !Zooming)
	{
		if (!Rotating)
		{
			// The first frame of a drag only marks its start, so the view does not jump when the
			// button goes down.
			RotateStart = MousePos;
			Rotating = true;
			nRotX = RotX;
			nRotY = RotY;
		}
		else
		{
			nRotX += (RotateStart.X - MousePos.X) * RotateSpeed;
			nRotY += (RotateStart.Y - MousePos.Y) * RotateSpeed;
		}
	}
	else if (Rotating)
	{
		RotX += (RotateStart.X - MousePos.X) * RotateSpeed;
		RotY += (RotateStart.Y - MousePos.Y) * RotateSpeed;
		nRotX = RotX;
		nRotY = RotY;
		Rotating = false;
	}

	pos = translate;
	// Starts on the X axis at the zoom distance, then tilts, then turns. The tilt must come first,
	// while the offset still lies in the XY plane. With a zoom of 70 and nRotY of 90, the camera
	// ends up 70 units above the target.
	pos.X += nZoom;
	pos.rotateXYBy(nRotY, translate);
	pos.rotateXZBy(-nRotX, translate);
	camera->setPosition(pos);
	camera->setTarget(translate);

	core::vector3df up(0.f, 1.f, 0.f);
	// The up vector tilts with the camera. A fixed (0, 1, 0) would be parallel to the view line
	// when looking straight down.
	up.rotateXYBy(-nRotY);
	up.rotateXZBy(-nRotX + 180.f);
	camera->setUpVector(up);
	// Remembers the controller's own target, so that the next frame counts only changes made
	// elsewhere.
	LastCameraTarget = camera->getTarget();
}

ISceneNodeAnimator* CSceneNodeAnimatorCameraMaya::createClone(ISceneNode*, ISceneManager*)
{
	return new CSceneNodeAnimatorCameraMaya(CursorControl, RotateSpeed, ZoomSpeed, TranslateSpeed);
}

} // end namespace scene
} // end namespace qel
