// A shadow volume rendered by the Tavrine driver: the floor is darkened where the cube's
// volume falls and nowhere else, seen from outside the volume and from inside it.
#include "io/CFileSystem.h"
#include "os/qelClock.h"
#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ILightSceneNode.h"
#include "scene/IMeshSceneNode.h"
#include "video/IImage.h"
#include "video/tavrine/CTavrineVideoDriver.h"
#include "qelvanta.h"

#include <gtest/gtest.h>

namespace qel
{
namespace test
{
namespace
{

struct TavrineShadowScene
{
	explicit TavrineShadowScene(bool zfail = true)
	{
		os::Clock::reset();
		os::Clock::setTime(0);
		SQelvantaCreationParameters params;
		params.windowSize.set(160, 120);
		params.stencilBuffer = true;
		FileSystem = io::createFileSystem();
		Driver = new video::CTavrineVideoDriver(params, FileSystem, 0);
		Smgr = new scene::CSceneManager(Driver, FileSystem, 0);

		// A white floor with its top at y = 0, a white cube of edge 2 floating at y = 3 and a
		// light straight above it: the shadow covers |x|, |z| <= 1.25 .. 1.67 of the floor.
		scene::IMeshSceneNode* floor = Smgr->addCubeSceneNode(1.f, 0, -1, core::vector3df(0, -0.5f, 0),
			core::vector3df(0, 0, 0), core::vector3df(40, 1, 40));
		floor->setMaterialFlag(video::MaterialFlag::Lighting, false);
		scene::IMeshSceneNode* cube = Smgr->addCubeSceneNode(2.f, 0, -1, core::vector3df(0, 3, 0));
		cube->setMaterialFlag(video::MaterialFlag::Lighting, false);
		cube->addShadowVolumeSceneNode(0, -1, zfail);
		Smgr->addLightSceneNode(0, core::vector3df(0, 10, 0), video::SColorf(1, 1, 1), 100.f);
		Camera = Smgr->addCameraSceneNode();
		Camera->setNearValue(0.1f);
	}
	~TavrineShadowScene()
	{
		Smgr->drop();
		Driver->drop();
		FileSystem->drop();
		os::Clock::reset();
	}

	//! Draws one frame and returns the frame buffer's pixel where the world point p shows.
	u32 pixelOf(const core::vector3df& p)
	{
		Driver->beginScene(true, true, video::SColor(255, 0, 0, 255), video::SDriverWindowData(), 0);
		Smgr->drawAll();
		core::matrix4 toClip = Camera->getProjectionMatrix() * Camera->getViewMatrix();
		f32 clip[4];
		toClip.transformVect(clip, p);
		const f32 x = (clip[0] / clip[3] + 1.f) * 0.5f * 160.f;
		const f32 y = (1.f - clip[1] / clip[3]) * 0.5f * 120.f;
		EXPECT_TRUE(x >= 0 && x < 160 && y >= 0 && y < 120) << x << " " << y;
		video::IImage* shot = Driver->createScreenShot(video::Unknown, video::RenderTargetKind::FrameBuffer);
		const u32 c = shot->getPixel((u32)core::clamp(x, 0.f, 159.f), (u32)core::clamp(y, 0.f, 119.f)).color;
		shot->drop();
		return c;
	}

	io::IFileSystem* FileSystem;
	video::CTavrineVideoDriver* Driver;
	scene::CSceneManager* Smgr;
	scene::ICameraSceneNode* Camera;
};

// 150/255 of black over white leaves 105 in each channel.
bool shadowed(u32 c)
{
	const u32 r = (c >> 16) & 0xFF;
	return r > 90 && r < 120;
}

TEST(ShadowTavrine, FloorIsDarkenedWhereTheVolumeFalls)
{
	// Both counts, behind the scene (capped volume) and in front of it (no caps), from outside.
	for (const bool zfail : {true, false})
	{
	SCOPED_TRACE(zfail);
	TavrineShadowScene s(zfail);
	s.Camera->setPosition(core::vector3df(0, 8, -12));
	s.Camera->setTarget(core::vector3df(0, 0, 0));
	struct Probe
	{
		core::vector3df Point;
		bool Shadowed;
	};
	const Probe probes[] = {
		{{0, 0, -1.1f}, true}, {{1.1f, 0, -0.5f}, true}, {{0, 0, -3.f}, false}, {{3.f, 0, -1.f}, false},
		{{-3.f, 0, 0.f}, false}};
	for (const Probe& p : probes)
	{
		const u32 c = s.pixelOf(p.Point);
		EXPECT_EQ(shadowed(c), p.Shadowed) << p.Point.X << " " << p.Point.Z << " " << std::hex << c;
		if (!p.Shadowed)
		{
			EXPECT_EQ(c, 0xFFFFFFFFu);
		}
	}
	}
}

TEST(ShadowTavrine, CameraInsideTheVolumeStillSeesTheShadow)
{
	TavrineShadowScene s;
	s.Camera->setPosition(core::vector3df(0, 1.f, -0.2f));
	s.Camera->setTarget(core::vector3df(0, 0, -0.8f));
	EXPECT_TRUE(shadowed(s.pixelOf(core::vector3df(0, 0, -0.8f))));
}

} // namespace
} // namespace test
} // namespace qel
