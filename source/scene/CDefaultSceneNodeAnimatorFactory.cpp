// The built-in animator factory.
#include "scene/CDefaultSceneNodeAnimatorFactory.h"
#include "gui/ICursorControl.h"
#include "scene/CSceneNodeAnimatorCameraFPS.h"
#include "scene/CSceneNodeAnimatorCameraMaya.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNodeAnimatorCollisionResponse.h"
#include "scene/ISceneNode.h"
#include "core/qelString.h"

namespace qel
{
namespace scene
{
namespace
{
//! Names in type-code order.
const c8* const AnimatorTypeNames[] = {"flyCircle", "flyStraight", "followSpline", "rotation", "texture",
	"deletion", "collisionResponse", "cameraFPS", "cameraMaya"};
// The table is indexed by type code, so an enum kind added without a name stops the build here
// instead of reading past the array. The check covers the number of names, not their order.
static_assert(sizeof(AnimatorTypeNames) / sizeof(AnimatorTypeNames[0]) == AnimatorCount, "one name per animator kind");
}

// The cursor control may be null; if given, it is kept alive by a reference that the destructor
// gives back.
CDefaultSceneNodeAnimatorFactory::CDefaultSceneNodeAnimatorFactory(ISceneManager* mgr, gui::ICursorControl* crs)
	: Manager(mgr), CursorControl(crs)
{
	if (CursorControl)
		CursorControl->grab();
}

CDefaultSceneNodeAnimatorFactory::~CDefaultSceneNodeAnimatorFactory()
{
	if (CursorControl)
		CursorControl->drop();
}

// Picks a creation call by type and passes it fixed default values. The two camera kinds are built
// here, on CursorControl, and the other kinds come from the manager. The new animator is returned
// whether or not there was a target to attach it to.
ISceneNodeAnimator* CDefaultSceneNodeAnimatorFactory::createSceneNodeAnimator(ESceneNodeAnimatorType type,
	ISceneNode* target)
{
	ISceneNodeAnimator* anim = 0;
	switch (type)
	{
	case AnimatorFlyCircle:
		anim = Manager->createFlyCircleAnimator(core::vector3df(0, 0, 0), 10.f, 0.001f, core::vector3df(0, 1, 0),
			0.f, 0.f);
		break;
	case AnimatorFlyStraight:
		anim = Manager->createFlyStraightAnimator(core::vector3df(0, 0, 0), core::vector3df(100, 100, 100), 10000,
			true, false);
		break;
	case AnimatorFollowSpline:
	{
		core::array<core::vector3df> points;
		points.pushBack(core::vector3df(0, 0, 0));
		points.pushBack(core::vector3df(10, 5, 10));
		anim = Manager->createFollowSplineAnimator(0, points, 1.f, 0.5f, true, false);
		break;
	}
	case AnimatorRotation:
		anim = Manager->createRotationAnimator(core::vector3df(0.3f, 0, 0));
		break;
	case AnimatorTexture:
		anim = Manager->createTextureAnimator(core::array<video::ITexture*>(), 250, true);
		break;
	case AnimatorDeletion:
		anim = Manager->createDeleteAnimator(5000);
		break;
	case AnimatorCameraFPS:
		anim = new CSceneNodeAnimatorCameraFPS(CursorControl, 100.f, 0.5f, 0.f);
		break;
	case AnimatorCameraMaya:
		anim = new CSceneNodeAnimatorCameraMaya(CursorControl, -1500.f, 200.f, 1500.f, 70.f);
		break;
	case AnimatorCollisionResponse:
		// No world yet: the host sets one with setWorldSelector.
		anim = Manager->createCollisionResponseAnimator(0, target, core::vector3df(30, 60, 30),
			core::vector3df(0, -10, 0), core::vector3df(0, 0, 0), 0.0005f);
		break;
	default:
		break;
	}
	// An unknown type leaves anim null, and then nothing is attached.
	if (anim && target)
		target->addAnimator(anim);
	return anim;
}

ISceneNodeAnimator* CDefaultSceneNodeAnimatorFactory::createSceneNodeAnimator(const c8* typeName, ISceneNode* target)
{
	if (!typeName)
		return 0;
	// The index of the matching name is the type code: "rotation" stands at index 3 and becomes
	// code 3. A name without a match falls out of the loop and gives 0.
	for (u32 i = 0; i < AnimatorCount; ++i)
		if (core::stringc(AnimatorTypeNames[i]) == typeName)
			return createSceneNodeAnimator((ESceneNodeAnimatorType)i, target);
	return 0;
}

ESceneNodeAnimatorType CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorType(u32 idx) const
{
	return idx < AnimatorCount ? (ESceneNodeAnimatorType)idx : AnimatorUnknown;
}

const c8* CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorTypeName(u32 idx) const
{
	return idx < AnimatorCount ? AnimatorTypeNames[idx] : 0;
}

const c8* CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorTypeName(ESceneNodeAnimatorType type) const
{
	// A negative code turns into a huge unsigned index here, so it fails the range check and gives
	// 0.
	return getCreateableSceneNodeAnimatorTypeName((u32)type);
}

} // end namespace scene
} // end namespace qel
