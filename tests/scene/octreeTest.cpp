// Octree tree and node through the recording driver: subdivision of a known mesh, the index
// lists gathered for cameras looking at different parts, the view box against the frustum,
// the three vertex kinds, passes by material, degenerate meshes, attributes and the manager.
#include "meshTestSupport.h"
#include "sceneTestSupport.h"
#include "io/IAttributes.h"
#include "io/CAttributes.h"
#include "scene/COctree.h"
#include "scene/COctreeSceneNode.h"
#include "scene/CDynamicMeshBuffer.h"
#include "scene/IMeshCache.h"
#include "scene/ISceneNodeFactory.h"
#include "scene/SAnimatedMesh.h"
#include "scene/SMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace qel
{
namespace test
{
namespace
{
typedef scene::Octree<video::S3DVertex> Tree;
typedef std::array<u16, 3> Tri;

//! The triangles of an index list as a set.
std::set<Tri> trianglesOf(const u16* idx, u32 count)
{
	// The bound i + 2 < count ignores a trailing partial triangle. Corner order stays part of the
	// key, so (0, 1, 2) and (2, 1, 0) differ, while the order of triangles and any repeats are
	// lost. Tests that care about repeats compare the index count as well.
	std::set<Tri> out;
	for (u32 i = 0; i + 2 < count; i += 3)
		out.insert(Tri{idx[i], idx[i + 1], idx[i + 2]});
	return out;
}

std::vector<u16> indicesOf(const core::array<u16>& a)
{
	return std::vector<u16>(a.pointer(), a.pointer() + a.size());
}

//! Fills a standard-vertex buffer with triangles given as three corners each.
template <class Buffer>
Buffer* fillCorners(Buffer* b, const std::vector<core::vector3df>& corners)
{
	// Corners are not shared: corner i becomes vertex i and index i, so triangle t is always (3t,
	// 3t + 1, 3t + 2) and the tests can name triangles by number. The u16 cast limits a buffer to
	// 65536 corners; the largest here, the 32 x 32 grid, has 6144.
	for (u32 i = 0; i < corners.size(); ++i)
	{
		b->Vertices.pushBack(video::S3DVertex(corners[i], core::vector3df(0, 1, 0), video::SColor(0xFFFFFFFF),
			core::vector2df()));
		b->Indices.pushBack((u16)i);
	}
	b->recalculateBoundingBox();
	return b;
}

// The caller owns the returned chunk's reference and has to drop it.
Tree::SMeshChunk* chunkOf(const std::vector<core::vector3df>& corners)
{
	return fillCorners(new Tree::SMeshChunk, corners);
}

//! Two small triangles around a point: a group that fits any cell near it.
void addGroup(std::vector<core::vector3df>& out, const core::vector3df& at)
{
	// Six corners, so group g of a mesh covers indices 6g to 6g + 5. The first triangle is flat in
	// z, the second spans the whole unit cube; a cell centre that cuts through the cube can
	// therefore separate the two.
	const core::vector3df d[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
	for (const core::vector3df& v : d)
		out.push_back(at + v);
}

//! A mesh of one standard buffer made of the triangles' corners.
scene::SMesh* meshOf(const std::vector<core::vector3df>& corners)
{
	return meshWith(fillCorners(new scene::SMeshBuffer, corners));
}
}

// A fixture whose box is (0,0,0)-(4,4,4): a triangle in the lowest octant, one in the highest,
// one across the centre, and one on the centre plane x = 2 that fits two octants.
class OctreeTreeTest : public ::testing::Test
{
protected:
	OctreeTreeTest()
	{
		// By index: 0-2 is the lowest triangle, 3-5 the highest, 6-8 crosses the centre (2, 2, 2),
		// and 9-11 lies on x = 2.
		Chunks.pushBack(chunkOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {4, 4, 4}, {3, 4, 4}, {4, 3, 4}, {1, 1, 1},
			{3, 3, 3}, {1, 3, 1}, {2, 0, 0}, {2, 1, 0}, {2, 0, 1}}));
	}
	~OctreeTreeTest() override
	{
		for (u32 i = 0; i < Chunks.size(); ++i)
			Chunks[i]->drop();
	}
	core::array<Tree::SMeshChunk*> Chunks;
};

TEST_F(OctreeTreeTest, TrianglesGoToTheFirstChildThatHoldsThemWhole)
{
	Tree tree(Chunks, 3);
	// Root, the lowest octant (two triangles that cross its own centre) and the highest.
	EXPECT_EQ(tree.getCellCount(), 3u);
	const Tree::SCell* root = tree.getRoot();
	// The triangle from (1, 1, 1) to (3, 3, 3) fits no octant whole, so it stays in the root
	// instead of being split or copied into several children.
	EXPECT_EQ(indicesOf((*root->Chunks)[0].Indices), (std::vector<u16>{6, 7, 8}));
	ASSERT_TRUE(root->Children[0]);
	ASSERT_TRUE(root->Children[7]);
	// Triangle 9-11 would also fit the octant on the other side of x = 2. It goes to child 0
	// alone, and octants that receive nothing get no cell.
	for (u32 k = 1; k < 7; ++k)
		EXPECT_FALSE(root->Children[k]) << k;
	EXPECT_EQ(indicesOf((*root->Children[0]->Chunks)[0].Indices), (std::vector<u16>{0, 1, 2, 9, 10, 11}));
	// A child's box is fitted to its triangles: the octant reaches (2, 2, 2), the box only (2, 1,
	// 1). Its centre has y = 0.5 and both triangles span y from 0 to 1, so neither fits a
	// grandchild and the cell stays a leaf with 6 indices despite the threshold of 3.
	EXPECT_EQ(root->Children[0]->Box, core::aabbox3df(0, 0, 0, 2, 1, 1));
	EXPECT_EQ(indicesOf((*root->Children[7]->Chunks)[0].Indices), (std::vector<u16>{3, 4, 5}));
	EXPECT_EQ(root->Children[7]->Box, core::aabbox3df(3, 3, 4, 4, 4, 4));

	// At the threshold the root keeps everything.
	Tree single(Chunks, 12);
	// The chunk has exactly 12 indices, so this pins the boundary: a count equal to the threshold
	// does not subdivide.
	EXPECT_EQ(single.getCellCount(), 1u);
	EXPECT_EQ((*single.getRoot()->Chunks)[0].Indices.size(), 12u);
}

TEST_F(OctreeTreeTest, QueriesGatherTheCellsThatMeetTheBox)
{
	Tree tree(Chunks, 3);
	struct Case
	{
		core::aabbox3df Box;
		std::vector<u16> Expected;
	};
	// A cell is taken or left as a whole. The first box ends at 0.5 and does not reach triangle
	// 6-8, which starts at 1, but that triangle is still expected because the root's box is met.
	// Within a list the root's indices come first, then the children's in order.
	const Case cases[] = {
		// Near the lowest corner: the root and the lowest octant.
		{core::aabbox3df(-1, -1, -1, 0.5f, 0.5f, 0.5f), {6, 7, 8, 0, 1, 2, 9, 10, 11}},
		// Everything, in cell order (the root fully inside: children untested).
		{core::aabbox3df(-10, -10, -10, 10, 10, 10), {6, 7, 8, 0, 1, 2, 9, 10, 11, 3, 4, 5}},
		// Touching the highest octant only at its corner still counts.
		{core::aabbox3df(4, 4, 4, 5, 5, 5), {6, 7, 8, 3, 4, 5}},
		{core::aabbox3df(20, 20, 20, 30, 30, 30), {}},
	};
	for (const Case& c : cases)
	{
		// One tree serves all four cases, so each query has to start its lists afresh; the last
		// case would otherwise still show the indices of the one before.
		tree.collectIndices(c.Box);
		const scene::SDrawList& list = tree.getDrawLists()[0];
		// Capacity is the chunk's full index count whatever the query finds. Only the first Count
		// entries belong to the current result, which is why the next check reads up to Count and
		// not to the end of the array.
		EXPECT_EQ(list.Capacity, 12);
		EXPECT_EQ(std::vector<u16>(list.Indices.pointer(), list.Indices.pointer() + list.Count), c.Expected);
		core::array<const core::aabbox3df*> boxes;
		tree.collectBoxes(c.Box, boxes);
		// The cell count follows from the indices: 12 means root and both children, 9 or 6 means
		// the root and one child, and none means that even the root was missed.
		EXPECT_EQ(boxes.size(), c.Expected.empty() ? 0u : c.Expected.size() == 12 ? 3u : 2u);
	}
}

TEST(OctreeDegenerateTest, TreesStayFiniteAndKeepEveryTriangle)
{
	// A grid of 32 x 32 quads, one coincident point repeated, and triangles whose box is one
	// float step wide, so that the upper octant is the whole box again.
	std::vector<core::vector3df> grid, point, step;
	for (u32 y = 0; y < 32; ++y)
		for (u32 x = 0; x < 32; ++x)
		{
			const f32 fx = (f32)x, fy = (f32)y;
			for (const core::vector3df& v : {core::vector3df(fx, fy, 0), core::vector3df(fx + 1, fy, 0),
					 core::vector3df(fx, fy + 1, 0), core::vector3df(fx + 1, fy, 0),
					 core::vector3df(fx + 1, fy + 1, 0), core::vector3df(fx, fy + 1, 0)})
				grid.push_back(v);
		}
	const f32 big = 1048576.f;
	// Floats near 1048576 are 0.125 apart, so the midpoint of big and next cannot be represented
	// and rounds back to big. The upper octant then runs from big to next, which is the parent's
	// box unchanged, and the split makes no progress.
	const f32 next = std::nextafter(big, 2 * big);
	for (u32 i = 0; i < 300; ++i)
	{
		point.insert(point.end(), 3, core::vector3df(5, 5, 5));
		step.push_back(core::vector3df(big, big, big));
		step.push_back(core::vector3df(next, next, next));
		step.push_back(core::vector3df(big, big, big));
	}
	struct Case
	{
		const std::vector<core::vector3df>* Corners;
		s32 Threshold;
		u32 MinCells, MaxCells;
	};
	// A triangle has 3 indices, so thresholds of 0, 1 and -5 can't be met by a cell that holds
	// any; subdivision has to end for another reason. The point mesh has a box without extent and
	// stays one cell. The step mesh passes everything to one child per level, so the depth limit
	// bounds it to MaxDepth cells below the root.
	const Case cases[] = {
		{&grid, 0, 2, 1u << 20},
		{&grid, 1, 2, 1u << 20},
		{&grid, -5, 2, 1u << 20},
		{&point, 0, 1, 1},
		{&step, 0, 2, Tree::MaxDepth + 1},
	};
	for (const Case& c : cases)
	{
		core::array<Tree::SMeshChunk*> chunks;
		chunks.pushBack(chunkOf(*c.Corners));
		Tree tree(chunks, c.Threshold);
		EXPECT_GE(tree.getCellCount(), c.MinCells);
		EXPECT_LE(tree.getCellCount(), c.MaxCells);
		// The box extends past 1048576 on every axis, so it encloses all three meshes and the
		// query must return each triangle.
		tree.collectIndices(core::aabbox3df(-1e7f, -1e7f, -1e7f, 1e7f, 1e7f, 1e7f));
		const scene::SDrawList& list = tree.getDrawLists()[0];
		// The count is compared first because the sets below would hide a triangle gathered twice.
		ASSERT_EQ((u32)list.Count, chunks[0]->Indices.size());
		EXPECT_EQ(trianglesOf(list.Indices.pointer(), list.Count),
			trianglesOf(chunks[0]->Indices.pointer(), chunks[0]->Indices.size()));
		chunks[0]->drop();
	}
}

TEST(OctreeDegenerateTest, LooseAndOutOfRangeIndicesAreNotGathered)
{
	core::array<Tree::SMeshChunk*> chunks;
	Tree::SMeshChunk* c = chunkOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}, {6, 5, 5}, {5, 6, 5}});
	// After the six good indices come a triangle naming vertex 99 of only 6, and a single index
	// that completes no triangle: ten indices in all, of which six are usable.
	c->Indices.pushBack(0);
	c->Indices.pushBack(1);
	c->Indices.pushBack(99);
	c->Indices.pushBack(2);
	chunks.pushBack(c);
	Tree tree(chunks, 0);
	tree.collectIndices(core::aabbox3df(-10, -10, -10, 10, 10, 10));
	const scene::SDrawList& list = tree.getDrawLists()[0];
	EXPECT_EQ(trianglesOf(list.Indices.pointer(), list.Count), (std::set<Tri>{{0, 1, 2}, {3, 4, 5}}));
	// The set drops repeats and loose indices by itself, so the count shows that neither the bad
	// triangle nor the lone index reached the list.
	EXPECT_EQ(list.Count, 6);
	c->drop();
}

