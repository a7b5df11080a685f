// Fuzz harness of the native XML mesh reader: a mesh that loads must index only its own
// vertices, and is written again by the native writer.
#include "fuzzInput.h"
#include "device/qelServices.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "scene/IAnimatedMesh.h"
#include "scene/IMeshBuffer.h"
#include "scene/IMeshWriter.h"
#include "scene/ISceneManager.h"
#include "scene/formats/CQelMeshFileLoader.h"
#include "video/IVideoDriver.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace qel;

namespace
{

// Built once, on the first input, and kept for the whole run: it has no destructor, so what a
// reader leaves in these objects carries over to the next input.
struct SWorld
{
	SWorld()
	{
		// The order matters, as each object is handed to the ones made after it.
		FileSystem = io::createFileSystem();
		Driver = video::createNullDriver(FileSystem, core::dimension2du(8, 8));
		SceneManager = scene::createSceneManager(Driver, FileSystem, 0, 0);
		Loader = new scene::CQelMeshFileLoader(SceneManager, FileSystem);
		Writer = SceneManager->createMeshWriter(scene::makeMeshWriterType('q', 'e', 'l', 'm'));
	}

	io::IFileSystem* FileSystem;
	video::IVideoDriver* Driver;
	scene::ISceneManager* SceneManager;
	scene::CQelMeshFileLoader* Loader;
	scene::IMeshWriter* Writer;
};

// Widens either index type to 32 bits. Without the cast, a 32-bit index of 65537 would be read as
// two 16-bit halves, 1 and 1, and pass as in range.
u32 indexAt(const scene::IMeshBuffer* buffer, u32 i)
{
	if (buffer->getIndexType() == video::IndexType32)
		return reinterpret_cast<const u32*>(buffer->getIndices())[i];
	return buffer->getIndices()[i];
}

} // end anonymous namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static SWorld world;
	io::IReadFile* file = fuzz::openInput(data, size, "fuzz.qelmesh");
	if (scene::IAnimatedMesh* mesh = world.Loader->createMesh(file))
	{
		for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		{
			const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
			// With 4 vertices index 3 passes and 4 aborts; in a buffer without vertices any index
			// aborts.
			for (u32 i = 0; i < buffer->getIndexCount(); ++i)
				if (indexAt(buffer, i) >= buffer->getVertexCount())
					std::abort();
		}
		// 4 MiB, allocated once and overwritten by each mesh.
		static std::vector<char> memory(1 << 22);
		io::IWriteFile* out = world.FileSystem->openMemoryWriteFile(memory.data(), static_cast<long>(memory.size()), "out.qelmesh");
		world.Writer->writeMesh(out, mesh);
		out->drop();
		mesh->drop();
	}
	file->drop();
	// The driver outlives the input, so textures loaded for one mesh would otherwise pile up.
	world.Driver->removeAllTextures();
	return 0;
}
