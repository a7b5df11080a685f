// The mesh manipulator on small meshes with known answers.
#include "meshTestSupport.h"
#include "scene/CMeshManipulator.h"
#include "scene/CDynamicMeshBuffer.h"
#include "scene/SAnimatedMesh.h"
#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

using namespace qel;
using namespace qel::scene;
using core::vector2df;
using core::vector3df;
using video::S3DVertex;
using video::SColor;

namespace
{

// Checks the mesh manipulator by running it on tiny or regular meshes whose results can be worked
// out by hand. The fixture creates one manipulator per test and drops it afterwards. The builders
// below supply a bent pair of triangles, a 32-bit strip and a 16-bit grid, and trianglesOf turns a
// mesh back into plain corner positions, so that two meshes can be compared whatever their vertex
// layout, index width or split into buffers. Buffers handed to test::meshWith are not dropped by
// the tests, only the mesh is, while created meshes and loose buffers are dropped one by one.
struct ManipulatorTest : public ::testing::Test
{
	ManipulatorTest() : manip(createMeshManipulator()) {}
	~ManipulatorTest() override { manip->drop(); }
	IMeshManipulator* manip;
};

//! Two triangles over the shared edge 0-1: A = (0, 1, 2) facing +Y, B = (1, 0, 3) facing -X.
SMeshBuffer* bentPair()
{
	// B's edges give the cross product (0, 0, -1) x (0, -2, -1) = (-2, 0, 0), twice as long as A's
	// (0, 1, 0). The smooth case expects an even mix of the two, so it fails if face normals are
	// summed before being brought to unit length.
	return test::makeBuffer({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, -2, 0}}, {0, 1, 2, 1, 0, 3});
}

//! A 32-bit dynamic buffer: a strip of n quads (2 n + 2 vertices).
CDynamicMeshBuffer* strip32(u32 quads)
{
	CDynamicMeshBuffer* b = new CDynamicMeshBuffer(video::EVT_STANDARD, video::IndexType32);
	// Runs to i == quads because n quads need n + 1 columns. Column i holds vertex 2i at Z = 0 and
	// vertex 2i + 1 at Z = 1.
	for (u32 i = 0; i <= quads; ++i)
	{
		b->getVertexBuffer().push_back(S3DVertex(f32(i), 0, 0, 0, 1, 0, SColor(0xFFFFFFFF), f32(i), 0));
		b->getVertexBuffer().push_back(S3DVertex(f32(i), 0, 1, 0, 1, 0, SColor(0xFFFFFFFF), f32(i), 1));
	}
	for (u32 i = 0; i < quads; ++i)
	{
		// Quad 0 becomes (0, 1, 2) and (1, 3, 2), both facing +Y. The next quad starts at c = 2
		// and so shares vertices 2 and 3 with this one.
		const u32 c = 2 * i;
		for (u32 k : {c, c + 1, c + 2, c + 1, c + 3, c + 2})
			b->getIndexBuffer().push_back(k);
	}
	b->recalculateBoundingBox();
	return b;
}

typedef std::tuple<f32, f32, f32> Corner;
typedef std::vector<std::tuple<Corner, Corner, Corner>> TriangleList;

//! Every triangle of the mesh by the positions of its corners, in order.
TriangleList trianglesOf(const IMesh* mesh)
{
	TriangleList out;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const IMeshBuffer* buf = mesh->getMeshBuffer(b);
		auto corner = [buf](u32 i) {
			const vector3df& p = buf->getPosition(test::indexAt(buf, i));
			return Corner(p.X, p.Y, p.Z);
		};
		// Testing i + 2 rather than i leaves out one or two trailing indices, and avoids the
		// unsigned wrap that count - 2 would give on an empty buffer.
		for (u32 i = 0; i + 2 < buf->getIndexCount(); i += 3)
			out.emplace_back(corner(i), corner(i + 1), corner(i + 2));
	}
	return out;
}

