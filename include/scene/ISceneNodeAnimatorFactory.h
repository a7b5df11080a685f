// Creates node animators by type code or type name (used by scene files and applications).
#ifndef QEL_I_SCENE_NODE_ANIMATOR_FACTORY_H_INCLUDED
#define QEL_I_SCENE_NODE_ANIMATOR_FACTORY_H_INCLUDED

#include "IReferenceCounted.h"
#include "scene/ESceneNodeAnimatorTypes.h"

namespace qel
{
namespace scene
{
class ISceneNode;
class ISceneNodeAnimator;

//! A source of animator kinds; the scene manager asks the factories registered last first.
class ISceneNodeAnimatorFactory : public virtual IReferenceCounted
{
public:
	//! Creates an animator (one reference for the caller) and adds it to target when given.
	virtual ISceneNodeAnimator* createSceneNodeAnimator(ESceneNodeAnimatorType type, ISceneNode* target) = 0;
	virtual ISceneNodeAnimator* createSceneNodeAnimator(const c8* typeName, ISceneNode* target) = 0;

	//! Number of kinds it makes.
	virtual u32 getCreatableSceneNodeAnimatorTypeCount() const = 0;

	//! Code of kind idx, AnimatorUnknown out of range.
	virtual ESceneNodeAnimatorType getCreateableSceneNodeAnimatorType(u32 idx) const = 0;

	//! Name of kind idx or of a code; null when out of range or unknown.
	virtual const c8* getCreateableSceneNodeAnimatorTypeName(u32 idx) const = 0;
	virtual const c8* getCreateableSceneNodeAnimatorTypeName(ESceneNodeAnimatorType type) const = 0;
};

} // end namespace scene
} // end namespace qel

#endif
