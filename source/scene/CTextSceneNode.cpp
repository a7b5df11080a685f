// The screen text node and the billboard text node.
#include "scene/CTextSceneNode.h"
#include "gui/IGUIFontBitmap.h"
#include "gui/IGUISpriteBank.h"
#include "os/qelLog.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneCollisionManager.h"
#include "scene/ISceneManager.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

namespace qel
{
namespace scene
{

// ---------------------------------------------------------------------------------------------
// Screen text

CTextSceneNode::CTextSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, gui::IGUIFont* font,
	ISceneCollisionManager* collision, const core::vector3df& position, const wchar_t* text, video::SColor color)
	: ITextSceneNode(parent, mgr, id, position), Text(text ? text : L""), Color(color), Font(font),
	  Collision(collision)
{
	setDebugName("CTextSceneNode");
	if (Font)
		Font->grab();
	setAutomaticCulling(0);
}

CTextSceneNode::~CTextSceneNode()
{
	if (Font)
		Font->drop();
}

void CTextSceneNode::OnRegisterSceneNode()
{
	if (IsVisible)
		SceneManager->registerNodeForRendering(this, PassTransparent);
	ISceneNode::OnRegisterSceneNode();
}

void CTextSceneNode::render()
{
	if (!Font || !Collision)
		return;
	// The node's position is projected through the active camera at each draw, so the text follows
	// the node on screen but keeps the font's own size at any distance.
	const core::vector2di pos =
		Collision->getScreenPositionFrom3D(getAbsolutePosition(), SceneManager->getActiveCamera(), false);
	const core::rect<s32> r(pos, core::dimension2d<s32>(1, 1));
	Font->draw(Text, r, Color, true, true, 0);
}

// ---------------------------------------------------------------------------------------------
// Billboard text

CBillboardTextSceneNode::CBillboardTextSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id,
	gui::IGUIFont* font, const wchar_t* text, const core::vector3df& position, const core::dimension2d<f32>& size,
	video::SColor colorTop, video::SColor colorBottom)
	: IBillboardTextSceneNode(parent, mgr, id, position), Font(0), ColorTop(colorTop), ColorBottom(colorBottom),
	  Mesh(0)
{
	setDebugName("CBillboardTextSceneNode");
	// These settings must be complete before the loop below, because each mesh buffer receives its
	// own copy. Depth is tested but not written: nearer geometry hides the text, while the
	// transparent parts of a glyph quad do not block what is drawn after it.
	Material.Type = video::MaterialType::TransparentAlphaChannel;
	Material.Param1 = 1.f / 255.f;
	Material.Lighting = false;
	Material.ZWriteEnable = false;
	Material.BackfaceCulling = false;
	Material.ZBuffer = video::DepthFunction::LessEqual;

	// Other font types leave both Font and Mesh null, and the methods below check for that before
	// they touch glyphs.
	if (font && font->getType() == gui::EGFT_BITMAP)
	{
		Font = static_cast<gui::IGUIFontBitmap*>(font);
		Font->grab();
		Mesh = new SMesh();
		gui::IGUISpriteBank* bank = Font->getSpriteBank();
		const u32 textures = bank ? bank->getTextureCount() : 0;
		// One buffer is made per texture of the sprite bank, in the same order, so a texture index
		// also serves as the buffer index in setText.
		for (u32 i = 0; i < textures; ++i)
		{
			SMeshBuffer* mb = new SMeshBuffer();
			mb->Material = Material;
			mb->Material.setTexture(0, bank->getTexture(i));
			Mesh->addMeshBuffer(mb);
			mb->drop();
		}
	}
	else if (font)
		os::log("Sorry, CBillboardTextSceneNode does not support this font type", LOG_INFORMATION);

	setText(text);
	setSize(size);
	setAutomaticCulling(1);
}

CBillboardTextSceneNode::~CBillboardTextSceneNode()
{
	if (Font)
		Font->drop();
	if (Mesh)
		Mesh->drop();
}

