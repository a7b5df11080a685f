// A node that draws nothing: a handle to group and move other nodes.
#ifndef QEL_C_EMPTY_SCENE_NODE_H_INCLUDED
#define QEL_C_EMPTY_SCENE_NODE_H_INCLUDED

#include "scene/ISceneNode.h"

namespace qel
{
namespace scene
{

class CEmptySceneNode : public ISceneNode
{
public:
	CEmptySceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id);

	void OnRegisterSceneNode() override;
	void render() override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESceneNodeType getType() const override { return SceneNodeEmpty; }
	ISceneNode* clone(ISceneNode* newParent = 0, ISceneManager* newManager = 0) override;

private:
	core::aabbox3df Box;
};

} // end namespace scene
} // end namespace qel

#endif
