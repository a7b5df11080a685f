// The bone node: one joint of a skinned mesh as a scene node.
#ifndef QEL_C_BONE_SCENE_NODE_H_INCLUDED
#define QEL_C_BONE_SCENE_NODE_H_INCLUDED

#include "scene/IBoneSceneNode.h"

namespace qel
{
namespace scene
{

class CBoneSceneNode : public IBoneSceneNode
{
public:
	CBoneSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id = 0, u32 boneIndex = 0, const c8* boneName = 0);

	const c8* getBoneName() const override { return getName(); }
	u32 getBoneIndex() const override { return BoneIndex; }
	bool setAnimationMode(EBoneAnimationMode mode) override;
	EBoneAnimationMode getAnimationMode() override { return AnimationMode; }
	void setSkinningSpace(EBoneSkinningSpace space) override { SkinningSpace = space; }
	EBoneSkinningSpace getSkinningSpace() const override { return SkinningSpace; }
	void updateAbsolutePositionOfAllChildren() override;

	//! Runs the animators and animates the children; the mesh node places the bone itself.
	void OnAnimate(u32 timeMs) override;
	void render() override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
	void helper_updateAbsolutePositionOfAllChildren(ISceneNode* node);

	u32 BoneIndex;
	core::aabbox3df Box;
	EBoneAnimationMode AnimationMode;
	EBoneSkinningSpace SkinningSpace;
};

} // end namespace scene
} // end namespace qel

#endif
