// Fuzz harness of the MY3D reader: a mesh that comes back must index only its own vertices and is
// written again by the Collada writer into a bounded memory file.
#include "meshFormatFuzz.h"
#include "scene/formats/CMY3DMeshFileLoader.h"

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static fuzz::SMeshWorld world;
	static scene::CMY3DMeshFileLoader* loader = new scene::CMY3DMeshFileLoader(world.SceneManager);
	static scene::IMeshWriter* writer = world.SceneManager->createMeshWriter(scene::makeMeshWriterType('c', 'o', 'l', 'l'));
	return fuzz::fuzzMeshFormat(world, loader, writer, {0}, "fuzz.my3d", data, size);
}
