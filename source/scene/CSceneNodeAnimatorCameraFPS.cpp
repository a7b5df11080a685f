// The first-person camera controller: the mouse turns the camera, the key map moves it.
#include "scene/CSceneNodeAnimatorCameraFPS.h"
#include "Keycodes.h"
#include "gui/ICursorControl.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNodeAnimatorCollisionResponse.h"
#include "video/IVideoDriver.h"

namespace qel
{
namespace scene
{

// Steers a camera in two stages: OnEvent() only records key states and the cursor position, and
// animateNode() turns them into rotation and movement once per frame. The cursor is put back to
// the window centre after each turn, so its offset from the centre is the mouse movement since the
// last frame. Movement is scaled by the elapsed milliseconds, while rotation depends on the offset
// alone. Without a cursor control the keys still move the camera, but the mouse does not turn it.
CSceneNodeAnimatorCameraFPS::CSceneNodeAnimatorCameraFPS(gui::ICursorControl* cursorControl, f32 rotateSpeed,
	f32 moveSpeed, f32 jumpSpeed, SKeyMap* keyMapArray, u32 keyMapSize, bool noVerticalMovement, bool invertY)
	: CursorControl(cursorControl), MaxVerticalAngle(88.0f), MoveSpeed(moveSpeed), RotateSpeed(rotateSpeed),
	  JumpSpeed(jumpSpeed), MouseYDirection(invertY ? -1.0f : 1.0f), LastAnimationTime(0), firstUpdate(true),
	  firstInput(true), NoVerticalMovement(noVerticalMovement)
{
	// The reference taken here is released in the destructor, so the cursor control outlives this
	// controller.
	if (CursorControl)
		CursorControl->grab();
	// CursorKeys is not in the initialiser list, so its flags hold no defined value before this
	// call.
	allKeysUp();

	if (!keyMapArray || !keyMapSize)
	{
		KeyMap.pushBack(SKeyMap(MoveForward, KEY_UP));
		KeyMap.pushBack(SKeyMap(MoveBackward, KEY_DOWN));
		KeyMap.pushBack(SKeyMap(StrafeLeft, KEY_LEFT));
		KeyMap.pushBack(SKeyMap(StrafeRight, KEY_RIGHT));
		KeyMap.pushBack(SKeyMap(Jump, KEY_KEY_J));
	}
	else
		setKeyMap(keyMapArray, keyMapSize);
}

CSceneNodeAnimatorCameraFPS::~CSceneNodeAnimatorCameraFPS()
{
	if (CursorControl)
		CursorControl->drop();
}

bool CSceneNodeAnimatorCameraFPS::OnEvent(const SEvent& evt)
{
	switch (evt.type)
	{
	case EVENT_KEY:
		for (const SKeyMap& entry : KeyMap)
		{
			// The first entry with this key wins, so a key listed twice triggers only its earlier
			// action. Several keys may share one action.
			if (entry.KeyCode == (s32)evt.key.key)
			{
				// Action is used as an index into CursorKeys, so an entry outside the range is
				// ignored.
				if (entry.Action >= 0 && entry.Action < KeyActionCount)
					CursorKeys[entry.Action] = evt.key.pressedDown;
				return true;
			}
		}
		break;
	case EVENT_MOUSE:
		if (evt.mouse.kind == MOUSE_MOVED && CursorControl)
		{
			CursorPos = CursorControl->getRelativePosition();
			return true;
		}
		break;
	default:
		break;
	}
	return false;
}

// Needs a cursor control; callers test for it. The position is read back instead of assuming 0.5,
// since whole pixels may not hit the centre exactly and the difference would look like mouse
// movement.
void CSceneNodeAnimatorCameraFPS::recentreCursor()
{
	CursorControl->setPosition(0.5f, 0.5f);
	CenterCursor = CursorControl->getRelativePosition();
	CursorPos = CenterCursor;
}

void CSceneNodeAnimatorCameraFPS::animateNode(ISceneNode* node, u32 timeMs)
{
	if (!node || node->getType() != SceneNodeCamera)
		return;
	ICameraSceneNode* camera = static_cast<ICameraSceneNode*>(node);

	if (firstUpdate)
	{
		camera->updateAbsolutePosition();
		if (CursorControl)
			recentreCursor();
		LastAnimationTime = timeMs;
		firstUpdate = false;
	}

	if (!camera->isInputReceiverEnabled())
	{
		// Makes the next enabled frame clear the keys, because a release may have been missed
		// while input was off and the key would seem stuck.
		firstInput = true;
		return;
	}
	if (firstInput)
	{
		allKeysUp();
		firstInput = false;
	}

	ISceneManager* smgr = camera->getSceneManager();
	if (smgr && smgr->getActiveCamera() != camera)
		return;

	// The unsigned subtraction stays right when the timer wraps: from 0xFFFFFFF0 to 0x10 gives 32
	// ms.
	const f32 timeDiff = (f32)(s32)(timeMs - LastAnimationTime);
	LastAnimationTime = timeMs;

	core::vector3df pos = camera->getPosition();
	core::vector3df relativeRotation = (camera->getTarget() - camera->getAbsolutePosition()).getHorizontalAngle();

	if (CursorControl)
	{
		if (CursorPos != CenterCursor)
		{
			// With a rotate speed of 100, a cursor at 0.6 adds 10 degrees of yaw.
			relativeRotation.Y -= (0.5f - CursorPos.X) * RotateSpeed;
			// With a limit of 88, the clamp below turns a pitch of 95 into 88 and 265 into 272,
			// while 300 passes unchanged.
			relativeRotation.X -= (0.5f - CursorPos.Y) * RotateSpeed * MouseYDirection;

			// Keep the pitch within MaxVerticalAngle of the horizon, up or down.
			if (relativeRotation.X > MaxVerticalAngle * 2 && relativeRotation.X < 360.0f - MaxVerticalAngle)
				relativeRotation.X = 360.0f - MaxVerticalAngle;
			else if (relativeRotation.X > MaxVerticalAngle && relativeRotation.X < 360.0f - MaxVerticalAngle)
				relativeRotation.X = MaxVerticalAngle;

			recentreCursor();
		}

		// A cursor that left the window would stop reporting moves: bring it back.
		video::IVideoDriver* driver = smgr ? smgr->getVideoDriver() : 0;
		if (driver)
		{
			const core::vector2di& mousepos = CursorControl->getPosition();
			const core::dimension2du& screen = driver->getScreenSize();
			if (mousepos.X < 0 || mousepos.X > (s32)screen.Width || mousepos.Y < 0 || mousepos.Y > (s32)screen.Height)
				recentreCursor();
		}
	}

	// The length is at least 1, so a camera at the origin still gets a usable view direction.
	core::vector3df target(0, 0, core::max_(1.f, pos.getLength()));
	core::vector3df movedir = target;

	core::matrix4 mat;
	mat.setRotationDegrees(core::vector3df(relativeRotation.X, relativeRotation.Y, 0));
	mat.transformVect(target);

	if (NoVerticalMovement)
	{
		// Only the yaw is applied, so looking up or down neither lifts the camera nor slows it.
		mat.setRotationDegrees(core::vector3df(0, relativeRotation.Y, 0));
		mat.transformVect(movedir);
	}
	else
		movedir = target;
	// Removes the length of the target vector, which would otherwise scale the speed.
	movedir.normalize();

	if (CursorKeys[MoveForward])
		pos += movedir * timeDiff * MoveSpeed;
	if (CursorKeys[MoveBackward])
		pos -= movedir * timeDiff * MoveSpeed;

	core::vector3df strafevect = target.crossProduct(camera->getUpVector());
	// Flattened before normalising, so strafing keeps full speed.
	if (NoVerticalMovement)
		strafevect.Y = 0.0f;
	strafevect.normalize();

	if (CursorKeys[StrafeLeft])
		pos += strafevect * timeDiff * MoveSpeed;
	if (CursorKeys[StrafeRight])
		pos -= strafevect * timeDiff * MoveSpeed;

	// Jumping is done by the camera's collision-response animators that stand on something.
	if (CursorKeys[Jump])
		for (ISceneNodeAnimator* a : camera->getAnimators())
			if (a->getType() == AnimatorCollisionResponse)
			{
				ISceneNodeAnimatorCollisionResponse* collision = static_cast<ISceneNodeAnimatorCollisionResponse*>(a);
				if (!collision->isFalling())
					collision->jump(JumpSpeed);
			}

	camera->setPosition(pos);
	// The target moves along with the position, so walking does not turn the view.
	camera->setTarget(target + pos);
}

void CSceneNodeAnimatorCameraFPS::allKeysUp()
{
	for (bool& key : CursorKeys)
		key = false;
}

void CSceneNodeAnimatorCameraFPS::setKeyMap(SKeyMap* map, u32 count)
{
	KeyMap.clear();
	for (u32 i = 0; i < count; ++i)
		KeyMap.pushBack(map[i]);
}

ISceneNodeAnimator* CSceneNodeAnimatorCameraFPS::createClone(ISceneNode*, ISceneManager*)
{
	CSceneNodeAnimatorCameraFPS* copy =
		new CSceneNodeAnimatorCameraFPS(CursorControl, RotateSpeed, MoveSpeed, JumpSpeed, 0, 0, NoVerticalMovement);
	// Replaces the default keys that the constructor filled in because it was given no map.
	copy->setKeyMap(KeyMap);
	return copy;
}

} // end namespace scene
} // end namespace qel
