// OCT reader: buffers per texture and lightmap, the axis swap, texture lookup by base name, the
// embedded lightmap, and files whose counts or faces do not fit.
#include "scene/formats/COCTMeshFileLoader.h"
#include "stlPlyTestSupport.h"
#include "video/ITexture.h"
#include <cstring>

using namespace qel;

namespace
{

class OctLoaderTest : public test::MeshFormatTest
{
protected:
	void SetUp() override
	{
		MeshFormatTest::SetUp();
		Loader = new scene::COCTMeshFileLoader(SceneManager);
	}
	void TearDown() override
	{
		Loader->drop();
		MeshFormatTest::TearDown();
	}
	scene::IAnimatedMesh* load(const std::string& bytes)
	{
		return MeshFormatTest::load(Loader, bytes, (std::string(QEL_TEST_DATA) + "/oct/memory.oct").c_str());
	}
	scene::COCTMeshFileLoader* Loader = 0;
};

std::string u32le(u32 v)
{
	std::string s(4, '\0');
	std::memcpy(&s[0], &v, 4);
	return s;
}

TEST_F(OctLoaderTest, LightmappedRoom)
{
	scene::IAnimatedMesh* mesh = load(fixture("oct/room.oct"));
	ASSERT_TRUE(mesh);
	EXPECT_EQ(mesh->getMeshType(), scene::AnimatedMeshOCT);
	ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
	const scene::IMeshBuffer* quad = buffer(0);
	EXPECT_EQ(quad->getVertexType(), video::EVT_2TCOORDS);
	EXPECT_EQ(quad->getVertexCount(), 4u);
	EXPECT_EQ(quad->getIndexCount(), 6u);
	// File (2, 0, 3) with z up is (2, 3, 0).
	EXPECT_TRUE(quad->getPosition(2).equals(core::vector3df(2, 3, 0)));
	const video::S3DVertex2TCoords* v = static_cast<const video::S3DVertex2TCoords*>(quad->getVertices());
	EXPECT_EQ(v[1].TCoords, core::vector2df(1, 0));
	EXPECT_EQ(v[2].TCoords2, core::vector2df(1, 1));
	const video::SMaterial& m = quad->getMaterial();
	EXPECT_EQ(m.Type, video::MaterialType::Lightmap);
	ASSERT_TRUE(m.getTexture(0));
	EXPECT_NE(std::string(m.getTexture(0)->getName().getPath().c_str()).find("oct/wall.png"), std::string::npos);
	ASSERT_TRUE(m.getTexture(1));
	EXPECT_NE(std::string(m.getTexture(1)->getName().getPath().c_str()).find("#lightmap0"), std::string::npos);
	// The triangle's lightmap id names nothing: textured, not lightmapped.
	EXPECT_EQ(buffer(1)->getIndexCount(), 3u);
	EXPECT_EQ(buffer(1)->getMaterial().Type, video::MaterialType::Solid);
	EXPECT_TRUE(buffer(1)->getMaterial().getTexture(0));
}

TEST_F(OctLoaderTest, CountsAndFacesThatDoNotFit)
{
	const std::string room = fixture("oct/room.oct");
	EXPECT_FALSE(load(""));
	EXPECT_FALSE(load(room.substr(0, 12)));
	EXPECT_FALSE(load(u32le(0x40000000) + room.substr(4)));     // vertices past the end
	EXPECT_FALSE(load(room.substr(0, room.size() - 1)));          // light cut short
	// A face running past the vertex table is left out, the rest loads.
	std::string bad = room;
	bad.replace(20 + 7 * 28 + 32, 4, u32le(6));
	scene::IAnimatedMesh* mesh = load(bad);
	ASSERT_TRUE(mesh);
	EXPECT_EQ(mesh->getMeshBufferCount(), 1u);
	test::expectIndicesInRange(mesh->getMesh(0));
}

TEST_F(OctLoaderTest, FacesCopyingTheVertexTableOverAndOverAreBounded)
{
	// 5,000 faces of 32 bytes each naming all 1,000 vertices would build five million vertices.
	const u32 vertices = 1000, faces = 5000;
	std::string file = u32le(vertices) + u32le(faces) + u32le(0) + u32le(0) + u32le(0);
	file += std::string(vertices * 28, '\0');
	for (u32 i = 0; i < faces; ++i)
		file += u32le(0) + u32le(vertices) + u32le(0) + u32le(0) + std::string(16, '\0');
	scene::IAnimatedMesh* mesh = load(file);
	ASSERT_TRUE(mesh);
	u32 built = 0;
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
		built += buffer(i)->getVertexCount();
	EXPECT_EQ(built, 4 * vertices);
}

TEST_F(OctLoaderTest, RegisteredWithTheSceneManager)
{
	EXPECT_TRUE(Loader->isALoadableFileExtension("level.OCT"));
	const std::string bytes = fixture("oct/room.oct");
	io::IReadFile* file = FileSystem->openMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "room.oct");
	scene::IAnimatedMesh* mesh = SceneManager->getMesh(file);
	file->drop();
	ASSERT_TRUE(mesh);
	EXPECT_EQ(mesh->getMeshType(), scene::AnimatedMeshOCT);
}

} // namespace
