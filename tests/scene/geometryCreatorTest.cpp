// The geometry creator: counts, first and last vertices of every shape, and the limits of one
// 16-bit buffer.
#include "meshTestSupport.h"
#include "scene/CGeometryCreator.h"
#include "video/CImage.h"
#include "video/ITexture.h"
#include "support/CRecordingDriver.h"
#include <cmath>
#include <functional>
#include <memory>

using namespace qel;
using namespace qel::scene;
using core::vector3df;
using video::SColor;

namespace
{

// Sums over all buffers of a mesh, so that a shape split over several buffers can be checked
// against one expected pair of numbers.
struct Totals
{
	u32 vertices = 0, indices = 0;
};

// Adds up in 32 bits because a split mesh can exceed what one 16-bit buffer holds: the 300 x 300
// plane below has 540000 indices.
Totals totals(const IMesh* mesh)
{
	Totals t;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		t.vertices += mesh->getMeshBuffer(b)->getVertexCount();
		t.indices += mesh->getMeshBuffer(b)->getIndexCount();
	}
	return t;
}

// Needs a first buffer with at least one vertex. The reference points into the mesh, so it must
// not be used after the mesh is dropped.
const vector3df& firstPos(const IMesh* m)
{
	return m->getMeshBuffer(0)->getPosition(0);
}

// Takes the last vertex of the last buffer, which for the two-buffer arrow is not in the buffer
// firstPos() reads. Both counts must be above zero, or the subtraction of 1 gives no valid index.
const vector3df& lastPos(const IMesh* m)
{
	const IMeshBuffer* b = m->getMeshBuffer(m->getMeshBufferCount() - 1);
	return b->getPosition(b->getVertexCount() - 1);
}

} // end anonymous namespace

