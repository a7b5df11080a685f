// Collision-response animator: each frame moves the node from its last position towards where it
// was put, as an ellipsoid sliding through the world selector, then lets it fall with gravity.
#ifndef QEL_C_SCENE_NODE_ANIMATOR_COLLISION_RESPONSE_H_INCLUDED
#define QEL_C_SCENE_NODE_ANIMATOR_COLLISION_RESPONSE_H_INCLUDED

#include "scene/ISceneNodeAnimatorCollisionResponse.h"

namespace qel
{
namespace scene
{

// Holds the settings, the motion state and the last hit of an ellipsoid that follows one node.
// animateNode advances the motion state and rewrites the hit results, which the getters then
// expose until the next frame. The selector and the hit handler are reference counted, while the
// node and the scene manager are plain pointers that must outlive their use here.
class CSceneNodeAnimatorCollisionResponse : public ISceneNodeAnimatorCollisionResponse
{
public:
	CSceneNodeAnimatorCollisionResponse(ISceneManager* scenemanager, ITriangleSelector* world, ISceneNode* object,
		const core::vector3df& ellipsoidRadius, const core::vector3df& gravityPerSecond,
		const core::vector3df& ellipsoidTranslation, f32 slidingSpeed);
	~CSceneNodeAnimatorCollisionResponse() override;

	void animateNode(ISceneNode* node, u32 timeMs) override;
	ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = 0) override;
	ESceneNodeAnimatorType getType() const override { return AnimatorCollisionResponse; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	bool isFalling() const override { return Falling; }
	void setRadius(const core::vector3df& radius) override;
	core::vector3df getRadius() const override { return Radius; }
	void setGravity(const core::vector3df& gravity) override;
	core::vector3df getGravity() const override { return Gravity; }
	void jump(f32 jumpSpeed) override;
	void setAnimateCameraTarget(bool enable) override;
	bool getAnimateCameraTarget() const override { return AnimateCameraTarget; }
	void setTranslation(const core::vector3df& translation) override { Translation = translation; }
	core::vector3df getTranslation() const override { return Translation; }
	void setWorldSelector(ITriangleSelector* newWorld) override;
	ITriangleSelector* getWorldSelector() const override { return WorldSelector; }
	void setAnimatedNode(ISceneNode* node) override;
	ISceneNode* getAnimatedNode() const override { return AnimatedNode; }
	bool hasCollided() const override { return Collided; }
	// The hit getters that return references point into this object, so a caller must copy a value
	// it wants to keep beyond the next animateNode.
	const core::vector3df& getLastHitPoint() const override { return HitPoint; }
	const core::triangle3df& getLastHitTriangle() const override { return HitTriangle; }
	const core::vector3df& getLastResultPosition() const override { return ResultPosition; }
	ISceneNode* getLastHitNode() const override { return HitNode; }
	void setHitCallback(ICollisionHandler* callback) override;

private:
	core::vector3df Radius;
	core::vector3df Gravity;
	core::vector3df Translation;
	// Builds up from gravity and jumps over the frames, and returns to zero on landing or on a
	// reset.
	core::vector3df FallVelocity;
	// Where the node stood at the end of the last frame; the next displacement is measured from
	// here.
	core::vector3df LastPosition;
	// Marks "no hit" in HitTriangle. It must stay declared before HitTriangle, whose initialiser
	// copies it, because members are initialised in declaration order.
	const core::triangle3df NullTriangle;
	ITriangleSelector* WorldSelector;
	ISceneNode* AnimatedNode;
	ISceneManager* SceneManager;
	u32 LastTime;
	f32 SlidingSpeed;
	core::vector3df HitPoint;
	core::triangle3df HitTriangle;
	core::vector3df ResultPosition;
	ISceneNode* HitNode;
	ICollisionHandler* HitCallback;
	bool Falling;
	// Cached by setAnimatedNode from the node's type; it guards the cast to a camera in
	// animateNode.
	bool IsCamera;
	bool AnimateCameraTarget;
	bool Collided;
	bool NeedsReset;
};

} // end namespace scene
} // end namespace qel

#endif
