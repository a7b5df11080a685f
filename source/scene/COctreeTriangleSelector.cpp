// Octree triangle selector: building the cells and the cell-skipping queries.
#include "scene/COctreeTriangleSelector.h"
#include "os/qelClock.h"
#include "os/qelLog.h"
#include "scene/ISceneNode.h"
#include <charconv>
#include <string>
#include <vector>

namespace qel
{
namespace scene
{

namespace
{
// Coincident triangles can keep a cell's box from shrinking; the cap ends the split anyway.
const u32 MaxOctreeDepth = 64;

std::string number(u64 v)
{
	char buf[24];
	// to_chars writes no terminator, so the length comes from r.ptr; 24 characters hold the 20
	// digits of the largest u64.
	const std::to_chars_result r = std::to_chars(buf, buf + sizeof(buf), v);
	return std::string(buf, r.ptr);
}
} // namespace

COctreeTriangleSelector::COctreeTriangleSelector(const IMesh* mesh, ISceneNode* node, s32 minimalPolysPerNode)
	: CTriangleSelector(mesh, node), Root(0), CellCount(0), MinimalPolysPerNode(minimalPolysPerNode)
{
	if (Triangles.empty())
		return;
	const u32 start = os::Clock::getRealTime();
	Root = new SOctreeCell();
	Root->Triangles = Triangles;
	buildOctree(Root, 0);
	// Cells in visiting order: a cell, then its children 0 to 7, depth first.
	std::vector<const SOctreeCell*> cells{Root};
	while (!cells.empty())
	{
		const SOctreeCell* cell = cells.back();
		cells.pop_back();
		for (const core::triangle3df& t : cell->Triangles)
			VisitOrder.push_back(&t);
		for (u32 k = 8; k-- > 0;)
			if (cell->Children[k])
				cells.push_back(cell->Children[k]);
	}
	LineTree.build(VisitOrder);
	const u32 elapsed = os::Clock::getRealTime() - start;
	const std::string text = "Needed " + number(elapsed) + "ms to create OctreeTriangleSelector.(" +
		number((u64)CellCount) + " nodes, " + number(Triangles.size()) + " polys)";
	os::log(text.c_str(), LOG_INFORMATION);
}

COctreeTriangleSelector::~COctreeTriangleSelector()
{
	delete Root;
}

// Fits the cell's box to its triangles, then offers them to the eight octants in turn. A triangle
// goes to the first octant that holds it whole, and those that fit in none stay in this cell. Each
// child repeats this with a box fitted to its own triangles, which can be smaller than the octant.
void COctreeTriangleSelector::buildOctree(SOctreeCell* cell, u32 depth)
{
	++CellCount;
	cell->Box.reset(cell->Triangles[0].pointA);
	for (const core::triangle3df& t : cell->Triangles)
	{
		cell->Box.addInternalPoint(t.pointA);
		cell->Box.addInternalPoint(t.pointB);
		cell->Box.addInternalPoint(t.pointC);
	}
	const core::vector3df e = cell->Box.getExtent();
	// One side above the limit is enough to go on, so flat boxes still split. NaN sides fail the
	// comparison and count as no extent.
	const bool empty = !(e.X > 0.000001f || e.Y > 0.000001f || e.Z > 0.000001f);
	if (empty || (s32)cell->Triangles.size() <= MinimalPolysPerNode || depth >= MaxOctreeDepth)
		return;
	const core::vector3df centre = cell->Box.getCenter();
	core::vector3df corners[8];
	cell->Box.getEdges(corners);
	for (u32 k = 0; k < 8; ++k)
	{
		core::aabbox3df childBox(centre);
		childBox.addInternalPoint(corners[k]);
		SOctreeCell* child = new SOctreeCell();
		core::array<core::triangle3df> kept;
		for (const core::triangle3df& t : cell->Triangles)
			(t.isTotalInsideBox(childBox) ? child->Triangles : kept).pushBack(t);
		// Only what is left goes on to the next octant, so no triangle ends up in two children.
		cell->Triangles = kept;
		if (child->Triangles.empty())
			delete child;
		else
		{
			cell->Children[k] = child;
			buildOctree(child, depth + 1);
		}
	}
}

namespace
{
using Cell = COctreeTriangleSelector::SOctreeCell;

// Shared state of one traversal: the output array, its room, the placement.
struct SOctreeQuery
{
	core::triangle3df* Out;
	s32 Size;
	s32 Count;
	core::matrix4 M;
	bool Identity;

	bool full() const { return Count >= Size; }
	void put(const core::triangle3df& t)
	{
		core::triangle3df& o = Out[Count++];
		if (Identity)
			o = t;
		else
		{
			M.transformVect(o.pointA, t.pointA);
			M.transformVect(o.pointB, t.pointB);
			M.transformVect(o.pointC, t.pointC);
		}
	}
};

// Visits a cell when accept(box) holds; perTriangle(t) decides each triangle. False once full.
template <class A, class P> bool visit(const Cell* cell, SOctreeQuery& q, const A& accept, const P& perTriangle)
{
	// Returning true skips this cell's whole subtree but lets the caller go on with its siblings.
	if (!accept(cell->Box))
		return true;
	for (const core::triangle3df& t : cell->Triangles)
	{
		if (q.full())
			return false;
		if (perTriangle(t))
			q.put(t);
	}
	for (const Cell* child : cell->Children)
		if (child && !visit(child, q, accept, perTriangle))
			return false;
	// Also false when the last triangle exactly filled the array, so the callers up the recursion
	// stop without entering another cell.
	return !q.full();
}
} // namespace

void COctreeTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::aabbox3df& box, const core::matrix4* transform) const
{
	outTriangleCount = 0;
	if (!Root || arraySize <= 0)
		return;
	const core::aabbox3df local = localBox(box);
	SOctreeQuery q{triangles, arraySize, 0, placement(transform), false};
	// The cell test discards whole branches; the triangle test then drops those in accepted cells
	// that lie wholly outside the box.
	visit(Root, q, [&](const core::aabbox3df& b) { return local.intersectsWithBox(b); },
		[&](const core::triangle3df& t) { return !t.isTotalOutsideBox(local); });
	outTriangleCount = q.Count;
}

void COctreeTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::line3df& line, const core::matrix4* transform) const
{
	outTriangleCount = 0;
	if (!Root || arraySize <= 0)
		return;
	core::line3df local = line;
	if (Node)
	{
		core::matrix4 inv;
		if (Node->getAbsoluteTransformation().getInverse(inv))
		{
			inv.transformVect(local.start);
			inv.transformVect(local.end);
		}
	}
	const core::matrix4 m = placement(transform);
	SOctreeQuery q{triangles, arraySize, 0, m, m.isIdentity()};
	// The triangles whose box the line meets, in the cells' visiting order: what visiting the
	// cells the line meets gives, without the triangles there that lie far from the line.
	std::vector<u32> found;
	LineTree.query(local, found);
	for (u32 key : found)
	{
		if (q.full())
			break;
		q.put(*VisitOrder[key]);
	}
	outTriangleCount = q.Count;
}

} // end namespace scene
} // end namespace qel
