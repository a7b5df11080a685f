// STL writer: the exact text form, the binary header and records, 32-bit index buffers, and
// geometry that survives writing and reading back (mirrored in X, as the reader negates it).
#include "scene/CDynamicMeshBuffer.h"
#include "scene/IMeshCache.h"
#include "scene/SAnimatedMesh.h"
#include "scene/formats/CSTLMeshFileLoader.h"
#include "scene/formats/CSTLMeshWriter.h"
#include "stlPlyTestSupport.h"

using namespace qel;

namespace
{

// Runs the STL writer against files in memory and checks its bytes, first as text, then as binary,
// and last by loading the output again through the STL reader. The fixture takes the scene manager
// and the load and write helpers from its base and adds the writer, which is created after the
// scene manager it is given and dropped before it. The solid names expected in the output are mesh
// cache names, so the tests of both forms register their triangle there before writing.
class StlWriterTest : public test::MeshFormatTest
{
protected:
	void SetUp() override
	{
		MeshFormatTest::SetUp();
		Writer = new scene::CSTLMeshWriter(SceneManager);
	}

	void TearDown() override
	{
		Writer->drop();
		MeshFormatTest::TearDown();
	}

	//! A mesh of one triangle, cached under the name.
	scene::SMesh* cachedTriangle(const char* name)
	{
		scene::SMesh* mesh = test::meshWith(test::makeBuffer({{0, 0, 0}, {1, 0, 0}, {0, 2, 0}}, {0, 1, 2}));
		scene::SAnimatedMesh* animated = new scene::SAnimatedMesh(mesh);
		SceneManager->getMeshCache()->addMesh(name, animated);
		// Only the local reference to the animated mesh goes here, and the cache keeps its entry.
		// The returned mesh still carries the caller's own reference, which each test drops when
		// done.
		animated->drop();
		return mesh;
	}

	scene::CSTLMeshWriter* Writer = 0;
};

f32 floatAt(const std::string& s, size_t at)
{
	f32 f;
	// Copying the bytes avoids an unaligned float read. Nothing checks the range, so at + 4 must
	// not exceed the string's size.
	std::memcpy(&f, s.data() + at, 4);
	return f;
}

} // namespace

TEST_F(StlWriterTest, TypeAndNullArguments)
{
	expectTypeAndNullArguments(Writer, 0x006C7473u);
}

TEST_F(StlWriterTest, TextForm)
{
	scene::SMesh* mesh = cachedTriangle("tri");
	test::RecordingLogger log;
	// The normal is computed from the corners: (1,0,0) x (0,2,0) gives (0,0,2), which has length 2
	// and is written as (0,0,1).
	EXPECT_EQ(write(Writer, mesh),
		"solid tri\n\n"
		"facet normal 0.000000 0.000000 1.000000\n"
		"  outer loop\n"
		"    vertex 0.000000 0.000000 0.000000\n"
		"    vertex 1.000000 0.000000 0.000000\n"
		"    vertex 0.000000 2.000000 0.000000\n"
		"  endloop\n"
		"endfacet\n"
		"\n"
		"endsolid tri");
	EXPECT_TRUE(log.has("Writing mesh: out", LOG_INFORMATION));
	mesh->drop();
}

TEST_F(StlWriterTest, BinaryForm)
{
	scene::SMesh* mesh = cachedTriangle("abcde");
	const std::string out = write(Writer, mesh, scene::CSTLMeshWriter::WriteBinary);
	// An 80-byte header and a 4-byte count make 84, and one record is 12 floats plus 2 bytes, 50
	// in all. The test stops here on a mismatch because the offsets below depend on this size.
	ASSERT_EQ(out.size(), 84u + 50u);
	EXPECT_EQ(out.substr(0, 12), "binary abcde");
	EXPECT_EQ(out.substr(12, 68), std::string(68, '\0'));
	// The explicit length is needed, as the literal would otherwise end at its first zero byte.
	EXPECT_EQ(out.substr(80, 4), std::string("\x01\0\0\0", 4));
	const f32 expected[12] = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0};
	for (u32 i = 0; i < 12; ++i)
		EXPECT_EQ(floatAt(out, 84 + 4 * i), expected[i]) << i;
	EXPECT_EQ(out.substr(132, 2), std::string(2, '\0'));
	mesh->drop();

	// A name of 73 characters or more fills the header.
	scene::SMesh* named = cachedTriangle(std::string(100, 'n').c_str());
	const std::string longName = write(Writer, named, scene::CSTLMeshWriter::WriteBinary);
	EXPECT_EQ(longName.substr(0, 80), "binary " + std::string(73, 'n'));
	named->drop();
}

TEST_F(StlWriterTest, ReadBackMirrorsInX)
{
	// Two buffers, one with 32-bit indices.
	scene::SMesh mesh;
	scene::SMeshBuffer* small = test::makeBuffer({{1, 2, 3}, {4, 2, 3}, {1, 6, 3}, {1, 2, 9}}, {0, 1, 2, 0, 2, 3});
	mesh.addMeshBuffer(small);
	small->drop();
	scene::CDynamicMeshBuffer* wide = new scene::CDynamicMeshBuffer(video::EVT_STANDARD, video::IndexType32);
	for (const core::vector3df& p : {core::vector3df(-5, 0, 0), core::vector3df(-5, 1, 0), core::vector3df(-4, 0, 0)})
		wide->getVertexBuffer().push_back(video::S3DVertex(p, core::vector3df(), video::SColor(0xFFFFFFFF), {}));
	for (u32 i : {2u, 1u, 0u})
		wide->getIndexBuffer().push_back(i);
	mesh.addMeshBuffer(wide);
	wide->drop();
	mesh.recalculateBoundingBox();

	scene::CSTLMeshFileLoader* loader = new scene::CSTLMeshFileLoader();
	for (s32 flags : {0, scene::CSTLMeshWriter::WriteBinary})
	{
		SCOPED_TRACE(flags);
		ASSERT_TRUE(load(loader, write(Writer, &mesh, flags), "back.stl"));
		scene::IMeshBuffer* b = buffer(0);
		// Two triangles and one triangle come back as 3 * 3 corners in a single buffer, with no
		// vertices shared.
		ASSERT_EQ(b->getVertexCount(), 9u);
		// The reader stores corners in reverse order and negates X.
		EXPECT_EQ(b->getPosition(0), core::vector3df(-1, 6, 3));
		EXPECT_EQ(b->getPosition(2), core::vector3df(-1, 2, 3));
		// The wide buffer's indices 2, 1, 0 are reversed by the reader, so its vertex 0 at X -5
		// comes first, as 5.
		EXPECT_EQ(b->getPosition(6), core::vector3df(5, 0, 0));
		EXPECT_EQ(b->getPosition(8), core::vector3df(4, 0, 0));
		// Negating X turns the source range -5 to 4 into -4 to 5, so the two ends swap roles.
		EXPECT_EQ(Mesh->getBoundingBox().MinEdge, core::vector3df(-4, 0, 0));
		EXPECT_EQ(Mesh->getBoundingBox().MaxEdge, core::vector3df(5, 6, 9));
	}
	loader->drop();
}
