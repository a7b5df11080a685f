// Turns a node continuously at a fixed rate about its three axes.
#ifndef QEL_C_SCENE_NODE_ANIMATOR_ROTATION_H_INCLUDED
#define QEL_C_SCENE_NODE_ANIMATOR_ROTATION_H_INCLUDED

#include "core/vector3d.h"
#include "scene/ISceneNodeAnimator.h"

namespace qel
{
namespace scene
{

class CSceneNodeAnimatorRotation : public ISceneNodeAnimator
{
public:
	//! rotation is in degrees per 10 ms about X, Y and Z; time is the start of the first step.
	CSceneNodeAnimatorRotation(u32 time, const core::vector3df& rotation);

	void animateNode(ISceneNode* node, u32 timeMs) override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
	ESceneNodeAnimatorType getType() const override { return AnimatorRotation; }
	ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = 0) override;

private:
	core::vector3df Rotation;
	//! Time of the last applied step.
	u32 StartTime;
};

} // end namespace scene
} // end namespace qel

#endif
