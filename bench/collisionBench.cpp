// Ray picking against a 500,000-triangle grid (500 x 500 tiles of a hill plane, hilly or flat):
// the time per ray of getRayCollision through the plain mesh selector and the octree selector,
// against two peers doing the same job on the same triangles in the same run:
//   - brute force: every triangle, the same quick box reject and the same ray-triangle test;
//   - a plain bounding-volume hierarchy built here (median splits, four triangles a leaf, slab
//     test per node), ending in the same ray-triangle test.
// Every variant reports the nearest hit inside the segment, as getRayCollision does.
#include "io/CFileSystem.h"
#include "scene/CSceneManager.h"
#include "scene/IAnimatedMesh.h"
#include "scene/IMesh.h"
#include "scene/IMeshBuffer.h"
#include "scene/ISceneCollisionManager.h"
#include "scene/ITriangleSelector.h"
#include "video/CNullDriver.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

using namespace qel;

namespace
{

struct Grid
{
	io::IFileSystem* fs;
	video::IVideoDriver* driver;
	scene::CSceneManager* smgr;
	scene::IMesh* mesh;
	std::vector<core::triangle3df> triangles;
	std::vector<core::line3df> rays;

	Grid(f32 hillHeight, bool steep)
	{
		fs = io::createFileSystem();
		driver = video::createNullDriver(fs, core::dimension2du(640, 480));
		smgr = new scene::CSceneManager(driver, fs, 0);
		mesh = smgr->addHillPlaneMesh("grid", core::dimension2d<f32>(1, 1), core::dimension2d<u32>(500, 500), 0,
			hillHeight, core::dimension2d<f32>(8, 8))->getMesh(0);
		scene::ITriangleSelector* all = smgr->createTriangleSelector(mesh, 0);
		triangles.resize((size_t)all->getTriangleCount());
		s32 n = 0;
		all->getTriangles(triangles.data(), (s32)triangles.size(), n);
		triangles.resize((size_t)n);
		all->drop();
		// 64 rays: nearly straight down (a tiny box) or slanted across a tenth of the grid.
		for (u32 i = 0; i < 64; ++i)
		{
			const f32 x = -200.f + (f32)(i % 8) * 50.f, z = -200.f + (f32)(i / 8) * 50.f;
			rays.push_back(steep ? core::line3df(x, 50, z, x + 0.5f, -50, z + 0.3f)
								 : core::line3df(x, 20, z, x + 40.f, -20, z + 20.f));
		}
	}
	~Grid()
	{
		smgr->drop();
		driver->drop();
		fs->drop();
	}
};

// The ray-triangle step getRayCollision takes for each candidate: the box reject on the ray's
// extent, the engine's intersection, the segment check and the nearest hit.
struct NearestHit
{
	explicit NearestHit(const core::line3df& r)
		: ray(r), dir(core::vector3df(r.getVector()).normalize()), lenSq((f32)r.getLengthSQ()),
		  lo(std::min(r.start.X, r.end.X), std::min(r.start.Y, r.end.Y), std::min(r.start.Z, r.end.Z)),
		  hi(std::max(r.start.X, r.end.X), std::max(r.start.Y, r.end.Y), std::max(r.start.Z, r.end.Z))
	{
	}
	void test(const core::triangle3df& t)
	{
		for (u32 a = 0; a < 3; ++a)
			if ((t.pointA[a] < lo[a] && t.pointB[a] < lo[a] && t.pointC[a] < lo[a]) ||
				(t.pointA[a] > hi[a] && t.pointB[a] > hi[a] && t.pointC[a] > hi[a]))
				return;
		core::vector3df q;
		if (!t.getIntersectionWithLine(ray.start, dir, q))
			return;
		const f32 d1 = (f32)q.getDistanceFromSQ(ray.start), d2 = (f32)q.getDistanceFromSQ(ray.end);
		if (d1 < lenSq && d2 < lenSq && d1 < nearest)
		{
			nearest = d1;
			found = true;
		}
	}
	core::line3df ray;
	core::vector3df dir;
	f32 lenSq;
	core::vector3df lo, hi;
	f32 nearest = 3.4e38f;
	bool found = false;
};

// A plain bounding-volume hierarchy over the triangles: built once, then walked per ray.
class Bvh
{
public:
	explicit Bvh(const std::vector<core::triangle3df>& tris) : Tris(tris)
	{
		Order.resize(tris.size());
		for (u32 i = 0; i < Order.size(); ++i)
			Order[i] = i;
		Nodes.reserve(tris.size() / 2 + 1);
		Nodes.push_back(Node{});
		if (!Order.empty())
			build(0, 0, (u32)Order.size());
	}

	void trace(NearestHit& hit) const
	{
		const core::vector3df o = hit.ray.start, d = hit.ray.getVector();
		const core::vector3df inv(1.f / d.X, 1.f / d.Y, 1.f / d.Z);
		u32 stack[64];
		u32 top = 0;
		stack[top++] = 0;
		while (top)
		{
			const Node& n = Nodes[stack[--top]];
			if (!slab(n.box, o, inv))
				continue;
			if (n.count)
			{
				for (u32 i = 0; i < n.count; ++i)
					hit.test(Tris[Order[n.first + i]]);
			}
			else
			{
				stack[top++] = n.first;
				stack[top++] = n.first + 1;
			}
		}
	}

private:
	struct Node
	{
		core::aabbox3df box;
		u32 first; // first triangle of a leaf, or the first of the two children
		u32 count; // triangles of a leaf; 0 for an inner node
	};

