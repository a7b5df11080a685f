// A scene node standing for one joint of a skinned mesh, child of the animated mesh node.
#ifndef QEL_I_BONE_SCENE_NODE_H_INCLUDED
#define QEL_I_BONE_SCENE_NODE_H_INCLUDED

#include "scene/ISceneNode.h"

namespace qel
{
namespace scene
{

//! How a bone is animated.
enum EBoneAnimationMode : u32
{
	BoneAnimationAutomatic = 0,
	BoneAnimationAnimated,
	BoneAnimationUnanimated,
	BoneAnimationModeCount
};

//! Names of the bone animation modes as attributes store them.
const c8* const BoneAnimationModeNames[] = {"automatic", "animated", "unanimated", 0};
static_assert(sizeof(BoneAnimationModeNames) / sizeof(BoneAnimationModeNames[0]) == BoneAnimationModeCount + 1,
	"one name per bone animation mode");

//! Whether a bone's transformation is relative to its parent joint or to the mesh.
enum EBoneSkinningSpace : u32
{
	BoneSkinningLocal = 0,
	BoneSkinningGlobal = 1
};

class IBoneSceneNode : public ISceneNode
{
public:
	IBoneSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id = -1) : ISceneNode(parent, mgr, id) {}

	//! The joint's name (the node name).
	virtual const c8* getBoneName() const = 0;
	//! The joint's index in its mesh.
	virtual u32 getBoneIndex() const = 0;
	//! Sets the animation mode; returns true.
	virtual bool setAnimationMode(EBoneAnimationMode mode) = 0;
	virtual EBoneAnimationMode getAnimationMode() = 0;
	//! Sets the skinning space.
	virtual void setSkinningSpace(EBoneSkinningSpace space) = 0;
	virtual EBoneSkinningSpace getSkinningSpace() const = 0;
	//! Updates the absolute transformation of the bone and its whole subtree, depth first.
	virtual void updateAbsolutePositionOfAllChildren() = 0;

	//! Key-search hints carried between the bone and its joint.
	s32 positionHint = -1;
	s32 scaleHint = -1;
	s32 rotationHint = -1;
};

} // end namespace scene
} // end namespace qel

#endif
