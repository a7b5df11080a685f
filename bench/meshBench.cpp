// Mesh tools on a 100k-triangle mesh: the vertex-cache reordering against meshoptimizer
// (time and average cache miss ratio of the result), smooth normals and tangents against
// assimp's post-processing steps.
#include "scene/CMeshManipulator.h"
#include "scene/CMeshBuffer.h"
#include "scene/SMesh.h"
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <meshoptimizer.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace qel;

namespace
{

// 224 x 224 quads: 100352 triangles over 50625 vertices, a wavy sheet with its triangles
// shuffled so that the input order is cache-hostile, as an unprocessed export would be.
constexpr u32 GridQuads = 224;

// One source for both the engine meshes and the peers, so each pair of benchmarks works on the
// same triangles in the same order. Indices hold three entries per triangle.
struct TestMesh
{
	std::vector<video::S3DVertex> Vertices;
	std::vector<u32> Indices;
};

// Built on the first call and kept for the whole run as a const function-local static, so the
// benchmarks share it and have to copy whatever they want to change.
const TestMesh& testMesh()
{
	static const TestMesh mesh = [] {
		TestMesh m;
		const u32 n = GridQuads;
		// Both loops include n, because 224 quads need 225 vertices a side, and 225 x 225 gives
		// the 50625 vertices.
		for (u32 y = 0; y <= n; ++y)
			for (u32 x = 0; x <= n; ++x)
				m.Vertices.push_back(video::S3DVertex(f32(x), std::sin(x * 0.1f) * std::cos(y * 0.13f) * 4.f, f32(y), 0,
					1, 0, video::SColor(0xFFFFFFFF), f32(x) / n, f32(y) / n));
		std::vector<std::array<u32, 3>> tris;
		for (u32 y = 0; y < n; ++y)
			for (u32 x = 0; x < n; ++x)
			{
				// c is the quad's corner at (x, y), and a row holds n + 1 = 225 vertices, so c + n
				// + 1 is the same column one row on. Quad (0, 0) gives the triangles 0, 225, 1 and
				// 1, 225, 226, which share the edge from 1 to 225.
				const u32 c = y * (n + 1) + x;
				tris.push_back({c, c + n + 1, c + 1});
				tris.push_back({c + 1, c + n + 1, c + n + 2});
			}
		// The constant seed repeats the same random sequence on each run. Whole triangles are
		// shuffled, not single indices, so the surface and the winding stay as they were.
		std::mt19937 rng(12345);
		std::shuffle(tris.begin(), tris.end(), rng);
		for (const auto& t : tris)
			m.Indices.insert(m.Indices.end(), t.begin(), t.end());
		return m;
	}();
	return mesh;
}

// Copies the test mesh into a one-buffer engine mesh with vertex type T, which must be
// constructible from S3DVertex. The caller owns the result and has to drop it.
template <class T>
scene::SMesh* engineMesh()
{
	const TestMesh& src = testMesh();
	scene::CMeshBuffer<T>* b = new scene::CMeshBuffer<T>;
	for (const video::S3DVertex& v : src.Vertices)
		b->Vertices.pushBack(T(v));
	// The narrowing loses nothing as long as the grid has at most 65536 vertices: the highest
	// index here is 50624. GridQuads = 256 would give 66049 vertices and wrap the indices.
	for (u32 i : src.Indices)
		b->Indices.pushBack(static_cast<u16>(i));
	b->recalculateBoundingBox();
	scene::SMesh* m = new scene::SMesh;
	m->addMeshBuffer(b);
	b->drop();
	m->recalculateBoundingBox();
	return m;
}

// Returns a copy widened to u32, so the list outlives the mesh it came from and fits the
// statistics call.
std::vector<u32> indicesOf(const scene::IMeshBuffer* b)
{
	return std::vector<u32>(b->getIndices(), b->getIndices() + b->getIndexCount());
}

// The ratio is vertices transformed per triangle, for simulated caches of 16 and 32 entries. It is
// 3 when no corner is ever reused. On this mesh it can't fall below 50625 / 100352, about 0.504,
// since each vertex is transformed at least once. vertexCount must exceed every index in the list.
void reportCache(benchmark::State& state, const std::vector<u32>& indices, size_t vertexCount)
{
	for (unsigned cache : {16u, 32u})
	{
		const meshopt_VertexCacheStatistics s =
			meshopt_analyzeVertexCache(indices.data(), indices.size(), vertexCount, cache, 0, 0);
		state.counters[cache == 16 ? "ACMR16" : "ACMR32"] = s.acmr;
	}
}

// --- vertex-cache reordering ---------------------------------------------------------------------

void BM_Input_CacheMissRatio(benchmark::State& state)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(testMesh().Indices.data());
	// These ratios of the shuffled order are the baseline for the reordered results.
	reportCache(state, testMesh().Indices, testMesh().Vertices.size());
}

