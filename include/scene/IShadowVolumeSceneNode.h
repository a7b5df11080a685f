// Stencil shadow volumes of a mesh, built per shadow-casting light and drawn in the shadow pass.
#ifndef QEL_I_SHADOW_VOLUME_SCENE_NODE_H_INCLUDED
#define QEL_I_SHADOW_VOLUME_SCENE_NODE_H_INCLUDED

#include "scene/ISceneNode.h"

namespace qel
{
namespace scene
{
class IMesh;

//! A child of a mesh node that casts the mesh's shadow through the stencil buffer.
class IShadowVolumeSceneNode : public ISceneNode
{
public:
	IShadowVolumeSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id) : ISceneNode(parent, mgr, id) {}

	//! Sets the mesh whose shadow is cast (referenced).
	virtual void setShadowMesh(const IMesh* mesh) = 0;

	//! Rebuilds the volumes for the driver's current lights; the parent calls it once per frame.
	virtual void updateShadowVolumes() = 0;
};

} // end namespace scene
} // end namespace qel

#endif
