// The collision-response animator: moves its node as an ellipsoid through a world selector each
// frame, sliding along walls, falling with gravity and jumping on request.
#ifndef QEL_I_SCENE_NODE_ANIMATOR_COLLISION_RESPONSE_H_INCLUDED
#define QEL_I_SCENE_NODE_ANIMATOR_COLLISION_RESPONSE_H_INCLUDED

#include "core/triangle3d.h"
#include "scene/ISceneNodeAnimator.h"

namespace qel
{
namespace scene
{

class ISceneNodeAnimatorCollisionResponse;
class ITriangleSelector;

//! Told of each hit; true means the hit is handled and the node is not moved.
class ICollisionHandler : public virtual IReferenceCounted
{
public:
	virtual bool onHit(const ISceneNodeAnimatorCollisionResponse& animator) = 0;
};

class ISceneNodeAnimatorCollisionResponse : public ISceneNodeAnimator
{
public:
	//! Whether the node was in free fall at the last frame.
	virtual bool isFalling() const = 0;
	//! Radii of the ellipsoid.
	virtual void setRadius(const core::vector3df& radius) = 0;
	virtual core::vector3df getRadius() const = 0;
	//! Acceleration per second added to the fall velocity.
	virtual void setGravity(const core::vector3df& gravity) = 0;
	virtual core::vector3df getGravity() const = 0;
	//! Starts a jump against the gravity with the given speed.
	virtual void jump(f32 jumpSpeed) = 0;
	//! Whether a camera's target moves with it (off also stops all collision work).
	virtual void setAnimateCameraTarget(bool enable) = 0;
	virtual bool getAnimateCameraTarget() const = 0;
	//! The ellipsoid centre is the node position minus this.
	virtual void setTranslation(const core::vector3df& translation) = 0;
	virtual core::vector3df getTranslation() const = 0;
	//! The world collided with (referenced), or null.
	virtual void setWorldSelector(ITriangleSelector* newWorld) = 0;
	virtual ITriangleSelector* getWorldSelector() const = 0;
	//! The node moved (not referenced).
	virtual void setAnimatedNode(ISceneNode* node) = 0;
	virtual ISceneNode* getAnimatedNode() const = 0;
	//! Results of the last frame.
	virtual bool hasCollided() const = 0;
	virtual const core::vector3df& getLastHitPoint() const = 0;
	virtual const core::triangle3df& getLastHitTriangle() const = 0;
	virtual const core::vector3df& getLastResultPosition() const = 0;
	virtual ISceneNode* getLastHitNode() const = 0;
	//! The handler told of hits (referenced), or null.
	virtual void setHitCallback(ICollisionHandler* callback) = 0;
};

} // end namespace scene
} // end namespace qel

#endif
