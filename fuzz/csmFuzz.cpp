// Fuzz harness of the CSM reader: a mesh that comes back must index only its own vertices and is
// written again by the Collada writer into a bounded memory file.
#include "meshFormatFuzz.h"
#include "scene/formats/CCSMMeshFileLoader.h"

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static fuzz::SMeshWorld world;
	static scene::CCSMMeshFileLoader* loader = new scene::CCSMMeshFileLoader(world.SceneManager);
	static scene::IMeshWriter* writer = world.SceneManager->createMeshWriter(scene::makeMeshWriterType('c', 'o', 'l', 'l'));
	return fuzz::fuzzMeshFormat(world, loader, writer, {0}, "fuzz.csm", data, size);
}
