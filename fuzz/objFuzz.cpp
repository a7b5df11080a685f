// Fuzz harness of the OBJ reader. The input up to the first zero byte is the OBJ text, the rest
// is written as the material library "fuzz.mtl" that an OBJ text can name with "mtllib fuzz.mtl".
// The library lives in a private temporary folder of the harness, mounted once it holds the file.
#include "fuzzInput.h"
#include "device/qelServices.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "scene/IAnimatedMesh.h"
#include "scene/IMesh.h"
#include "scene/IMeshBuffer.h"
#include "scene/ISceneManager.h"
#include "scene/formats/COBJMeshFileLoader.h"
#include "video/IVideoDriver.h"

#include <cstddef>
#include <cstdint>
#include "support/tempFolder.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

using namespace qel;

namespace
{

struct SWorld
{
	SWorld()
	{
		FileSystem = io::createFileSystem();
		// The folder is listed when it is mounted, so the library exists before; the current
		// directory stays, as libFuzzer reads its corpus relative to it.
		std::ofstream(Folder / "fuzz.mtl");
		FileSystem->mountFolder(Folder.Path.c_str());
		Driver = video::createNullDriver(FileSystem, core::dimension2du(8, 8));
		SceneManager = scene::createSceneManager(Driver, FileSystem, 0, 0);
		Loader = new scene::COBJMeshFileLoader(SceneManager, FileSystem);
	}

	test::TempFolder Folder{"qelfuzzobj"};
	io::IFileSystem* FileSystem;
	video::IVideoDriver* Driver;
	scene::ISceneManager* SceneManager;
	scene::COBJMeshFileLoader* Loader;
};

} // end anonymous namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static SWorld world;
	const uint8_t* split = size ? static_cast<const uint8_t*>(std::memchr(data, 0, size)) : nullptr;
	const size_t objSize = split ? static_cast<size_t>(split - data) : size;
	const std::string mtlName = world.Folder / "fuzz.mtl";
	if (io::IWriteFile* mtl = world.FileSystem->openWriteFile(mtlName.c_str()))
	{
		if (split && size > objSize + 1)
			mtl->write(split + 1, static_cast<u32>(size - objSize - 1));
		mtl->drop();
	}

	io::IReadFile* file = fuzz::openInput(data, objSize, "fuzz.obj");
	if (scene::IAnimatedMesh* mesh = world.Loader->createMesh(file))
	{
		// Every index must name a vertex of its buffer.
		const scene::IMesh* m = mesh->getMesh(0);
		for (u32 b = 0; b < m->getMeshBufferCount(); ++b)
		{
			const scene::IMeshBuffer* buffer = m->getMeshBuffer(b);
			for (u32 i = 0; i < buffer->getIndexCount(); ++i)
				if (buffer->getIndices()[i] >= buffer->getVertexCount())
					std::abort();
		}
		mesh->drop();
	}
	file->drop();
	world.Driver->removeAllTextures();
	return 0;
}
