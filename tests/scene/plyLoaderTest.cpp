// PLY reader: text and binary fixtures of both byte orders, axis, winding and colour rules,
// normals computed when missing, 32-bit indices past 65,535 vertices, header errors and hostile
// files.
#include "scene/formats/CPLYMeshFileLoader.h"
#include "stlPlyTestSupport.h"
#include <cmath>
#include <limits>

using namespace qel;

namespace
{

// Each test feeds PLY bytes, from a fixture file or built in memory, to one loader and compares
// the resulting mesh with values worked out by hand. A load leaves its result in Mesh, which the
// tests and the helpers indices() and vertex() then read, so a load has to come before them. Log
// checks need a RecordingLogger created ahead of the load. The last test goes through the scene
// manager instead of the local loader, to show that the format is found by its file name.
class PlyLoaderTest : public test::MeshFormatTest
{
protected:
	// The base set-up has to run first because the loader is built from its SceneManager. TearDown
	// goes the other way and releases the loader before the base cleans up.
	void SetUp() override
	{
		MeshFormatTest::SetUp();
		Loader = new scene::CPLYMeshFileLoader(SceneManager);
	}

	void TearDown() override
	{
		Loader->drop();
		MeshFormatTest::TearDown();
	}

	// The fixed name matters: the "not a PLY file" case expects it in the logged message.
	scene::IAnimatedMesh* load(const std::string& bytes) { return MeshFormatTest::load(Loader, bytes, "memory.ply"); }

	// Widens each index to u32, so the 16-bit and 32-bit meshes are compared with the same kind of
	// list.
	std::vector<u32> indices() const
	{
		std::vector<u32> out;
		for (u32 i = 0; i < buffer(0)->getIndexCount(); ++i)
			out.push_back(test::indexAt(buffer(0), i));
		return out;
	}

	// The cast is unchecked: buffer 0 must hold plain S3DVertex data, and i must be below its
	// vertex count.
	const video::S3DVertex& vertex(u32 i) const
	{
		return static_cast<const video::S3DVertex*>(buffer(0)->getVertices())[i];
	}

	scene::CPLYMeshFileLoader* Loader = 0;
};

const char* const Fixtures[] = {"ply/ascii_positions.ply", "ply/ascii_full.ply", "ply/binary_le.ply", "ply/binary_be.ply"};

// The pentagon 0..4 as a fan with reversed winding, then the triangle (0 4 5).
const std::vector<u32> FixtureIndices = {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 5, 4};

// The body has to end with a line break, or end_header would run into its last line. Cases that
// need another version, line end or place for the format line spell out their header themselves.
std::string header(const char* format, const std::string& body)
{
	return std::string("ply\nformat ") + format + " 1.0\n" + body + "end_header\n";
}

} // namespace

TEST_F(PlyLoaderTest, FixturesGiveTheSameMesh)
{
	for (const char* name : Fixtures)
	{
		SCOPED_TRACE(name);
		ASSERT_TRUE(load(fixture(name)));
		EXPECT_EQ(Mesh->getMeshType(), scene::AnimatedMeshUnknown);
		const test::SMeshSummary s = test::summarize(Mesh->getMesh(0));
		EXPECT_EQ(s.Buffers, 1u);
		EXPECT_EQ(s.Vertices, 6u);
		EXPECT_EQ(s.Triangles, 4u);
		EXPECT_EQ(s.Box.MinEdge, core::vector3df(0, 0, 0));
		EXPECT_EQ(s.Box.MaxEdge, core::vector3df(3, 5, 2));
		EXPECT_EQ(Mesh->getBoundingBox().MaxEdge, core::vector3df(3, 5, 2));
		// The reader swaps Y and Z, which mirrors the mesh; reversing the winding as well keeps
		// the faces turned the same way. The pentagon gives 5 - 2 = 3 triangles and the last face
		// one, hence 12 indices.
		EXPECT_EQ(indices(), FixtureIndices);
		EXPECT_EQ(buffer(0)->getIndexType(), video::IndexType16);
		EXPECT_EQ(buffer(0)->getHardwareMappingHint_Vertex(), scene::MappingStatic);
		EXPECT_EQ(buffer(0)->getHardwareMappingHint_Index(), scene::MappingStatic);
		// x 2, y 0, z 1 in the file.
		EXPECT_EQ(vertex(1).Pos, core::vector3df(2, 1, 0));
	}
}

