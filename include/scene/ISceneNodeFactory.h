// Creates scene nodes by type code or type name (used by scene files and applications).
#ifndef QEL_I_SCENE_NODE_FACTORY_H_INCLUDED
#define QEL_I_SCENE_NODE_FACTORY_H_INCLUDED

#include "IReferenceCounted.h"
#include "scene/ESceneNodeTypes.h"

namespace qel
{
namespace scene
{
class ISceneNode;

//! A source of node kinds; the scene manager asks the factories registered last first.
class ISceneNodeFactory : public virtual IReferenceCounted
{
public:
	//! Adds a node of the kind under parent (the root when null); null for kinds it cannot make.
	virtual ISceneNode* addSceneNode(ESceneNodeType type, ISceneNode* parent = 0) = 0;
	virtual ISceneNode* addSceneNode(const c8* typeName, ISceneNode* parent = 0) = 0;

	//! Number of kinds it makes.
	virtual u32 getCreatableSceneNodeTypeCount() const = 0;

	//! Code of kind idx, SceneNodeUnknown out of range.
	virtual ESceneNodeType getCreateableSceneNodeType(u32 idx) const = 0;

	//! Name of kind idx or of a code; null when out of range or unknown.
	virtual const c8* getCreateableSceneNodeTypeName(u32 idx) const = 0;
	virtual const c8* getCreateableSceneNodeTypeName(ESceneNodeType type) const = 0;
};

} // end namespace scene
} // end namespace qel

#endif
