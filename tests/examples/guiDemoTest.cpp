// The GUI demo as its user runs it headless: the window of controls fills the screen, the
// dialog it drives loads the mesh into the viewer, and the saved picture shows the mesh there.
#include "examplesSupport.h"
#include <gtest/gtest.h>
#include <string>

using namespace qel;
using qeltest::Picture;
using qeltest::runCommand;
using qeltest::SRun;
using qeltest::TempFolder;

TEST(GuiDemo, DialogLoadsTheMeshIntoTheViewerAndTheScreenshotShowsIt)
{
	TempFolder folder;
	ASSERT_TRUE(folder.ok());
	const std::string withMesh = folder / "mesh.png", without = folder / "plain.png";
	const SRun run = runCommand(std::string(QEL_GUI) + " --frames 4 --screenshot " + withMesh + " --open "
		QEL_TEST_DATA "/obj/cube.obj");
	ASSERT_EQ(run.Status, 0) << run.Output;
	EXPECT_NE(run.Output.find("mesh loaded: " QEL_TEST_DATA "/obj/cube.obj"), std::string::npos) << run.Output;
	const SRun plain = runCommand(std::string(QEL_GUI) + " --frames 2 --screenshot " + without);
	ASSERT_EQ(plain.Status, 0) << plain.Output;

	Picture a(withMesh), b(without);
	ASSERT_NE(a.image(), nullptr);
	ASSERT_NE(b.image(), nullptr);
	EXPECT_EQ(a.image()->getDimension(), core::dimension2du(640, 480));
	// the clear colour only outside the window's frame
	const video::SColor clear(255, 40, 48, 64);
	EXPECT_EQ(a.at(2, 2), clear);
	EXPECT_EQ(a.covered(clear), core::recti(8, 8, 631, 471));
	// the viewer's middle shows the mesh, which the run without one does not
	u32 differing = 0;
	for (s32 y = 200; y < 280; y += 4)
		for (s32 x = 380; x < 460; x += 4)
			differing += a.at(x, y) != b.at(x, y);
	EXPECT_GT(differing, 300u);
	// the left column of controls is the same in both
	EXPECT_EQ(a.at(100, 240), b.at(100, 240));
}

TEST(GuiDemo, Refusals)
{
	struct SCase
	{
		const char* Arguments;
		int Status;
		const char* Message;
	} cases[] = {
		{"--frames 2 --open " QEL_TEST_DATA "/obj/missing.obj", 1, "was not loaded through the dialog"},
		{"--frames 0", 2, "--frames needs a valid value"},
		{"--device vulkan", 2, "--device needs a valid value"},
		{"--fast", 2, "unknown option --fast"},
		{"--frames 1 --screenshot /nonexistent-folder/x.png", 1, "could not write the screenshot"},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Arguments);
		const SRun run = runCommand(std::string(QEL_GUI) + " " + c.Arguments);
		EXPECT_EQ(run.Status, c.Status) << run.Output;
		EXPECT_NE(run.Output.find(c.Message), std::string::npos) << run.Output;
	}
}
