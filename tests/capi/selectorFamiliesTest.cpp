// Triangle selectors through the C interface: the three queries with their capacity, out count
// and transform, the node of a triangle, and the meta selector combining two nodes' selectors.
// Selectors are made with the engine's scene manager; everything under test is an export.
#include "nullSceneFixture.h"
#include "scene/IGeometryCreator.h"
#include "scene/IMeshSceneNode.h"
#include "scene/ITriangleSelector.h"

#include <algorithm>
#include <vector>

namespace
{

// Tests the exported triangle selector calls against two boxes of one mesh, standing at x = 100
// and x = -100 so that the sign of a corner's x tells whose triangle it is. The fixture makes the
// nodes and one selector for each through the engine, then hands the selectors to the tests as C
// handles. Tests read results through the exports and reduce the written triangles to Bounds for
// comparison with the known box extents. Any extra reference a test causes on the fixture's
// selectors has to be gone before TearDown, which expects its own drops to be the last.
class SelectorFamilies : public NullSceneTest
{
protected:
	void SetUp() override
	{
		NullSceneTest::SetUp();
		// A box 10 wide, 20 high and 30 deep, placed right of the origin; another one left of it.
		Mesh = Manager->getGeometryCreator()->createCubeMesh(qel::core::vector3df(10.f, 20.f, 30.f));
		Right = Manager->addMeshSceneNode(Mesh, nullptr, 1, qel::core::vector3df(100.f, 0.f, 0.f));
		Left = Manager->addMeshSceneNode(Mesh, nullptr, 2, qel::core::vector3df(-100.f, 0.f, 0.f));
		// No frame is drawn in these tests, so the absolute positions are brought up to date by
		// hand; the world-space expectations around x = 100 and x = -100 depend on them.
		Right->updateAbsolutePosition();
		Left->updateAbsolutePosition();
		RightSelector = reinterpret_cast<QelTriangleSelector*>(Manager->createTriangleSelector(Mesh, Right));
		LeftSelector = reinterpret_cast<QelTriangleSelector*>(Manager->createTriangleSelector(Mesh, Left));
		ASSERT_NE(RightSelector, nullptr);
		ASSERT_NE(LeftSelector, nullptr);
		// Read only after the null checks, since triangleCount() queries RightSelector.
		Triangles = triangleCount();
	}
	void TearDown() override
	{
		// True means the last reference went, so this also catches a meta selector that was left
		// holding one of the two.
		EXPECT_TRUE(TriangleSelectorDrop(&RightSelector));
		EXPECT_TRUE(TriangleSelectorDrop(&LeftSelector));
		Mesh->drop();
		NullSceneTest::TearDown();
	}
	int triangleCount() const { return TriangleSelectorGetTriangleCount(RightSelector); }

	// Taking ISceneNode* converts a mesh node pointer to its base before the cast, so the result
	// can be compared with the node handles the exports return.
	static QelSceneNode* handle(qel::scene::ISceneNode* node) { return reinterpret_cast<QelSceneNode*>(node); }

