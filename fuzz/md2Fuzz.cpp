// Fuzz harness of the MD2 reader: a model that loads is played through every frame, with and
// without a loop, and its names and loops are read.
#include "fuzzInput.h"
#include "device/qelServices.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "scene/IAnimatedMeshMD2.h"
#include "scene/IMeshBuffer.h"
#include "scene/formats/CMD2MeshFileLoader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static scene::CMD2MeshFileLoader* loader = new scene::CMD2MeshFileLoader();
	io::IReadFile* file = fuzz::openInput(data, size, "fuzz.md2");
	if (scene::IAnimatedMesh* mesh = loader->createMesh(file))
	{
		scene::IAnimatedMeshMD2* md2 = static_cast<scene::IAnimatedMeshMD2*>(mesh);
		const s32 frames = static_cast<s32>(md2->getFrameCount());
		const s32 step = frames / 64 + 1;
		for (s32 f = -1; f <= frames + 1; f += step)
		{
			md2->getMesh(f);
			md2->getMesh(f, 255, 0, f / 2);
			md2->getMesh(f, 255, f, f);
		}
		const scene::IMeshBuffer* buffer = md2->getMeshBuffer(0);
		for (u32 i = 0; i < buffer->getIndexCount(); ++i)
			if (buffer->getIndices()[i] >= buffer->getVertexCount())
				std::abort();
		s32 begin, end, fps;
		for (s32 i = 0; i < md2->getAnimationCount(); ++i)
			if (!md2->getFrameLoop(md2->getAnimationName(i), begin, end, fps))
				std::abort();
		mesh->drop();
	}
	file->drop();
	return 0;
}