	// The segment o + t d, t in [0, 1], against the box.
	static bool slab(const core::aabbox3df& b, const core::vector3df& o, const core::vector3df& inv)
	{
		f32 t0 = 0.f, t1 = 1.f;
		for (u32 a = 0; a < 3; ++a)
		{
			f32 n = (b.MinEdge[a] - o[a]) * inv[a], f = (b.MaxEdge[a] - o[a]) * inv[a];
			if (n > f)
				std::swap(n, f);
			t0 = std::max(t0, n);
			t1 = std::min(t1, f);
			if (t0 > t1)
				return false;
		}
		return true;
	}

	core::vector3df centre(u32 i) const
	{
		const core::triangle3df& t = Tris[i];
		return (t.pointA + t.pointB + t.pointC) / 3.f;
	}

	// Fills node slot for triangles [first, first + count); the two children of an inner node
	// stand side by side, so it keeps only the first one's index.
	void build(u32 slot, u32 first, u32 count)
	{
		core::aabbox3df box(Tris[Order[first]].pointA);
		for (u32 i = first; i < first + count; ++i)
		{
			box.addInternalPoint(Tris[Order[i]].pointA);
			box.addInternalPoint(Tris[Order[i]].pointB);
			box.addInternalPoint(Tris[Order[i]].pointC);
		}
		Nodes[slot].box = box;
		if (count <= 4)
		{
			Nodes[slot].first = first;
			Nodes[slot].count = count;
			return;
		}
		const core::vector3df e = box.getExtent();
		const u32 axis = e.X > e.Y ? (e.X > e.Z ? 0 : 2) : (e.Y > e.Z ? 1 : 2);
		const u32 half = count / 2;
		std::nth_element(Order.begin() + first, Order.begin() + first + half, Order.begin() + first + count,
			[&](u32 a, u32 b) { return centre(a)[axis] < centre(b)[axis]; });
		const u32 left = (u32)Nodes.size();
		Nodes.push_back(Node{});
		Nodes.push_back(Node{});
		Nodes[slot].first = left;
		Nodes[slot].count = 0;
		build(left, first, half);
		build(left + 1, first + half, count - half);
	}

	const std::vector<core::triangle3df>& Tris;
	std::vector<u32> Order;
	std::vector<Node> Nodes;
};

void perRay(benchmark::State& state, size_t rays)
{
	state.counters["per_ray"] = benchmark::Counter((f64)rays,
		benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Arguments: selector (0 plain, 1 octree), steep rays (1) or slanted ones (0), hill height (0 flat).
void engineRays(benchmark::State& state)
{
	Grid grid((f32)state.range(2), state.range(1) != 0);
	const bool octree = state.range(0) != 0;
	scene::ITriangleSelector* sel = octree ? grid.smgr->createOctreeTriangleSelector(grid.mesh, 0, 64)
										   : grid.smgr->createTriangleSelector(grid.mesh, 0);
	scene::ISceneCollisionManager* coll = grid.smgr->getSceneCollisionManager();
	u32 hits = 0;
	for (auto _ : state)
		for (const core::line3df& ray : grid.rays)
		{
			core::vector3df point;
			core::triangle3df tri;
			scene::ISceneNode* node = 0;
			hits += coll->getRayCollision(ray, sel, point, tri, node);
		}
	benchmark::DoNotOptimize(hits);
	state.counters["hits"] = (f64)hits / (f64)state.iterations();
	perRay(state, grid.rays.size());
	state.SetLabel(octree ? "octree selector" : "plain selector");
	sel->drop();
}

void bruteForceRays(benchmark::State& state)
{
	Grid grid((f32)state.range(2), state.range(1) != 0);
	u32 hits = 0;
	for (auto _ : state)
		for (const core::line3df& ray : grid.rays)
		{
			NearestHit hit(ray);
			for (const core::triangle3df& t : grid.triangles)
				hit.test(t);
			hits += hit.found;
		}
	state.counters["hits"] = (f64)hits / (f64)state.iterations();
	perRay(state, grid.rays.size());
}

void bvhRays(benchmark::State& state)
{
	Grid grid((f32)state.range(2), state.range(1) != 0);
	const Bvh bvh(grid.triangles);
	u32 hits = 0;
	for (auto _ : state)
		for (const core::line3df& ray : grid.rays)
		{
			NearestHit hit(ray);
			bvh.trace(hit);
			hits += hit.found;
		}
	state.counters["hits"] = (f64)hits / (f64)state.iterations();
	perRay(state, grid.rays.size());
}

void selectorCases(benchmark::internal::Benchmark* b)
{
	for (int octree : {0, 1})
		for (auto [steep, height] : {std::pair<int, int>{1, 4}, {0, 4}, {1, 0}})
			b->Args({octree, steep, height});
	b->ArgNames({"octree", "steep", "hill"})->Unit(benchmark::kMicrosecond);
}

void peerCases(benchmark::internal::Benchmark* b)
{
	for (auto [steep, height] : {std::pair<int, int>{1, 4}, {0, 4}, {1, 0}})
		b->Args({0, steep, height});
	b->ArgNames({"-", "steep", "hill"})->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(engineRays)->Apply(selectorCases);
BENCHMARK(bruteForceRays)->Apply(peerCases);
BENCHMARK(bvhRays)->Apply(peerCases);

BENCHMARK_MAIN();