//! A grid of n x n quads as one standard buffer.
SMeshBuffer* grid(u32 n)
{
	SMeshBuffer* b = new SMeshBuffer;
	for (u32 y = 0; y <= n; ++y)
		for (u32 x = 0; x <= n; ++x)
			b->Vertices.pushBack(S3DVertex(f32(x), 0, f32(y), 0, 1, 0, SColor(0xFFFFFFFF), 0, 0));
	for (u32 y = 0; y < n; ++y)
		for (u32 x = 0; x < n; ++x)
		{
			// The grid has (n + 1) * (n + 1) vertices, so n may be at most 255, where the last
			// index is 65535. Anything larger would be cut by the cast and name the wrong
			// vertices.
			const u16 c = static_cast<u16>(y * (n + 1) + x);
			for (u16 k : {c, u16(c + n + 1), u16(c + 1), u16(c + 1), u16(c + n + 1), u16(c + n + 2)})
				b->Indices.pushBack(k);
		}
	b->recalculateBoundingBox();
	return b;
}

} // end anonymous namespace

// The casts pick an overload, since a bare 0 would fit more than one. With no mesh, calls that
// create something return null, counts are 0, and apply reports success because there was nothing
// to fail on.
TEST_F(ManipulatorTest, NullIsAcceptedEverywhere)
{
	manip->flipSurfaces(0);
	manip->recalculateNormals(static_cast<IMesh*>(0));
	EXPECT_FALSE(manip->recalculateTangents(static_cast<IMeshBuffer*>(0)));
	EXPECT_EQ(manip->createMeshCopy(0), nullptr);
	EXPECT_EQ(manip->createMeshWithTangents(0), nullptr);
	EXPECT_EQ(manip->createMeshWelded(0), nullptr);
	EXPECT_EQ(manip->createMeshUniquePrimitives(0), nullptr);
	EXPECT_EQ(manip->createForsythOptimizedMesh(0), nullptr);
	EXPECT_EQ(manip->getPolyCount(static_cast<IMesh*>(0)), 0);
	EXPECT_EQ(manip->getPolyCount(static_cast<IAnimatedMesh*>(0)), 0);
	EXPECT_TRUE(manip->apply([](S3DVertex&) {}, static_cast<IMesh*>(0)));
}

TEST_F(ManipulatorTest, TrianglesNamingMissingVerticesAreSkipped)
{
	// the second triangle names vertex 99 of a three-vertex buffer; a trailing index is no triangle
	SMesh* mesh = test::meshWith(test::makeBuffer({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2, 0, 99, 1, 2}));
	// The in-place operations run first on the same bad index list, so the copies below are made
	// from a mesh that has already been flipped.
	manip->recalculateNormals(mesh, true, true);
	manip->makePlanarTextureMapping(mesh, 1.f);
	manip->makePlanarTextureMapping(mesh, 1.f, 1.f, 1, vector3df());
	manip->flipSurfaces(mesh);
	IMesh* results[] = {manip->createMeshWithTangents(mesh, true, true, true), manip->createMeshUniquePrimitives(mesh),
		manip->createForsythOptimizedMesh(mesh), manip->createMeshWith2TCoords(mesh)};
	for (IMesh* r : results)
	{
		ASSERT_NE(r, nullptr);
		// Of the seven source indices only the first three form a usable triangle. The copies have
		// to leave out both the one naming vertex 99 and the lone last index.
		EXPECT_EQ(r->getMeshBuffer(0)->getIndexCount(), 3u);
		test::expectIndicesInRange(r);
		r->drop();
	}
	// flipSurfaces reorders indices and leaves normals alone, so the normal computed before the
	// flip still points up although the winding now faces down.
	test::expectVec(mesh->getMeshBuffer(0)->getNormal(0), vector3df(0, 1, 0));
	mesh->drop();
}