TEST_F(PlyLoaderTest, VertexPropertiesOfTheTextForm)
{
	ASSERT_TRUE(load(fixture("ply/ascii_full.ply")));
	for (u32 i = 0; i < 6; ++i)
	{
		SCOPED_TRACE(i);
		test::expectVec(vertex(i).Normal, core::vector3df(0, 0.8f, 0.6f));
		// Vertex 3, for instance, must have u 0.3 and v 0.7. The tolerance covers rounding of
		// decimal fractions.
		EXPECT_NEAR(vertex(i).TCoords.X, i / 10.f, 1e-6f);
		EXPECT_NEAR(vertex(i).TCoords.Y, 1 - i / 10.f, 1e-6f);
		EXPECT_EQ(vertex(i).Color, video::SColor(255, 200, 100, 50));
	}
}

TEST_F(PlyLoaderTest, ByteOrdersReadTheSameValues)
{
	ASSERT_TRUE(load(fixture("ply/binary_le.ply")));
	// Copied by value because the next load replaces the mesh that vertex() reads. The pointer
	// range relies on the six vertices lying next to each other.
	std::vector<video::S3DVertex> little(&vertex(0), &vertex(0) + 6);
	// A float red of 0.5 is 127; a uchar green of 200 stays 200.
	EXPECT_EQ(little[3].Color, video::SColor(255, 127, 200, 10));
	test::expectVec(little[3].Normal, core::vector3df(0, 0.8f, 0.6f));
	EXPECT_EQ(little[3].Pos, core::vector3df(1.5f, 3, 2));

	ASSERT_TRUE(load(fixture("ply/binary_be.ply")));
	for (u32 i = 0; i < 6; ++i)
	{
		// Compared without tolerance: both files hold the same values and differ only in byte
		// order, so the results must match exactly.
		EXPECT_EQ(vertex(i).Pos, little[i].Pos) << i;
		EXPECT_EQ(vertex(i).Normal, little[i].Normal) << i;
		EXPECT_EQ(vertex(i).TCoords, little[i].TCoords) << i;
		EXPECT_EQ(vertex(i).Color, little[i].Color) << i;
	}
}

TEST_F(PlyLoaderTest, MissingNormalsAreComputed)
{
	test::RecordingLogger log;
	ASSERT_TRUE(load(fixture("ply/ascii_positions.ply")));
	// An unknown header item is reported but does not stop the load.
	EXPECT_TRUE(log.has("Unknown item in PLY file: obj_info", LOG_WARNING));
	// Flat normals: vertex 1 lies only in the triangle (0 2 1), vertex 5 only in (0 5 4).
	for (const u32 t : {0u, 9u})
	{
		// t is the position of a triangle's first index: 0 selects (0 2 1) and 9 selects (0 5 4).
		const std::vector<u32> idx = indices();
		const core::vector3df& a = vertex(idx[t]).Pos;
		const core::vector3df& b = vertex(idx[t + 1]).Pos;
		const core::vector3df& c = vertex(idx[t + 2]).Pos;
		// Picks the vertex that no other triangle shares, so its normal cannot be a blend of
		// several faces.
		const core::vector3df n = vertex(t ? 5 : 1).Normal;
		EXPECT_NEAR(n.getLength(), 1.f, 1e-5f);
		// Being perpendicular to two edges of the triangle fixes the direction of the normal up to
		// its sign.
		EXPECT_NEAR(n.dotProduct(b - a), 0.f, 1e-4f);
		EXPECT_NEAR(n.dotProduct(c - a), 0.f, 1e-4f);
	}
}

TEST_F(PlyLoaderTest, ManyVerticesUse32BitIndices)
{
	// Must agree with the count written out in the header text. It exceeds 65,536, so some indices
	// do not fit 16 bits: 65536 would wrap to 0 and 65599 to 63.
	const u32 count = 65600;
	test::SPacker p;
	p.text(header("binary_little_endian", "element vertex 65600\nproperty float x\nproperty float y\nproperty float z\n"
										 "element face 2\nproperty list uchar uint vertex_indices\n"));
	for (u32 i = 0; i < count; ++i)
		p(f32(i))(f32(i % 7))(1.f);
	// The argument types set the bytes written, so they must follow the header: a u8 for the uchar
	// count, u32 values for the indices.
	p(u8(3))(0u)(65599u)(65536u)(u8(4))(1u)(65535u)(2u)(3u);
	ASSERT_TRUE(load(p.Bytes));
	EXPECT_EQ(buffer(0)->getIndexType(), video::IndexType32);
	EXPECT_EQ(buffer(0)->getVertexCount(), count);
	// The triangle (0 65599 65536) is reversed. The quad (1 65535 2 3) becomes the fan (1 65535
	// 2), (1 2 3), and each of these is reversed too.
	EXPECT_EQ(indices(), (std::vector<u32>{0, 65536, 65599, 1, 2, 65535, 1, 3, 2}));
	// File y runs from 0 to 6 through i % 7 and ends up in Z, while the constant file z of 1 ends
	// up in Y.
	EXPECT_EQ(Mesh->getBoundingBox().MaxEdge, core::vector3df(65599, 1, 6));
}

