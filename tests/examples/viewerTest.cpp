// The viewer as its user runs it: headless on the console device, with its exit codes, the
// statistics line of a mesh file and the picture of the built-in scene.
#include "core/matrix4.h"
#include "support/tempFolder.h"
#include "device/qelServices.h"
#include "io/IFileSystem.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <string>
#include <sys/wait.h>

using namespace qel;

namespace
{

struct SRun
{
	int Status;
	std::string Output;
};

// Runs the viewer with the arguments, standard input closed, and collects all it prints.
SRun runViewer(const std::string& arguments)
{
	const std::string command = std::string(QEL_VIEW) + " " + arguments + " </dev/null 2>&1";
	SRun run{-1, ""};
	FILE* pipe = popen(command.c_str(), "r");
	if (!pipe)
		return run;
	char chunk[4096];
	size_t n;
	while ((n = fread(chunk, 1, sizeof(chunk), pipe)) > 0)
		run.Output.append(chunk, n);
	const int status = pclose(pipe);
	run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	return run;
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
		{"--frames", 2, "--frames needs a value"},
		{"--fast", 2, "unknown option --fast"},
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
	const std::string png = test::privateTempDir() + "qel-view-scene.png";
	std::remove(png.c_str());
	const SRun run = runViewer("--device console --driver tavrine --size 320x240 --frames 3 --screenshot " + png);
	ASSERT_EQ(run.Status, 0) << run.Output;

	io::IFileSystem* fs = io::createFileSystem();
	video::IVideoDriver* driver = video::createNullDriver(fs, core::dimension2du(8, 8));
	video::IImage* image = driver->createImageFromPath(png.c_str());
	ASSERT_TRUE(image);
	ASSERT_EQ(image->getDimension(), core::dimension2du(320, 240));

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
	const video::SColor background(255, 40, 48, 64);
	auto at = [&](const core::vector2di& p) { return image->getPixel(static_cast<u32>(p.X), static_cast<u32>(p.Y)); };

	const core::vector2di cube = pixelOf(core::vector3df(-10, 0, 0));
	const core::vector2di sphere = pixelOf(core::vector3df(10, 0, 0));
	EXPECT_LT(cube.X, 160);
	EXPECT_GT(sphere.X, 160);
	for (const core::vector2di& p : {cube, sphere, cube + core::vector2di(0, 10), sphere - core::vector2di(10, 0)})
		EXPECT_NE(at(p), background) << p.X << "," << p.Y;
	for (const core::vector2di& p : {core::vector2di(160, 120), core::vector2di(2, 2), core::vector2di(317, 237),
			 core::vector2di(160, 10), core::vector2di(160, 230)})
		EXPECT_EQ(at(p), background) << p.X << "," << p.Y;

	// Textured and lit: many colours, not one flat shade per primitive.
	u32 distinct = 0;
	video::SColor last = background;
	for (s32 x = cube.X - 20; x <= sphere.X + 20; ++x)
	{
		const video::SColor c = at(core::vector2di(x, 120));
		distinct += c != last;
		last = c;
	}
	EXPECT_GT(distinct, 10u);

	image->drop();
	driver->drop();
	fs->drop();
	std::remove(png.c_str());
}