TEST_F(ManipulatorTest, NormalsFaceSmoothAndAngleWeighted)
{
	const vector3df up(0, 1, 0), left(-1, 0, 0);
	// The length of each component of the unit vector half way between up and left. Vertex 0 has a
	// right angle in both triangles, so it gets this even mix with angle weighting too.
	const f32 r = std::sqrt(0.5f);
	// corner angles at vertex 1: 45 degrees in A, atan(2) in B
	const f32 wA = core::PI / 4, wB = std::atan(2.f);
	// The weights are about 0.785 for A and 1.107 for B, so the normal leans towards B: roughly
	// (-0.816, 0.579, 0).
	vector3df weighted = up * wA + left * wB;
	weighted.normalize();
	struct Case
	{
		const char* what;
		bool smooth, angleWeighted;
		vector3df n0, n1, n2, n3;
	} cases[] = {
		{"face normals, the later triangle wins", false, false, left, left, up, left},
		{"smooth averages over shared indices", true, false, {-r, r, 0}, {-r, r, 0}, up, left},
		{"angle weighted", true, true, {-r, r, 0}, weighted, up, left},
	};
	// A fresh mesh per case keeps the normals of one mode from leaking into the next. Vertices 2
	// and 3 belong to one triangle each and so keep its face normal in all three modes.
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		SMesh* mesh = test::meshWith(bentPair());
		IMeshBuffer* b = mesh->getMeshBuffer(0);
		manip->recalculateNormals(mesh, c.smooth, c.angleWeighted);
		test::expectVec(b->getNormal(0), c.n0);
		test::expectVec(b->getNormal(1), c.n1);
		test::expectVec(b->getNormal(2), c.n2);
		test::expectVec(b->getNormal(3), c.n3);
		// The counter has to read exactly 2, not merely have grown, so a change in how often one
		// call marks the vertices shows up here.
		EXPECT_EQ(b->getChangedID_Vertex(), 2u);
		mesh->drop();
	}

	// the same geometry with its own vertices per triangle keeps face normals when smoothed
	SMeshBuffer* apart = test::makeBuffer({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0, -2, 0}},
		{0, 1, 2, 3, 4, 5});
	// Smoothing goes by index, not by position: vertices 0 and 4 lie at the same point, yet each
	// keeps the normal of its own triangle.
	manip->recalculateNormals(apart, true, false);
	test::expectVec(apart->getNormal(0), up);
	test::expectVec(apart->getNormal(4), left);
	apart->drop();
}

TEST_F(ManipulatorTest, NormalsOfThirtyTwoBitBuffersReadFullIndices)
{
	CDynamicMeshBuffer* b = strip32(2);
	// Cut to 16 bits, 0x10000 would read as 0, the very index it replaces, and the triangle would
	// wrongly be accepted.
	b->getIndexBuffer().setValue(0, 0x10000); // out of range: the triangle is skipped, nothing is written
	// The strip is built with normals already pointing up, so they are cleared to tell a written
	// normal from an untouched one. Vertex 0 is used by the skipped triangle alone, vertex 5 by
	// the last one.
	for (u32 i = 0; i < b->getVertexCount(); ++i)
		b->getNormal(i).set(0, 0, 0);
	manip->recalculateNormals(b, false, false);
	test::expectVec(b->getNormal(0), vector3df(0, 0, 0));
	test::expectVec(b->getNormal(5), vector3df(0, 1, 0));
	b->drop();
}

