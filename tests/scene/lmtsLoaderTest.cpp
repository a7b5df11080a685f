// LMTS reader: subsets as lightmapped buffers with texture and light map, record sizes from the
// header, the texture-path parameter, and files whose header, counts or subsets do not fit.
#include "scene/formats/CLMTSMeshFileLoader.h"
#include "io/IAttributes.h"
#include "levelFormatTestSupport.h"

using namespace qel;

namespace
{

class LmtsLoaderTest : public test::LevelFormatTest<scene::CLMTSMeshFileLoader>
{
protected:
	scene::IAnimatedMesh* load(const std::string& bytes, const char* name = QEL_TEST_DATA "/lmts/memory.lmts")
	{
		return LevelFormatTest::load(bytes, name);
	}
};

TEST_F(LmtsLoaderTest, TexturedTriangleWithPlainAndWideRecords)
{
	for (const char* name : {"lmts/triangle.lmts", "lmts/wide.lmts"})
	{
		SCOPED_TRACE(name);
		ASSERT_TRUE(load(fixture(name)));
		EXPECT_EQ(Mesh->getMeshType(), scene::AnimatedMeshLMTS);
		ASSERT_EQ(Mesh->getMeshBufferCount(), 1u);
		const scene::IMeshBuffer* b = buffer(0);
		EXPECT_EQ(b->getVertexType(), video::EVT_2TCOORDS);
		EXPECT_EQ(b->getVertexCount(), 3u);
		EXPECT_EQ(b->getIndexCount(), 3u);
		EXPECT_TRUE(b->getPosition(2).equals(core::vector3df(1, 0, 0)));
		EXPECT_EQ(b->getTCoords(2), core::vector2df(2, 0)); // tiled: past 1
		EXPECT_TRUE(test::endsWith(textureName(0, 0), "lmts/tiles.png")) << textureName(0, 0);
		EXPECT_EQ(b->getMaterial().Type, video::MaterialType::Solid);
		EXPECT_EQ(b->getMaterial().getTexture(1), nullptr);
	}
}

TEST_F(LmtsLoaderTest, LightmappedQuadAndTheTexturePathParameter)
{
	ASSERT_TRUE(load(fixture("lmts/lightmapped.lmts")));
	ASSERT_EQ(Mesh->getMeshBufferCount(), 2u);
	const scene::IMeshBuffer* quad = buffer(0);
	EXPECT_EQ(quad->getVertexCount(), 6u);
	EXPECT_EQ(quad->getMaterial().Type, video::MaterialType::Lightmap);
	EXPECT_TRUE(test::endsWith(textureName(0, 0), "lmts/tiles.png"));
	EXPECT_TRUE(test::endsWith(textureName(0, 1), "lmts/lm0.png"));
	const video::S3DVertex2TCoords* v = static_cast<const video::S3DVertex2TCoords*>(quad->getVertices());
	EXPECT_TRUE(v[2].Pos.equals(core::vector3df(2, 2, 5)));
	EXPECT_EQ(v[5].TCoords2, core::vector2df(1, 0));
	EXPECT_TRUE(Mesh->getBoundingBox().MaxEdge.equals(core::vector3df(2, 2, 5)));
	// Light-map number 9 is past the table: textured only.
	EXPECT_EQ(buffer(1)->getMaterial().Type, video::MaterialType::Solid);
	EXPECT_TRUE(test::endsWith(textureName(1, 0), "lmts/light.png"));

	ASSERT_TRUE(load(fixture("lmts/lightmapped.lmts"), "/nowhere/level.lmts"));
	EXPECT_EQ(textureName(0, 0), "");
	SceneManager->getParameters()->setAttribute("LMTS_TexturePath", QEL_TEST_DATA "/lmts/");
	ASSERT_TRUE(load(fixture("lmts/lightmapped.lmts"), "/nowhere/level.lmts"));
	EXPECT_TRUE(test::endsWith(textureName(0, 1), "lmts/lm0.png"));
}

TEST_F(LmtsLoaderTest, MalformedFiles)
{
	const std::string tri = fixture("lmts/triangle.lmts");
	// Offsets in triangle.lmts: counts at 12 (textures), 14 (subsets) and 16 (triangles), record
	// sizes at 20 and 22, the subset's first triangle and count at 290 and 294.
	for (size_t n = 0; n < tri.size(); ++n)
		EXPECT_FALSE(load(tri.substr(0, n))) << n;
	EXPECT_FALSE(load("LMTX" + tri.substr(4)));
	EXPECT_FALSE(load(std::string(tri).replace(16, 4, test::le<u32>(0xFFFFFFFF))));
	EXPECT_FALSE(load(std::string(tri).replace(12, 2, test::le<u16>(2))));
	EXPECT_FALSE(load(std::string(tri).replace(20, 2, test::le<u16>(4))));    // subset record too small
	EXPECT_FALSE(load(std::string(tri).replace(22, 2, test::le<u16>(0))));    // vertex record too small
	EXPECT_FALSE(load(std::string(tri).replace(8, 4, test::le<u32>(0x7FFFFFFF)))); // header past the end
	test::RecordingLogger log;
	EXPECT_FALSE(load(std::string(tri).replace(294, 4, test::le<u32>(2))));
	EXPECT_TRUE(log.has("LMTS file: subsets naming triangles", LOG_WARNING));
	EXPECT_FALSE(load(std::string(tri).replace(290, 4, test::le<u32>(0xFFFFFFFF))));
	EXPECT_TRUE(log.has("LMTS file: no triangles", LOG_ERROR));
	// Subsets build no more triangles than the file holds: a second subset over all three
	// triangles (its first and count at 818 and 822) is left out.
	std::string overlap = fixture("lmts/lightmapped.lmts");
	overlap.replace(818, 4, test::le<u32>(0)).replace(822, 4, test::le<u32>(3));
	ASSERT_TRUE(load(overlap));
	ASSERT_EQ(Mesh->getMeshBufferCount(), 1u);
	EXPECT_EQ(buffer(0)->getVertexCount(), 6u);
}

TEST_F(LmtsLoaderTest, RegisteredWithTheSceneManager)
{
	EXPECT_TRUE(Reader->isALoadableFileExtension("Level.LMTS"));
	EXPECT_FALSE(Reader->isALoadableFileExtension("level.lmt"));
	scene::IAnimatedMesh* mesh = SceneManager->getMesh(QEL_TEST_DATA "/lmts/lightmapped.lmts");
	ASSERT_TRUE(mesh);
	EXPECT_EQ(mesh->getMeshType(), scene::AnimatedMeshLMTS);
}

} // namespace
