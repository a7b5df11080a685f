// Fuzz harness of the Quake 3 level reader: a level that loads must index only its own vertices
// in every mesh and model mesh, also those its entities name. The same bytes are also read as a
// stand-alone shader script, a configuration script and a parameter record.
#include "fuzzInput.h"
#include "meshIndexCheck.h"
#include "scene/IQ3LevelMesh.h"
#include "scene/formats/CBSPMeshFileLoader.h"

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static fuzz::SMeshWorld* world = new fuzz::SMeshWorld();
	static scene::CBSPMeshFileLoader* loader = new scene::CBSPMeshFileLoader(world->FileSystem, world->SceneManager);
	io::IReadFile* file = fuzz::openInput(data, size, "fuzz.bsp");
	if (scene::IAnimatedMesh* mesh = loader->createMesh(file))
	{
		scene::IQ3LevelMesh* level = static_cast<scene::IQ3LevelMesh*>(mesh);
		for (s32 i = 0; i < scene::Q3MeshCount; ++i)
			fuzz::abortOnForeignIndex(level->getMesh(i));
		for (u32 i = 0; i <= level->getModelCount(); ++i)
			fuzz::abortOnForeignIndex(level->getModelMesh(i));
		for (u32 i = 0; i < level->getEntities().size(); ++i)
			fuzz::abortOnForeignIndex(level->getModelMesh(level->getEntities()[i]));
		mesh->drop();
	}
	file->drop();
	for (const char* name : {"fuzz.shader", "fuzz.cfg"})
	{
		file = fuzz::openInput(data, size, name);
		if (scene::IAnimatedMesh* mesh = loader->createMesh(file))
			mesh->drop();
		file->drop();
	}
	// A parameter record read raw, used for one level, then the defaults again.
	file = fuzz::openInput(data, size, "levelparameter.cfg");
	loader->createMesh(file);
	file->drop();
	file = fuzz::openInput(data, size, "fuzz.bsp");
	if (scene::IAnimatedMesh* mesh = loader->createMesh(file))
		mesh->drop();
	file->drop();
	loader->getParameters() = scene::SQ3LevelParameters();
	// Light maps become driver textures named after the file; they go with each input.
	world->Driver->removeAllTextures();
	return 0;
}
