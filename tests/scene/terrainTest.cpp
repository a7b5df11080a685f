// Terrain node and terrain triangle selector through the recording driver: level distances,
// grids and index widths, heights of known maps, raw sample decoding and its checks, levels of
// detail as the camera moves, crack closing, the selector against rays and level changes,
// attributes, scene files and the factory.
#include "meshTestSupport.h"
#include "sceneTestSupport.h"
#include "io/CAttributes.h"
#include "io/IReadFile.h"
#include "scene/CDynamicMeshBuffer.h"
#include "scene/CTerrainSceneNode.h"
#include "scene/CTerrainTriangleSelector.h"
#include "scene/ISceneCollisionManager.h"
#include "scene/ISceneNodeFactory.h"
#include "support/tempFolder.h"

#include <cfloat>
#include <cstring>
#include <fstream>
#include <vector>

namespace qel
{
namespace test
{
namespace
{

class TerrainTest : public SceneTest
{
protected:
	//! A memory file named name holding bytes (kept alive by the fixture).
	io::IReadFile* file(const std::vector<u8>& bytes, const char* name = "height.raw")
	{
		Buffers.push_back(bytes);
		return FileSystem->openMemoryReadFile(Buffers.back().data(), (long)Buffers.back().size(), name);
	}

	//! A size x size map of 8-bit samples from height(r, c).
	template <class F>
	static std::vector<u8> raw8(s32 size, F height)
	{
		std::vector<u8> out((size_t)(size * size));
		for (s32 r = 0; r < size; ++r)
			for (s32 c = 0; c < size; ++c)
				out[(size_t)(r * size + c)] = (u8)height(r, c);
		return out;
	}

	//! A terrain made from raw 8-bit samples.
	scene::CTerrainSceneNode* terrainFromRaw(const std::vector<u8>& bytes, s32 maxLOD = 5, s32 patchSize = 17,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1, 1, 1))
	{
		scene::ITerrainSceneNode* t = Smgr->addTerrainSceneNode((io::IReadFile*)0, 0, -1, position,
			core::vector3df(0, 0, 0), scale, video::SColor(255, 255, 255, 255), maxLOD, patchSize, 0, true);
		io::IReadFile* f = file(bytes);
		EXPECT_TRUE(t->loadHeightMapRAW(f, 8));
		f->drop();
		return static_cast<scene::CTerrainSceneNode*>(t);
	}

