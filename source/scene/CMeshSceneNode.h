// The mesh node: a static mesh drawn with the node's copies of its materials.
#ifndef QEL_C_MESH_SCENE_NODE_H_INCLUDED
#define QEL_C_MESH_SCENE_NODE_H_INCLUDED

#include "core/qelArray.h"
#include "scene/CMeshNodeBase.h"

namespace qel
{
namespace scene
{

class CMeshSceneNode : public CMeshNodeBase
{
public:
	CMeshSceneNode(IMesh* mesh, ISceneNode* parent, ISceneManager* mgr, s32 id,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));

	//! Registers for the solid pass, the transparent pass or both, as the materials need.
	void OnRegisterSceneNode() override;
	//! Draws the buffers whose transparency matches the current pass.
	void render() override;
	const core::aabbox3df& getBoundingBox() const override;
	video::SMaterial& getMaterial(u32 i) override;
	u32 getMaterialCount() const override;
	ESceneNodeType getType() const override { return SceneNodeMesh; }
	void setMesh(IMesh* mesh) override;
	void setReadOnlyMaterials(bool readonly) override { ReadOnlyMaterials = readonly; }
	bool isReadOnlyMaterials() const override { return ReadOnlyMaterials; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
	ISceneNode* clone(ISceneNode* newParent = 0, ISceneManager* newManager = 0) override;

private:
	void copyMaterials();
	//! The material buffer i is drawn with: the buffer's own when read-only, else the copy.
	const video::SMaterial& drawMaterial(u32 i) const;

	core::array<video::SMaterial> Materials;
	core::aabbox3df Box;
	video::SMaterial ReadOnlyMaterial;
	s32 PassCount;
	bool ReadOnlyMaterials;
};

} // end namespace scene
} // end namespace qel

#endif
