// Reading STL and PLY files from memory: the engine's readers against assimp's importers (no
// post-processing) on the same bytes. A 224 x 224 grid: 100352 triangles over 50625 vertices.
#include "device/qelServices.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "scene/IAnimatedMesh.h"
#include "scene/ISceneManager.h"
#include "scene/formats/CPLYMeshFileLoader.h"
#include "scene/formats/CSTLMeshFileLoader.h"
#include "video/IVideoDriver.h"
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace qel;

namespace
{

constexpr u32 GridQuads = 224;

struct SGrid
{
	// Three floats per vertex, row by row, so vertex i starts at element 3 * i.
	std::vector<f32> Positions;
	// Three vertex numbers per triangle. They count vertices, not floats, so a reader of Positions
	// multiplies them by 3.
	std::vector<u32> Triangles;
};

// Built on the first call and kept for the whole run, so the STL and PLY writers describe the same
// surface.
const SGrid& grid()
{
	static const SGrid g = [] {
		SGrid m;
		const u32 n = GridQuads;
		for (u32 y = 0; y <= n; ++y)
			for (u32 x = 0; x <= n; ++x)
				m.Positions.insert(m.Positions.end(), {f32(x), std::sin(x * 0.1f) * std::cos(y * 0.13f) * 4.f, f32(y)});
		for (u32 y = 0; y < n; ++y)
			for (u32 x = 0; x < n; ++x)
			{
				// A row holds n + 1 = 225 vertices, so the vertex one row further is c + 225. Quad
				// x = 1, y = 1 has c = 226 and gives the triangles 226, 451, 227 and 227, 451,
				// 452. Both wind so that the right-hand rule points to +y, in line with the
				// normals the writers store.
				const u32 c = y * (n + 1) + x;
				m.Triangles.insert(m.Triangles.end(), {c, c + n + 1, c + 1, c + 1, c + n + 1, c + n + 2});
			}
		return m;
	}();
	return g;
}

// Appends the value's bytes as they lie in memory, so the host has to be little-endian to match
// the formats written here. The type of the argument sets the field width in the file, which is
// why callers cast to u8, u16, u32 or s32.
template <class T>
void put(std::string& out, T value)
{
	out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

std::string binaryStl()
{
	const SGrid& g = grid();
	// The 80-byte header of binary STL. Spaces keep it from starting with "solid", the word that
	// opens a text STL.
	std::string out(80, ' ');
	put(out, u32(g.Triangles.size() / 3));
	for (size_t t = 0; t < g.Triangles.size(); t += 3)
	{
		// Every facet gets the same up normal; it is not worked out from the sloping triangle.
		for (f32 v : {0.f, 1.f, 0.f})
			put(out, v);
		// STL has no index list, so shared vertices are written again for each triangle: 301056
		// corners instead of 50625 vertices.
		for (size_t k = 0; k < 3; ++k)
			for (size_t c = 0; c < 3; ++c)
				put(out, g.Positions[g.Triangles[t + k] * 3 + c]);
		// The attribute field closes a record of 12 + 36 + 2 = 50 bytes, which makes the file 84 +
		// 50 * 100352 = 5017684 bytes long.
		put(out, u16(0));
	}
	return out;
}

// The properties declared here fix the layout of both PLY bodies: six floats per vertex, then per
// face a one-byte count and 4-byte indices. A change here needs the same change in binaryPly and
// textPly.
std::string plyHeader(const char* format)
{
	const SGrid& g = grid();
	return std::string("ply\nformat ") + format + " 1.0\nelement vertex " + std::to_string(g.Positions.size() / 3)
		+ "\nproperty float x\nproperty float y\nproperty float z\nproperty float nx\nproperty float ny\n"
		  "property float nz\nelement face " + std::to_string(g.Triangles.size() / 3)
		+ "\nproperty list uchar int vertex_indices\nend_header\n";
}

std::string binaryPly()
{
	const SGrid& g = grid();
	std::string out = plyHeader("binary_little_endian");
	// 24 bytes per vertex, position before normal as in the header.
	for (size_t v = 0; v < g.Positions.size(); v += 3)
		for (f32 f : {g.Positions[v], g.Positions[v + 1], g.Positions[v + 2], 0.f, 1.f, 0.f})
			put(out, f);
	for (size_t t = 0; t < g.Triangles.size(); t += 3)
	{
		// The list length comes before the indices, so a face takes 1 + 3 * 4 = 13 bytes.
		put(out, u8(3));
		for (size_t k = 0; k < 3; ++k)
			put(out, s32(g.Triangles[t + k]));
	}
	return out;
}

std::string textPly()
{
	const SGrid& g = grid();
	std::string out = plyHeader("ascii");
	// std::to_string writes six decimals, so 1 becomes "1.000000" and the heights are rounded
	// compared with the binary file.
	for (size_t v = 0; v < g.Positions.size(); v += 3)
		out += std::to_string(g.Positions[v]) + " " + std::to_string(g.Positions[v + 1]) + " "
			+ std::to_string(g.Positions[v + 2]) + " 0 1 0\n";
	for (size_t t = 0; t < g.Triangles.size(); t += 3)
		out += "3 " + std::to_string(g.Triangles[t]) + " " + std::to_string(g.Triangles[t + 1]) + " "
			+ std::to_string(g.Triangles[t + 2]) + "\n";
	return out;
}

struct SWorld
{
	SWorld()
		: FileSystem(io::createFileSystem()), Driver(video::createNullDriver(FileSystem, core::dimension2du(8, 8))),
		  SceneManager(scene::createSceneManager(Driver, FileSystem, 0, 0))
	{
	}
	~SWorld()
	{
		// Released in the reverse order of creation, because the scene manager was made from the
		// driver and the driver from the file system.
		SceneManager->drop();
		Driver->drop();
		FileSystem->drop();
	}
	// Members are initialised in the order declared here, whatever the constructor's list says.
	// FileSystem has to stay first and Driver second, since each is an argument for what follows.
	io::IFileSystem* FileSystem;
	video::IVideoDriver* Driver;
	scene::ISceneManager* SceneManager;
};

// The loader and the bytes stay the caller's. The timed part covers wrapping the bytes in a file,
// loading, and releasing both mesh and file.
void readWithEngine(benchmark::State& state, scene::IMeshLoader* loader, const std::string& bytes, const char* name)
{
	SWorld world;
	for (auto _ : state)
	{
		io::IReadFile* file = world.FileSystem->openMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), name);
		scene::IAnimatedMesh* mesh = loader->createMesh(file);
		benchmark::DoNotOptimize(mesh);
		if (mesh)
			mesh->drop();
		file->drop();
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void readWithAssimp(benchmark::State& state, const std::string& bytes, const char* hint)
{
	for (auto _ : state)
	{
		// A new importer per iteration. It owns the scene, so its destructor frees the scene
		// inside the timed part, as the engine's loop does with mesh->drop().
		Assimp::Importer importer;
		// The 0 asks for no post-processing steps. The hint stands in for the file extension,
		// which a memory block lacks.
		const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), 0, hint);
		if (!scene)
			state.SkipWithError("assimp refused the file");
		benchmark::DoNotOptimize(scene);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_QelSTLBinary(benchmark::State& state)
{
	// The library may call a benchmark function several times while it settles the iteration
	// count; the static keeps the file from being generated again.
	static const std::string bytes = binaryStl();
	scene::CSTLMeshFileLoader loader;
	readWithEngine(state, &loader, bytes, "grid.stl");
}

void BM_AssimpSTLBinary(benchmark::State& state)
{
	static const std::string bytes = binaryStl();
	readWithAssimp(state, bytes, "stl");
}

void BM_QelPLYBinary(benchmark::State& state)
{
	static const std::string bytes = binaryPly();
	// Declared before the loader so that it is destroyed after it: the loader is given this scene
	// manager. The file system used for reading comes from a second SWorld inside readWithEngine.
	SWorld world;
	scene::CPLYMeshFileLoader loader(world.SceneManager);
	readWithEngine(state, &loader, bytes, "grid.ply");
}

void BM_AssimpPLYBinary(benchmark::State& state)
{
	static const std::string bytes = binaryPly();
	readWithAssimp(state, bytes, "ply");
}

void BM_QelPLYText(benchmark::State& state)
{
	static const std::string bytes = textPly();
	SWorld world;
	scene::CPLYMeshFileLoader loader(world.SceneManager);
	readWithEngine(state, &loader, bytes, "grid.ply");
}

void BM_AssimpPLYText(benchmark::State& state)
{
	static const std::string bytes = textPly();
	readWithAssimp(state, bytes, "ply");
}

} // namespace

BENCHMARK(BM_QelSTLBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpSTLBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QelPLYBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpPLYBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QelPLYText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpPLYText)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