TEST_F(PlyLoaderTest, HeaderRules)
{
	const std::string triangle = "element vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
								 "element face 1\nproperty list uchar int vertex_indices\n";
	// Three vertex lines, then one face line whose leading 3 is the list count.
	const std::string data = "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n";
	struct SCase
	{
		const char* Name;
		std::string Bytes;
		bool Loads;
		const char* Log;
		ELogLevel Level;
	};
	const SCase cases[] = {
		{"not a PLY file", "plyx\n" + triangle, false, "Not a valid PLY file: memory.ply", LOG_ERROR},
		{"empty", "", false, "PLY file is empty", LOG_ERROR},
		{"unknown format", header("binary_middle_endian", triangle) + data, false,
			"Unsupported PLY mesh format: binary_middle_endian", LOG_ERROR},
		{"other version", "ply\nformat ascii 2.0\n" + triangle + "end_header\n" + data, true,
			"Unsupported PLY mesh version: 2.0", LOG_WARNING},
		{"property before element", header("ascii", "property float w\n" + triangle) + data, true,
			"PLY property found before element", LOG_WARNING},
		{"unknown type in binary", header("binary_little_endian", triangle + "property float128 q\n"), false,
			"Cannot read binary PLY file containing data types of unknown length", LOG_ERROR},
		{"unknown list item type in binary", header("binary_big_endian", triangle + "property list uchar quad q\n"),
			false, "Cannot read binary PLY file containing data types of unknown length", LOG_ERROR},
		// The format line may follow the properties: a binary file of zero-byte items would read
		// billions of them from a few bytes.
		{"format after an unknown vertex type", "ply\nelement vertex 4000000000\nproperty uchr junk\n"
			"format binary_little_endian 1.0\nend_header\nx", false,
			"Cannot read binary PLY file containing data types of unknown length", LOG_ERROR},
		{"format after an unknown face type", "ply\nelement face 4000000000\nproperty uchr junk\n"
			"format binary_little_endian 1.0\nend_header\nx", false,
			"Cannot read binary PLY file containing data types of unknown length", LOG_ERROR},
		{"unknown type in text reads as 0", header("ascii", triangle + "property float128 q\n") + data, true, "", LOG_NONE},
		{"no end_header", "ply\nformat ascii 1.0\n" + triangle, false, "Not a valid PLY file", LOG_ERROR},
		{"CR line ends", "ply\rformat ascii 1.0\relement vertex 3\rproperty float x\rproperty float y\r"
						 "property float z\relement face 1\rproperty list uchar int vertex_indices\rend_header\r"
						 "0 0 0\r1 0 0\r0 1 0\r3 0 1 2\r", true, "", LOG_NONE},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		// A new logger for each case keeps a message of an earlier case from satisfying this one.
		test::RecordingLogger log;
		load(c.Bytes);
		// Failing cases follow loading ones, so a failed load must also clear the mesh left by the
		// case before it.
		EXPECT_EQ(Mesh != 0, c.Loads);
		if (Mesh)
		{
			EXPECT_EQ(test::summarize(Mesh->getMesh(0)).Triangles, 1u);
		}
		// An empty text means that the case makes no claim about the log.
		if (*c.Log)
		{
			EXPECT_TRUE(log.has(c.Log, c.Level));
		}
	}
}

