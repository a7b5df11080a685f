// Fuzz harness of the terrain's raw height data: the first four bytes choose the sample kind and
// the width, the rest is the file. A terrain that loads is queried, drawn and given a selector.
#include "fuzzInput.h"
#include "meshFormatFuzz.h"
#include "scene/CTerrainSceneNode.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ITriangleSelector.h"

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static fuzz::SMeshWorld world;
	if (size < 4)
		return 0;
	static const s32 bits[] = {8, 16, 32, 24};
	static const s32 patches[] = {9, 17, 33, 65, 129};
	const s32 bitsPerPixel = bits[data[0] & 3];
	const bool signedData = (data[0] & 4) != 0;
	const bool floats = (data[0] & 8) != 0;
	const s32 patchSize = patches[(data[0] >> 4) % 5];
	const s32 width = (s32)(data[1] | (data[2] << 8)) - 8;
	const s32 smooth = data[3] & 3;

	scene::ISceneManager* smgr = world.SceneManager;
	smgr->addCameraSceneNode(0, core::vector3df(-5, 20, -5), core::vector3df(50, 0, 50));
	scene::ITerrainSceneNode* terrain = smgr->addTerrainSceneNode((io::IReadFile*)0, 0, -1,
		core::vector3df(0, 0, 0), core::vector3df(0, (f32)(data[3] >> 2), 0), core::vector3df(1, 1, 1),
		video::SColor(255, 255, 255, 255), 5, patchSize, 0, true);
	io::IReadFile* file = fuzz::openInput(data + 4, size - 4, "fuzz.raw");
	if (terrain->loadHeightMapRAW(file, bitsPerPixel, signedData, floats, width, video::SColor(0xFFFFFFFF), smooth))
	{
		(void)terrain->getHeight(3.5f, 2.25f);
		core::array<u32> indices;
		for (s32 lod = -1; lod < 8; ++lod)
			(void)terrain->getIndicesForPatch(indices, 0, 0, lod);
		scene::ITriangleSelector* selector = smgr->createTerrainTriangleSelector(terrain, -1);
		terrain->setTriangleSelector(selector);
		terrain->setDynamicSelectorUpdate(true);
		selector->drop();
		smgr->drawAll();
		terrain->scaleTexture(2, 0);
		terrain->setScale(core::vector3df(2, 0.5f, 3));
		smgr->drawAll();
	}
	file->drop();
	smgr->clear();
	return 0;
}
