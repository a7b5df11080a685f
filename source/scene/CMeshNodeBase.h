// What the mesh node and the cube and sphere primitives share: the mesh and the shadow child.
#ifndef QEL_C_MESH_NODE_BASE_H_INCLUDED
#define QEL_C_MESH_NODE_BASE_H_INCLUDED

#include "scene/IMesh.h"
#include "scene/IMeshSceneNode.h"
#include "scene/ISceneManager.h"
#include "scene/IShadowVolumeSceneNode.h"

namespace qel
{
namespace scene
{

class CMeshNodeBase : public IMeshSceneNode
{
public:
	CMeshNodeBase(ISceneNode* parent, ISceneManager* mgr, s32 id, const core::vector3df& position,
		const core::vector3df& rotation, const core::vector3df& scale)
		: IMeshSceneNode(parent, mgr, id, position, rotation, scale), Mesh(0), Shadow(0)
	{
	}

	~CMeshNodeBase() override
	{
		if (Shadow)
			Shadow->drop();
		if (Mesh)
			Mesh->drop();
	}

	IMesh* getMesh(void) override { return Mesh; }

	//! Replaces the shadow child; null without stencil-buffer support. The body lives with the
	//! shadow volume node.
	IShadowVolumeSceneNode* addShadowVolumeSceneNode(const IMesh* shadowMesh = 0, s32 id = -1,
		bool zfailmethod = true, f32 infinity = 1000.0f) override;

	//! Also forgets the shadow when it is the child removed.
	bool removeChild(ISceneNode* child) override
	{
		if (child && Shadow == child)
		{
			Shadow->drop();
			Shadow = 0;
		}
		return ISceneNode::removeChild(child);
	}

protected:
	//! Rebuilds the shadow's volumes for this frame's lights (render calls it).
	void updateShadow()
	{
		if (Shadow)
			Shadow->updateShadowVolumes();
	}

	//! Points a clone at its own shadow: the copy that cloneMembers made of this node's
	//! shadow child (sharing this node's shadow would cast it from the wrong parent).
	void shareShadowWith(CMeshNodeBase* clone) const;

	IMesh* Mesh;
	IShadowVolumeSceneNode* Shadow;
};

//! A primitive owns its one-buffer mesh: no other mesh and no read-only materials.
class CPrimitiveSceneNode : public CMeshNodeBase
{
public:
	using CMeshNodeBase::CMeshNodeBase;

	void setMesh(IMesh*) override {}
	void setReadOnlyMaterials(bool) override {}
	bool isReadOnlyMaterials() const override { return false; }
	u32 getMaterialCount() const override { return 1; }

	//! A visible primitive registers for the pass its one material calls for.
	void OnRegisterSceneNode() override
	{
		if (IsVisible)
			SceneManager->registerNodeForRendering(this);
		ISceneNode::OnRegisterSceneNode();
	}
};

} // end namespace scene
} // end namespace qel

#endif