	qel::scene::IMesh* Mesh = nullptr;
	qel::scene::IMeshSceneNode* Right = nullptr;
	qel::scene::IMeshSceneNode* Left = nullptr;
	QelTriangleSelector* RightSelector = nullptr;
	QelTriangleSelector* LeftSelector = nullptr;
	int Triangles = 0;
};

// Corner bounds of the written triangles.
struct Bounds
{
	// Starts inside out, so the first point sets both ends. With no points it stays that way and
	// one-sided checks would pass, hence callers check the count first.
	float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, minZ = 1e9f, maxZ = -1e9f;
	void add(const QelVector3df& p)
	{
		minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
		minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
		minZ = std::min(minZ, p.Z), maxZ = std::max(maxZ, p.Z);
	}
};

// Reads only the first count entries, as the vectors are larger than what a query writes; count
// must not exceed the vector's size.
Bounds bounds(const std::vector<QelTriangle3df>& triangles, int count)
{
	Bounds b;
	for (int i = 0; i < count; ++i)
	{
		b.add(triangles[i].pointA);
		b.add(triangles[i].pointB);
		b.add(triangles[i].pointC);
	}
	return b;
}

QelMatrix4 translation(float x, float y, float z)
{
	// Zeroed first, then the diagonal makes it an identity; the offset sits in elements 12 to 14.
	// With y = 1000 a corner at y = 10 ends at 1010.
	QelMatrix4 m{};
	m.M[0] = m.M[5] = m.M[10] = m.M[15] = 1.f;
	m.M[12] = x, m.M[13] = y, m.M[14] = z;
	return m;
}

TEST_F(SelectorFamilies, QueriesKeepToTheCapacityAndPlaceTrianglesInTheWorld)
{
	// Six faces of two triangles each; the expected counts below rest on this.
	ASSERT_EQ(Triangles, 12);
	std::vector<QelTriangle3df> out(20);
	QelMatrix4 lift = translation(0.f, 1000.f, 0.f);
	// Encloses the whole right box, which spans 95 to 105 in x, -10 to 10 in y and -15 to 15 in z.
	// The lifted case still finds all 12 with it, so the query box is matched before the transform
	// moves the output.
	QelAabbox3df aroundRight{{90.f, -50.f, -50.f}, {110.f, 50.f, 50.f}};
	QelAabbox3df farAway{{0.f, 500.f, 0.f}, {1.f, 501.f, 1.f}};
	QelLine3df throughRight{{100.f, 0.f, -500.f}, {100.f, 0.f, 500.f}};
	QelLine3df missing{{0.f, 500.f, -500.f}, {0.f, 500.f, 500.f}};

	struct Case
	{
		const char* name;
		int capacity;
		const QelMatrix4* transform;
		int query; // 0 all, 1 box, 2 line
		const QelAabbox3df* box;
		const QelLine3df* line;
		int expected;
	};
	const Case cases[] = {
		{"all, room for all", 20, nullptr, 0, nullptr, nullptr, 12},
		{"all, room for 5", 5, nullptr, 0, nullptr, nullptr, 5},
		{"all, no room", 0, nullptr, 0, nullptr, nullptr, 0},
		{"all, lifted", 20, &lift, 0, nullptr, nullptr, 12},
		{"box around the node", 20, nullptr, 1, &aroundRight, nullptr, 12},
		{"box around the node, room for 3", 3, nullptr, 1, &aroundRight, nullptr, 3},
		{"box around the node, lifted", 20, &lift, 1, &aroundRight, nullptr, 12},
		{"box elsewhere", 20, nullptr, 1, &farAway, nullptr, 0},
		// The line's box is thin: it meets the two end faces (4 triangles) and misses the rest.
		{"line through the node", 20, nullptr, 2, nullptr, &throughRight, 4},
		{"line through the node, room for 1", 1, &lift, 2, nullptr, &throughRight, 1},
		{"line elsewhere", 20, nullptr, 2, nullptr, &missing, 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		// A value no case expects, so a query that leaves the count unwritten fails.
		int count = -7;
		if (c.query == 0)
			TriangleSelectorGetTriangles(RightSelector, out.data(), c.capacity, &count, c.transform);
		else if (c.query == 1)
			TriangleSelectorGetTrianglesByBox(RightSelector, out.data(), c.capacity, &count, c.box, c.transform);
		else
			TriangleSelectorGetTrianglesByLine(RightSelector, out.data(), c.capacity, &count, c.line, c.transform);
		// Fatal on purpose: count is used next to index into out.
		ASSERT_EQ(count, c.expected);
		if (count == 0)
			continue;
		// Corners are in world space (the node stands at x = 100), then moved by the transform.
		Bounds b = bounds(out, count);
		float lifted = c.transform ? 1000.f : 0.f;
		// Half the box's size either side of its centre: 100 - 5 = 95 and 100 + 5 = 105, with a
		// small tolerance for rounding.
		EXPECT_GE(b.minX, 95.f - 1e-3f);
		EXPECT_LE(b.maxX, 105.f + 1e-3f);
		EXPECT_GE(b.minY, lifted - 10.f - 1e-3f);
		EXPECT_LE(b.maxY, lifted + 10.f + 1e-3f);
		EXPECT_GE(b.minZ, -15.f - 1e-3f);
		EXPECT_LE(b.maxZ, 15.f + 1e-3f);
		// Only the full set must reach the box's edges; 3 or 5 triangles may leave some side
		// untouched, so they are just held within the limits above.
		if (count == 12)
		{
			EXPECT_NEAR(b.minX, 95.f, 1e-3f);
			EXPECT_NEAR(b.maxY, lifted + 10.f, 1e-3f);
			EXPECT_NEAR(b.minZ, -15.f, 1e-3f);
		}
	}
}

TEST_F(SelectorFamilies, APlainSelectorIsItsOnlySelectorAndNamesItsNode)
{
	// A plain selector lists itself at index 0, and an index past the end gives null.
	EXPECT_EQ(TriangleSelectorGetSelectorCount(RightSelector), 1u);
	EXPECT_EQ(TriangleSelectorGetSelector(RightSelector, 0), RightSelector);
	EXPECT_EQ(TriangleSelectorGetSelector(RightSelector, 1), nullptr);
	EXPECT_EQ(TriangleSelectorGetSelectorConst(RightSelector, 0), RightSelector);
	EXPECT_EQ(TriangleSelectorGetSelectorConst(RightSelector, 1), nullptr);
	EXPECT_EQ(TriangleSelectorGetSceneNodeForTriangle(RightSelector, 0), handle(Right));
	EXPECT_EQ(TriangleSelectorGetSceneNodeForTriangle(LeftSelector, 11), handle(Left));

	int marker = 0;
	TriangleSelectorSetUserData(RightSelector, &marker);
	EXPECT_EQ(TriangleSelectorGetUserData(RightSelector), &marker);
	// The user data belongs to one selector, so setting it on the right leaves the left at null.
	EXPECT_EQ(TriangleSelectorGetUserData(LeftSelector), nullptr);
}

TEST_F(SelectorFamilies, AMetaSelectorCombinesSelectorsInTheOrderAdded)
{
	QelMetaTriangleSelector* meta = reinterpret_cast<QelMetaTriangleSelector*>(Manager->createMetaTriangleSelector());
	ASSERT_NE(meta, nullptr);
	// The same object seen through its base handle, with no reference of its own: it must not be
	// used once meta is dropped.
	QelTriangleSelector* asSelector = qelMetaTriangleSelectorAsTriangleSelector(meta);

	MetaTriangleSelectorAddTriangleSelector(meta, RightSelector);
	MetaTriangleSelectorAddTriangleSelector(meta, nullptr); // ignored
	MetaTriangleSelectorAddTriangleSelector(meta, LeftSelector);
	EXPECT_EQ(TriangleSelectorGetTriangleCount(asSelector), 24);
	EXPECT_EQ(TriangleSelectorGetSelectorCount(asSelector), 2u);
	EXPECT_EQ(TriangleSelectorGetSelector(asSelector, 0), RightSelector);
	EXPECT_EQ(TriangleSelectorGetSelector(asSelector, 1), LeftSelector);
	EXPECT_EQ(TriangleSelectorGetSelectorConst(asSelector, 1), LeftSelector);

	// After an all-triangles query, indices past the first selector's share belong to the second.
	std::vector<QelTriangle3df> out(30);
	int count = 0;
	TriangleSelectorGetTriangles(asSelector, out.data(), 30, &count, nullptr);
	ASSERT_EQ(count, 24);
	// Each box has 12 triangles, so 3 falls in the right one's share (0 to 11) and 13 is triangle
	// 1 of the left one's (12 to 23).
	EXPECT_EQ(TriangleSelectorGetSceneNodeForTriangle(asSelector, 3), handle(Right));
	EXPECT_EQ(TriangleSelectorGetSceneNodeForTriangle(asSelector, 13), handle(Left));
	EXPECT_GT(bounds(out, 12).minX, 0.f);
	// Copies from the left node's first triangle on; 18 entries are copied, of which the first 12
	// were written.
	std::vector<QelTriangle3df> second(out.begin() + 12, out.end());
	EXPECT_LT(bounds(second, 12).maxX, 0.f);

	// A line through the left node finds triangles of that node only.
	QelLine3df throughLeft{{-100.f, 0.f, -500.f}, {-100.f, 0.f, 500.f}};
	TriangleSelectorGetTrianglesByLine(asSelector, out.data(), 30, &count, &throughLeft, nullptr);
	ASSERT_EQ(count, 4);
	EXPECT_LT(bounds(out, count).maxX, 0.f);

	// The meta selector holds a reference to each: dropping ours leaves theirs.
	EXPECT_TRUE(MetaTriangleSelectorRemoveTriangleSelector(meta, RightSelector));
	// Already removed by the call above, so there is nothing left to find.
	EXPECT_FALSE(MetaTriangleSelectorRemoveTriangleSelector(meta, RightSelector));
	EXPECT_EQ(TriangleSelectorGetSelectorCount(asSelector), 1u);
	EXPECT_EQ(TriangleSelectorGetSelector(asSelector, 0), LeftSelector);
	// Releases the reference on LeftSelector, as the removal above did for RightSelector, so that
	// TearDown's drops are the last ones.
	MetaTriangleSelectorRemoveAllTriangleSelectors(meta);
	EXPECT_EQ(TriangleSelectorGetTriangleCount(asSelector), 0);
	EXPECT_EQ(TriangleSelectorGetSelectorCount(asSelector), 0u);

	EXPECT_TRUE(MetaTriangleSelectorDrop(&meta));
	EXPECT_EQ(meta, nullptr);
}

TEST_F(SelectorFamilies, AMetaSelectorKeepsItsSelectorsAliveUntilRemoved)
{
	QelMetaTriangleSelector* meta = reinterpret_cast<QelMetaTriangleSelector*>(Manager->createMetaTriangleSelector());
	// Comes with one reference, ours; adding it to the meta selector makes a second.
	QelTriangleSelector* extra = reinterpret_cast<QelTriangleSelector*>(Manager->createTriangleSelector(Mesh, Right));
	MetaTriangleSelectorAddTriangleSelector(meta, extra);
	EXPECT_FALSE(TriangleSelectorDrop(&extra)); // the meta selector still holds it
	// The handle is cleared only when the object goes, as the previous test shows for meta; here
	// it survives and stays set.
	ASSERT_NE(extra, nullptr);
	EXPECT_EQ(TriangleSelectorGetTriangleCount(qelMetaTriangleSelectorAsTriangleSelector(meta)), 12);
	EXPECT_TRUE(TriangleSelectorDrop(reinterpret_cast<QelTriangleSelector**>(&meta)));
}

} // namespace
