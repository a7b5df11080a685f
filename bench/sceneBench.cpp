// One drawAll frame over many cube nodes with the null driver: half the cubes in front of the
// camera, half behind it, so the figure covers animation, culling, sorting and drawing. The
// result is the time per node, with the cheap box test and with the frustum-plane test.
#include "io/CFileSystem.h"
#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"
#include "scene/IMeshSceneNode.h"
#include "video/CNullDriver.h"
#include <benchmark/benchmark.h>

using namespace qel;

namespace
{

void drawAllCubes(benchmark::State& state)
{
	const u32 count = (u32)state.range(0);
	const u32 culling = (u32)state.range(1);
	io::IFileSystem* fs = io::createFileSystem();
	video::IVideoDriver* driver = video::createNullDriver(fs, core::dimension2du(640, 480));
	scene::CSceneManager* smgr = new scene::CSceneManager(driver, fs, 0);
	smgr->addCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
	for (u32 i = 0; i < count; ++i)
	{
		// A 100 x 50 grid of columns; odd nodes stand behind the camera.
		const f32 x = (f32)(i % 100) - 50.f;
		const f32 y = (f32)((i / 100) % 50) - 25.f;
		const f32 z = (i & 1) ? -(100.f + (f32)(i / 5000)) : 100.f + (f32)(i / 5000);
		smgr->addCubeSceneNode(1.f, 0, -1, core::vector3df(x, y, z))->setAutomaticCulling(culling);
	}

	for (auto _ : state)
		smgr->drawAll();

	// Seconds per node of one frame (shown with an SI prefix, n = nanoseconds).
	state.counters["per_node"] =
		benchmark::Counter((f64)count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
	smgr->drop();
	driver->drop();
	fs->drop();
}

} // namespace

// Arguments: node count, culling bits (1 box, 2 frustum planes).
BENCHMARK(drawAllCubes)->Args({10000, 1})->Args({50000, 1})->Args({10000, 2})->Args({50000, 2})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
