// Mesh and box triangle selectors.
#include "scene/CTriangleSelector.h"
#include "scene/IAnimatedMesh.h"
#include "scene/IAnimatedMeshSceneNode.h"
#include "scene/IMesh.h"
#include "scene/IMeshBuffer.h"
#include "scene/ISceneNode.h"
#include <algorithm>

namespace qel
{
namespace scene
{

// Hands out a node's triangles, placed by its absolute transformation, into an array the caller
// provides. Triangles are stored in the node's local space; a query first re-reads them if an
// animated node has moved to another frame, then carries the query box into local space, picks
// triangles there and transforms only those it returns. The line query is reduced to the box
// query. The box selector refills its 12 triangles from the node's bounding box on each query and
// then uses the same copying code.
CTriangleSelector::CTriangleSelector(ISceneNode* node)
	: Node(node), Box(0, 0, 0, 0, 0, 0), AnimatedMeshNode(0), LastFrame(0)
{
}

// Copies the triangles once. With AnimatedMeshNode at 0, refresh() returns at once, so later
// changes to the mesh show up only after another call to buildFromMesh().
CTriangleSelector::CTriangleSelector(const IMesh* mesh, ISceneNode* node)
	: Node(node), Box(0, 0, 0, 0, 0, 0), AnimatedMeshNode(0), LastFrame(0)
{
	buildFromMesh(mesh);
}

CTriangleSelector::CTriangleSelector(const core::aabbox3df& box, ISceneNode* node)
	: Node(node), Box(box), AnimatedMeshNode(0), LastFrame(0)
{
}

CTriangleSelector::CTriangleSelector(IAnimatedMeshSceneNode* node)
	: Node(node), Box(0, 0, 0, 0, 0, 0), AnimatedMeshNode(node), LastFrame(0)
{
	if (!node || !node->getMesh())
		return;
	// Recorded before the build so that the first query on the same frame does not read the mesh a
	// second time.
	LastFrame = (s32)node->getFrameNr();
	if (const IMesh* frame = node->getMesh()->getMesh(LastFrame, 255, -1, -1))
		buildFromMesh(frame);
}

namespace
{
//! Calls f(triangle) for each indexed triangle of the mesh, in buffer order, until f is false.
template <class F> void forEachMeshTriangle(const IMesh* mesh, F f)
{
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const IMeshBuffer* buf = mesh->getMeshBuffer(b);
		if (!buf)
			continue;
		const u16* idx = buf->getIndices();
		const u32 count = buf->getIndexCount();
		if (!idx)
			continue;
		// Written as j + 2 < count because count is unsigned and count - 2 would wrap for 0 or 1.
		// Leftover indices are ignored: 7 indices give the triangles starting at 0 and 3.
		for (u32 j = 0; j + 2 < count; j += 3)
			if (!f(core::triangle3df(buf->getPosition(idx[j]), buf->getPosition(idx[j + 1]),
					buf->getPosition(idx[j + 2]))))
				return;
	}
}

void growBox(core::aabbox3df& box, const core::triangle3df& t)
{
	box.addInternalPoint(t.pointA);
	box.addInternalPoint(t.pointB);
	box.addInternalPoint(t.pointC);
}
} // namespace

void CTriangleSelector::buildFromMesh(const IMesh* mesh)
{
	Triangles.clear();
	// Starts as a point at the origin and only grows, so a mesh spanning 5 to 6 on an axis gets a
	// box from 0 to 6. That is looser than needed but cannot reject a triangle wrongly.
	Box.reset(0, 0, 0);
	if (!mesh)
		return;
	u32 total = 0;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		if (const IMeshBuffer* buf = mesh->getMeshBuffer(b))
			total += buf->getIndexCount();
	// An upper estimate, since each buffer rounds down by itself: 7 and 8 indices reserve room for
	// 5 triangles but yield 4.
	Triangles.reallocate(total / 3);
	forEachMeshTriangle(mesh, [this](const core::triangle3df& t) {
		Triangles.pushBack(t);
		growBox(Box, t);
		return true;
	});
}

void CTriangleSelector::refreshFromMesh(const IMesh* mesh)
{
	if (!mesh)
		return;
	Box.reset(0, 0, 0);
	u32 n = 0;
	forEachMeshTriangle(mesh, [this, &n](const core::triangle3df& t) {
		// Stops at the stored count, so the array never grows and getTriangleCount() stays the
		// same from frame to frame.
		if (n >= Triangles.size())
			return false;
		Triangles[n++] = t;
		growBox(Box, t);
		return true;
	});
}

void CTriangleSelector::refresh() const
{
	if (!AnimatedMeshNode)
		return;
	const s32 f = (s32)AnimatedMeshNode->getFrameNr();
	// Frame numbers are compared as whole numbers, so moving from 3.2 to 3.9 does not re-read the
	// mesh.
	if (f == LastFrame)
		return;
	LastFrame = f;
	if (IAnimatedMesh* am = AnimatedMeshNode->getMesh())
		if (const IMesh* frame = am->getMesh(f, 255, -1, -1))
			const_cast<CTriangleSelector*>(this)->refreshFromMesh(frame);
}

core::matrix4 CTriangleSelector::placement(const core::matrix4* transform) const
{
	core::matrix4 m = transform ? *transform : core::matrix4();
	if (Node)
		m *= Node->getAbsoluteTransformation();
	return m;
}

core::aabbox3df CTriangleSelector::localBox(const core::aabbox3df& box) const
{
	core::aabbox3df local = box;
	if (Node)
	{
		core::matrix4 inv;
		// If the transformation has no inverse, as with a zero scale, the box is used as it was
		// given.
		if (Node->getAbsoluteTransformation().getInverse(inv))
			inv.transformBoxEx(local);
	}
	return local;
}

namespace
{
// Places triangles by a matrix; the exact identity, the common case of a node at the origin,
// copies them.
bool exactIdentity(const core::matrix4& m)
{
	// Elements 0, 5, 10 and 15 form the diagonal and must be exactly 1, the others exactly 0;
	// there is no tolerance.
	for (u32 i = 0; i < 16; ++i)
		if (m[i] != ((i % 5 == 0) ? 1.f : 0.f))
			return false;
	return true;
}

// The same answer as triangle3df::isTotalOutsideBox with the tests taken axis by axis, both
// sides of one axis first: in a mesh's scan the first axis decides most triangles, and its
// outcome runs in long predictable stretches.
inline bool outsideBox(const core::triangle3df& t, const core::aabbox3df& b)
{
	for (u32 a = 0; a < 3; ++a)
	{
		const f32 lo = b.MinEdge[a], hi = b.MaxEdge[a];
		// The comparisons are strict, so a triangle that just touches the box is kept. One that
		// passes close to a corner without entering can be kept too.
		if ((t.pointA[a] < lo && t.pointB[a] < lo && t.pointC[a] < lo) ||
			(t.pointA[a] > hi && t.pointB[a] > hi && t.pointC[a] > hi))
			return true;
	}
	return false;
}

struct SPlacer
{
	explicit SPlacer(const core::matrix4& m) : M(m), Identity(exactIdentity(m)) {}
	core::triangle3df operator()(const core::triangle3df& t) const
	{
		if (Identity)
			return t;
		core::triangle3df out;
		M.transformVect(out.pointA, t.pointA);
		M.transformVect(out.pointB, t.pointB);
		M.transformVect(out.pointC, t.pointC);
		return out;
	}
	// Held by value because callers pass in the temporary that placement() returns.
	const core::matrix4 M;
	const bool Identity;
};
} // namespace

void CTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::matrix4* transform) const
{
	refresh();
	// A negative arraySize counts as 0, and an array that is too small gets the first triangles: 5
	// places for 12 triangles return 5.
	const s32 n = std::max(0, std::min(arraySize, (s32)Triangles.size()));
	const SPlacer place(placement(transform));
	for (s32 i = 0; i < n; ++i)
		triangles[i] = place(Triangles[i]);
	outTriangleCount = n;
}

void CTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::aabbox3df& box, const core::matrix4* transform) const
{
	// Has to come before the test against Box, since a new frame rewrites both Box and the
	// triangles.
	refresh();
	outTriangleCount = 0;
	// Undoes only the node's own transformation. The transform argument changes where the returned
	// triangles lie, not which ones are chosen.
	const core::aabbox3df local = localBox(box);
	if (!local.intersectsWithBox(Box))
		return;
	// The loops below store a triangle before they check the bound, so a size of 0 must not reach
	// them.
	if (arraySize <= 0)
		return;
	const SPlacer place(placement(transform));
	s32 n = 0;
	// most triangles miss the box: the loop is bound by the triangles, the output bound is
	// checked only when one is kept
	const core::triangle3df* t = Triangles.pointer();
	const core::triangle3df* const end = t + Triangles.size();
	if (place.Identity)
	{
		for (; t != end; ++t)
			if (!outsideBox(*t, local))
			{
				triangles[n] = *t;
				if (++n == arraySize)
					break;
			}
	}
	else
	{
		for (; t != end; ++t)
			if (!outsideBox(*t, local))
			{
				triangles[n] = place(*t);
				if (++n == arraySize)
					break;
			}
	}
	outTriangleCount = n;
}

void CTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::line3df& line, const core::matrix4* transform) const
{
	// The box around the segment stands in for it, so a diagonal line also returns triangles that
	// lie well away from it. Callers still have to test for a real hit.
	core::aabbox3df box(line.start);
	box.addInternalPoint(line.end);
	getTriangles(triangles, arraySize, outTriangleCount, box, transform);
}

// ---- box selector ----

CTriangleBBSelector::CTriangleBBSelector(ISceneNode* node) : CTriangleSelector(node)
{
	// Makes the 12 places that getTriangles() later writes by index, and lets getTriangleCount()
	// answer 12 before any query.
	Triangles.setUsed(12);
}

void CTriangleBBSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::matrix4* transform) const
{
	outTriangleCount = 0;
	if (!Node)
		return;
	core::vector3df c[8];
	Node->getBoundingBox().getEdges(c);
	static const u8 corners[12][3] = {{3, 0, 2}, {3, 1, 0}, {3, 2, 7}, {7, 2, 6}, {7, 6, 4}, {5, 7, 4},
		{5, 4, 0}, {5, 0, 1}, {1, 3, 7}, {1, 7, 5}, {0, 6, 2}, {0, 4, 6}};
	// Done on each call, so a change of the node's box is picked up without refresh(). It writes
	// to the stored triangles from a const method, which works because the array is mutable.
	for (u32 i = 0; i < 12; ++i)
		Triangles[i].set(c[corners[i][0]], c[corners[i][1]], c[corners[i][2]]);
	// The qualified name calls the base version; a plain call would come back to this override and
	// never end.
	CTriangleSelector::getTriangles(triangles, arraySize, outTriangleCount, transform);
}

// Goes to the full list because the base version would test against Box, which stays at zero size
// in this class.
void CTriangleBBSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::aabbox3df&, const core::matrix4* transform) const
{
	getTriangles(triangles, arraySize, outTriangleCount, transform);
}

// Skips the base's step from line to box, as the answer does not depend on the line.
void CTriangleBBSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::line3df&, const core::matrix4* transform) const
{
	getTriangles(triangles, arraySize, outTriangleCount, transform);
}

} // end namespace scene
} // end namespace qel
