// Text nodes through the recording driver with a recording bitmap font: the screen text drawn
// where the camera projects the node, the billboard text's glyph quads (texture coordinates,
// colours, positions facing the camera), fonts it cannot use, and the manager's adders.
#include "meshTestSupport.h"
#include "sceneTestSupport.h"
#include "gui/IGUIFontBitmap.h"
#include "gui/IGUISpriteBank.h"
#include "scene/CTextSceneNode.h"
#include "scene/ISceneCollisionManager.h"
#include "video/ITexture.h"

#include <string>
#include <vector>

namespace qel
{
namespace test
{
namespace
{

//! Glyphs 'a' (6 x 8 at (0,0)) and 'b' (4 x 8 at (10,0)) on one texture; every other character
//! draws as 'a'. Kerning: 1 pixel before 'b' when it follows 'a'.
class FakeBank : public gui::IGUISpriteBank
{
public:
	core::array<core::rect<s32>>& getRectangles() override { return Rects; }
	core::array<gui::SGUISprite>& getSprites() override { return Sprites; }
	u32 getTextureCount() const override { return Textures.size(); }
	video::ITexture* getTexture(u32 index) const override { return index < Textures.size() ? Textures[index] : 0; }
	void addTexture(video::ITexture* texture) override { Textures.pushBack(texture); }
	void setTexture(u32, video::ITexture*) override {}
	u32 addSpriteForTexture(video::ITexture*) override { return 0; }
	void clear() override {}
	void drawSprite(u32, const core::position2di&, const core::rect<s32>*, const video::SColor&, u32, u32, bool,
		bool) override
	{
	}
	void drawSpriteBatch(const core::array<u32>&, const core::array<core::position2di>&, const core::rect<s32>*,
		const video::SColor&, u32, u32, bool, bool) override
	{
	}

	core::array<core::rect<s32>> Rects;
	core::array<gui::SGUISprite> Sprites;
	core::array<video::ITexture*> Textures;
};

//! A texture of a given size and nothing else.
class FakeTexture : public video::ITexture
{
public:
	explicit FakeTexture(const core::dimension2d<u32>& size) : ITexture("glyphs"), Size(size) {}
	void* lock(video::TextureLockMode, u32) override { return 0; }
	void unlock() override {}
	const core::dimension2d<u32>& getSourceSize() const override { return Size; }
	const core::dimension2d<u32>& getSize() const override { return Size; }
	video::EDriverType getDriverType() const override { return video::DRIVER_NULL; }
	video::ColorFormat getColorFormat() const override { return video::A8R8G8B8; }
	u32 getPitch() const override { return Size.Width * 4; }
	void regenerateMipMaps(void*) override {}

private:
	core::dimension2d<u32> Size;
};

class FakeFont : public gui::IGUIFontBitmap
{
public:
	explicit FakeFont(FakeBank* bank, bool bitmap = true) : Bank(bank), Bitmap(bitmap) {}

	void draw(const core::stringw& text, const core::rect<s32>& position, video::SColor color, bool hcenter,
		bool vcenter, const core::rect<s32>* clip) override
	{
		Draws.push_back({std::wstring(text.c_str()), position, color, hcenter, vcenter, clip != 0});
	}
	core::dimension2du getDimension(const wchar_t*) const override { return core::dimension2du(0, 0); }
	s32 getCharacterFromPos(const wchar_t*, s32) const override { return -1; }
	gui::EGUIFontType getType() const override { return Bitmap ? gui::EGFT_BITMAP : gui::EGFT_VECTOR; }
	void setKerningWidth(s32) override {}
	void setKerningHeight(s32) override {}
	s32 getKerningWidth(const wchar_t* thisLetter, const wchar_t* previousLetter) const override
	{
		return thisLetter && previousLetter && *thisLetter == L'b' && *previousLetter == L'a' ? 1 : 0;
	}
	s32 getKerningHeight() const override { return 0; }
	void setInvisibleCharacters(const wchar_t*) override {}
	gui::IGUISpriteBank* getSpriteBank() const override { return Bank; }
	u32 getSpriteNoFromChar(const wchar_t* c) const override { return *c == L'b' ? 1 : 0; }

