// MY3D reader: meshes with vertex colours, materials with texture and light map, the frame
// change, the texture-path parameter, and files whose chunks or counts do not fit.
#include "scene/formats/CMY3DMeshFileLoader.h"
#include "io/IAttributes.h"
#include "levelFormatTestSupport.h"

using namespace qel;

namespace
{

class My3dLoaderTest : public test::LevelFormatTest<scene::CMY3DMeshFileLoader>
{
protected:
	scene::IAnimatedMesh* load(const std::string& bytes, const char* name = QEL_TEST_DATA "/my3d/memory.my3d")
	{
		return LevelFormatTest::load(bytes, name);
	}
};

TEST_F(My3dLoaderTest, TexturedTriangleWithVertexColours)
{
	ASSERT_TRUE(load(fixture("my3d/triangle.my3d")));
	EXPECT_EQ(Mesh->getMeshType(), scene::AnimatedMeshUnknown);
	ASSERT_EQ(Mesh->getMeshBufferCount(), 1u);
	const scene::IMeshBuffer* b = buffer(0);
	ASSERT_EQ(b->getVertexType(), video::EVT_STANDARD);
	EXPECT_EQ(b->getVertexCount(), 3u);
	EXPECT_EQ(b->getIndexCount(), 3u);
	const video::S3DVertex* v = static_cast<const video::S3DVertex*>(b->getVertices());
	// File corners 0 2 1 (z up, counter-clockwise) come out as 0 1 2 with y and z swapped.
	EXPECT_TRUE(v[2].Pos.equals(core::vector3df(0, 1, 0)));
	EXPECT_EQ(v[0].Color, video::SColor(255, 255, 0, 0));
	EXPECT_EQ(v[1].Color, video::SColor(255, 0, 255, 0));
	EXPECT_EQ(v[2].Color, video::SColor(255, 0, 0, 255));
	EXPECT_EQ(v[0].TCoords, core::vector2df(0, 1)); // v flipped
	EXPECT_EQ(v[2].TCoords, core::vector2df(0, 0));
	// The file's front faces +y there, so +z here, in the engine's clockwise order.
	const core::vector3df a = b->getPosition(test::indexAt(b, 0)), c = b->getPosition(test::indexAt(b, 1)),
						  d = b->getPosition(test::indexAt(b, 2));
	EXPECT_GT((c - a).crossProduct(d - a).Z, 0.f);
	EXPECT_TRUE(test::endsWith(textureName(0, 0), "my3d/brick.png")) << textureName(0, 0);
	EXPECT_EQ(b->getMaterial().Type, video::MaterialType::Solid);
}

TEST_F(My3dLoaderTest, TwoMaterialsAndTheTexturePathParameter)
{
	ASSERT_TRUE(load(fixture("my3d/materials.my3d")));
	ASSERT_EQ(Mesh->getMeshBufferCount(), 2u);
	EXPECT_EQ(buffer(0)->getVertexCount(), 4u); // corners shared
	EXPECT_EQ(buffer(0)->getIndexCount(), 6u);
	EXPECT_EQ(buffer(0)->getMaterial().Diffuse, video::SColor(255, 255, 0, 0));
	EXPECT_EQ(buffer(0)->getMaterial().getTexture(0), nullptr);
	EXPECT_TRUE(test::endsWith(textureName(1, 0), "my3d/brick.png"));
	EXPECT_TRUE(Mesh->getBoundingBox().MaxEdge.equals(core::vector3df(2, 1, 2)));

	ASSERT_TRUE(load(fixture("my3d/materials.my3d"), "/nowhere/model.my3d"));
	EXPECT_EQ(textureName(1, 0), "");
	SceneManager->getParameters()->setAttribute("MY3D_TexturePath", QEL_TEST_DATA "/my3d");
	ASSERT_TRUE(load(fixture("my3d/materials.my3d"), "/nowhere/model.my3d"));
	EXPECT_TRUE(test::endsWith(textureName(1, 0), "my3d/brick.png"));
}

TEST_F(My3dLoaderTest, LightmappedQuad)
{
	ASSERT_TRUE(load(fixture("my3d/lightmapped.my3d")));
	ASSERT_EQ(Mesh->getMeshBufferCount(), 1u);
	const scene::IMeshBuffer* b = buffer(0);
	ASSERT_EQ(b->getVertexType(), video::EVT_2TCOORDS);
	// Two corners use other light-map vertices in their second triangle: six vertices.
	EXPECT_EQ(b->getVertexCount(), 6u);
	EXPECT_EQ(b->getMaterial().Type, video::MaterialType::Lightmap);
	EXPECT_TRUE(test::endsWith(textureName(0, 0), "my3d/brick.png"));
	EXPECT_TRUE(test::endsWith(textureName(0, 1), "my3d/lm.png"));
	const video::S3DVertex2TCoords* v = static_cast<const video::S3DVertex2TCoords*>(b->getVertices());
	EXPECT_EQ(v[1].TCoords2, core::vector2df(0.5f, 1.f));
	EXPECT_EQ(v[1].TCoords, core::vector2df(1, 1));
}

TEST_F(My3dLoaderTest, MalformedFiles)
{
	const std::string tri = fixture("my3d/triangle.my3d");
	// Offsets in triangle.my3d: material and mesh counts at 14 and 18, the mesh's channel count
	// at 602, its vertex count at 608, its first face corner at 702, its texture face count at 746.
	// Every cut fails except the one dropping only the end chunk.
	for (size_t n = 0; n + 2 < tri.size(); ++n)
		EXPECT_FALSE(load(tri.substr(0, n))) << n;
	EXPECT_TRUE(load(tri.substr(0, tri.size() - 2)));
	const struct
	{
		size_t at;
		u32 value;
	} cases[] = {{0, 0x4D58}, {14, 0x10000000}, {18, 0xFFFFFFFF}, {602, 3}, {608, 0x08000000}, {746, 2}};
	for (const auto& c : cases)
		EXPECT_FALSE(load(std::string(tri).replace(c.at, 4, test::le<u32>(c.value)))) << c.at;
	EXPECT_FALSE(load(tri.substr(0, tri.size() - 2) + "\x01\x25" + std::string(16, '\0'))); // embedded texture
	test::RecordingLogger log;
	EXPECT_FALSE(load(std::string(tri).replace(702, 4, test::le<u32>(3))));
	EXPECT_TRUE(log.has("MY3D file: faces naming vertices", LOG_WARNING));
	EXPECT_TRUE(log.has("MY3D file: no triangles", LOG_ERROR));
}

TEST_F(My3dLoaderTest, RegisteredWithTheSceneManager)
{
	EXPECT_TRUE(Reader->isALoadableFileExtension("Model.MY3D"));
	EXPECT_FALSE(Reader->isALoadableFileExtension("model.3d"));
	scene::IAnimatedMesh* mesh = SceneManager->getMesh(QEL_TEST_DATA "/my3d/lightmapped.my3d");
	ASSERT_TRUE(mesh);
	EXPECT_EQ(mesh->getMeshType(), scene::AnimatedMeshUnknown);
}

} // namespace
