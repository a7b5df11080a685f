// A bounding-box hierarchy over triangles' boxes, for line queries that must not miss a
// triangle: each box is widened a little, so rounding never drops a triangle a segment touches.
// The hierarchy answers the numbers (keys) given with the triangles, in ascending order.
#ifndef QEL_C_TRIANGLE_BOX_TREE_H_INCLUDED
#define QEL_C_TRIANGLE_BOX_TREE_H_INCLUDED

#include "core/aabbox3d.h"
#include "core/line3d.h"
#include "core/triangle3d.h"
#include <vector>

namespace qel
{
namespace scene
{

class CTriangleBoxTree
{
public:
	//! Builds the hierarchy over triangles[i], answered as key i.
	void build(const std::vector<const core::triangle3df*>& triangles);

	//! The keys of the triangles whose box the segment meets, ascending, appended to out.
	void query(const core::line3df& line, std::vector<u32>& out) const;

	bool empty() const { return Nodes.empty(); }

private:
	// A leaf (Count > 0) holds Boxes/Keys[First .. First + Count); an inner node's two children
	// stand side by side at First and First + 1.
	struct SNode
	{
		core::aabbox3df Box;
		u32 First;
		u32 Count;
	};
	std::vector<SNode> Nodes;
	std::vector<core::aabbox3df> Boxes; // in leaf order
	std::vector<u32> Keys;              // in leaf order
};

} // end namespace scene
} // end namespace qel

#endif
