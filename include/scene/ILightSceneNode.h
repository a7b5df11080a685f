// Light nodes: a dynamic light handed to the driver each frame.
#ifndef QEL_I_LIGHT_SCENE_NODE_H_INCLUDED
#define QEL_I_LIGHT_SCENE_NODE_H_INCLUDED

#include "scene/ISceneNode.h"
#include "video/SLight.h"

namespace qel
{
namespace scene
{

//! A dynamic light in the scene.
class ILightSceneNode : public ISceneNode
{
public:
	ILightSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id,
		const core::vector3df& position = core::vector3df(0, 0, 0))
		: ISceneNode(parent, mgr, id, position)
	{
	}

	//! Replaces the light record.
	virtual void setLightData(const video::SLight& light) = 0;
	virtual const video::SLight& getLightData() const = 0;
	virtual video::SLight& getLightData() = 0;

	//! Sets the range and the matching attenuation (0, 1/radius, 0).
	virtual void setRadius(f32 radius) = 0;
	virtual f32 getRadius() const = 0;

	//! Point, spot or directional.
	virtual void setLightType(video::LightType type) = 0;
	virtual video::LightType getLightType() const = 0;

	//! Whether the light casts shadows.
	virtual void enableCastShadow(bool shadow = true) = 0;
	virtual bool getCastShadow() const = 0;
};

} // end namespace scene
} // end namespace qel

#endif
