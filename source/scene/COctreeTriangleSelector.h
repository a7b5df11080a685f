// Octree triangle selector: the mesh's triangles sorted into the deepest box cell that holds them
// whole, so box and line queries skip whole cells.
#ifndef QEL_C_OCTREE_TRIANGLE_SELECTOR_H_INCLUDED
#define QEL_C_OCTREE_TRIANGLE_SELECTOR_H_INCLUDED

#include "scene/CTriangleBoxTree.h"
#include "scene/CTriangleSelector.h"

namespace qel
{
namespace scene
{

class COctreeTriangleSelector : public CTriangleSelector
{
public:
	COctreeTriangleSelector(const IMesh* mesh, ISceneNode* node, s32 minimalPolysPerNode);
	~COctreeTriangleSelector() override;

	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::matrix4* transform = 0) const override
	{
		CTriangleSelector::getTriangles(triangles, arraySize, outTriangleCount, transform);
	}
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::aabbox3df& box, const core::matrix4* transform = 0) const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::line3df& line, const core::matrix4* transform = 0) const override;

	//! Number of cells built.
	s32 getCellCount() const { return CellCount; }

	struct SOctreeCell
	{
		SOctreeCell() : Children() {}
		~SOctreeCell()
		{
			for (SOctreeCell* c : Children)
				delete c;
		}
		core::array<core::triangle3df> Triangles;
		SOctreeCell* Children[8];
		core::aabbox3df Box;
	};

	//! The root cell, null when the mesh gave no triangles.
	const SOctreeCell* getRoot() const { return Root; }

private:
	void buildOctree(SOctreeCell* cell, u32 depth);

	SOctreeCell* Root;
	//! For line queries: the cells' triangles in the order the cells are visited, and a box
	//! hierarchy over them, so a query tests the triangles near the line and not whole cells.
	std::vector<const core::triangle3df*> VisitOrder;
	CTriangleBoxTree LineTree;
	s32 CellCount;
	s32 MinimalPolysPerNode;
};

} // end namespace scene
} // end namespace qel

#endif
