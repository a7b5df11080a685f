// Billboards: a quad that always faces the active camera.
#ifndef QEL_I_BILLBOARD_SCENE_NODE_H_INCLUDED
#define QEL_I_BILLBOARD_SCENE_NODE_H_INCLUDED

#include "core/dimension2d.h"
#include "scene/ISceneNode.h"

namespace qel
{
namespace scene
{

//! A camera-facing quad; its top edge may be narrower than its bottom edge.
class IBillboardSceneNode : public ISceneNode
{
public:
	IBillboardSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id,
		const core::vector3df& position = core::vector3df(0, 0, 0))
		: ISceneNode(parent, mgr, id, position)
	{
	}

	//! Width and height; zero becomes one.
	virtual void setSize(const core::dimension2d<f32>& size) = 0;
	//! Height and both edge widths.
	virtual void setSize(f32 height, f32 bottomEdgeWidth, f32 topEdgeWidth) = 0;
	virtual const core::dimension2d<f32>& getSize() const = 0;
	virtual void getSize(f32& height, f32& bottomEdgeWidth, f32& topEdgeWidth) const = 0;

	//! Colour of all four corners, or of the top and bottom corners.
	virtual void setColor(const video::SColor& overallColor) = 0;
	virtual void setColor(const video::SColor& topColor, const video::SColor& bottomColor) = 0;
	virtual void getColor(video::SColor& topColor, video::SColor& bottomColor) const = 0;
};

} // end namespace scene
} // end namespace qel

#endif
