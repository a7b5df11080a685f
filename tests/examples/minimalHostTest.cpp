// The minimal C host: loads a mesh through the C interface and saves one rendered frame.
#include "examplesSupport.h"
#include <gtest/gtest.h>
#include <string>

using namespace qel;

TEST(MinimalHost, RendersAMeshIntoAPicture)
{
	qeltest::TempFolder folder;
	ASSERT_TRUE(folder.ok());
	const std::string png = folder / "minimal.png";
	const qeltest::SRun run = qeltest::runCommand(std::string(QEL_MINIMAL) + " " QEL_TEST_DATA "/obj/cube.obj " + png);
	ASSERT_EQ(run.Status, 0) << run.Output;

	qeltest::Picture picture(png);
	ASSERT_TRUE(picture.image());
	EXPECT_EQ(picture.image()->getDimension(), core::dimension2du(320, 240));
	// The clear colour is everywhere but where the mesh was drawn.
	const video::SColor background(0xFF203040u);
	u32 covered = 0;
	for (s32 y = 0; y < 240; ++y)
		for (s32 x = 0; x < 320; ++x)
			covered += picture.at(x, y) != background;
	EXPECT_GT(covered, 500u);
	EXPECT_EQ(picture.at(0, 0), background);

	// A file that does not load is an error.
	EXPECT_NE(qeltest::runCommand(std::string(QEL_MINIMAL) + " missing.obj " + png).Status, 0);
}
