// Base of node animators: objects that change a node once per frame, may take user input, and
// save their settings as attributes.
#ifndef QEL_I_SCENE_NODE_ANIMATOR_H_INCLUDED
#define QEL_I_SCENE_NODE_ANIMATOR_H_INCLUDED

#include "IEventReceiver.h"
#include "IReferenceCounted.h"
#include "io/IAttributeExchangingObject.h"
#include "scene/ESceneNodeAnimatorTypes.h"

namespace qel
{
namespace scene
{
class ISceneNode;
class ISceneManager;

//! Animates the node it is attached to; a camera also offers it user events.
class ISceneNodeAnimator : public virtual io::IAttributeExchangingObject, public IEventReceiver
{
public:
	//! Changes the node for the virtual time timeMs (milliseconds).
	virtual void animateNode(ISceneNode* node, u32 timeMs) = 0;

	//! A copy of this animator for another node (one reference for the caller), or null.
	virtual ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = 0) = 0;

	//! Whether the animator wants user events.
	virtual bool isEventReceiverEnabled() const { return false; }

	//! Takes an event; true when absorbed.
	bool OnEvent(const SEvent&) override { return false; }

	//! The animator's type code.
	virtual ESceneNodeAnimatorType getType() const { return AnimatorUnknown; }

	//! Whether the animator has done its work (one-shot animators).
	virtual bool hasFinished() const { return false; }
};

} // end namespace scene
} // end namespace qel

#endif
