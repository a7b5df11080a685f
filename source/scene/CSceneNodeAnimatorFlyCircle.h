// Moves a node around a circle or an ellipse at a constant angular speed.
#ifndef QEL_C_SCENE_NODE_ANIMATOR_FLY_CIRCLE_H_INCLUDED
#define QEL_C_SCENE_NODE_ANIMATOR_FLY_CIRCLE_H_INCLUDED

#include "core/vector3d.h"
#include "scene/ISceneNodeAnimator.h"

namespace qel
{
namespace scene
{

class CSceneNodeAnimatorFlyCircle : public ISceneNodeAnimator
{
public:
	//! speed is in radians per ms; time is the moment of angle 0; radiusEllipsoid 0 means a circle.
	CSceneNodeAnimatorFlyCircle(u32 time, const core::vector3df& center, f32 radius, f32 speed,
		const core::vector3df& direction, f32 radiusEllipsoid);

	void animateNode(ISceneNode* node, u32 timeMs) override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
	ESceneNodeAnimatorType getType() const override { return AnimatorFlyCircle; }
	ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = 0) override;

private:
	//! Normalises the axis (a zero axis becomes +Y) and derives the two in-plane vectors.
	void init();

	core::vector3df Center;
	core::vector3df Direction;
	core::vector3df VecU;
	core::vector3df VecV;
	f32 Radius;
	f32 RadiusEllipsoid;
	f32 Speed;
	u32 StartTime;
};

} // end namespace scene
} // end namespace qel

#endif
