// Fixture of the sky and shadow tests: a scene over a recording driver that also keeps the
// triangles of each stencil volume and the stretched 2D images, with stencil support on.
#ifndef QEL_TESTS_SKY_SHADOW_TEST_SUPPORT_H_INCLUDED
#define QEL_TESTS_SKY_SHADOW_TEST_SUPPORT_H_INCLUDED

#include "io/CFileSystem.h"
#include "os/qelClock.h"
#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"
#include "support/CRecordingDriver.h"
#include "video/ITexture.h"
#include <gtest/gtest.h>
#include <vector>

namespace qel
{
namespace test
{

class CVolumeRecorder : public video::CRecordingDriver
{
public:
	struct SVolume
	{
		std::vector<core::vector3df> Triangles;
		bool ZFail;
	};
	struct SImage
	{
		const video::ITexture* Texture;
		core::rect<s32> Dest, Source;
	};

	using CRecordingDriver::CRecordingDriver;

	void drawStencilShadowVolume(const core::array<core::vector3df>& triangles, bool zfail, u32 debug) override
	{
		Volumes.push_back({std::vector<core::vector3df>(triangles.begin(), triangles.end()), zfail});
		CRecordingDriver::drawStencilShadowVolume(triangles, zfail, debug);
	}
	void draw2DImageColors(const video::ITexture* texture, const core::rect<s32>& destRect,
		const core::rect<s32>& sourceRect, const core::rect<s32>*, const video::SColor* const, bool) override
	{
		Images.push_back({texture, destRect, sourceRect});
	}

	std::vector<SVolume> Volumes;
	std::vector<SImage> Images;
};

//! A texture that only has a size (the null driver's textures have none).
class CSizedTexture : public video::ITexture
{
public:
	explicit CSizedTexture(u32 width) : ITexture("sized"), Size(width, width) {}
	void* lock(video::TextureLockMode, u32) override { return 0; }
	void unlock() override {}
	const core::dimension2d<u32>& getSourceSize() const override { return Size; }
	const core::dimension2d<u32>& getSize() const override { return Size; }
	video::EDriverType getDriverType() const override { return video::DRIVER_NULL; }
	video::ColorFormat getColorFormat() const override { return video::A8R8G8B8; }
	u32 getPitch() const override { return Size.Width * 4; }
	void regenerateMipMaps(void*) override {}

private:
	core::dimension2d<u32> Size;
};

class SkyShadowTest : public ::testing::Test
{
protected:
	SkyShadowTest()
	{
		os::Clock::reset();
		os::Clock::setTime(0);
		FileSystem = io::createFileSystem();
		Driver = new CVolumeRecorder(FileSystem, core::dimension2du(640, 480));
		Driver->Features[(u32)video::DriverFeature::StencilBuffer] = true;
		Smgr = new scene::CSceneManager(Driver, FileSystem, 0);
	}
	~SkyShadowTest() override
	{
		Smgr->drop();
		Driver->drop();
		FileSystem->drop();
		os::Clock::reset();
	}

	//! One frame at timeMs with every log of the driver cleared first.
	void frame(u32 timeMs = 0)
	{
		os::Clock::setTime(timeMs);
		Driver->clearLog();
		Driver->Volumes.clear();
		Driver->Images.clear();
		Smgr->drawAll();
	}

	io::IFileSystem* FileSystem = 0;
	CVolumeRecorder* Driver = 0;
	scene::CSceneManager* Smgr = 0;
};

} // end namespace test
} // end namespace qel

#endif
