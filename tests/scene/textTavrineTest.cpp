// Text nodes drawn by the Tavrine driver with the GUI's built-in font: the screen text lands
// where the camera projects the node, and the billboard text covers pixels around its node.
#include "gui/CGUIEnvironment.h"
#include "io/CFileSystem.h"
#include "os/qelClock.h"
#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneCollisionManager.h"
#include "scene/ITextSceneNode.h"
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

struct TavrineTextScene
{
	TavrineTextScene()
	{
		os::Clock::reset();
		os::Clock::setTime(0);
		SQelvantaCreationParameters params;
		params.windowSize.set(160, 120);
		FileSystem = io::createFileSystem();
		Driver = new video::CTavrineVideoDriver(params, FileSystem, 0);
		Gui = new gui::CGUIEnvironment(FileSystem, Driver, 0);
		Smgr = new scene::CSceneManager(Driver, FileSystem, 0, 0, Gui);
		Camera = Smgr->addCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
	}
	~TavrineTextScene()
	{
		Smgr->drop();
		Gui->drop();
		Driver->drop();
		FileSystem->drop();
		os::Clock::reset();
	}

	//! Draws a frame on black and returns the box of the pixels that are not black.
	core::recti litBox()
	{
		Driver->beginScene(true, true, video::SColor(255, 0, 0, 0), video::SDriverWindowData(), 0);
		Smgr->drawAll();
		video::IImage* shot = Driver->createScreenShot(video::Unknown, video::RenderTargetKind::FrameBuffer);
		core::recti box(1000, 1000, -1, -1);
		for (u32 y = 0; y < 120; ++y)
			for (u32 x = 0; x < 160; ++x)
				if ((shot->getPixel(x, y).color & 0xFFFFFF) != 0)
				{
					box.UpperLeftCorner.X = core::min_(box.UpperLeftCorner.X, (s32)x);
					box.UpperLeftCorner.Y = core::min_(box.UpperLeftCorner.Y, (s32)y);
					box.LowerRightCorner.X = core::max_(box.LowerRightCorner.X, (s32)x);
					box.LowerRightCorner.Y = core::max_(box.LowerRightCorner.Y, (s32)y);
				}
		shot->drop();
		return box;
	}

	io::IFileSystem* FileSystem;
	video::CTavrineVideoDriver* Driver;
	gui::IGUIEnvironment* Gui;
	scene::CSceneManager* Smgr;
	scene::ICameraSceneNode* Camera;
};

TEST(TextTavrine, ScreenTextIsCentredOnTheProjectedNode)
{
	TavrineTextScene s;
	ASSERT_NE(nullptr, s.Gui->getBuiltInFont());
	struct Case
	{
		core::vector3df Position;
	};
	for (const Case& c : {Case{{0, 0, 50}}, Case{{-12, 6, 40}}, Case{{15, -10, 60}}})
	{
		scene::ITextSceneNode* text = s.Smgr->addTextSceneNode(s.Gui->getBuiltInFont(), L"HI",
			video::SColor(255, 255, 255, 255), 0, c.Position);
		const core::vector2di expected =
			s.Smgr->getSceneCollisionManager()->getScreenPositionFrom3D(c.Position, s.Camera, false);
		const core::recti box = s.litBox();
		ASSERT_LE(box.UpperLeftCorner.X, box.LowerRightCorner.X) << "nothing drawn";
		const core::vector2di centre = box.getCenter();
		EXPECT_NEAR(expected.X, centre.X, 2) << c.Position.X;
		EXPECT_NEAR(expected.Y, centre.Y, 2) << c.Position.Y;
		EXPECT_GT(box.getWidth(), 4);
		text->remove();
	}
}

TEST(TextTavrine, BillboardTextCoversItsSize)
{
	TavrineTextScene s;
	// 20 units wide and 10 high at distance 50 straight ahead: centred on the screen.
	scene::IBillboardTextSceneNode* text = s.Smgr->addBillboardTextSceneNode(0, L"HI", 0,
		core::dimension2d<f32>(20, 10), core::vector3df(0, 0, 50));
	ASSERT_NE(nullptr, text);
	const core::recti box = s.litBox();
	ASSERT_LE(box.UpperLeftCorner.X, box.LowerRightCorner.X) << "nothing drawn";
	EXPECT_NEAR(80, box.getCenter().X, 6);
	EXPECT_NEAR(60, box.getCenter().Y, 6);
}

} // namespace
} // namespace test
} // namespace qel
