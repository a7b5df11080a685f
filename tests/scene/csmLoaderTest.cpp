// CSM reader: surfaces as lightmapped buffers with their textures and embedded lightmaps, the
// texture-path parameter, and files whose counts or triangles do not fit.
#include "scene/formats/CCSMMeshFileLoader.h"
#include "io/IAttributes.h"
#include "levelFormatTestSupport.h"

using namespace qel;

namespace
{

class CsmLoaderTest : public test::LevelFormatTest<scene::CCSMMeshFileLoader>
{
protected:
	scene::IAnimatedMesh* load(const std::string& bytes, const char* name = QEL_TEST_DATA "/csm/memory.csm")
	{
		return LevelFormatTest::load(bytes, name);
	}
};

TEST_F(CsmLoaderTest, TexturedTriangle)
{
	ASSERT_TRUE(load(fixture("csm/triangle.csm")));
	EXPECT_EQ(Mesh->getMeshType(), scene::AnimatedMeshCSM);
	ASSERT_EQ(Mesh->getMeshBufferCount(), 1u);
	const scene::IMeshBuffer* b = buffer(0);
	EXPECT_EQ(b->getVertexType(), video::EVT_2TCOORDS);
	EXPECT_EQ(b->getVertexCount(), 3u);
	EXPECT_EQ(b->getIndexCount(), 3u);
	EXPECT_TRUE(b->getPosition(2).equals(core::vector3df(4, 0, 0)));
	EXPECT_EQ(b->getTCoords(2), core::vector2df(1, 1));
	EXPECT_TRUE(b->getBoundingBox().MaxEdge.equals(core::vector3df(4, 1, 0)));
	// "C:\maps\stone.png" is found by its base name beside the file.
	EXPECT_TRUE(test::endsWith(textureName(0, 0), "csm/stone.png")) << textureName(0, 0);
	EXPECT_EQ(b->getMaterial().Type, video::MaterialType::Solid);
}

TEST_F(CsmLoaderTest, TwoMaterialsAndTheTexturePathParameter)
{
	ASSERT_TRUE(load(fixture("csm/materials.csm")));
	ASSERT_EQ(Mesh->getMeshBufferCount(), 2u);
	EXPECT_EQ(buffer(0)->getVertexCount(), 4u);
	EXPECT_EQ(buffer(0)->getIndexCount(), 6u);
	EXPECT_EQ(buffer(1)->getIndexCount(), 3u);
	EXPECT_TRUE(test::endsWith(textureName(0, 0), "csm/stone.png"));
	EXPECT_TRUE(test::endsWith(textureName(1, 0), "csm/grass.png"));
	EXPECT_EQ(buffer(1)->getMaterial().Diffuse, video::SColor(255, 255, 0, 0));

	// A model elsewhere finds its textures only through the parameter's folder.
	ASSERT_TRUE(load(fixture("csm/materials.csm"), "/nowhere/level.csm"));
	EXPECT_EQ(textureName(0, 0), "");
	SceneManager->getParameters()->setAttribute("CSM_TexturePath", QEL_TEST_DATA "/csm");
	ASSERT_TRUE(load(fixture("csm/materials.csm"), "/nowhere/level.csm"));
	EXPECT_TRUE(test::endsWith(textureName(1, 0), "csm/grass.png"));
}

TEST_F(CsmLoaderTest, LightmappedQuad)
{
	ASSERT_TRUE(load(fixture("csm/lightmapped.csm")));
	ASSERT_EQ(Mesh->getMeshBufferCount(), 2u);
	const scene::IMeshBuffer* quad = buffer(0);
	EXPECT_EQ(quad->getMaterial().Type, video::MaterialType::Lightmap);
	ASSERT_TRUE(quad->getMaterial().getTexture(1));
	EXPECT_TRUE(test::endsWith(textureName(0, 1), "#lightmap0"));
	const video::S3DVertex2TCoords* v = static_cast<const video::S3DVertex2TCoords*>(quad->getVertices());
	EXPECT_EQ(v[2].TCoords2, core::vector2df(1, 0));
	EXPECT_TRUE(v[2].Pos.equals(core::vector3df(2, 2, 0)));
	// Lightmap number 5 is not in the file: textured only.
	EXPECT_EQ(buffer(1)->getMaterial().Type, video::MaterialType::Solid);
	EXPECT_EQ(buffer(1)->getMaterial().getTexture(1), nullptr);
}

TEST_F(CsmLoaderTest, LightmapTexelsKeepTheirChannels)
{
	test::SoftwareScene world(FileSystem);
	ASSERT_TRUE(world.SceneManager);
	scene::CCSMMeshFileLoader* loader = new scene::CCSMMeshFileLoader(world.SceneManager);
	scene::IAnimatedMesh* mesh = MeshFormatTest::load(loader, fixture("csm/lightmapped.csm"), "lit.csm");
	loader->drop();
	ASSERT_TRUE(mesh);
	video::ITexture* lightmap = mesh->getMeshBuffer(0)->getMaterial().getTexture(1);
	ASSERT_TRUE(lightmap);
	EXPECT_EQ(lightmap->getSize(), core::dimension2du(2, 2));
	// Texels red, green, blue and (10, 20, 30) at alpha 40, RGBA in the file.
	EXPECT_EQ(test::texel(lightmap, 0), video::SColor(255, 255, 0, 0));
	EXPECT_EQ(test::texel(lightmap, 1), video::SColor(255, 0, 255, 0));
	EXPECT_EQ(test::texel(lightmap, 2).getBlue(), 255u);
	EXPECT_EQ(test::texel(lightmap, 2).getRed(), 0u);
}

TEST_F(CsmLoaderTest, MalformedFiles)
{
	const std::string tri = fixture("csm/triangle.csm");
	// Offsets in triangle.csm: the mesh count at 35, the surface's vertex count at 124 and its
	// first triangle at 268; entities and the camera (63 bytes) end the file and are not read.
	const size_t meshCount = 35, vertexCount = 124, triangles = 268, tail = 63;
	ASSERT_EQ(tri.substr(vertexCount, 4), test::le<s32>(3));
	for (size_t n = 0; n < tri.size() - tail; ++n)
		EXPECT_FALSE(load(tri.substr(0, n))) << n;
	EXPECT_FALSE(load(test::le<s32>(9) + tri.substr(4)));                        // unknown version
	EXPECT_FALSE(load(std::string(tri).replace(meshCount, 4, test::le<s32>(0x7fffffff))));
	EXPECT_FALSE(load(std::string(tri).replace(meshCount, 4, test::le<s32>(-1))));
	EXPECT_FALSE(load(std::string(tri).replace(vertexCount, 4, test::le<s32>(0x10000000))));
	EXPECT_FALSE(load(std::string(tri).replace(meshCount, 4, test::le<s32>(0)))); // no triangles
	// A lightmap larger than the file.
	std::string lm = fixture("csm/lightmapped.csm");
	EXPECT_FALSE(load(lm.replace(39, 4, test::le<s32>(4000))));

	// A triangle naming a vertex the surface lacks is left out with a warning.
	test::RecordingLogger log;
	std::string bad = tri;
	bad.replace(triangles + 4, 4, test::le<s32>(3));
	EXPECT_FALSE(load(bad)) << "its only triangle is gone";
	EXPECT_TRUE(log.has("CSM file: triangles naming vertices", LOG_WARNING));
}

TEST_F(CsmLoaderTest, RegisteredWithTheSceneManager)
{
	EXPECT_TRUE(Reader->isALoadableFileExtension("Level.CSM"));
	EXPECT_FALSE(Reader->isALoadableFileExtension("level.csv"));
	scene::IAnimatedMesh* mesh = SceneManager->getMesh(QEL_TEST_DATA "/csm/lightmapped.csm");
	ASSERT_TRUE(mesh);
	EXPECT_EQ(mesh->getMeshType(), scene::AnimatedMeshCSM);
}

} // namespace
