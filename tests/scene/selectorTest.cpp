// Triangle selectors: mesh, animated-node, box, octree and meta selectors, their transforms,
// capacity limits and the octree's cell layout.
#include "meshTestSupport.h"
#include "sceneTestSupport.h"
#include "scene/COctreeTriangleSelector.h"
#include "scene/CTriangleSelector.h"
#include "scene/IAnimatedMeshSceneNode.h"
#include "scene/IMeshSceneNode.h"
#include "scene/ISceneCollisionManager.h"
#include "scene/SAnimatedMesh.h"
#include <algorithm>
#include <vector>

namespace qel
{
namespace test
{
namespace
{

using core::triangle3df;
using core::vector3df;

//! Two buffers: a quad at positive coordinates (2 triangles), then one more triangle.
scene::SMesh* threeTriangles()
{
	// Indices count from 0 within each buffer. The quad is split along its diagonal from corner 0
	// to corner 2.
	scene::SMesh* m = meshWith(makeBuffer({{1, 1, 1}, {2, 1, 1}, {2, 2, 1}, {1, 2, 1}}, {0, 1, 2, 0, 2, 3}));
	scene::SMeshBuffer* b = makeBuffer({{5, 5, 5}, {6, 5, 5}, {5, 6, 5}}, {0, 1, 2});
	m->addMeshBuffer(b);
	// The mesh holds its own reference on the buffer. The mesh itself is returned with one
	// reference, which the caller drops.
	b->drop();
	return m;
}

//! What one of the selector's queries writes into room entries (the extra arguments pick it).
template <class... Args>
std::vector<triangle3df> query(const scene::ITriangleSelector* s, s32 room, const Args&... args)
{
	// A negative room would turn into a huge size_t, so the array gets no entries then, while the
	// selector below still receives the negative value itself.
	std::vector<triangle3df> out((size_t)std::max(room, 0));
	// Starts at -1 so that a query which fails to write its count is noticed: the resize to
	// (size_t)-1 throws.
	s32 n = -1;
	s->getTriangles(out.data(), room, n, args...);
	out.resize((size_t)n);
	return out;
}

} // namespace

TEST_F(SceneTest, MeshSelectorKeepsMeshOrderAndBoxWithOrigin)
{
	scene::SMesh* mesh = threeTriangles();
	scene::CTriangleSelector* sel = static_cast<scene::CTriangleSelector*>(Smgr->createTriangleSelector(mesh, 0));
	ASSERT_NE(sel, nullptr);
	EXPECT_EQ(sel->getTriangleCount(), 3);
	// The smallest corner in the mesh is (1, 1, 1), yet the box begins at 0; the largest values
	// are 6, 6 and 5.
	EXPECT_EQ(sel->getBox(), core::aabbox3df(0, 0, 0, 6, 6, 5)) << "the box always holds the origin";

	// Room for two of the three triangles: the result is cut short in mesh order, so the second
	// buffer's triangle is missing.
	const std::vector<triangle3df> two = query(sel, 2);
	ASSERT_EQ(two.size(), 2u);
	EXPECT_EQ(two[0], triangle3df(vector3df(1, 1, 1), vector3df(2, 1, 1), vector3df(2, 2, 1)));
	EXPECT_EQ(two[1], triangle3df(vector3df(1, 1, 1), vector3df(2, 2, 1), vector3df(1, 2, 1)));
	EXPECT_EQ(query(sel, 10).size(), 3u);
	EXPECT_EQ(query(sel, 0).size(), 0u);
	EXPECT_EQ(query(sel, -4).size(), 0u);

	EXPECT_EQ(sel->getSelectorCount(), 1u);
	// A plain selector counts as a list of one, with itself at index 0.
	EXPECT_EQ(sel->getSelector(0), sel);
	EXPECT_EQ(sel->getSelector(1), nullptr);
	sel->drop();
	// The casts choose between the overloads for a mesh and for an animated node; a null source
	// gives no selector.
	EXPECT_EQ(Smgr->createTriangleSelector((scene::IMesh*)0, 0), nullptr);
	EXPECT_EQ(Smgr->createOctreeTriangleSelector(0, 0), nullptr);
	EXPECT_EQ(Smgr->createTriangleSelectorFromBoundingBox(0), nullptr);
	EXPECT_EQ(Smgr->createTriangleSelector((scene::IAnimatedMeshSceneNode*)0), nullptr);
	mesh->drop();
}

TEST_F(SceneTest, SelectorsPlaceTrianglesByNodeThenTransform)
{
	scene::SMesh* mesh = threeTriangles();
	scene::IMeshSceneNode* node = Smgr->addMeshSceneNode(mesh, 0, -1, vector3df(10, 0, 0), vector3df(0, 0, 0),
		vector3df(2, 2, 2));
	// No frame is drawn in this test, so the absolute transformation the selectors use has to be
	// worked out by hand.
	node->updateAbsolutePosition();
	core::matrix4 shift;
	shift.setTranslation(vector3df(0, 100, 0));

	// The plain and the octree selector must pass the same checks, order of triangles included.
	scene::ITriangleSelector* kinds[] = {Smgr->createTriangleSelector(mesh, node),
		Smgr->createOctreeTriangleSelector(mesh, node, 0)};
	for (scene::ITriangleSelector* sel : kinds)
	{
		// Node first (scale 2, then +10 on X), the extra transform after it.
		const std::vector<triangle3df> all = query(sel, 3, &shift);
		ASSERT_EQ(all.size(), 3u);
		// Corner (1, 1, 1) is scaled to (2, 2, 2), moved to (12, 2, 2) and then shifted to (12,
		// 102, 2). With the shift applied first, Y would be 202.
		EXPECT_EQ(all[0].pointA, vector3df(12, 102, 2));
		EXPECT_EQ(all[2].pointC, vector3df(20, 112, 10));
		// With a single node behind the selector the index does not matter, even 7 of 3 triangles.
		EXPECT_EQ(sel->getSceneNodeForTriangle(7), node);

		// A world box around the last triangle only (world (20..22, 10..12, 10)).
		const std::vector<triangle3df> boxed = query(sel, 3, core::aabbox3df(19, 9, 9, 23, 13, 11));
		// The quad lies at (12..14, 2..4, 2) in the world, clear of the box. Testing the box in
		// mesh space would miss the triangle at 5..6.
		ASSERT_EQ(boxed.size(), 1u);
		EXPECT_EQ(boxed[0].pointA, vector3df(20, 10, 10));
		EXPECT_TRUE(query(sel, 3, core::aabbox3df(-50, -50, -50, -40, -40, -40)).empty());
		// A line crossing the last triangle finds it.
		const std::vector<triangle3df> lined =
			query(sel, 3, core::line3df(vector3df(21, 10.5f, 0), vector3df(21, 10.5f, 20)));
		ASSERT_FALSE(lined.empty());
		// Looks at the last entry alone, so a selector may also hand over triangles near the line
		// that it does not cross.
		EXPECT_EQ(lined.back().pointA, vector3df(20, 10, 10));
		sel->drop();
	}
	mesh->drop();
}

TEST_F(SceneTest, AnimatedNodeSelectorFollowsTheFrame)
{
	// The two frames differ in depth, Z 0 against Z 5, so one coordinate tells which was read.
	scene::SMesh* first = meshWith(makeBuffer({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}));
	scene::SMesh* second = meshWith(makeBuffer({{0, 0, 5}, {1, 0, 5}, {0, 1, 5}}, {0, 1, 2}));
	scene::SAnimatedMesh* anim = new scene::SAnimatedMesh(first);
	anim->addMesh(second);
	first->drop();
	second->drop();
	scene::IAnimatedMeshSceneNode* node = Smgr->addAnimatedMeshSceneNode(anim);
	// With speed 0 the frame changes by setCurrentFrame alone.
	node->setAnimationSpeed(0);
	node->updateAbsolutePosition();
	scene::ITriangleSelector* sel = Smgr->createTriangleSelector(node);
	ASSERT_NE(sel, nullptr);
	EXPECT_EQ(query(sel, 1).at(0).pointA.Z, 0.f);
	node->setCurrentFrame(1);
	EXPECT_EQ(query(sel, 1).at(0).pointA.Z, 5.f) << "a new frame number re-reads the mesh";
	sel->drop();
	anim->drop();
}

TEST_F(SceneTest, BoxSelectorGivesTheTwelveBoxTrianglesForEveryQuery)
{
	scene::IMeshSceneNode* cube = Smgr->addCubeSceneNode(2.0f);
	cube->updateAbsolutePosition();
	scene::ITriangleSelector* sel = Smgr->createTriangleSelectorFromBoundingBox(cube);
	core::vector3df c[8];
	cube->getBoundingBox().getEdges(c);
	// The expected corners follow the numbering of getEdges. The cube stands unscaled at the
	// origin, so its local and world corners agree.
	const triangle3df first(c[3], c[0], c[2]);
	// The box and the line both lie far from the cube, which reaches from -1 to 1. The selector
	// does no filtering by region, so callers still get the twelve triangles and must test them
	// themselves.
	const std::vector<std::vector<triangle3df>> results = {query(sel, 20),
		query(sel, 20, core::aabbox3df(100, 100, 100, 101, 101, 101)),
		query(sel, 20, core::line3df(500, 0, 0, 600, 0, 0))};
	for (const std::vector<triangle3df>& r : results)
	{
		ASSERT_EQ(r.size(), 12u);
		EXPECT_EQ(r[0], first);
	}
	// The room given is the one limit that applies.
	EXPECT_EQ(query(sel, 5).size(), 5u);
	sel->drop();

	// Lives on the stack, so it is not dropped like the selectors made by the manager.
	scene::CTriangleBBSelector orphan(0);
	EXPECT_TRUE(query(&orphan, 12).empty()) << "no node, nothing written";
}

TEST_F(SceneTest, OctreeKeepsCrossingTrianglesInTheCellAndSortsOthersIntoOctants)
{
	// Root box (0..4)^3, centre (2,2,2). The first triangle crosses the centre, the second lies
	// inside the minimum octant (child 0 holds MinEdge), the third in the maximum corner.
	scene::SMesh* mesh = meshWith(makeBuffer({{0, 0, 0}, {4, 0, 0}, {4, 4, 4}, {0.5f, 0.5f, 0.5f}, {1, 0.5f, 0.5f},
		{0.5f, 1, 0.5f}, {3, 3, 3}, {3.5f, 3, 3}, {3, 3.5f, 3}}, {0, 1, 2, 3, 4, 5, 6, 7, 8}));
	{
		// Has to exist before the selector, because the message checked below is written during
		// construction. The enclosing block ends both before the second case starts its own log.
		RecordingLogger log;
		// The last argument is how many triangles a cell may hold without being split; 0 makes
		// even these three split.
		scene::COctreeTriangleSelector sel(mesh, 0, 0);
		const scene::COctreeTriangleSelector::SOctreeCell* root = sel.getRoot();
		ASSERT_NE(root, nullptr);
		// The triangle from (0, 0, 0) to (4, 4, 4) fits in no single octant, so it stays in the
		// root.
		ASSERT_EQ(root->Triangles.size(), 1u);
		EXPECT_EQ(root->Triangles[0].pointB, vector3df(4, 0, 0));
		ASSERT_NE(root->Children[0], nullptr);
		EXPECT_EQ(root->Children[0]->Triangles[0].pointA, vector3df(0.5f, 0.5f, 0.5f));
		ASSERT_NE(root->Children[7], nullptr);
		// Octants without triangles get no cell, so code walking the tree must expect null
		// children.
		for (u32 k = 1; k < 7; ++k)
			EXPECT_EQ(root->Children[k], nullptr) << k;
		EXPECT_TRUE(log.has(" nodes, 3 polys)", LOG_INFORMATION));

		// A full array ends the traversal at once.
		EXPECT_EQ(query(&sel, 2, core::aabbox3df(-1, -1, -1, 5, 5, 5)).size(), 2u);
		// The same box with room to spare finds the root's triangle and both of those in the
		// octants.
		EXPECT_EQ(query(&sel, 9, core::aabbox3df(-1, -1, -1, 5, 5, 5)).size(), 3u);
		// A line through the maximum octant only reaches the root and that cell.
		EXPECT_EQ(query(&sel, 9, core::line3df(3.2f, 3.2f, -1, 3.2f, 3.2f, 10)).size(), 2u);
	}
	{
		RecordingLogger log;
		scene::COctreeTriangleSelector few(mesh, 0, 32);
		// Three triangles are within the limit of 32, so the root is the whole tree.
		EXPECT_EQ(few.getCellCount(), 1);
		EXPECT_TRUE(log.has("ms to create OctreeTriangleSelector.(1 nodes, 3 polys)", LOG_INFORMATION));
	}
	mesh->drop();
}

TEST_F(SceneTest, OctreeAndPlainSelectorsHitTheSameTriangles)
{
	// The grid is 16 by 16 units and centred, with hills to give the triangles different heights.
	// The mesh belongs to the cache and is not dropped here.
	scene::IMesh* grid = Smgr->addHillPlaneMesh("grid", core::dimension2d<f32>(1, 1), core::dimension2d<u32>(16, 16),
		0, 2.0f, core::dimension2d<f32>(2, 2))->getMesh(0);
	scene::ITriangleSelector* plain = Smgr->createTriangleSelector(grid, 0);
	// A limit of 8 triangles a cell, far below what 256 tiles hold, so the tree really splits.
	scene::ITriangleSelector* tree = Smgr->createOctreeTriangleSelector(grid, 0, 8);
	scene::ISceneCollisionManager* coll = Smgr->getSceneCollisionManager();
	// Twelve values of x by ten of z give 120 slightly slanted rays. They start above the grid and
	// end below it within its borders, so a miss is a failure.
	for (f32 x = -7.5f; x < 8; x += 1.3f)
		for (f32 z = -7.5f; z < 8; z += 1.7f)
		{
			const core::line3df ray(x, 50, z, x + 0.3f, -50, z - 0.2f);
			vector3df p1, p2;
			triangle3df t1, t2;
			scene::ISceneNode* n = 0;
			ASSERT_TRUE(coll->getRayCollision(ray, plain, p1, t1, n)) << x << "," << z;
			ASSERT_TRUE(coll->getRayCollision(ray, tree, p2, t2, n)) << x << "," << z;
			// Compared exactly: the tree may change which triangles are tested and in what order,
			// but not the nearest hit or its coordinates.
			EXPECT_EQ(p1, p2);
			EXPECT_EQ(t1, t2);
		}
	plain->drop();
	tree->drop();
}

// The octree's line query hands on only triangles near the line, never one the line touches,
// in the order the cells are visited (a cell's triangles, then its children 0 to 7), and a full
// array keeps the first of them.
TEST_F(SceneTest, OctreeLineQueryKeepsTouchedTrianglesInCellOrder)
{
	scene::IMesh* grid = Smgr->addHillPlaneMesh("hills", core::dimension2d<f32>(1, 1), core::dimension2d<u32>(64, 64),
		0, 3.0f, core::dimension2d<f32>(4, 4))->getMesh(0);
	scene::COctreeTriangleSelector tree(grid, 0, 16);
	std::vector<triangle3df> visitOrder;
	std::vector<const scene::COctreeTriangleSelector::SOctreeCell*> cells{tree.getRoot()};
	while (!cells.empty())
	{
		const scene::COctreeTriangleSelector::SOctreeCell* cell = cells.back();
		cells.pop_back();
		visitOrder.insert(visitOrder.end(), cell->Triangles.begin(), cell->Triangles.end());
		for (u32 k = 8; k-- > 0;)
			if (cell->Children[k])
				cells.push_back(cell->Children[k]);
	}
	ASSERT_EQ(visitOrder.size(), (size_t)tree.getTriangleCount());

	const core::line3df lines[] = {core::line3df(-20.3f, 30, 5.2f, -20.1f, -30, 5.6f),
		core::line3df(-31, 4, -31, 31, -4, 30), core::line3df(0.5f, 10, 0.5f, 0.5f, -10, 0.5f),
		core::line3df(3, 1, 3, 3.2f, 0.8f, 3.1f)};
	for (const core::line3df& line : lines)
	{
		const std::vector<triangle3df> found = query(&tree, (s32)visitOrder.size(), line);
		// A subsequence of the visiting order...
		size_t at = 0;
		for (const triangle3df& t : found)
		{
			while (at < visitOrder.size() && !(visitOrder[at] == t))
				++at;
			ASSERT_LT(at, visitOrder.size()) << "out of order or unknown";
			++at;
		}
		// ...holding every triangle the segment crosses...
		const vector3df dir = vector3df(line.getVector()).normalize();
		for (const triangle3df& t : visitOrder)
		{
			vector3df q;
			if (t.getIntersectionWithLine(line.start, dir, q) && line.isPointBetweenStartAndEnd(q))
			{
				EXPECT_NE(std::find(found.begin(), found.end(), t), found.end());
			}
		}
		// ...and not whole cells: a short vertical segment meets a handful of the 8,192.
		if (line.getVector().X == 0.f)
		{
			EXPECT_LT(found.size(), 64u);
		}
		// A full array keeps the first ones.
		if (found.size() > 2)
		{
			EXPECT_EQ(query(&tree, 2, line), std::vector<triangle3df>(found.begin(), found.begin() + 2));
		}
	}
}

TEST_F(SceneTest, MetaSelectorChainsMembersWithinTheRoomGiven)
{
	scene::SMesh* mesh = threeTriangles();
	scene::IMeshSceneNode* a = Smgr->addMeshSceneNode(mesh);
	scene::IMeshSceneNode* b = Smgr->addCubeSceneNode();
	a->updateAbsolutePosition();
	b->updateAbsolutePosition();
	scene::ITriangleSelector* sa = Smgr->createTriangleSelector(mesh, a);
	scene::ITriangleSelector* sb = Smgr->createTriangleSelectorFromBoundingBox(b);
	scene::IMetaTriangleSelector* meta = Smgr->createMetaTriangleSelector();
	EXPECT_EQ(meta->getSceneNodeForTriangle(0), nullptr) << "empty";
	meta->addTriangleSelector(sa);
	// A null member is ignored, so the count below is 2.
	meta->addTriangleSelector(0);
	meta->addTriangleSelector(sb);
	EXPECT_EQ(meta->getSelectorCount(), 2u);
	EXPECT_EQ(meta->getSelector(1), sb);
	EXPECT_EQ(meta->getSelector(2), nullptr);
	// Three from the mesh and twelve from the box.
	EXPECT_EQ(meta->getTriangleCount(), 15);

	EXPECT_EQ(query(meta, 100).size(), 15u);
	const std::vector<triangle3df> five = query(meta, 5);
	ASSERT_EQ(five.size(), 5u);
	// The mesh takes three of the five places, which leaves two for the box selector; entry 3 is
	// therefore its first triangle.
	EXPECT_EQ(five[3], query(sb, 1)[0]) << "the second member starts after the first";
	// After a box query an index names the member that wrote that entry: a wrote only one.
	EXPECT_EQ(query(meta, 100, core::aabbox3df(4, 4, 4, 7, 7, 7)).size(), 13u);
	// The box holds the mesh's third triangle alone, while the box selector still gives its
	// twelve, 13 in sum. Index 1 would belong to a by whole counts, but here it is b's first
	// entry, so the owner depends on the latest query.
	EXPECT_EQ(meta->getSceneNodeForTriangle(0), a);
	EXPECT_EQ(meta->getSceneNodeForTriangle(1), b);

	// After the all-triangles query, by whole member counts.
	EXPECT_EQ(query(meta, 100).size(), 15u);
	// Indices 0 to 2 are a's and 3 to 14 are b's; an index past the end falls back to the first
	// member.
	const struct
	{
		u32 index;
		scene::ISceneNode* node;
	} owners[] = {{0, a}, {2, a}, {3, b}, {14, b}, {15, a}, {1000, a}};
	for (const auto& o : owners)
		EXPECT_EQ(meta->getSceneNodeForTriangle(o.index), o.node) << o.index;

	EXPECT_TRUE(meta->removeTriangleSelector(sa));
	// The second attempt finds nothing to remove and says so.
	EXPECT_FALSE(meta->removeTriangleSelector(sa));
	EXPECT_EQ(meta->getTriangleCount(), 12);
	meta->removeAllTriangleSelectors();
	EXPECT_EQ(meta->getSelectorCount(), 0u);
	EXPECT_EQ(meta->getReferenceCount(), 1);
	// The reference taken when the member was added has been given back, leaving the test's own to
	// be dropped below.
	EXPECT_EQ(sa->getReferenceCount(), 1);
	meta->drop();
	sa->drop();
	sb->drop();
	mesh->drop();
}

} // end namespace test
} // end namespace qel
