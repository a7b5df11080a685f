// A node whose children are placed by a free matrix.
#include "scene/CDummyTransformationSceneNode.h"
#include "os/qelLog.h"

namespace qel
{
namespace scene
{

// Places its children by a matrix that callers edit directly through
// getRelativeTransformationMatrix. Position, rotation and scale are still stored and returned, but
// getRelativeTransformation ignores them, and each access through their getters and setters logs a
// debug message. The node draws nothing and starts with a bounding box of zero extent at the
// origin.
CDummyTransformationSceneNode::CDummyTransformationSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id)
	: IDummyTransformationSceneNode(parent, mgr, id), Box(0, 0, 0, 0, 0, 0)
{
}

ISceneNode* CDummyTransformationSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
	resolveCloneTargets(newParent, newManager);
	CDummyTransformationSceneNode* nb = new CDummyTransformationSceneNode(newParent, newManager, ID);
	nb->cloneMembers(this, newManager);
	// The matrix and the box are members of this class, so they are copied here, after
	// cloneMembers.
	nb->RelativeTransformationMatrix = RelativeTransformationMatrix;
	nb->Box = Box;
	return finishClone(nb, newParent);
}

const core::vector3df& CDummyTransformationSceneNode::getScale() const
{
	os::log("CDummyTransformationSceneNode::getScale() does not contain the relative transformation.", LOG_DEBUG);
	return RelativeScale;
}

void CDummyTransformationSceneNode::setScale(const core::vector3df& scale)
{
	os::log("CDummyTransformationSceneNode::setScale() does not affect the relative transformation.", LOG_DEBUG);
	// The value can be read back with getScale but resizes no child; scaling has to go into the
	// matrix.
	RelativeScale = scale;
}

const core::vector3df& CDummyTransformationSceneNode::getRotation() const
{
	os::log("CDummyTransformationSceneNode::getRotation() does not contain the relative transformation.", LOG_DEBUG);
	return RelativeRotation;
}

void CDummyTransformationSceneNode::setRotation(const core::vector3df& rotation)
{
	os::log("CDummyTransformationSceneNode::setRotation() does not affect the relative transformation.", LOG_DEBUG);
	RelativeRotation = rotation;
}

const core::vector3df& CDummyTransformationSceneNode::getPosition() const
{
	os::log("CDummyTransformationSceneNode::getPosition() does not contain the relative transformation.", LOG_DEBUG);
	return RelativePosition;
}

void CDummyTransformationSceneNode::setPosition(const core::vector3df& newpos)
{
	os::log("CDummyTransformationSceneNode::setPosition() does not affect the relative transformation.", LOG_DEBUG);
	// Only the stored field changes; the children stay where the matrix puts them.
	RelativePosition = newpos;
}

} // end namespace scene
} // end namespace qel