// Builds one quad per glyph with its texture coordinates, colours and indices, but leaves the four
// positions at zero. OnAnimate places them later, since they depend on the camera.
void CBillboardTextSceneNode::setText(const wchar_t* text)
{
	if (!Mesh)
		return;
	Text = text ? text : L"";
	// Symbols hold vertex offsets into the buffers, so both must be emptied together; an old
	// symbol would send OnAnimate to vertices that are gone.
	Symbols.clear();
	for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
	{
		SMeshBuffer* mb = static_cast<SMeshBuffer*>(Mesh->getMeshBuffer(i));
		mb->Vertices.clear();
		mb->Indices.clear();
	}
	if (!Font)
		return;
	gui::IGUISpriteBank* bank = Font->getSpriteBank();
	if (!bank)
		return;
	const core::array<gui::SGUISprite>& sprites = bank->getSprites();
	const core::array<core::rect<s32>>& rects = bank->getRectangles();
	for (u32 i = 0; i < Text.size(); ++i)
	{
		const u32 spriteNo = Font->getSpriteNoFromChar(&Text[i]);
		// A character without a usable sprite gets no symbol, so it takes up no width in the line
		// either.
		if (spriteNo >= sprites.size() || sprites[spriteNo].Frames.empty())
			continue;
		const gui::SGUISpriteFrame& frame = sprites[spriteNo].Frames[0];
		const u32 t = frame.textureIndex;
		if (t >= Mesh->getMeshBufferCount() || frame.rectIndex >= rects.size() || !bank->getTexture(t))
			continue;
		const core::rect<s32>& r = rects[frame.rectIndex];
		const core::dimension2d<u32>& texSize = bank->getTexture(t)->getSourceSize();
		// A texture without pixels (the null driver's) still gives the glyph its place.
		const f32 w = texSize.Width ? 1.f / (f32)texSize.Width : 0.f;
		const f32 h = texSize.Height ? 1.f / (f32)texSize.Height : 0.f;

		SMeshBuffer* mb = static_cast<SMeshBuffer*>(Mesh->getMeshBuffer(t));
		SSymbolInfo info;
		info.BufferNo = t;
		info.Width = (f32)r.getWidth();
		info.Kerning = (f32)Font->getKerningWidth(&Text[i], i > 0 ? &Text[i - 1] : 0);
		info.FirstInd = mb->Indices.size();
		info.FirstVert = mb->Vertices.size();
		// The glyph's rectangle is widened by half a texel on each side before scaling to 0..1. In
		// a texture 256 wide, a glyph from 10 to 20 runs from 9.5/256 to 20.5/256.
		const f32 right = ((f32)r.LowerRightCorner.X + 0.5f) * w, left = ((f32)r.UpperLeftCorner.X - 0.5f) * w;
		const f32 bottom = ((f32)r.LowerRightCorner.Y + 0.5f) * h, top = ((f32)r.UpperLeftCorner.Y - 0.5f) * h;
		const core::vector3df zero(0, 0, 0);
		// The corner order is bottom right, top right, top left, bottom left. OnAnimate and the
		// two-colour setColor address the vertices by this order, so it must change in all three
		// places or in none.
		mb->Vertices.pushBack(video::S3DVertex(zero, zero, ColorBottom, core::vector2df(right, bottom)));
		mb->Vertices.pushBack(video::S3DVertex(zero, zero, ColorTop, core::vector2df(right, top)));
		mb->Vertices.pushBack(video::S3DVertex(zero, zero, ColorTop, core::vector2df(left, top)));
		mb->Vertices.pushBack(video::S3DVertex(zero, zero, ColorBottom, core::vector2df(left, bottom)));
		// The cast cannot overflow: the loop ends once a buffer reaches 65532 vertices, which is
		// 16383 glyphs, and this holds even if the other buffers still have room.
		const u16 first = (u16)info.FirstVert;
		for (u16 k : {0, 2, 1, 0, 3, 2})
			mb->Indices.pushBack((u16)(first + k));
		Symbols.pushBack(info);
		// A buffer holds 16-bit indices: the rest of a very long text is not shown.
		if (mb->Vertices.size() + 4 > 65535)
			break;
	}
}

void CBillboardTextSceneNode::OnAnimate(u32 timeMs)
{
	ISceneNode::OnAnimate(timeMs);
	ICameraSceneNode* camera = SceneManager->getActiveCamera();
	if (!IsVisible || !Font || !Mesh || !camera)
		return;

	// The line's length in font pixels; below it turns pixel widths into shares of Size.Width. An
	// empty text, or kerning that cancels the widths, would give a divisor of zero or less, hence
	// the fallback to 1.
	f32 length = 0;
	for (const SSymbolInfo& s : Symbols)
		length += s.Width + s.Kerning;
	if (length <= 0)
		length = 1;

	const core::vector3df pos = getAbsolutePosition();
	const core::vector3df campos = camera->getAbsolutePosition();
	core::vector3df view = camera->getTarget() - campos;
	view.normalize();
	const core::vector3df up = camera->getUpVector();
	core::vector3df horizontal = up.crossProduct(view);
	// Looking straight along the up vector makes the cross product zero, which has no direction.
	// Swapping X and Y of up gives a usable axis: (0, 1, 0) becomes (1, 0, 0).
	if (horizontal.getLength() == 0)
		horizontal.set(up.Y, up.X, up.Z);
	horizontal.normalize();
	// This vector points down the screen: with up (0, 1, 0) and view (0, 0, 1), horizontal is (1,
	// 0, 0) and vertical (0, -1, 0). That is why the bottom corners add it and the top corners
	// subtract it.
	core::vector3df vertical = horizontal.crossProduct(view);
	vertical.normalize();
	vertical *= 0.5f * Size.Height;
	const core::vector3df normal = -view;

	core::vector3df pen = pos - horizontal * 0.5f * Size.Width;
	for (const SSymbolInfo& s : Symbols)
	{
		// Half the glyph's width in world units; the pen moves by it to the glyph's centre and
		// again to its right edge. With Size.Width 20 and glyphs of 6 and 4 pixels without
		// kerning, the pen starts at -10, the first quad spans -10 to 2 and the second 2 to 10.
		const f32 w = Size.Width * (s.Width / length) * 0.5f;
		pen += horizontal * w;
		SMeshBuffer* mb = static_cast<SMeshBuffer*>(Mesh->getMeshBuffer(s.BufferNo));
		video::S3DVertex* v = &mb->Vertices[s.FirstVert];
		for (u32 k = 0; k < 4; ++k)
			v[k].Normal = normal;
		v[0].Pos = pen + horizontal * w + vertical;
		v[1].Pos = pen + horizontal * w - vertical;
		v[2].Pos = pen - horizontal * w - vertical;
		v[3].Pos = pen - horizontal * w + vertical;
		pen += horizontal * (Size.Width * s.Kerning / length + w);
	}
	// The buffers' boxes come first because the mesh's box is built from them.
	for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
		Mesh->getMeshBuffer(i)->recalculateBoundingBox();
	Mesh->recalculateBoundingBox();
	Box = Mesh->getBoundingBox();
	// The vertices are in world space, so their box is taken back through the inverse of the
	// node's transformation to become a local one.
	core::matrix4 inverse;
	AbsoluteTransformation.getInverse(inverse);
	inverse.transformBoxEx(Box);
}

