// Meta triangle selector.
#include "scene/CMetaTriangleSelector.h"

namespace qel
{
namespace scene
{

// Joins several selectors into one that answers as if their triangles formed a single list. The
// three triangle queries share one gathering step, which packs each member's output behind the
// previous one's and notes how many triangles each wrote. Those notes later turn an index into the
// result back into the member that produced it, so such a lookup refers to the latest query.
// Adding or removing a member discards the notes, and the list holds a reference for each entry.
s32 CMetaTriangleSelector::getTriangleCount() const
{
	s32 total = 0;
	for (const ITriangleSelector* s : TriangleSelectors)
		total += s->getTriangleCount();
	return total;
}

template <class Q>
void CMetaTriangleSelector::gather(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount, Q query) const
{
	s32 written = 0;
	LastCounts.setUsed(TriangleSelectors.size());
	for (u32 i = 0; i < TriangleSelectors.size(); ++i)
	{
		s32 n = 0;
		// Once the array is full the remaining members are not asked and count as 0: with room for
		// 10 and members that write 6 and 4, a third gets n = 0.
		if (written < arraySize)
			query(TriangleSelectors[i], triangles + written, arraySize - written, n);
		LastCounts[i] = n;
		written += n;
	}
	outTriangleCount = written;
}

void CMetaTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::matrix4* transform) const
{
	gather(triangles, arraySize, outTriangleCount,
		[&](const ITriangleSelector* s, core::triangle3df* out, s32 room, s32& n) {
			s->getTriangles(out, room, n, transform);
		});
}

void CMetaTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::aabbox3df& box, const core::matrix4* transform) const
{
	gather(triangles, arraySize, outTriangleCount,
		[&](const ITriangleSelector* s, core::triangle3df* out, s32 room, s32& n) {
			s->getTriangles(out, room, n, box, transform);
		});
}

void CMetaTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::line3df& line, const core::matrix4* transform) const
{
	gather(triangles, arraySize, outTriangleCount,
		[&](const ITriangleSelector* s, core::triangle3df* out, s32 room, s32& n) {
			s->getTriangles(out, room, n, line, transform);
		});
}

ISceneNode* CMetaTriangleSelector::getSceneNodeForTriangle(u32 triangleIndex) const
{
	if (TriangleSelectors.empty())
		return 0;
	u64 total = 0;
	// Without counts from a query, the index is taken over the members' full lists instead.
	const bool queried = LastCounts.size() == TriangleSelectors.size();
	for (u32 i = 0; i < TriangleSelectors.size(); ++i)
	{
		const s32 c = queried ? LastCounts[i] : TriangleSelectors[i]->getTriangleCount();
		total += c > 0 ? (u64)c : 0;
		// With counts 6, 0 and 4, index 6 gives totals 6, 6 and 10, so the third member is picked.
		if (total > triangleIndex)
			return TriangleSelectors[i]->getSceneNodeForTriangle(0);
	}
	return TriangleSelectors[0]->getSceneNodeForTriangle(0);
}

void CMetaTriangleSelector::addTriangleSelector(ITriangleSelector* toAdd)
{
	if (!toAdd)
		return;
	toAdd->grab();
	TriangleSelectors.pushBack(toAdd);
	// Counts are matched to members by position, so a changed list makes them useless.
	LastCounts.clear();
}

bool CMetaTriangleSelector::removeTriangleSelector(ITriangleSelector* toRemove)
{
	// Takes out the first match only; a selector added twice needs two calls, each giving back one
	// reference.
	for (u32 i = 0; i < TriangleSelectors.size(); ++i)
		if (TriangleSelectors[i] == toRemove)
		{
			TriangleSelectors[i]->drop();
			TriangleSelectors.erase(i);
			LastCounts.clear();
			return true;
		}
	return false;
}

void CMetaTriangleSelector::removeAllTriangleSelectors()
{
	for (ITriangleSelector* s : TriangleSelectors)
		s->drop();
	TriangleSelectors.clear();
	LastCounts.clear();
}

} // end namespace scene
} // end namespace qel
