// STL reader: text and binary fixtures, axis and winding conventions, normals and colours,
// buffers split before 16-bit indices would wrap, and hostile files.
#include "core/plane3d.h"
#include "scene/SMesh.h"
#include "scene/formats/CSTLMeshFileLoader.h"
#include "stlPlyTestSupport.h"
#include <cmath>
#include <limits>

using namespace qel;

namespace
{

// Runs the STL reader directly, without going through the scene manager's loader list. Each test
// gets a fresh loader. The mesh of the latest load stays in the base fixture's Mesh, which
// releases it on the next load or at teardown, so a pointer from an earlier load must not be kept.
class StlLoaderTest : public test::MeshFormatTest
{
protected:
	void SetUp() override
	{
		MeshFormatTest::SetUp();
		Loader = new scene::CSTLMeshFileLoader();
	}

	void TearDown() override
	{
		// The base teardown releases the mesh after this, so a loaded mesh has to outlive its
		// loader.
		Loader->drop();
		MeshFormatTest::TearDown();
	}

	scene::IAnimatedMesh* load(const std::string& bytes) { return MeshFormatTest::load(Loader, bytes, "memory.stl"); }

	scene::CSTLMeshFileLoader* Loader = 0;
};

// A binary STL of the given facets: corners (x, y, z) with attribute words.
struct SFacetData
{
	f32 Normal[3];
	f32 Corners[9];
	u16 Attribute;
};

// The count field comes from declared and not from facets.size(), so a test can make the two
// disagree. The result is 84 + 50 * facets.size() bytes: an 80-byte header, a 4-byte count, then
// 12 + 36 + 2 bytes per facet. Fields are packed one by one because copying the struct whole would
// add its padding.
std::string binaryStl(const std::vector<SFacetData>& facets, u32 declared)
{
	test::SPacker p;
	// A header of 'h' characters cannot be mistaken for text, which starts with "solid".
	p.text(std::string(80, 'h'))(declared);
	for (const SFacetData& f : facets)
	{
		for (f32 v : f.Normal)
			p(v);
		for (f32 v : f.Corners)
			p(v);
		p(f.Attribute);
	}
	return p.Bytes;
}

const SFacetData Triangle = {{0, 0, 1}, {0, 0, 0, 1, 0, 0, 0, 1, 0}, 0};

} // namespace

TEST_F(StlLoaderTest, FixturesGiveTheCube)
{
	for (const char* name :
		{"stl/cube_ascii.stl", "stl/cube_binary.stl", "stl/cube_solid_header.stl", "stl/cube_two_solids.stl"})
	{
		SCOPED_TRACE(name);
		ASSERT_TRUE(load(fixture(name)));
		EXPECT_EQ(Mesh->getMeshType(), scene::AnimatedMeshOBJ);
		const test::SMeshSummary s = test::summarize(Mesh->getMesh(0));
		EXPECT_EQ(s.Buffers, 1u);
		EXPECT_EQ(s.Vertices, 36u);
		EXPECT_EQ(s.Triangles, 12u);
		// X runs from -1 to 0 because the reader negates the file's x.
		EXPECT_EQ(s.Box.MinEdge, core::vector3df(-1, 0, 0));
		EXPECT_EQ(s.Box.MaxEdge, core::vector3df(0, 2, 3));
		EXPECT_EQ(Mesh->getBoundingBox().MaxEdge, core::vector3df(0, 2, 3));

		// Every normal, the one computed for the facet written with (0, 0, 0) too, is the unit
		// normal of its triangle in the stored (reversed) order: the cube's outward normals.
		scene::IMeshBuffer* b = buffer(0);
		// Corners are not shared: 12 facets give 36 vertices, three in a row per facet, and the
		// indices simply count up.
		for (u32 i = 0; i < 36; i += 3)
		{
			const core::plane3df plane(b->getPosition(i), b->getPosition(i + 1), b->getPosition(i + 2));
			test::expectVec(b->getNormal(i), plane.Normal);
			test::expectVec(b->getNormal(i + 2), plane.Normal);
			EXPECT_EQ(b->getIndices()[i + 1], i + 1);
		}
	}
}

TEST_F(StlLoaderTest, NegatesXAndReversesCorners)
{
	ASSERT_TRUE(load("solid t\nfacet normal 1 0 0\n outer loop\n  vertex 1 2 3\n  vertex 4 5 6\n"
					 "  vertex 7 8 10\n endloop\nendfacet\nendsolid t\n"));
	scene::IMeshBuffer* b = buffer(0);
	ASSERT_EQ(b->getVertexCount(), 3u);
	// The file's last corner (7, 8, 10) comes first. Negating x mirrors the shape, and the
	// reversed order makes up for the flipped winding.
	EXPECT_EQ(b->getPosition(0), core::vector3df(-7, 8, 10));
	EXPECT_EQ(b->getPosition(1), core::vector3df(-4, 5, 6));
	EXPECT_EQ(b->getPosition(2), core::vector3df(-1, 2, 3));
	// The written normal is kept with x negated. These corners alone would give another direction,
	// along (3, -3, 0) in file space.
	EXPECT_EQ(b->getNormal(1), core::vector3df(-1, 0, 0));
	const video::S3DVertex* v = static_cast<const video::S3DVertex*>(b->getVertices());
	EXPECT_EQ(v[0].Color, video::SColor(0xFFFFFFFF));
	EXPECT_EQ(v[0].TCoords, core::vector2df(0, 0));
}

