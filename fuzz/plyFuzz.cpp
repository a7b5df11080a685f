// Fuzz harness of the PLY reader, followed by the PLY writer.
#include "meshFormatFuzz.h"
#include "scene/formats/CPLYMeshFileLoader.h"
#include "scene/formats/CPLYMeshWriter.h"

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static fuzz::SMeshWorld world;
	static scene::CPLYMeshFileLoader* loader = new scene::CPLYMeshFileLoader(world.SceneManager);
	static scene::CPLYMeshWriter* writer = new scene::CPLYMeshWriter();
	return fuzz::fuzzMeshFormat(world, loader, writer, {0}, "fuzz.ply", data, size);
}
