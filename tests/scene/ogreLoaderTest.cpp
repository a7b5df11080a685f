// Ogre binary mesh reader: shared and own geometry, 16- and 32-bit indices, the material script's
// texture, the frame change, and chunks or counts that do not fit.
#include "scene/ISkinnedMesh.h"
#include "scene/formats/COgreMeshFileLoader.h"
#include "stlPlyTestSupport.h"
#include "video/ITexture.h"
#include <cstring>

using namespace qel;

namespace
{

class OgreLoaderTest : public test::MeshFormatTest
{
protected:
	void SetUp() override
	{
		MeshFormatTest::SetUp();
		Loader = new scene::COgreMeshFileLoader(SceneManager);
	}
	void TearDown() override
	{
		Loader->drop();
		MeshFormatTest::TearDown();
	}
	scene::IAnimatedMesh* load(const std::string& bytes, const char* name = "crate.mesh")
	{
		return MeshFormatTest::load(Loader, bytes, (std::string(QEL_TEST_DATA) + "/ogre/" + name).c_str());
	}
	scene::COgreMeshFileLoader* Loader = 0;
};

TEST_F(OgreLoaderTest, SharedAndOwnGeometryWithMaterialTexture)
{
	// assimp counts 2 meshes, 7 vertices, 3 faces, 2 materials.
	ASSERT_TRUE(load(fixture("ogre/crate.mesh")));
	EXPECT_EQ(Mesh->getMeshType(), scene::AnimatedMesh3DS);
	ASSERT_EQ(Mesh->getMeshBufferCount(), 2u);
	const scene::IMeshBuffer* tri = buffer(0);
	EXPECT_EQ(tri->getVertexCount(), 3u);
	EXPECT_EQ(tri->getIndexCount(), 3u);
	EXPECT_FALSE(tri->getMaterial().getTexture(0));
	const scene::IMeshBuffer* quad = buffer(1);
	EXPECT_EQ(quad->getVertexCount(), 4u);
	EXPECT_EQ(quad->getIndexCount(), 6u);
	// Corners reversed: the file's first triangle 0 1 2 starts with vertex 2 at (1, 1, 0).
	EXPECT_TRUE(quad->getPosition(test::indexAt(quad, 0)).equals(core::vector3df(1, 1, 0)));
	EXPECT_TRUE(quad->getNormal(0).equals(core::vector3df(0, 0, -1)));
	EXPECT_EQ(quad->getTCoords(test::indexAt(quad, 0)), core::vector2df(1, 0));
	ASSERT_TRUE(quad->getMaterial().getTexture(0));
	EXPECT_NE(std::string(quad->getMaterial().getTexture(0)->getName().getPath().c_str()).find("ogre/wall.png"),
		std::string::npos);
}

TEST_F(OgreLoaderTest, SkeletonBonesWeightsAndAnimation)
{
	ASSERT_TRUE(load(fixture("ogre/arm.mesh"), "arm.mesh"));
	ASSERT_EQ(Mesh->getMeshType(), scene::AnimatedMeshSkinned);
	scene::ISkinnedMesh* mesh = static_cast<scene::ISkinnedMesh*>(Mesh);
	ASSERT_EQ(mesh->getJointCount(), 2u);
	EXPECT_STREQ(mesh->getJointName(1), "tip");
	ASSERT_EQ(mesh->getAllJoints()[0]->Children.size(), 1u);
	EXPECT_EQ(mesh->getAllJoints()[1]->Weights.size(), 2u);
	ASSERT_GE(mesh->getAllJoints()[1]->RotationKeys.size(), 2u);
	EXPECT_FLOAT_EQ(mesh->getAllJoints()[1]->RotationKeys[1].frame, 25.f);
	const scene::IMeshBuffer* b = buffer(0);
	ASSERT_EQ(b->getVertexCount(), 4u);
	u32 top = 4;
	for (u32 i = 0; i < 4; ++i)
		if (b->getPosition(i).equals(core::vector3df(1, 2, 0)))
			top = i;
	ASSERT_LT(top, 4u);
	mesh->animateMesh(25, 1);
	mesh->skinMesh();
	// The tip (one unit up) turns 90 degrees about the file's z: (1, 1) above it swings to (-1, 1).
	const core::vector3df p = b->getPosition(top);
	EXPECT_NEAR(p.X, -1.f, 1e-4f);
	EXPECT_NEAR(p.Y, 2.f, 1e-4f);
	EXPECT_NEAR(p.Z, 0.f, 1e-4f);
	// Without its skeleton file the mesh loads as a static one.
	ASSERT_TRUE(load(fixture("ogre/arm.mesh"), "elsewhere/arm.mesh"));
	EXPECT_EQ(Mesh->getMeshType(), scene::AnimatedMesh3DS);
}

TEST_F(OgreLoaderTest, ChunksAndCountsThatDoNotFit)
{
	const std::string good = fixture("ogre/crate.mesh");
	EXPECT_FALSE(load(""));
	EXPECT_FALSE(load(good.substr(0, 10)));
	EXPECT_FALSE(load("\x01\x10[NotAMesh]\n"));
	// The quad's index count raised past the data: that submesh goes, the shared one stays.
	const size_t wall = good.find("wallmat\n");
	ASSERT_NE(wall, std::string::npos);
	std::string bad = good;
	bad[wall + 8 + 1 + 1] = '\x7f';
	ASSERT_TRUE(load(bad));
	EXPECT_EQ(Mesh->getMeshBufferCount(), 1u);
	// An index past the geometry drops its triangle only.
	bad = good;
	bad[wall + 8 + 1 + 4 + 1 + 4] = 9;
	ASSERT_TRUE(load(bad));
	ASSERT_EQ(Mesh->getMeshBufferCount(), 2u);
	EXPECT_EQ(buffer(1)->getIndexCount(), 3u);
	test::expectIndicesInRange(Mesh->getMesh(0));
}

TEST_F(OgreLoaderTest, RegisteredWithTheSceneManager)
{
	const std::string bytes = fixture("ogre/crate.mesh");
	io::IReadFile* file = FileSystem->openMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "c.MESH");
	EXPECT_TRUE(SceneManager->getMesh(file));
	file->drop();
}

} // namespace
