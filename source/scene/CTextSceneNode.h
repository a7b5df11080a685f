// The screen text node and the billboard text node.
#ifndef QEL_C_TEXT_SCENE_NODE_H_INCLUDED
#define QEL_C_TEXT_SCENE_NODE_H_INCLUDED

#include "core/qelString.h"
#include "scene/CMeshBuffer.h"
#include "scene/ITextSceneNode.h"
#include "scene/SMesh.h"

namespace qel
{
namespace gui
{
// Keeps the state behind two kinds of text node: a plain one that holds a string, colour, font and
// collision manager, and a billboard one that holds a mesh and a record for each character. The
// records in the symbol array say which part of the mesh belongs to which character, so the two
// have to be read together. Both nodes report the same type, SceneNodeText, so getType() cannot
// tell them apart. Each hands out its bounding box by reference to its own member.
class IGUIFont;
class IGUIFontBitmap;
}
namespace scene
{
class ISceneCollisionManager;

class CTextSceneNode : public ITextSceneNode
{
public:
	CTextSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, gui::IGUIFont* font,
		ISceneCollisionManager* collision, const core::vector3df& position = core::vector3df(0, 0, 0),
		const wchar_t* text = 0, video::SColor color = video::SColor(100, 0, 0, 0));
	~CTextSceneNode() override;

	void OnRegisterSceneNode() override;
	void render() override;
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESceneNodeType getType() const override { return SceneNodeText; }
	// A null pointer is stored as an empty string, so passing 0 clears the text and getText() has
	// a string to return in either case.
	void setText(const wchar_t* text) override { Text = text ? text : L""; }
	void setTextColor(video::SColor color) override { Color = color; }

	const core::stringw& getText() const { return Text; }
	video::SColor getTextColor() const { return Color; }

private:
	core::stringw Text;
	video::SColor Color;
	gui::IGUIFont* Font;
	ISceneCollisionManager* Collision;
	core::aabbox3df Box;
};

class CBillboardTextSceneNode : public IBillboardTextSceneNode
{
public:
	CBillboardTextSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, gui::IGUIFont* font, const wchar_t* text,
		const core::vector3df& position, const core::dimension2d<f32>& size, video::SColor colorTop,
		video::SColor colorBottom);
	~CBillboardTextSceneNode() override;

	void OnAnimate(u32 timeMs) override;
	void OnRegisterSceneNode() override;
	void render() override;
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	video::SMaterial& getMaterial(u32 i) override;
	// Follows the mesh's buffers and is zero while there is no mesh, so a loop over getMaterial()
	// bounded by this count does nothing then.
	u32 getMaterialCount() const override { return Mesh ? Mesh->getMeshBufferCount() : 0; }
	ESceneNodeType getType() const override { return SceneNodeText; }

	void setSize(const core::dimension2d<f32>& size) override;
	void setSize(f32 height, f32 bottomEdgeWidth, f32 topEdgeWidth) override;
	const core::dimension2d<f32>& getSize() const override { return Size; }
	void getSize(f32& height, f32& bottomEdgeWidth, f32& topEdgeWidth) const override;
	void setColor(const video::SColor& overallColor) override;
	void setColor(const video::SColor& topColor, const video::SColor& bottomColor) override;
	void getColor(video::SColor& topColor, video::SColor& bottomColor) const override;
	void setText(const wchar_t* text) override;
	// Sets Color alone; ColorTop and ColorBottom keep their values and the mesh is not touched.
	void setTextColor(video::SColor color) override { Color = color; }

	//! Per character: the buffer (texture) it is in, its width, its kerning after the previous
	//! character, and where its indices and vertices start.
	struct SSymbolInfo
	{
		u32 BufferNo;
		f32 Width;
		f32 Kerning;
		u32 FirstInd;
		u32 FirstVert;
	};
	const core::array<SSymbolInfo>& getSymbols() const { return Symbols; }
	// Can be null, the same case getMaterialCount() tests for.
	const SMesh* getMesh() const { return Mesh; }

private:
	core::stringw Text;
	video::SColor Color;
	gui::IGUIFontBitmap* Font;
	core::dimension2d<f32> Size;
	core::aabbox3df Box;
	video::SMaterial Material;
	video::SColor ColorTop;
	video::SColor ColorBottom;
	core::array<SSymbolInfo> Symbols;
	// Used inline by getMaterialCount(), which is why this header needs the full SMesh and not
	// just a declaration.
	SMesh* Mesh;
};

} // end namespace scene
} // end namespace qel

#endif
