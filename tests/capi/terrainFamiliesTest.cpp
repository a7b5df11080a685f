// The terrain family, the scene manager's terrain and Quake 3 adders and the terrain selector,
// driven through the exports on the objects of a null-driver device: every argument is given a
// distinct value whose effect is read back (a swapped row and column, or a lost colour, level
// or smoothing count fails).
#include "nullSceneFixture.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "scene/IGeometryCreator.h"
#include "scene/IMeshManipulator.h"
#include "video/S3DVertex.h"
#include "scene/IDynamicMeshBuffer.h"
#include "scene/IMesh.h"
#include "scene/IQ3Shader.h"
#include "scene/ITerrainSceneNode.h"
#include "scene/ITextSceneNode.h"
#include "gui/IGUIFont.h"
#include <string>

#include <cfloat>
#include <cstring>
#include <vector>

namespace
{
using namespace qel;

QelPath* pathOf(const char* text)
{
	static union
	{
		void* align;
		unsigned char bytes[64];
	} storage[8];
	static int used = 0;
	return getpath(&storage[used++ % 8], text);
}

class TerrainFamiliesTest : public NullSceneTest
{
protected:
	QelSceneManager* scene() { return DeviceGetSceneManager(Device); }

	//! A memory file over bytes kept by the fixture.
	QelReadFile* file(std::vector<u8> bytes, const char* name)
	{
		Data.push_back(std::move(bytes));
		io::IReadFile* f = Manager->getFileSystem()->openMemoryReadFile(Data.back().data(), (long)Data.back().size(), name);
		Files.push_back(f);
		return reinterpret_cast<QelReadFile*>(f);
	}

	//! An uncompressed 24-bit grey image of size x size, top row first.
	QelReadFile* image(u32 size, const std::vector<u8>& grey)
	{
		std::vector<u8> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, (u8)size, 0, (u8)size, 0, 24, 0x20};
		for (u8 g : grey)
			out.insert(out.end(), {g, g, g});
		return file(out, "map.tga");
	}

	//! An empty terrain added by path (the file does not exist).
	QelTerrainSceneNode* emptyTerrain()
	{
		const QelVector3df zero{0, 0, 0}, one{1, 1, 1};
		return SceneManagerAddTerrainSceneNodeByPath(scene(), pathOf("missing.tga"), nullptr, -1, &zero, &zero, &one,
			0xFFFFFFFF, 5, 17, 0, true);
	}

	static scene::ITerrainSceneNode* engine(QelTerrainSceneNode* t) { return reinterpret_cast<scene::ITerrainSceneNode*>(t); }

	void TearDown() override
	{
		for (io::IReadFile* f : Files)
			f->drop();
		NullSceneTest::TearDown();
	}

	std::vector<std::vector<u8>> Data;
	std::vector<io::IReadFile*> Files;
};

