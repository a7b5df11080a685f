// One drawAll frame of a 518,400-triangle ground mesh (eight 16-bit buffers side by side)
// through the octree node and through a plain mesh node, for a camera whose view box holds about
// a tenth of the mesh: with the null driver (the cost of submitting) and with the Tavrine
// rasteriser at 320 x 240 (the cost of drawing). Counters give the triangles submitted.
#include "io/CFileSystem.h"
#include "scene/CMeshBuffer.h"
#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"
#include "scene/IMeshSceneNode.h"
#include "scene/SMesh.h"
#include "video/CNullDriver.h"
#include "video/tavrine/CTavrineVideoDriver.h"
#include <benchmark/benchmark.h>

using namespace qel;

namespace
{

//! Eight tiles of 180 x 180 quads, each 100 x 100 units, along X at height 0.
scene::SMesh* makeGround()
{
	scene::SMesh* mesh = new scene::SMesh;
	const u32 n = 181;
	for (u32 tile = 0; tile < 8; ++tile)
	{
		scene::SMeshBuffer* b = new scene::SMeshBuffer;
		b->Vertices.reallocate(n * n);
		for (u32 z = 0; z < n; ++z)
			for (u32 x = 0; x < n; ++x)
				b->Vertices.pushBack(video::S3DVertex(100.f * tile + x * 100.f / (n - 1), 0, z * 100.f / (n - 1), 0, 1,
					0, video::SColor(0xFFFFFFFF), 0, 0));
		b->Indices.reallocate((n - 1) * (n - 1) * 6);
		for (u32 z = 0; z + 1 < n; ++z)
			for (u32 x = 0; x + 1 < n; ++x)
			{
				const u16 i = (u16)(z * n + x);
				for (u16 k : {i, (u16)(i + n), (u16)(i + 1), (u16)(i + 1), (u16)(i + n), (u16)(i + n + 1)})
					b->Indices.pushBack(k);
			}
		b->recalculateBoundingBox();
		mesh->addMeshBuffer(b);
		b->drop();
	}
	mesh->recalculateBoundingBox();
	return mesh;
}

void drawGround(benchmark::State& state)
{
	const bool octree = state.range(0) != 0;
	io::IFileSystem* fs = io::createFileSystem();
	video::IVideoDriver* driver = 0;
	if (state.range(1))
	{
		SQelvantaCreationParameters params;
		params.windowSize.set(320, 240);
		params.stencilBuffer = false;
		driver = new video::CTavrineVideoDriver(params, fs, 0);
	}
	else
		driver = video::createNullDriver(fs, core::dimension2du(640, 480));
	scene::CSceneManager* smgr = new scene::CSceneManager(driver, fs, 0);
	scene::SMesh* mesh = makeGround();
	if (octree)
		smgr->addOctreeSceneNode(mesh, 0, -1, 512);
	else
		smgr->addMeshSceneNode(mesh);
	mesh->drop();
	// Looking down on the ground from 20 units; the far plane at 50 bounds the view box.
	scene::ICameraSceneNode* camera = smgr->addCameraSceneNode(0, core::vector3df(400, 20, 50),
		core::vector3df(400, 0, 50));
	camera->setUpVector(core::vector3df(0, 0, 1));
	camera->setFarValue(50);

	for (auto _ : state)
	{
		driver->beginScene(false, false);
		smgr->drawAll();
		driver->endScene();
	}
	state.counters["triangles"] = (f64)driver->getPrimitiveCountDrawn(0);
	smgr->drop();
	driver->drop();
	fs->drop();
}

} // namespace

// Arguments: 1 octree node or 0 plain mesh node; 0 null driver or 1 Tavrine.
BENCHMARK(drawGround)->Args({1, 0})->Args({0, 0})->Args({1, 1})->Args({0, 1})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
