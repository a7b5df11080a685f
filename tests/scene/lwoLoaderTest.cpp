// LWO reader: LWO2 surfaces with an image block, clip and UV map, LWOB surfaces with colours, and
// forms whose chunks or polygons do not fit.
#include "scene/formats/CLWOMeshFileLoader.h"
#include "stlPlyTestSupport.h"
#include "video/ITexture.h"

using namespace qel;

namespace
{

class LwoLoaderTest : public test::MeshFormatTest
{
protected:
	void SetUp() override
	{
		MeshFormatTest::SetUp();
		Loader = new scene::CLWOMeshFileLoader(SceneManager);
	}
	void TearDown() override
	{
		Loader->drop();
		MeshFormatTest::TearDown();
	}
	scene::IAnimatedMesh* load(const std::string& bytes)
	{
		return MeshFormatTest::load(Loader, bytes, (std::string(QEL_TEST_DATA) + "/lwo/memory.lwo").c_str());
	}
	scene::CLWOMeshFileLoader* Loader = 0;
};

TEST_F(LwoLoaderTest, Lwo2SurfacesWithTextureAndUVs)
{
	// assimp counts 2 meshes, 7 vertices, 3 faces.
	ASSERT_TRUE(load(fixture("lwo/textured.lwo")));
	EXPECT_EQ(Mesh->getMeshType(), scene::AnimatedMesh3DS);
	ASSERT_EQ(Mesh->getMeshBufferCount(), 2u);
	const scene::IMeshBuffer* quad = buffer(0);
	EXPECT_EQ(quad->getVertexCount(), 4u);
	EXPECT_EQ(quad->getIndexCount(), 6u);
	// Point 2 at (1,1,0) has uv (1,1): v flipped to 0. Corners keep the file's order.
	EXPECT_TRUE(quad->getPosition(2).equals(core::vector3df(1, 1, 0)));
	EXPECT_EQ(quad->getTCoords(2), core::vector2df(1, 0));
	EXPECT_EQ(test::indexAt(quad, 0), 0u);
	ASSERT_TRUE(quad->getMaterial().getTexture(0));
	EXPECT_NE(std::string(quad->getMaterial().getTexture(0)->getName().getPath().c_str()).find("lwo/images/wall.png"),
		std::string::npos);
	EXPECT_EQ(quad->getMaterial().Diffuse, video::SColor(255, 255, 255, 255));
	EXPECT_EQ(buffer(1)->getVertexCount(), 3u);
	EXPECT_EQ(buffer(1)->getMaterial().Diffuse, video::SColor(255, 255, 0, 0));
	EXPECT_FALSE(buffer(1)->getMaterial().getTexture(0));
}

TEST_F(LwoLoaderTest, LwobSurfaces)
{
	ASSERT_TRUE(load(fixture("lwo/plain.lwob")));
	ASSERT_EQ(Mesh->getMeshBufferCount(), 2u);
	EXPECT_EQ(buffer(0)->getIndexCount(), 6u);
	EXPECT_EQ(buffer(0)->getMaterial().Diffuse, video::SColor(255, 128, 128, 128));
	EXPECT_EQ(buffer(1)->getIndexCount(), 3u);
	EXPECT_EQ(buffer(1)->getMaterial().Diffuse, video::SColor(255, 0, 255, 0));
}

TEST_F(LwoLoaderTest, FormsThatDoNotFit)
{
	const std::string good = fixture("lwo/textured.lwo");
	EXPECT_FALSE(load(""));
	EXPECT_FALSE(load("FORM\0\0\0\4LWO3"));
	EXPECT_FALSE(load(good.substr(0, 8) + "LWO3" + good.substr(12)));
	// A form size past the file and a cut file keep what was whole before the cut.
	std::string big = good;
	big[4] = '\x7f';
	ASSERT_TRUE(load(big));
	EXPECT_EQ(Mesh->getMeshBufferCount(), 2u);
	const size_t pols = good.find("POLS");
	ASSERT_NE(pols, std::string::npos);
	EXPECT_FALSE(load(good.substr(0, pols + 12))); // no whole polygon yet
	// A polygon naming a point the layer lacks is left out.
	std::string bad = good;
	bad[pols + 8 + 4 + 3] = 9;
	ASSERT_TRUE(load(bad));
	EXPECT_EQ(Mesh->getMeshBufferCount(), 1u);
	test::expectIndicesInRange(Mesh->getMesh(0));
}

TEST_F(LwoLoaderTest, RegisteredWithTheSceneManager)
{
	const std::string bytes = fixture("lwo/plain.lwob");
	io::IReadFile* file = FileSystem->openMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "p.LWO");
	EXPECT_TRUE(SceneManager->getMesh(file));
	file->drop();
}

} // namespace
