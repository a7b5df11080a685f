// Scene-node calls of the driver.
#include "sceneSeam.h"
#include "scene/IAnimatedMesh.h"
#include "scene/IAnimatedMeshSceneNode.h"
#include "scene/IMeshSceneNode.h"

namespace qel
{
namespace video
{
namespace sceneSeam
{

void grab(scene::ISceneNode* node)
{
	node->grab();
}

void drop(scene::ISceneNode* node)
{
	node->drop();
}

const scene::IMesh* occlusionMesh(scene::ISceneNode* node)
{
	// Animated mesh nodes answer with frame 0 of their mesh.
	if (node->getType() == scene::SceneNodeMesh)
		return static_cast<scene::IMeshSceneNode*>(node)->getMesh();
	if (node->getType() == scene::SceneNodeAnimatedMesh)
	{
		scene::IAnimatedMesh* mesh = static_cast<scene::IAnimatedMeshSceneNode*>(node)->getMesh();
		return mesh ? mesh->getMesh(0) : 0;
	}
	return 0;
}

void setOcclusionCulling(scene::ISceneNode* node, bool enabled)
{
	const u32 culling = node->getAutomaticCulling();
	node->setAutomaticCulling(enabled ? (culling | scene::CullingOcclusionQuery) : (culling & ~scene::CullingOcclusionQuery));
}

const core::matrix4& absoluteTransformation(scene::ISceneNode* node)
{
	return node->getAbsoluteTransformation();
}

} // end namespace sceneSeam
} // end namespace video
} // end namespace qel