TEST_F(ManipulatorTest, TangentsOfATexturedTriangle)
{
	SMesh* source = test::meshWith(test::makeBuffer({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}));
	SMeshBuffer* b = static_cast<SMeshBuffer*>(source->getMeshBuffer(0));
	// With these coordinates U grows along +X and V along +Y, which is what fixes the expected
	// tangent.
	b->Vertices[1].TCoords.set(1, 0);
	b->Vertices[2].TCoords.set(0, 1);
	EXPECT_FALSE(manip->recalculateTangents(b)) << "only tangent buffers are touched";

	// Both modes must agree, because a single triangle leaves nothing to average at its corners.
	for (bool smooth : {false, true})
	{
		SCOPED_TRACE(smooth ? "smooth" : "per corner");
		IMesh* mesh = manip->createMeshWithTangents(source, true, smooth, smooth);
		ASSERT_NE(mesh, nullptr);
		const IMeshBuffer* t = mesh->getMeshBuffer(0);
		ASSERT_EQ(t->getVertexType(), video::EVT_TANGENTS);
		ASSERT_EQ(t->getVertexCount(), 3u);
		// The cast relies on the vertex type asserted above, which is why that check stops the
		// test instead of letting it go on.
		const video::S3DVertexTangents* v = static_cast<const video::S3DVertexTangents*>(t->getVertices());
		for (u32 i = 0; i < 3; ++i)
		{
			test::expectVec(v[i].Normal, vector3df(0, 0, 1));
			test::expectVec(v[i].Tangent, vector3df(1, 0, 0));
			// This is tangent cross normal, (1, 0, 0) x (0, 0, 1) = (0, -1, 0), so it points
			// against the direction in which V grows.
			test::expectVec(v[i].Binormal, vector3df(0, -1, 0));
		}
		mesh->drop();
	}
	source->drop();
}

TEST_F(ManipulatorTest, FlipSurfacesSwapsTheLastTwoCorners)
{
	SMesh* mesh = test::meshWith(bentPair());
	SMesh* m32 = test::meshWith(strip32(1));
	manip->flipSurfaces(mesh);
	manip->flipSurfaces(m32);
	const u16* i16 = mesh->getMeshBuffer(0)->getIndices();
	// (0, 1, 2) becomes (0, 2, 1) and (1, 0, 3) becomes (1, 3, 0): the first corner stays and the
	// winding turns round.
	EXPECT_EQ(std::vector<u16>(i16, i16 + 6), (std::vector<u16>{0, 2, 1, 1, 3, 0}));
	const IMeshBuffer* b32 = m32->getMeshBuffer(0);
	EXPECT_EQ(test::indexAt(b32, 1), 2u);
	EXPECT_EQ(test::indexAt(b32, 2), 1u);
	EXPECT_EQ(b32->getChangedID_Index(), 2u);
	mesh->drop();
	m32->drop();
}

TEST_F(ManipulatorTest, PlanarMappings)
{
	// a triangle in the XZ plane (normal Y) and one in the YZ plane (normal X)
	SMeshBuffer* b = test::makeBuffer({{1, 0, 2}, {1, 0, 4}, {3, 0, 2}, {5, 1, 1}, {5, 2, 1}, {5, 1, 3}}, {0, 1, 2, 3, 4, 5});
	// The axis the face normal points along is dropped. Vertex 2 at (3, 0, 2) maps from X and Z to
	// (1.5, 1), and vertex 5 at (5, 1, 3) from Y and Z to (0.5, 1.5).
	manip->makePlanarTextureMapping(b, 0.5f);
	EXPECT_EQ(b->getTCoords(2), vector2df(1.5f, 1.f));
	EXPECT_EQ(b->getTCoords(5), vector2df(0.5f, 1.5f));

	const vector3df offset(1, 1, 1);
	// Expected values for vertex 5 at (5, 1, 3) with the offset added. Axis 0 takes U from Z and V
	// from Y, giving (2.5, 0); axis 1 takes X and Z, axis 2 takes X and Y, and both give (3.5, 0).
	// Axis 7 names no direction and must change nothing.
	struct Case
	{
		u8 axis;
		vector2df expected;
	} cases[] = {
		{0, {(1 + 3) * 0.5f + 0.5f, 0.5f - (1 + 1) * 0.25f}},
		{1, {(1 + 5) * 0.5f + 0.5f, 1.f - (1 + 3) * 0.25f}},
		{2, {(1 + 5) * 0.5f + 0.5f, 0.5f - (1 + 1) * 0.25f}},
		{7, {0.5f, 1.5f}},
	};
	for (const Case& c : cases)
	{
		// Put back before each case, so that axis 7 is seen to leave these values alone rather
		// than the result of axis 2.
		b->getTCoords(5).set(0.5f, 1.5f);
		manip->makePlanarTextureMapping(b, 0.5f, 0.25f, c.axis, offset);
		EXPECT_EQ(b->getTCoords(5), c.expected) << int(c.axis);
	}
	b->drop();
}