TEST_F(TerrainFamiliesTest, AddersPassEveryArgument)
{
	QelSceneNode* parent = SceneManagerAddEmptySceneNode(scene(), nullptr, 3);
	// 33 x 33 image, one spike of 16 at vertex row 31 (image column 1), column 4 (image row 4).
	std::vector<u8> grey(33 * 33, 0);
	grey[4 * 33 + 1] = 16;
	const QelVector3df position{1, 2, 3}, rotation{0, 0, 0}, scale{2, 1, 4};
	QelTerrainSceneNode* t = SceneManagerAddTerrainSceneNodeByFile(scene(), image(33, grey), parent, 17, &position,
		&rotation, &scale, 0xFF102030, 2, 9, 1, false);
	ASSERT_NE(nullptr, t);
	QelSceneNode* node = qelTerrainSceneNodeAsSceneNode(t);
	EXPECT_EQ(17, SceneNodeGetID(node));
	EXPECT_EQ(parent, SceneNodeGetParent(node));
	EXPECT_EQ(QEL_SCENE_NODE_TERRAIN, SceneNodeGetType(node));
	// Patch size 9: 4 x 4 patches; two levels.
	uint32_t count = 0;
	EXPECT_EQ(16, TerrainSceneNodeGetCurrentLODOfPatches(t, nullptr, &count));
	EXPECT_TRUE(TerrainSceneNodeOverrideLODDistance(t, 1, 5.0));
	EXPECT_FALSE(TerrainSceneNodeOverrideLODDistance(t, 2, 5.0));
	scene::IMeshBuffer* mb = engine(t)->getMesh()->getMeshBuffer(0);
	EXPECT_EQ(0xFF102030u, static_cast<const video::S3DVertex*>(mb->getVertices())[0].Color.color);
	// One smoothing pass turns the spike of 16 into 4 at the vertex above it.
	EXPECT_FLOAT_EQ(4.f, mb->getPosition(30 * 33 + 4).Y);
	// Position and scale place the vertices: vertex (1, 2) is at (1 + 2, 2, 3 + 8).
	EXPECT_EQ(qel::core::vector3df(3, 2, 11), engine(t)->getRenderBuffer()->getPosition(1 * 33 + 2));
	EXPECT_FLOAT_EQ(4.f * 1 + 2, TerrainSceneNodeGetHeight(t, 1 + 2 * 30, 3 + 4 * 4));

	// By path: an unknown file adds an empty terrain only when asked to.
	EXPECT_EQ(nullptr, SceneManagerAddTerrainSceneNodeByPath(scene(), pathOf("missing.tga"), parent, 5, &position,
		&rotation, &scale, 0xFFFFFFFF, 5, 17, 0, false));
	QelTerrainSceneNode* empty = SceneManagerAddTerrainSceneNodeByPath(scene(), pathOf("missing.tga"), parent, 5,
		&position, &rotation, &scale, 0xFFFFFFFF, 5, 17, 0, true);
	ASSERT_NE(nullptr, empty);
	EXPECT_EQ(5, SceneNodeGetID(qelTerrainSceneNodeAsSceneNode(empty)));
	const QelVector3df* p = SceneNodeGetPosition(qelTerrainSceneNodeAsSceneNode(empty));
	EXPECT_EQ(2.f, p->Y);
	EXPECT_EQ(4.f, SceneNodeGetScale(qelTerrainSceneNodeAsSceneNode(empty))->Z);

	// The selector at a level: 16 patches of (8 / 2)^2 quads at level 1.
	QelTriangleSelector* selector = SceneManagerCreateTerrainTriangleSelector(scene(), t, 1);
	ASSERT_NE(nullptr, selector);
	EXPECT_EQ(16 * 16 * 2, TriangleSelectorGetTriangleCount(selector));
	EXPECT_TRUE(TriangleSelectorDrop(&selector));
	EXPECT_EQ(nullptr, SceneManagerCreateTerrainTriangleSelector(scene(), nullptr, 0));
}

