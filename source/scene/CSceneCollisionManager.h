// The scene manager's collision manager: ray tests, node picking, screen mapping and the
// collide-and-slide of an ellipsoid.
#ifndef QEL_C_SCENE_COLLISION_MANAGER_H_INCLUDED
#define QEL_C_SCENE_COLLISION_MANAGER_H_INCLUDED

#include "core/qelArray.h"
#include "scene/ISceneCollisionManager.h"

namespace qel
{
namespace video
{
class IVideoDriver;
}
namespace scene
{

class ISceneManager;

// The one instance of a scene manager is created in getSceneCollisionManager at the first request
// and dropped when that manager is destroyed, so callers get a borrowed pointer.
class CSceneCollisionManager : public ISceneCollisionManager
{
public:
	//! smgr is not referenced (it owns this); the driver is.
	CSceneCollisionManager(ISceneManager* smgr, video::IVideoDriver* driver);
	~CSceneCollisionManager() override;

	bool getRayCollision(const core::line3df& ray, ITriangleSelector* selector, core::vector3df& outCollisionPoint,
		core::triangle3df& outTriangle, ISceneNode*& outNode) override;
	// Default arguments are taken from the static type of the call: through an
	// ISceneCollisionManager pointer the interface's defaults apply, not these, so both
	// declarations have to stay in step.
	core::vector3df getSlidingPosition(ITriangleSelector* selector, const core::vector3df& ellipsoidPosition,
		const core::vector3df& ellipsoidRadius, const core::vector3df& ellipsoidDirectionAndSpeed,
		core::triangle3df& triout, core::vector3df& hitPosition, bool& outFalling, ISceneNode*& outNode,
		f32 slidingSpeed = 0.0005f, const core::vector3df& gravityDirectionAndSpeed = core::vector3df(0, 0, 0)) override;
	core::line3df getRayFromScreenPosition(const core::vector2di& pos, ICameraSceneNode* camera = 0) override;
	core::vector2di getScreenPositionFrom3D(const core::vector3df& pos, ICameraSceneNode* camera = 0,
		bool useViewPort = false) override;
	ISceneNode* pickNodeAtScreenPositionBB(const core::vector2di& pos, s32 idBitMask = 0,
		bool noDebugObjects = false, ISceneNode* root = 0) override;
	ISceneNode* pickNodeByRayBB(const core::line3df& ray, s32 idBitMask = 0, bool noDebugObjects = false,
		ISceneNode* root = 0) override;
	ISceneNode* pickNodeInViewBB(ICameraSceneNode* camera, s32 idBitMask = 0, bool noDebugObjects = false) override;
	ISceneNode* pickNodeAndPointByRay(const core::line3df& ray, core::vector3df& outCollisionPoint,
		core::triangle3df& outTriangle, s32 idBitMask = 0, ISceneNode* collisionRootNode = 0,
		bool noDebugObjects = false) override;

	struct SSlideState;

private:
	struct SBoxPick;
	struct STrianglePick;
	// Both walkers return nothing: what they find goes back to the caller through the pick passed
	// by reference.
	void pickByBoxes(ISceneNode* parent, SBoxPick& pick);
	void pickByTriangles(ISceneNode* parent, STrianglePick& pick);
	core::vector3df slideStep(SSlideState& state, s32 depth, const core::vector3df& pos, const core::vector3df& vel);

	// A plain back pointer. A counted one would form a cycle with the manager, which holds this
	// object, and neither would be freed.
	ISceneManager* SceneManager;
	// Counted, so the driver outlasts the manager's own reference, which is dropped before this
	// object goes.
	video::IVideoDriver* Driver;
	core::array<core::triangle3df> Triangles;
};

} // end namespace scene
} // end namespace qel

#endif