TEST_F(ManipulatorTest, WeldingMergesNearVerticesOfEqualColour)
{
	struct Case
	{
		const char* what;
		f32 dx;
		u32 colour;
		u32 vertices;
	} cases[] = {
		{"0.005 apart, same colour", 0.005f, 0xFFFFFFFF, 3},
		{"0.005 apart, other colour", 0.005f, 0xFF00FFFF, 4},
		{"0.02 apart", 0.02f, 0xFFFFFFFF, 4},
	};
	for (const Case& c : cases)
	{
		// Vertex 3 lies dx from vertex 0. When they merge, the second triangle becomes (0, 2, 1),
		// which still has three different corners.
		SMeshBuffer* b = test::makeBuffer({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {c.dx, 0, 0}}, {0, 1, 2, 3, 2, 1});
		b->Vertices[3].Color = c.colour;
		SMesh* mesh = test::meshWith(b);
		IMesh* welded = manip->createMeshWelded(mesh, 0.01f);
		const IMeshBuffer* w = welded->getMeshBuffer(0);
		EXPECT_EQ(w->getVertexCount(), c.vertices) << c.what;
		EXPECT_EQ(w->getIndices()[3], c.vertices == 3 ? 0 : 3) << c.what;
		// Vertex 3 lies inside the extent of the other three, so losing it must not change the
		// box.
		EXPECT_EQ(w->getBoundingBox(), b->getBoundingBox());
		welded->drop();
		mesh->drop();
	}
}

TEST_F(ManipulatorTest, CopiesWithOtherVertexKinds)
{
	SMeshBuffer* b = grid(1);
	// Makes nine indices over four vertices: 0 2 1, 1 2 3 and 0 2 1 again.
	b->Indices.pushBack(0); // the same triangle twice: equal vertices are shared
	b->Indices.pushBack(2);
	b->Indices.pushBack(1);
	// A distinct coordinate on one vertex, so that the comparison of both sets below does not rest
	// on equal defaults.
	b->Vertices[3].TCoords.set(0.25f, 0.75f);
	b->Material.Shininess = 7;
	SMesh* mesh = test::meshWith(b);

	IMesh* lightmap = manip->createMeshWith2TCoords(mesh);
	const IMeshBuffer* l = lightmap->getMeshBuffer(0);
	EXPECT_EQ(l->getVertexType(), video::EVT_2TCOORDS);
	EXPECT_EQ(l->getVertexCount(), 4u);
	EXPECT_EQ(l->getIndexCount(), 9u);
	EXPECT_EQ(l->getMaterial().Shininess, 7.f);
	EXPECT_EQ(trianglesOf(lightmap), trianglesOf(mesh));
	const video::S3DVertex2TCoords* lv = static_cast<const video::S3DVertex2TCoords*>(l->getVertices());
	for (u32 i = 0; i < 4; ++i)
		EXPECT_EQ(lv[i].TCoords2, lv[i].TCoords);

	IMesh* back = manip->createMeshWith1TCoords(lightmap);
	EXPECT_EQ(back->getMeshBuffer(0)->getVertexType(), video::EVT_STANDARD);
	EXPECT_EQ(trianglesOf(back), trianglesOf(mesh));

	SMesh* copy = manip->createMeshCopy(mesh);
	EXPECT_EQ(copy->getMeshBuffer(0)->getVertexCount(), 4u);
	EXPECT_EQ(trianglesOf(copy), trianglesOf(mesh));
	EXPECT_EQ(copy->getBoundingBox(), mesh->getBoundingBox());

	IMesh* unique = manip->createMeshUniquePrimitives(mesh);
	const IMeshBuffer* u = unique->getMeshBuffer(0);
	// One vertex per index, so even the repeated triangle gets three of its own and the indices
	// simply count up.
	EXPECT_EQ(u->getVertexCount(), 9u);
	for (u32 i = 0; i < 9; ++i)
		EXPECT_EQ(u->getIndices()[i], i);
	EXPECT_EQ(trianglesOf(unique), trianglesOf(mesh));

	EXPECT_EQ(manip->getPolyCount(mesh), 3);
	IAnimatedMesh* animated = manip->createAnimatedMesh(mesh, AnimatedMeshMD2);
	EXPECT_EQ(animated->getMeshType(), AnimatedMeshMD2);
	EXPECT_EQ(manip->getPolyCount(animated), 3);
	animated->drop();

	// The cast gives the list a single element type; with SMesh* among IMesh* it could not be
	// deduced.
	for (IMesh* m : {lightmap, back, unique, static_cast<IMesh*>(copy)})
		m->drop();
	mesh->drop();
}