TEST_F(TerrainFamiliesTest, PatchExportsKeepRowsAndColumns)
{
	QelTerrainSceneNode* t = emptyTerrain();
	std::vector<u8> raw(33 * 33 * 2, 0);
	raw[(5 * 33 + 7) * 2 + 1] = 0x9C; // signed 16-bit -25600 at row 5, column 7: height -100
	ASSERT_TRUE(TerrainSceneNodeLoadHeightMapRAW(t, file(raw, "h.raw"), 16, true, false, 33, 0xFF405060, 0));
	scene::IMeshBuffer* mb = engine(t)->getMesh()->getMeshBuffer(0);
	EXPECT_FLOAT_EQ(-100.f, mb->getPosition(5 * 33 + 7).Y);
	EXPECT_EQ(0xFF405060u, static_cast<const video::S3DVertex*>(mb->getVertices())[0].Color.color);
	EXPECT_FLOAT_EQ(-100.f, TerrainSceneNodeGetHeight(t, 5, 7));
	EXPECT_FLOAT_EQ(-FLT_MAX, TerrainSceneNodeGetHeight(t, 5, 40));

	// Row 1, column 0 set to level 2 (2 x 2 patches of 16 cells).
	TerrainSceneNodeSetLODOfPatch(t, 1, 0, 2);
	int32_t lods[8];
	uint32_t count = 8;
	EXPECT_EQ(4, TerrainSceneNodeGetCurrentLODOfPatches(t, lods, &count));
	ASSERT_EQ(4u, count);
	EXPECT_EQ(0, lods[1]);
	EXPECT_EQ(2, lods[2]);

	std::vector<uint32_t> indices(2000);
	count = (uint32_t)indices.size();
	EXPECT_EQ(96, TerrainSceneNodeGetIndicesForPatch(t, indices.data(), &count, 1, 0, -1));
	EXPECT_EQ(96u, count);
	EXPECT_EQ(20u * 33u, indices[0]); // c of the first quad: row 16 + 4, column 0
	count = 10;
	EXPECT_EQ(1536, TerrainSceneNodeGetIndicesForPatch(t, indices.data(), &count, 0, 1, 0));
	EXPECT_EQ(10u, count); // only the room given is written
	EXPECT_EQ(1u * 33u + 16u, indices[0]); // row 1, column 16
	count = 10;
	EXPECT_EQ(-1, TerrainSceneNodeGetIndicesForPatch(t, indices.data(), &count, 2, 0, 0));
	EXPECT_EQ(0u, count);

	const QelAabbox3df* box = TerrainSceneNodeGetBoundingBox2(t, 1, 0);
	EXPECT_EQ(16.f, box->MinEdge.X);
	EXPECT_EQ(0.f, box->MinEdge.Z);
	EXPECT_EQ(32.f, TerrainSceneNodeGetBoundingBox(t)->MaxEdge.Z);
	EXPECT_EQ(16.f, TerrainSceneNodeGetTerrainCenter(t)->Z);
	EXPECT_EQ(33u * 33u, mb->getVertexCount());
	EXPECT_EQ(33u * 33u, engine(t)->getRenderBuffer()->getVertexCount());
	EXPECT_EQ(reinterpret_cast<QelMeshBuffer*>(engine(t)->getRenderBuffer()), TerrainSceneNodeGetRenderBuffer(t));
	EXPECT_EQ(reinterpret_cast<QelMesh*>(engine(t)->getMesh()), TerrainSceneNodeGetMesh(t));
	EXPECT_EQ(0u, TerrainSceneNodeGetIndexCount(t));

	// Both texture layers: 4 and 2 repeats; vertex (row 8, column 4).
	TerrainSceneNodeScaleTexture(t, 4, 2);
	const auto* v = static_cast<const video::S3DVertex2TCoords*>(engine(t)->getRenderBuffer()->getVertices());
	EXPECT_FLOAT_EQ(1.f - 8 * 4 / 32.f, v[8 * 33 + 4].TCoords.X);
	EXPECT_FLOAT_EQ(4 * 2 / 32.f, v[8 * 33 + 4].TCoords2.Y);

	// The whole mesh at level 3 into another terrain's dynamic buffer.
	QelTerrainSceneNode* other = emptyTerrain();
	ASSERT_TRUE(TerrainSceneNodeLoadHeightMapRAW(other, file(std::vector<u8>(9, 0), "o.raw"), 8, false, false, 0,
		0xFFFFFFFF, 0));
	auto* target = static_cast<scene::IDynamicMeshBuffer*>(engine(other)->getRenderBuffer());
	TerrainSceneNodeGetMeshBufferForLOD(t, reinterpret_cast<QelDynamicMeshBuffer*>(target), 3);
	EXPECT_EQ(33u * 33u, target->getVertexCount());
	EXPECT_EQ(4u * 24u, target->getIndexCount());

	// Loading an image through the family replaces the data.
	ASSERT_TRUE(TerrainSceneNodeLoadHeightMap(t, image(3, std::vector<u8>(9, 50)), 0xFF0000FF, 0));
	EXPECT_EQ(9u, engine(t)->getMesh()->getMeshBuffer(0)->getVertexCount());
	EXPECT_FLOAT_EQ(50.f, TerrainSceneNodeGetHeight(t, 1, 1));
}

