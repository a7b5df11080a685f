// Collision-response animator.
#include "scene/CSceneNodeAnimatorCollisionResponse.h"
#include "io/IAttributes.h"
#include "os/qelClock.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneCollisionManager.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNode.h"
#include "scene/ITriangleSelector.h"

namespace qel
{
namespace scene
{

// Corrects a node's movement against a triangle selector once per frame. animateNode measures the
// displacement since LastPosition, adds gravity to FallVelocity and asks the collision manager for
// the slid position; it then reports a hit, places the node and shifts a camera's target. Several
// setters only raise NeedsReset, and the next working frame then restarts from the node's current
// position with no fall speed.
CSceneNodeAnimatorCollisionResponse::CSceneNodeAnimatorCollisionResponse(ISceneManager* scenemanager,
	ITriangleSelector* world, ISceneNode* object, const core::vector3df& ellipsoidRadius,
	const core::vector3df& gravityPerSecond, const core::vector3df& ellipsoidTranslation, f32 slidingSpeed)
	: Radius(ellipsoidRadius), Gravity(gravityPerSecond), Translation(ellipsoidTranslation),
	  NullTriangle(core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), core::vector3df(0, 0, 0)),
	  WorldSelector(world), AnimatedNode(0), SceneManager(scenemanager), LastTime(0), SlidingSpeed(slidingSpeed),
	  HitTriangle(NullTriangle), HitNode(0), HitCallback(0), Falling(false), IsCamera(false),
	  AnimateCameraTarget(true), Collided(false), NeedsReset(true)
{
	if (WorldSelector)
		WorldSelector->grab();
	setAnimatedNode(object);
}

CSceneNodeAnimatorCollisionResponse::~CSceneNodeAnimatorCollisionResponse()
{
	if (WorldSelector)
		WorldSelector->drop();
	if (HitCallback)
		HitCallback->drop();
}

void CSceneNodeAnimatorCollisionResponse::setRadius(const core::vector3df& radius)
{
	Radius = radius;
	NeedsReset = true;
}

void CSceneNodeAnimatorCollisionResponse::setGravity(const core::vector3df& gravity)
{
	Gravity = gravity;
	NeedsReset = true;
}

void CSceneNodeAnimatorCollisionResponse::setAnimateCameraTarget(bool enable)
{
	AnimateCameraTarget = enable;
	NeedsReset = true;
}

void CSceneNodeAnimatorCollisionResponse::jump(f32 jumpSpeed)
{
	// Works on a copy because normalize changes the vector in place. With gravity (0, -10, 0) and
	// jumpSpeed 3, up becomes (0, -1, 0) and FallVelocity gains +3 in Y. A reset still pending at
	// the next frame clears this again.
	core::vector3df up = Gravity;
	FallVelocity -= up.normalize() * jumpSpeed;
	Falling = true;
}

void CSceneNodeAnimatorCollisionResponse::setWorldSelector(ITriangleSelector* newWorld)
{
	// Grabbing before dropping keeps the selector alive when the same one is passed in again.
	if (newWorld)
		newWorld->grab();
	if (WorldSelector)
		WorldSelector->drop();
	WorldSelector = newWorld;
	NeedsReset = true;
}

void CSceneNodeAnimatorCollisionResponse::setAnimatedNode(ISceneNode* node)
{
	AnimatedNode = node;
	if (node)
	{
		LastPosition = node->getPosition();
		IsCamera = node->getType() == SceneNodeCamera;
	}
	LastTime = os::Clock::getTime();
}

void CSceneNodeAnimatorCollisionResponse::setHitCallback(ICollisionHandler* callback)
{
	// Without this exit, setting the same handler again could drop its last reference just before
	// the grab.
	if (callback == HitCallback)
		return;
	if (HitCallback)
		HitCallback->drop();
	HitCallback = callback;
	if (HitCallback)
		HitCallback->grab();
}

void CSceneNodeAnimatorCollisionResponse::animateNode(ISceneNode* node, u32 timeMs)
{
	// Cleared ahead of the early return, so a frame that does no work reports no collision.
	Collided = false;
	if (node != AnimatedNode)
		setAnimatedNode(node);
	if (!AnimatedNode || !WorldSelector || !SceneManager)
		return;
	// Time 0 asks for a reset; reusing LastTime makes diff 0, so no gravity is added in this
	// frame.
	if (timeMs == 0)
	{
		NeedsReset = true;
		timeMs = LastTime;
	}
	if (NeedsReset)
	{
		LastPosition = AnimatedNode->getPosition();
		Falling = false;
		LastTime = timeMs;
		FallVelocity.set(0, 0, 0);
		NeedsReset = false;
	}
	const u32 diff = timeMs - LastTime;
	LastTime = timeMs;

	// A displacement since the last frame, not a speed per second.
	const core::vector3df vel = AnimatedNode->getPosition() - LastPosition;
	// Gravity is per second and diff in ms: -10 over 20 ms adds -0.2.
	FallVelocity += Gravity * (f32)diff * 0.001f;

	HitTriangle = NullTriangle;
	HitPoint.set(0, 0, 0);
	ResultPosition.set(0, 0, 0);
	HitNode = 0;

	ISceneCollisionManager* collision = SceneManager->getSceneCollisionManager();
	if (AnimateCameraTarget && collision)
	{
		bool falling = false;
		// The ellipsoid's centre is the node position minus Translation, so the offset comes off
		// here and is added back to the result below.
		ResultPosition = collision->getSlidingPosition(WorldSelector, LastPosition - Translation, Radius, vel,
			HitTriangle, HitPoint, falling, HitNode, SlidingSpeed, FallVelocity);
		// HitTriangle was set to NullTriangle above, so a difference means the query wrote a hit.
		Collided = HitTriangle != NullTriangle;
		ResultPosition += Translation;
		if (falling)
			Falling = true;
		else
		{
			Falling = false;
			FallVelocity.set(0, 0, 0);
		}
		// The handler runs after the results are stored and can read them through the getters.
		// Returning true leaves the node where the handler or the caller put it.
		const bool consumed = Collided && HitCallback && HitCallback->onHit(*this);
		if (!consumed)
			AnimatedNode->setPosition(ResultPosition);
	}
	if (AnimateCameraTarget && IsCamera)
	{
		ICameraSceneNode* camera = static_cast<ICameraSceneNode*>(AnimatedNode);
		// Leaves only the correction made by the collision: from X 0 put at 5 but stopped at 3, d
		// is 3 - 0 - 5 = -2. An unhindered move gives 0.
		const core::vector3df d = AnimatedNode->getPosition() - LastPosition - vel;
		camera->setTarget(camera->getTarget() + d);
	}
	// Read back from the node, since a handler may have placed it somewhere else.
	LastPosition = AnimatedNode->getPosition();
}

ISceneNodeAnimator* CSceneNodeAnimatorCollisionResponse::createClone(ISceneNode*, ISceneManager* newManager)
{
	return new CSceneNodeAnimatorCollisionResponse(newManager ? newManager : SceneManager, WorldSelector,
		AnimatedNode, Radius, Gravity, Translation, SlidingSpeed);
}

void CSceneNodeAnimatorCollisionResponse::serializeAttributes(io::IAttributes* out,
	io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addVector3d("Radius", Radius);
	out->addVector3d("Gravity", Gravity);
	out->addVector3d("Translation", Translation);
	out->addBool("AnimateCameraTarget", AnimateCameraTarget);
}

void CSceneNodeAnimatorCollisionResponse::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	Radius = in->getAttributeAsVector3d("Radius");
	Gravity = in->getAttributeAsVector3d("Gravity");
	Translation = in->getAttributeAsVector3d("Translation");
	AnimateCameraTarget = in->getAttributeAsBool("AnimateCameraTarget");
}

} // end namespace scene
} // end namespace qel