TEST_F(ManipulatorTest, ThirtyTwoBitSourcesSplitIntoSixteenBitBuffers)
{
	// 33000 quads: 66002 vertices, more than one 16-bit buffer can reach
	SMesh* mesh = test::meshWith(strip32(33000));
	mesh->getMeshBuffer(0)->getMaterial().Shininess = 5;
	// Taken once from the source. Results are read buffer after buffer, so equality also demands
	// that splitting keeps the triangle order and repeats the vertices needed on both sides of a
	// cut.
	const TriangleList expected = trianglesOf(mesh);
	IMesh* results[] = {manip->createMeshCopy(mesh), manip->createMeshWithTangents(mesh, false, false, false, false),
		manip->createMeshWith2TCoords(mesh), manip->createMeshUniquePrimitives(mesh), manip->createMeshWelded(mesh)};
	for (IMesh* r : results)
	{
		ASSERT_NE(r, nullptr);
		EXPECT_GT(r->getMeshBufferCount(), 1u);
		for (u32 b = 0; b < r->getMeshBufferCount(); ++b)
		{
			EXPECT_EQ(r->getMeshBuffer(b)->getIndexType(), video::IndexType16);
			EXPECT_LE(r->getMeshBuffer(b)->getVertexCount(), MaxVerticesPer16BitBuffer + 1);
			EXPECT_EQ(r->getMeshBuffer(b)->getMaterial().Shininess, 5.f);
		}
		test::expectIndicesInRange(r);
		EXPECT_EQ(trianglesOf(r), expected);
		r->drop();
	}

	test::RecordingLogger log;
	// Unlike the copies above, this call does not split 32-bit sources: it returns null and logs
	// an error.
	EXPECT_EQ(manip->createForsythOptimizedMesh(mesh), nullptr);
	EXPECT_TRUE(log.has("Cannot optimize a mesh with 32bit indices", LOG_ERROR));
	mesh->drop();
}

