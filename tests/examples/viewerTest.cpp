// The viewer as its user runs it: headless on the console device, with its exit codes, the
// statistics line of a mesh file, the picture of the built-in scene and the default view of a
// mesh; in a window of a private X server, following a resize.
#include "examplesSupport.h"
#include "core/matrix4.h"
#include "x11TestSupport.h"
#include <gtest/gtest.h>
#include <cmath>
#include <string>

using namespace qel;
using qeltest::Picture;
using qeltest::runCommand;
using qeltest::SRun;
using qeltest::TempFolder;

namespace
{

const video::SColor Background(255, 40, 48, 64);

SRun runViewer(const std::string& arguments)
{
	return runCommand(std::string(QEL_VIEW) + " " + arguments);
}

// Corners shared by the two boxes below; each face is two triangles, no normals or materials.
const char BoxFaces[] = "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 4 8 7 3\nf 2 3 7 6\nf 1 5 8 4\n";

std::string box(float x0, float y0, float z0, float x1, float y1, float z1)
{
	std::string s;
	const float xs[] = {x0, x1, x1, x0, x0, x1, x1, x0}, ys[] = {y0, y0, y1, y1, y0, y0, y1, y1};
	for (int i = 0; i < 8; ++i)
		s += "v " + std::to_string(xs[i]) + " " + std::to_string(ys[i]) + " " + std::to_string(i < 4 ? z0 : z1) + "\n";
	return s + BoxFaces;
}

} // namespace

TEST(Viewer, MeshFileStatistics)
{
	const SRun run = runViewer("--device console --driver null --frames 2 " QEL_TEST_DATA "/obj/materials.obj");
	EXPECT_EQ(run.Status, 0) << run.Output;
	EXPECT_NE(run.Output.find("materials.obj: 2 buffers, 8 vertices, 3 triangles, box (-1, 0, 0) - (0, 1, 2)\n"),
		std::string::npos)
		<< run.Output;
}

TEST(Viewer, RefusalsAndFailures)
{
	struct SCase
	{
		const char* Arguments;
		int Status;
		const char* Message;
	};
	const SCase cases[] = {
		{"--device console --frames 1 " QEL_TEST_DATA "/obj/missing.obj", 1, "could not load the mesh"},
		{"--device console --frames 1 " QEL_TEST_DATA "/obj/make_fixtures.py", 1, "could not load the mesh"},
		{"--device console --driver opengl --frames 1", 2, "the opengl driver on the console device is not available"},
		{"--driver vulkan", 2, "--driver needs a valid value"},
		{"--size 0x10", 2, "--size needs a valid value"},
		{"--size 99999999999x10", 2, "--size needs a valid value"},
		{"--frames", 2, "--frames needs a value"},
		{"--up x", 2, "--up needs a valid value"},
		{"--fast", 2, "unknown option --fast"},
		{"a.obj b.obj", 2, "only one mesh file"},
		{"--archive", 2, "--archive needs a value"},
		{"--device console --driver null --frames 1 --archive " QEL_TEST_DATA "/bsp/missing.pk3 maps/level.bsp", 1,
			"could not mount the archive"},
		{"--device console --driver null --frames 1 maps/level.bsp", 1, "could not load the mesh"},
		{"--device console --driver null --frames 1 --screenshot /nonexistent-folder/x.png", 1,
			"could not write the screenshot"},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Arguments);
		const SRun run = runViewer(c.Arguments);
		EXPECT_EQ(run.Status, c.Status) << run.Output;
		EXPECT_NE(run.Output.find(c.Message), std::string::npos) << run.Output;
	}
}

