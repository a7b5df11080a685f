// Reading STL and PLY files: the engine's readers against assimp's importers (no post-processing)
// on the same bytes. A 224 x 224 grid from memory: 100352 triangles over 50625 vertices. And a
// scan-like STL of 188,000 facets (a bumpy sphere, unit normals, a header that starts with
// "solid" as many exporters write it) in binary and text, read from files on disk the way a user
// loads them: through the scene manager's getMesh, and through assimp's ReadFile.
#include "device/qelServices.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "scene/IAnimatedMesh.h"
#include "scene/IMeshCache.h"
#include "scene/ISceneManager.h"
#include "scene/formats/CPLYMeshFileLoader.h"
#include "scene/formats/CSTLMeshFileLoader.h"
#include "video/IVideoDriver.h"
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace qel;

namespace
{

constexpr u32 GridQuads = 224;

// An indexed mesh in two flat arrays: vertex v starts at Positions[3 * v], and three entries of
// Triangles make one face. Both counts the writers put into their files are therefore size() / 3.
struct SGrid
{
	std::vector<f32> Positions;
	std::vector<u32> Triangles;
};

// Built on the first call and shared by the STL and PLY writers, so all grid files describe the
// same surface.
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
				// Index of the quad's first corner, with n + 1 = 225 vertices to a row. For x = 1,
				// y = 2 it is 451, and the two triangles are 451, 676, 452 and 452, 676, 677. This
				// winding faces +y, which agrees with the 0, 1, 0 normals the writers store.
				const u32 c = y * (n + 1) + x;
				m.Triangles.insert(m.Triangles.end(), {c, c + n + 1, c + 1, c + 1, c + n + 1, c + n + 2});
			}
		return m;
	}();
	return g;
}

