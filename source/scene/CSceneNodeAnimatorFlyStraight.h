// Moves a node along a straight line in a given time, once, looping or back and forth.
#ifndef QEL_C_SCENE_NODE_ANIMATOR_FLY_STRAIGHT_H_INCLUDED
#define QEL_C_SCENE_NODE_ANIMATOR_FLY_STRAIGHT_H_INCLUDED

#include "core/vector3d.h"
#include "scene/ISceneNodeAnimatorFinishing.h"

namespace qel
{
namespace scene
{

class CSceneNodeAnimatorFlyStraight : public ISceneNodeAnimatorFinishing
{
public:
	//! Flies from start to end in timeForWay ms, starting at startTime.
	CSceneNodeAnimatorFlyStraight(const core::vector3df& start, const core::vector3df& end, u32 timeForWay,
		bool loop, u32 startTime, bool pingpong);

	void animateNode(ISceneNode* node, u32 timeMs) override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
	ESceneNodeAnimatorType getType() const override { return AnimatorFlyStraight; }
	ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = 0) override;

private:
	//! Unit direction and distance per ms from Start, End and TimeForWay.
	void recalculateIntermediateValues();

	core::vector3df Start;
	core::vector3df End;
	core::vector3df Vector;
	f32 TimeFactor;
	u32 StartTime;
	u32 TimeForWay;
	bool Loop;
	bool PingPong;
};

} // end namespace scene
} // end namespace qel

#endif