	struct Draw
	{
		std::wstring Text;
		core::rect<s32> Rect;
		video::SColor Color;
		bool HCenter, VCenter, Clipped;
	};
	std::vector<Draw> Draws;

private:
	FakeBank* Bank;
	bool Bitmap;
};

class TextNodeTest : public SceneTest
{
protected:
	TextNodeTest()
	{
		Texture = new FakeTexture(core::dimension2d<u32>(64, 32));
		Bank->addTexture(Texture);
		Bank->Rects.pushBack(core::rect<s32>(0, 0, 6, 8));
		Bank->Rects.pushBack(core::rect<s32>(10, 0, 14, 8));
		for (u32 i = 0; i < 2; ++i)
		{
			gui::SGUISprite sprite;
			sprite.Frames.pushBack(gui::SGUISpriteFrame{0, i});
			Bank->Sprites.pushBack(sprite);
		}
	}
	~TextNodeTest() override
	{
		Smgr->drop();
		Smgr = 0;
		Font->drop();
		Bank->drop();
		Texture->drop();
	}

	FakeBank* Bank = new FakeBank();
	FakeFont* Font = new FakeFont(Bank);
	video::ITexture* Texture = 0;
};

TEST_F(TextNodeTest, ScreenTextAtTheProjectedPosition)
{
	EXPECT_EQ(nullptr, Smgr->addTextSceneNode(0, L"x"));
	scene::ITextSceneNode* text = Smgr->addTextSceneNode(Font, L"hello", video::SColor(255, 1, 2, 3), 0,
		core::vector3df(3, -2, 40), 9);
	ASSERT_NE(nullptr, text);
	EXPECT_EQ(scene::SceneNodeText, text->getType());

	// Without a camera the text goes off screen.
	text->render();
	ASSERT_EQ(1u, Font->Draws.size());
	EXPECT_EQ(core::vector2di(-1000, -1000), Font->Draws[0].Rect.UpperLeftCorner);

	scene::ICameraSceneNode* camera = addCamera();
	frame();
	ASSERT_EQ(2u, Font->Draws.size());
	const core::vector2di expected =
		Smgr->getSceneCollisionManager()->getScreenPositionFrom3D(core::vector3df(3, -2, 40), camera, false);
	const FakeFont::Draw& d = Font->Draws[1];
	EXPECT_EQ(L"hello", d.Text);
	EXPECT_EQ(expected, d.Rect.UpperLeftCorner);
	EXPECT_EQ(1, d.Rect.getWidth());
	EXPECT_EQ(1, d.Rect.getHeight());
	EXPECT_TRUE(d.HCenter);
	EXPECT_TRUE(d.VCenter);
	EXPECT_FALSE(d.Clipped);
	EXPECT_EQ(video::SColor(255, 1, 2, 3), d.Color);
	// Right of and below the screen centre for a point right of and below the view axis.
	EXPECT_GT(expected.X, (s32)Driver->getScreenSize().Width / 2);
	EXPECT_GT(expected.Y, (s32)Driver->getScreenSize().Height / 2);

	text->setText(L"bye");
	text->setTextColor(video::SColor(255, 9, 9, 9));
	frame();
	EXPECT_EQ(L"bye", Font->Draws.back().Text);
	EXPECT_EQ(video::SColor(255, 9, 9, 9), Font->Draws.back().Color);
}

TEST_F(TextNodeTest, BillboardTextGlyphQuads)
{
	const video::SColor top(255, 10, 20, 30), bottom(255, 40, 50, 60);
	scene::IBillboardTextSceneNode* node = Smgr->addBillboardTextSceneNode(Font, L"ab", 0,
		core::dimension2d<f32>(10, 4), core::vector3df(0, 0, 50), 4, top, bottom);
	ASSERT_NE(nullptr, node);
	auto* text = static_cast<scene::CBillboardTextSceneNode*>(node);
	ASSERT_EQ(1u, text->getMaterialCount());
	EXPECT_EQ(Texture, text->getMaterial(0).getTexture(0));
	EXPECT_EQ(video::MaterialType::TransparentAlphaChannel, text->getMaterial(0).Type);
	EXPECT_FALSE(text->getMaterial(0).ZWriteEnable);

	const auto& symbols = text->getSymbols();
	ASSERT_EQ(2u, symbols.size());
	EXPECT_EQ(6.f, symbols[0].Width);
	EXPECT_EQ(4.f, symbols[1].Width);
	EXPECT_EQ(1.f, symbols[1].Kerning);
	EXPECT_EQ(4u, symbols[1].FirstVert);
	EXPECT_EQ(6u, symbols[1].FirstInd);

	const auto* mb = static_cast<const scene::SMeshBuffer*>(text->getMesh()->getMeshBuffer(0));
	// 'b' at (10,0)-(14,8) on 64 x 32: right 14.5 / 64, bottom 8.5 / 32, left 9.5 / 64, top -0.5 / 32.
	EXPECT_EQ(core::vector2df(14.5f / 64, 8.5f / 32), mb->Vertices[4].TCoords);
	EXPECT_EQ(core::vector2df(14.5f / 64, -0.5f / 32), mb->Vertices[5].TCoords);
	EXPECT_EQ(core::vector2df(9.5f / 64, -0.5f / 32), mb->Vertices[6].TCoords);
	EXPECT_EQ(core::vector2df(9.5f / 64, 8.5f / 32), mb->Vertices[7].TCoords);
	EXPECT_EQ(bottom, mb->Vertices[4].Color);
	EXPECT_EQ(top, mb->Vertices[5].Color);
	EXPECT_EQ(top, mb->Vertices[6].Color);
	EXPECT_EQ(bottom, mb->Vertices[7].Color);
	const u16 quad[] = {4, 6, 5, 4, 7, 6};
	for (u32 k = 0; k < 6; ++k)
		EXPECT_EQ(quad[k], mb->Indices[6 + k]);

	// A camera at the origin looking along +Z: the text runs along +X over its width of 10,
	// each glyph taking its share of 6 + 0 + 4 + 1 = 11, and 4 high.
	addCamera();
	frame();
	const f32 wa = 10 * (6.f / 11) * 0.5f, wb = 10 * (4.f / 11) * 0.5f;
	// A glyph's kerning moves the pen after the glyph, so 'b' follows 'a' directly.
	const f32 penA = -5 + wa, penB = penA + wa + wb;
	EXPECT_NEAR(penA + wa, mb->Vertices[0].Pos.X, 1e-4);
	EXPECT_NEAR(-2.f, mb->Vertices[0].Pos.Y, 1e-4);
	EXPECT_NEAR(penA - wa, mb->Vertices[2].Pos.X, 1e-4);
	EXPECT_NEAR(2.f, mb->Vertices[2].Pos.Y, 1e-4);
	EXPECT_NEAR(penB + wb, mb->Vertices[4].Pos.X, 1e-4);
	EXPECT_NEAR(penB - wb, mb->Vertices[6].Pos.X, 1e-4);
	EXPECT_EQ(core::vector3df(0, 0, -1), mb->Vertices[3].Normal);
	EXPECT_NEAR(50.f, mb->Vertices[1].Pos.Z, 1e-4);
	// The node box is the glyphs' box in node space.
	EXPECT_NEAR(-5.f, text->getBoundingBox().MinEdge.X, 1e-4);
	EXPECT_NEAR(0.f, text->getBoundingBox().MaxEdge.Z, 1e-4);
	bool drawn = false;
	for (const auto& d : Driver->Draws)
		drawn |= d.Buffer == mb || (d.Kind == video::CRecordingDriver::DrawKind::VertexPrimitiveList && d.PrimitiveCount == 4);
	EXPECT_TRUE(drawn);

	video::SColor t, b;
	node->setColor(bottom, top);
	node->getColor(t, b);
	EXPECT_EQ(bottom, t);
	EXPECT_EQ(top, b);
	EXPECT_EQ(top, mb->Vertices[0].Color);
	node->setColor(video::SColor(255, 7, 7, 7));
	EXPECT_EQ(video::SColor(255, 7, 7, 7), mb->Vertices[5].Color);
	node->setSize(core::dimension2d<f32>(0, 3));
	EXPECT_EQ(core::dimension2d<f32>(1, 3), node->getSize());
	node->setText(L"b");
	EXPECT_EQ(1u, text->getSymbols().size());
	EXPECT_EQ(4u, mb->Vertices.size());
}

TEST_F(TextNodeTest, FontsTheBillboardTextCannotUse)
{
	RecordingLogger log;
	FakeFont* outline = new FakeFont(Bank, false);
	scene::IBillboardTextSceneNode* node = Smgr->addBillboardTextSceneNode(outline, L"ab");
	outline->drop();
	ASSERT_NE(nullptr, node);
	EXPECT_TRUE(log.has("Sorry, CBillboardTextSceneNode does not support this font type", LOG_INFORMATION));
	EXPECT_EQ(0u, node->getMaterialCount());
	addCamera();
	frame(); // draws nothing and does not fail
	for (const auto& d : Driver->Draws)
		EXPECT_NE(video::CRecordingDriver::DrawKind::BufferLink, d.Kind);
	// Without a font and without a GUI there is no built-in font to fall back on.
	EXPECT_EQ(nullptr, Smgr->addBillboardTextSceneNode(0, L"ab"));
}

} // namespace
} // namespace test
} // namespace qel
