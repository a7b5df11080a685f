// Cameras and their controllers: matrices against hand-computed values, target binding, and the
// first-person and orbit controllers driven by events and the virtual clock.
#include "sceneTestSupport.h"
#include "gui/ICursorControl.h"
#include "scene/ISceneNodeAnimatorCameraFPS.h"
#include "scene/ISceneNodeAnimatorCameraMaya.h"
#include <cmath>

namespace qel
{
namespace test
{
namespace
{

//! A cursor whose relative position the test sets.
class FakeCursor : public gui::ICursorControl
{
public:
	void setVisible(bool) override {}
	bool isVisible() const override { return true; }
	void setPosition(const core::vector2df& p) override { Relative = p; }
	void setPosition(f32 x, f32 y) override { Relative.set(x, y); }
	void setPosition(const core::vector2di&) override {}
	void setPosition(s32, s32) override {}
	const core::vector2di& getPosition() override
	{
		Pixels.set((s32)(Relative.X * 640), (s32)(Relative.Y * 480));
		return Pixels;
	}
	core::vector2df getRelativePosition() override { return Relative; }
	void setReferenceRect(core::recti*) override {}
	void setActiveIcon(gui::ECursorIcon) override {}
	gui::ECursorIcon getActiveIcon() const override { return gui::CURSOR_ICON_ARROW; }
	gui::ECursorIcon addIcon(const gui::SCursorSprite&) override { return gui::CURSOR_ICON_ARROW; }
	void changeIcon(gui::ECursorIcon, const gui::SCursorSprite&) override {}
	core::dimension2di getSupportedIconSize() const override { return core::dimension2di(0, 0); }
	void setPlatformBehavior(gui::ECursorPlatformBehavior) override {}
	gui::ECursorPlatformBehavior getPlatformBehavior() const override { return gui::CURSOR_PLATFORM_BEHAVIOR_NONE; }

	core::vector2df Relative = core::vector2df(0.5f, 0.5f);
	core::vector2di Pixels;
};

SEvent keyEvent(EKEY_CODE key, bool down)
{
	SEvent e{};
	e.type = EVENT_KEY;
	e.key.key = key;
	e.key.pressedDown = down;
	return e;
}

SEvent mouseEvent(EMouseEvent kind)
{
	SEvent e{};
	e.type = EVENT_MOUSE;
	e.mouse.kind = kind;
	return e;
}

//! A scene whose manager has a cursor control the test moves.
class CameraControllerTest : public SceneTest
{
protected:
	CameraControllerTest()
	{
		Smgr->drop();
		Smgr = new scene::CSceneManager(Driver, FileSystem, &Cursor);
	}

	~CameraControllerTest() override
	{
		// The scene holds the cursor: let it go before the cursor does.
		Smgr->drop();
		Smgr = 0;
	}

	//! Moves the cursor and tells the scene.
	void moveMouse(f32 x, f32 y)
	{
		Cursor.setPosition(x, y);
		Smgr->postEventFromUser(mouseEvent(MOUSE_MOVED));
	}