void BM_Forsyth_Qelvanta(benchmark::State& state)
{
	scene::SMesh* mesh = engineMesh<video::S3DVertex>();
	scene::IMeshManipulator* manip = scene::createMeshManipulator();
	std::vector<u32> result;
	u32 vertexCount = 0;
	for (auto _ : state)
	{
		scene::IMesh* out = manip->createForsythOptimizedMesh(mesh);
		// Copying the indices and freeing the mesh are kept off the clock. The count is read from
		// the result too, because the optimised buffer need not have as many vertices as the
		// input.
		state.PauseTiming();
		result = indicesOf(out->getMeshBuffer(0));
		vertexCount = out->getMeshBuffer(0)->getVertexCount();
		out->drop();
		state.ResumeTiming();
	}
	reportCache(state, result, vertexCount);
	manip->drop();
	mesh->drop();
}

void BM_Forsyth_Meshoptimizer(benchmark::State& state)
{
	const TestMesh& src = testMesh();
	std::vector<u32> result(src.Indices.size());
	for (auto _ : state)
	{
		// Source and destination are separate, so each iteration starts from the same shuffled
		// order instead of one already optimised.
		meshopt_optimizeVertexCache(result.data(), src.Indices.data(), src.Indices.size(), src.Vertices.size());
		benchmark::ClobberMemory();
	}
	reportCache(state, result, src.Vertices.size());
}

// The whole job the engine does, by meshoptimizer: vertices made unique by value (its remap), the
// index order for the cache, then the vertex buffer renumbered in first-use order.
void BM_ForsythWholeJob_Meshoptimizer(benchmark::State& state)
{
	const TestMesh& src = testMesh();
	const size_t indexCount = src.Indices.size();
	std::vector<u32> remap(src.Vertices.size()), indices(indexCount), ordered(indexCount);
	std::vector<video::S3DVertex> unique, vertices;
	for (auto _ : state)
	{
		// No two grid vertices share a position, so nothing merges here and uniqueCount stays
		// 50625; the step is still timed as part of the job.
		const size_t uniqueCount = meshopt_generateVertexRemap(remap.data(), src.Indices.data(), indexCount,
			src.Vertices.data(), src.Vertices.size(), sizeof(video::S3DVertex));
		unique.resize(uniqueCount);
		meshopt_remapIndexBuffer(indices.data(), src.Indices.data(), indexCount, remap.data());
		meshopt_remapVertexBuffer(unique.data(), src.Vertices.data(), src.Vertices.size(), sizeof(video::S3DVertex),
			remap.data());
		meshopt_optimizeVertexCache(ordered.data(), indices.data(), indexCount, uniqueCount);
		vertices.resize(uniqueCount);
		// Has to follow the cache ordering, because vertices are laid out by first use in the
		// final index order. It also renumbers ordered in place to match the new buffer.
		const size_t fetched = meshopt_optimizeVertexFetch(vertices.data(), ordered.data(), indexCount, unique.data(),
			uniqueCount, sizeof(video::S3DVertex));
		benchmark::DoNotOptimize(fetched);
		benchmark::ClobberMemory();
	}
	reportCache(state, ordered, vertices.size());
}

// --- normals and tangents --------------------------------------------------------------------------

void BM_SmoothNormals_Qelvanta(benchmark::State& state)
{
	scene::SMesh* mesh = engineMesh<video::S3DVertex>();
	scene::IMeshManipulator* manip = scene::createMeshManipulator();
	// The normals are rewritten in the same mesh each time, so no mesh copy enters the timing.
	for (auto _ : state)
		manip->recalculateNormals(mesh, true, false);
	manip->drop();
	mesh->drop();
}

