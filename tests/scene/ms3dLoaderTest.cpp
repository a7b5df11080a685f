// MS3D reader: buffers, shared vertices and materials, joints with their keys and weights, a pose
// worked out by hand, and corrupt files that must fail cleanly.
#include "scene/ISkinnedMesh.h"
#include "scene/formats/CMS3DMeshFileLoader.h"
#include "skinnedTestSupport.h"
#include "stlPlyTestSupport.h"
#include "video/ITexture.h"

using namespace qel;

namespace
{

// Offsets into rig.ms3d (see tests/data/ms3d/make_fixtures.py): 4 vertices, 3 triangles, one
// group listing them, one material, then the joints.
constexpr size_t VertexCount = 14;
constexpr size_t Triangle0 = 14 + 2 + 4 * 15 + 2;
constexpr size_t Group0 = Triangle0 + 3 * 70 + 2;
constexpr size_t Group0Count = Group0 + 1 + 32;
constexpr size_t Group0Material = Group0Count + 2 + 3 * 2;
constexpr size_t Joint0 = Group0Material + 1 + 2 + 361 + 12 + 2;
constexpr size_t Joint0Parent = Joint0 + 1 + 32;
constexpr size_t Joint0RotationKeys = Joint0Parent + 32 + 24;

class Ms3dLoaderTest : public test::MeshFormatTest
{
protected:
	void SetUp() override
	{
		MeshFormatTest::SetUp();
		Loader = new scene::CMS3DMeshFileLoader(SceneManager);
	}

	void TearDown() override
	{
		Loader->drop();
		MeshFormatTest::TearDown();
	}

	scene::ISkinnedMesh* load(const std::string& bytes)
	{
		const std::string path = std::string(QEL_TEST_DATA) + "/ms3d/memory.ms3d";
		return static_cast<scene::ISkinnedMesh*>(MeshFormatTest::load(Loader, bytes, path.c_str()));
	}

	scene::ISkinnedMesh* loadFixture(const char* name) { return load(fixture((std::string("ms3d/") + name).c_str())); }

	//! The strength with which the joint holds the vertex, 0 without a weight.
	static f32 strength(const scene::ISkinnedMesh::SJoint* joint, u32 vertex)
	{
		f32 sum = 0;
		for (const scene::ISkinnedMesh::SWeight& w : joint->Weights)
			if (w.vertex_id == vertex)
				sum += w.strength;
		return sum;
	}

