// Fuzz harness of the B3D reader: a mesh that comes back must index only its own vertices and
// survive being posed at its first and last frame.
#include "fuzzInput.h"
#include "meshFormatFuzz.h"
#include "scene/formats/CB3DMeshFileLoader.h"

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static fuzz::SMeshWorld world;
	static scene::CB3DMeshFileLoader* loader = new scene::CB3DMeshFileLoader(world.SceneManager);
	io::IReadFile* file = fuzz::openInput(data, size, "fuzz.b3d");
	scene::IAnimatedMesh* mesh = loader->createMesh(file);
	file->drop();
	if (!mesh)
		return 0;
	for (s32 frame : {0, static_cast<s32>(mesh->getFrameCount())})
	{
		scene::IMesh* posed = mesh->getMesh(frame);
		for (u32 b = 0; b < posed->getMeshBufferCount(); ++b)
		{
			const scene::IMeshBuffer* buffer = posed->getMeshBuffer(b);
			for (u32 i = 0; i < buffer->getIndexCount(); ++i)
				if (fuzz::indexAt(buffer, i) >= buffer->getVertexCount())
					std::abort();
		}
	}
	mesh->drop();
	return 0;
}
