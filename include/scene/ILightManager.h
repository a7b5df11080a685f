// Application hooks around the render passes of a frame, for custom light selection.
#ifndef QEL_I_LIGHT_MANAGER_H_INCLUDED
#define QEL_I_LIGHT_MANAGER_H_INCLUDED

#include "IReferenceCounted.h"
#include "core/qelArray.h"
#include "scene/ISceneManager.h"

namespace qel
{
namespace scene
{
class ISceneNode;

//! Called by drawAll around the passes and around each node drawn.
class ILightManager : public virtual IReferenceCounted
{
public:
	//! Before the first pass, with the lights registered this frame.
	virtual void OnPreRender(core::array<ISceneNode*>& lightList) = 0;

	//! After the last pass.
	virtual void OnPostRender() = 0;

	//! Before and after each pass.
	virtual void OnRenderPassPreRender(ERenderPass renderPass) = 0;
	virtual void OnRenderPassPostRender(ERenderPass renderPass) = 0;

	//! Before and after each node of the solid, shadow and transparent passes.
	virtual void OnNodePreRender(ISceneNode* node) = 0;
	virtual void OnNodePostRender(ISceneNode* node) = 0;
};

} // end namespace scene
} // end namespace qel

#endif
