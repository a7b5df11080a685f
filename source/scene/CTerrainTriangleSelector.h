// The terrain triangle selector: the terrain's triangles at one level of detail, kept per patch
// so that box and line queries accept or reject whole patches by their boxes.
#ifndef QEL_C_TERRAIN_TRIANGLE_SELECTOR_H_INCLUDED
#define QEL_C_TERRAIN_TRIANGLE_SELECTOR_H_INCLUDED

#include "core/qelArray.h"
#include "scene/ITriangleSelector.h"

namespace qel
{
namespace scene
{

class ITerrainSceneNode;

class CTerrainTriangleSelector : public ITriangleSelector
{
public:
	CTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD);

	//! Re-reads the triangles of every patch at LOD (-1: each patch's current level).
	void rebuildPatches(ITerrainSceneNode* node, s32 LOD);

	s32 getTriangleCount() const override { return TotalTriangles; }
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::matrix4* transform = 0) const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::aabbox3df& box, const core::matrix4* transform = 0) const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::line3df& line, const core::matrix4* transform = 0) const override;
	ISceneNode* getSceneNodeForTriangle(u32 triangleIndex) const override;
	u32 getSelectorCount() const override { return 1; }
	ITriangleSelector* getSelector(u32 index) override { return index == 0 ? this : 0; }
	const ITriangleSelector* getSelector(u32 index) const override { return index == 0 ? this : 0; }

	struct SGeoMipMapTrianglePatch
	{
		core::array<core::triangle3df> Triangles;
		s32 NumTriangles = 0;
		core::aabbox3df Box;
	};

	const core::array<SGeoMipMapTrianglePatch>& getPatches() const { return Patches; }

private:
	//! Copies whole patches that pass the test while they fit.
	template <class Accept>
	void copyPatches(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::matrix4* transform, Accept accept) const;

	ITerrainSceneNode* TerrainNode;
	core::array<SGeoMipMapTrianglePatch> Patches;
	s32 PatchCount;
	s32 TotalTriangles;
};

} // end namespace scene
} // end namespace qel

#endif
