// Fuzz harness of the X reader: a mesh that loads must index only its own vertices, and is posed
// and skinned once.
#include "fuzzInput.h"
#include "meshIndexCheck.h"
#include "scene/ISkinnedMesh.h"
#include "scene/formats/CXMeshFileLoader.h"

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static fuzz::SMeshWorld* world = new fuzz::SMeshWorld();
	static scene::CXMeshFileLoader* loader = new scene::CXMeshFileLoader(world->SceneManager, world->FileSystem);
	io::IReadFile* file = fuzz::openInput(data, size, "fuzz.x");
	if (scene::IAnimatedMesh* mesh = loader->createMesh(file))
	{
		scene::ISkinnedMesh* skinned = static_cast<scene::ISkinnedMesh*>(mesh);
		fuzz::abortOnForeignIndex(skinned);
		skinned->animateMesh(1.f, 1.f);
		skinned->skinMesh();
		mesh->drop();
	}
	file->drop();
	return 0;
}