TEST(Viewer, BuiltInScenePicture)
{
	// The built-in scene rendered headless by the Tavrine driver: the cube and the sphere appear
	// where the camera (at (0, 0, -40), looking at the origin, default field of view) projects
	// the centres (-10, 0, 0) and (10, 0, 0); between them and at the corners is background.
	TempFolder folder;
	ASSERT_TRUE(folder.ok());
	const std::string png = folder / "scene.png";
	const SRun run = runViewer("--device console --driver tavrine --size 320x240 --frames 3 --screenshot " + png);
	ASSERT_EQ(run.Status, 0) << run.Output;

	Picture picture(png);
	ASSERT_TRUE(picture.image());
	ASSERT_EQ(picture.image()->getDimension(), core::dimension2du(320, 240));

	core::matrix4 projection, view;
	projection.buildProjectionMatrixPerspectiveFovLH(core::PI / 2.5f, 320.f / 240.f, 1.f, 3000.f);
	view.buildCameraLookAtMatrixLH(core::vector3df(0, 0, -40), core::vector3df(0, 0, 0), core::vector3df(0, 1, 0));
	const core::matrix4 viewProjection = projection * view;
	auto pixelOf = [&](const core::vector3df& p) {
		f32 v[4] = {p.X, p.Y, p.Z, 1.f};
		viewProjection.multiplyWith1x4(v);
		return core::vector2di(static_cast<s32>(std::lround(160.f * (1.f + v[0] / v[3]))),
			static_cast<s32>(std::lround(120.f * (1.f - v[1] / v[3]))));
	};
	auto at = [&](const core::vector2di& p) { return picture.at(p.X, p.Y); };

	const core::vector2di cube = pixelOf(core::vector3df(-10, 0, 0));
	const core::vector2di sphere = pixelOf(core::vector3df(10, 0, 0));
	EXPECT_LT(cube.X, 160);
	EXPECT_GT(sphere.X, 160);
	for (const core::vector2di& p : {cube, sphere, cube + core::vector2di(0, 10), sphere - core::vector2di(10, 0)})
		EXPECT_NE(at(p), Background) << p.X << "," << p.Y;
	for (const core::vector2di& p : {core::vector2di(160, 120), core::vector2di(2, 2), core::vector2di(317, 237),
			 core::vector2di(160, 10), core::vector2di(160, 230)})
		EXPECT_EQ(at(p), Background) << p.X << "," << p.Y;

	// Textured and lit: many colours, not one flat shade per primitive.
	u32 distinct = 0;
	video::SColor last = Background;
	for (s32 x = cube.X - 20; x <= sphere.X + 20; ++x)
	{
		const video::SColor c = picture.at(x, 120);
		distinct += c != last;
		last = c;
	}
	EXPECT_GT(distinct, 10u);
}

TEST(Viewer, ALevelStraightOutOfItsArchive)
{
	// The level and its wall texture are only inside the archive; the textured, light-mapped
	// quad fills part of the picture in the texture's grey tinted by the orange light map. The
	// fixture's quad is wound to face down, so --up z turns it to face the viewer's camera.
	TempFolder folder;
	ASSERT_TRUE(folder.ok());
	const std::string png = folder / "level.png";
	const SRun run = runViewer("--device console --size 320x240 --frames 2 --up z --archive " QEL_TEST_DATA
							   "/obj --archive " QEL_TEST_DATA "/bsp/level.pk3 --screenshot " + png + " maps/level.bsp");
	ASSERT_EQ(run.Status, 0) << run.Output;
	EXPECT_NE(run.Output.find("maps/level.bsp: "), std::string::npos) << run.Output;
	Picture picture(png);
	ASSERT_TRUE(picture.image());
	u32 tinted = 0;
	for (s32 y = 0; y < 240; ++y)
		for (s32 x = 0; x < 320; ++x)
		{
			const video::SColor c = picture.at(x, y);
			tinted += c != Background && c.getRed() > c.getBlue() + 20;
		}
	EXPECT_GT(tinted, 1000u);
}

