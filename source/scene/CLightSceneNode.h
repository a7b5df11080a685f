// The light node: hands its light to the driver in the light pass.
#ifndef QEL_C_LIGHT_SCENE_NODE_H_INCLUDED
#define QEL_C_LIGHT_SCENE_NODE_H_INCLUDED

#include "scene/ILightSceneNode.h"

namespace qel
{
namespace scene
{

class CLightSceneNode : public ILightSceneNode
{
public:
	CLightSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, const core::vector3df& position,
		video::SColorf color, f32 range);

	void OnRegisterSceneNode() override;
	void render() override;
	void setLightData(const video::SLight& light) override { LightData = light; }
	const video::SLight& getLightData() const override { return LightData; }
	video::SLight& getLightData() override { return LightData; }
	//! Also switches the driver's light of this frame on or off.
	void setVisible(bool isVisible) override;
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESceneNodeType getType() const override { return SceneNodeLight; }
	void setRadius(f32 radius) override;
	f32 getRadius() const override { return LightData.Radius; }
	void setLightType(video::LightType type) override { LightData.Type = type; }
	video::LightType getLightType() const override { return LightData.Type; }
	void enableCastShadow(bool shadow = true) override { LightData.CastShadows = shadow; }
	bool getCastShadow() const override { return LightData.CastShadows; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
	ISceneNode* clone(ISceneNode* newParent = 0, ISceneManager* newManager = 0) override;

private:
	//! Derives direction, position and box from the absolute transformation and the radius.
	void recalculate();

	video::SLight LightData;
	core::aabbox3df Box;
	s32 DriverLightIndex;
	bool LightIsOn;
};

} // end namespace scene
} // end namespace qel

#endif
