// Timed deletion through the manager's deletion queue, so the tree is not changed while it animates.
#include "scene/CSceneNodeAnimatorDelete.h"
#include "io/IAttributes.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNode.h"

namespace qel
{
namespace scene
{

CSceneNodeAnimatorDelete::CSceneNodeAnimatorDelete(ISceneManager* manager, u32 when)
	: ISceneNodeAnimatorFinishing(when), SceneManager(manager)
{
}

void CSceneNodeAnimatorDelete::animateNode(ISceneNode* node, u32 timeMs)
{
	if (timeMs <= FinishTime)
		return;
	HasFinished = true;
	if (!node || !SceneManager)
		return;
	// An editor keeps the node so that the scene can still be saved with it.
	io::IAttributes* params = SceneManager->getParameters();
	if (params && params->getAttributeAsBool("QEL_Editor"))
		return;
	SceneManager->addToDeletionQueue(node);
}

ISceneNodeAnimator* CSceneNodeAnimatorDelete::createClone(ISceneNode*, ISceneManager* newManager)
{
	// The copy deletes through the manager its node lives in.
	return new CSceneNodeAnimatorDelete(newManager ? newManager : SceneManager, FinishTime);
}

} // end namespace scene
} // end namespace qel
