// Fuzz harness of the MS3D reader: a mesh that comes back must index only its own vertices and
// survive being posed and skinned at a few frames.
#include "fuzzInput.h"
#include "meshFormatFuzz.h"
#include "scene/ISkinnedMesh.h"
#include "scene/formats/CMS3DMeshFileLoader.h"

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static fuzz::SMeshWorld world;
	static scene::CMS3DMeshFileLoader* loader = new scene::CMS3DMeshFileLoader(world.SceneManager);
	io::IReadFile* file = fuzz::openInput(data, size, "fuzz.ms3d");
	scene::IAnimatedMesh* mesh = loader->createMesh(file);
	file->drop();
	if (!mesh)
		return 0;
	scene::ISkinnedMesh* skinned = static_cast<scene::ISkinnedMesh*>(mesh);
	for (f32 frame : {0.f, 3.5f, 1000.f})
	{
		skinned->animateMesh(frame, 1);
		skinned->skinMesh();
	}
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
		for (u32 i = 0; i < buffer->getIndexCount(); ++i)
			if (fuzz::indexAt(buffer, i) >= buffer->getVertexCount())
				std::abort();
	}
	mesh->drop();
	return 0;
}
