// Fuzz harness of the DMF reader: a mesh that comes back must index only its own vertices and is
// written again by the Collada writer into a bounded memory file.
#include "meshFormatFuzz.h"
#include "scene/formats/CDMFMeshFileLoader.h"

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static fuzz::SMeshWorld world;
	static scene::CDMFMeshFileLoader* loader = new scene::CDMFMeshFileLoader(world.SceneManager);
	static scene::IMeshWriter* writer = world.SceneManager->createMeshWriter(scene::makeMeshWriterType('c', 'o', 'l', 'l'));
	return fuzz::fuzzMeshFormat(world, loader, writer, {0}, "fuzz.dmf", data, size);
}
