// What the mesh node and the cube and sphere primitives share: the mesh and the shadow child.
#ifndef QEL_C_MESH_NODE_BASE_H_INCLUDED
#define QEL_C_MESH_NODE_BASE_H_INCLUDED

#include "scene/IMesh.h"
#include "scene/IMeshSceneNode.h"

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

	IShadowVolumeSceneNode* addShadowVolumeSceneNode(const IMesh*, s32, bool, f32) override
	{
		// Shadow volume nodes are not part of this build: there is nothing to add yet.
		return 0;
	}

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
	//! Gives a clone the same shadow child reference.
	void shareShadowWith(CMeshNodeBase* clone) const
	{
		clone->Shadow = Shadow;
		if (Shadow)
			Shadow->grab();
	}

	IMesh* Mesh;
	ISceneNode* Shadow;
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
};

} // end namespace scene
} // end namespace qel

#endif
