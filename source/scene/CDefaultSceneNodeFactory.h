// The built-in node factory: creates every built-in node kind by code or name.
#ifndef QEL_C_DEFAULT_SCENE_NODE_FACTORY_H_INCLUDED
#define QEL_C_DEFAULT_SCENE_NODE_FACTORY_H_INCLUDED

#include "core/qelArray.h"
#include "core/qelString.h"
#include "scene/ISceneNodeFactory.h"

namespace qel
{
namespace scene
{
class ISceneManager;

class CDefaultSceneNodeFactory : public ISceneNodeFactory
{
public:
	explicit CDefaultSceneNodeFactory(ISceneManager* mgr);

	ISceneNode* addSceneNode(ESceneNodeType type, ISceneNode* parent = 0) override;
	ISceneNode* addSceneNode(const c8* typeName, ISceneNode* parent = 0) override;
	u32 getCreatableSceneNodeTypeCount() const override { return SupportedSceneNodeTypes.size(); }
	ESceneNodeType getCreateableSceneNodeType(u32 idx) const override;
	const c8* getCreateableSceneNodeTypeName(u32 idx) const override;
	const c8* getCreateableSceneNodeTypeName(ESceneNodeType type) const override;

	struct SSceneNodeTypePair
	{
		SSceneNodeTypePair(ESceneNodeType type = SceneNodeUnknown, const c8* name = "") : Type(type), TypeName(name) {}

		ESceneNodeType Type;
		core::stringc TypeName;
	};

private:
	ESceneNodeType getTypeFromName(const c8* name) const;

	core::array<SSceneNodeTypePair> SupportedSceneNodeTypes;
	//! Not owned: the manager owns the factory.
	ISceneManager* Manager;
};

} // end namespace scene
} // end namespace qel

#endif