TEST(GeometryCreator, ShapesHaveTheirCountsAndEndVertices)
{
	const CGeometryCreator creator;
	// Omitted arguments are resolved by the static type, so createArrowMesh() and
	// createVolumeLightMesh() without arguments use what the interface declares.
	const IGeometryCreator& gc = creator;
	// The first ring of a sphere lies one vertical step below the pole. With 128 steps and radius
	// 5 that is the angle PI / 128, so its first vertex is (s, c, 0), about (0.123, 4.998, 0).
	// With 2 steps the angle is PI / 2, which gives the (5, 0, 0) of the 2x2 row.
	const f32 s = std::sin(core::PI / 128) * 5, c = std::cos(core::PI / 128) * 5;
	struct Case
	{
		const char* shape;
		// Creation is deferred to the loop, so a failure is reported under the shape's name and
		// the mesh gets an owner at once. The lambdas capture by reference and must not outlive
		// gc.
		std::function<IMesh*()> create;
		// A vertex count of 0 means that neither the count nor the last vertex is checked, as for
		// the volume light. The cylinder rows follow 4 * (tessellation + 1) + 2, so 8 gives 38;
		// leaving it open saves one vertex and 17 triangles.
		u32 buffers, vertices, indices;
		vector3df first, last;
		HardwareMapping hint;
	} cases[] = {
		{"cube 2x2x2", [&] { return gc.createCubeMesh(vector3df(2, 2, 2)); }, 1, 12, 36, {-1, -1, -1}, {1, -1, -1},
			MappingNever},
		{"hill plane 1x1", [&] { return gc.createHillPlaneMesh({2, 3}, {1, 1}, 0, 0, {1, 1}, {1, 1}); }, 1, 4, 6,
			{-1, 0, -1.5f}, {1, 0, 1.5f}, MappingStatic},
		{"hill plane 3x2", [&] { return gc.createHillPlaneMesh({1, 1}, {3, 2}, 0, 0, {1, 1}, {1, 1}); }, 1, 12, 36,
			{-1.5f, 0, -1}, {1.5f, 0, 1}, MappingStatic},
		{"sphere 1x1 is 2x2", [&] { return gc.createSphereMesh(5, 1, 1); }, 1, 2 * 3 + 2, 2 * 2 * 6, {5, 0, 0},
			{0, -5, 0}, MappingStatic},
		{"sphere 256x256 is 128x128", [&] { return gc.createSphereMesh(5, 256, 256); }, 1, 128 * 129 + 2,
			128 * 128 * 6, {s, c, 0}, {0, -5, 0}, MappingStatic},
		{"cylinder closed", [&] { return gc.createCylinderMesh(1, 2, 8, SColor(0xFFFFFFFF), true, 0); }, 1, 38,
			3 * (32 + 2 + 17 + 17), {1, 0, 0}, {0, 2, 0}, MappingStatic},
		{"cylinder open", [&] { return gc.createCylinderMesh(1, 2, 8, SColor(0xFFFFFFFF), false, 0); }, 1, 37,
			3 * (32 + 2 + 17), {1, 0, 0}, {0, 0, 0}, MappingStatic},
		{"oblique cylinder", [&] { return gc.createCylinderMesh(1, 2, 4, SColor(0xFFFFFFFF), true, 0.5f); }, 1, 22,
			3 * (16 + 2 + 9 + 9), {1, 0, 0}, {0.5f, 2, 0}, MappingStatic},
		{"cone", [&] { return gc.createConeMesh(1, 2, 8, SColor(0xFFFFFFFF), SColor(0xFFFFFFFF), 0); }, 1, 18, 96,
			{1, 0, 0}, {0, 0, 0}, MappingStatic},
		{"arrow", [&] { return gc.createArrowMesh(); }, 2, 21 + 18, 81 + 96, {0.05f, 0, 0}, {0, 0.6f, 0},
			MappingStatic},
		{"volume light 32x32", [&] { return gc.createVolumeLightMesh(); }, 1, 0, 6 + 33 * 12 * 2, {-0.5f, 0, 0.5f},
			{0, 0, 0}, MappingStatic},
	};
	for (const Case& k : cases)
	{
		SCOPED_TRACE(k.shape);
		// A failing ASSERT leaves the test function at once, so the mesh is held by a pointer that
		// calls drop() on every way out. unique_ptr skips the deleter for null, so a failed
		// creation is harmless here.
		std::unique_ptr<IMesh, void (*)(IMesh*)> mesh(k.create(), [](IMesh* m) { m->drop(); });
		ASSERT_NE(mesh, nullptr);
		// Has to stop the test on a mismatch, because the checks below index buffers without
		// testing that they exist.
		ASSERT_EQ(mesh->getMeshBufferCount(), k.buffers);
		const Totals t = totals(mesh.get());
		if (k.vertices)
		{
			EXPECT_EQ(t.vertices, k.vertices);
		}
		EXPECT_EQ(t.indices, k.indices);
		test::expectIndicesInRange(mesh.get());
		test::expectVec(firstPos(mesh.get()), k.first);
		if (k.vertices)
		{
			test::expectVec(lastPos(mesh.get()), k.last);
		}
		EXPECT_EQ(mesh->getMeshBuffer(0)->getHardwareMappingHint_Index(), k.hint);
		EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexType(), video::EVT_STANDARD);
	}
}

TEST(GeometryCreator, CubeSpansItsSizeWithListedNormals)
{
	const CGeometryCreator creator;
	const IGeometryCreator& gc = creator;
	// Three different edge lengths make swapped axes show up; the box must reach half of each
	// length to either side of the origin.
	IMesh* mesh = gc.createCubeMesh(vector3df(2, 4, 6));
	const IMeshBuffer* b = mesh->getMeshBuffer(0);
	EXPECT_EQ(b->getBoundingBox().MinEdge, vector3df(-1, -2, -3));
	EXPECT_EQ(b->getBoundingBox().MaxEdge, vector3df(1, 2, 3));
	EXPECT_EQ(mesh->getBoundingBox().MaxEdge, vector3df(1, 2, 3));
	EXPECT_EQ(b->getNormal(5), vector3df(1, 1, 1)) << "normals are stored as listed, not normalised";
	EXPECT_EQ(b->getTCoords(6), core::vector2df(1, 0));
	// Index 32 is the third corner of triangle 10, counted from 0, of the cube's 12 triangles.
	EXPECT_EQ(b->getIndices()[32], 10);
	mesh->drop();
}

