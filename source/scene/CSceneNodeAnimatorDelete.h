// Removes its node from the scene once a given time has passed.
#ifndef QEL_C_SCENE_NODE_ANIMATOR_DELETE_H_INCLUDED
#define QEL_C_SCENE_NODE_ANIMATOR_DELETE_H_INCLUDED

#include "scene/ISceneNodeAnimatorFinishing.h"

namespace qel
{
namespace scene
{

class CSceneNodeAnimatorDelete : public ISceneNodeAnimatorFinishing
{
public:
	//! The manager (not referenced) deletes the node after the frame in which timeMs passes when.
	CSceneNodeAnimatorDelete(ISceneManager* manager, u32 when);

	void animateNode(ISceneNode* node, u32 timeMs) override;
	ESceneNodeAnimatorType getType() const override { return AnimatorDeletion; }
	ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = 0) override;

private:
	ISceneManager* SceneManager;
};

} // end namespace scene
} // end namespace qel

#endif
