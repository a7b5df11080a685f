// Fixture of the scene tests: a scene manager over the recording driver, a set virtual clock,
// and helpers to read what a frame drew.
#ifndef QEL_TESTS_SCENE_TEST_SUPPORT_H_INCLUDED
#define QEL_TESTS_SCENE_TEST_SUPPORT_H_INCLUDED

#include "io/CFileSystem.h"
#include "os/qelClock.h"
#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"
#include "support/CRecordingDriver.h"
#include <gtest/gtest.h>
#include <vector>

namespace qel
{
namespace test
{

class SceneTest : public ::testing::Test
{
protected:
	SceneTest()
	{
		os::Clock::reset();
		os::Clock::setTime(0);
		FileSystem = io::createFileSystem();
		Driver = video::createRecordingDriver(FileSystem);
		Smgr = new scene::CSceneManager(Driver, FileSystem, 0);
	}

	~SceneTest() override
	{
		if (Smgr)
			Smgr->drop();
		Driver->drop();
		FileSystem->drop();
		os::Clock::reset();
	}

	//! One frame at the virtual time timeMs, with the driver's log cleared first.
	void frame(u32 timeMs = 0)
	{
		os::Clock::setTime(timeMs);
		Driver->clearLog();
		Smgr->drawAll();
	}

	//! The world translations of the recorded vertex-list draws, in drawing order.
	std::vector<core::vector3df> drawnPositions() const
	{
		std::vector<core::vector3df> out;
		for (const video::CRecordingDriver::SDrawCall& d : Driver->Draws)
			if (d.Kind == video::CRecordingDriver::DrawKind::VertexPrimitiveList)
				out.push_back(d.World.getTranslation());
		return out;
	}

	//! The x coordinate of each drawn node's position, in drawing order.
	std::vector<f32> drawnX() const
	{
		std::vector<f32> out;
		for (const core::vector3df& p : drawnPositions())
			out.push_back(p.X);
		return out;
	}

	//! A camera at the origin looking along +Z, made active.
	scene::ICameraSceneNode* addCamera()
	{
		return Smgr->addCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
	}

	io::IFileSystem* FileSystem = 0;
	video::CRecordingDriver* Driver = 0;
	scene::CSceneManager* Smgr = 0;
};

} // end namespace test
} // end namespace qel

#endif