TEST(GeometryCreator, HillPlaneNormalsTexturesAndHills)
{
	const CGeometryCreator creator;
	const IGeometryCreator& gc = creator;
	video::SMaterial material;
	// Serves as a marker: finding it set in the buffer shows that the passed material reached the
	// mesh.
	material.Wireframe = true;
	IMesh* flat = gc.createHillPlaneMesh({1, 1}, {2, 2}, &material, 0, {1, 1}, {4, 2});
	const IMeshBuffer* b = flat->getMeshBuffer(0);
	EXPECT_TRUE(b->getMaterial().Wireframe);
	for (u32 i = 0; i < b->getVertexCount(); ++i)
		EXPECT_EQ(b->getNormal(i), vector3df(0, 1, 0)) << i;
	// vertex (x, y) has index y + (H + 1) x; tcoords (x tx, 1 - y ty)
	EXPECT_EQ(b->getTCoords(1 + 3 * 2), core::vector2df(4, 0));
	// Index 7 is vertex (2, 1). The 2 x 2 plane is centred on the origin, so X = 2 - 1 = 1 and Z =
	// 1 - 1 = 0. The 4 texture repeats over 2 tiles give tx = 2, hence the tcoord 4 above.
	EXPECT_EQ(b->getPosition(1 + 3 * 2), vector3df(1, 0, 0));
	flat->drop();

	// countHills below 0.01 counts as 1
	IMesh* hills0 = gc.createHillPlaneMesh({1, 1}, {4, 4}, 0, 2, {0, 0}, {1, 1});
	IMesh* hills1 = gc.createHillPlaneMesh({1, 1}, {4, 4}, 0, 2, {1, 1}, {1, 1});
	const IMeshBuffer* h0 = hills0->getMeshBuffer(0);
	const IMeshBuffer* h1 = hills1->getMeshBuffer(0);
	// vertex (1, 2) sits at X = -1, Z = 0: Y = sin(-pi/2) cos(0) 2
	EXPECT_NEAR(h1->getPosition(2 + 5 * 1).Y, -2.f, 1e-5f);
	// Exact comparison is intended: a hill count of 0 must lead to the very same calculation as an
	// explicit 1.
	for (u32 i = 0; i < h1->getVertexCount(); ++i)
		EXPECT_EQ(h0->getPosition(i), h1->getPosition(i)) << i;
	hills0->drop();
	hills1->drop();
}

TEST(GeometryCreator, SpherePolesAndBox)
{
	const CGeometryCreator creator;
	const IGeometryCreator& gc = creator;
	IMesh* mesh = gc.createSphereMesh(2, 8, 4);
	const IMeshBuffer* b = mesh->getMeshBuffer(0);
	const u32 n = b->getVertexCount();
	// Four rings of 8 + 1 vertices, the extra one closing the texture seam, plus the two poles
	// make 38. The poles come last: n - 2 is the top one, n - 1 the bottom one.
	ASSERT_EQ(n, 4u * 9 + 2);
	EXPECT_EQ(b->getPosition(n - 2), vector3df(0, 2, 0));
	EXPECT_EQ(b->getTCoords(n - 2), core::vector2df(0.5f, 0));
	EXPECT_EQ(b->getNormal(n - 1), vector3df(0, -1, 0));
	// seam vertex: the ring's first vertex with tu = 1
	EXPECT_EQ(b->getPosition(8), b->getPosition(0));
	EXPECT_EQ(b->getTCoords(8).X, 1.f);
	// later rings take tu from the ring above
	EXPECT_EQ(b->getTCoords(9 + 3).X, b->getTCoords(3).X);
	// The sphere is centred on the origin, so a unit normal is the position divided by the radius
	// 2.
	test::expectVec(b->getNormal(3), b->getPosition(3) / 2.f);
	EXPECT_EQ(b->getBoundingBox().MinEdge, vector3df(-2, -2, -2));
	EXPECT_EQ(b->getBoundingBox().MaxEdge, vector3df(2, 2, 2));
	mesh->drop();
}

