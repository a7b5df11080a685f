// Stencil shadow volumes of the parent's mesh: silhouette edges seen from each shadow-casting
// light, extruded away from it, with caps for the depth-fail method.
#ifndef QEL_C_SHADOW_VOLUME_SCENE_NODE_H_INCLUDED
#define QEL_C_SHADOW_VOLUME_SCENE_NODE_H_INCLUDED

#include "core/qelArray.h"
#include "scene/IShadowVolumeSceneNode.h"

namespace qel
{
namespace scene
{

class CShadowVolumeSceneNode : public IShadowVolumeSceneNode
{
public:
	CShadowVolumeSceneNode(const IMesh* shadowMesh, ISceneNode* parent, ISceneManager* mgr, s32 id,
		bool zfailmethod = true, f32 infinity = 1000.0f);
	~CShadowVolumeSceneNode() override;

	void setShadowMesh(const IMesh* mesh) override;
	void updateShadowVolumes() override;
	//! Registers for the shadow pass.
	void OnRegisterSceneNode() override;
	//! Draws this frame's volumes into the stencil buffer.
	void render() override;
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESceneNodeType getType() const override { return SceneNodeShadowVolume; }
	//! A shadow of the same mesh and method under the new parent.
	ISceneNode* clone(ISceneNode* newParent = 0, ISceneManager* newManager = 0) override;

	//! Replaces a node's shadow child (kept in slot) with a new one; null without a driver with
	//! a stencil buffer. The node kinds with a shadow share this.
	static IShadowVolumeSceneNode* replaceShadow(ISceneNode* node, IShadowVolumeSceneNode*& slot,
		const IMesh* shadowMesh, s32 id, bool zfailmethod, f32 infinity);

	//! The first shadow child of a node, or null: a clone's own copy of the original's shadow.
	static IShadowVolumeSceneNode* findShadowChild(ISceneNode* node);

	//! The volumes built by the last update (triangle lists in the parent's space).
	u32 getShadowVolumeCount() const { return ShadowVolumesUsed; }
	const core::array<core::vector3df>& getShadowVolume(u32 i) const { return ShadowVolumes[i]; }
	//! Silhouette edges of the last volume built, as index pairs into the mesh's positions.
	u32 getEdgeCount() const { return Edges.size() / 2; }

private:
	typedef core::array<core::vector3df> SShadowVolume;

	//! Builds one volume for a light at light (a position, or the direction of a directional
	//! light's rays), both in the parent's space.
	void createShadowVolume(const core::vector3df& light, bool directional);
	//! Finds, for each triangle edge, the neighbour that shares its end positions.
	void calculateAdjacency();

	const IMesh* ShadowMesh;
	core::aabbox3df Box;
	core::array<SShadowVolume> ShadowVolumes;
	core::array<core::aabbox3df> ShadowBBox;
	core::array<core::vector3df> Vertices;
	// 32-bit so that meshes of several full 16-bit buffers never wrap.
	core::array<u32> Indices;
	core::array<u32> Adjacency;
	core::array<u32> Edges;
	core::array<bool> FaceData;
	s32 IndexCount;
	s32 VertexCount;
	s32 ShadowVolumesUsed;
	f32 Infinity;
	bool UseZFailMethod;
	//! Set when the mesh changes, so that a mesh with the same counts gets its own adjacency.
	bool AdjacencyDirty;
	//! Whether the volumes were built since the last render: a parent that was culled does not
	//! render, yet its shadow may still be in view.
	bool UpdatedThisFrame;
};

} // end namespace scene
} // end namespace qel

#endif
