// SMF reader: shared vertices with their bound normals and colours, fans of polygons turned into
// the engine's frame, and faces that name vertices the file lacks.
#include "scene/formats/CSMFMeshFileLoader.h"
#include "scene/formats/meshFileChecks.h"
#include "stlPlyTestSupport.h"

using namespace qel;

namespace
{

class SmfLoaderTest : public test::MeshFormatTest
{
protected:
	void SetUp() override
	{
		MeshFormatTest::SetUp();
		Loader = new scene::CSMFMeshFileLoader(SceneManager);
	}
	void TearDown() override
	{
		Loader->drop();
		MeshFormatTest::TearDown();
	}
	scene::IAnimatedMesh* load(const std::string& text) { return MeshFormatTest::load(Loader, text, "memory.smf"); }
	scene::CSMFMeshFileLoader* Loader = 0;
};

TEST_F(SmfLoaderTest, PyramidWithBoundNormalsAndColours)
{
	ASSERT_TRUE(load(fixture("smf/pyramid.smf")));
	ASSERT_EQ(Mesh->getMeshBufferCount(), 1u);
	const scene::IMeshBuffer* b = buffer(0);
	EXPECT_EQ(b->getVertexCount(), 5u);
	EXPECT_EQ(b->getIndexCount(), 6u * 3u);
	const video::S3DVertex* v = static_cast<const video::S3DVertex*>(b->getVertices());
	EXPECT_TRUE(v[2].Pos.equals(core::vector3df(2, 0, -2))); // z negated
	EXPECT_TRUE(v[4].Normal.equals(core::vector3df(0, 1, 0)));
	EXPECT_EQ(v[1].Color, video::SColor(255, 0, 255, 0));
	// The base quad (1 2 3 4, counter-clockwise from above in the file) faces down: its first
	// triangle's normal in the engine's clockwise order points along -y.
	const core::vector3df a = b->getPosition(test::indexAt(b, 0)), c = b->getPosition(test::indexAt(b, 1)),
						  d = b->getPosition(test::indexAt(b, 2));
	EXPECT_LT((c - a).crossProduct(d - a).Y, 0.f);
}

TEST_F(SmfLoaderTest, BadFacesAndEmptyFiles)
{
	struct
	{
		const char* text;
		u32 indices; // 0: no mesh
	} cases[] = {
		{"", 0},
		{"# only a comment\nv 0 0 0\n", 0},
		{"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2 9\nf 0 1 2\nf 1 x 3\nf 1 2\n", 3},
		{"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3 1 2 3 1 2 3\n", 21},
		{"v 1e39 nan 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", 3},
	};
	for (const auto& c : cases)
	{
		scene::IAnimatedMesh* mesh = load(c.text);
		if (!c.indices)
		{
			EXPECT_FALSE(mesh) << c.text;
			continue;
		}
		ASSERT_TRUE(mesh) << c.text;
		EXPECT_EQ(buffer(0)->getIndexCount(), c.indices) << c.text;
		test::expectIndicesInRange(mesh->getMesh(0));
		EXPECT_TRUE(scene::isFiniteVector(buffer(0)->getPosition(0))) << c.text;
	}
}

TEST_F(SmfLoaderTest, RegisteredWithTheSceneManager)
{
	const std::string bytes = fixture("smf/pyramid.smf");
	io::IReadFile* file = FileSystem->openMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "p.SMF");
	EXPECT_TRUE(SceneManager->getMesh(file));
	file->drop();
}

} // namespace