TEST(GeometryCreator, VolumeLightSharesVerticesAndBlends)
{
	const CGeometryCreator creator;
	const IGeometryCreator& gc = creator;
	IMesh* mesh = gc.createVolumeLightMesh(4, 2, SColor(0xFF0000FF), SColor(0x00FF0000), 8, vector3df(1, 1.2f, 1));
	// The cast is unchecked and relies on the creator building an SMeshBuffer; it gives direct
	// access to Vertices and Material.
	const SMeshBuffer* b = static_cast<const SMeshBuffer*>(mesh->getMeshBuffer(0));
	// The counts are 6 + (4 + 1) * 12 + (2 + 1) * 12 = 102 for 4 by 2 subdivisions; each direction
	// has one slice more than its subdivisions.
	EXPECT_EQ(b->getIndexCount(), 6u + 5 * 12 + 3 * 12);
	for (u32 i = 0; i < b->getVertexCount(); ++i)
	{
		// Lighting is off for this mesh, as checked below, so the normals can stay zero.
		EXPECT_EQ(b->Vertices[i].Normal, vector3df(0, 0, 0));
		for (u32 j = 0; j < i; ++j)
			ASSERT_FALSE(b->Vertices[i] == b->Vertices[j]) << i << " repeats " << j;
		// feet lie at Y = 0 in the foot colour, tails above in the tail colour
		EXPECT_EQ(b->Vertices[i].Color.color, b->Vertices[i].Pos.Y == 0 ? 0xFF0000FFu : 0x00FF0000u);
	}
	EXPECT_EQ(b->Material.Type, video::MaterialType::OneTextureBlend);
	EXPECT_FALSE(b->Material.Lighting);
	EXPECT_FALSE(b->Material.ZWriteEnable);
	video::BlendFactor src, dst;
	video::ModulateFunc mod;
	u32 alpha;
	// The blend setup is packed into the single number Param1; unpacking it allows each part to be
	// compared on its own.
	video::unpackTextureBlendFunc(src, dst, mod, alpha, b->Material.Param1);
	EXPECT_EQ(static_cast<u32>(src), 4u);
	EXPECT_EQ(static_cast<u32>(dst), 6u);
	EXPECT_EQ(static_cast<u32>(mod), 1u);
	EXPECT_EQ(alpha, 2u);
	EXPECT_EQ(b->getChangedID_Vertex(), 2u);
	mesh->drop();
}