// Appends the value's bytes in the host's order, which has to be little-endian to match what
// binary STL and the PLY header declare. The type of the argument sets the width, so callers cast
// to the exact field type.
template <class T>
void put(std::string& out, T value)
{
	out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// Writes an 80-byte header, a 32-bit count and 50 bytes per facet (12 for the normal, 36 for the
// corners, 2 for the attribute word): 84 + 100352 * 50 = 5,017,684 bytes. Writing field by field
// keeps struct padding out of the records.
std::string binaryStl()
{
	const SGrid& g = grid();
	std::string out(80, ' ');
	put(out, u32(g.Triangles.size() / 3));
	for (size_t t = 0; t < g.Triangles.size(); t += 3)
	{
		for (f32 v : {0.f, 1.f, 0.f})
			put(out, v);
		// STL has no index list, so shared vertices are written out again for each facet: 301,056
		// corners for 50,625 distinct vertices.
		for (size_t k = 0; k < 3; ++k)
			for (size_t c = 0; c < 3; ++c)
				put(out, g.Positions[g.Triangles[t + k] * 3 + c]);
		put(out, u16(0));
	}
	return out;
}

// Shared by both PLY writers, whose bodies must follow this layout exactly: six floats per vertex,
// then per face a uchar count and int indices. A property added here needs a matching value in
// binaryPly and textPly.
std::string plyHeader(const char* format)
{
	const SGrid& g = grid();
	return std::string("ply\nformat ") + format + " 1.0\nelement vertex " + std::to_string(g.Positions.size() / 3)
		+ "\nproperty float x\nproperty float y\nproperty float z\nproperty float nx\nproperty float ny\n"
		  "property float nz\nelement face " + std::to_string(g.Triangles.size() / 3)
		+ "\nproperty list uchar int vertex_indices\nend_header\n";
}

// After the header come 24 bytes per vertex and 13 per face (one count byte, three 32-bit
// indices), with no separators.
std::string binaryPly()
{
	const SGrid& g = grid();
	std::string out = plyHeader("binary_little_endian");
	for (size_t v = 0; v < g.Positions.size(); v += 3)
		for (f32 f : {g.Positions[v], g.Positions[v + 1], g.Positions[v + 2], 0.f, 1.f, 0.f})
			put(out, f);
	for (size_t t = 0; t < g.Triangles.size(); t += 3)
	{
		put(out, u8(3));
		for (size_t k = 0; k < 3; ++k)
			put(out, s32(g.Triangles[t + k]));
	}
	return out;
}

// std::to_string prints six decimals, so the coordinates are rounded and differ slightly from
// those in binaryPly.
std::string textPly()
{
	const SGrid& g = grid();
	std::string out = plyHeader("ascii");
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
	// Members are initialised in declaration order, and each one needs those before it: the driver
	// takes FileSystem, the scene manager takes both. Reordering the fields would pass on
	// uninitialised pointers.
	SWorld()
		: FileSystem(io::createFileSystem()), Driver(video::createNullDriver(FileSystem, core::dimension2du(8, 8))),
		  SceneManager(scene::createSceneManager(Driver, FileSystem, 0, 0))
	{
	}
	~SWorld()
	{
		// Released in the reverse order of creation, users before what they use.
		SceneManager->drop();
		Driver->drop();
		FileSystem->drop();
	}
	io::IFileSystem* FileSystem;
	video::IVideoDriver* Driver;
	scene::ISceneManager* SceneManager;
};

// Times opening the memory file, parsing and releasing the mesh; the world and the loader are set
// up outside the loop. One loader object serves all iterations.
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
	// Throughput counts input file bytes, so rates of text and binary files aren't directly
	// comparable; time per iteration is.
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void readWithAssimp(benchmark::State& state, const std::string& bytes, const char* hint)
{
	for (auto _ : state)
	{
		// The importer owns the scene it returns, so a new one per iteration frees the previous
		// mesh and puts that cost inside the timing, as the drop() does on the engine's side.
		Assimp::Importer importer;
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
	// Declared before the loader so that the scene manager outlives it. readWithEngine makes a
	// separate world for its file system.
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

// 188,000 facets over a bumpy sphere: 470 rings of 200 quads, corners in no shared order.
struct SScanFacet
{
	f32 Normal[3];
	f32 Corner[3][3];
};

const std::vector<SScanFacet>& scanFacets()
{
	static const std::vector<SScanFacet> facets = [] {
		std::vector<SScanFacet> out;
		const u32 rings = 470, segments = 200;
		// Ring r runs from pole to pole and segment s around the axis, with a radius between 49.2
		// and 50.8. Segment 200 is computed afresh instead of wrapping to 0, so corners along the
		// seam may differ in the last bits.
		auto point = [](u32 r, u32 s, f32* p) {
			const f32 theta = 3.14159265f * (f32)r / 470.f, phi = 6.2831853f * (f32)s / 200.f;
			const f32 radius = 50.f + 0.8f * std::sin(theta * 37.f) * std::cos(phi * 23.f);
			p[0] = radius * std::sin(theta) * std::cos(phi);
			p[1] = radius * std::cos(theta);
			p[2] = radius * std::sin(theta) * std::sin(phi);
		};
		for (u32 r = 0; r < rings; ++r)
			for (u32 s = 0; s < segments; ++s)
				for (u32 half = 0; half < 2; ++half)
				{
					// Quad (r, s) .. (r + 1, s + 1) as two triangles.
					SScanFacet f;
					// Half 0 gives (r, s), (r + 1, s), (r + 1, s + 1); half 1 gives (r, s), (r +
					// 1, s + 1), (r, s + 1). The two share the quad's diagonal.
					point(r, s, f.Corner[0]);
					point(r + 1, s + half, f.Corner[1]);
					point(r + 1 - half, s + 1, f.Corner[2]);
					const f32 a[3] = {f.Corner[1][0] - f.Corner[0][0], f.Corner[1][1] - f.Corner[0][1],
						f.Corner[1][2] - f.Corner[0][2]};
					const f32 b[3] = {f.Corner[2][0] - f.Corner[0][0], f.Corner[2][1] - f.Corner[0][1],
						f.Corner[2][2] - f.Corner[0][2]};
					f32 n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
					const f32 len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
					// On ring 0 the half 1 triangle has two corners at the pole, so its cross
					// product is zero; the test writes a zero normal there instead of dividing by
					// zero.
					for (u32 k = 0; k < 3; ++k)
						f.Normal[k] = len > 0 ? n[k] / len : 0.f;
					out.push_back(f);
				}
		return out;
	}();
	return facets;
}

// The scan written once into a folder of the benchmark's own, removed at exit.
struct SScanFiles
{
	SScanFiles()
	{
		const char* tmp = std::getenv("TMPDIR");
		std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qel-stlbench-XXXXXX";
		// mkdtemp replaces the X's in the string itself, so pattern then holds the real folder
		// name. On failure Folder stays empty and the destructor removes nothing.
		if (!mkdtemp(&pattern[0]))
			return;
		Folder = pattern;
		const std::vector<SScanFacet>& facets = scanFacets();
		// A reader that looks no further than the first word would take this binary file for text.
		// The header is padded to exactly 80 bytes, since the facet count must follow at that
		// offset.
		std::string binary = "solid scan exported by a scanner";
		binary.resize(80, ' ');
		put(binary, u32(facets.size()));
		std::string text = "solid scan\n";
		// The longest line printed into it, the facet normal with "outer loop", takes at most 72
		// characters for finite values.
		char line[160];
		for (const SScanFacet& f : facets)
		{
			for (f32 v : f.Normal)
				put(binary, v);
			for (const auto& c : f.Corner)
				for (f32 v : c)
					put(binary, v);
			put(binary, u16(0));
			std::snprintf(line, sizeof(line), "  facet normal %e %e %e\n    outer loop\n", f.Normal[0], f.Normal[1],
				f.Normal[2]);
			text += line;
			for (const auto& c : f.Corner)
			{
				std::snprintf(line, sizeof(line), "      vertex %e %e %e\n", c[0], c[1], c[2]);
				text += line;
			}
			text += "    endloop\n  endfacet\n";
		}
		text += "endsolid scan\n";
		// The assignment stores the path for the benchmarks, and the temporary stream is flushed
		// and closed at the end of the statement, before anything reads the file.
		std::ofstream(Binary = Folder + "/scan-binary.stl", std::ios::binary) << binary;
		std::ofstream(Text = Folder + "/scan-text.stl", std::ios::binary) << text;
	}
	~SScanFiles()
	{
		if (!Folder.empty())
			std::filesystem::remove_all(Folder);
	}
	std::string Folder, Binary, Text;
};

const SScanFiles& scanFiles()
{
	// Created when a scan benchmark first asks for a name, which happens before its timed loop;
	// the destructor deletes the folder at normal program exit.
	static const SScanFiles files;
	return files;
}

void loadScanWithEngine(benchmark::State& state, const std::string& name)
{
	SWorld world;
	for (auto _ : state)
	{
		scene::IAnimatedMesh* mesh = world.SceneManager->getMesh(name.c_str());
		if (!mesh)
		{
			state.SkipWithError("the engine refused the file");
			break;
		}
		benchmark::DoNotOptimize(mesh);
		// Takes the mesh out of the cache so that the next getMesh has to load the file again
		// instead of finding it there.
		world.SceneManager->getMeshCache()->removeMesh(mesh);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(name)));
}

void loadScanWithAssimp(benchmark::State& state, const std::string& name)
{
	for (auto _ : state)
	{
		// A new importer per iteration keeps no scene from the last one, the counterpart of
		// emptying the engine's cache.
		Assimp::Importer importer;
		const aiScene* scene = importer.ReadFile(name, 0);
		if (!scene)
			state.SkipWithError("assimp refused the file");
		benchmark::DoNotOptimize(scene);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(name)));
}

void BM_QelScanSTLBinaryFromDisk(benchmark::State& state)
{
	loadScanWithEngine(state, scanFiles().Binary);
}

void BM_AssimpScanSTLBinaryFromDisk(benchmark::State& state)
{
	loadScanWithAssimp(state, scanFiles().Binary);
}

void BM_QelScanSTLTextFromDisk(benchmark::State& state)
{
	loadScanWithEngine(state, scanFiles().Text);
}

void BM_AssimpScanSTLTextFromDisk(benchmark::State& state)
{
	loadScanWithAssimp(state, scanFiles().Text);
}

} // namespace

BENCHMARK(BM_QelSTLBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpSTLBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QelPLYBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpPLYBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QelPLYText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpPLYText)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_QelScanSTLBinaryFromDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpScanSTLBinaryFromDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QelScanSTLTextFromDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpScanSTLTextFromDisk)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
