// The built-in animator factory: creates the built-in animator kinds by code or name.
#ifndef QEL_C_DEFAULT_SCENE_NODE_ANIMATOR_FACTORY_H_INCLUDED
#define QEL_C_DEFAULT_SCENE_NODE_ANIMATOR_FACTORY_H_INCLUDED

#include "scene/ISceneNodeAnimatorFactory.h"

namespace qel
{
namespace gui
{
class ICursorControl;
}
namespace scene
{
class ISceneManager;

class CDefaultSceneNodeAnimatorFactory : public ISceneNodeAnimatorFactory
{
public:
	CDefaultSceneNodeAnimatorFactory(ISceneManager* mgr, gui::ICursorControl* crs);
	~CDefaultSceneNodeAnimatorFactory() override;

	ISceneNodeAnimator* createSceneNodeAnimator(ESceneNodeAnimatorType type, ISceneNode* target) override;
	ISceneNodeAnimator* createSceneNodeAnimator(const c8* typeName, ISceneNode* target) override;
	u32 getCreatableSceneNodeAnimatorTypeCount() const override { return AnimatorCount; }
	ESceneNodeAnimatorType getCreateableSceneNodeAnimatorType(u32 idx) const override;
	const c8* getCreateableSceneNodeAnimatorTypeName(u32 idx) const override;
	const c8* getCreateableSceneNodeAnimatorTypeName(ESceneNodeAnimatorType type) const override;

private:
	//! Not owned: the manager owns the factory.
	ISceneManager* Manager;
	gui::ICursorControl* CursorControl;
};

} // end namespace scene
} // end namespace qel

#endif