TEST_F(ManipulatorTest, ForsythKeepsTheTrianglesAndNumbersVerticesByFirstUse)
{
	SMesh* mesh = test::meshWith(grid(12));
	IMesh* optimized = manip->createForsythOptimizedMesh(mesh);
	ASSERT_NE(optimized, nullptr);
	const IMeshBuffer* o = optimized->getMeshBuffer(0);
	EXPECT_EQ(o->getVertexCount(), 13u * 13);
	EXPECT_EQ(o->getBoundingBox(), mesh->getMeshBuffer(0)->getBoundingBox());

	// same triangles with the same winding, in another order
	TriangleList before = trianglesOf(mesh), after = trianglesOf(optimized);
	// Makes the lists comparable whatever the drawing order. (2, 0, 1) rotates to (0, 1, 2), while
	// the mirrored (2, 1, 0) ends as (0, 2, 1), so a flipped triangle still shows as a difference.
	auto canonical = [](TriangleList& list) {
		for (auto& t : list)
		{
			// rotate so the smallest corner comes first; winding is kept
			while (std::get<0>(t) > std::get<1>(t) || std::get<0>(t) > std::get<2>(t))
				t = std::make_tuple(std::get<1>(t), std::get<2>(t), std::get<0>(t));
		}
		std::sort(list.begin(), list.end());
	};
	canonical(before);
	canonical(after);
	EXPECT_EQ(after, before);

	// the first use of each vertex comes in index order
	u32 next = 0;
	// next counts the vertices seen so far, so an index is either below it, and known, or equal to
	// it, and new. 0 1 2 1 3 passes, but 0 2 fails at the 2 because next is 1.
	for (u32 i = 0; i < o->getIndexCount(); ++i)
	{
		const u16 index = o->getIndices()[i];
		ASSERT_LE(index, next);
		if (index == next)
			++next;
	}
	// Equality here means no output vertex is left unused.
	EXPECT_EQ(next, o->getVertexCount());
	optimized->drop();
	mesh->drop();
}

// The drawing order is the method's own, step for step: a scattered 16 x 16 grid comes out in
// exactly the order first recorded for it (a hash of all 1,536 indices).
TEST_F(ManipulatorTest, ForsythOrderIsStable)
{
	const u32 n = 16;
	SMeshBuffer* b = new SMeshBuffer;
	// X and Z alone keep the 17 x 17 positions distinct, so sharing equal vertices leaves all 289.
	for (u32 y = 0; y <= n; ++y)
		for (u32 x = 0; x <= n; ++x)
			b->Vertices.pushBack(S3DVertex((f32)x, (f32)((x * 7 + y * 3) % 5), (f32)y, 0, 1, 0, SColor(0xFFFFFFFF), 0, 0));
	std::vector<u32> tris;
	for (u32 y = 0; y < n; ++y)
		for (u32 x = 0; x < n; ++x)
		{
			const u32 c = y * (n + 1) + x;
			tris.insert(tris.end(), {c, c + n + 1, c + 1, c + 1, c + n + 1, c + n + 2});
		}
	// A fixed seed and plain wrapping u32 arithmetic give the same shuffle on every platform. The
	// constants, the shift and the loop order are all part of the input behind the recorded hash.
	u32 seed = 12345;
	// Walks from the last triangle down, swapping it with one at or before it. Three indices move
	// together, so each triangle keeps its corners and winding.
	for (u32 i = (u32)tris.size() / 3; i > 1; --i)
	{
		seed = seed * 1664525u + 1013904223u;
		const u32 j = (seed >> 8) % i;
		for (u32 k = 0; k < 3; ++k)
			std::swap(tris[(i - 1) * 3 + k], tris[j * 3 + k]);
	}
	for (u32 i : tris)
		b->Indices.pushBack((u16)i);
	SMesh* mesh = test::meshWith(b);
	IMesh* optimized = manip->createForsythOptimizedMesh(mesh);
	ASSERT_NE(optimized, nullptr);
	const IMeshBuffer* o = optimized->getMeshBuffer(0);
	ASSERT_EQ(o->getIndexCount(), 1536u);
	EXPECT_EQ(o->getVertexCount(), 289u);
	u64 hash = 1469598103934665603ull;
	// Multiplying after each xor makes the result depend on the order of the indices, not just on
	// which ones occur. Overflow wraps in u64 and is part of the recorded value.
	for (u32 i = 0; i < o->getIndexCount(); ++i)
		hash = (hash ^ o->getIndices()[i]) * 1099511628211ull;
	EXPECT_EQ(hash, 0xfd288e0a62891911ull);
	optimized->drop();
	mesh->drop();
}