class OctreeNodeTest : public SceneTest
{
protected:
	//! The triangles of every recorded vertex-list draw, by draw.
	std::vector<std::set<Tri>> drawnTriangles() const
	{
		std::vector<std::set<Tri>> out;
		for (const video::CRecordingDriver::SDrawCall& d : Driver->Draws)
			if (d.Kind == video::CRecordingDriver::DrawKind::VertexPrimitiveList)
			{
				// The recorded list must hold exactly three indices per primitive; otherwise the
				// set built from it would not describe what was drawn.
				EXPECT_EQ(d.Indices.size(), d.PrimitiveCount * 3u);
				out.push_back(trianglesOf(d.Indices.data(), (u32)d.Indices.size()));
			}
		return out;
	}

	//! A mesh of groups at the points, cached under the name (owned by the cache).
	scene::IAnimatedMesh* cacheGroups(const c8* name, std::initializer_list<core::vector3df> at)
	{
		std::vector<core::vector3df> corners;
		for (const core::vector3df& p : at)
			addGroup(corners, p);
		scene::SMesh* mesh = meshOf(corners);
		scene::SAnimatedMesh* animated = new scene::SAnimatedMesh(mesh);
		// Each holder takes its own reference: the animated mesh keeps the mesh, the cache keeps
		// the animated mesh. Both local references are dropped, so the returned pointer is
		// borrowed and callers must not drop it.
		mesh->drop();
		Smgr->getMeshCache()->addMesh(name, animated);
		animated->drop();
		return animated;
	}

