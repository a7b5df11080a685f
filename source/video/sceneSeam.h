// The few calls the driver makes into scene nodes (occlusion queries). Scene nodes are not part
// of this build yet; sceneSeam.cpp is the one place that changes when they arrive.
#ifndef QEL_VIDEO_SCENE_SEAM_H_INCLUDED
#define QEL_VIDEO_SCENE_SEAM_H_INCLUDED

#include "core/matrix4.h"

namespace qel
{
namespace scene
{
class ISceneNode;
class IMesh;
} // end namespace scene

namespace video
{
namespace sceneSeam
{

//! Adds a holder to a node.
void grab(scene::ISceneNode* node);
//! Removes a holder from a node.
void drop(scene::ISceneNode* node);
//! The mesh an occlusion query of node draws: a mesh node's mesh, an animated mesh node's
//! frame 0 at full detail; null for other nodes.
const scene::IMesh* occlusionMesh(scene::ISceneNode* node);
//! Sets or clears the occlusion-query bit (8) of the node's automatic culling.
void setOcclusionCulling(scene::ISceneNode* node, bool enabled);
//! The node's absolute transformation.
const core::matrix4& absoluteTransformation(scene::ISceneNode* node);

} // end namespace sceneSeam
} // end namespace video
} // end namespace qel

#endif
