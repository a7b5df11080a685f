// The terrain node: a square height field split into patches whose level of detail follows the
// distance to the active camera.
#ifndef QEL_I_TERRAIN_SCENE_NODE_H_INCLUDED
#define QEL_I_TERRAIN_SCENE_NODE_H_INCLUDED

#include "core/qelArray.h"
#include "scene/ISceneNode.h"
#include "video/SColor.h"

namespace qel
{
namespace io
{
class IReadFile;
}
namespace scene
{
class IMesh;
class IMeshBuffer;
class IDynamicMeshBuffer;

//! Patch sizes in vertices per side.
enum ETerrainPatchSize : s32
{
	TerrainPatch9 = 9,
	TerrainPatch17 = 17,
	TerrainPatch33 = 33,
	TerrainPatch65 = 65,
	TerrainPatch129 = 129
};

//! In the patch operations patchX is the patch row and patchZ the patch column.
class ITerrainSceneNode : public ISceneNode
{
public:
	ITerrainSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1, 1, 1))
		: ISceneNode(parent, mgr, id, position, rotation, scale)
	{
	}

	using ISceneNode::getBoundingBox;
	//! The box of one patch (the whole terrain's box for a patch outside the grid).
	virtual const core::aabbox3df& getBoundingBox(s32 patchX, s32 patchZ) const = 0;
	//! Indices drawn this frame.
	virtual u32 getIndexCount() const = 0;
	//! The untransformed height field (one buffer of two-coordinate vertices).
	virtual IMesh* getMesh() = 0;
	//! The transformed vertices and the index list that is drawn.
	virtual IMeshBuffer* getRenderBuffer() = 0;
	//! Fills buffer with the untransformed vertices and the indices of every patch at LOD.
	virtual void getMeshBufferForLOD(IDynamicMeshBuffer& buffer, s32 LOD = 0) const = 0;
	//! The indices of one patch at LOD (-1: its current level); their number, -1 for coordinates
	//! or a level out of range, -2 for a patch that is not drawn.
	virtual s32 getIndicesForPatch(core::array<u32>& indices, s32 patchX, s32 patchZ, s32 LOD = 0) = 0;
	//! The level of every patch in patch order (-1: not drawn); their number.
	virtual s32 getCurrentLODOfPatches(core::array<s32>& LODs) const = 0;
	virtual void setLODOfPatch(s32 patchX, s32 patchZ, s32 LOD = 0) = 0;
	//! Centre of the transformed terrain.
	virtual const core::vector3df& getTerrainCenter() const = 0;
	//! Height of the surface at world (x, z); the lowest float outside the grid.
	virtual f32 getHeight(f32 x, f32 z) const = 0;
	//! Camera movement (per axis) and turn (degrees) below which the levels are kept.
	virtual void setCameraMovementDelta(f32 delta) = 0;
	virtual void setCameraRotationDelta(f32 delta) = 0;
	//! Rebuilds the node's terrain triangle selector whenever the indices are rebuilt.
	virtual void setDynamicSelectorUpdate(bool bVal) = 0;
	//! Replaces the distance at which a level starts; false for a level out of range.
	virtual bool overrideLODDistance(s32 LOD, f64 newDistance) = 0;
	//! Repeats of the first and second texture layer over the terrain (scale2 0: as the first).
	virtual void scaleTexture(f32 scale = 1.0f, f32 scale2 = 0.0f) = 0;
	//! Builds the terrain from an image; false when it cannot be read.
	virtual bool loadHeightMap(io::IReadFile* file, video::SColor vertexColor = video::SColor(255, 255, 255, 255),
		s32 smoothFactor = 0) = 0;
	//! Builds the terrain from raw samples of bitsPerPixel bits (8, 16, 32; floats need 32);
	//! width 0 takes the square root of the sample count.
	virtual bool loadHeightMapRAW(io::IReadFile* file, s32 bitsPerPixel = 16, bool signedData = false,
		bool floatVals = false, s32 width = 0, video::SColor vertexColor = video::SColor(255, 255, 255, 255),
		s32 smoothFactor = 0) = 0;
};

} // end namespace scene
} // end namespace qel

#endif
