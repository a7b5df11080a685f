// The GUI demo as its user runs it headless: the window of controls fills the screen below the
// menu bar and tool bar, the dialog it drives loads the mesh into the viewer, the clicks it plays
// open the colour dialog and the menus, and the saved pictures show each.
#include "examplesSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

using namespace qel;
using qeltest::Picture;
using qeltest::runCommand;
using qeltest::SRun;
using qeltest::TempFolder;

namespace
{
//! How many colours a rectangle of the picture holds, up to limit.
u32 coloursIn(const Picture& p, const core::recti& r, u32 limit = 3)
{
	std::vector<video::SColor> seen;
	for (s32 y = r.UpperLeftCorner.Y; y <= r.LowerRightCorner.Y; ++y)
		for (s32 x = r.UpperLeftCorner.X; x <= r.LowerRightCorner.X; ++x)
			if (std::find(seen.begin(), seen.end(), p.at(x, y)) == seen.end())
			{
				seen.push_back(p.at(x, y));
				if (seen.size() >= limit)
					return limit;
			}
	return static_cast<u32>(seen.size());
}

//! How many pixels of a rectangle two pictures disagree on.
u32 differingIn(const Picture& a, const Picture& b, const core::recti& r)
{
	u32 n = 0;
	for (s32 y = r.UpperLeftCorner.Y; y <= r.LowerRightCorner.Y; ++y)
		for (s32 x = r.UpperLeftCorner.X; x <= r.LowerRightCorner.X; ++x)
			n += a.at(x, y) != b.at(x, y);
	return n;
}
} // end anonymous namespace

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
	// the clear colour only beside the window, below the menu bar and the tool bar
	const video::SColor clear(255, 40, 48, 64);
	EXPECT_EQ(a.at(2, 300), clear);
	EXPECT_EQ(a.at(636, 476), clear);
	EXPECT_NE(a.at(2, 2), clear);
	EXPECT_NE(a.at(300, 300), clear);
	// the viewer's middle shows the mesh, which the run without one does not
	EXPECT_GT(differingIn(a, b, core::recti(440, 200, 560, 380)), 1000u);
	// the controls beside the viewer are the same in both, but for the status text
	EXPECT_EQ(differingIn(a, b, core::recti(16, 110, 380, 460)), 0u);
	EXPECT_GT(differingIn(a, b, core::recti(16, 80, 194, 100)), 0u);
}

TEST(GuiDemo, EveryControlDrawsInItsPlace)
{
	TempFolder folder;
	ASSERT_TRUE(folder.ok());
	const std::string file = folder / "controls.png";
	const SRun run = runCommand(std::string(QEL_GUI) + " --frames 2 --screenshot " + file);
	ASSERT_EQ(run.Status, 0) << run.Output;
	Picture p(file);
	ASSERT_NE(p.image(), nullptr);
	// inside each control's rectangle: its frame, text or parts in more than one colour
	const struct
	{
		const char* Name;
		core::recti Inside;
	} controls[] = {
		{"menu bar", core::recti(4, 2, 100, 26)},
		{"tool bar", core::recti(2, 32, 90, 44)},
		{"static text", core::recti(16, 80, 194, 100)},
		{"button", core::recti(16, 108, 194, 130)},
		{"check box", core::recti(16, 138, 194, 157)},
		{"edit box", core::recti(16, 165, 194, 184)},
		{"spin box", core::recti(16, 190, 194, 209)},
		{"scroll bar", core::recti(16, 215, 194, 230)},
		{"list box", core::recti(16, 238, 194, 312)},
		{"combo box", core::recti(16, 356, 194, 375)},
		{"colour button", core::recti(202, 81, 380, 103)},
		{"fader's button", core::recti(202, 110, 380, 133)},
		{"table", core::recti(204, 172, 378, 278)},
		{"tree view", core::recti(204, 288, 378, 460)},
		{"tab control", core::recti(390, 82, 622, 460)},
	};
	for (const auto& c : controls)
		EXPECT_GE(coloursIn(p, c.Inside), 2u) << c.Name;
	// the fader rests faded out: its colour, solid, over the text behind it
	EXPECT_EQ(coloursIn(p, core::recti(204, 142, 378, 161)), 1u);
	EXPECT_EQ(p.at(290, 150), video::SColor(255, 0x38, 0x70, 0xB0));
}

TEST(GuiDemo, ClicksOpenTheColourDialogTheContextMenuAndTheMenuBarsMenu)
{
	TempFolder folder;
	ASSERT_TRUE(folder.ok());
	const std::string plainFile = folder / "plain.png";
	ASSERT_EQ(runCommand(std::string(QEL_GUI) + " --frames 3 --screenshot " + plainFile).Status, 0);
	Picture plain(plainFile);
	ASSERT_NE(plain.image(), nullptr);
	// where each opens: the dialog centred on the screen, the context menu at the pointer on the
	// fader's button, the File menu below its title; and somewhere it must not reach
	const struct
	{
		const char* Show;
		core::recti Opens;
		core::recti Untouched;
	} cases[] = {
		{"colour", core::recti(250, 200, 390, 280), core::recti(16, 380, 150, 460)},
		{"context", core::recti(300, 126, 390, 146), core::recti(16, 300, 194, 460)},
		{"menu", core::recti(4, 30, 110, 70), core::recti(200, 200, 600, 460)},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Show);
		const std::string file = folder / (std::string(c.Show) + ".png");
		const SRun run = runCommand(std::string(QEL_GUI) + " --frames 3 --show " + c.Show + " --screenshot " + file);
		ASSERT_EQ(run.Status, 0) << run.Output;
		Picture shown(file);
		ASSERT_NE(shown.image(), nullptr);
		EXPECT_GT(differingIn(shown, plain, c.Opens), 500u);
		EXPECT_EQ(differingIn(shown, plain, c.Untouched), 0u);
	}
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
		{"--frames 1 --show everything", 2, "--show needs colour, context or menu"},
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