// Output vertices are shared by value, exactly: equal values at two indices become one vertex,
// 0 and -0 count as equal, and values a hair apart stay two.
TEST_F(ManipulatorTest, ForsythSharesExactlyEqualVertices)
{
	// Vertex 3 differs from vertex 0 only in the sign of a zero, so comparing raw bytes would keep
	// them apart. 1.0000001f is the next float above 1, so vertex 5 must stay separate from vertex
	// 2.
	SMesh* mesh = test::meshWith(test::makeBuffer(
		{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-0.f, 0, 0}, {1, 0, 0}, {0, 1.0000001f, 0}}, {0, 1, 2, 3, 4, 5}));
	IMesh* optimized = manip->createForsythOptimizedMesh(mesh);
	ASSERT_NE(optimized, nullptr);
	const IMeshBuffer* o = optimized->getMeshBuffer(0);
	EXPECT_EQ(o->getVertexCount(), 4u);
	ASSERT_EQ(o->getIndexCount(), 6u);
	const u16* ix = o->getIndices();
	EXPECT_EQ(std::vector<u16>(ix, ix + 6), (std::vector<u16>{0, 1, 2, 0, 1, 3}));
	optimized->drop();
	mesh->drop();
}

TEST_F(ManipulatorTest, ApplyHelpers)
{
	SMeshBuffer* b = test::makeBuffer({{0, 0, 0}, {1, 2, 3}}, {});
	SMesh* mesh = test::meshWith(b);
	// (1, 2, 3) becomes (2, 2, -3). The negative Z factor swaps which vertex gives the lower and
	// upper Z, so the boxes of both buffer and mesh must be rebuilt, not just scaled edge by edge.
	manip->scale(mesh, vector3df(2, 1, -1));
	EXPECT_EQ(b->getPosition(1), vector3df(2, 2, -3));
	EXPECT_EQ(b->getBoundingBox().MinEdge, vector3df(0, 0, -3));
	EXPECT_EQ(mesh->getBoundingBox().MaxEdge, vector3df(2, 2, 0));

	core::matrix4 m;
	m.setTranslation(vector3df(10, 0, 0));
	manip->transform(mesh, m);
	EXPECT_EQ(b->getPosition(0), vector3df(10, 0, 0));
	EXPECT_EQ(mesh->getBoundingBox().MinEdge.X, 10.f);

	manip->setVertexColors(mesh, SColor(0x80112233));
	// Replaces only the top byte: 0x80112233 becomes 0x10112233.
	manip->setVertexColorAlpha(b, 0x10);
	EXPECT_EQ(b->Vertices[1].Color.color, 0x10112233u);

	b->Vertices[1].TCoords.set(1, 2);
	// The last argument selects the coordinate set. Set 1 goes from (1, 2) to (3, 8), and the next
	// call must leave that as it is.
	manip->scaleTCoords(mesh, vector2df(3, 4), 1);
	manip->scaleTCoords(mesh, vector2df(9, 9), 2); // standard vertices have no second coordinate
	EXPECT_EQ(b->Vertices[1].TCoords, vector2df(3, 8));

	SMeshBufferLightMap* l = new SMeshBufferLightMap;
	l->Vertices.pushBack(video::S3DVertex2TCoords(vector3df(), vector3df(), SColor(0), vector2df(1, 1), vector2df(1, 2)));
	manip->scaleTCoords(l, vector2df(2, 3), 2);
	EXPECT_EQ(l->Vertices[0].TCoords2, vector2df(2, 6));
	EXPECT_EQ(l->Vertices[0].TCoords, vector2df(1, 1));
	// Dropped on its own because it was never placed in a mesh.
	l->drop();
	mesh->drop();
}