TEST(Viewer, AnUntexturedMeshShowsItsShape)
{
	// A plain white box: the default view lights it moderately from one side, so its faces
	// differ in brightness and none is washed out to white.
	TempFolder folder;
	ASSERT_TRUE(folder.ok());
	const std::string obj = folder.write("plain.obj", box(-1, -1, -1, 1, 1, 1));
	const std::string png = folder / "plain.png";
	const SRun run = runViewer("--device console --size 320x240 --frames 2 --screenshot " + png + " " + obj);
	ASSERT_EQ(run.Status, 0) << run.Output;
	Picture picture(png);
	ASSERT_TRUE(picture.image());
	u32 darkest = 255, brightest = 0, covered = 0;
	for (s32 y = 0; y < 240; ++y)
		for (s32 x = 0; x < 320; ++x)
		{
			const video::SColor c = picture.at(x, y);
			if (c == Background)
				continue;
			++covered;
			darkest = std::min(darkest, c.getRed());
			brightest = std::max(brightest, c.getRed());
		}
	EXPECT_GT(covered, 5000u);
	EXPECT_LT(brightest, 235u);
	EXPECT_GT(brightest, darkest + 30);
}

TEST(Viewer, ZUpDataStandsUpright)
{
	// A column six units tall along Z: upright with --up z, lying down without.
	TempFolder folder;
	ASSERT_TRUE(folder.ok());
	const std::string obj = folder.write("column.obj", box(-0.5f, -0.5f, 0, 0.5f, 0.5f, 6));
	struct SCase
	{
		const char* Up;
		bool Upright;
	};
	for (const SCase& c : {SCase{"--up z", true}, SCase{"--up y", false}, SCase{"", false}})
	{
		SCOPED_TRACE(c.Up);
		const std::string png = folder / "column.png";
		const SRun run = runViewer(
			std::string("--device console --size 320x240 --frames 2 ") + c.Up + " --screenshot " + png + " " + obj);
		ASSERT_EQ(run.Status, 0) << run.Output;
		Picture picture(png);
		ASSERT_TRUE(picture.image());
		const core::recti r = picture.covered(Background);
		ASSERT_GT(r.getWidth(), 0);
		if (c.Upright)
			EXPECT_GT(r.getHeight(), 3 * r.getWidth()) << r.getWidth() << "x" << r.getHeight();
		else
			EXPECT_LT(r.getHeight(), 2 * r.getWidth()) << r.getWidth() << "x" << r.getHeight();
	}
}

TEST(Viewer, TheCameraFollowsAWindowResize)
{
	// In a window of a private X server, resized from 320x240 to 480x160 while the viewer runs:
	// the frame after the resize keeps the sphere of the built-in scene round.
	if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
		GTEST_SKIP() << "xdotool is not installed";
	qeltest::XvfbServer server;
	std::string reason;
	if (!server.start(reason))
		GTEST_SKIP() << reason;
	TempFolder folder;
	ASSERT_TRUE(folder.ok());
	const std::string png = folder / "resized.png";
	// xdotool waits for the window, resizes it, waits for the new size and presses Escape (the
	// viewer finishes the frame of that event, after the resize);
	// both programs are bounded in time so that a lost window cannot hang the test.
	const std::string resize =
		"timeout 30 xdotool search --sync --name qel-view windowsize --sync %@ 480 160 key --window %@ Escape";
	const SRun run = runCommand("( " + resize + " >/dev/null 2>&1 & ) ; timeout 30 " + QEL_VIEW
		+ " --device x11 --driver software --size 320x240 --screenshot " + png);
	ASSERT_EQ(run.Status, 0) << run.Output;
	Picture picture(png);
	ASSERT_TRUE(picture.image());
	ASSERT_EQ(picture.image()->getDimension(), core::dimension2du(480, 160));
	// The sphere's silhouette on the right half: as wide as it is tall. The software driver
	// keeps 16-bit colour, so the background is taken from the picture's corner.
	const video::SColor background = picture.at(0, 0);
	qel::s32 left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
	for (s32 y = 0; y < 160; ++y)
		for (s32 x = 240; x < 480; ++x)
			if (picture.at(x, y) != background)
			{
				left = std::min(left, x), right = std::max(right, x);
				top = std::min(top, y), bottom = std::max(bottom, y);
			}
	ASSERT_GT(right, left);
	const float ratio = static_cast<float>(right - left + 1) / static_cast<float>(bottom - top + 1);
	EXPECT_NEAR(ratio, 1.f, 0.1f) << (right - left + 1) << "x" << (bottom - top + 1);
}
