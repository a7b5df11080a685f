// Half-Life MDL reader: bones as joints, the strip of triangle commands, the paletted skin, a
// sequence posed by hand, and headers or tables that do not fit the file.
#include "scene/ISkinnedMesh.h"
#include "scene/formats/CHalflifeMDLMeshFileLoader.h"
#include "skinnedTestSupport.h"
#include "stlPlyTestSupport.h"
#include "video/ITexture.h"
#include <cstring>

using namespace qel;

namespace
{

class MdlLoaderTest : public test::MeshFormatTest
{
protected:
	void SetUp() override
	{
		MeshFormatTest::SetUp();
		Loader = new scene::CHalflifeMDLMeshFileLoader(SceneManager);
	}
	void TearDown() override
	{
		Loader->drop();
		MeshFormatTest::TearDown();
	}
	scene::ISkinnedMesh* load(const std::string& bytes)
	{
		return static_cast<scene::ISkinnedMesh*>(
			MeshFormatTest::load(Loader, bytes, (std::string(QEL_TEST_DATA) + "/mdl/memory.mdl").c_str()));
	}
	scene::CHalflifeMDLMeshFileLoader* Loader = 0;
};

std::string patched(std::string bytes, size_t at, s32 value)
{
	bytes.replace(at, 4, std::string(reinterpret_cast<const char*>(&value), 4));
	return bytes;
}

TEST_F(MdlLoaderTest, BonesStripSkinAndSequence)
{
	// assimp counts 1 mesh, 4 vertices, 2 faces, 2 bones, 1 animation of 2 channels.
	scene::ISkinnedMesh* mesh = load(fixture("mdl/limb.mdl"));
	ASSERT_TRUE(mesh);
	EXPECT_EQ(mesh->getMeshType(), scene::AnimatedMeshSkinned);
	ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
	const scene::IMeshBuffer* b = buffer(0);
	EXPECT_EQ(b->getVertexCount(), 4u);
	EXPECT_EQ(b->getIndexCount(), 6u);
	ASSERT_EQ(mesh->getJointCount(), 2u);
	EXPECT_STREQ(mesh->getJointName(1), "arm");
	ASSERT_EQ(mesh->getAllJoints()[0]->Children.size(), 1u);
	EXPECT_EQ(mesh->getAllJoints()[1]->RotationKeys.size(), 2u);
	EXPECT_FLOAT_EQ(mesh->getAnimationSpeed(), 10.f);
	ASSERT_TRUE(b->getMaterial().getTexture(0));
	// Texel coordinates over the 4x4 skin.
	EXPECT_EQ(b->getTCoords(1), core::vector2df(1, 1));
	// The arm's corner (1,0,0) sits one unit up z, which is y here.
	test::expectNear(b->getPosition(3), core::vector3df(1, 1, 0));
	mesh->animateMesh(1, 1);
	mesh->skinMesh();
	// Turned 90 degrees about the file's z (stored as 1571 thousandths of a radian): (1,0,0) of
	// the arm goes to (0,1,0), so (0,1,1) up top.
	test::expectNear(b->getPosition(3), core::vector3df(0, 1, 1), 1e-3f);
	test::expectNear(b->getPosition(2), core::vector3df(0, 1, 0), 1e-3f);
	test::expectNear(b->getPosition(1), core::vector3df(1, 0, 0), 1e-3f);
}

TEST_F(MdlLoaderTest, HeadersAndTablesThatDoNotFit)
{
	const std::string good = fixture("mdl/limb.mdl");
	struct
	{
		const char* what;
		std::string bytes;
	} cases[] = {
		{"empty", ""},
		{"short", good.substr(0, 100)},
		{"other magic", "IDSQ" + good.substr(4)},
		{"version 6", patched(good, 4, 6)},
		{"bones past the end", patched(good, 140, 100)},
		{"bone table offset negative", patched(good, 144, -8)},
		{"body parts past the end", patched(good, 208, 1 << 30)},
		{"too many bones", patched(good, 140, 100000)},
	};
	for (const auto& c : cases)
		EXPECT_FALSE(load(c.bytes)) << c.what;
	// A sequence table past the file fails the load; an animation offset past it only loses the keys.
	EXPECT_FALSE(load(patched(good, 164, 50)));
	EXPECT_FALSE(load(patched(good, 168, 1 << 30)));
	std::string bytes = good;
	const size_t sequence = 244 + 2 * 112;
	bytes = patched(bytes, sequence + 124, 1 << 30);
	scene::ISkinnedMesh* mesh = load(bytes);
	ASSERT_TRUE(mesh);
	EXPECT_TRUE(mesh->getAllJoints()[1]->RotationKeys.empty());
}

TEST_F(MdlLoaderTest, RegisteredWithTheSceneManager)
{
	const std::string bytes = fixture("mdl/limb.mdl");
	io::IReadFile* file = FileSystem->openMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "l.MDL");
	EXPECT_TRUE(SceneManager->getMesh(file));
	file->drop();
}

} // namespace