	static std::set<Tri> both(std::set<Tri> a, const std::set<Tri>& b)
	{
		a.insert(b.begin(), b.end());
		return a;
	}

	// The first argument is a corner index, not a triangle number: triangles(6, 2) gives (6, 7, 8)
	// and (9, 10, 11), the second group of a mesh.
	static std::set<Tri> triangles(u16 first, u16 count)
	{
		std::set<Tri> out;
		for (u16 t = 0; t < count; ++t)
			out.insert(Tri{(u16)(first + 3 * t), (u16)(first + 3 * t + 1), (u16)(first + 3 * t + 2)});
		return out;
	}
};

TEST_F(OctreeNodeTest, CamerasSeeOnlyTheCellsInTheirViewBox)
{
	// Groups of two triangles: ahead (triangles 0-1), behind (2-3) and far ahead (4-5).
	std::vector<core::vector3df> corners;
	// The mesh box is centred on (0, 0, 475) and no group crosses that point's planes. Each group
	// lands in an octant of its own and the root holds nothing, so a view that meets one group
	// draws that group alone.
	addGroup(corners, core::vector3df(10, 10, 50));
	addGroup(corners, core::vector3df(-11, -11, -51));
	addGroup(corners, core::vector3df(10, 10, 1000));
	scene::SMesh* mesh = meshOf(corners);
	scene::IMeshSceneNode* node = Smgr->addOctreeSceneNode(mesh, 0, -1, 3);
	mesh->drop();
	// With node culling off, an empty frame can only come from the tree's own selection, not from
	// the whole node being rejected.
	node->setAutomaticCulling(0);
	scene::ICameraSceneNode* camera = addCamera();
	camera->setFarValue(100);

	struct Case
	{
		core::vector3df Target;
		f32 Far;
		std::set<Tri> Expected;
	};
	// The view box widens sideways with the far distance. The third case looks along x and
	// shortens the far value to 30, so that the box stays clear of the groups at z = 50 and z =
	// -51.
	const Case cases[] = {
		{{0, 0, 100}, 100, triangles(0, 2)},
		{{0, 0, -100}, 100, triangles(6, 2)},
		{{100, 0, 0}, 30, {}},
		// Far enough to reach the last group as well.
		{{0, 0, 100}, 2000, both(triangles(0, 2), triangles(12, 2))},
	};
	for (const Case& c : cases)
	{
		camera->setTarget(c.Target);
		camera->setFarValue(c.Far);
		frame();
		const std::vector<std::set<Tri>> drawn = drawnTriangles();
		if (c.Expected.empty())
			EXPECT_TRUE(drawn.empty());
		else
		{
			ASSERT_EQ(drawn.size(), 1u);
			EXPECT_EQ(drawn[0], c.Expected);
			// The full vertex array of 18 goes to the driver whatever is visible; only the index
			// list shrinks. Indices therefore keep their meaning from the source buffer.
			EXPECT_EQ(Driver->Draws[0].VertexCount, 18u);
		}
	}

	// Moving the node moves its cells: the view is taken into the node's space.
	camera->setTarget(core::vector3df(0, 0, 100));
	camera->setFarValue(100);
	node->setPosition(core::vector3df(0, 0, 1000));
	frame();
	EXPECT_TRUE(drawnTriangles().empty());
	// The far group moves from z = 1000 to 50, inside the view, while the other two end up at -900
	// and -1001 behind the camera. Indices 12 to 17 are the ones left.
	node->setPosition(core::vector3df(0, 0, -950));
	frame();
	ASSERT_EQ(drawnTriangles().size(), 1u);
	EXPECT_EQ(drawnTriangles()[0], triangles(12, 2));
}