TEST(GeometryCreator, ShapesNeverWrapSixteenBitIndices)
{
	const CGeometryCreator creator;
	const IGeometryCreator& gc = creator;
	{
		// 301 x 301 vertices do not fit one buffer: the plane continues in further buffers
		video::SMaterial material;
		// Marks the material so that the loop below can tell whether each of the split buffers
		// received it.
		material.Shininess = 3;
		IMesh* plane = gc.createHillPlaneMesh({1, 1}, {300, 300}, &material, 0, {1, 1}, {1, 1});
		ASSERT_NE(plane, nullptr);
		EXPECT_GT(plane->getMeshBufferCount(), 1u);
		const Totals t = totals(plane);
		// The exact total shows that no tile is lost or doubled where the plane is cut.
		EXPECT_EQ(t.indices, 300u * 300 * 6);
		for (u32 b = 0; b < plane->getMeshBufferCount(); ++b)
		{
			EXPECT_LE(plane->getMeshBuffer(b)->getVertexCount(), MaxVerticesPer16BitBuffer);
			EXPECT_EQ(plane->getMeshBuffer(b)->getMaterial().Shininess, 3.f);
		}
		test::expectIndicesInRange(plane);
		EXPECT_EQ(plane->getBoundingBox().MinEdge, vector3df(-150, 0, -150));
		EXPECT_EQ(plane->getBoundingBox().MaxEdge, vector3df(150, 0, 150));
		plane->drop();
	}
	{
		// a very tall plane is cut in both directions
		IMesh* strip = gc.createHillPlaneMesh({1, 1}, {3, 40000}, 0, 0, {1, 1}, {1, 1});
		// Even a strip one tile wide would need 2 * 40001 = 80002 vertices, more than 16-bit
		// indices can address, so cutting across the width alone is not enough.
		ASSERT_NE(strip, nullptr);
		EXPECT_EQ(totals(strip).indices, 3u * 40000 * 6);
		test::expectIndicesInRange(strip);
		strip->drop();
	}

	test::RecordingLogger log;
	// Requests that must yield null and an error in the log instead of a mesh. The cylinder, for
	// example, would need 4 * 20001 + 2 = 80006 vertices.
	struct Refused
	{
		const char* shape;
		std::function<IMesh*()> create;
	} refused[] = {
		{"cylinder", [&] { return gc.createCylinderMesh(1, 1, 20000, SColor(0xFFFFFFFF), true, 0); }},
		{"cone", [&] { return gc.createConeMesh(1, 1, 40000, SColor(0xFFFFFFFF), SColor(0xFFFFFFFF), 0); }},
		{"volume light", [&] { return gc.createVolumeLightMesh(3000, 3000); }},
		{"hill plane without tiles", [&] { return gc.createHillPlaneMesh({1, 1}, {0, 5}, 0, 0, {1, 1}, {1, 1}); }},
	};
	for (const Refused& r : refused)
	{
		// Without this, the error logged for the previous shape would satisfy the check for the
		// next one.
		log.Lines.clear();
		EXPECT_EQ(r.create(), nullptr) << r.shape;
		EXPECT_TRUE(log.has("", LOG_ERROR)) << r.shape;
	}

	// the largest accepted tessellations still fit
	IMesh* cylinder = gc.createCylinderMesh(1, 1, 16382, SColor(0xFFFFFFFF), true, 0);
	ASSERT_NE(cylinder, nullptr);
	// This is 65534 vertices. One more tessellation step would give 65538, beyond the 65536 values
	// of a 16-bit index.
	EXPECT_EQ(cylinder->getMeshBuffer(0)->getVertexCount(), 4u * 16383 + 2);
	test::expectIndicesInRange(cylinder);
	cylinder->drop();

	// a sphere's polygon count is bounded, however lopsided the request
	IMesh* sphere = gc.createSphereMesh(1, 100000, 3);
	const IMeshBuffer* b = sphere->getMeshBuffer(0);
	// Each quad takes 6 indices, so the division gives the number of quads; the request asked for
	// 300000.
	EXPECT_LE(b->getIndexCount() / 6, 32767u);
	EXPECT_LE(b->getVertexCount(), MaxVerticesPer16BitBuffer);
	test::expectIndicesInRange(sphere);
	sphere->drop();

	// zero subdivisions and tessellations are raised to one instead of dividing by zero
	IMesh* light = gc.createVolumeLightMesh(0, 0);
	// A division by zero would show up here as an infinite or NaN extent.
	EXPECT_TRUE(std::isfinite(light->getBoundingBox().MaxEdge.X));
	light->drop();
}

