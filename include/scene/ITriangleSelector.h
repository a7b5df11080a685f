// Triangle selectors: sources of world-space triangles attached to scene nodes, asked by the
// collision manager for all their triangles or those near a box or a line.
#ifndef QEL_I_TRIANGLE_SELECTOR_H_INCLUDED
#define QEL_I_TRIANGLE_SELECTOR_H_INCLUDED

#include "IReferenceCounted.h"
#include "core/aabbox3d.h"
#include "core/line3d.h"
#include "core/matrix4.h"
#include "core/triangle3d.h"

namespace qel
{
namespace scene
{

class ISceneNode;

//! Every query writes at most arraySize triangles, sets outTriangleCount to the number written,
//! and applies transform (when given) after the node's absolute transformation.
class ITriangleSelector : public virtual IReferenceCounted
{
public:
	//! Number of triangles the all-triangles query can give.
	virtual s32 getTriangleCount() const = 0;
	//! All triangles.
	virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::matrix4* transform = 0) const = 0;
	//! At least the triangles touching the world box.
	virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::aabbox3df& box, const core::matrix4* transform = 0) const = 0;
	//! At least the triangles touching the world line.
	virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::line3df& line, const core::matrix4* transform = 0) const = 0;
	//! The node a triangle of the all-triangles query belongs to, or null.
	virtual ISceneNode* getSceneNodeForTriangle(u32 triangleIndex) const = 0;
	//! Number of selectors this one combines (1 for a plain selector).
	virtual u32 getSelectorCount() const = 0;
	//! The selector at index (this one at 0 for a plain selector), or null.
	virtual ITriangleSelector* getSelector(u32 index) = 0;
	virtual const ITriangleSelector* getSelector(u32 index) const = 0;
};

//! A selector combining others, asked in the order they were added.
class IMetaTriangleSelector : public ITriangleSelector
{
public:
	//! Appends a selector (null ignored) and takes a reference to it.
	virtual void addTriangleSelector(ITriangleSelector* toAdd) = 0;
	//! Drops the first entry equal to the pointer; false when absent.
	virtual bool removeTriangleSelector(ITriangleSelector* toRemove) = 0;
	//! Drops every entry.
	virtual void removeAllTriangleSelectors() = 0;
};

} // end namespace scene
} // end namespace qel

#endif
