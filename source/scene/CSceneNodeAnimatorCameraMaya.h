// The orbit camera controller.
#ifndef QEL_C_SCENE_NODE_ANIMATOR_CAMERA_MAYA_H_INCLUDED
#define QEL_C_SCENE_NODE_ANIMATOR_CAMERA_MAYA_H_INCLUDED

#include "core/vector2d.h"
#include "core/vector3d.h"
#include "scene/ISceneNodeAnimatorCameraMaya.h"

namespace qel
{
namespace gui
{
// Declares an animator that takes input through OnEvent and acts on a node through animateNode.
// The mouse, zoom and rotation fields live in the object, so they persist between calls and both
// methods can reach them. The speed and distance accessors read and write their fields directly,
// with no recalculation step.
class ICursorControl;
}
namespace scene
{
class ICameraSceneNode;

class CSceneNodeAnimatorCameraMaya : public ISceneNodeAnimatorCameraMaya
{
public:
	CSceneNodeAnimatorCameraMaya(gui::ICursorControl* cursor, f32 rotateSpeed = -1500.f, f32 zoomSpeed = 200.f,
		f32 translationSpeed = 1500.f, f32 distance = 70.f);
	~CSceneNodeAnimatorCameraMaya() override;

	void animateNode(ISceneNode* node, u32 timeMs) override;
	bool OnEvent(const SEvent& event) override;
	f32 getMoveSpeed() const override { return TranslateSpeed; }
	void setMoveSpeed(f32 moveSpeed) override { TranslateSpeed = moveSpeed; }
	f32 getRotateSpeed() const override { return RotateSpeed; }
	void setRotateSpeed(f32 rotateSpeed) override { RotateSpeed = rotateSpeed; }
	f32 getZoomSpeed() const override { return ZoomSpeed; }
	void setZoomSpeed(f32 zoomSpeed) override { ZoomSpeed = zoomSpeed; }
	f32 getDistance() const override { return CurrentZoom; }
	// Distance and current zoom are one field, so this overwrites the zoom in force. The value is
	// stored without a range check, zero and negatives included.
	void setDistance(f32 distance) override { CurrentZoom = distance; }
	bool isEventReceiverEnabled() const override { return true; }
	ESceneNodeAnimatorType getType() const override { return AnimatorCameraMaya; }
	ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = 0) override;

private:
	enum
	{
		// Starts at 0 so that the values 0 to 2 fit the three entries of MouseKeys; a further
		// button needs a larger array.
		LeftButton = 0,
		MiddleButton,
		RightButton
	};

	bool MouseKeys[3];
	gui::ICursorControl* CursorControl;
	//! The camera animated last (not owned; only compared).
	const ICameraSceneNode* OldCamera;
	core::vector3df OldTarget;
	core::vector3df LastCameraTarget;
	core::vector2df RotateStart;
	core::vector2df ZoomStart;
	core::vector2df TranslateStart;
	core::vector2df MousePos;
	f32 ZoomSpeed;
	f32 RotateSpeed;
	f32 TranslateSpeed;
	f32 CurrentZoom;
	f32 RotX;
	f32 RotY;
	bool Zooming;
	bool Rotating;
	bool Moving;
	bool Translating;
};

} // end namespace scene
} // end namespace qel

#endif
