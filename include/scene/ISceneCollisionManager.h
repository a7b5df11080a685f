// The collision manager: rays against triangles and node boxes, screen positions to rays and
// back, and moving an ellipsoid through the world with sliding.
#ifndef QEL_I_SCENE_COLLISION_MANAGER_H_INCLUDED
#define QEL_I_SCENE_COLLISION_MANAGER_H_INCLUDED

#include "IReferenceCounted.h"
#include "core/line3d.h"
#include "core/triangle3d.h"
#include "core/vector2d.h"
#include "core/vector3d.h"

namespace qel
{
namespace scene
{

class ICameraSceneNode;
class ISceneNode;
class ITriangleSelector;

class ISceneCollisionManager : public virtual IReferenceCounted
{
public:
	//! The nearest triangle of the selector the segment crosses; outputs untouched on a miss.
	virtual bool getRayCollision(const core::line3df& ray, ITriangleSelector* selector,
		core::vector3df& outCollisionPoint, core::triangle3df& outTriangle, ISceneNode*& outNode) = 0;

	//! Where an ellipsoid ends after moving by velocity (then by gravity), sliding along what it hits.
	virtual core::vector3df getSlidingPosition(ITriangleSelector* selector, const core::vector3df& ellipsoidPosition,
		const core::vector3df& ellipsoidRadius, const core::vector3df& ellipsoidDirectionAndSpeed,
		core::triangle3df& triout, core::vector3df& hitPosition, bool& outFalling, ISceneNode*& outNode,
		f32 slidingSpeed = 0.0005f, const core::vector3df& gravityDirectionAndSpeed = core::vector3df(0, 0, 0)) = 0;

	//! The ray from the camera (the active one when null) through a pixel, to the far plane.
	virtual core::line3df getRayFromScreenPosition(const core::vector2di& pos, ICameraSceneNode* camera = 0) = 0;

	//! The pixel a world point appears at; (-1000,-1000) without a camera, (-10000,-10000) behind it.
	virtual core::vector2di getScreenPositionFrom3D(const core::vector3df& pos, ICameraSceneNode* camera = 0,
		bool useViewPort = false) = 0;

	//! The nearest node box under a pixel of the active camera's view.
	virtual ISceneNode* pickNodeAtScreenPositionBB(const core::vector2di& pos, s32 idBitMask = 0,
		bool noDebugObjects = false, ISceneNode* root = 0) = 0;

	//! The nearest node box the ray reaches.
	virtual ISceneNode* pickNodeByRayBB(const core::line3df& ray, s32 idBitMask = 0, bool noDebugObjects = false,
		ISceneNode* root = 0) = 0;

	//! The nearest node box on the camera's line of sight.
	virtual ISceneNode* pickNodeInViewBB(ICameraSceneNode* camera, s32 idBitMask = 0,
		bool noDebugObjects = false) = 0;

	//! The node whose selector's triangles the ray reaches first, with the point and triangle.
	virtual ISceneNode* pickNodeAndPointByRay(const core::line3df& ray, core::vector3df& outCollisionPoint,
		core::triangle3df& outTriangle, s32 idBitMask = 0, ISceneNode* collisionRootNode = 0,
		bool noDebugObjects = false) = 0;
};

} // end namespace scene
} // end namespace qel

#endif
