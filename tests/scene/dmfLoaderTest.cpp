// DeleD DMF reader: objects as two-coordinate buffers per material, texture and light-map
// layers, the four scene parameters, and malformed lines.
#include "scene/formats/CDMFMeshFileLoader.h"
#include "io/IAttributes.h"
#include "levelFormatTestSupport.h"

using namespace qel;

namespace
{

// Feeds DMF text to the loader and checks the mesh that comes back. Each test passes bytes and a
// file name to load, then reads the result through Mesh, buffer and textureName, so those reads
// must follow a successful load. Parameters set on the scene manager stay in force for later loads
// in the same test, which makes the order of the steps matter. The flipped-alpha test builds its
// own scene and loader instead, because it has to read texels back.
class DmfLoaderTest : public test::LevelFormatTest<scene::CDMFMeshFileLoader>
{
protected:
	// The default name puts the bytes beside the fixtures, so relative texture paths resolve. This
	// overload hides the inherited one, hence the qualified call.
	scene::IAnimatedMesh* load(const std::string& bytes, const char* name = QEL_TEST_DATA "/dmf/memory.dmf")
	{
		return LevelFormatTest::load(bytes, name);
	}
};

TEST_F(DmfLoaderTest, TexturedTriangle)
{
	ASSERT_TRUE(load(fixture("dmf/triangle.dmf")));
	EXPECT_EQ(Mesh->getMeshType(), scene::AnimatedMeshUnknown);
	ASSERT_EQ(Mesh->getMeshBufferCount(), 1u);
	const scene::IMeshBuffer* b = buffer(0);
	EXPECT_EQ(b->getVertexType(), video::EVT_2TCOORDS);
	EXPECT_EQ(b->getVertexCount(), 3u);
	EXPECT_EQ(b->getIndexCount(), 3u);
	EXPECT_TRUE(b->getPosition(2).equals(core::vector3df(6, 0, 0)));
	EXPECT_EQ(b->getTCoords(2), core::vector2df(1, 1));
	// Corners kept in the file's clockwise order: the front faces -z.
	EXPECT_LT(b->getNormal(0).Z, 0.f);
	// Only the tail is compared, since the start of the path depends on where the test data lies.
	EXPECT_TRUE(test::endsWith(textureName(0, 0), "dmf/textures/wood.png")) << textureName(0, 0);
}

TEST_F(DmfLoaderTest, MaterialsByIdAndTheFolderParameters)
{
	ASSERT_TRUE(load(fixture("dmf/materials.dmf")));
	ASSERT_EQ(Mesh->getMeshBufferCount(), 3u);
	// Six indices over four vertices are two triangles sharing two corners.
	EXPECT_EQ(buffer(0)->getVertexCount(), 4u);
	EXPECT_EQ(buffer(0)->getIndexCount(), 6u);
	EXPECT_TRUE(test::endsWith(textureName(0, 0), "dmf/textures/wood.png"));
	EXPECT_TRUE(test::endsWith(textureName(1, 0), "dmf/textures/stone.png"));
	EXPECT_EQ(textureName(2, 0), ""); // material 99 is not in the file
	EXPECT_TRUE(Mesh->getBoundingBox().MaxEdge.equals(core::vector3df(6, 2, 0)));

	// Names without their folder are found only in the parameter's folder.
	io::IAttributes* params = SceneManager->getParameters();
	params->setAttribute("DMF_IgnoreMaterialsDir", true);
	ASSERT_TRUE(load(fixture("dmf/materials.dmf")));
	EXPECT_EQ(textureName(0, 0), "");
	params->setAttribute("DMF_TexturePath", QEL_TEST_DATA "/dmf/textures");
	// The made-up folder rules out finding textures beside the map, so a hit can only come from
	// DMF_TexturePath. DMF_IgnoreMaterialsDir is still set here.
	ASSERT_TRUE(load(fixture("dmf/materials.dmf"), "/nowhere/level.dmf"));
	EXPECT_TRUE(test::endsWith(textureName(1, 0), "dmf/textures/stone.png"));
}

TEST_F(DmfLoaderTest, LightmappedQuadAndAlphaLayers)
{
	ASSERT_TRUE(load(fixture("dmf/lightmapped.dmf")));
	ASSERT_EQ(Mesh->getMeshBufferCount(), 2u);
	const video::SMaterial& lit = buffer(0)->getMaterial();
	EXPECT_EQ(lit.Type, video::MaterialType::Lightmap);
	EXPECT_TRUE(test::endsWith(textureName(0, 1), "dmf/lm_0.png"));
	// The second coordinate set is a member of the two-coordinate vertex only, so this cast relies
	// on the loader building EVT_2TCOORDS buffers.
	const video::S3DVertex2TCoords* v = static_cast<const video::S3DVertex2TCoords*>(buffer(0)->getVertices());
	EXPECT_EQ(v[3].TCoords2, core::vector2df(1, 1));
	EXPECT_EQ(v[1].TCoords, core::vector2df(0, 0));
	const video::SMaterial& leaf = buffer(1)->getMaterial();
	EXPECT_EQ(leaf.Type, video::MaterialType::TransparentAlphaChannel);
	EXPECT_FLOAT_EQ(leaf.Param1, 0.5f);
	EXPECT_TRUE(test::endsWith(textureName(1, 0), "dmf/textures/leaf.png"));

	// The first load showed 0.5 without the parameter; a different value proves that it is read on
	// the next load.
	SceneManager->getParameters()->setAttribute("DMF_AlphaRef", 0.25f);
	ASSERT_TRUE(load(fixture("dmf/lightmapped.dmf")));
	EXPECT_FLOAT_EQ(buffer(1)->getMaterial().Param1, 0.25f);
}

TEST_F(DmfLoaderTest, FlippedAlphaIsACopyWithInvertedAlpha)
{
	test::SoftwareScene world(FileSystem);
	ASSERT_TRUE(world.SceneManager);
	world.SceneManager->getParameters()->setAttribute("DMF_FlipAlpha", true);
	// The fixture's Reader belongs to the other scene manager and would see neither this driver
	// nor this parameter.
	scene::CDMFMeshFileLoader* loader = new scene::CDMFMeshFileLoader(world.SceneManager);
	for (int pass = 0; pass < 2; ++pass)
	{
		scene::IAnimatedMesh* mesh = MeshFormatTest::load(loader, fixture("dmf/lightmapped.dmf"), QEL_TEST_DATA "/dmf/x.dmf");
		ASSERT_TRUE(mesh);
		video::ITexture* t = mesh->getMeshBuffer(1)->getMaterial().getTexture(0);
		ASSERT_TRUE(t);
		EXPECT_TRUE(test::endsWith(t->getName().getPath().c_str(), "leaf.png#flippedalpha"));
		// The light-mapped material's texture is not a transparent layer: left alone.
		EXPECT_TRUE(test::endsWith(mesh->getMeshBuffer(0)->getMaterial().getTexture(0)->getName().getPath().c_str(), "wood.png"));
		EXPECT_EQ(test::texel(t, 0).getAlpha(), 0u);
		EXPECT_EQ(test::texel(t, 1).getAlpha(), 255u);
		// The tolerance covers 16-bit textures: 200 cut to five bits is 25, which texel widens to
		// 206.
		EXPECT_NEAR(test::texel(t, 1).getGreen(), 200, 8) << "colour kept";
	}
	// Loaded twice, flipped once.
	u32 flippedCount = 0;
	for (u32 i = 0; i < world.Driver->getTextureCount(); ++i)
		flippedCount += test::endsWith(world.Driver->getTextureByIndex(i)->getName().getPath().c_str(), "#flippedalpha");
	EXPECT_EQ(flippedCount, 1u);
	// The mesh uses textures of world's driver, and world is destroyed when this body ends, before
	// TearDown. It is therefore released here, and the pointer cleared so that nothing later
	// reaches it.
	Mesh->drop();
	Mesh = 0;
	loader->drop();
}

TEST_F(DmfLoaderTest, MalformedFiles)
{
	const std::string tri = fixture("dmf/triangle.dmf");
	// A face line holds a material id, a corner count and five fields per corner: the vertex index
	// and four coordinates. A triangle thus needs 2 + 3 * 5 = 17 fields; the line with 12 is
	// refused. Corner index 3 with three vertices drops the face, leaving no triangles, while an
	// unknown material id such as 5 still loads.
	const struct
	{
		std::string text;
		const char* fault; // null: loads
	} cases[] = {
		{"", "DMF file is empty"},
		{"Some Other File\r\n", "not a DeleD map file (line 1)"},
		{"\xEF\xBB\xBF" + tri, 0},
		{"DeleD Map File\n0.91\n", "no material count"},
		{"DeleD Map File\n0.91\n2\n0;a;b;0\n", "a material line without id and layer count (at the end of the file)"},
		{"DeleD Map File\n0.91\n1\n0;a;b;1\n", "a material layer without kind and file"},
		{"DeleD Map File\n0.91\n0\n", "no object count"},
		{"DeleD Map File\n0.91\n0\n1\no;1;1\n0;0;0\n0;3;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0\n// lights\n", 0}, // one vertex corner thrice
		{"DeleD Map File\n0.91\n0\n1\no;4000000000;0\n", "a vertex line without three numbers"},
		{"DeleD Map File\n0.91\n0\n1\no;1;1\n0;0;x\n", "a vertex line without three numbers (line 6)"},
		{"DeleD Map File\n0.91\n0\n1\no;3;1\n0;0;0\n1;0;0\n0;1;0\n0;3;0;0;0;0;0;1;0;0;0;0\n", "a face line without"},
		{"DeleD Map File\n0.91\n0\n1\no;3;1\n0;0;0\n1;0;0\n0;1;0\n0;3;0;0;0;0;0;1;0;0;0;0;2;0;0;0;y\n", "a face corner"},
		{"DeleD Map File\n0.91\n0\n1\no;3;1\n0;0;0\n1;0;0\n0;1;0\n0;3;0;0;0;0;0;1;0;0;0;0;3;0;0;0;0\n", "DMF file: no triangles"},
		{"DeleD Map File\n0.91\n0\n1\no;3;1\n0;0;0\n1;0;0\n0;1;0\n0;99999999;0\n", "a face line without"},
		{"DeleD Map File\n0.91\n0\n1\no;3;1\n0;0;0\n1;0;0\n0;1;0\n5;3;0;0;0;0;0;1;0;0;0;0;2;0;0;0;0\n", 0},
	};
	for (const auto& c : cases)
	{
		// A fresh logger per case keeps an earlier case's message from satisfying this one.
		test::RecordingLogger log;
		const bool loaded = load(c.text) != nullptr;
		EXPECT_EQ(loaded, c.fault == nullptr) << c.text;
		if (c.fault)
		{
			EXPECT_TRUE(log.has(c.fault, LOG_ERROR)) << c.fault;
		}
	}
	// Every cut before the last face's line ends fails.
	const size_t lastFace = tri.find("// lights");
	// The 20-byte margin keeps cuts away from the end of the last face, where a shortened final
	// number could still parse as a complete line. Steps of 7 limit the number of loads.
	for (size_t n = 0; n + 20 < lastFace; n += 7)
		EXPECT_FALSE(load(tri.substr(0, n))) << n;
}

TEST_F(DmfLoaderTest, RegisteredWithTheSceneManager)
{
	EXPECT_TRUE(Reader->isALoadableFileExtension("Map.DMF"));
	EXPECT_FALSE(Reader->isALoadableFileExtension("map.dm"));
	// Loading by path goes through the scene manager's own loaders, not Reader, so it succeeds
	// only if the format is registered there.
	scene::IAnimatedMesh* mesh = SceneManager->getMesh(QEL_TEST_DATA "/dmf/lightmapped.dmf");
	ASSERT_TRUE(mesh);
	EXPECT_EQ(mesh->getMeshBufferCount(), 2u);
}

} // namespace