TEST_F(TerrainFamiliesTest, CameraDeltasAndDynamicSelector)
{
	QelTerrainSceneNode* t = emptyTerrain();
	ASSERT_TRUE(TerrainSceneNodeLoadHeightMapRAW(t, file(std::vector<u8>(129 * 129, 0), "big.raw"), 8, false, false,
		129, 0xFFFFFFFF, 0));
	const QelVector3df from{8, 10, 8}, at{64, 0, 64};
	QelCameraSceneNode* camera = SceneManagerAddCameraSceneNode(scene(), nullptr, &from, &at, -1, true);
	QelTriangleSelector* selector = SceneManagerCreateTerrainTriangleSelector(scene(), t, -1);
	SceneNodeSetTriangleSelector(qelTerrainSceneNodeAsSceneNode(t), selector);
	TerrainSceneNodeSetDynamicSelectorUpdate(t, true);
	SceneManagerDrawAll(scene());
	const uint32_t first = TerrainSceneNodeGetIndexCount(t);
	EXPECT_GT(first, 0u);
	EXPECT_EQ((int32_t)first / 3, TriangleSelectorGetTriangleCount(selector));

	// A movement delta of 500 keeps the levels over a move of 100; a turn beyond a rotation
	// delta of 0.5 degrees does not.
	TerrainSceneNodeSetCameraMovementDelta(t, 500);
	TerrainSceneNodeSetLODOfPatch(t, 0, 0, 1);
	const QelVector3df moved{108, 10, 8}, movedAt{164, 0, 64};
	SceneNodeSetPosition(qelCameraSceneNodeAsSceneNode(camera), &moved);
	CameraSceneNodeSetTarget(camera, &movedAt);
	SceneManagerDrawAll(scene());
	uint32_t count = 0;
	int32_t lods[64];
	count = 64;
	TerrainSceneNodeGetCurrentLODOfPatches(t, lods, &count);
	EXPECT_EQ(1, lods[0]);
	TerrainSceneNodeSetCameraRotationDelta(t, 0.5f);
	const QelVector3df turned{164, 0, 70};
	CameraSceneNodeSetTarget(camera, &turned);
	SceneManagerDrawAll(scene());
	count = 64;
	TerrainSceneNodeGetCurrentLODOfPatches(t, lods, &count);
	EXPECT_EQ(3, lods[0]); // chosen again: 100 units away
	EXPECT_EQ((int32_t)TerrainSceneNodeGetIndexCount(t) / 3, TriangleSelectorGetTriangleCount(selector));
	EXPECT_FALSE(TriangleSelectorDrop(&selector));
}

TEST_F(TerrainFamiliesTest, Quake3Adder)
{
	// A level buffer of two-coordinate vertices, made by the engine from a cube.
	scene::IMesh* cube = Manager->getGeometryCreator()->createCubeMesh(core::vector3df(2, 2, 2));
	scene::IMesh* mesh = Manager->getMeshManipulator()->createMeshWith2TCoords(cube);
	cube->drop();
	scene::IMeshBuffer* source = mesh->getMeshBuffer(0);
	source->getMaterial().ColorMask = 0;

	scene::quake3::IShader shader;
	shader.Name = "models/flame";
	shader.Groups = new scene::quake3::SVarGroupList();
	shader.Groups->Entries.setUsed(2);
	QelSceneNode* parent = SceneManagerAddEmptySceneNode(scene(), nullptr, 1);
	const auto* buffer = reinterpret_cast<const QelMeshBuffer*>(source);
	const auto* q3 = reinterpret_cast<const QelQuake3Shader*>(&shader);
	QelMeshSceneNode* node = SceneManagerAddQuake3SceneNode(scene(), buffer, q3, parent, 23);
	ASSERT_NE(nullptr, node);
	QelSceneNode* base = qelMeshSceneNodeAsSceneNode(node);
	EXPECT_EQ(23, SceneNodeGetID(base));
	EXPECT_EQ(parent, SceneNodeGetParent(base));
	EXPECT_STREQ("models/flame", SceneNodeGetName(base));
	EXPECT_EQ(QEL_SCENE_NODE_QUAKE3_SHADER, SceneNodeGetType(base));
	EXPECT_EQ(2u, SceneNodeGetMaterialCount(base));
	EXPECT_TRUE(MeshSceneNodeIsReadOnlyMaterials(node));
	scene::IMesh* shown = reinterpret_cast<scene::IMesh*>(MeshSceneNodeGetMesh(node));
	ASSERT_NE(nullptr, shown);
	EXPECT_EQ(source->getVertexCount(), shown->getMeshBuffer(0)->getVertexCount());
	EXPECT_EQ(nullptr, SceneManagerAddQuake3SceneNode(scene(), buffer, nullptr, parent, 24));
	SceneManagerClear(scene());
	mesh->drop();
}

} // namespace

namespace
{
using namespace qel;

//! A font that records what it is asked to draw.
class RecordingFont : public gui::IGUIFont
{
public:
	void draw(const core::stringw& text, const core::rect<s32>&, video::SColor color, bool, bool,
		const core::rect<s32>*) override
	{
		Text = text.c_str();
		Color = color.color;
	}
	core::dimension2du getDimension(const wchar_t*) const override { return core::dimension2du(0, 0); }
	s32 getCharacterFromPos(const wchar_t*, s32) const override { return -1; }
	void setKerningWidth(s32) override {}
	void setKerningHeight(s32) override {}
	s32 getKerningWidth(const wchar_t*, const wchar_t*) const override { return 0; }
	s32 getKerningHeight() const override { return 0; }
	void setInvisibleCharacters(const wchar_t*) override {}