	scene::CMS3DMeshFileLoader* Loader = 0;
};

std::string patched(std::string bytes, size_t at, const std::string& with)
{
	bytes.replace(at, with.size(), with);
	return bytes;
}

std::string u16le(u16 v)
{
	return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

TEST_F(Ms3dLoaderTest, BuffersSharedVerticesAndMaterial)
{
	scene::ISkinnedMesh* mesh = loadFixture("rig.ms3d");
	ASSERT_TRUE(mesh);
	ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
	const scene::IMeshBuffer* b = buffer(0);
	EXPECT_EQ(b->getIndexCount(), 9u);
	// Two corners with the same vertex, normal and coordinates share one buffer vertex; a
	// different normal makes a fifth.
	EXPECT_EQ(b->getVertexCount(), 5u);
	const video::S3DVertex* v = static_cast<const video::S3DVertex*>(b->getVertices());
	// Corners are taken in reverse order; z is negated on positions and normals.
	test::expectNear(v[0].Pos, core::vector3df(2, 0, 1));
	test::expectNear(v[0].Normal, core::vector3df(0, 0, -1));
	EXPECT_FLOAT_EQ(v[0].TCoords.X, 1.f);
	EXPECT_EQ(v[0].Color, video::SColor(255, 255, 127, 0));
	test::expectNear(b->getBoundingBox().MaxEdge, core::vector3df(2, 6, 1));
	const u16 firstTriangle[] = {0, 1, 2};
	for (u32 i = 0; i < 3; ++i)
		EXPECT_EQ(b->getIndices()[i], firstTriangle[i]);

	const video::SMaterial& m = b->getMaterial();
	EXPECT_EQ(m.Type, video::MaterialType::Solid);
	EXPECT_FLOAT_EQ(m.Shininess, 32.f);
	EXPECT_EQ(m.Ambient, video::SColor(255, 51, 51, 51));
	// "  textures\tex.png \r\n": trimmed, its file part beside the model.
	ASSERT_TRUE(m.getTexture(0));
	const std::string name = m.getTexture(0)->getName().getPath().c_str();
	EXPECT_NE(name.find("ms3d/tex.png"), std::string::npos) << name;
	EXPECT_FALSE(m.getTexture(2)); // the alpha map does not exist
}

TEST_F(Ms3dLoaderTest, JointsKeysAndWeights)
{
	scene::ISkinnedMesh* mesh = loadFixture("rig.ms3d");
	ASSERT_TRUE(mesh);
	ASSERT_EQ(mesh->getJointCount(), 2u);
	scene::ISkinnedMesh::SJoint* root = mesh->getAllJoints()[0];
	scene::ISkinnedMesh::SJoint* arm = mesh->getAllJoints()[1];
	EXPECT_STREQ(root->Name.c_str(), "root");
	ASSERT_EQ(root->Children.size(), 1u);
	EXPECT_EQ(root->Children[0], arm);
	test::expectNear(arm->LocalMatrix.getTranslation(), core::vector3df(0, 5, 0));

	// Keys at 0.1 s and 1.1 s at 10 frames per second land at frames 0 and 10 (time x fps - 1).
	ASSERT_EQ(root->PositionKeys.size(), 2u);
	EXPECT_FLOAT_EQ(root->PositionKeys[0].frame, 0.f);
	EXPECT_FLOAT_EQ(root->PositionKeys[1].frame, 10.f);
	test::expectNear(root->PositionKeys[1].position, core::vector3df(10, 0, 0));
	ASSERT_EQ(arm->RotationKeys.size(), 2u);
	EXPECT_FLOAT_EQ(arm->RotationKeys[1].frame, 10.f);

	// Buffer vertices: 0 = file 2 (split 50/50 by the extras), 1 = file 1 (arm), 2 = file 0,
	// 3 and 4 = file 3 (root).
	EXPECT_FLOAT_EQ(strength(root, 0), 0.5f);
	EXPECT_FLOAT_EQ(strength(arm, 0), 0.5f);
	EXPECT_FLOAT_EQ(strength(arm, 1), 1.f);
	EXPECT_FLOAT_EQ(strength(root, 2), 1.f);
	EXPECT_FLOAT_EQ(strength(root, 4), 1.f);

	// Vertex-extra sub-version 1 scales weights by 1/255, and the remainder goes to the third
	// extra bone (root): root 50/255 + (1 - 100/255), arm 50/255.
	scene::ISkinnedMesh* sub1 = loadFixture("rig_sub1.ms3d");
	ASSERT_TRUE(sub1);
	EXPECT_NEAR(strength(sub1->getAllJoints()[0], 0), 1.f - 50.f / 255.f, 1e-5f);
	EXPECT_NEAR(strength(sub1->getAllJoints()[1], 0), 50.f / 255.f, 1e-5f);
}

TEST_F(Ms3dLoaderTest, PoseAtTheLastKey)
{
	scene::ISkinnedMesh* mesh = loadFixture("rig.ms3d");
	ASSERT_TRUE(mesh);
	mesh->animateMesh(10, 1);
	mesh->skinMesh();
	const video::S3DVertex* v = static_cast<const video::S3DVertex*>(mesh->getMeshBuffer(0)->getVertices());
	// Root has moved by (10, 0, 0): file vertex 0 at (1, 0, 0) follows it.
	test::expectNear(v[2].Pos, core::vector3df(11, 0, 0));
	// The arm at (0, 5, 0) below root has turned 90 degrees about z: (0, 6, 0) is one unit above
	// the arm and swings to one unit beside it, at (10 - 1, 5, 0).
	test::expectNear(v[1].Pos, core::vector3df(9, 5, 0));
	// Half root, half arm: root takes (2, 0, 1) to (12, 0, 1); the arm turns (2, -5, 1) about
	// its pivot to (5, 2, 1) and moves it to (15, 7, 1); the mean is (13.5, 3.5, 1).
	test::expectNear(v[0].Pos, core::vector3df(13.5f, 3.5f, 1));
}

TEST_F(Ms3dLoaderTest, KeyAtTimeZeroLandsAtFrameMinusOne)
{
	// Root's first position key moved to 0 s: the move from (0,0,0) at frame -1 to (10,0,0) at
	// frame 10 puts file vertex 0 at 1 + 10 x 5/11 at frame 4.
	f32 zero = 0;
	std::string bytes = fixture("ms3d/rig.ms3d");
	bytes.replace(Joint0 + 93, 4, std::string(reinterpret_cast<const char*>(&zero), 4));
	scene::ISkinnedMesh* mesh = load(bytes);
	ASSERT_TRUE(mesh);
	mesh->animateMesh(4, 1);
	mesh->skinMesh();
	const video::S3DVertex* v = static_cast<const video::S3DVertex*>(mesh->getMeshBuffer(0)->getVertices());
	test::expectNear(v[2].Pos, core::vector3df(1 + 50.f / 11.f, 0, 0));
}

TEST_F(Ms3dLoaderTest, ModelWithoutMaterialsOrJoints)
{
	scene::ISkinnedMesh* mesh = loadFixture("plain.ms3d");
	ASSERT_TRUE(mesh);
	ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
	EXPECT_EQ(buffer(0)->getIndexCount(), 9u);
	EXPECT_EQ(mesh->getJointCount(), 0u);
	EXPECT_EQ(static_cast<const video::S3DVertex*>(buffer(0)->getVertices())[0].Color, video::SColor(0xFFFFFFFF));
}

TEST_F(Ms3dLoaderTest, CorruptFilesFail)
{
	const std::string rig = fixture("ms3d/rig.ms3d");
	struct SCase
	{
		const char* Name;
		std::string Bytes;
		const char* Log;
	};
	const SCase cases[] = {
		{"version 2", fixture("ms3d/version2.ms3d"), "Only Milkshape3D version 3 and 4 (1.3 to 1.8) is supported"},
		{"version 5", patched(rig, 10, std::string("\5", 1)), "Only Milkshape3D version 3 and 4"},
		{"identifier", patched(rig, 0, "MS3D0000X"), "Not a valid Milkshape3D Model File"},
		{"inside the triangles", rig.substr(0, Triangle0 + 100), "Loading failed. Corrupted data found."},
		{"vertex count past the end", patched(rig, VertexCount, u16le(65535)), "Corrupted data found."},
		{"vertex index out of range", patched(rig, Triangle0 + 2, u16le(4)), "Corrupted data found."},
		{"group index out of range", patched(rig, Triangle0 + 69, std::string("\1", 1)), "Corrupted data found."},
		{"group triangle out of range", patched(rig, Group0Count + 2, u16le(3)), "Corrupted data found."},
		{"group triangle count past the end", patched(rig, Group0Count, u16le(60000)), "Corrupted data found."},
		{"material out of range", patched(rig, Group0Material, std::string("\7", 1)), "Corrupted data found."},
		{"key count past the end", patched(rig, Joint0RotationKeys, u16le(65535)), "Corrupted data found."},
		{"joints parent each other", patched(rig, Joint0Parent, std::string("arm", 4)), "Corrupted data found."},
		{"joint extras cut", rig.substr(0, rig.size() - 16), "Loading failed. Corrupted data found"},
		{"empty", "", "MS3D file is empty"},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		test::RecordingLogger log;
		EXPECT_FALSE(load(c.Bytes));
		EXPECT_TRUE(log.has(c.Log, LOG_ERROR));
	}
	// A material number of 255 means the first buffer.
	EXPECT_TRUE(load(patched(rig, Group0Material, std::string("\xFF", 1))));
}

TEST_F(Ms3dLoaderTest, EveryTruncationLoadsOrFails)
{
	const std::string whole = fixture("ms3d/rig.ms3d");
	for (size_t n = 0; n < whole.size(); ++n)
	{
		scene::ISkinnedMesh* mesh = load(whole.substr(0, n));
		// The model is complete after its joints, and after each block of extension data.
		const size_t joints = Joint0 + 125 + 93 + 2 * 16, comments = joints + 40, vertexExtras = comments + 44;
		const bool complete = n == joints || n == comments || n == vertexExtras || n == vertexExtras + 28;
		EXPECT_EQ(mesh != 0, complete) << n;
	}
}

TEST_F(Ms3dLoaderTest, LargeMaterialContinuesInAFurtherBuffer)
{
	// 22,000 triangles over three vertices, each with its own texture coordinates, in one
	// material, all three vertices on one joint.
	const u16 triangles = 22000;
	test::SPacker p;
	p.text("MS3D000000")(s32(4))(u16(3));
	for (f32 x : {0.f, 1.f, 2.f})
		p(u8(0))(x)(0.f)(0.f)(u8(0))(u8(1));
	p(triangles);
	for (u16 t = 0; t < triangles; ++t)
	{
		p(u16(0))(u16(0))(u16(1))(u16(2));
		for (u32 i = 0; i < 9; ++i)
			p(0.f);
		for (u32 i = 0; i < 3; ++i)
			p(f32(t));
		for (u32 i = 0; i < 3; ++i)
			p(0.f);
		p(u8(1))(u8(0));
	}
	p(u16(1))(u8(0)).text(std::string(32, '\0'))(triangles);
	for (u16 t = 0; t < triangles; ++t)
		p(t);
	p(u8(255))(u16(0))(25.f)(0.f)(s32(0))(u16(1))(u8(0)).text(std::string(64, '\0'));
	for (u32 i = 0; i < 6; ++i)
		p(0.f);
	p(u16(0))(u16(0));

	scene::ISkinnedMesh* mesh = load(p.Bytes);
	ASSERT_TRUE(mesh);
	ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
	EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 65535u);
	EXPECT_EQ(mesh->getMeshBuffer(0)->getIndexCount() + mesh->getMeshBuffer(1)->getIndexCount(), triangles * 3u);
	for (u32 b = 0; b < 2; ++b)
	{
		const scene::IMeshBuffer* mb = mesh->getMeshBuffer(b);
		for (u32 i = 0; i < mb->getIndexCount(); ++i)
			ASSERT_LT(mb->getIndices()[i], mb->getVertexCount());
	}
	// Every vertex of both buffers keeps its weight.
	EXPECT_EQ(mesh->getAllJoints()[0]->Weights.size(), triangles * 3u);
	EXPECT_EQ(mesh->getAllJoints()[0]->Weights.getLast().buffer_id, 1u);
}

TEST_F(Ms3dLoaderTest, RegisteredWithTheSceneManager)
{
	EXPECT_TRUE(Loader->isALoadableFileExtension("a.MS3D"));
	EXPECT_FALSE(Loader->isALoadableFileExtension("a.ms3"));
	const std::string bytes = fixture("ms3d/plain.ms3d");
	io::IReadFile* file = FileSystem->openMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "plain.ms3d");
	scene::IAnimatedMesh* mesh = SceneManager->getMesh(file);
	file->drop();
	ASSERT_TRUE(mesh);
	EXPECT_EQ(mesh->getMeshType(), scene::AnimatedMeshSkinned);
}

} // namespace