	FakeCursor Cursor;
};

} // namespace

TEST_F(SceneTest, PerspectiveProjectionMatchesTheHandComputedMatrix)
{
	scene::ICameraSceneNode* cam = addCamera();
	// 640 x 480 screen: aspect 4/3; field of view 72 degrees, near 1, far 3000.
	const f64 h = 1.0 / std::tan(core::PI / 2.5 / 2.0);
	const core::matrix4& p = cam->getProjectionMatrix();
	EXPECT_NEAR(p[0], h / (4.0 / 3.0), 1e-5);
	EXPECT_NEAR(p[5], h, 1e-5);
	EXPECT_NEAR(p[10], 3000.0 / 2999.0, 1e-6);
	EXPECT_EQ(p[11], 1.f);
	EXPECT_NEAR(p[14], -3000.0 / 2999.0, 1e-6);
	for (u32 i : {1u, 2u, 3u, 4u, 6u, 7u, 8u, 9u, 12u, 13u, 15u})
		EXPECT_EQ(p[i], 0.f) << "element " << i;

	// A custom (orthogonal) matrix stays until a projection parameter changes.
	core::matrix4 ortho;
	ortho.buildProjectionMatrixOrthoLH(64, 48, 1, 100);
	cam->setProjectionMatrix(ortho, true);
	EXPECT_TRUE(cam->isOrthogonal());
	EXPECT_EQ(cam->getProjectionMatrix(), ortho);
	cam->setFOV(core::HALF_PI);
	EXPECT_FALSE(cam->isOrthogonal());
	EXPECT_NEAR(cam->getProjectionMatrix()[5], 1.0, 1e-6);
}

TEST_F(SceneTest, ViewMatrixLooksAtTheTargetEvenStraightDown)
{
	struct Case
	{
		core::vector3df position, target, pointInView;
	};
	const Case cases[] = {
		// Looking along +Z from z = -10: the origin is 10 ahead, nothing else moves.
		{{0, 0, -10}, {0, 0, 0}, {0, 0, 10}},
		// Looking along +X: the world's +X is the view's depth.
		{{0, 0, 0}, {5, 0, 0}, {0, 0, 0}},
		// Straight down along the up vector: the up vector is tilted, the view stays valid.
		{{0, 10, 0}, {0, 0, 0}, {0, 0, 10}},
	};
	for (const Case& c : cases)
	{
		scene::ICameraSceneNode* cam = Smgr->addCameraSceneNode(0, c.position, c.target);
		cam->updateAbsolutePosition();
		cam->render();
		core::vector3df origin(0, 0, 0);
		cam->getViewMatrix().transformVect(origin);
		EXPECT_NEAR(origin.X, c.pointInView.X, 1e-4);
		EXPECT_NEAR(origin.Y, c.pointInView.Y, 1e-4);
		EXPECT_NEAR(origin.Z, c.pointInView.Z, 1e-4);
		for (u32 i = 0; i < 16; ++i)
			ASSERT_TRUE(std::isfinite(cam->getViewMatrix()[i]));
		// The frustum follows the view: the target is inside it.
		EXPECT_TRUE(cam->getViewFrustum()->getBoundingBox().isPointInside(c.target));
		cam->remove();
	}
}

TEST_F(SceneTest, LookingStraightDownTiltsTheUpVectorTowardsX)
{
	// Up (0, 1, 0) becomes (0.5, 1, 0): the view's side axis is -Z and its up axis +X, so world
	// +X is up on the screen and world +Z is to the left.
	scene::ICameraSceneNode* cam = Smgr->addCameraSceneNode(0, core::vector3df(0, 10, 0), core::vector3df(0, 0, 0));
	cam->updateAbsolutePosition();
	cam->render();
	const struct
	{
		core::vector3df world, view;
	} points[] = {{{1, 0, 0}, {0, 1, 10}}, {{0, 0, 1}, {-1, 0, 10}}};
	for (const auto& p : points)
	{
		core::vector3df v = p.world;
		cam->getViewMatrix().transformVect(v);
		EXPECT_TRUE(v.equals(p.view, 1e-4f)) << v.X << " " << v.Y << " " << v.Z;
	}
}

TEST_F(SceneTest, ViewMatrixAffectorActsOnWorldPointsBeforeTheView)
{
	// View = look-at x affector: a scale by 2 applies to the world point first, then the camera
	// at z = -10 adds 10 to z (the other order would scale the camera's offset too).
	scene::ICameraSceneNode* cam = Smgr->addCameraSceneNode(0, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
	core::matrix4 scale;
	scale.setScale(core::vector3df(2, 2, 2));
	cam->setViewMatrixAffector(scale);
	cam->updateAbsolutePosition();
	cam->render();
	const struct
	{
		core::vector3df world, view;
	} points[] = {{{0, 0, 0}, {0, 0, 10}}, {{1, 1, 0}, {2, 2, 10}}, {{0, 0, 5}, {0, 0, 20}}};
	for (const auto& p : points)
	{
		core::vector3df v = p.world;
		cam->getViewMatrix().transformVect(v);
		EXPECT_TRUE(v.equals(p.view, 1e-4f)) << v.X << " " << v.Y << " " << v.Z;
	}
	EXPECT_EQ(cam->getViewMatrixAffector(), scale);
}

TEST_F(SceneTest, BoundTargetAndRotationTurnTogether)
{
	scene::ICameraSceneNode* cam = Smgr->addCameraSceneNode(0, core::vector3df(1, 2, 3), core::vector3df(1, 2, 10));
	cam->updateAbsolutePosition();
	cam->setTarget(core::vector3df(5, 2, 3));
	EXPECT_EQ(cam->getRotation(), core::vector3df(0, 0, 0)) << "unbound: the rotation stays";

	cam->bindTargetAndRotation(true);
	cam->setTarget(core::vector3df(5, 2, 3));
	EXPECT_NEAR(cam->getRotation().Y, 90.f, 1e-4);
	EXPECT_NEAR(cam->getRotation().X, 0.f, 1e-4);

	cam->setRotation(core::vector3df(0, 0, 0));
	EXPECT_TRUE(cam->getTarget().equals(core::vector3df(1, 2, 4))) << "one unit ahead along +Z";
}

TEST_F(SceneTest, FirstPersonCameraMovesMoveSpeedTimesTheTimeAKeyIsHeld)
{
	for (bool noVertical : {false, true})
	{
		scene::ICameraSceneNode* cam = Smgr->addCameraSceneNodeFPS(0, 100.f, 0.5f, -1, 0, 0, noVertical);
		// Look 45 degrees up: with vertical movement off, the walk stays horizontal.
		cam->setTarget(core::vector3df(0, 100, 100));
		frame(1000);
		EXPECT_TRUE(Smgr->postEventFromUser(keyEvent(KEY_UP, true)));
		frame(1100);
		EXPECT_TRUE(Smgr->postEventFromUser(keyEvent(KEY_UP, false)));
		frame(1500);

		const core::vector3df moved = cam->getPosition();
		EXPECT_NEAR(moved.getLength(), 50.f, 1e-3) << "100 ms at 0.5 units per ms";
		EXPECT_NEAR(moved.Y, noVertical ? 0.f : moved.Z, 1e-3);
		EXPECT_FALSE(Smgr->postEventFromUser(keyEvent(KEY_KEY_A, true))) << "unmapped keys are not taken";
		cam->remove();
	}
}

TEST_F(CameraControllerTest, FirstPersonPitchStaysWithinTheVerticalLimit)
{
	scene::ICameraSceneNode* cam = Smgr->addCameraSceneNodeFPS(0, 100.f, 0.5f);
	frame(0);
	// Four frames far up, then four far down, 50 degrees a frame: the pitch stops at 88
	// degrees above (272) and below (88) the horizon.
	for (u32 i = 0; i < 8; ++i)
	{
		moveMouse(0.5f, i < 4 ? 0.0f : 1.0f);
		frame(10 * (i + 1));
		const f32 pitch = cam->getRotation().X;
		EXPECT_TRUE((pitch >= -1e-3f && pitch <= 88.01f) || (pitch >= 271.99f && pitch <= 360.001f))
			<< "pitch " << pitch;
		if (i == 3)
		{
			EXPECT_NEAR(pitch, 272.f, 1e-2);
		}
	}
	EXPECT_NEAR(cam->getRotation().X, 88.f, 1e-2);
	// Mouse look to the side turns the yaw and recentres the cursor.
	moveMouse(0.6f, 0.5f);
	const f32 yawBefore = cam->getRotation().Y;
	frame(100);
	EXPECT_NEAR(std::fmod(cam->getRotation().Y - yawBefore + 360.f, 360.f), 10.f, 1e-2);
	EXPECT_EQ(Cursor.Relative, core::vector2df(0.5f, 0.5f));
}

TEST_F(CameraControllerTest, FirstPersonStrafesSidewaysAndInvertsTheMouseOnRequest)
{
	// Looking along +Z with +Y up, left is -X and right +X: 100 ms at 0.5 units per ms each.
	const struct
	{
		EKEY_CODE key;
		f32 x;
	} strafes[] = {{KEY_LEFT, -50.f}, {KEY_RIGHT, 50.f}};
	for (const auto& c : strafes)
	{
		scene::ICameraSceneNode* cam = Smgr->addCameraSceneNodeFPS(0, 100.f, 0.5f);
		frame(1000);
		Smgr->postEventFromUser(keyEvent(c.key, true));
		frame(1100);
		Smgr->postEventFromUser(keyEvent(c.key, false));
		frame(1200);
		EXPECT_TRUE(cam->getPosition().equals(core::vector3df(c.x, 0, 0), 1e-3f))
			<< c.key << ": " << cam->getPosition().X << " " << cam->getPosition().Z;
		cam->remove();
	}
	// The mouse a tenth above the centre turns the view 10 degrees up, or down when inverted.
	for (const bool invert : {false, true})
	{
		scene::ICameraSceneNode* cam = Smgr->addCameraSceneNodeFPS(0, 100.f, 0.5f, -1, 0, 0, false, 0.f, invert);
		frame(2000);
		moveMouse(0.5f, 0.4f);
		frame(2010);
		const core::vector3df look = (cam->getTarget() - cam->getAbsolutePosition()).normalize();
		EXPECT_NEAR(look.Y, (invert ? -1.f : 1.f) * std::sin(10.0 * core::DEGTORAD64), 1e-3) << invert;
		cam->remove();
	}
}

TEST_F(CameraControllerTest, OrbitCameraRotatesAndZoomsAroundItsTarget)
{
	scene::ICameraSceneNode* cam = Smgr->addCameraSceneNodeMaya(0, -1500.f, 200.f, 1500.f, -1, 70.f);
	const core::vector3df target = cam->getTarget();
	frame(0);
	EXPECT_NEAR(cam->getPosition().getDistanceFrom(target), 70.f, 1e-3);

	// Drag with the left button by a tenth of the screen: -0.1 x -1500 = 150 degrees about Y.
	moveMouse(0.5f, 0.5f);
	Smgr->postEventFromUser(mouseEvent(MOUSE_LEFT_DOWN));
	frame(10);
	moveMouse(0.6f, 0.5f);
	frame(20);
	Smgr->postEventFromUser(mouseEvent(MOUSE_LEFT_UP));
	frame(30);
	const core::vector3df offset = cam->getPosition() - target;
	EXPECT_NEAR(offset.X, 70.f * std::cos(-150.0 * core::DEGTORAD64), 1e-2);
	EXPECT_NEAR(offset.Z, 70.f * std::sin(-150.0 * core::DEGTORAD64), 1e-2);
	EXPECT_NEAR(offset.Y, 0.f, 1e-3);
	EXPECT_EQ(cam->getTarget(), target);

	// Zoom with the middle button: moving left by 0.1 adds 0.1 x 200 = 20 units.
	Smgr->postEventFromUser(mouseEvent(MOUSE_MIDDLE_DOWN));
	frame(40);
	moveMouse(0.5f, 0.5f);
	frame(50);
	Smgr->postEventFromUser(mouseEvent(MOUSE_MIDDLE_UP));
	frame(60);
	EXPECT_NEAR(cam->getPosition().getDistanceFrom(target), 90.f, 1e-2);

	// A drag towards a negative zoom clamps at 0.1 while dragging, and the release keeps the
	// zoom it had.
	Smgr->postEventFromUser(mouseEvent(MOUSE_MIDDLE_DOWN));
	frame(70);
	moveMouse(1.0f, 0.5f);
	frame(80);
	EXPECT_NEAR(cam->getPosition().getDistanceFrom(target), 0.1f, 1e-3);
	Smgr->postEventFromUser(mouseEvent(MOUSE_MIDDLE_UP));
	frame(90);
	EXPECT_NEAR(cam->getPosition().getDistanceFrom(target), 90.f, 1e-2);

	EXPECT_FALSE(Smgr->postEventFromUser(mouseEvent(MOUSE_WHEEL)));
	EXPECT_FALSE(Smgr->postEventFromUser(keyEvent(KEY_UP, true)));
}

TEST_F(CameraControllerTest, OrbitPanMovesTheTargetAndKeepsItAfterTheRelease)
{
	scene::ICameraSceneNode* cam = Smgr->addCameraSceneNodeMaya(0, -1500.f, 200.f, 1500.f, -1, 70.f);
	const core::vector3df start = cam->getTarget();
	frame(0);
	// Drag with the right button by a tenth of the screen: 0.1 x 1500 = 150 units sideways.
	moveMouse(0.5f, 0.5f);
	Smgr->postEventFromUser(mouseEvent(MOUSE_RIGHT_DOWN));
	frame(10);
	moveMouse(0.6f, 0.5f);
	frame(20);
	const core::vector3df dragged = cam->getTarget();
	EXPECT_NEAR(dragged.getDistanceFrom(start), 150.f, 1e-2);
	EXPECT_NEAR(dragged.Y, start.Y, 1e-3);
	Smgr->postEventFromUser(mouseEvent(MOUSE_RIGHT_UP));
	frame(30);
	frame(40);
	EXPECT_TRUE(cam->getTarget().equals(dragged, 1e-2f)) << "the pan is kept";
	EXPECT_NEAR(cam->getPosition().getDistanceFrom(cam->getTarget()), 70.f, 1e-2);
}

TEST_F(CameraControllerTest, DisabledInputFreezesTheControllers)
{
	scene::ICameraSceneNode* cam = Smgr->addCameraSceneNodeFPS(0, 100.f, 0.5f);
	frame(0);
	Smgr->postEventFromUser(keyEvent(KEY_UP, true));
	cam->setInputReceiverEnabled(false);
	EXPECT_FALSE(Smgr->postEventFromUser(keyEvent(KEY_DOWN, true)));
	frame(100);
	EXPECT_EQ(cam->getPosition(), core::vector3df(0, 0, 0));
	// Enabling again releases the keys held before, once.
	cam->setInputReceiverEnabled(true);
	frame(200);
	EXPECT_EQ(cam->getPosition(), core::vector3df(0, 0, 0));
}

} // end namespace test
} // end namespace qel
