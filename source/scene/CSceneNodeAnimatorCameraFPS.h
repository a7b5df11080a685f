// The first-person camera controller.
#ifndef QEL_C_SCENE_NODE_ANIMATOR_CAMERA_FPS_H_INCLUDED
#define QEL_C_SCENE_NODE_ANIMATOR_CAMERA_FPS_H_INCLUDED

#include "core/vector2d.h"
#include "scene/ISceneNodeAnimatorCameraFPS.h"

namespace qel
{
namespace gui
{
// Declares the first-person camera controller, which keeps input state between events and frames.
// Events write the key flags and cursor position, and animateNode() reads them, so the setters for
// speed, keys and mouse direction take effect on the next frame.
class ICursorControl;
}
namespace scene
{

class CSceneNodeAnimatorCameraFPS : public ISceneNodeAnimatorCameraFPS
{
public:
	//! An empty or missing key map gives the arrow keys and J to jump.
	CSceneNodeAnimatorCameraFPS(gui::ICursorControl* cursorControl, f32 rotateSpeed = 100.0f, f32 moveSpeed = 0.5f,
		f32 jumpSpeed = 0.f, SKeyMap* keyMapArray = 0, u32 keyMapSize = 0, bool noVerticalMovement = false,
		bool invertY = false);
	~CSceneNodeAnimatorCameraFPS() override;

	void animateNode(ISceneNode* node, u32 timeMs) override;
	bool OnEvent(const SEvent& event) override;
	f32 getMoveSpeed() const override { return MoveSpeed; }
	void setMoveSpeed(f32 moveSpeed) override { MoveSpeed = moveSpeed; }
	f32 getRotateSpeed() const override { return RotateSpeed; }
	void setRotateSpeed(f32 rotateSpeed) override { RotateSpeed = rotateSpeed; }
	void setKeyMap(SKeyMap* map, u32 count) override;
	// Copies the whole array, so later changes to the caller's map have no effect here.
	void setKeyMap(const core::array<SKeyMap>& keymap) override { KeyMap = keymap; }
	const core::array<SKeyMap>& getKeyMap() const override { return KeyMap; }
	// Stores the opposite of its argument: allowing vertical movement clears NoVerticalMovement.
	void setVerticalMovement(bool allow) override { NoVerticalMovement = !allow; }
	void setInvertMouse(bool invert) override { MouseYDirection = invert ? -1.0f : 1.0f; }
	bool isEventReceiverEnabled() const override { return true; }
	ESceneNodeAnimatorType getType() const override { return AnimatorCameraFPS; }
	ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = 0) override;

private:
	void allKeysUp();
	void recentreCursor();

	gui::ICursorControl* CursorControl;
	// In degrees. Staying below 90 keeps the view from becoming parallel to a vertical up vector.
	f32 MaxVerticalAngle;
	f32 MoveSpeed;
	f32 RotateSpeed;
	f32 JumpSpeed;
	f32 MouseYDirection;
	u32 LastAnimationTime;
	core::array<SKeyMap> KeyMap;
	core::vector2df CenterCursor;
	core::vector2df CursorPos;
	// Indexed by key action, not by key code.
	bool CursorKeys[KeyActionCount];
	bool firstUpdate;
	// Set again whenever the camera's input is disabled, unlike firstUpdate, which is cleared
	// once.
	bool firstInput;
	bool NoVerticalMovement;
};

} // end namespace scene
} // end namespace qel

#endif
