// A node whose children are placed by a free matrix.
#ifndef QEL_C_DUMMY_TRANSFORMATION_SCENE_NODE_H_INCLUDED
#define QEL_C_DUMMY_TRANSFORMATION_SCENE_NODE_H_INCLUDED

#include "scene/IDummyTransformationSceneNode.h"

namespace qel
{
namespace scene
{

class CDummyTransformationSceneNode : public IDummyTransformationSceneNode
{
public:
	CDummyTransformationSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id);

	const core::aabbox3df& getBoundingBox() const override { return Box; }
	core::matrix4& getRelativeTransformationMatrix() override { return RelativeTransformationMatrix; }
	//! The free matrix instead of position, rotation and scale.
	core::matrix4 getRelativeTransformation() const override { return RelativeTransformationMatrix; }
	void render() override {}
	ESceneNodeType getType() const override { return SceneNodeDummyTransformation; }
	ISceneNode* clone(ISceneNode* newParent = 0, ISceneManager* newManager = 0) override;

	//! The base fields still exist but do not place the children; each access says so.
	const core::vector3df& getScale() const override;
	void setScale(const core::vector3df& scale) override;
	const core::vector3df& getRotation() const override;
	void setRotation(const core::vector3df& rotation) override;
	const core::vector3df& getPosition() const override;
	void setPosition(const core::vector3df& newpos) override;

private:
	core::matrix4 RelativeTransformationMatrix;
	core::aabbox3df Box;
};

} // end namespace scene
} // end namespace qel

#endif
