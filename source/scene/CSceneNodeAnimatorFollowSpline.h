// Moves a node along a Hermite spline through a list of points.
#ifndef QEL_C_SCENE_NODE_ANIMATOR_FOLLOW_SPLINE_H_INCLUDED
#define QEL_C_SCENE_NODE_ANIMATOR_FOLLOW_SPLINE_H_INCLUDED

#include "core/qelArray.h"
#include "core/vector3d.h"
#include "scene/ISceneNodeAnimatorFinishing.h"

namespace qel
{
namespace scene
{

class CSceneNodeAnimatorFollowSpline : public ISceneNodeAnimatorFinishing
{
public:
	//! speed is in points per second; tightness scales the tangents (0.5 gives a Catmull-Rom curve).
	CSceneNodeAnimatorFollowSpline(s32 startTime, const core::array<core::vector3df>& points, f32 speed = 1.0f,
		f32 tightness = 0.5f, bool loop = true, bool pingpong = false);

	void animateNode(ISceneNode* node, u32 timeMs) override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
	ESceneNodeAnimatorType getType() const override { return AnimatorFollowSpline; }
	ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = 0) override;

private:
	core::array<core::vector3df> Points;
	f32 Speed;
	f32 Tightness;
	s32 StartTime;
	bool Loop;
	bool PingPong;
};

} // end namespace scene
} // end namespace qel

#endif
