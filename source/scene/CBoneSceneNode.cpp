// The bone node: animation and skinning mode, subtree update, attributes.
#include "scene/CBoneSceneNode.h"
#include "io/IAttributes.h"

namespace qel
{
namespace scene
{

// Stores which joint a bone stands for and how it is animated, and passes animation and position
// updates down its subtree. Animating and placing are separate paths: OnAnimate leaves absolute
// positions alone, and updateAbsolutePositionOfAllChildren recomputes them for the bone and
// everything below it.
CBoneSceneNode::CBoneSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, u32 boneIndex, const c8* boneName)
	: IBoneSceneNode(parent, mgr, id), BoneIndex(boneIndex), AnimationMode(BoneAnimationAutomatic),
	  SkinningSpace(BoneSkinningLocal)
{
	if (boneName)
		setName(boneName);
}

bool CBoneSceneNode::setAnimationMode(EBoneAnimationMode mode)
{
	AnimationMode = mode;
	return true;
}

void CBoneSceneNode::OnAnimate(u32 timeMs)
{
	// A hidden bone stops its whole subtree: neither its animators nor its children run.
	if (!IsVisible)
		return;
	// The animated mesh node places its bones, so a bone does not update its own position here.
	grab();
	// The reference taken above keeps the bone alive should an animator or child release it during
	// these calls. No member may be used after the drop().
	runAnimators(timeMs);
	animateChildren(timeMs);
	drop();
}

void CBoneSceneNode::helper_updateAbsolutePositionOfAllChildren(ISceneNode* node)
{
	// The parent goes first, because a child's absolute position builds on it.
	node->updateAbsolutePosition();
	for (ISceneNode* child : node->getChildren())
		helper_updateAbsolutePositionOfAllChildren(child);
}

void CBoneSceneNode::updateAbsolutePositionOfAllChildren()
{
	helper_updateAbsolutePositionOfAllChildren(this);
}

void CBoneSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IBoneSceneNode::serializeAttributes(out, options);
	if (!out)
		return;
	out->addInt("BoneIndex", (s32)BoneIndex);
	out->addEnum("AnimationMode", (s32)AnimationMode, BoneAnimationModeNames);
}

void CBoneSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	BoneIndex = (u32)in->getAttributeAsInt("BoneIndex");
	const s32 mode = in->getAttributeAsEnumeration("AnimationMode", BoneAnimationModeNames);
	// A value outside the known modes leaves the current mode unchanged.
	if (mode >= 0 && mode < (s32)BoneAnimationModeCount)
		AnimationMode = (EBoneAnimationMode)mode;
	if (in->existsAttribute("BoneName"))
		setName(in->getAttributeAsString("BoneName"));
	IBoneSceneNode::deserializeAttributes(in, options);
}

} // end namespace scene
} // end namespace qel