void BM_Tangents_Qelvanta(benchmark::State& state)
{
	// This vertex type has room for the tangents and binormals that the call fills in.
	scene::SMesh* mesh = engineMesh<video::S3DVertexTangents>();
	scene::IMeshManipulator* manip = scene::createMeshManipulator();
	for (auto _ : state)
		manip->recalculateTangents(mesh, true, true, false);
	manip->drop();
	mesh->drop();
}

//! The test mesh as OBJ text, imported once. The post-processing steps below need assimp's
//! "verbose" layout (three vertices per face), so shared vertices are not joined: assimp's
//! smoothing finds the shared corners by position instead.
const aiScene* importToAssimp(Assimp::Importer& importer)
{
	const TestMesh& src = testMesh();
	std::string obj;
	for (const video::S3DVertex& v : src.Vertices)
		obj += "v " + std::to_string(v.Pos.X) + " " + std::to_string(v.Pos.Y) + " " + std::to_string(v.Pos.Z) + "\nvt " +
			std::to_string(v.TCoords.X) + " " + std::to_string(v.TCoords.Y) + "\n";
	for (size_t i = 0; i < src.Indices.size(); i += 3)
	{
		obj += "f";
		for (size_t k = 0; k < 3; ++k)
		{
			// OBJ counts from 1, and each vertex wrote one v and one vt line, so one number serves
			// both. Triangle 0, 225, 1 becomes "f 1/1 226/226 2/2".
			const std::string n = std::to_string(src.Indices[i + k] + 1);
			obj += " " + n + "/" + n;
		}
		obj += "\n";
	}
	// The importer owns the returned scene, so it must outlive any use of it. The result is null
	// if the import fails.
	return importer.ReadFileFromMemory(obj.data(), obj.size(), 0, "obj");
}

void BM_SmoothNormals_Assimp(benchmark::State& state)
{
	Assimp::Importer importer;
	if (!importToAssimp(importer))
	{
		state.SkipWithError("assimp import failed");
		return;
	}
	for (auto _ : state)
	{
		// Without the force flag the step would skip meshes that already have normals, and
		// iterations after the first would measure almost nothing.
		if (!importer.ApplyPostProcessing(aiProcess_GenSmoothNormals | aiProcess_ForceGenNormals))
		{
			state.SkipWithError(importer.GetErrorString());
			break;
		}
	}
}

void BM_Tangents_Assimp(benchmark::State& state)
{
	Assimp::Importer importer;
	const aiScene* scene = importToAssimp(importer);
	if (!scene)
	{
		state.SkipWithError("assimp import failed");
		return;
	}
	// Tangents are derived from normals and texture coordinates, and the OBJ text carries no
	// normals, so they are generated once before timing.
	if (!importer.ApplyPostProcessing(aiProcess_GenSmoothNormals))
	{
		state.SkipWithError(importer.GetErrorString());
		return;
	}
	aiMesh* mesh = scene->mMeshes[0];
	for (auto _ : state)
	{
		state.PauseTiming();
		// the step only fills missing tangents
		delete[] mesh->mTangents;
		delete[] mesh->mBitangents;
		// Null pointers make the step compute again, and keep the importer from freeing the old
		// arrays a second time when it destroys the scene.
		mesh->mTangents = nullptr;
		mesh->mBitangents = nullptr;
		state.ResumeTiming();
		if (!importer.ApplyPostProcessing(aiProcess_CalcTangentSpace))
		{
			state.SkipWithError(importer.GetErrorString());
			break;
		}
	}
}

} // end anonymous namespace

// Only the counters matter in this row, so one pass is enough.
BENCHMARK(BM_Input_CacheMissRatio)->Iterations(1);
BENCHMARK(BM_Forsyth_Qelvanta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Forsyth_Meshoptimizer)->Unit(benchmark::kMillisecond);
// This is the row to set beside BM_Forsyth_Qelvanta; the one above times the index ordering alone.
BENCHMARK(BM_ForsythWholeJob_Meshoptimizer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmoothNormals_Qelvanta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmoothNormals_Assimp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tangents_Qelvanta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tangents_Assimp)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
