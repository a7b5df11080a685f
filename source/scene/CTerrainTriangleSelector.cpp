// The terrain triangle selector.
#include "scene/CTerrainTriangleSelector.h"
#include "scene/CTerrainSceneNode.h"
#include "scene/IMeshBuffer.h"

namespace qel
{
namespace scene
{

// Keeps a snapshot of a terrain's triangles, grouped by patch, and answers collision queries by
// copying out whole patches. rebuildPatches fills the snapshot from the terrain's render buffer,
// so it has to be called again after the terrain's vertices or levels change. The three
// getTriangles overloads share copyPatches and differ only in the test they put to a patch. A
// query is coarse: the triangles of an accepted patch are not tested one by one against the box or
// line.
CTerrainTriangleSelector::CTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD)
	: TerrainNode(node), PatchCount(0), TotalTriangles(0)
{
	setDebugName("CTerrainTriangleSelector");
	rebuildPatches(node, LOD);
}

void CTerrainTriangleSelector::rebuildPatches(ITerrainSceneNode* node, s32 LOD)
{
	// Cleared before the cast, so a node that is not a CTerrainSceneNode leaves an empty selector
	// instead of stale triangles.
	Patches.clear();
	PatchCount = 0;
	TotalTriangles = 0;
	CTerrainSceneNode* terrain = dynamic_cast<CTerrainSceneNode*>(node);
	if (!terrain)
		return;
	IMeshBuffer* rb = terrain->getRenderBuffer();
	const u32 vertexCount = rb->getVertexCount();
	const s32 n = terrain->getPatchesPerSide();
	PatchCount = n * n;
	Patches.setUsed((u32)PatchCount);
	core::array<u32> indices;
	for (s32 x = 0; x < n; ++x)
		for (s32 z = 0; z < n; ++z)
		{
			SGeoMipMapTrianglePatch& patch = Patches[(u32)(x * n + z)];
			patch = SGeoMipMapTrianglePatch();
			patch.Box = terrain->getBoundingBox(x, z);
			const s32 count = terrain->getIndicesForPatch(indices, x, z, LOD);
			for (s32 k = 0; k + 2 < count; k += 3)
			{
				const u32 a = indices[(u32)k], b = indices[(u32)k + 1], c = indices[(u32)k + 2];
				// A triangle with an index outside the render buffer is left out, and NumTriangles
				// counts just the stored ones, which keeps copyPatches' room test exact.
				if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
					continue;
				patch.Triangles.pushBack(core::triangle3df(rb->getPosition(a), rb->getPosition(b), rb->getPosition(c)));
				++patch.NumTriangles;
			}
			TotalTriangles += patch.NumTriangles;
		}
}

template <class Accept>
void CTerrainTriangleSelector::copyPatches(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::matrix4* transform, Accept accept) const
{
	const s32 room = core::min_(arraySize, TotalTriangles);
	s32 written = 0;
	if (triangles)
		for (const SGeoMipMapTrianglePatch& patch : Patches)
		{
			// A patch that no longer fits is skipped whole, but the walk goes on, so a later,
			// smaller one may still fit. With room for 100 and patches of 60, 50 and 30 triangles,
			// the first and third are copied and 90 is reported.
			if (written + patch.NumTriangles > room || !accept(patch))
				continue;
			for (const core::triangle3df& t : patch.Triangles)
			{
				core::triangle3df& out = triangles[written++];
				out = t;
				if (transform)
				{
					transform->transformVect(out.pointA);
					transform->transformVect(out.pointB);
					transform->transformVect(out.pointC);
				}
			}
		}
	outTriangleCount = written;
}

void CTerrainTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::matrix4* transform) const
{
	copyPatches(triangles, arraySize, outTriangleCount, transform, [](const SGeoMipMapTrianglePatch&) { return true; });
}

void CTerrainTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::aabbox3df& box, const core::matrix4* transform) const
{
	// The box is compared with the patch boxes as stored; the transform is applied to the copied
	// triangles alone.
	copyPatches(triangles, arraySize, outTriangleCount, transform,
		[&](const SGeoMipMapTrianglePatch& p) { return p.Box.intersectsWithBox(box); });
}

void CTerrainTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::line3df& line, const core::matrix4* transform) const
{
	copyPatches(triangles, arraySize, outTriangleCount, transform,
		[&](const SGeoMipMapTrianglePatch& p) { return p.Box.intersectsWithLine(line); });
}

ISceneNode* CTerrainTriangleSelector::getSceneNodeForTriangle(u32) const
{
	return TerrainNode;
}

} // end namespace scene
} // end namespace qel
