// One drawAll frame over many cube nodes with the null driver, against a bare loop doing the same
// per-node work. Half the cubes stand in front of the camera and half behind it, so the figure
// covers animation, culling, sorting and drawing. Results are times per node.
//
// The peer is what a frame needs at the least: for each node world = parent x local, the world
// box, the six frustum planes against the box's eight corners, a push into the render list, then
// the list sorted by material (texture). The engine does that and everything a scene graph adds
// (virtual calls, animators, safe walks, passes). Both use the frustum-box test.
#include "io/CFileSystem.h"
#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"
#include "scene/IGeometryCreator.h"
#include "scene/IMesh.h"
#include "scene/IMeshSceneNode.h"
#include "video/CNullDriver.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

using namespace qel;

namespace
{

// The grid the nodes stand on: a 100 x 50 field of columns; odd nodes stand behind the camera.
core::vector3df gridPosition(u32 i)
{
	const f32 x = (f32)(i % 100) - 50.f;
	const f32 y = (f32)((i / 100) % 50) - 25.f;
	const f32 z = (i & 1) ? -(100.f + (f32)(i / 5000)) : 100.f + (f32)(i / 5000);
	return core::vector3df(x, y, z);
}

// A little rotation on every node, so the transformations are not trivial.
core::vector3df gridRotation(u32 i)
{
	return core::vector3df((f32)(i % 7) * 5.f, (f32)(i % 11) * 3.f, 0.f);
}

struct Scene
{
	io::IFileSystem* fs;
	video::IVideoDriver* driver;
	scene::CSceneManager* smgr;
	scene::IMesh* shared;

	explicit Scene(u32 count, bool shareMesh)
	{
		fs = io::createFileSystem();
		driver = video::createNullDriver(fs, core::dimension2du(640, 480));
		smgr = new scene::CSceneManager(driver, fs, 0);
		smgr->addCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
		shared = smgr->getGeometryCreator()->createCubeMesh(core::vector3df(1.f, 1.f, 1.f));
		for (u32 i = 0; i < count; ++i)
		{
			scene::ISceneNode* node = shareMesh
				? (scene::ISceneNode*)smgr->addMeshSceneNode(shared, 0, -1, gridPosition(i), gridRotation(i))
				: (scene::ISceneNode*)smgr->addCubeSceneNode(1.f, 0, -1, gridPosition(i), gridRotation(i));
			node->setAutomaticCulling(scene::CullingFrustumBox);
		}
	}
	~Scene()
	{
		shared->drop();
		smgr->drop();
		driver->drop();
		fs->drop();
	}
};

void perNode(benchmark::State& state, u32 count)
{
	// Seconds per node of one frame (shown with an SI prefix, n = nanoseconds).
	state.counters["per_node"] =
		benchmark::Counter((f64)count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void engineFrame(benchmark::State& state)
{
	const u32 count = (u32)state.range(0);
	Scene scene(count, state.range(1) != 0);
	for (auto _ : state)
		scene.smgr->drawAll();
	perNode(state, count);
}

// The bare loop's node: what a frame reads and writes, in one flat array.
struct BareNode
{
	core::matrix4 local;
	core::matrix4 world;
	core::aabbox3df box;
	const void* material;
};

struct BareEntry
{
	const BareNode* node;
	const void* material;
};

void bareFrame(benchmark::State& state)
{
	const u32 count = (u32)state.range(0);
	const bool shareMesh = state.range(1) != 0;
	// The same camera and frustum as the engine's scene.
	Scene reference(1, false);
	reference.smgr->drawAll();
	const scene::SViewFrustum frustum = *reference.smgr->getActiveCamera()->getViewFrustum();

	std::vector<BareNode> nodes(count);
	std::vector<int> materials(shareMesh ? 1 : count);
	for (u32 i = 0; i < count; ++i)
	{
		nodes[i].local.setRotationDegrees(gridRotation(i));
		nodes[i].local.setTranslation(gridPosition(i));
		nodes[i].box = core::aabbox3df(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
		nodes[i].material = &materials[shareMesh ? 0 : i];
	}
	const core::matrix4 parent;
	std::vector<BareEntry> list;
	list.reserve(count);

	for (auto _ : state)
	{
		list.clear();
		for (BareNode& node : nodes)
		{
			node.world = parent * node.local;
			core::vector3df corners[8];
			node.box.getEdges(corners);
			for (core::vector3df& c : corners)
				node.world.transformVect(c);
			bool culled = false;
			for (const core::plane3df& plane : frustum.planes)
			{
				bool inside = false;
				for (const core::vector3df& c : corners)
					if (plane.classifyPointRelation(c) != core::ISREL3D_FRONT)
					{
						inside = true;
						break;
					}
				if (!inside)
				{
					culled = true;
					break;
				}
			}
			if (!culled)
				list.push_back(BareEntry{&node, node.material});
		}
		std::sort(list.begin(), list.end(),
			[](const BareEntry& a, const BareEntry& b) { return a.material < b.material; });
		benchmark::DoNotOptimize(list.data());
		benchmark::ClobberMemory();
	}
	perNode(state, count);
}

void nodeCounts(benchmark::internal::Benchmark* b)
{
	for (int shared : {0, 1})
		for (int count : {1000, 10000, 50000, 100000})
			b->Args({count, shared});
	b->ArgNames({"nodes", "shared_mesh"})->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(engineFrame)->Apply(nodeCounts);
BENCHMARK(bareFrame)->Apply(nodeCounts);

BENCHMARK_MAIN();
