// Ray picking against a 100,352-triangle grid (224 x 224 tiles of a hill plane, hilly or flat) through the plain
// mesh selector and the octree selector: the time per ray of getRayCollision. The peer of the
// octree is the plain selector, which hands every triangle of the ray's box to the ray test.
#include "io/CFileSystem.h"
#include "scene/CSceneManager.h"
#include "scene/IAnimatedMesh.h"
#include "scene/ISceneCollisionManager.h"
#include "scene/ITriangleSelector.h"
#include "video/CNullDriver.h"
#include <benchmark/benchmark.h>

using namespace qel;

namespace
{

void pickRays(benchmark::State& state)
{
	const bool octree = state.range(0) != 0;
	const bool steep = state.range(1) != 0;
	const f32 hillHeight = (f32)state.range(2);
	io::IFileSystem* fs = io::createFileSystem();
	video::IVideoDriver* driver = video::createNullDriver(fs, core::dimension2du(640, 480));
	scene::CSceneManager* smgr = new scene::CSceneManager(driver, fs, 0);
	scene::IMesh* grid = smgr->addHillPlaneMesh("grid", core::dimension2d<f32>(1, 1),
		core::dimension2d<u32>(224, 224), 0, hillHeight, core::dimension2d<f32>(8, 8))->getMesh(0);
	scene::ITriangleSelector* sel =
		octree ? smgr->createOctreeTriangleSelector(grid, 0, 64) : smgr->createTriangleSelector(grid, 0);
	scene::ISceneCollisionManager* coll = smgr->getSceneCollisionManager();

	// 64 rays: straight down (a tiny box) or slanted across a tenth of the grid.
	core::array<core::line3df> rays;
	for (u32 i = 0; i < 64; ++i)
	{
		const f32 x = -100.f + (f32)(i % 8) * 25.f, z = -100.f + (f32)(i / 8) * 25.f;
		rays.pushBack(steep ? core::line3df(x, 50, z, x + 0.5f, -50, z + 0.3f)
							: core::line3df(x, 20, z, x + 20.f, -20, z + 10.f));
	}
	u32 hits = 0;
	for (auto _ : state)
		for (const core::line3df& ray : rays)
		{
			core::vector3df point;
			core::triangle3df tri;
			scene::ISceneNode* node = 0;
			hits += coll->getRayCollision(ray, sel, point, tri, node);
		}
	benchmark::DoNotOptimize(hits);
	state.counters["per_ray"] = benchmark::Counter((f64)rays.size(),
		benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
	state.SetLabel(octree ? "octree" : "plain");
	sel->drop();
	smgr->drop();
	driver->drop();
	fs->drop();
}

} // namespace

// Arguments: octree (0 plain, 1 octree), steep rays (1) or slanted ones (0), hill height (0 flat).
BENCHMARK(pickRays)
	->Args({0, 1, 4})
	->Args({1, 1, 4})
	->Args({0, 0, 4})
	->Args({1, 0, 4})
	->Args({0, 1, 0})
	->Args({1, 1, 0})
	->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