TEST_F(StlLoaderTest, AttributeWordWithTopBitIsTheColour)
{
	ASSERT_TRUE(load(fixture("stl/cube_binary.stl")));
	const video::S3DVertex* v = static_cast<const video::S3DVertex*>(buffer(0)->getVertices());
	for (u32 i = 0; i < 3; ++i)
	{
		// Only the first facet is expected in colour; the second falls back to white.
		EXPECT_EQ(v[i].Color, video::SColor(0xFFFF0000)) << i;
		EXPECT_EQ(v[3 + i].Color, video::SColor(0xFFFFFFFF)) << i;
	}
}

TEST_F(StlLoaderTest, LargeMeshStartsAFurtherBuffer)
{
	// 21,846 facets: 65,538 vertices do not fit one buffer with 16-bit indices.
	std::vector<SFacetData> facets(21846, Triangle);
	// Becomes x = 50 after negation, so the box check below fails if the second buffer's facet is
	// left out of the bounds.
	facets.back().Corners[0] = -50.f;
	ASSERT_TRUE(load(binaryStl(facets, 21846)));
	const test::SMeshSummary s = test::summarize(Mesh->getMesh(0));
	EXPECT_EQ(s.Buffers, 2u);
	EXPECT_EQ(s.Triangles, 21846u);
	// 21,845 whole facets fill the first buffer (21,845 * 3 = 65,535); the last facet goes to the
	// second, where indices restart at 0.
	EXPECT_EQ(buffer(0)->getVertexCount(), 65535u);
	EXPECT_EQ(buffer(1)->getVertexCount(), 3u);
	EXPECT_EQ(buffer(1)->getIndices()[2], 2u);
	EXPECT_EQ(s.Box.MaxEdge, core::vector3df(50, 1, 0));
	test::expectIndicesInRange(Mesh->getMesh(0));
}

TEST_F(StlLoaderTest, HostileFiles)
{
	const std::string cube = fixture("stl/cube_binary.stl");
	std::string pastTheEnd = cube;
	// Bytes 80 to 83 hold the facet count. The explicit length 4 keeps the replacement to exactly
	// that field, so the 12 real facets still follow.
	pastTheEnd.replace(80, 4, "\xff\xff\xff\xff", 4);
	SFacetData nan = Triangle;
	// Y of the second corner, which is why the loop below tests the box's Y for being finite.
	nan.Corners[4] = std::numeric_limits<f32>::quiet_NaN();
	const std::string longWord = "solid x\nfacet normal " + std::string(200000, '1') + " 0 0\nouter loop\n"
		"vertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n";

	struct SCase
	{
		const char* Name;
		std::string Bytes;
		// 0 differs from -1: a mesh is returned but holds no triangles.
		s32 Triangles; // -1: no mesh
		// Part of an expected message; when empty, the log is not checked.
		const char* Log;
	};
	const SCase cases[] = {
		{"five bytes", "solid", -1, ""},
		{"broken keyword sequence", fixture("stl/broken_ascii.stl"), -1, "STL text breaks its keyword sequence"},
		{"text ending inside a facet", "solid a\nfacet normal 0 0 1\nouter loop\nvertex 1", -1, "keyword sequence"},
		{"binary too short for its header", std::string(40, 'b'), -1, "too short"},
		{"truncated binary", cube.substr(0, 84 + 50 * 5 + 20), 5, "ends before the facets"},
		{"facet count past the file size", pastTheEnd, 12, "ends before the facets"},
		{"count below the facets present", binaryStl({Triangle, Triangle, Triangle}, 2), 2, ""},
		{"not-a-number coordinate set to 0", binaryStl({Triangle, nan, Triangle}, 3), 3, "not numbers set to 0"},
		{"endless word", longWord, 1, ""},
		{"endless name line", "solid " + std::string(300000, 'n'), 0, ""},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		// Created anew for each case and before the load, so a message from an earlier case cannot
		// satisfy this one.
		test::RecordingLogger log;
		load(c.Bytes);
		if (c.Triangles < 0)
			EXPECT_FALSE(Mesh);
		else
		{
			ASSERT_TRUE(Mesh);
			EXPECT_EQ(test::summarize(Mesh->getMesh(0)).Triangles, static_cast<u32>(c.Triangles));
			EXPECT_TRUE(std::isfinite(Mesh->getBoundingBox().MinEdge.Y));
		}
		if (*c.Log)
		{
			EXPECT_TRUE(log.has(c.Log, LOG_WARNING) || log.has(c.Log, LOG_ERROR));
		}
	}
}

TEST_F(StlLoaderTest, RegisteredWithTheSceneManager)
{
	// Built-in readers are registered STL first, then PLY.
	ASSERT_GE(SceneManager->getMeshLoaderCount(), 2u);
	EXPECT_TRUE(SceneManager->getMeshLoader(0)->isALoadableFileExtension("a.STL"));
	EXPECT_TRUE(SceneManager->getMeshLoader(1)->isALoadableFileExtension("b.ply"));
	// The whole extension has to match, not just its beginning.
	EXPECT_FALSE(Loader->isALoadableFileExtension("a.stla"));

	const std::string bytes = fixture("stl/cube_ascii.stl");
	io::IReadFile* file = FileSystem->openMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "cube.stl");
	// This mesh does not go into the fixture's Mesh, so teardown does not drop it separately.
	scene::IAnimatedMesh* mesh = SceneManager->getMesh(file);
	file->drop();
	ASSERT_TRUE(mesh);
	EXPECT_EQ(test::summarize(mesh->getMesh(0)).Triangles, 12u);
}
