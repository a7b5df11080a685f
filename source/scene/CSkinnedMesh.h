// The skinned mesh: joints, key frames, weights and software skinning.
#ifndef QEL_C_SKINNED_MESH_H_INCLUDED
#define QEL_C_SKINNED_MESH_H_INCLUDED

#include "scene/ISkinnedMesh.h"

namespace qel
{
namespace scene
{
class IAnimatedMeshSceneNode;
class IBoneSceneNode;
class ISceneManager;

class CSkinnedMesh : public ISkinnedMesh
{
public:
	CSkinnedMesh();
	~CSkinnedMesh() override;

	//! floor of the last key frame.
	u32 getFrameCount() const override;
	f32 getAnimationSpeed() const override { return FramesPerSecond; }
	void setAnimationSpeed(f32 fps) override { FramesPerSecond = fps; }
	//! Animates and skins to frame (unless it is -1) and returns the mesh itself.
	IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
	AnimatedMeshType getMeshType() const override { return AnimatedMeshSkinned; }

	u32 getMeshBufferCount() const override { return LocalBuffers.size(); }
	IMeshBuffer* getMeshBuffer(u32 nr) const override;
	IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override;
	const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
	void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }
	void setMaterialFlag(video::MaterialFlag flag, bool newvalue) override;
	void setHardwareMappingHint(HardwareMapping newMappingHint, BufferSelector buffer = BufferVertexAndIndex) override;
	void setDirty(BufferSelector buffer = BufferVertexAndIndex) override;

	u32 getJointCount() const override { return AllJoints.size(); }
	const c8* getJointName(u32 number) const override;
	s32 getJointNumber(const c8* name) const override;
	bool useAnimationFrom(const ISkinnedMesh* mesh) override;
	void updateNormalsWhenAnimating(bool on) override { AnimateNormals = on; }
	void setInterpolationMode(EInterpolationMode mode) override { InterpolationMode = mode; }
	void animateMesh(f32 frame, f32 blend) override;
	void skinMesh() override;
	void convertMeshToTangents() override;
	bool setHardwareSkinning(bool on) override;
	core::array<SSkinMeshBuffer*>& getMeshBuffers() override { return LocalBuffers; }
	core::array<SJoint*>& getAllJoints() override { return AllJoints; }
	const core::array<SJoint*>& getAllJoints() const override { return AllJoints; }
	void finalize() override;
	SSkinMeshBuffer* addMeshBuffer() override;
	SJoint* addJoint(SJoint* parent = 0) override;
	SWeight* addWeight(SJoint* joint) override;
	SPositionKey* addPositionKey(SJoint* joint) override;
	SScaleKey* addScaleKey(SJoint* joint) override;
	SRotationKey* addRotationKey(SJoint* joint) override;
	bool isStatic() override { return !HasAnimation; }
	void updateBoundingBox() override;

	//! Key-frame values of joint at frame; values without keys stay as given.
	void getFrameData(f32 frame, SJoint* joint, core::vector3df& position, s32& positionHint,
		core::vector3df& scale, s32& scaleHint, core::quaternion& rotation, s32& rotationHint);

	// The bone nodes of an animated mesh node, one per joint in joint order.
	//! Poses the joints from the bones.
	void transferJointsToMesh(const core::array<IBoneSceneNode*>& jointChildSceneNodes);
	//! Copies only the key-search hints of the bones.
	void transferOnlyJointsHintsToMesh(const core::array<IBoneSceneNode*>& jointChildSceneNodes);
	//! Poses the bones from the joints.
	void recoverJointsFromMesh(core::array<IBoneSceneNode*>& jointChildSceneNodes);
	//! Creates one bone per joint below node, in the joint hierarchy.
	void addJoints(core::array<IBoneSceneNode*>& jointChildSceneNodes, IAnimatedMeshSceneNode* node,
		ISceneManager* smgr);

private:
	void checkForAnimation();
	void normalizeWeights();
	void calculateGlobalMatrices(SJoint* joint, const SJoint* parent);
	void buildAllLocalAnimatedMatrices();
	void buildAllGlobalAnimatedMatrices(SJoint* joint, const SJoint* parent);
	void skinJoint(SJoint* joint);
	void clearMovedFlags();
	//! The box of the buffers' boxes placed by their transformations.
	void buildBoxFromBuffers();

	core::array<SSkinMeshBuffer*>* SkinningBuffers;
	core::array<SSkinMeshBuffer*> LocalBuffers;
	core::array<SJoint*> AllJoints;
	core::array<SJoint*> RootJoints;
	core::array<core::array<bool>> Vertices_Moved;
	core::aabbox3df BoundingBox;
	f32 EndFrame;
	f32 FramesPerSecond;
	f32 LastAnimatedFrame;
	bool SkinnedLastFrame;
	EInterpolationMode InterpolationMode;
	bool HasAnimation;
	bool PreparedForSkinning;
	bool AnimateNormals;
	bool HardwareSkinning;
};

} // end namespace scene
} // end namespace qel

#endif