	std::vector<std::vector<u8>> Buffers;
};

//! An uncompressed 24-bit image file of a grey map, top row first.
std::vector<u8> greyImageFile(u32 width, u32 height, const std::vector<u8>& grey)
{
	std::vector<u8> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, (u8)width, (u8)(width >> 8), (u8)height,
		(u8)(height >> 8), 24, 0x20};
	for (u8 g : grey)
	{
		out.push_back(g);
		out.push_back(g);
		out.push_back(g);
	}
	return out;
}

std::vector<u8> zeros(s32 size)
{
	return std::vector<u8>((size_t)(size * size), 0);
}

TEST_F(TerrainTest, LevelDistancesFollowPatchSizeAndScale)
{
	// Patch size 17 allows four levels even when five are asked for.
	scene::CTerrainSceneNode* t = terrainFromRaw(zeros(33), 5, 17);
	EXPECT_EQ(4, t->getMaxLOD());
	const core::array<f64>& d = t->getLODDistancesSq();
	ASSERT_EQ(4u, d.size());
	const f64 expected[] = {289, 1156, 4624, 7225};
	for (u32 l = 0; l < 4; ++l)
		EXPECT_DOUBLE_EQ(expected[l], d[l]) << l;

	// Scaling by 2 in X and 3 in Z multiplies every threshold by 6.
	t->setScale(core::vector3df(2, 1, 3));
	for (u32 l = 0; l < 4; ++l)
		EXPECT_DOUBLE_EQ(expected[l] * 6, t->getLODDistancesSq()[l]) << l;

	EXPECT_FALSE(t->overrideLODDistance(4, 10));
	EXPECT_TRUE(t->overrideLODDistance(1, 30));
	EXPECT_DOUBLE_EQ(900, t->getLODDistancesSq()[1]);
	// Overridden distances survive later transforms.
	t->setScale(core::vector3df(1, 1, 1));
	EXPECT_DOUBLE_EQ(900, t->getLODDistancesSq()[1]);
}

TEST_F(TerrainTest, GridSizesAndIndexWidths)
{
	struct Case
	{
		s32 Size, PatchSize, PatchesPerSide;
		video::E_INDEX_TYPE Indices;
	};
	const Case cases[] = {
		{129, 17, 8, video::IndexType16},
		{257, 17, 16, video::IndexType32},
		{65, 33, 2, video::IndexType16},
		{20, 9, 2, video::IndexType16}, // the rows beyond whole patches are not covered
	};
	for (const Case& c : cases)
	{
		scene::CTerrainSceneNode* t = terrainFromRaw(zeros(c.Size), 5, c.PatchSize);
		EXPECT_EQ(c.Size, t->getSize());
		EXPECT_EQ(c.PatchesPerSide, t->getPatchesPerSide()) << c.Size;
		EXPECT_EQ(c.Indices, t->getRenderBuffer()->getIndexType()) << c.Size;
		EXPECT_EQ((u32)(c.Size * c.Size), t->getRenderBuffer()->getVertexCount());
		const u32 cells = (u32)c.PatchSize - 1;
		EXPECT_EQ((u32)(c.PatchesPerSide * c.PatchesPerSide) * cells * cells * 6,
			t->getRenderBuffer()->getIndexCount());
		t->remove();
	}
}

TEST_F(TerrainTest, HeightOfAKnownMap)
{
	// Vertex (1,1) is 8 and (2,1) is 4: the two triangles of cell (1,1) give different slopes.
	auto height = [](s32 r, s32 c) { return r == 1 && c == 1 ? 8 : r == 2 && c == 1 ? 4 : 0; };
	scene::CTerrainSceneNode* t = terrainFromRaw(raw8(17, height));
	EXPECT_FLOAT_EQ(8.f, t->getHeight(1, 1));
	EXPECT_FLOAT_EQ(5.f, t->getHeight(1.5f, 1.25f)); // dx > dz: 8 - 4*0.5 - 4*0.25
	EXPECT_FLOAT_EQ(4.f, t->getHeight(1.25f, 1.5f)); // dx < dz: 8 - 8*0.5
	EXPECT_FLOAT_EQ(-FLT_MAX, t->getHeight(-0.5f, 3));
	EXPECT_FLOAT_EQ(-FLT_MAX, t->getHeight(3, 16.2f));

	// Position and scale: world (13, 22.5) is map (1.5, 1.25).
	t->setScale(core::vector3df(2, 2, 2));
	t->setPosition(core::vector3df(10, 5, 20));
	EXPECT_FLOAT_EQ(15.f, t->getHeight(13, 22.5f));
	// The render buffer carries the transform; the mesh keeps the map.
	EXPECT_FLOAT_EQ(8.f, t->getMesh()->getMeshBuffer(0)->getPosition(18).Y);

	scene::CTerrainSceneNode* flat = terrainFromRaw(zeros(17), 5, 17, core::vector3df(0, 5, 0),
		core::vector3df(1, 2, 1));
	EXPECT_FLOAT_EQ(5.f, flat->getHeight(3.3f, 7.7f));
}

TEST_F(TerrainTest, ImageHeightMapRowsAndLightness)
{
	// A 3x3 image whose top-left pixel is 90: vertex rows run from the image's bottom row up.
	std::vector<u8> grey(9, 0);
	grey[0] = 90;
	grey[5] = 30; // row 1, column 2
	Buffers.push_back(greyImageFile(3, 3, grey));
	io::IReadFile* f = FileSystem->openMemoryReadFile(Buffers.back().data(), (long)Buffers.back().size(), "map.tga");
	scene::ITerrainSceneNode* t = Smgr->addTerrainSceneNode(f, 0, -1, core::vector3df(0, 0, 0),
		core::vector3df(0, 0, 0), core::vector3df(1, 1, 1), video::SColor(255, 255, 255, 255), 5, 9);
	f->drop();
	ASSERT_NE(nullptr, t);
	scene::IMeshBuffer* mb = t->getMesh()->getMeshBuffer(0);
	// Vertex (r, c) reads image column 2 - r of image row c.
	EXPECT_FLOAT_EQ(90.f, mb->getPosition(2 * 3 + 0).Y);
	EXPECT_FLOAT_EQ(30.f, mb->getPosition(0 * 3 + 1).Y);
	EXPECT_FLOAT_EQ(0.f, mb->getPosition(1 * 3 + 2).Y);
	EXPECT_EQ(core::vector2df(1.f, 0.5f), mb->getTCoords(0 * 3 + 1));
	EXPECT_EQ(core::vector2df(0.f, 0.f), mb->getTCoords(2 * 3 + 0));
}

TEST_F(TerrainTest, RawSamplesAndChecks)
{
	RecordingLogger log;
	scene::ITerrainSceneNode* t = Smgr->addTerrainSceneNode((io::IReadFile*)0, 0, -1, core::vector3df(0, 0, 0),
		core::vector3df(0, 0, 0), core::vector3df(1, 1, 1), video::SColor(255, 255, 255, 255), 5, 17, 0, true);
	ASSERT_NE(nullptr, t);

	struct Case
	{
		const char* Name;
		std::vector<u8> Sample; // the first sample, repeated over a 2x2 map
		s32 Bits;
		bool Signed, Float;
		f32 Height;
	};
	f32 half = -2.5f;
	std::vector<u8> floatBytes(4);
	std::memcpy(floatBytes.data(), &half, 4);
	const Case cases[] = {
		{"u8", {200}, 8, false, false, 200},
		{"s8", {200}, 8, true, false, -56},
		{"u16 25600 is 100", {0x00, 0x64}, 16, false, false, 100},
		{"s16", {0x00, 0x9C}, 16, true, false, -100},
		{"u32", {0, 0, 0, 3}, 32, false, false, 3},
		{"float", floatBytes, 32, false, true, -2.5f},
	};
	for (const Case& c : cases)
	{
		std::vector<u8> bytes;
		for (int i = 0; i < 4; ++i)
			bytes.insert(bytes.end(), c.Sample.begin(), c.Sample.end());
		io::IReadFile* f = file(bytes);
		ASSERT_TRUE(t->loadHeightMapRAW(f, c.Bits, c.Signed, c.Float, 2)) << c.Name;
		f->drop();
		EXPECT_FLOAT_EQ(c.Height, t->getMesh()->getMeshBuffer(0)->getPosition(3).Y) << c.Name;
	}

	// Floats need 32 bits.
	io::IReadFile* f = file(std::vector<u8>(32, 0));
	EXPECT_FALSE(t->loadHeightMapRAW(f, 16, false, true, 2));
	f->drop();

	// More data than width x width loads; less is refused and leaves no data behind.
	f = file(std::vector<u8>(5, 7));
	EXPECT_TRUE(t->loadHeightMapRAW(f, 8, false, false, 2));
	f->drop();
	f = file(std::vector<u8>(3, 7));
	EXPECT_FALSE(t->loadHeightMapRAW(f, 8, false, false, 2));
	f->drop();
	EXPECT_TRUE(log.has("Error reading heightmap RAW file: File is too small.", LOG_INFORMATION));
	EXPECT_EQ(0u, t->getMesh()->getMeshBufferCount());
	EXPECT_EQ(0u, t->getRenderBuffer()->getVertexCount());

	// Width 0 takes the largest square: 10 samples give 3x3.
	f = file(std::vector<u8>(10, 1));
	EXPECT_TRUE(t->loadHeightMapRAW(f, 8));
	f->drop();
	EXPECT_EQ(9u, t->getMesh()->getMeshBuffer(0)->getVertexCount());
	EXPECT_TRUE(log.has("Generated terrain data (3x3) in", LOG_INFORMATION));

	// Absurd sizes: a single sample, a width no file can back, a negative one.
	for (s32 width : {0, 100000, -5})
	{
		f = file(std::vector<u8>(1, 1));
		EXPECT_FALSE(t->loadHeightMapRAW(f, 8, false, false, width)) << width;
		f->drop();
	}
	EXPECT_EQ(0u, t->getMesh()->getMeshBufferCount());
}

TEST_F(TerrainTest, ManagerAddsAndRefuses)
{
	RecordingLogger log;
	EXPECT_EQ(nullptr, Smgr->addTerrainSceneNode("no/such/map.bmp"));
	EXPECT_TRUE(log.has("Could not load terrain, because file could not be opened.: no/such/map.bmp", LOG_ERROR));
	EXPECT_EQ(nullptr, Smgr->addTerrainSceneNode((io::IReadFile*)0));

	// A file that is no image: refused, and the node is gone again.
	io::IReadFile* f = file(std::vector<u8>(16, 0), "junk.tga");
	EXPECT_EQ(nullptr, Smgr->addTerrainSceneNode(f));
	f->drop();
	EXPECT_TRUE(Smgr->getRootSceneNode()->getChildren().empty());
	EXPECT_TRUE(log.has("Unable to load heightmap.", LOG_INFORMATION));

	scene::ITerrainSceneNode* empty = Smgr->addTerrainSceneNode("no/such/map.bmp", 0, 7, core::vector3df(0, 0, 0),
		core::vector3df(0, 0, 0), core::vector3df(1, 1, 1), video::SColor(255, 255, 255, 255), 5, 17, 0, true);
	ASSERT_NE(nullptr, empty);
	EXPECT_EQ(scene::SceneNodeTerrain, empty->getType());
	EXPECT_EQ(0u, empty->getMaterialCount());
	EXPECT_FLOAT_EQ(0.f, empty->getHeight(1, 1));
	core::array<u32> indices;
	EXPECT_EQ(-1, empty->getIndicesForPatch(indices, 0, 0, 0));
	addCamera();
	frame(); // an empty terrain draws nothing and does not fail
	EXPECT_EQ(nullptr, Smgr->createTerrainTriangleSelector(0, 0));
}

TEST_F(TerrainTest, IndicesForPatchAnswers)
{
	scene::CTerrainSceneNode* t = terrainFromRaw(zeros(33), 5, 17); // 2x2 patches, 4 levels
	core::array<u32> indices;
	EXPECT_EQ(-1, t->getIndicesForPatch(indices, 2, 0, 0));
	EXPECT_EQ(-1, t->getIndicesForPatch(indices, 0, -1, 0));
	EXPECT_EQ(-1, t->getIndicesForPatch(indices, 0, 0, 4));
	EXPECT_EQ(-1, t->getIndicesForPatch(indices, 0, 0, -2));
	t->setLODOfPatch(1, 1, -1);
	EXPECT_EQ(-2, t->getIndicesForPatch(indices, 1, 1, -1));

	// Per level: (16 / 2^l)^2 quads of six indices; a given level leaves the patches' own alone.
	const s32 counts[] = {1536, 384, 96, 24};
	for (s32 l = 0; l < 4; ++l)
		EXPECT_EQ(counts[l], t->getIndicesForPatch(indices, 1, 0, l)) << l;
	core::array<s32> lods;
	EXPECT_EQ(4, t->getCurrentLODOfPatches(lods));
	EXPECT_EQ(-1, lods[3]);

	// Patch (1,0) at level 3 starts at row 16, column 0: its first quad is c, a, d, d, a, b.
	ASSERT_EQ(24, t->getIndicesForPatch(indices, 1, 0, 3));
	const u32 a = 16 * 33, b = 16 * 33 + 8, c = 24 * 33, d = 24 * 33 + 8;
	const u32 first[] = {c, a, d, d, a, b};
	for (u32 k = 0; k < 6; ++k)
		EXPECT_EQ(first[k], indices[k]) << k;
}

TEST_F(TerrainTest, CracksCloseAgainstCoarserNeighbours)
{
	scene::CTerrainSceneNode* t = terrainFromRaw(zeros(33), 5, 17);
	t->setLODOfPatch(0, 0, 0);
	t->setLODOfPatch(0, 1, 2); // right neighbour of (0,0)
	t->setLODOfPatch(1, 0, 0);
	t->setLODOfPatch(1, 1, 0);
	core::array<u32> indices;
	ASSERT_EQ(1536, t->getIndicesForPatch(indices, 0, 0, -1));
	// Vertices on the shared edge (column 16) only sit on rows that are multiples of 4.
	bool sawEdge = false;
	for (u32 i : indices)
		if (i % 33 == 16)
		{
			sawEdge = true;
			EXPECT_EQ(0u, (i / 33) % 4) << i / 33;
		}
	EXPECT_TRUE(sawEdge);
	// The finer neighbour below is not touched: its top edge keeps every column.
	ASSERT_EQ(1536, t->getIndicesForPatch(indices, 1, 0, -1));
	bool odd = false;
	for (u32 i : indices)
		odd |= i / 33 == 16 && (i % 33) % 2 == 1;
	EXPECT_TRUE(odd);
}

TEST_F(TerrainTest, LevelsFollowTheCamera)
{
	// 129 x 129, 8 x 8 patches of 16 cells. Near patch (0,0) at level 0, far (7,7) at level 3.
	scene::ICameraSceneNode* camera = Smgr->addCameraSceneNode(0, core::vector3df(8, 10, 8), core::vector3df(64, 0, 64));
	scene::CTerrainSceneNode* t = terrainFromRaw(zeros(129), 5, 17);
	frame();
	core::array<u32> indices;
	EXPECT_EQ(1536, t->getIndicesForPatch(indices, 0, 0, -1));
	EXPECT_EQ(24, t->getIndicesForPatch(indices, 7, 7, -1));
	const u32 firstCount = t->getIndexCount();
	EXPECT_GT(firstCount, 0u);
	// What is drawn is the index count in use, with the identity world matrix.
	ASSERT_FALSE(Driver->Draws.empty());
	bool drawnTerrain = false;
	for (const auto& d : Driver->Draws)
		if (d.Buffer == t->getRenderBuffer() || d.VertexType == video::EVT_2TCOORDS)
		{
			drawnTerrain = true;
			EXPECT_EQ(firstCount / 3, d.PrimitiveCount);
			EXPECT_EQ(core::IdentityMatrix, d.World);
		}
	EXPECT_TRUE(drawnTerrain);
	// The index list keeps its full length between frames.
	EXPECT_EQ(8u * 8u * 16u * 16u * 6u, t->getRenderBuffer()->getIndexCount());

	// A move below the delta keeps the levels (a level set by hand survives the frame).
	t->setLODOfPatch(0, 0, 2);
	camera->setPosition(core::vector3df(13, 10, 8));
	camera->setTarget(core::vector3df(69, 0, 64));
	frame(16);
	EXPECT_EQ(96, t->getIndicesForPatch(indices, 0, 0, -1));

	// Beyond the delta they are chosen again: the far corner is now near.
	camera->setPosition(core::vector3df(120, 10, 120));
	camera->setTarget(core::vector3df(64, 0, 64));
	frame(32);
	EXPECT_EQ(24, t->getIndicesForPatch(indices, 0, 0, -1));
	EXPECT_EQ(1536, t->getIndicesForPatch(indices, 7, 7, -1));

	// Patches outside the camera's view box are not drawn.
	camera->setPosition(core::vector3df(8, 10, -50));
	camera->setTarget(core::vector3df(8, 10, -500));
	frame(48);
	EXPECT_EQ(-2, t->getIndicesForPatch(indices, 7, 7, -1));
}

TEST_F(TerrainTest, SelectorRayHitsTheMapHeight)
{
	// A ramp: height = 2 * column, placed at (-10, 3, 5) with scale (2, 0.5, 2).
	scene::CTerrainSceneNode* t = terrainFromRaw(raw8(33, [](s32, s32 c) { return 2 * c; }), 5, 17,
		core::vector3df(-10, 3, 5), core::vector3df(2, 0.5f, 2));
	scene::ITriangleSelector* selector = Smgr->createTerrainTriangleSelector(t, 0);
	ASSERT_NE(nullptr, selector);
	EXPECT_EQ(4 * 512, selector->getTriangleCount());

	const f32 x = 7.3f, z = 30.1f;
	core::vector3df hit;
	core::triangle3df triangle;
	scene::ISceneNode* node = 0;
	ASSERT_TRUE(Smgr->getSceneCollisionManager()->getRayCollision(
		core::line3df(x, 500, z, x, -500, z), selector, hit, triangle, node));
	EXPECT_EQ(t, node);
	EXPECT_NEAR(t->getHeight(x, z), hit.Y, 1e-3);
	EXPECT_NEAR(3 + 0.5f * 2 * ((z - 5) / 2), hit.Y, 1e-3);

	// Box queries take whole patches: a box over one patch gives its 512 triangles.
	std::vector<core::triangle3df> out(4096);
	s32 count = 0;
	selector->getTriangles(out.data(), (s32)out.size(), count, core::aabbox3df(-9, -100, 6, -8, 100, 7));
	EXPECT_EQ(512, count);
	// A patch that does not fit is skipped whole.
	selector->getTriangles(out.data(), 700, count);
	EXPECT_EQ(512, count);
	selector->drop();
}

TEST_F(TerrainTest, DynamicSelectorFollowsLevelChanges)
{
	Smgr->addCameraSceneNode(0, core::vector3df(8, 10, 8), core::vector3df(64, 0, 64));
	scene::CTerrainSceneNode* t = terrainFromRaw(zeros(129), 5, 17);
	scene::ITriangleSelector* selector = Smgr->createTerrainTriangleSelector(t, -1);
	t->setTriangleSelector(selector);
	t->setDynamicSelectorUpdate(true);
	frame();
	EXPECT_EQ((s32)t->getIndexCount() / 3, selector->getTriangleCount());
	const s32 before = selector->getTriangleCount();
	t->setLODOfPatch(0, 0, 3);
	t->buildIndices();
	EXPECT_EQ((s32)t->getIndexCount() / 3, selector->getTriangleCount());
	EXPECT_EQ(before - 512 + 8, selector->getTriangleCount());
	selector->drop();
}

TEST_F(TerrainTest, TextureScaleOfBothLayers)
{
	scene::CTerrainSceneNode* t = terrainFromRaw(zeros(17), 5, 17);
	t->scaleTexture(4, 2);
	const video::S3DVertex2TCoords* v =
		static_cast<const video::S3DVertex2TCoords*>(t->getRenderBuffer()->getVertices());
	const u32 i = 4 * 17 + 8; // row 4, column 8
	EXPECT_FLOAT_EQ(1.f - 4 * 4 / 16.f, v[i].TCoords.X);
	EXPECT_FLOAT_EQ(8 * 4 / 16.f, v[i].TCoords.Y);
	EXPECT_FLOAT_EQ(1.f - 4 * 2 / 16.f, v[i].TCoords2.X);
	EXPECT_FLOAT_EQ(8 * 2 / 16.f, v[i].TCoords2.Y);
	t->scaleTexture(3, 0);
	EXPECT_EQ(v[i].TCoords, v[i].TCoords2);
}

TEST_F(TerrainTest, SmoothingAveragesInPlace)
{
	// One pass over a single spike of 16 at (2,2) on a 5x5 map, rows in order.
	scene::ITerrainSceneNode* t = Smgr->addTerrainSceneNode((io::IReadFile*)0, 0, -1, core::vector3df(0, 0, 0),
		core::vector3df(0, 0, 0), core::vector3df(1, 1, 1), video::SColor(255, 255, 255, 255), 5, 9, 0, true);
	io::IReadFile* f = file(raw8(5, [](s32 r, s32 c) { return r == 2 && c == 2 ? 16 : 0; }));
	ASSERT_TRUE(t->loadHeightMapRAW(f, 8, false, false, 0, video::SColor(255, 255, 255, 255), 1));
	f->drop();
	const scene::IMeshBuffer* mb = t->getMesh()->getMeshBuffer(0);
	auto h = [&](s32 r, s32 c) { return mb->getPosition((u32)(r * 5 + c)).Y; };
	// Row 1 first: (1,2) sees the spike, (1,3) the smoothed (1,2); then (2,1) the spike and
	// (2,2) the smoothed (2,1) and (1,2).
	EXPECT_FLOAT_EQ(4.f, h(1, 2));
	EXPECT_FLOAT_EQ(1.f, h(1, 3));
	EXPECT_FLOAT_EQ(4.f, h(2, 1));
	EXPECT_FLOAT_EQ(2.f, h(2, 2));
	EXPECT_FLOAT_EQ(0.75f, h(2, 3));
	EXPECT_FLOAT_EQ(0.f, h(0, 2)); // the border is kept
}

TEST_F(TerrainTest, AttributesAndSceneFile)
{
	TempFolder temp("terrain");
	// The scene reads height maps as images: write a 17 x 17 grey image.
	std::vector<u8> grey(17 * 17);
	for (u32 i = 0; i < grey.size(); ++i)
		grey[i] = (u8)(i % 17);
	const std::vector<u8> image = greyImageFile(17, 17, grey);
	const std::string imageName = temp.Path + "/ramp.tga";
	std::ofstream(imageName, std::ios::binary).write((const char*)image.data(), (std::streamsize)image.size());

	scene::ITerrainSceneNode* t = Smgr->addTerrainSceneNode(imageName.c_str(), 0, 42);
	ASSERT_NE(nullptr, t);
	t->scaleTexture(3, 5);
	const std::string scene = temp.Path + "/terrain.qelscene";
	ASSERT_TRUE(Smgr->saveScene(scene.c_str()));

	io::IAttributes* attributes = io::createAttributes(Driver);
	t->serializeAttributes(attributes);
	EXPECT_EQ(imageName, std::string(attributes->getAttributeAsString("Heightmap").c_str()));
	EXPECT_FLOAT_EQ(3.f, attributes->getAttributeAsFloat("TextureScale1"));
	EXPECT_FLOAT_EQ(5.f, attributes->getAttributeAsFloat("TextureScale2"));
	EXPECT_EQ(0, attributes->getAttributeAsInt("SmoothFactor"));
	attributes->drop();

	Smgr->clear();
	ASSERT_TRUE(Smgr->loadScene(scene.c_str()));
	scene::ISceneNode* loaded = Smgr->getSceneNodeFromId(42);
	ASSERT_NE(nullptr, loaded);
	ASSERT_EQ(scene::SceneNodeTerrain, loaded->getType());
	scene::CTerrainSceneNode* back = static_cast<scene::CTerrainSceneNode*>(loaded);
	EXPECT_EQ(17, back->getSize());
	EXPECT_FLOAT_EQ(3.f, back->getTextureScale1());
	EXPECT_FLOAT_EQ(5.f, back->getTextureScale2());
	EXPECT_FLOAT_EQ(16.f, back->getMesh()->getMeshBuffer(0)->getPosition(16).Y);

	// Clones read the map again.
	scene::ISceneNode* copy = back->clone();
	ASSERT_NE(nullptr, copy);
	EXPECT_EQ(17, static_cast<scene::CTerrainSceneNode*>(copy)->getSize());

	// The factory makes empty terrains by name.
	scene::ISceneNode* made = Smgr->addSceneNode("terrain");
	ASSERT_NE(nullptr, made);
	EXPECT_EQ(scene::SceneNodeTerrain, made->getType());
}

} // namespace
} // namespace test
} // namespace qel
