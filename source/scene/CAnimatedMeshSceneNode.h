// The animated mesh node: plays any animated mesh, exposes the joints of skinned meshes as bones.
#ifndef QEL_C_ANIMATED_MESH_SCENE_NODE_H_INCLUDED
#define QEL_C_ANIMATED_MESH_SCENE_NODE_H_INCLUDED

#include "core/qelArray.h"
#include "scene/IAnimatedMeshSceneNode.h"
#include <cmath>

namespace qel
{
namespace scene
{
class CSkinnedMesh;

class CAnimatedMeshSceneNode : public IAnimatedMeshSceneNode
{
public:
	CAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, ISceneManager* mgr, s32 id,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));
	~CAnimatedMeshSceneNode() override;

	void setCurrentFrame(f32 frame) override;
	bool setFrameLoop(s32 begin, s32 end) override;
	//! Stored per millisecond; a speed that is not finite stops the clock.
	void setAnimationSpeed(f32 framesPerSecond) override
	{
		FramesPerSecond = std::isfinite(framesPerSecond) ? framesPerSecond * 0.001f : 0.f;
	}
	f32 getAnimationSpeed() const override { return FramesPerSecond * 1000.f; }
	IShadowVolumeSceneNode* addShadowVolumeSceneNode(const IMesh* shadowMesh = 0, s32 id = -1,
		bool zfailmethod = true, f32 infinity = 1000.0f) override;
	IBoneSceneNode* getJointNode(const c8* jointName) override;
	IBoneSceneNode* getJointNode(u32 jointID) override;
	u32 getJointCount() const override;
	bool setMD2Animation(u32 anim) override;
	bool setMD2Animation(const c8* animationName) override;
	f32 getFrameNr() const override { return CurrentFrameNr; }
	s32 getStartFrame() const override { return StartFrame; }
	s32 getEndFrame() const override { return EndFrame; }
	void setLoopMode(bool playAnimationLooped) override { Looping = playAnimationLooped; }
	bool getLoopMode() const override { return Looping; }
	void setAnimationEndCallback(AnimationEndCallback* callback = 0) override;
	void setReadOnlyMaterials(bool readonly) override { ReadOnlyMaterials = readonly; }
	bool isReadOnlyMaterials() const override { return ReadOnlyMaterials; }
	void setMesh(IAnimatedMesh* mesh) override;
	IAnimatedMesh* getMesh() override { return Mesh; }
	const core::matrix4* getMD3TagTransformation(const core::stringc& tagname) override;
	void setJointMode(EJointUpdateMode mode) override;
	void setTransitionTime(f32 seconds) override;
	void animateJoints(bool calculateAbsolutePositions = true) override;
	void setRenderFromIdentity(bool on) override { RenderFromIdentity = on; }

	//! Advances the frame clock, poses the mesh, then animates as every node does.
	void OnAnimate(u32 timeMs) override;
	//! Registers for the solid pass, the transparent pass or both, as the materials need.
	void OnRegisterSceneNode() override;
	//! Draws the buffers whose transparency matches the current pass, and the debug data.
	void render() override;
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	video::SMaterial& getMaterial(u32 i) override;
	u32 getMaterialCount() const override;
	ESceneNodeType getType() const override { return SceneNodeAnimatedMesh; }
	//! For MD3 meshes also rebuilds the node's tag transformations for the current frame.
	void updateAbsolutePosition() override;
	//! Also forgets the shadow child and the slot of a removed bone.
	bool removeChild(ISceneNode* child) override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
	ISceneNode* clone(ISceneNode* newParent = 0, ISceneManager* newManager = 0) override;

private:
	//! The mesh as a skinned mesh, or null.
	CSkinnedMesh* skinned() const;
	//! Advances the current frame by elapsedMs.
	void buildFrameNr(u32 elapsedMs);
	//! The mesh posed at the current frame.
	IMesh* getMeshForCurrentFrame();
	//! Builds the bones once, for skinned meshes.
	void checkJoints();
	//! Removes and forgets the bones.
	void dropJoints();
	//! Saves the bones' pose to blend from, when a transition time is set.
	void beginTransition();
	void updateBonesUnderThisNode();
	const video::SMaterial& drawMaterial(const IMesh* m, u32 i) const;
	//! The mesh whose buffers give the materials.
	IMesh* materialSource() const;

	core::array<video::SMaterial> Materials;
	core::aabbox3df Box;
	IAnimatedMesh* Mesh;
	s32 StartFrame;
	s32 EndFrame;
	f32 FramesPerSecond;
	f32 CurrentFrameNr;
	u32 LastTimeMs;
	u32 TransitionTime;
	f32 Transiting;
	f32 TransitingBlend;
	EJointUpdateMode JointMode;
	bool JointsUsed;
	bool Looping;
	bool ReadOnlyMaterials;
	bool RenderFromIdentity;
	bool Animated;
	AnimationEndCallback* LoopCallBack;
	s32 PassCount;
	IShadowVolumeSceneNode* Shadow;
	//! The bones, one per joint; each holds a reference so a bone taken out of the tree stays valid.
	core::array<IBoneSceneNode*> JointChildSceneNodes;
	core::array<core::matrix4> PretransitingSave;
	video::SMaterial ReadOnlyMaterial;
	//! MD3 tags of the current frame: names and transformations in the parent's space.
	core::array<core::stringc> MD3TagNames;
	core::array<core::matrix4> MD3TagMatrices;
};

} // end namespace scene
} // end namespace qel

#endif
