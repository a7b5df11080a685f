// A node that draws nothing.
#include "scene/CEmptySceneNode.h"
#include "scene/ISceneManager.h"

namespace qel
{
namespace scene
{

// Takes part in registration and cloning, but has an empty render and a bounding box of zero
// extent.
CEmptySceneNode::CEmptySceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id)
	: ISceneNode(parent, mgr, id), Box(0, 0, 0, 0, 0, 0)
{
}

void CEmptySceneNode::OnRegisterSceneNode()
{
	if (IsVisible)
		SceneManager->registerNodeForRendering(this);
	// Called even when the node is invisible; only its own registration depends on IsVisible.
	ISceneNode::OnRegisterSceneNode();
}

ISceneNode* CEmptySceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
	resolveCloneTargets(newParent, newManager);
	CEmptySceneNode* nb = new CEmptySceneNode(newParent, newManager, ID);
	nb->cloneMembers(this, newManager);
	nb->Box = Box;
	return finishClone(nb, newParent);
}

} // end namespace scene
} // end namespace qel
