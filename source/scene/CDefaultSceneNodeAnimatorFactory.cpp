// The built-in animator factory.
#include "scene/CDefaultSceneNodeAnimatorFactory.h"
#include "gui/ICursorControl.h"
#include "scene/CSceneNodeAnimatorCameraFPS.h"
#include "scene/CSceneNodeAnimatorCameraMaya.h"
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
static_assert(sizeof(AnimatorTypeNames) / sizeof(AnimatorTypeNames[0]) == AnimatorCount, "one name per animator kind");
}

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

ISceneNodeAnimator* CDefaultSceneNodeAnimatorFactory::createSceneNodeAnimator(ESceneNodeAnimatorType type,
	ISceneNode* target)
{
	ISceneNodeAnimator* anim = 0;
	switch (type)
	{
	case AnimatorCameraFPS:
		anim = new CSceneNodeAnimatorCameraFPS(CursorControl, 100.f, 0.5f, 0.f);
		break;
	case AnimatorCameraMaya:
		anim = new CSceneNodeAnimatorCameraMaya(CursorControl, -1500.f, 200.f, 1500.f, 70.f);
		break;
	default:
		// The other kinds come with their own animator code.
		break;
	}
	if (anim && target)
		target->addAnimator(anim);
	return anim;
}

ISceneNodeAnimator* CDefaultSceneNodeAnimatorFactory::createSceneNodeAnimator(const c8* typeName, ISceneNode* target)
{
	if (!typeName)
		return 0;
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
	return getCreateableSceneNodeAnimatorTypeName((u32)type);
}

} // end namespace scene
} // end namespace qel