TEST_F(PlyLoaderTest, HostileFiles)
{
	const std::string le = fixture("ply/binary_le.ply");
	// The faces close the file: the pentagon (30 bytes with its second list), then the triangle.
	const size_t faces = le.size() - 30 - 22;
	const std::string positions = "element vertex 3\nproperty float x\nproperty float y\nproperty float z\n";

	// Announces four billion vertices but supplies six floats, which is two vertices. The expected
	// 2 shows that the mesh is sized by the data present, not by the declared count.
	test::SPacker absurd;
	absurd.text(header("binary_little_endian", "element vertex 4000000000\nproperty float x\nproperty float y\n"
											   "property float z\nelement face 4000000000\n"
											   "property list uint int vertex_indices\n"));
	for (f32 v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f})
		absurd(v);

	test::SPacker listPastEnd;
	listPastEnd.text(header("binary_little_endian", positions + "element face 2\nproperty list uint int vertex_indices\n"));
	for (f32 v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f})
		listPastEnd(v);
	// The first face is complete and must survive. The second claims 4,294,967,280 indices, of
	// which only two follow.
	listPastEnd(3u)(0)(1)(2)(0xFFFFFFF0u)(0)(1);

	test::SPacker nan;
	nan.text(header("binary_little_endian", positions + "element face 1\nproperty list uchar int vertex_indices\n"));
	for (f32 v : {0.f, 0.f, 0.f, 1.f, std::numeric_limits<f32>::quiet_NaN(), 0.f, 0.f, 1.f,
			 std::numeric_limits<f32>::infinity()})
		nan(v);
	// The face refers to the two vertices with bad coordinates; it must stay, since only the
	// coordinates are replaced.
	nan(u8(3))(0)(1)(2);

	// 20,000 vertices on their own lines, then one polygon of them all on a 110 KB line.
	std::string longPolygon;
	for (u32 i = 0; i < 20000; ++i)
		longPolygon += std::to_string(i) + "\n";
	// No line break here: the count and all 20,000 indices have to share one line. A fan over them
	// gives 20000 - 2 = 19998 triangles.
	longPolygon += "20000";
	for (u32 i = 0; i < 20000; ++i)
		longPolygon += " " + std::to_string(i);

	struct SCase
	{
		const char* Name;
		std::string Bytes;
		u32 Vertices, Triangles;
		const char* Log;
	};
	// Damaged files still load and keep what could be read. Cutting 6 bytes into the second face
	// leaves the pentagon's 3 triangles. With indices outside the vertices, (0 1 3) gives nothing,
	// the quad (0 1 2 -1) still gives one triangle and (2 1 0) another, so 2 remain. A text list
	// ends with its line: "200 0 1" has too few indices for a triangle, while "4000000000 0 1 2"
	// gives one. 1e39 is beyond the float range and so counts as infinite.
	const SCase cases[] = {
		{"truncated in the vertices", le.substr(0, le.size() - 200), 3, 0, "PLY file ends before its elements"},
		{"truncated in the second face", le.substr(0, faces + 30 + 6), 6, 3,
			"PLY file ends before its elements"},
		{"absurd element counts", absurd.Bytes, 2, 0, "PLY file ends before its elements"},
		{"list count past the end", listPastEnd.Bytes, 3, 1, "PLY file ends before its elements"},
		{"indices outside the vertices", header("ascii", positions + "element face 3\n"
			"property list uchar int vertex_indices\n") + "0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n4 0 1 2 -1\n3 2 1 0\n",
			3, 2, "PLY faces naming vertices the file does not hold left out"},
		{"text list cut short by its line", header("ascii", positions + "element face 2\n"
			"property list uchar int vertex_indices\n") + "0 0 0\n1 0 0\n0 1 0\n200 0 1\n4000000000 0 1 2\n",
			3, 1, ""},
		{"not-a-number coordinates", nan.Bytes, 3, 1, "PLY coordinates that are not numbers set to 0"},
		{"text infinity", header("ascii", positions) + "1e39 0 0\nnan 2 3\n-1e39 1 1\n", 3, 0,
			"not numbers set to 0"},
		{"endless comment line", "ply\nformat ascii 1.0\ncomment " + std::string(300000, 'c') + "\n" + positions
			+ "end_header\n1 2 3\n4 5 6\n7 8 9\n", 3, 0, ""},
		{"polygon on a line longer than the input buffer", header("ascii", "element vertex 20000\n"
			"property float x\nelement face 1\nproperty list int int vertex_indices\n")
			+ longPolygon + "\n", 20000, 19998, ""},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		test::RecordingLogger log;
		// Stops the whole test on failure, because the following lines use Mesh.
		ASSERT_TRUE(load(c.Bytes));
		const test::SMeshSummary s = test::summarize(Mesh->getMesh(0));
		EXPECT_EQ(s.Vertices, c.Vertices);
		EXPECT_EQ(s.Triangles, c.Triangles);
		EXPECT_TRUE(std::isfinite(s.Box.MinEdge.X) && std::isfinite(s.Box.MaxEdge.Y) && std::isfinite(s.Box.MaxEdge.Z));
		// Checked for every case, since an index past the vertex count would make later users of
		// the mesh read outside the vertex array.
		test::expectIndicesInRange(Mesh->getMesh(0));
		if (*c.Log)
		{
			EXPECT_TRUE(log.has(c.Log, LOG_WARNING));
		}
	}
}

TEST_F(PlyLoaderTest, RegisteredWithTheSceneManager)
{
	const std::string bytes = fixture("ply/binary_be.ply");
	// The upper-case extension must be recognised too. The bytes stay alive until the file has
	// been dropped.
	io::IReadFile* file = FileSystem->openMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "mesh.PLY");
	scene::IAnimatedMesh* mesh = SceneManager->getMesh(file);
	file->drop();
	ASSERT_TRUE(mesh);
	EXPECT_EQ(test::summarize(mesh->getMesh(0)).Triangles, 4u);
	// The extension has to match as a whole; starting with "ply" is not enough.
	EXPECT_FALSE(Loader->isALoadableFileExtension("mesh.plyx"));
}