	std::wstring Text;
	u32 Color = 0;
};

TEST_F(NullSceneTest, TextFamilies)
{
	QelSceneManager* scene = DeviceGetSceneManager(Device);
	const QelVector3df eye{0, 0, 0}, ahead{0, 0, 100};
	SceneManagerAddCameraSceneNode(scene, nullptr, &eye, &ahead, -1, true);
	QelSceneNode* parent = SceneManagerAddEmptySceneNode(scene, nullptr, 2);

	RecordingFont* font = new RecordingFont();
	const QelVector3df position{1, 2, 30};
	QelTextSceneNode* text = SceneManagerAddTextSceneNode(scene, reinterpret_cast<QelGUIFont*>(
		static_cast<gui::IGUIFont*>(font)), L"first", 0xFF112233, parent, &position, 31);
	ASSERT_NE(nullptr, text);
	QelSceneNode* node = qelTextSceneNodeAsSceneNode(text);
	EXPECT_EQ(31, SceneNodeGetID(node));
	EXPECT_EQ(parent, SceneNodeGetParent(node));
	EXPECT_EQ(3.f - 1, SceneNodeGetPosition(node)->Y);
	EXPECT_EQ(QEL_SCENE_NODE_TEXT, SceneNodeGetType(node));
	SceneManagerDrawAll(scene);
	EXPECT_EQ(L"first", font->Text);
	EXPECT_EQ(0xFF112233u, font->Color);
	TextSceneNodeSetText(text, L"second");
	TextSceneNodeSetTextColor(text, 0xFF445566);
	SceneManagerDrawAll(scene);
	EXPECT_EQ(L"second", font->Text);
	EXPECT_EQ(0xFF445566u, font->Color);
	EXPECT_EQ(nullptr, SceneManagerAddTextSceneNode(scene, nullptr, L"x", 0, parent, &position, 1));

	// The billboard text falls back on the GUI's built-in bitmap font.
	const QelDimension2df size{20, 5};
	QelBillboardTextSceneNode* board = SceneManagerAddBillboardTextSceneNode(scene, nullptr, L"AB", parent, &size,
		&position, 32, 0xFF0000FF, 0xFFFF0000);
	ASSERT_NE(nullptr, board);
	QelSceneNode* boardNode = qelBillboardSceneNodeAsSceneNode(qelBillboardTextSceneNodeAsBillboardSceneNode(board));
	EXPECT_EQ(32, SceneNodeGetID(boardNode));
	EXPECT_EQ(parent, SceneNodeGetParent(boardNode));
	EXPECT_EQ(30.f, SceneNodeGetPosition(boardNode)->Z);
	EXPECT_EQ(20.f, BillboardTextSceneNodeGetSize(board)->Width);
	EXPECT_EQ(5.f, BillboardTextSceneNodeGetSize(board)->Height);
	uint32_t top = 0, bottom = 0;
	BillboardTextSceneNodeGetColor(board, &top, &bottom);
	EXPECT_EQ(0xFF0000FFu, top);
	EXPECT_EQ(0xFFFF0000u, bottom);
	BillboardTextSceneNodeSetColor2(board, 0xFF00FF00, 0xFF123456);
	BillboardTextSceneNodeGetColor(board, &top, &bottom);
	EXPECT_EQ(0xFF00FF00u, top);
	EXPECT_EQ(0xFF123456u, bottom);
	const QelDimension2df wider{40, 6};
	BillboardTextSceneNodeSetSize(board, &wider);
	EXPECT_EQ(40.f, BillboardTextSceneNodeGetSize(board)->Width);
	// The glyphs span the text's width once a frame has placed them; no text, no extent.
	SceneManagerDrawAll(scene);
	const QelAabbox3df* box = SceneNodeGetBoundingBox(boardNode);
	EXPECT_NEAR(40.f, box->MaxEdge.X - box->MinEdge.X, 1e-3);
	BillboardTextSceneNodeSetText(board, L"");
	BillboardTextSceneNodeSetTextColor(board, 0xFF000000);
	SceneManagerDrawAll(scene);
	box = SceneNodeGetBoundingBox(boardNode);
	EXPECT_EQ(box->MinEdge.X, box->MaxEdge.X);
	BillboardTextSceneNodeSetColor(board, 0xFF777777);
	BillboardTextSceneNodeGetColor(board, &top, &bottom);
	EXPECT_EQ(0xFF00FF00u, top); // the overall colour paints the glyphs, not the stored pair
	font->drop();
}

} // namespace
