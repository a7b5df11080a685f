// The sphere primitive: a mesh node owning a UV sphere mesh.
#ifndef QEL_C_SPHERE_SCENE_NODE_H_INCLUDED
#define QEL_C_SPHERE_SCENE_NODE_H_INCLUDED

#include "scene/CMeshNodeBase.h"

namespace qel
{
namespace scene
{

// Keeps a sphere as three numbers, a radius and two polygon counts, next to a cached box, and
// overrides the drawing, bounds, material, attribute and clone functions of its primitive base.
class CSphereSceneNode : public CPrimitiveSceneNode
{
public:
	CSphereSceneNode(f32 radius, u32 polyCountX, u32 polyCountY, ISceneNode* parent, ISceneManager* mgr, s32 id,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));

	void render() override;
	const core::aabbox3df& getBoundingBox() const override;
	video::SMaterial& getMaterial(u32 i) override;
	ESceneNodeType getType() const override { return SceneNodeSphere; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
	ISceneNode* clone(ISceneNode* newParent = 0, ISceneManager* newManager = 0) override;

private:
	void rebuild();

	// getBoundingBox() returns a reference, so the box it hands out must outlive the call; a
	// member does, a local would not.
	core::aabbox3df Box;
	f32 Radius;
	u32 PolyCountX;
	u32 PolyCountY;
};

} // end namespace scene
} // end namespace qel

#endif
