// The terrain node: a square height field whose vertices carry the node's transformation, split
// into patches whose level of detail follows the camera; one index list is rebuilt when the
// camera has moved, turned or zoomed enough.
//
// Sections of CTerrainSceneNode.cpp: construction, loading (image, raw samples, the shared
// vertex building, smoothing, normals), transformation and patch boxes, levels and indices,
// drawing, queries, attributes and cloning.
#ifndef QEL_C_TERRAIN_SCENE_NODE_H_INCLUDED
#define QEL_C_TERRAIN_SCENE_NODE_H_INCLUDED

#include "scene/CDynamicMeshBuffer.h"
#include "scene/ITerrainSceneNode.h"
#include "scene/SMesh.h"

namespace qel
{
namespace io
{
class IFileSystem;
}
namespace scene
{

class CTerrainSceneNode : public ITerrainSceneNode
{
public:
	//! Height fields with more vertices per side than this are refused.
	static constexpr s32 MaxSize = 4097;

	CTerrainSceneNode(ISceneNode* parent, ISceneManager* mgr, io::IFileSystem* fs, s32 id, s32 maxLOD = 5,
		ETerrainPatchSize patchSize = TerrainPatch17, const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1, 1, 1));
	~CTerrainSceneNode() override;

	// ISceneNode
	void OnRegisterSceneNode() override;
	void render() override;
	const core::aabbox3df& getBoundingBox() const override { return Grid.Box; }
	video::SMaterial& getMaterial(u32 i) override;
	u32 getMaterialCount() const override { return Mesh->getMeshBufferCount(); }
	void setScale(const core::vector3df& scale) override;
	void setRotation(const core::vector3df& rotation) override;
	void setPosition(const core::vector3df& newpos) override;
	ESceneNodeType getType() const override { return SceneNodeTerrain; }
	ISceneNode* clone(ISceneNode* newParent = 0, ISceneManager* newManager = 0) override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	// ITerrainSceneNode
	const core::aabbox3df& getBoundingBox(s32 patchX, s32 patchZ) const override;
	u32 getIndexCount() const override { return IndexCount; }
	IMesh* getMesh() override { return Mesh; }
	IMeshBuffer* getRenderBuffer() override { return RenderBuffer; }
	void getMeshBufferForLOD(IDynamicMeshBuffer& buffer, s32 LOD = 0) const override;
	s32 getIndicesForPatch(core::array<u32>& indices, s32 patchX, s32 patchZ, s32 LOD = 0) override;
	s32 getCurrentLODOfPatches(core::array<s32>& LODs) const override;
	void setLODOfPatch(s32 patchX, s32 patchZ, s32 LOD = 0) override;
	const core::vector3df& getTerrainCenter() const override { return Grid.Center; }
	f32 getHeight(f32 x, f32 z) const override;
	void setCameraMovementDelta(f32 delta) override { CameraMovementDelta = delta; }
	void setCameraRotationDelta(f32 delta) override { CameraRotationDelta = delta; }
	void setDynamicSelectorUpdate(bool bVal) override { DynamicSelectorUpdate = bVal; }
	bool overrideLODDistance(s32 LOD, f64 newDistance) override;
	void scaleTexture(f32 scale = 1.0f, f32 scale2 = 0.0f) override;
	bool loadHeightMap(io::IReadFile* file, video::SColor vertexColor = video::SColor(255, 255, 255, 255),
		s32 smoothFactor = 0) override;
	bool loadHeightMapRAW(io::IReadFile* file, s32 bitsPerPixel = 16, bool signedData = false,
		bool floatVals = false, s32 width = 0, video::SColor vertexColor = video::SColor(255, 255, 255, 255),
		s32 smoothFactor = 0) override;

	//! Centre of the rotation; the terrain's centre until set here.
	void setPivot(const core::vector3df& pivot);
	//! Chooses levels and rebuilds the indices when the camera moved beyond the deltas.
	void updateIfCameraMoved();
	//! Gives each patch in the camera's view box its level by distance, -1 to the others.
	void chooseLevels();
	//! Rebuilds the drawn index list from the patches' levels.
	void buildIndices();

	//! Squared distance at which each level starts.
	const core::array<f64>& getLODDistancesSq() const { return Grid.LODDistanceSq; }
	s32 getMaxLOD() const { return Grid.MaxLOD; }
	s32 getPatchesPerSide() const { return Grid.PatchesPerSide; }
	s32 getSize() const { return Grid.Size; }
	f32 getTextureScale1() const { return TextureScale1; }
	f32 getTextureScale2() const { return TextureScale2; }
	const io::path& getHeightmapName() const { return HeightmapName; }

	struct STerrainPatch
	{
		STerrainPatch* Top = 0;
		STerrainPatch* Bottom = 0;
		STerrainPatch* Right = 0;
		STerrainPatch* Left = 0;
		s32 LOD = -1;
		core::aabbox3df Box;
		core::vector3df Center;
	};

private:
	struct SGrid
	{
		core::array<STerrainPatch> Patches;
		s32 Size = 0;
		core::vector3df Position;
		core::vector3df Rotation;
		core::vector3df RotationPivot;
		core::vector3df Scale;
		core::vector3df Center;
		s32 PatchSize = 0;
		s32 CellsPerPatch = 0;
		s32 PatchesPerSide = 0;
		s32 MaxLOD = 0;
		core::aabbox3df Box;
		core::array<f64> LODDistanceSq;
	};

	//! Steps shared by both loaders: level count, the new buffer and its index size.
	CDynamicMeshBuffer* startBuffer(s32 size);
	//! Appends the vertex of row r, column c.
	void appendVertex(CDynamicMeshBuffer* mb, s32 r, s32 c, f32 height, video::SColor color) const;
	//! Smoothing, normals, the render copy, levels, patches, transform and indices.
	void finishLoad(CDynamicMeshBuffer* mb, s32 smoothFactor, u32 startTime);
	void smooth(IVertexBuffer& vb, s32 passes) const;
	void computeNormals(IVertexBuffer& vb) const;
	void computeLevelDistances();
	void allocatePatches();
	void computePatchBounds();
	void applyTransform();
	//! Index of the vertex at (u, v) of a patch, snapped against coarser neighbours.
	s32 patchVertexIndex(const STerrainPatch& patch, s32 i, s32 j, s32 u, s32 v) const;
	//! The quad walk of one patch at level lod, six indices per quad through out(index).
	template <class Out>
	void walkPatch(s32 i, s32 j, s32 lod, Out out) const;
	//! Clears the height field (a failed load keeps no partial data).
	void clearGrid();

	SGrid Grid;
	SMesh* Mesh;
	CDynamicMeshBuffer* RenderBuffer;
	u32 IndexCount;
	bool DynamicSelectorUpdate;
	bool DistancesOverridden;
	bool PivotIsCentre;
	bool RecalculateNow;
	core::vector3df LastCameraPosition;
	core::vector3df LastCameraRotation;
	core::vector3df LastCameraUp;
	f32 LastCameraFOV;
	f32 CameraMovementDelta;
	f32 CameraRotationDelta;
	f32 CameraFOVDelta;
	f32 TextureScale1;
	f32 TextureScale2;
	s32 SmoothFactor;
	io::path HeightmapName;
	io::IFileSystem* FileSystem;
};

} // end namespace scene
} // end namespace qel

#endif
