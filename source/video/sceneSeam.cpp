// Scene-node calls of the driver. No scene-node class exists in this build, so no node can
// reach these functions; they take their real bodies with the scene manager.
#include "sceneSeam.h"

namespace qel
{
namespace video
{
namespace sceneSeam
{

void grab(scene::ISceneNode*)
{
}

void drop(scene::ISceneNode*)
{
}

const scene::IMesh* occlusionMesh(scene::ISceneNode*)
{
	return 0;
}

void setOcclusionCulling(scene::ISceneNode*, bool)
{
}

const core::matrix4& absoluteTransformation(scene::ISceneNode*)
{
	return core::IdentityMatrix;
}

} // end namespace sceneSeam
} // end namespace video
} // end namespace qel