TEST(GeometryCreator, TerrainBlocksShareTheirEdges)
{
	const CGeometryCreator creator;
	video::CImage* height = new video::CImage(video::A8R8G8B8, core::dimension2d<u32>(5, 5));
	for (u32 y = 0; y < 5; ++y)
		for (u32 x = 0; x < 5; ++x)
			height->setPixel(x, y, SColor(255, 10 * x, 10 * x + 30 * y, 10 * x + 60 * y));
	// Twice the height map's size in each direction, so a block of 3 x 3 height pixels gets a 6 x
	// 6 piece of texture.
	video::CImage* texture = new video::CImage(video::A8R8G8B8, core::dimension2d<u32>(10, 10));
	test::RecordingLogger log;

	struct Case
	{
		const char* what;
		core::dimension2d<u32> blockSize;
		bool debugBorders;
		// One entry per buffer, so its size is also the expected buffer count. Blocks of 3 on 5
		// pixels cover 0-2 and 2-4 when edges are shared, giving four times 9 vertices. With debug
		// borders they cover 0-2 and 3-4, giving 9, 6, 6 and 4.
		std::vector<u32> vertexCounts;
	} cases[] = {
		{"3x3 blocks share a row and a column", {3, 3}, false, {9, 9, 9, 9}},
		{"debug borders leave gaps", {3, 3}, true, {9, 6, 6, 4}},
		{"one block", {8, 8}, false, {25}},
		{"block size 1 is raised to 2", {1, 1}, false, std::vector<u32>(16, 4)},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		IMesh* mesh = creator.createTerrainMesh(texture, height, {2, 3}, 255, 0, c.blockSize, c.debugBorders);
		ASSERT_NE(mesh, nullptr);
		ASSERT_EQ(mesh->getMeshBufferCount(), c.vertexCounts.size());
		for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
			EXPECT_EQ(mesh->getMeshBuffer(b)->getVertexCount(), c.vertexCounts[b]) << b;
		test::expectIndicesInRange(mesh);
		// height is the pixel's average of red, green and blue; positions are stretched
		const IMeshBuffer* last = mesh->getMeshBuffer(mesh->getMeshBufferCount() - 1);
		// The last vertex of the last block is the far corner of the map. Its average is an
		// integer division, 455 / 3 = 151, and the maximum height of 255 leaves it unscaled.
		const vector3df& corner = last->getPosition(last->getVertexCount() - 1);
		// pixel (4, 4) is (40, 160, 255): blue saturates
		EXPECT_EQ(corner, vector3df(4 * 2, (40 + 160 + 255) / 3, 4 * 3));
		EXPECT_EQ(mesh->getBoundingBox().MaxEdge.X, 8.f);
		mesh->drop();
	}
	EXPECT_TRUE(log.has("Could not create terrain texture.", LOG_ERROR)) << "no driver, no textures";

	// with a driver every block gets its part of the texture, twice the block size here
	video::CRecordingDriver* driver = video::createRecordingDriver();
	// Drops the texture errors of the runs without a driver before the log is read again.
	log.Lines.clear();
	IMesh* mesh = creator.createTerrainMesh(texture, height, {1, 1}, 255, driver, {3, 3}, false);
	ASSERT_EQ(mesh->getMeshBufferCount(), 4u);
	EXPECT_EQ(driver->getTextureCount(), 4u);
	for (u32 b = 0; b < 4; ++b)
	{
		const video::ITexture* t = mesh->getMeshBuffer(b)->getMaterial().getTexture(0);
		ASSERT_NE(t, nullptr) << b;
		const std::string name = t->getName().getPath().c_str();
		EXPECT_EQ(name.substr(0, 7), "terrain");
		// Comparing two characters is enough because the block number has a single digit here.
		EXPECT_EQ(name.substr(name.size() - 2), "_" + std::to_string(b));
	}
	EXPECT_TRUE(log.has("Generated terrain texture (6x6)", LOG_INFORMATION));
	mesh->drop();
	driver->drop();

	EXPECT_EQ(creator.createTerrainMesh(0, height, {1, 1}, 1, 0, {3, 3}, false), nullptr);
	EXPECT_EQ(creator.createTerrainMesh(texture, 0, {1, 1}, 1, 0, {3, 3}, false), nullptr);
	// The test keeps its own references to both images through all the calls above and gives them
	// up only here.
	texture->drop();
	height->drop();
}