TEST_F(OctreeNodeTest, CellsUseTheViewBoxWhileNodeCullingCanUseThePlanes)
{
	scene::ICameraSceneNode* camera = addCamera();
	camera->setFarValue(100);
	// No frame has run yet, so the camera is updated by hand before its frustum is read; the box
	// has to reflect the far value set above.
	camera->OnAnimate(0);
	camera->render();
	const core::aabbox3df view = camera->getViewFrustum()->getBoundingBox();
	// Beside the camera, inside the view's box but outside its planes.
	std::vector<core::vector3df> corners;
	// The frustum is as wide as its box only at the far plane. Near the camera a point close to
	// the box's side edge is outside the slanted planes. The inset of 3 keeps the unit-sized group
	// fully inside the box.
	addGroup(corners, core::vector3df(view.MaxEdge.X - 3, view.MaxEdge.Y - 3, 1));
	scene::SMesh* mesh = meshOf(corners);
	scene::IMeshSceneNode* node = Smgr->addOctreeSceneNode(mesh, 0, -1, 3);
	mesh->drop();

	const u32 modes[] = {scene::CullingBox, scene::CullingFrustumBox};
	for (u32 mode : modes)
	{
		node->setAutomaticCulling(mode);
		frame();
		// Box culling accepts the node and the cells are then chosen by the same view box, so the
		// group is drawn although it is off screen. Frustum culling rejects the node before its
		// cells matter.
		EXPECT_EQ(drawnTriangles().size(), mode == scene::CullingBox ? 1u : 0u) << mode;
	}
}
// Vertices handed to the driver: counts by kind, and the tangent chunks' normals.
class KindRecorder : public video::CRecordingDriver
{
public:
	using CRecordingDriver::CRecordingDriver;
	void drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList, u32 primCount,
		video::E_VERTEX_TYPE vType, video::PrimitiveType pType, video::E_INDEX_TYPE iType) override
	{
		// The base class records the call first, so Draws and Kinds grow together and share an
		// index. Tangents and TwoCoords grow only for their own kind; they can be indexed by
		// buffer because all draws of one case have the same kind. The vertices are copied, so
		// they stay readable after the draw call.
		CRecordingDriver::drawVertexPrimitiveList(vertices, vertexCount, indexList, primCount, vType, pType, iType);
		Kinds.push_back(vType);
		if (vType == video::EVT_TANGENTS)
			Tangents.emplace_back(static_cast<const video::S3DVertexTangents*>(vertices),
				static_cast<const video::S3DVertexTangents*>(vertices) + vertexCount);
		if (vType == video::EVT_2TCOORDS)
			TwoCoords.emplace_back(static_cast<const video::S3DVertex2TCoords*>(vertices),
				static_cast<const video::S3DVertex2TCoords*>(vertices) + vertexCount);
	}
	std::vector<video::E_VERTEX_TYPE> Kinds;
	std::vector<std::vector<video::S3DVertexTangents>> Tangents;
	std::vector<std::vector<video::S3DVertex2TCoords>> TwoCoords;
};

