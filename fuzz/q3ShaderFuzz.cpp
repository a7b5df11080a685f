// Fuzz harness of the Quake 3 shader script reader, followed by a shader node for each shader
// read, whose stages are updated at a few times and drawn once.
#include "meshFormatFuzz.h"
#include "scene/CMeshBuffer.h"
#include "scene/CQuake3ShaderSceneNode.h"
#include "scene/ICameraSceneNode.h"

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static fuzz::SMeshWorld world;
	static scene::SMeshBufferLightMap* quad = [] {
		scene::SMeshBufferLightMap* b = new scene::SMeshBufferLightMap();
		const core::vector3df corners[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
		for (const core::vector3df& c : corners)
			b->Vertices.pushBack(video::S3DVertex2TCoords(c, core::vector3df(0, 0, 1), video::SColor(0xFF808080),
				core::vector2df(c.X, c.Y), core::vector2df(c.Y, c.X)));
		for (u16 i : {0, 1, 2, 0, 2, 3})
			b->Indices.pushBack(i);
		b->recalculateBoundingBox();
		return b;
	}();
	static bool camera = world.SceneManager->addCameraSceneNode(0, core::vector3df(0, 0, -10)) != 0;
	(void)camera;

	scene::quake3::ShaderList shaders;
	scene::quake3::readShaderScript(reinterpret_cast<const c8*>(data), (u32)size, shaders);
	// A few shaders are enough to reach every stage kind; a long script only repeats them.
	for (u32 s = 0; s < shaders.size() && s < 8; ++s)
	{
		scene::CQuake3ShaderSceneNode* node = static_cast<scene::CQuake3ShaderSceneNode*>(
			world.SceneManager->addQuake3SceneNode(quad, &shaders[s]));
		for (u32 time : {0u, 250u, 1700u})
		{
			node->OnAnimate(time);
			for (u32 j = 0; j < node->getStages().size() && j < 16; ++j)
			{
				core::matrix4 texture;
				node->updateStage(j, texture);
			}
			(void)node->getMaterial(time % 3);
		}
	}
	world.SceneManager->drawAll();
	world.SceneManager->clear();
	world.SceneManager->addCameraSceneNode(0, core::vector3df(0, 0, -10));
	return 0;
}