void CBillboardTextSceneNode::OnRegisterSceneNode()
{
	SceneManager->registerNodeForRendering(this, PassTransparent);
	ISceneNode::OnRegisterSceneNode();
}

void CBillboardTextSceneNode::render()
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	if (!Mesh || !driver)
		return;
	// OnAnimate has already written world positions; using the node's transformation here would
	// apply it twice. The debug box below is local and does need it.
	driver->setTransform(video::TransformState::World, core::IdentityMatrix);
	for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
	{
		driver->setMaterial(Mesh->getMeshBuffer(i)->getMaterial());
		driver->drawMeshBuffer(Mesh->getMeshBuffer(i));
	}
	if (DebugDataVisible & DebugBoundingBox)
	{
		driver->setTransform(video::TransformState::World, AbsoluteTransformation);
		video::SMaterial m;
		m.Lighting = false;
		driver->setMaterial(m);
		driver->draw3DBox(Box, video::SColor(0, 208, 195, 152));
	}
}

video::SMaterial& CBillboardTextSceneNode::getMaterial(u32 i)
{
	if (Mesh && i < Mesh->getMeshBufferCount())
		return Mesh->getMeshBuffer(i)->getMaterial();
	// The fallback for an index out of range or a node without a mesh. Changes to it do not reach
	// the buffers, which own copies.
	return Material;
}

void CBillboardTextSceneNode::setSize(const core::dimension2d<f32>& size)
{
	Size = size;
	// A zero size is replaced by 1 so that the quads do not collapse. No rebuild is needed, as
	// OnAnimate reads Size on each pass.
	if (Size.Width == 0.0f)
		Size.Width = 1.0f;
	if (Size.Height == 0.0f)
		Size.Height = 1.0f;
}

void CBillboardTextSceneNode::setSize(f32 height, f32 bottomEdgeWidth, f32)
{
	// Glyph quads are rectangles: the bottom edge gives the width.
	setSize(core::dimension2d<f32>(bottomEdgeWidth, height));
}

void CBillboardTextSceneNode::getSize(f32& height, f32& bottomEdgeWidth, f32& topEdgeWidth) const
{
	// Both edges report the one stored width: after setSize(2, 5, 3) this returns height 2 and 5
	// for either edge.
	height = Size.Height;
	bottomEdgeWidth = Size.Width;
	topEdgeWidth = Size.Width;
}

void CBillboardTextSceneNode::setColor(const video::SColor& overallColor)
{
	if (!Mesh)
		return;
	for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
	{
		SMeshBuffer* mb = static_cast<SMeshBuffer*>(Mesh->getMeshBuffer(i));
		for (video::S3DVertex& v : mb->Vertices)
			v.Color = overallColor;
	}
}

void CBillboardTextSceneNode::setColor(const video::SColor& topColor, const video::SColor& bottomColor)
{
	// Stored even without a mesh, and used by setText for the glyphs of the next text.
	ColorTop = topColor;
	ColorBottom = bottomColor;
	if (!Mesh)
		return;
	for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
	{
		SMeshBuffer* mb = static_cast<SMeshBuffer*>(Mesh->getMeshBuffer(i));
		// Steps through whole quads in setText's corner order, giving each glyph its own vertical
		// gradient from topColor to bottomColor.
		for (u32 v = 0; v + 3 < mb->Vertices.size(); v += 4)
		{
			mb->Vertices[v].Color = bottomColor;
			mb->Vertices[v + 1].Color = topColor;
			mb->Vertices[v + 2].Color = topColor;
			mb->Vertices[v + 3].Color = bottomColor;
		}
	}
}

void CBillboardTextSceneNode::getColor(video::SColor& topColor, video::SColor& bottomColor) const
{
	topColor = ColorTop;
	bottomColor = ColorBottom;
}

} // end namespace scene
} // end namespace qel