template <class T>
scene::IMeshBuffer* triangleBuffer(f32 x)
{
	// The x offset identifies the buffer in later checks. The caller owns the returned reference.
	// Second texture coordinates are left at their default, since not every vertex type has them.
	scene::CMeshBuffer<T>* b = new scene::CMeshBuffer<T>;
	for (const core::vector3df& p : {core::vector3df(x, 0, 10), core::vector3df(x + 1, 0, 10), core::vector3df(x, 1, 10)})
	{
		T v;
		v.Pos = p;
		v.Normal.set(0, 0, -1);
		v.Color = video::SColor(0xFF102030);
		v.TCoords.set(0.5f, 0.25f);
		b->Vertices.pushBack(v);
	}
	for (u16 i : {0, 1, 2})
		b->Indices.pushBack(i);
	b->recalculateBoundingBox();
	return b;
}

TEST(OctreeKindTest, TheLastNonStandardBufferDecidesTheKind)
{
	io::IFileSystem* fs = io::createFileSystem();
	KindRecorder* driver = new KindRecorder(fs, core::dimension2d<u32>(64, 64));
	scene::CSceneManager* smgr = new scene::CSceneManager(driver, fs, 0);
	smgr->addCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));

	struct Case
	{
		std::vector<s32> Buffers;
		video::E_VERTEX_TYPE Kind;
	};
	// Standard buffers don't count towards the choice, wherever they stand. In the last case the
	// tangent buffer comes first, but the two-coordinate buffer after it wins and the trailing
	// standard one changes nothing.
	const Case cases[] = {
		{{video::EVT_STANDARD, video::EVT_STANDARD}, video::EVT_STANDARD},
		{{video::EVT_STANDARD, video::EVT_2TCOORDS}, video::EVT_2TCOORDS},
		{{video::EVT_TANGENTS, video::EVT_STANDARD}, video::EVT_TANGENTS},
		{{video::EVT_TANGENTS, video::EVT_2TCOORDS, video::EVT_STANDARD}, video::EVT_2TCOORDS},
	};
	for (const Case& c : cases)
	{
		scene::SMesh* mesh = new scene::SMesh;
		for (u32 i = 0; i < c.Buffers.size(); ++i)
		{
			scene::IMeshBuffer* b = c.Buffers[i] == video::EVT_STANDARD ? triangleBuffer<video::S3DVertex>((f32)i)
				: c.Buffers[i] == video::EVT_2TCOORDS ? triangleBuffer<video::S3DVertex2TCoords>((f32)i)
													  : triangleBuffer<video::S3DVertexTangents>((f32)i);
			mesh->addMeshBuffer(b);
			b->drop();
		}
		mesh->recalculateBoundingBox();
		scene::COctreeSceneNode* node = static_cast<scene::COctreeSceneNode*>(smgr->addOctreeSceneNode(mesh));
		mesh->drop();
		EXPECT_EQ(node->getVertexKind(), (s32)c.Kind);
		driver->Kinds.clear();
		driver->Tangents.clear();
		driver->TwoCoords.clear();
		smgr->drawAll();
		// One draw per buffer, all in the node's single kind: buffers of other kinds have been
		// converted, not drawn in their own format.
		EXPECT_EQ(driver->Kinds, std::vector<video::E_VERTEX_TYPE>(c.Buffers.size(), c.Kind));
		for (u32 i = 0; i < c.Buffers.size(); ++i)
		{
			// Positions, colours and coordinates survive every conversion.
			const video::S3DVertex& v = c.Kind == video::EVT_TANGENTS ? driver->Tangents[i][1]
				: c.Kind == video::EVT_2TCOORDS ? (const video::S3DVertex&)driver->TwoCoords[i][1]
												: video::S3DVertex(driver->Draws[i].Vertices[1]);
			// Vertex 1 of buffer i sits at x = i + 1, so this also shows that the draws follow the
			// order of the mesh's buffers.
			EXPECT_EQ(v.Pos, core::vector3df((f32)i + 1, 0, 10));
			EXPECT_EQ(v.Color, video::SColor(0xFF102030));
			EXPECT_EQ(v.TCoords, core::vector2df(0.5f, 0.25f));
			// Tangent chunks made from other kinds lose their normals; the others keep them.
			const bool lost = c.Kind == video::EVT_TANGENTS && c.Buffers[i] != video::EVT_TANGENTS;
			EXPECT_EQ(v.Normal, lost ? core::vector3df(0, 0, 0) : core::vector3df(0, 0, -1)) << i;
			if (c.Kind == video::EVT_2TCOORDS)
			{
				EXPECT_EQ(driver->TwoCoords[i][1].TCoords2, core::vector2df(0, 0));
			}
		}
		// The manager is shared by all cases; a node left behind would add its draws to the next
		// case's counts.
		node->remove();
	}
	smgr->drop();
	driver->drop();
	fs->drop();
}

