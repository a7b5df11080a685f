// Fuzz harness of the MD3 reader: a model that loads is played through its frames with several
// interpolation shifts and loops, and its tags are read.
#include "fuzzInput.h"
#include "meshIndexCheck.h"
#include "scene/IAnimatedMeshMD3.h"
#include "scene/formats/CMD3MeshFileLoader.h"

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static fuzz::SMeshWorld* world = new fuzz::SMeshWorld();
	static scene::CMD3MeshFileLoader* loader = new scene::CMD3MeshFileLoader(world->SceneManager);
	io::IReadFile* file = fuzz::openInput(data, size, "fuzz.md3");
	if (scene::IAnimatedMesh* mesh = loader->createMesh(file))
	{
		scene::IAnimatedMeshMD3* md3 = static_cast<scene::IAnimatedMeshMD3*>(mesh);
		for (u32 shift = 0; shift < 3; ++shift)
		{
			md3->setInterpolationShift(shift, shift & 1);
			const s32 frames = static_cast<s32>(md3->getFrameCount());
			const s32 step = frames / 32 + 1;
			for (s32 f = -2; f <= frames + 2; f += step)
			{
				fuzz::abortOnForeignIndex(md3->getMesh(f, 255, f / 3, f / 2));
				md3->getTagList(f + 1, 255, 0, -1);
			}
		}
		mesh->drop();
	}
	file->drop();
	return 0;
}
