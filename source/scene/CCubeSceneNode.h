// The cube primitive: a mesh node owning a box mesh of one edge length.
#ifndef QEL_C_CUBE_SCENE_NODE_H_INCLUDED
#define QEL_C_CUBE_SCENE_NODE_H_INCLUDED

#include "scene/CMeshNodeBase.h"

namespace qel
{
namespace scene
{

class CCubeSceneNode : public CPrimitiveSceneNode
{
public:
	CCubeSceneNode(f32 size, ISceneNode* parent, ISceneManager* mgr, s32 id,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));

	void render() override;
	const core::aabbox3df& getBoundingBox() const override;
	//! Every index gives the cube's one material.
	video::SMaterial& getMaterial(u32 i) override;
	ESceneNodeType getType() const override { return SceneNodeCube; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
	ISceneNode* clone(ISceneNode* newParent = 0, ISceneManager* newManager = 0) override;

private:
	void setSize();

	f32 Size;
};

} // end namespace scene
} // end namespace qel

#endif