TEST_F(OctreeNodeTest, SolidAndTransparentChunksDrawInTheirOwnPass)
{
	scene::SMesh* mesh = new scene::SMesh;
	for (u32 i = 0; i < 3; ++i)
	{
		scene::IMeshBuffer* b = triangleBuffer<video::S3DVertex>((f32)i);
		// Only the middle buffer is transparent, so drawing by pass gives an order that differs
		// from the buffer order: x of 0 and 2 in the solid pass, then 1.
		b->getMaterial().Type = i == 1 ? video::MaterialType::TransparentAddColor : video::MaterialType::Solid;
		mesh->addMeshBuffer(b);
		b->drop();
	}
	mesh->recalculateBoundingBox();
	scene::IMeshSceneNode* node = Smgr->addOctreeSceneNode(mesh);
	mesh->drop();
	ASSERT_EQ(node->getMaterialCount(), 3u);
	node->setDebugDataVisible(scene::DebugBoundingBox | scene::DebugBufferBoxes);

	// No camera: nothing.
	frame();
	EXPECT_TRUE(Driver->Draws.empty());

	addCamera();
	frame();
	std::vector<video::MaterialType> types;
	std::vector<f32> x;
	for (const video::CRecordingDriver::SDrawCall& d : Driver->Draws)
		if (d.Kind == video::CRecordingDriver::DrawKind::VertexPrimitiveList)
		{
			types.push_back(d.Material.Type);
			x.push_back(d.Vertices[0].Pos.X);
		}
	EXPECT_EQ(types, (std::vector<video::MaterialType>{video::MaterialType::Solid, video::MaterialType::Solid,
						 video::MaterialType::TransparentAddColor}));
	EXPECT_EQ(x, (std::vector<f32>{0, 2, 1}));
	// Debug boxes once per frame: the one cell, then the mesh box (12 lines each).
	EXPECT_EQ(Driver->countDraws(video::CRecordingDriver::DrawKind::Line3D), 24u);
}

