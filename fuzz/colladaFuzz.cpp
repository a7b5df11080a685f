// Fuzz harness of the Collada reader: a mesh that comes back must index only its own vertices,
// survive being posed and skinned, and be written again by the Collada writer into a bounded
// memory file.
#include "fuzzInput.h"
#include "meshFormatFuzz.h"
#include "io/IAttributes.h"
#include "scene/ISceneNode.h"
#include "scene/formats/CColladaMeshFileLoader.h"
#include "scene/formats/CColladaMeshWriter.h"

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static fuzz::SMeshWorld world;
	static scene::CColladaMeshFileLoader* loader = new scene::CColladaMeshFileLoader(world.SceneManager, world.FileSystem);
	static scene::CColladaMeshWriter* writer = new scene::CColladaMeshWriter();
	// Half the inputs also build scene instances.
	world.SceneManager->getParameters()->setAttribute("COLLADA_CreateSceneInstances", size % 2 == 1);
	io::IReadFile* file = fuzz::openInput(data, size, "fuzz.dae");
	scene::IAnimatedMesh* mesh = loader->createMesh(file);
	file->drop();
	world.SceneManager->getRootSceneNode()->removeAll();
	if (!mesh)
		return 0;
	fuzz::poseAndCheck(mesh);
	std::vector<c8> out(1u << 20);
	io::IWriteFile* target = world.FileSystem->openMemoryWriteFile(out.data(), static_cast<long>(out.size()), "out");
	writer->writeMesh(target, mesh->getMesh(0));
	target->drop();
	mesh->drop();
	return 0;
}
