// Mesh nodes: a static mesh drawn with the node's own copies of its materials.
#ifndef QEL_I_MESH_SCENE_NODE_H_INCLUDED
#define QEL_I_MESH_SCENE_NODE_H_INCLUDED

#include "scene/ISceneNode.h"

namespace qel
{
namespace scene
{
class IMesh;
class IShadowVolumeSceneNode;

//! A node showing a static mesh (also the cube and sphere primitives).
class IMeshSceneNode : public ISceneNode
{
public:
	IMeshSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1, 1, 1))
		: ISceneNode(parent, mgr, id, position, rotation, scale)
	{
	}

	//! Replaces the mesh (null is ignored) and copies its materials.
	virtual void setMesh(IMesh* mesh) = 0;
	virtual IMesh* getMesh(void) = 0;

	//! Adds a stencil shadow volume child; null without stencil-buffer support.
	virtual IShadowVolumeSceneNode* addShadowVolumeSceneNode(const IMesh* shadowMesh = 0, s32 id = -1,
		bool zfailmethod = true, f32 infinity = 1000.0f) = 0;

	//! Draws with the mesh buffers' own materials instead of the node's copies.
	virtual void setReadOnlyMaterials(bool readonly) = 0;
	virtual bool isReadOnlyMaterials() const = 0;
};

} // end namespace scene
} // end namespace qel

#endif