TEST_F(OctreeNodeTest, DegenerateMeshesBuildSoundNodes)
{
	RecordingLogger logger;
	addCamera();
	scene::SMesh* empty = new scene::SMesh;
	scene::COctreeSceneNode* none = static_cast<scene::COctreeSceneNode*>(Smgr->addOctreeSceneNode(empty));
	// A kind of -1 marks a node without a tree; code that switches on the kind has to allow for
	// it.
	EXPECT_EQ(none->getVertexKind(), -1);
	EXPECT_TRUE(logger.has("to create Octree SceneNode.(0 nodes, 0 polys)", LOG_INFORMATION));

	// A buffer without indices, and one whose triangles all sit on one point.
	scene::SMesh* pointMesh = meshOf(std::vector<core::vector3df>(30, core::vector3df(1, 2, 20)));
	scene::SMeshBuffer* noIndices = new scene::SMeshBuffer;
	noIndices->Vertices.pushBack(video::S3DVertex());
	pointMesh->addMeshBuffer(noIndices);
	noIndices->drop();
	scene::COctreeSceneNode* point = static_cast<scene::COctreeSceneNode*>(Smgr->addOctreeSceneNode(pointMesh, 0, -1, 0));
	// The 30 coincident corners make 10 triangles. A threshold of 0 asks for subdivision, but a
	// box without extent cannot be divided.
	EXPECT_EQ(point->getCellCount(), 1u);
	EXPECT_TRUE(logger.has("to create Octree SceneNode.(1 nodes, 10 polys)", LOG_INFORMATION));
	none->setAutomaticCulling(0);
	point->setAutomaticCulling(0);
	frame();
	// Only the point buffer draws: the empty mesh has no tree, the other buffer no indices.
	ASSERT_EQ(drawnTriangles().size(), 1u);
	EXPECT_EQ(drawnTriangles()[0].size(), 10u);

	// The same mesh again rebuilds and keeps one reference; null keeps the tree.
	const s32 refs = pointMesh->getReferenceCount();
	// Setting the mesh the node already holds must neither leak a reference nor release the last
	// one during the rebuild, so the count has to come out unchanged.
	point->setMesh(pointMesh);
	EXPECT_EQ(pointMesh->getReferenceCount(), refs);
	point->setMesh(0);
	EXPECT_EQ(point->getMesh(), pointMesh);
	EXPECT_EQ(point->getCellCount(), 1u);
	none->setMesh(pointMesh);
	EXPECT_EQ(pointMesh->getReferenceCount(), refs + 1);
	empty->drop();
	pointMesh->drop();
}

TEST_F(OctreeNodeTest, AttributesRebuildOnlyWhenMeshOrThresholdChange)
{
	scene::IAnimatedMesh* animated = cacheGroups("groups.mesh", {{0, 0, 10}, {5, 5, 10}});

	scene::COctreeSceneNode* node =
		static_cast<scene::COctreeSceneNode*>(Smgr->addOctreeSceneNode(animated, 0, 4, 100));
	// Two groups make 12 indices, well under the threshold of 100, so everything stays in the
	// root.
	EXPECT_EQ(node->getCellCount(), 1u);
	io::IAttributes* attr = io::createAttributes();
	node->serializeAttributes(attr);
	EXPECT_EQ(attr->getAttributeAsInt("MinimalPolysPerNode"), 100);
	EXPECT_EQ(core::stringc(attr->getAttributeAsString("Mesh")), core::stringc("groups.mesh"));
	EXPECT_EQ(attr->getAttributeAsInt("Id"), 4);

	// The logger is created after the first build, so its messages can only come from the calls
	// below. An empty log is the evidence that reading back unchanged attributes did not rebuild
	// the tree.
	RecordingLogger logger;
	node->deserializeAttributes(attr);
	EXPECT_TRUE(logger.Lines.empty());
	attr->setAttribute("MinimalPolysPerNode", 3);
	attr->setAttribute("Mesh", "");
	node->deserializeAttributes(attr);
	EXPECT_TRUE(logger.has("to create Octree SceneNode.(3 nodes, 4 polys)", LOG_INFORMATION));
	// The mesh box is centred on (3, 3, 10.5). The flat triangle of each group lies at z = 10 and
	// goes to an octant of its own; the other spans z from 10 to 11 and stays in the root. That
	// makes three cells for four triangles.
	EXPECT_EQ(node->getCellCount(), 3u);
	attr->drop();

	EXPECT_EQ(node->clone(), nullptr);
}

