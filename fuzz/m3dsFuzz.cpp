// Fuzz harness of the 3DS reader: a mesh that comes back must index only its own vertices.
#include "fuzzInput.h"
#include "meshFormatFuzz.h"
#include "scene/formats/C3DSMeshFileLoader.h"

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static fuzz::SMeshWorld world;
	static scene::C3DSMeshFileLoader* loader = new scene::C3DSMeshFileLoader(world.SceneManager, world.FileSystem);
	io::IReadFile* file = fuzz::openInput(data, size, "fuzz.3ds");
	scene::IAnimatedMesh* mesh = loader->createMesh(file);
	file->drop();
	if (!mesh)
		return 0;
	const scene::IMesh* frame = mesh->getMesh(0);
	for (u32 b = 0; b < frame->getMeshBufferCount(); ++b)
	{
		const scene::IMeshBuffer* buffer = frame->getMeshBuffer(b);
		for (u32 i = 0; i < buffer->getIndexCount(); ++i)
			if (fuzz::indexAt(buffer, i) >= buffer->getVertexCount())
				std::abort();
	}
	mesh->drop();
	return 0;
}
