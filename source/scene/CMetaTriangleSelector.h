// Meta triangle selector: the triangles of several selectors, asked in the order they were added.
#ifndef QEL_C_META_TRIANGLE_SELECTOR_H_INCLUDED
#define QEL_C_META_TRIANGLE_SELECTOR_H_INCLUDED

#include "core/qelArray.h"
#include "scene/ITriangleSelector.h"

namespace qel
{
namespace scene
{

class CMetaTriangleSelector : public IMetaTriangleSelector
{
public:
	~CMetaTriangleSelector() override { removeAllTriangleSelectors(); }

	s32 getTriangleCount() const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::matrix4* transform = 0) const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::aabbox3df& box, const core::matrix4* transform = 0) const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::line3df& line, const core::matrix4* transform = 0) const override;
	ISceneNode* getSceneNodeForTriangle(u32 triangleIndex) const override;
	u32 getSelectorCount() const override { return TriangleSelectors.size(); }
	ITriangleSelector* getSelector(u32 index) override
	{
		return index < TriangleSelectors.size() ? TriangleSelectors[index] : 0;
	}
	const ITriangleSelector* getSelector(u32 index) const override
	{
		return index < TriangleSelectors.size() ? TriangleSelectors[index] : 0;
	}

	void addTriangleSelector(ITriangleSelector* toAdd) override;
	bool removeTriangleSelector(ITriangleSelector* toRemove) override;
	void removeAllTriangleSelectors() override;

private:
	//! Asks each member in turn with the room left; query(member, out, room, count).
	template <class Q> void gather(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount, Q query) const;

	core::array<ITriangleSelector*> TriangleSelectors;
	//! How many triangles each member wrote in the last query (empty before any), so that an
	//! index into a box or line query's result maps to the member that wrote it.
	mutable core::array<s32> LastCounts;
};

} // end namespace scene
} // end namespace qel

#endif
