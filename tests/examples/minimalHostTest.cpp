// The minimal C host: loads a mesh through the C interface and saves one rendered frame.
#include "device/qelServices.h"
#include "support/tempFolder.h"
#include "io/IFileSystem.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace qel;

TEST(MinimalHost, RendersAMeshIntoAPicture)
{
	const std::string png = test::privateTempDir() + "qel-minimal.png";
	std::remove(png.c_str());
	const std::string command =
		std::string(QEL_MINIMAL) + " " QEL_TEST_DATA "/obj/cube.obj " + png + " </dev/null >/dev/null 2>&1";
	ASSERT_EQ(std::system(command.c_str()), 0);

	io::IFileSystem* fs = io::createFileSystem();
	video::IVideoDriver* driver = video::createNullDriver(fs, core::dimension2du(8, 8));
	video::IImage* image = driver->createImageFromPath(png.c_str());
	ASSERT_TRUE(image);
	EXPECT_EQ(image->getDimension(), core::dimension2du(320, 240));
	// The clear colour is everywhere but where the mesh was drawn.
	const video::SColor background(0xFF203040u);
	u32 covered = 0;
	for (u32 y = 0; y < 240; ++y)
		for (u32 x = 0; x < 320; ++x)
			covered += image->getPixel(x, y) != background;
	EXPECT_GT(covered, 500u);
	EXPECT_EQ(image->getPixel(0, 0), background);
	image->drop();
	driver->drop();
	fs->drop();

	// A file that does not load is an error.
	EXPECT_NE(std::system((std::string(QEL_MINIMAL) + " missing.obj " + png + " >/dev/null 2>&1").c_str()), 0);
	std::remove(png.c_str());
}
