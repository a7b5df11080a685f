// Loading a generated 1,000,000-triangle OBJ text (positions, texture coordinates and normals
// on every corner) from memory: the engine's reader, which builds indexed vertex buffers,
// against tinyobjloader (index lists, triangulating) and assimp (triangulating and joining
// identical vertices, the same result as the engine's).
#include "device/qelServices.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "scene/IAnimatedMesh.h"
#include "scene/IMesh.h"
#include "scene/IMeshBuffer.h"
#include "scene/ISceneManager.h"
#include "scene/formats/COBJMeshFileLoader.h"
#include "video/IVideoDriver.h"
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <tiny_obj_loader.h>
#include <charconv>
#include <cmath>
#include <string>

using namespace qel;

namespace
{

// 708 x 707 quads of a wavy sheet, each as two triangle faces: 1,001,112 triangles.
constexpr u32 QuadsX = 708;
// The sheet has 709 x 708 = 501,972 vertices.
constexpr u32 QuadsY = 707;

// Writes six decimals. to_chars adds no terminator, so the end comes from r.ptr. The result code
// is not examined, so the value has to fit 32 characters; the largest here, about 70.8, takes
// nine.
void appendNumber(std::string& out, f32 value)
{
	char digits[32];
	const auto r = std::to_chars(digits, digits + sizeof(digits), value, std::chars_format::fixed, 6);
	out.append(digits, r.ptr);
}

void appendIndex(std::string& out, u32 value)
{
	char digits[16];
	const auto r = std::to_chars(digits, digits + sizeof(digits), value);
	out.append(digits, r.ptr);
}

// The text is made on the first call, ahead of the timing loops, and all three loaders get the
// same characters.
const std::string& objText()
{
	static const std::string text = [] {
		std::string s;
		// Reserves 125,829,120 characters at once, to spare repeated copying while the text grows.
		s.reserve(120u << 20);
		// Vertices go row by row, with a v, vt and vn line for each. The three lists stay in step,
		// so a single index names a vertex in each of them.
		for (u32 y = 0; y <= QuadsY; ++y)
			for (u32 x = 0; x <= QuadsX; ++x)
			{
				s += "v ";
				appendNumber(s, f32(x) * 0.1f);
				s += ' ';
				appendNumber(s, std::sin(x * 0.05f) * std::cos(y * 0.07f));
				s += ' ';
				appendNumber(s, f32(y) * 0.1f);
				s += "\nvt ";
				appendNumber(s, f32(x) / QuadsX);
				s += ' ';
				appendNumber(s, f32(y) / QuadsY);
				s += "\nvn ";
				appendNumber(s, std::cos(x * 0.05f) * 0.1f);
				s += " 0.990000 ";
				appendNumber(s, std::sin(y * 0.07f) * 0.1f);
				s += '\n';
			}
		// Takes a zero-based index and writes it one higher, three times: corner(0) gives "
		// 1/1/1".
		auto corner = [&s](u32 i) {
			s += ' ';
			for (u32 k = 0; k < 3; ++k)
			{
				if (k)
					s += '/';
				appendIndex(s, i + 1);
			}
		};
		s += "g sheet\n";
		for (u32 y = 0; y < QuadsY; ++y)
			for (u32 x = 0; x < QuadsX; ++x)
			{
				// A row has QuadsX + 1 = 709 vertices. For x = 0, y = 1, c is 709 and the
				// triangles are 709, 710, 1419 and 709, 1419, 1418 before the shift to one-based
				// numbers.
				const u32 c = y * (QuadsX + 1) + x;
				s += 'f';
				corner(c);
				corner(c + 1);
				corner(c + QuadsX + 2);
				s += "\nf";
				corner(c);
				corner(c + QuadsX + 2);
				corner(c + QuadsX + 1);
				s += '\n';
			}
		return s;
	}();
	return text;
}

void BM_EngineObj(benchmark::State& state)
{
	const std::string& text = objText();
	io::IFileSystem* fs = io::createFileSystem();
	video::IVideoDriver* driver = video::createNullDriver(fs, core::dimension2du(8, 8));
	scene::ISceneManager* smgr = scene::createSceneManager(driver, fs, 0, 0);
	scene::COBJMeshFileLoader loader(smgr, fs);
	u64 triangles = 0;
	for (auto _ : state)
	{
		io::IReadFile* file = fs->openMemoryReadFile(text.data(), static_cast<long>(text.size()), "bench.obj");
		scene::IAnimatedMesh* mesh = loader.createMesh(file);
		// Reset in each pass, so the counter shows the triangles of one load instead of a running
		// sum. It should read 1,001,112 for each loader, a check that the whole text was
		// understood.
		triangles = 0;
		for (u32 i = 0; i < mesh->getMesh(0)->getMeshBufferCount(); ++i)
			triangles += mesh->getMesh(0)->getMeshBuffer(i)->getIndexCount() / 3;
		// Freeing the mesh is part of the measured time, as it is for the peers, whose reader and
		// importer are destroyed at the end of each pass.
		mesh->drop();
		file->drop();
	}
	state.counters["triangles"] = static_cast<double>(triangles);
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
	smgr->drop();
	driver->drop();
	fs->drop();
}

void BM_TinyObjLoader(benchmark::State& state)
{
	const std::string& text = objText();
	u64 triangles = 0;
	for (auto _ : state)
	{
		tinyobj::ObjReader reader;
		tinyobj::ObjReaderConfig config;
		config.triangulate = true;
		if (!reader.ParseFromString(text, "", config))
			state.SkipWithError("tinyobjloader failed");
		triangles = 0;
		for (const auto& shape : reader.GetShapes())
			triangles += shape.mesh.num_face_vertices.size();
		benchmark::DoNotOptimize(reader.GetAttrib().vertices.data());
	}
	state.counters["triangles"] = static_cast<double>(triangles);
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Assimp(benchmark::State& state)
{
	const std::string& text = objText();
	u64 triangles = 0;
	for (auto _ : state)
	{
		Assimp::Importer importer;
		// Memory has no file name to judge by, so the "obj" hint tells assimp which format to
		// expect.
		const aiScene* scene = importer.ReadFileFromMemory(text.data(), text.size(),
			aiProcess_Triangulate | aiProcess_JoinIdenticalVertices, "obj");
		if (!scene)
			state.SkipWithError("assimp failed");
		triangles = 0;
		// The test of scene keeps a failed import from being dereferenced; the count then stays 0.
		for (unsigned i = 0; scene && i < scene->mNumMeshes; ++i)
			triangles += scene->mMeshes[i]->mNumFaces;
	}
	state.counters["triangles"] = static_cast<double>(triangles);
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

} // namespace

// One load is long, so at least two seconds are asked for to average over more passes.
BENCHMARK(BM_EngineObj)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TinyObjLoader)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Assimp)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
