// Text in the scene: a screen text drawn at the node's projected position, and a billboard text
// whose glyph quads face the camera.
#ifndef QEL_I_TEXT_SCENE_NODE_H_INCLUDED
#define QEL_I_TEXT_SCENE_NODE_H_INCLUDED

#include "scene/IBillboardSceneNode.h"
#include "scene/ISceneNode.h"
#include "video/SColor.h"

namespace qel
{
namespace scene
{

//! A text drawn with a GUI font, centred on the screen position of the node.
class ITextSceneNode : public ISceneNode
{
public:
	ITextSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id,
		const core::vector3df& position = core::vector3df(0, 0, 0))
		: ISceneNode(parent, mgr, id, position)
	{
	}

	virtual void setText(const wchar_t* text) = 0;
	virtual void setTextColor(video::SColor color) = 0;
};

//! A text made of camera-facing glyph quads cut from a bitmap font's textures.
class IBillboardTextSceneNode : public IBillboardSceneNode
{
public:
	IBillboardTextSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id,
		const core::vector3df& position = core::vector3df(0, 0, 0))
		: IBillboardSceneNode(parent, mgr, id, position)
	{
	}

	virtual void setText(const wchar_t* text) = 0;
	//! Stored only: the glyphs keep the top and bottom colours.
	virtual void setTextColor(video::SColor color) = 0;
};

} // end namespace scene
} // end namespace qel

#endif
