// Fuzz harness of the STL reader, followed by the STL writer in text and binary form.
#include "meshFormatFuzz.h"
#include "scene/formats/CSTLMeshFileLoader.h"
#include "scene/formats/CSTLMeshWriter.h"

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static fuzz::SMeshWorld world;
	static scene::CSTLMeshFileLoader* loader = new scene::CSTLMeshFileLoader();
	static scene::CSTLMeshWriter* writer = new scene::CSTLMeshWriter(world.SceneManager);
	return fuzz::fuzzMeshFormat(world, loader, writer, {0, scene::CSTLMeshWriter::WriteBinary}, "fuzz.stl", data, size);
}