TEST_F(OctreeNodeTest, ManagerFactoryAndShadow)
{
	scene::SAnimatedMesh* frameless = new scene::SAnimatedMesh;
	EXPECT_EQ(Smgr->addOctreeSceneNode((scene::IMesh*)0), nullptr);
	EXPECT_EQ(Smgr->addOctreeSceneNode((scene::IAnimatedMesh*)0), nullptr);
	EXPECT_EQ(Smgr->addOctreeSceneNode((scene::IAnimatedMesh*)frameless), nullptr);
	// The last argument allows a node without a usable mesh. The same frameless mesh is refused
	// without it, so callers that pass true must expect getMesh() to return null.
	scene::IMeshSceneNode* kept = Smgr->addOctreeSceneNode((scene::IAnimatedMesh*)frameless, 0, -1, 8, true);
	ASSERT_NE(kept, nullptr);
	EXPECT_EQ(kept->getMesh(), nullptr);
	frameless->drop();

	scene::ISceneNode* made = Smgr->addSceneNode("octTree");
	ASSERT_NE(made, nullptr);
	EXPECT_EQ(made->getType(), scene::SceneNodeOctree);
	EXPECT_EQ(made->getParent(), Smgr->getRootSceneNode());
	io::IAttributes* attr = io::createAttributes();
	made->serializeAttributes(attr);
	EXPECT_EQ(attr->getAttributeAsInt("MinimalPolysPerNode"), 128);
	attr->drop();
	EXPECT_EQ(made->getMaterialCount(), 0u);

	scene::SMesh* mesh = meshOf({{0, 0, 10}, {1, 0, 10}, {0, 1, 10}});
	scene::IMeshSceneNode* node = Smgr->addOctreeSceneNode(mesh);
	// A shadow volume needs a stencil buffer, so the result is null until the driver reports one.
	EXPECT_EQ(node->addShadowVolumeSceneNode(), nullptr);
	Driver->Features[(u32)video::DriverFeature::StencilBuffer] = true;
	scene::IShadowVolumeSceneNode* shadow = node->addShadowVolumeSceneNode();
	ASSERT_NE(shadow, nullptr);
	EXPECT_EQ(node->getChildren().size(), 1u);
	// A second shadow replaces the first: held here, the first cannot share the new one's address.
	shadow->grab();
	scene::IShadowVolumeSceneNode* second = node->addShadowVolumeSceneNode();
	EXPECT_NE(second, shadow);
	// The replaced shadow is detached from the node, not just hidden; the extra reference taken
	// above is what keeps it readable here.
	EXPECT_EQ(shadow->getParent(), nullptr);
	EXPECT_EQ(*node->getChildren().begin(), second);
	shadow->drop();
	EXPECT_EQ(node->getChildren().size(), 1u);
	EXPECT_TRUE(node->removeChild(*node->getChildren().begin()));
	EXPECT_TRUE(node->getChildren().empty());
	mesh->drop();
}
TEST_F(OctreeNodeTest, ThirtyTwoBitBuffersAreReadAsSuch)
{
	// Two triangles, the second naming a vertex beyond what a 16-bit chunk can reach.
	scene::CDynamicMeshBuffer* b = new scene::CDynamicMeshBuffer(video::EVT_STANDARD, video::IndexType32);
	for (const core::vector3df& p : {core::vector3df(0, 0, 10), core::vector3df(1, 0, 10), core::vector3df(0, 1, 10)})
		b->getVertexBuffer().push_back(video::S3DVertex(p, core::vector3df(), video::SColor(0xFFFFFFFF), core::vector2df()));
	// The first triangle is reversed to give it a recognisable order. Read as 16-bit values, the
	// same bytes would not start with 2, 1, 0. The second triangle's 70000 fits neither 16 bits
	// nor the three vertices, so it must be left out, not wrapped to a smaller index.
	for (u32 i : {2u, 1u, 0u, 0u, 1u, 70000u})
		b->getIndexBuffer().push_back(i);
	b->recalculateBoundingBox();
	scene::SMesh* mesh = meshWith(b);
	scene::IMeshSceneNode* node = Smgr->addOctreeSceneNode(mesh, 0, -1, 0);
	mesh->drop();
	node->setAutomaticCulling(0);
	addCamera();
	frame();
	ASSERT_EQ(drawnTriangles().size(), 1u);
	EXPECT_EQ(drawnTriangles()[0], (std::set<Tri>{{2, 1, 0}}));
	// The gathered lists are 16-bit even when the source buffer is 32-bit.
	EXPECT_EQ(Driver->Draws[0].IndexType, video::IndexType16);
}
TEST_F(OctreeNodeTest, SceneFilesMakeOctreeNodesOverCachedMeshes)
{
	// The mesh goes into the cache before the scene is loaded, because the file refers to it only
	// by name. The cache owns it, so there is nothing to drop here.
	scene::IMesh* mesh = cacheGroups("ground.mesh", {{0, 0, 10}})->getMesh(0);

	const std::string text = "<qel_scene><node type=\"octree\"><attributes>"
							 "<int name=\"MinimalPolysPerNode\" value=\"3\"/>"
							 "<string name=\"Mesh\" value=\"ground.mesh\"/>"
							 "<bool name=\"Visible\" value=\"true\"/></attributes></node></qel_scene>";
	io::IReadFile* file = FileSystem->openMemoryReadFile(text.data(), (long)text.size(), "memory.qel", false);
	ASSERT_TRUE(Smgr->loadScene(file));
	file->drop();
	scene::IMeshSceneNode* node =
		static_cast<scene::IMeshSceneNode*>(Smgr->getSceneNodeFromType(scene::SceneNodeOctree));
	ASSERT_NE(node, nullptr);
	// Comparing pointers shows that the node uses the cached mesh itself and not a copy.
	EXPECT_EQ(node->getMesh(), mesh);
	EXPECT_EQ(node->getMaterialCount(), 1u);
	addCamera();
	frame();
	ASSERT_EQ(drawnTriangles().size(), 1u);
	EXPECT_EQ(drawnTriangles()[0], triangles(0, 2));
}
}
}
