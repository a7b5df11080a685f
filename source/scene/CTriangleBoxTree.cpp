// Building the triangle box hierarchy (median splits along the longest side) and walking it.
#include "scene/CTriangleBoxTree.h"
#include <algorithm>

namespace qel
{
namespace scene
{

namespace
{
// Builds a binary tree of boxes over a triangle list and collects the triangles whose boxes a
// segment meets. Building reorders only the key array: each node owns a contiguous range of it,
// and splitting a range leaves both halves contiguous, so a leaf needs no more than a start and a
// count. Querying walks down from node 0, skips subtrees whose box is missed and tests the single
// boxes in the leaves. A query sees the triangles as they were at the last build.
const u32 LeafSize = 4;

core::aabbox3df widenedBoxOf(const core::triangle3df& t)
{
	core::aabbox3df b(t.pointA);
	b.addInternalPoint(t.pointB);
	b.addInternalPoint(t.pointC);
	// Grows with the triangle, while the added 1 keeps the slack above zero for a box of no size.
	// An extent of length 9 gives 0.0001 on each side.
	const f32 slack = 1e-5f * (1.f + (f32)b.getExtent().getLength());
	b.MinEdge -= core::vector3df(slack, slack, slack);
	b.MaxEdge += core::vector3df(slack, slack, slack);
	return b;
}
} // namespace

void CTriangleBoxTree::build(const std::vector<const core::triangle3df*>& triangles)
{
	Nodes.clear();
	const u32 n = (u32)triangles.size();
	if (!n)
		return;
	std::vector<core::aabbox3df> boxes(n);
	std::vector<core::vector3df> centres(n);
	Keys.resize(n);
	for (u32 i = 0; i < n; ++i)
	{
		boxes[i] = widenedBoxOf(*triangles[i]);
		centres[i] = boxes[i].getCenter();
		// A NaN corner would break the ordering the splits sort by.
		for (u32 a = 0; a < 3; ++a)
			if (!(centres[i][a] == centres[i][a]))
				centres[i][a] = 0.f;
		Keys[i] = i;
	}
	struct SRange
	{
		u32 Node, First, Count;
	};
	Nodes.reserve(2 * (n / LeafSize) + 1);
	Nodes.push_back(SNode{core::aabbox3df(), 0, 0});
	std::vector<SRange> todo{{0, 0, n}};
	while (!todo.empty())
	{
		const SRange r = todo.back();
		todo.pop_back();
		core::aabbox3df box = boxes[Keys[r.First]];
		for (u32 i = r.First + 1; i < r.First + r.Count; ++i)
			box.addInternalBox(boxes[Keys[i]]);
		Nodes[r.Node].Box = box;
		if (r.Count <= LeafSize)
		{
			Nodes[r.Node].First = r.First;
			Nodes[r.Node].Count = r.Count;
			continue;
		}
		const core::vector3df e = box.getExtent();
		const u32 axis = e.X >= e.Y ? (e.X >= e.Z ? 0 : 2) : (e.Y >= e.Z ? 1 : 2);
		// At least 5 triangles get here, so neither half is empty: 5 splits into 2 and 3.
		const u32 half = r.Count / 2;
		std::nth_element(Keys.begin() + r.First, Keys.begin() + r.First + half, Keys.begin() + r.First + r.Count,
			[&](u32 a, u32 b) { return centres[a][axis] < centres[b][axis]; });
		const u32 left = (u32)Nodes.size();
		Nodes.push_back(SNode{core::aabbox3df(), 0, 0});
		Nodes.push_back(SNode{core::aabbox3df(), 0, 0});
		// Reached by index again because push_back may have moved the nodes. Count stays 0, which
		// marks this as an inner node.
		Nodes[r.Node].First = left;
		todo.push_back({left, r.First, half});
		todo.push_back({left + 1, r.First + half, r.Count - half});
	}
	Boxes.resize(n);
	for (u32 i = 0; i < n; ++i)
		Boxes[i] = boxes[Keys[i]];
}

void CTriangleBoxTree::query(const core::line3df& line, std::vector<u32>& out) const
{
	if (Nodes.empty())
		return;
	const core::vector3df middle = line.getMiddle();
	const core::vector3df direction = line.getVector().normalize();
	const f32 halfLength = (f32)(line.getLength() * 0.5);
	const size_t start = out.size();
	u32 stack[64];
	u32 top = 0;
	stack[top++] = 0;
	while (top)
	{
		const SNode& node = Nodes[stack[--top]];
		if (!node.Box.intersectsWithLine(middle, direction, halfLength))
			continue;
		if (node.Count)
		{
			for (u32 i = node.First; i < node.First + node.Count; ++i)
				if (Boxes[i].intersectsWithLine(middle, direction, halfLength))
					out.push_back(Keys[i]);
		}
		else
		{
			// Median splits halve every range, so the stack never holds more than 34 entries.
			stack[top++] = node.First + 1;
			stack[top++] = node.First;
		}
	}
	// Sorts only what this call appended; entries already in out stay where they were.
	std::sort(out.begin() + (std::ptrdiff_t)start, out.end());
}

} // end namespace scene
} // end namespace qel
