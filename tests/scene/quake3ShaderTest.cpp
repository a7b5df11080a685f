// Quake 3 shader definitions and the shader node through the recording driver: scripts read
// into groups (also broken ones), the readers of blend, culling and depth contents, waveforms
// and noise at given times, deformations, generators and texture modifiers computed by hand,
// animated textures, the pass choice and the stages drawn.
#include "meshTestSupport.h"
#include "sceneTestSupport.h"
#include "scene/CQuake3ShaderSceneNode.h"
#include "video/ITexture.h"

#include <cmath>
#include <string>
#include <vector>

namespace qel
{
namespace test
{
namespace
{
using scene::CQuake3ShaderSceneNode;
namespace q3 = scene::quake3;

q3::ShaderList read(const std::string& text)
{
	q3::ShaderList shaders;
	q3::readShaderScript(text.c_str(), (u32)text.size(), shaders);
	return shaders;
}

//! The variables of a group as "name=content" lines.
std::vector<std::string> lines(const q3::SVarGroup* g)
{
	std::vector<std::string> out;
	if (g)
		for (const q3::SVariable& v : g->Variables)
			out.push_back(std::string(v.Name.c_str()) + "=" + v.Content.c_str());
	return out;
}

TEST(Quake3Script, ScriptsGiveDefinitions)
{
	const q3::ShaderList s = read(
		"// a comment line\n"
		"textures/Base/Wall\n"
		"{\n"
		"  surfaceparm  nomarks\n"
		"  DeformVertexes wave 100 sin 0 2.5 0 1\n"
		"  {\n"
		"    map \"textures/Base/Wall Lit.tga\"\n"
		"    blendFunc GL_ONE GL_ONE\n"
		"  }\n"
		"  {\n"
		"    map $lightmap\n"
		"  }\n"
		"}\n"
		"second { cull none\n"
		"}\n");
	ASSERT_EQ(2u, s.size());
	EXPECT_STREQ("textures/base/wall", s[0].Name.c_str());
	EXPECT_EQ(0, s[0].ID);
	EXPECT_EQ(1, s[1].ID);
	ASSERT_NE(nullptr, s[0].Groups);
	ASSERT_EQ(4u, s[0].Groups->Entries.size());
	EXPECT_EQ((std::vector<std::string>{"surfaceparm=nomarks", "deformvertexes=wave 100 sin 0 2.5 0 1"}),
		lines(s[0].getGroup(1)));
	EXPECT_EQ((std::vector<std::string>{"map=textures/base/wall lit.tga", "blendfunc=gl_one gl_one"}),
		lines(s[0].getGroup(2)));
	EXPECT_EQ((std::vector<std::string>{"map=$lightmap"}), lines(s[0].getGroup(3)));
	EXPECT_EQ(nullptr, s[0].getGroup(4));
	// A brace on the name's line: the name still belongs to group 0.
	EXPECT_STREQ("second", s[1].Name.c_str());
	EXPECT_EQ((std::vector<std::string>{"cull=none"}), lines(s[1].getGroup(1)));

	const q3::SVarGroup* g = s[0].getGroup(2);
	EXPECT_STREQ("gl_one gl_one", g->getContent("blendfunc").c_str());
	EXPECT_TRUE(g->getContent("alphafunc").empty());
	EXPECT_EQ(2u, g->hasVariable("blendfunc"));
	EXPECT_EQ(2u, g->hasVariable("blendfunc", "one"));
	EXPECT_EQ(0u, g->hasVariable("blendfunc", "zero"));
	EXPECT_EQ(0u, g->hasVariable("Map"));
}

TEST(Quake3Script, BrokenScriptsStaySafe)
{
	struct Case
	{
		const char* Name;
		std::string Text;
		u32 Shaders;
	};
	const Case cases[] = {
		{"empty", "", 0},
		{"only a name", "lonely\n", 0},
		{"unclosed block", "a\n{\nmap x\n", 0},
		{"extra closing braces", "}}}\na\n{\n}\n}}\n", 1},
		{"block without name", "{\nmap x\n}\n", 0},
		{"deep nesting", std::string(30000, '{') + std::string(30000, '}'), 0},
		{"endless opening", std::string(60000, '{'), 0},
		{"zero byte ends the text", std::string("a\n{\n}\n\0b\n{\n}\n", 14), 1},
		{"slash alone and unterminated quote", "a / b\n{\n\"open\n", 0},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.Shaders, read(c.Text).size()) << c.Name;
}

TEST(Quake3Script, ContentReaders)
{
	struct Blend
	{
		const char* Text;
		video::MaterialType Type;
		f32 Param;
		bool Transparent;
	};
	auto packed = [](u32 src, u32 dst) {
		return video::packTextureBlendFunc((video::BlendFactor)src, (video::BlendFactor)dst,
			video::ModulateFunc::Modulate1x, (u32)video::AlphaSource::Texture);
	};
	const Blend blends[] = {
		{"gl_one gl_zero", video::MaterialType::Solid, 0, false},
		{"gl_one gl_one", video::MaterialType::TransparentAddColor, 0, true},
		{"add", video::MaterialType::TransparentAddColor, 0, true},
		{"gl_src_alpha gl_one_minus_src_alpha", video::MaterialType::TransparentAlphaChannel, 1.f / 255.f, true},
		{"blend", video::MaterialType::TransparentAlphaChannel, 1.f / 255.f, true},
		{"gt0", video::MaterialType::TransparentAlphaChannel, 1.f / 255.f, true},
		{"ge128", video::MaterialType::TransparentAlphaChannel, 0.5f, true},
		{"filter", video::MaterialType::OneTextureBlend, packed(2, 0), true},
		{"gl_zero gl_src_color", video::MaterialType::OneTextureBlend, packed(2, 0), true},
		{"gl_dst_color gl_one_minus_dst_alpha", video::MaterialType::OneTextureBlend, packed(2, 9), true},
		{"gl_one bogus", video::MaterialType::OneTextureBlend, packed(1, 15), true},
		{"bogus gl_one", video::MaterialType::Solid, 0, false},
		{"", video::MaterialType::Solid, 0, false},
	};
	for (const Blend& b : blends)
	{
		q3::SBlendSetting s(1);
		q3::readBlendFunction(b.Text, s);
		EXPECT_EQ(b.Type, s.Type) << b.Text;
		EXPECT_EQ(b.Transparent, s.Transparent) << b.Text;
		EXPECT_EQ(0, std::memcmp(&b.Param, &s.Param, 4)) << b.Text;
	}

	EXPECT_TRUE(q3::readCulling(""));
	EXPECT_TRUE(q3::readCulling("back"));
	EXPECT_TRUE(q3::readCulling("nonesuch"));
	for (const char* off : {"none", "disable", "twosided", "none extra"})
		EXPECT_FALSE(q3::readCulling(off)) << off;
	EXPECT_EQ(2, q3::readDepthFunction("equal"));
	EXPECT_EQ(1, q3::readDepthFunction("lequal"));
	EXPECT_EQ(1, q3::readDepthFunction(""));

	// Words match whole and exactly; numbers move past themselves and one space.
	static const c8* const words[] = {"autosprite", "autosprite2", 0};
	u32 pos = 0;
	EXPECT_EQ(1, q3::matchWord("autosprite2 x", pos, words));
	EXPECT_EQ(12u, pos);
	pos = 0;
	EXPECT_EQ(-1, q3::matchWord("Autosprite", pos, words));
	EXPECT_EQ(0u, pos);
	pos = 0;
	EXPECT_FLOAT_EQ(-1.5f, q3::readNumber("-1.5 2", pos));
	EXPECT_FLOAT_EQ(2.f, q3::readNumber("-1.5 2", pos));
	EXPECT_EQ(3u, q3::splitWords("a  b", 0).size());
}

TEST(Quake3Script, WaveformsAtGivenTimes)
{
	struct Case
	{
		CQuake3ShaderSceneNode::Waveform Wave;
		f32 Time, Expected;
	};
	using W = CQuake3ShaderSceneNode::Waveform;
	// base 1, amplitude 2, phase 0.25, frequency 0.5: x = fract((0.25 + t) * 0.5).
	const Case cases[] = {
		{W::Sin, 0.5f, 1 + 2 * std::sin(6.2831853f * 0.375f)},
		{W::Cos, 0.5f, 1 + 2 * std::cos(6.2831853f * 0.375f)},
		{W::Square, 0.5f, 3},      // x 0.375
		{W::Square, 1.5f, -1},     // x 0.875
		{W::Triangle, 0.5f, 2},    // 4 * 0.375 - 1 = 0.5
		{W::Triangle, 1.5f, 0},    // -4 * 0.875 + 3 = -0.5
		{W::Sawtooth, 1.5f, 2.75f},
		{W::InverseSawtooth, 1.5f, 1.25f},
	};
	for (const Case& c : cases)
	{
		CQuake3ShaderSceneNode::SStageFunction f;
		f.Wave = c.Wave;
		f.Base = 1;
		f.Amplitude = 2;
		f.Phase = 0.25f;
		f.Frequency = 0.5f;
		EXPECT_NEAR(c.Expected, f.evaluate(c.Time), 1e-5) << (int)c.Wave << " at " << c.Time;
	}

	CQuake3ShaderSceneNode::resetNoise();
	EXPECT_NEAR(0.71464318, CQuake3ShaderSceneNode::noise(), 1e-6);
	EXPECT_NEAR(0.48971491, CQuake3ShaderSceneNode::noise(), 1e-6);
	EXPECT_NEAR(-0.17505954, CQuake3ShaderSceneNode::noise(), 1e-6);

	CQuake3ShaderSceneNode::SStageFunction f;
	u32 pos = 0;
	CQuake3ShaderSceneNode::readWaveform(f, "triangle 1 2 3 4", pos);
	EXPECT_EQ(W::Triangle, f.Wave);
	EXPECT_EQ(4.f, f.Frequency);
	pos = 0;
	CQuake3ShaderSceneNode::readWaveform(f, "5 6 7 8", pos); // no name: sin, numbers from the start
	EXPECT_EQ(W::Sin, f.Wave);
	EXPECT_EQ(5.f, f.Base);
	EXPECT_EQ(8.f, f.Frequency);
}

class Quake3NodeTest : public SceneTest
{
protected:
	Quake3NodeTest()
	{
		// A unit quad facing +Z at z = 0, with lightmap coordinates of its own.
		Source = new scene::SMeshBufferLightMap();
		const core::vector3df corners[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
		for (u32 i = 0; i < 4; ++i)
			Source->Vertices.pushBack(video::S3DVertex2TCoords(corners[i], core::vector3df(0, 0, 1),
				video::SColor(100 + i, 10, 20, 30), core::vector2df(corners[i].X, corners[i].Y),
				core::vector2df(0.5f + i, 0.25f)));
		for (u16 i : {0, 1, 2, 0, 2, 3})
			Source->Indices.pushBack(i);
		Source->recalculateBoundingBox();
		Source->Material.ColorMask = 0; // not recentred
		Lightmap = static_cast<video::IVideoDriver*>(Driver)->addTextureBySize(core::dimension2d<u32>(2, 2), io::path("lightmap.0"));
		Source->Material.setTexture(1, Lightmap);
	}
	~Quake3NodeTest() override { Source->drop(); }

	//! A node for the script's first shader.
	CQuake3ShaderSceneNode* node(const std::string& script)
	{
		Shaders = read(script);
		EXPECT_FALSE(Shaders.empty());
		return static_cast<CQuake3ShaderSceneNode*>(Smgr->addQuake3SceneNode(Source, &Shaders[0]));
	}

	const video::S3DVertex& work(CQuake3ShaderSceneNode* n, u32 i) { return n->getWorkBuffer()->Vertices[i]; }

	scene::SMeshBufferLightMap* Source;
	video::ITexture* Lightmap;
	q3::ShaderList Shaders;
};

TEST_F(Quake3NodeTest, DeformationsAtGivenTimes)
{
	// Move: the script's (0, 0, 3) goes along Y; sin at phase 0.25 is 1.
	CQuake3ShaderSceneNode* n = node("s\n{\ndeformvertexes move 0 0 3 sin 0 1 0.25 1\n{\nmap $whiteimage\n}\n}\n");
	core::matrix4 t;
	n->OnAnimate(0);
	n->updateStage(1, t);
	EXPECT_EQ(core::vector3df(1, 4, 0), work(n, 2).Pos);
	// The deformation starts again from the source every update.
	n->updateStage(1, t);
	EXPECT_EQ(core::vector3df(1, 4, 0), work(n, 2).Pos);
	// A stage without deformations keeps what the general group made.
	n->updateStage(2, t);
	EXPECT_EQ(core::vector3df(1, 4, 0), work(n, 2).Pos);

	// Wave along the normal (+Z): phase = (x + y + z) / 100, at t = 0.25 the vertex at the
	// origin moves by 2 sin(2 pi 0.25) = 2, vertex (1,1,0) by 2 sin(2 pi 0.27).
	n = node("w\n{\ndeformvertexes wave 100 sin 0 2 0 1\n}\n");
	n->OnAnimate(250);
	n->updateStage(1, t);
	EXPECT_NEAR(2.f, work(n, 0).Pos.Z, 1e-5);
	EXPECT_NEAR(2 * std::sin(6.2831853f * 0.27f), work(n, 2).Pos.Z, 1e-5);
	EXPECT_NEAR(2.f, n->getBoundingBox().MaxEdge.Z, 1e-5);

	// Bulge 4 3 2: the width 4 is also the wave's base, phase = u / 4, and the wave is read at
	// 0.1 * 2 * 0.625 = 0.125 with frequency 2: u = 0 gives x 0.25, u = 1 gives x 0.75.
	n = node("b\n{\ndeformvertexes bulge 4 3 2\n}\n");
	n->OnAnimate(625);
	n->updateStage(1, t);
	EXPECT_NEAR(7.f, work(n, 0).Pos.Z, 1e-4);
	EXPECT_NEAR(1.f, work(n, 1).Pos.Z, 1e-4);

	// Normal: positions stay, normals follow the two waves.
	n = node("n\n{\ndeformvertexes normal 0.5 2\n}\n");
	n->OnAnimate(100);
	n->updateStage(1, t);
	EXPECT_EQ(core::vector3df(1, 1, 0), work(n, 2).Pos);
	{
		// Vertex 1: p (1,0,0), n (0,0,1).
		const f32 a = 0.5f * std::sin(6.2831853f * (f32)std::fmod((1.0 + 0.1) * 2, 1.0)) + std::atan2(1.f, 0.f);
		const f32 b = 0.5f * std::sin(6.2831853f * (f32)std::fmod((0.0 + 0.1) * 2, 1.0)) + 0.f;
		const core::vector3df expected(std::sin(b) * std::cos(a), std::sin(b) * std::sin(a), std::cos(b));
		EXPECT_NEAR(expected.X, work(n, 1).Normal.X, 1e-4);
		EXPECT_NEAR(expected.Y, work(n, 1).Normal.Y, 1e-4);
		EXPECT_NEAR(expected.Z, work(n, 1).Normal.Z, 1e-4);
	}

	// Autosprite turns the quad to face the camera: a camera on +X makes the normals +X.
	Smgr->addCameraSceneNode(0, core::vector3df(100, 0.5f, 0), core::vector3df(0, 0.5f, 0));
	n = node("a\n{\ndeformvertexes autosprite\n}\n");
	n->updateStage(1, t);
	for (u32 i = 0; i < 4; ++i)
	{
		EXPECT_NEAR(1.f, work(n, i).Normal.X, 1e-4) << i;
		EXPECT_NEAR(0.5f, work(n, i).Pos.X, 1e-4) << i; // the quad turns about its centre
	}
}

TEST_F(Quake3NodeTest, GeneratorsAndTextureModifiers)
{
	CQuake3ShaderSceneNode* n = node("g\n{\n"
									 "{\nmap $whiteimage\nrgbgen wave sin 0.5 0.5 0 1\nalphagen const 0.5\n"
									 "tcmod scroll 0.5 0.25\ntcmod scale 2 3\n}\n"
									 "{\nmap $lightmap\nrgbgen const ( 1 0.2 0 )\nalphagen vertex\n}\n"
									 "{\nmap $whiteimage\nrgbgen vertex\ntcgen lightmap\ntcmod rotate 90\n}\n"
									 "{\nmap $whiteimage\nrgbgen identitylighting\n"
									 "tcmod transform 1 2 3 4 5 6\n}\n}\n");
	core::matrix4 t;
	n->OnAnimate(2000);
	n->updateStage(2, t);
	// sin(2 pi 2) = 0: 255 * 0.5 = 127.5 floors to 127; alpha int(127.5) = 127.
	EXPECT_EQ(video::SColor(127, 127, 127, 127), work(n, 1).Color);
	// The scroll (1, 0.5) then the scale: each tcmod makes a fresh matrix, multiplied in.
	core::matrix4 scroll, scale;
	scroll.setTextureTranslate(1.f, 0.5f);
	scale.setTextureScale(2, 3);
	EXPECT_EQ(scroll * scale, t);
	EXPECT_EQ(core::vector2df(1, 1), work(n, 2).TCoords);

	t.makeIdentity();
	n->updateStage(3, t);
	EXPECT_EQ(video::SColor(100 + 1, 255, 51, 0), work(n, 1).Color); // const colour, source alpha
	EXPECT_EQ(core::vector2df(1.5f, 0.25f), work(n, 1).TCoords);       // "$lightmap" map: second set
	EXPECT_EQ(core::IdentityMatrix, t);

	t.makeIdentity();
	n->updateStage(4, t);
	EXPECT_EQ(video::SColor(100 + 3, 10, 20, 30), work(n, 3).Color);
	EXPECT_EQ(core::vector2df(3.5f, 0.25f), work(n, 3).TCoords);
	core::matrix4 rotate;
	rotate.setTextureRotationCenter(90 * 2 * core::DEGTORAD);
	EXPECT_TRUE(t.equals(rotate, 1e-5f));

	t.makeIdentity();
	n->updateStage(5, t);
	// The colour generator writes the whole colour; without an alpha generator it stays.
	EXPECT_EQ(video::SColor(255, 127, 127, 127), work(n, 3).Color);
	EXPECT_EQ(1.f, t[0]);
	EXPECT_EQ(2.f, t[1]);
	EXPECT_EQ(3.f, t[4]);
	EXPECT_EQ(4.f, t[5]);
	EXPECT_EQ(5.f, t[8]);
	EXPECT_EQ(6.f, t[9]);
	EXPECT_EQ(0.f, t[12]);
	EXPECT_EQ(1.f, t[15]);
	// Back to plain texture coordinates when a stage says nothing.
	EXPECT_EQ(core::vector2df(1, 1), work(n, 2).TCoords);
}

TEST_F(Quake3NodeTest, AnimatedAndSpecialTextures)
{
	CQuake3ShaderSceneNode* n = node("anim\n{\n{\nanimmap 2 $whiteimage $redimage $blueimage\n}\n"
									 "{\nanimmap 0 $redimage $whiteimage\n}\n"
									 "{\nmap $lightmap\n}\n{\nclampmap missing.tga $checkerimage\n}\n}\n");
	const auto& stages = n->getStages();
	ASSERT_EQ(6u, stages.size());
	EXPECT_TRUE(stages[0].Textures.empty());
	ASSERT_EQ(3u, stages[2].Textures.size());
	EXPECT_FLOAT_EQ(2.f, stages[2].FramesPerSecond);
	EXPECT_FLOAT_EQ(0.0001f, stages[3].FramesPerSecond);
	ASSERT_EQ(1u, stages[4].Textures.size());
	EXPECT_EQ(Lightmap, stages[4].Textures[0]);
	ASSERT_EQ(2u, stages[5].Textures.size());
	EXPECT_EQ(nullptr, stages[5].Textures[0]);
	ASSERT_NE(nullptr, stages[5].Textures[1]);
	EXPECT_EQ(video::TextureClamp::ClampToEdge, stages[5].WrapMode);
	EXPECT_STREQ("$checkerimage", stages[5].Textures[1]->getName().getPath().c_str());

	core::matrix4 t;
	struct Step
	{
		u32 TimeMs, Index;
	};
	for (const Step& s : {Step{0, 0}, Step{600, 1}, Step{1100, 2}, Step{1600, 0}})
	{
		n->OnAnimate(s.TimeMs);
		n->updateStage(2, t);
		n->updateStage(3, t);
		EXPECT_EQ(s.Index, stages[2].CurrentIndex) << s.TimeMs;
		EXPECT_EQ(0u, stages[3].CurrentIndex) << s.TimeMs;
	}
	// The stage material shows the current texture of an animated stage.
	n->OnAnimate(600);
	n->updateStage(2, t);
	EXPECT_EQ(stages[2].Textures[1], n->getMaterial(2).getTexture(0));
	EXPECT_EQ(nullptr, n->getMaterial(4).getTexture(0));
}

TEST_F(Quake3NodeTest, PassChoice)
{
	struct Case
	{
		const char* Script;
		scene::ERenderPass Pass;
	};
	const Case cases[] = {
		{"a\n{\nsort opaque\n{\nmap $whiteimage\nblendfunc add\n}\n}\n", scene::PassSolid},
		{"a\n{\nsort additive\n}\n", scene::PassTransparent},
		{"torch_flame1\n{\n{\nmap $whiteimage\n}\n}\n", scene::PassTransparentEffect},
		{"a\n{\nsurfaceparm water\n}\n", scene::PassTransparentEffect},
		{"a\n{\nsort underwater\n}\n", scene::PassTransparentEffect},
		{"a\n{\n{\nmap $whiteimage\nblendfunc gl_one gl_one\n}\n}\n", scene::PassTransparent},
		{"a\n{\n{\nmap missing\nblendfunc add\n}\n{\nmap $whiteimage\n}\n}\n", scene::PassTransparent},
		{"a\n{\n{\nmap $whiteimage\nalphafunc ge128\n}\n}\n", scene::PassTransparent},
		{"a\n{\n{\nmap $whiteimage\nblendfunc gl_one gl_zero\n}\n}\n", scene::PassSolid},
		{"a\n{\n}\n", scene::PassSolid},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.Pass, node(c.Script)->choosePass()) << c.Script;

	q3::IShader none;
	EXPECT_EQ(nullptr, Smgr->addQuake3SceneNode(Source, nullptr));
	none.Name = "flame without groups";
	auto* bare = static_cast<CQuake3ShaderSceneNode*>(Smgr->addQuake3SceneNode(Source, &none));
	ASSERT_NE(nullptr, bare);
	EXPECT_EQ(scene::PassTransparentEffect, bare->choosePass());
	EXPECT_EQ(0u, bare->getMaterialCount());
	EXPECT_STREQ("flame without groups", bare->getName());
	EXPECT_EQ(scene::SceneNodeQuake3Shader, bare->getType());
	EXPECT_EQ(nullptr, bare->clone());
}

TEST_F(Quake3NodeTest, StagesDrawn)
{
	addCamera();
	CQuake3ShaderSceneNode* n = node("s\n{\ncull none\n{\nmap $whiteimage\nblendfunc add\n}\n"
									 "{\nmap $redimage\nblendfunc gl_one gl_one\n}\n"
									 "{\nmap missing\n}\n"
									 "{\nmap $blueimage\ndepthwrite\ndepthfunc equal\n}\n}\n");
	n->setPosition(core::vector3df(0, 0, 50));
	frame();
	std::vector<video::SMaterial> drawn;
	for (const auto& d : Driver->Draws)
		if (d.Kind == video::CRecordingDriver::DrawKind::VertexPrimitiveList && d.PrimitiveCount == 2)
			drawn.push_back(d.Material);
	ASSERT_EQ(3u, drawn.size()); // the stage without texture is skipped
	for (const video::SMaterial& m : drawn)
	{
		EXPECT_FALSE(m.BackfaceCulling);
		EXPECT_FALSE(m.Lighting);
	}
	EXPECT_TRUE(drawn[0].ZWriteEnable);
	EXPECT_FALSE(drawn[1].ZWriteEnable);
	EXPECT_TRUE(drawn[2].ZWriteEnable);
	EXPECT_EQ(video::DepthFunction::Equal, drawn[2].ZBuffer);
	// "add" and "gl_one gl_one" give the same material.
	EXPECT_EQ(drawn[0].Type, drawn[1].Type);
	EXPECT_EQ(video::MaterialType::TransparentAddColor, drawn[0].Type);
	EXPECT_STREQ("$whiteimage", drawn[0].getTexture(0)->getName().getPath().c_str());
	EXPECT_STREQ("$redimage", drawn[1].getTexture(0)->getName().getPath().c_str());
}

} // namespace
} // namespace test
} // namespace qel
