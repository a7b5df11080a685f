// Base of the animators that come to an end (a one-way flight, a flip-book, a timed deletion).
#ifndef QEL_I_SCENE_NODE_ANIMATOR_FINISHING_H_INCLUDED
#define QEL_I_SCENE_NODE_ANIMATOR_FINISHING_H_INCLUDED

#include "scene/ISceneNodeAnimator.h"

namespace qel
{
namespace scene
{

//! An animator that reports when it has done its work; removing it is up to the application.
class ISceneNodeAnimatorFinishing : public ISceneNodeAnimator
{
public:
	explicit ISceneNodeAnimatorFinishing(u32 finishTime) : FinishTime(finishTime), HasFinished(false) {}

	//! Whether the end has been reached.
	bool hasFinished() const override { return HasFinished; }

protected:
	//! Virtual time (ms) of the end.
	u32 FinishTime;
	bool HasFinished;
};

} // end namespace scene
} // end namespace qel

#endif
