// The material renderers of the OpenGL driver on Mesa: every built-in type against the combiner
// arithmetic and against Tavrine, the normal-map and parallax programs under a moving light,
// assembly and GLSL materials with their callbacks, refused programs, and the paths without
// assembly programs or GLSL.
#include "openglFixture.h"
#include "io/IFileSystem.h"
#include "video/IGPUProgrammingServices.h"
#include "video/IMaterialRendererServices.h"
#include "video/IShaderConstantSetCallBack.h"
#include "video/tavrine/CTavrineVideoDriver.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using namespace qel;
using namespace qel::video;

namespace
{
using namespace qeltest::gl;

const SColor Background(255, 40, 40, 60);

IImage* frame(IVideoDriver* d, const std::function<void()>& draw)
{
	d->beginScene(true, true, Background, SDriverWindowData(), 0);
	draw();
	d->endScene();
	return d->createScreenShot(A8R8G8B8, RenderTargetKind::FrameBuffer);
}

u32 centrePixel(IVideoDriver* d, const std::function<void()>& draw)
{
	IImage* shot = frame(d, draw);
	const u32 colour = shot ? shot->getPixel(Width / 2, Height / 2).color : 0;
	if (shot)
		shot->drop();
	return colour;
}

//! The centre pixel of a frame drawing one full-window quad with the material.
SColor drawnWith(IVideoDriver* d, const SMaterial& material)
{
	return SColor(centrePixel(d, [&] {
		identity(d);
		d->setMaterial(material);
		drawQuad(d, -1, 1, 1, -1, 0.5f, 0xFFFFFFFF);
	}));
}

void expectColour(SColor got, int r, int g, int b, int tolerance = 3)
{
	EXPECT_NEAR((int)got.getRed(), r, tolerance) << std::hex << got.color;
	EXPECT_NEAR((int)got.getGreen(), g, tolerance) << std::hex << got.color;
	EXPECT_NEAR((int)got.getBlue(), b, tolerance) << std::hex << got.color;
}

// ---- textures of one colour each, made for a driver ----

struct SMaps
{
	ITexture* Base = nullptr;     // 192, 128, 64
	ITexture* Second = nullptr;   // grey 160: light, detail and reflection map
	ITexture* Half = nullptr;     // the base colour at alpha 128
	ITexture* Disc = nullptr;     // opaque 255, 128, 64 disc on transparent black
	ITexture* Flat = nullptr;     // normal map facing the viewer, height 1
	ITexture* Checker = nullptr;  // for the sphere map
};

ITexture* filled(IVideoDriver* d, const char* name, u32 colour)
{
	CImage image(A8R8G8B8, core::dimension2du(16, 16));
	image.fill(colour);
	return d->addTextureFromImage(name, &image);
}

SMaps makeMaps(IVideoDriver* d)
{
	SMaps m;
	m.Base = filled(d, "base", 0xFFC08040);
	m.Second = filled(d, "second", 0xFFA0A0A0);
	m.Half = filled(d, "half", 0x80C08040);
	m.Flat = filled(d, "flat", 0xFF8080FF);
	CImage disc(A8R8G8B8, core::dimension2du(32, 32)), checker(A8R8G8B8, core::dimension2du(32, 32));
	for (u32 y = 0; y < 32; ++y)
		for (u32 x = 0; x < 32; ++x)
		{
			const s32 dx = (s32)x - 16, dy = (s32)y - 16;
			disc.setPixel(x, y, dx * dx + dy * dy < 196 ? 0xFFFF8040 : 0x00000000);
			checker.setPixel(x, y, (((x >> 3) + (y >> 3)) & 1) ? 0xFF3070B0 : 0xFFE0C080);
		}
	m.Disc = d->addTextureFromImage("disc", &disc);
	m.Checker = d->addTextureFromImage("checker", &checker);
	return m;
}

// A quad in normalised device coordinates with tangents (tangent +x, binormal +y, normal
// towards the viewer), corners clockwise from the top left.
void tangentQuad(IVideoDriver* d, f32 x0, f32 y0, f32 x1, f32 y1, f32 z, SColor colour)
{
	const core::vector3df n(0, 0, -1), t(1, 0, 0), b(0, 1, 0);
	const S3DVertexTangents v[4] = {S3DVertexTangents(core::vector3df(x0, y0, z), n, colour, core::vector2df(0, 0), t, b),
		S3DVertexTangents(core::vector3df(x1, y0, z), n, colour, core::vector2df(1, 0), t, b),
		S3DVertexTangents(core::vector3df(x1, y1, z), n, colour, core::vector2df(1, 1), t, b),
		S3DVertexTangents(core::vector3df(x0, y1, z), n, colour, core::vector2df(0, 1), t, b)};
	const u16 indices[6] = {0, 1, 2, 0, 2, 3};
	d->drawVertexPrimitiveList(v, 4, indices, 2, EVT_TANGENTS, PrimitiveType::Triangles, IndexType16);
}

void twoCoordsQuad(IVideoDriver* d, SColor colour)
{
	const S3DVertex2TCoords v[4] = {S3DVertex2TCoords(-0.8f, 0.8f, 0.5f, 0, 0, -1, colour, 0, 0, 0, 0),
		S3DVertex2TCoords(0.8f, 0.8f, 0.5f, 0, 0, -1, colour, 1, 0, 1, 0),
		S3DVertex2TCoords(0.8f, -0.8f, 0.5f, 0, 0, -1, colour, 1, 1, 1, 1),
		S3DVertex2TCoords(-0.8f, -0.8f, 0.5f, 0, 0, -1, colour, 0, 1, 0, 1)};
	const u16 indices[6] = {0, 1, 2, 0, 2, 3};
	d->drawVertexPrimitiveList(v, 4, indices, 2, EVT_2TCOORDS, PrimitiveType::Triangles, IndexType16);
}

//! A white point light in front of the quad's centre whose radius is its distance there, so the
//! programs' attenuation is 1 at the centre.
SLight frontLight(const core::vector3df& position)
{
	SLight light;
	light.Position = position;
	light.Radius = (position - core::vector3df(0, 0, 0.5f)).getLength();
	light.DiffuseColor = SColorf(1.f, 1.f, 1.f, 1.f);
	return light;
}

// ---- one scene per built-in type ----

struct STypeScene
{
	MaterialType Type;
	//! Textures: 'b' base, 's' second, 'h' half, 'd' disc, 'f' flat normal map, 'c' checker.
	const char* Layers;
	u8 VertexAlpha;
	f32 Param1;
	//! Expected centre pixel on OpenGL (the combiner arithmetic); R < 0 when not checked.
	int R, G, B;
	//! Against Tavrine: a pixel differs beyond Threshold; at most AllowedShare of them may.
	u32 Threshold;
	double AllowedShare;
};

const f32 AlphaBlend = packTextureBlendFunc(BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha,
	ModulateFunc::Modulate1x, (u32)AlphaSource::Texture);

// Base (192, 128, 64), second 160, background (40, 40, 60); alpha 128 blends about half and half.
// Where Tavrine's pixel rules differ from OpenGL's, a row compares loosely and the expected pixel
// carries the check: Tavrine has no second layer for "solid_2layer" and draws
// "trans_reflection_2layer" solid; it generates sphere coordinates by its own law; it lights
// normal maps per pixel by its own attenuation; its "trans_add", "trans_vertex_alpha" and
// "onetexture_blend" rules give other colours than the blend functions OpenGL is given (a
// matter for the Tavrine driver). The alpha-reference disc differs at its filtered edge.
const STypeScene TypeScenes[] = {
	{MaterialType::Solid, "b", 255, 0.f, 192, 128, 64, 4, 0.01},
	{MaterialType::Solid2Layer, "bs", 128, 0.f, 176, 144, 112, 255, 1.0},
	{MaterialType::Lightmap, "bs", 255, 0.f, 120, 80, 40, 4, 0.01},
	{MaterialType::LightmapAdd, "bs", 255, 0.f, 255, 255, 224, 4, 0.01},
	{MaterialType::LightmapM2, "bs", 255, 0.f, 241, 161, 80, 4, 0.01},
	{MaterialType::LightmapM4, "bs", 255, 0.f, 255, 255, 161, 4, 0.01},
	{MaterialType::LightmapLighting, "bs", 255, 0.f, 120, 80, 40, 4, 0.01},
	{MaterialType::LightmapLightingM2, "bs", 255, 0.f, 241, 161, 80, 4, 0.01},
	{MaterialType::LightmapLightingM4, "bs", 255, 0.f, 255, 255, 161, 4, 0.01},
	{MaterialType::DetailMap, "bs", 255, 0.f, 224, 160, 96, 4, 0.01},
	{MaterialType::SphereMap, "c", 255, 0.f, -1, 0, 0, 255, 1.0},
	{MaterialType::Reflection2Layer, "bs", 255, 0.f, 120, 80, 40, 4, 0.01},
	{MaterialType::TransparentAddColor, "b", 255, 0.f, 202, 148, 109, 255, 1.0},
	{MaterialType::TransparentAlphaChannel, "h", 255, 0.25f, 116, 84, 62, 4, 0.01},
	{MaterialType::TransparentAlphaChannelRef, "d", 255, 0.f, 255, 128, 64, 8, 0.1},
	{MaterialType::TransparentVertexAlpha, "b", 128, 0.f, 116, 84, 62, 255, 1.0},
	{MaterialType::TransparentReflection2Layer, "bs", 128, 0.f, 80, 60, 50, 255, 1.0},
	{MaterialType::NormalMapSolid, "bf", 255, 0.f, 192, 128, 64, 16, 0.01},
	{MaterialType::NormalMapTransparentAddColor, "bf", 255, 0.f, 202, 148, 109, 255, 1.0},
	{MaterialType::NormalMapTransparentVertexAlpha, "bf", 128, 0.f, 116, 84, 62, 255, 1.0},
	{MaterialType::ParallaxMapSolid, "bf", 255, 0.f, 192, 128, 64, 16, 0.01},
	{MaterialType::ParallaxMapTransparentAddColor, "bf", 255, 0.f, 202, 148, 109, 255, 1.0},
	{MaterialType::ParallaxMapTransparentVertexAlpha, "bf", 128, 0.f, 116, 84, 62, 255, 1.0},
	{MaterialType::OneTextureBlend, "h", 255, AlphaBlend, 116, 84, 62, 255, 1.0},
};
static_assert(sizeof(TypeScenes) / sizeof(TypeScenes[0]) == BuiltInMaterialTypeCount, "one scene per type");

void drawTypeScene(IVideoDriver* d, const STypeScene& scene, const SMaps& maps)
{
	identity(d);
	d->deleteAllDynamicLights();
	// far away: the per-vertex light vectors and attenuation are the same at every corner
	d->addDynamicLight(frontLight(core::vector3df(0, 0, -100)));
	SMaterial m = unlit();
	m.Type = scene.Type;
	m.Param1 = scene.Param1;
	m.ZWriteEnable = false;
	for (u32 i = 0; scene.Layers[i]; ++i)
	{
		const char c = scene.Layers[i];
		m.setTexture(i, c == 'b' ? maps.Base : c == 's' ? maps.Second : c == 'h' ? maps.Half : c == 'd' ? maps.Disc
				: c == 'f'                                                                         ? maps.Flat
																									: maps.Checker);
	}
	d->setMaterial(m);
	const SColor colour(scene.VertexAlpha, 255, 255, 255);
	const u32 type = (u32)scene.Type;
	if (type >= (u32)MaterialType::NormalMapSolid && type <= (u32)MaterialType::ParallaxMapTransparentVertexAlpha)
		tangentQuad(d, -0.8f, 0.8f, 0.8f, -0.8f, 0.5f, colour);
	else
		twoCoordsQuad(d, colour);
	d->deleteAllDynamicLights();
	d->setMaterial(unlit());
}

TEST_F(OpenGL, EveryBuiltInTypeDrawsItsCombinerArithmeticAndMatchesTavrine)
{
	ASSERT_TRUE(createDevice());
	ASSERT_TRUE(D->queryFeature(DriverFeature::MultiTexture));
	ASSERT_TRUE(D->queryFeature(DriverFeature::ArbVertexProgram1));
	ASSERT_GE(D->getMaterialRendererCount(), BuiltInMaterialTypeCount);
	SQelvantaCreationParameters params;
	params.windowSize.set(Width, Height);
	params.depthBits = 32;
	CTavrineVideoDriver* tavrine = new CTavrineVideoDriver(params, 0, 0);
	const SMaps glMaps = makeMaps(D), softMaps = makeMaps(tavrine);
	for (const STypeScene& scene : TypeScenes)
	{
		SCOPED_TRACE(D->getMaterialRendererName((u32)scene.Type));
		// the transparent answer decides the scene pass and depth writes
		const bool transparent = scene.Type == MaterialType::TransparentAddColor
			|| scene.Type == MaterialType::TransparentAlphaChannel
			|| scene.Type == MaterialType::TransparentVertexAlpha
			|| scene.Type == MaterialType::TransparentReflection2Layer || scene.Type == MaterialType::OneTextureBlend
			|| scene.Type == MaterialType::NormalMapTransparentAddColor
			|| scene.Type == MaterialType::NormalMapTransparentVertexAlpha
			|| scene.Type == MaterialType::ParallaxMapTransparentAddColor
			|| scene.Type == MaterialType::ParallaxMapTransparentVertexAlpha;
		EXPECT_EQ(D->getMaterialRenderer((u32)scene.Type)->isTransparent(), transparent);
		EXPECT_EQ(D->getMaterialRenderer((u32)scene.Type)->getRenderCapability(), 0);

		IImage* fromGL = frame(D, [&] { drawTypeScene(D, scene, glMaps); });
		IImage* fromSoftware = frame(tavrine, [&] { drawTypeScene(tavrine, scene, softMaps); });
		ASSERT_TRUE(fromGL && fromSoftware);
		if (scene.R >= 0)
			expectColour(fromGL->getPixel(Width / 2, Height / 2), scene.R, scene.G, scene.B);
		// outside the quad nothing was touched
		EXPECT_EQ(fromGL->getPixel(2, 2).color, Background.color);
		const qeltest::SImageDifference difference = qeltest::compareImages(fromGL, fromSoftware, scene.Threshold);
		EXPECT_LE(difference.ShareOver, scene.AllowedShare) << "largest difference " << difference.MaxDifference;
		saveImagesWhenAsked(D, std::string("type ") + D->getMaterialRendererName((u32)scene.Type), fromGL, fromSoftware);
		fromGL->drop();
		fromSoftware->drop();
		EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
	}
	tavrine->drop();
}

TEST_F(OpenGL, SphereMapsGenerateCoordinatesAndKeepThemWhenTheMaterialIsSetAgain)
{
	ASSERT_TRUE(createDevice());
	const SMaps maps = makeMaps(D);
	SMaterial m = unlit(maps.Checker);
	m.Type = MaterialType::SphereMap;
	// generated coordinates: one texel everywhere on a flat quad facing the viewer, whatever the
	// quad's own coordinates say
	auto draw = [&](bool twice) {
		return centrePixel(D, [&] {
			identity(D);
			D->setMaterial(m);
			if (twice)
				D->setMaterial(m);
			drawQuad(D, -0.8f, 0.8f, 0.8f, -0.8f, 0.5f, 0xFFFFFFFF, 7.3f);
		});
	};
	const u32 once = draw(false);
	EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));
	EXPECT_EQ(draw(true), once);
	GLfloat matrix[16];
	glMatrixMode(GL_TEXTURE);
	glGetFloatv(GL_TEXTURE_MATRIX, matrix);
	glMatrixMode(GL_MODELVIEW);
	EXPECT_EQ(matrix[5], -1.f);
	D->setMaterial(unlit());
	centrePixel(D, [&] { drawQuad(D, -0.8f, 0.8f, 0.8f, -0.8f, 0.5f, 0xFFFFFFFF); });
	EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
}

TEST_F(OpenGL, CombinerStateChangesOnlyWithTheTypeOrTheValuesItReads)
{
	ASSERT_TRUE(createDevice());
	const SMaps maps = makeMaps(D);
	auto stage1Scale = [&]() {
		GLfloat scale = 0.f;
		Driver->extActiveTexture(GL_TEXTURE1);
		glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE, &scale);
		Driver->extActiveTexture(GL_TEXTURE0);
		return scale;
	};
	auto apply = [&](MaterialType type, f32 param1) {
		SMaterial m = unlit(maps.Base);
		m.setTexture(1, maps.Second);
		m.Type = type;
		m.Param1 = param1;
		centrePixel(D, [&] {
			identity(D);
			D->setMaterial(m);
			twoCoordsQuad(D, 0xFFFFFFFF);
		});
	};
	apply(MaterialType::Solid, 0.f);
	apply(MaterialType::LightmapM4, 0.f);
	EXPECT_EQ(stage1Scale(), 4.f);
	// the same type again leaves the combiner as it is, even when someone changed it behind
	// the renderer's back
	Driver->extActiveTexture(GL_TEXTURE1);
	glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 2.f);
	Driver->extActiveTexture(GL_TEXTURE0);
	apply(MaterialType::LightmapM4, 0.5f);
	EXPECT_EQ(stage1Scale(), 2.f);
	apply(MaterialType::Solid, 0.f);
	EXPECT_EQ(stage1Scale(), 1.f);

	// the alpha reference follows Param1 without a change of type
	apply(MaterialType::TransparentAlphaChannel, 0.25f);
	GLfloat reference = 0.f;
	glGetFloatv(GL_ALPHA_TEST_REF, &reference);
	EXPECT_FLOAT_EQ(reference, 0.25f);
	apply(MaterialType::TransparentAlphaChannel, 0.75f);
	glGetFloatv(GL_ALPHA_TEST_REF, &reference);
	EXPECT_FLOAT_EQ(reference, 0.75f);
	EXPECT_TRUE(glIsEnabled(GL_BLEND));
	apply(MaterialType::Solid, 0.f);
	EXPECT_FALSE(glIsEnabled(GL_BLEND));
	EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));

	// the packed blend parameter: its bit pattern, and the factors and scale it sets
	const f32 packed = packTextureBlendFunc(BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha,
		ModulateFunc::Modulate1x, (u32)AlphaSource::Texture);
	u32 bits;
	std::memcpy(&bits, &packed, 4);
	EXPECT_EQ(bits, 0x2167u);
	apply(MaterialType::OneTextureBlend, packTextureBlendFunc(BlendFactor::One, BlendFactor::DstColor,
											 ModulateFunc::Modulate4x, (u32)AlphaSource::VertexColor));
	GLint source = 0, destination = 0;
	glGetIntegerv(GL_BLEND_SRC, &source);
	glGetIntegerv(GL_BLEND_DST, &destination);
	EXPECT_EQ(source, GL_ONE);
	EXPECT_EQ(destination, GL_DST_COLOR);
	GLfloat scale = 0.f;
	glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE, &scale);
	EXPECT_EQ(scale, 4.f);
	// a factor number beyond the table is GL_ZERO; a scale OpenGL cannot take is 1
	apply(MaterialType::OneTextureBlend, packTextureBlendFunc((BlendFactor)14, BlendFactor::One, (ModulateFunc)3, 0));
	glGetIntegerv(GL_BLEND_SRC, &source);
	EXPECT_EQ(source, GL_ZERO);
	glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE, &scale);
	EXPECT_EQ(scale, 1.f);
	apply(MaterialType::Solid, 0.f);
	glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE, &scale);
	EXPECT_EQ(scale, 1.f);
}

// ---- normal and parallax maps under a moving light ----

TEST_F(OpenGL, NormalAndParallaxMapsShadeTowardsTheLight)
{
	ASSERT_TRUE(createDevice());
	ASSERT_TRUE(D->queryFeature(DriverFeature::ArbFragmentProgram1));
	const SMaps maps = makeMaps(D);
	ITexture* white = filled(D, "white", 0xFFFFFFFF);
	for (MaterialType type : {MaterialType::NormalMapSolid, MaterialType::ParallaxMapSolid})
	{
		SCOPED_TRACE((int)type);
		// brightness at the left and right edge with the light on one side, then the other
		auto sides = [&](f32 lightX) {
			IImage* shot = frame(D, [&] {
				identity(D);
				SLight light = frontLight(core::vector3df(lightX, 0, -0.3f));
				light.Radius = 1.f;
				D->addDynamicLight(light);
				SMaterial m = unlit(white);
				m.setTexture(1, maps.Flat);
				m.Type = type;
				D->setMaterial(m);
				tangentQuad(D, -0.9f, 0.5f, 0.9f, -0.5f, 0.5f, 0xFFFFFFFF);
				D->deleteAllDynamicLights();
			});
			EXPECT_NE(shot, nullptr);
			const int left = shot ? (int)shot->getPixel(20, Height / 2).getRed() : 0;
			const int right = shot ? (int)shot->getPixel(Width - 20, Height / 2).getRed() : 0;
			if (shot)
				shot->drop();
			return left - right;
		};
		EXPECT_GT(sides(-1.f), 20);
		EXPECT_LT(sides(1.f), -20);
	}

	// no light: the second light of the programs is black, so the quad is black
	SMaterial m = unlit(white);
	m.setTexture(1, maps.Flat);
	m.Type = MaterialType::NormalMapSolid;
	EXPECT_EQ(centrePixel(D, [&] {
		identity(D);
		D->setMaterial(m);
		tangentQuad(D, -0.9f, 0.5f, 0.9f, -0.5f, 0.5f, 0xFFFFFFFF);
	}) & 0xFFFFFF,
		0u);
	D->setMaterial(unlit());
}

TEST_F(OpenGL, TheParallaxHeightScaleShiftsTheColourMapAndTheNormalMapIgnoresIt)
{
	ASSERT_TRUE(createDevice());
	const SMaps maps = makeMaps(D);
	// height 0 everywhere (alpha 0): the coordinates move by the scale along the eye vector
	ITexture* low = filled(D, "low", 0x008080FF);
	auto picture = [&](MaterialType type, f32 scale) {
		return frame(D, [&] {
			perspective(D, core::vector3df(0, 0, -3), core::vector3df(0, 0, 0));
			D->addDynamicLight(frontLight(core::vector3df(0, 0, -100)));
			SMaterial m = unlit(maps.Checker);
			m.setTexture(1, low);
			m.Type = type;
			m.Param1 = scale;
			D->setMaterial(m);
			D->setTransform(TransformState::World, core::IdentityMatrix);
			tangentQuad(D, -2.f, 1.5f, 2.f, -1.5f, 0.f, 0xFFFFFFFF);
			D->deleteAllDynamicLights();
		});
	};
	for (MaterialType type : {MaterialType::ParallaxMapSolid, MaterialType::NormalMapSolid})
	{
		SCOPED_TRACE((int)type);
		IImage* small = picture(type, 0.f);
		IImage* large = picture(type, 0.3f);
		ASSERT_TRUE(small && large);
		const qeltest::SImageDifference difference = qeltest::compareImages(small, large, 32);
		if (type == MaterialType::ParallaxMapSolid)
			EXPECT_GT(difference.ShareOver, 0.05);
		else
			EXPECT_EQ(difference.MaxDifference, 0u);
		small->drop();
		large->drop();
	}
	D->setMaterial(unlit());
}

// ---- assembly programs ----

const c8 PassVertexProgram[] = "!!ARBvp1.0\n"
							   "TEMP clip;\n"
							   "DP4 clip.x, state.matrix.mvp.row[0], vertex.position;\n"
							   "DP4 clip.y, state.matrix.mvp.row[1], vertex.position;\n"
							   "DP4 clip.z, state.matrix.mvp.row[2], vertex.position;\n"
							   "DP4 clip.w, state.matrix.mvp.row[3], vertex.position;\n"
							   "MOV result.position, clip;\n"
							   "MOV result.fogcoord.x, program.local[1].x;\n"
							   "MOV result.color, program.local[0];\n"
							   "END\n";

const c8 FogPixelProgram[] = "!!ARBfp1.0\n"
							 "#_QEL_FOG_MODE_\n"
							 "MOV result.color, fragment.color;\n"
							 "END\n";

//! Records what the renderer asks of it and sets the colour register (vertex register 0) and the
//! fog distance (register 1).
class CRecordingCallBack : public IShaderConstantSetCallBack
{
public:
	void onSetMaterial(const SMaterial& material) override
	{
		++Materials;
		LastParam = material.Param2;
	}
	void onSetConstants(IMaterialRendererServices* services, s32 userData) override
	{
		++Constants;
		UserData = userData;
		Services = services;
		if (Glsl)
		{
			Found = services->setPixelShaderConstant("tint", Colour, 4);
			MissingAnswer = services->setPixelShaderConstant("missing", Colour, 4);
			const f32 offsets[6] = {0.f, 0.f, 0.f, 0.f, 0.f, Blue};
			OffsetsAnswer = services->setVertexShaderConstant("offsets", offsets, 6);
			const f32 unit = 1.9f;
			services->setPixelShaderConstant("map", &unit, 1);
			services->setVertexShaderConstant(Colour, 0, 1);
			return;
		}
		services->setVertexShaderConstant(Colour, 0, 1);
		const f32 fog[4] = {FogDistance, 0.f, 0.f, 0.f};
		services->setVertexShaderConstant(fog, 1, 1);
	}

	bool Glsl = false;
	f32 Colour[4] = {0.25f, 0.5f, 0.75f, 1.f};
	f32 FogDistance = 0.f;
	f32 Blue = 0.f;
	int Materials = 0, Constants = 0;
	s32 UserData = 0;
	f32 LastParam = 0.f;
	IMaterialRendererServices* Services = nullptr;
	bool Found = false, MissingAnswer = true, OffsetsAnswer = false;
};

TEST_F(OpenGL, AnAssemblyMaterialDrawsWithItsConstantsAndItsFogVariant)
{
	ASSERT_TRUE(createDevice());
	CRecordingCallBack* callback = new CRecordingCallBack();
	IGPUProgrammingServices* gpu = D->getGPUProgrammingServices();
	ASSERT_EQ(gpu, static_cast<IGPUProgrammingServices*>(Driver));
	const u32 before = D->getMaterialRendererCount();
	const s32 type = gpu->addAsmMaterial(PassVertexProgram, FogPixelProgram, callback,
		MaterialType::TransparentAddColor, 77);
	ASSERT_EQ(type, (s32)before);
	EXPECT_EQ(D->getMaterialRendererCount(), before + 1);
	EXPECT_TRUE(D->getMaterialRenderer((u32)type)->isTransparent());
	callback->drop(); // the renderer holds its own reference

	SMaterial m = unlit();
	m.Type = (MaterialType)type;
	m.Param2 = 3.5f;
	auto draw = [&](bool fog) {
		m.FogEnable = fog;
		return drawnWith(D, m).color;
	};
	// additive over the background: the register colour plus the background times its complement
	SColor got(draw(false));
	expectColour(got, (int)(64 + 40 * 0.75f), (int)(128 + 40 * 0.5f), (int)(191 + 60 * 0.25f));
	EXPECT_GE(callback->Materials, 1);
	EXPECT_GE(callback->Constants, 1);
	EXPECT_EQ(callback->UserData, 77);
	EXPECT_EQ(callback->LastParam, 3.5f);
	EXPECT_EQ(callback->Services, static_cast<IMaterialRendererServices*>(Driver));

	// dense squared-exponential fog: the fog variant of the fragment program is bound and
	// paints the fog colour; without FogEnable the program as written ignores fog
	D->setFog(SColor(255, 0, 0, 0), FogType::Exp2, 0.f, 1.f, 5.f, false, false);
	callback->FogDistance = 10.f;
	got = SColor(draw(true));
	expectColour(got, 40, 40, 60); // black fog added: the background stays
	got = SColor(draw(false));
	EXPECT_GT((int)got.getBlue(), 150);
	// another type takes over at the next draw
	drawnWith(D, unlit());
	EXPECT_FALSE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
	EXPECT_FALSE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
}

// ---- GLSL ----

s32 addGlsl(IVideoDriver* d, const c8* vs, const c8* ps, IShaderConstantSetCallBack* callback, s32 userData = 0)
{
	return d->getGPUProgrammingServices()->addProgramMaterial(vs, "main", VertexShaderType::VS_1_1, ps, "main",
		PixelShaderType::PS_1_1, 0, "main", GeometryShaderType::GS_4_0, PrimitiveType::Triangles,
		PrimitiveType::TriangleStrip, 0, callback, MaterialType::Solid, userData, GPUShadingLanguage::Default);
}

const c8 TintVertexShader[] = "uniform vec3 offsets[2];\n"
							  "varying vec3 offset;\n"
							  "void main()\n"
							  "{\n"
							  "  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n"
							  "  gl_TexCoord[0] = gl_MultiTexCoord0;\n"
							  "  offset = offsets[1] * gl_Color.a;\n"
							  "}\n";

const c8 TintPixelShader[] = "uniform vec4 tint;\n"
							 "uniform sampler2D map;\n"
							 "varying vec3 offset;\n"
							 "void main()\n"
							 "{\n"
							 "  gl_FragColor = tint * texture2D(map, gl_TexCoord[0].st) + vec4(offset, 0.0);\n"
							 "}\n";

TEST_F(OpenGL, AGlslMaterialShowsWhatItsCallbackSetsByName)
{
	ASSERT_TRUE(createDevice());
	ASSERT_TRUE(D->queryFeature(DriverFeature::ArbGlsl));
	const SMaps maps = makeMaps(D);
	ITexture* white = filled(D, "white", 0xFFFFFFFF);
	CRecordingCallBack* callback = new CRecordingCallBack();
	callback->Glsl = true;
	callback->Blue = 0.25f;
	const u32 before = D->getMaterialRendererCount();
	const s32 type = addGlsl(D, TintVertexShader, TintPixelShader, callback, 5);
	ASSERT_EQ(type, (s32)before);
	callback->drop();

	CapturedLog log;
	SMaterial m = unlit(maps.Base);
	m.setTexture(1, white); // the callback points the sampler at unit 1 (1.9 truncated)
	m.Type = (MaterialType)type;
	const SColor got = drawnWith(D, m);
	// tint (0.25, 0.5, 0.75) times white, plus the second offset's blue
	expectColour(got, 64, 128, 255);
	EXPECT_TRUE(callback->Found);
	EXPECT_TRUE(callback->OffsetsAnswer);
	EXPECT_FALSE(callback->MissingAnswer);
	EXPECT_EQ(callback->UserData, 5);
	EXPECT_NE(callback->Services, static_cast<IMaterialRendererServices*>(Driver));
	EXPECT_EQ(callback->Services->getVideoDriver(), D);
	EXPECT_TRUE(log.has("no active uniform of this name: missing")) << log.Lines;
	EXPECT_TRUE(log.has("Cannot set constant, please use high level shader call instead.")) << log.Lines;
	// constants before every draw, the material once when it becomes current; a second frame
	// does not repeat the missing-uniform line
	const size_t first = log.Lines.find("missing");
	const int constants = callback->Constants, materials = callback->Materials;
	centrePixel(D, [&] {
		identity(D);
		D->setMaterial(m);
		drawQuad(D, -1, 1, 0, -1, 0.5f, 0xFFFFFFFF);
		D->setMaterial(m);
		drawQuad(D, 0, 1, 1, -1, 0.5f, 0xFFFFFFFF);
	});
	EXPECT_EQ(callback->Constants, constants + 2);
	EXPECT_LE(callback->Materials, materials + 1);
	EXPECT_EQ(log.Lines.find("missing", first + 1), std::string::npos);
	drawnWith(D, unlit());
	GLint program = -1;
	glGetIntegerv(GL_CURRENT_PROGRAM, &program);
	EXPECT_EQ(program, 0);

	// the same programs from files of the file system
	const char* tmp = std::getenv("TMPDIR");
	std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qelglslXXXXXX";
	std::vector<char> buffer(pattern.begin(), pattern.end());
	buffer.push_back(0);
	ASSERT_NE(mkdtemp(buffer.data()), nullptr) << pattern;
	const std::string dir(buffer.data());
	const std::string vsPath = dir + "/tint.vert", psPath = dir + "/tint.frag";
	for (const auto& file : {std::make_pair(vsPath, TintVertexShader), std::make_pair(psPath, TintPixelShader)})
	{
		FILE* out = std::fopen(file.first.c_str(), "wb");
		ASSERT_NE(out, nullptr);
		std::fputs(file.second, out);
		std::fclose(out);
	}
	CRecordingCallBack* second = new CRecordingCallBack();
	second->Glsl = true;
	const s32 fromFiles = D->getGPUProgrammingServices()->addProgramMaterialFromFiles(vsPath.c_str(), "main",
		VertexShaderType::VS_1_1, psPath.c_str(), "main", PixelShaderType::PS_1_1, "", "main", GeometryShaderType::GS_4_0,
		PrimitiveType::Triangles, PrimitiveType::TriangleStrip, 0, second, MaterialType::Solid, 0,
		GPUShadingLanguage::Default);
	second->drop();
	std::remove(vsPath.c_str());
	std::remove(psPath.c_str());
	rmdir(dir.c_str());
	ASSERT_EQ(fromFiles, type + 1);
	m.Type = (MaterialType)fromFiles;
	expectColour(drawnWith(D, m),
		64, 128, 191);
	D->setMaterial(unlit());
}

TEST_F(OpenGL, ProgramsThatDoNotCompileOrLinkAreRefusedWithTheCompilersMessage)
{
	ASSERT_TRUE(createDevice());
	IGPUProgrammingServices* gpu = D->getGPUProgrammingServices();
	const u32 count = D->getMaterialRendererCount();
	struct SCase
	{
		const char* Name;
		std::function<s32()> Add;
		const char* Line;
	};
	const SCase cases[] = {
		{"GLSL syntax error",
			[&] {
				return addGlsl(D, "void main() { gl_Position = ftransform() }", 0, 0);
			},
			"GLSL shader failed to compile"},
		{"GLSL link error",
			[&] {
				return addGlsl(D, 0, "vec4 elsewhere();\nvoid main() { gl_FragColor = elsewhere(); }", 0);
			},
			"GLSL shader program failed to link"},
		{"vertex program error",
			[&] {
				return gpu->addAsmMaterial("!!ARBvp1.0\nMOV result.position, nothing;\nEND\n", 0, 0, MaterialType::Solid,
					0);
			},
			"Vertex shader compilation failed at position "},
		{"pixel program error",
			[&] {
				return gpu->addAsmMaterial(0, "!!ARBfp1.0\n#_QEL_FOG_MODE_\nMUL result.color;\nEND\n", 0,
					MaterialType::Solid, 0);
			},
			"Pixel shader compilation failed at position "},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		CapturedLog log;
		EXPECT_EQ(c.Add(), -1);
		EXPECT_TRUE(log.has(c.Line)) << log.Lines;
		// the compiler's own message follows: more than the line itself
		EXPECT_GT(log.Lines.size(), std::string(c.Line).size() + 8) << log.Lines;
		EXPECT_EQ(D->getMaterialRendererCount(), count);
		EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
	}
	// the register forms on a GLSL material are refused with a warning; the driver's named forms too
	CapturedLog log;
	EXPECT_FALSE(Driver->setPixelShaderConstant("tint", (const f32*)0, 0));
	EXPECT_TRUE(log.has("Please call services->setPixelShaderConstant()")) << log.Lines;
}

// ---- without assembly programs or GLSL (Mesa reads the overrides once per process) ----

class OpenGLWithout : public OpenGL
{
protected:
	bool createWith(const char* extensions, const char* version)
	{
		if (extensions)
			setenv("MESA_EXTENSION_OVERRIDE", extensions, 1);
		if (version)
			setenv("MESA_GL_VERSION_OVERRIDE", version, 1);
		const bool made = createDevice();
		unsetenv("MESA_EXTENSION_OVERRIDE");
		unsetenv("MESA_GL_VERSION_OVERRIDE");
		return made;
	}
};

TEST_F(OpenGLWithout, AssemblyProgramsNormalMapsDrawWithTheirBaseStateAndAsmMaterialsAreRefused)
{
	ASSERT_TRUE(createWith("-GL_ARB_vertex_program -GL_ARB_fragment_program", 0));
	if (Driver->hasExtension(COpenGLExtensionHandler::ARB_vertex_program))
		GTEST_SKIP() << "Mesa read its overrides earlier in this process; run this test in a process of its own";
	EXPECT_FALSE(D->queryFeature(DriverFeature::ArbVertexProgram1));
	ASSERT_EQ(D->getMaterialRendererCount(), BuiltInMaterialTypeCount);
	for (u32 type = (u32)MaterialType::NormalMapSolid; type <= (u32)MaterialType::ParallaxMapTransparentVertexAlpha;
		 ++type)
		EXPECT_EQ(D->getMaterialRenderer(type)->getRenderCapability(), 1);
	EXPECT_EQ(D->getMaterialRenderer((u32)MaterialType::NormalMapTransparentAddColor)->isTransparent(), true);

	const SMaps maps = makeMaps(D);
	SMaterial m = unlit(maps.Base);
	m.setTexture(1, maps.Flat);
	m.Type = MaterialType::NormalMapSolid;
	// the base "solid" state: the colour map as it is, unlit
	expectColour(SColor(centrePixel(D, [&] {
		identity(D);
		D->setMaterial(m);
		tangentQuad(D, -0.8f, 0.8f, 0.8f, -0.8f, 0.5f, 0xFFFFFFFF);
	})),
		192, 128, 64);
	D->setMaterial(unlit());

	CapturedLog log;
	EXPECT_EQ(D->getGPUProgrammingServices()->addAsmMaterial(PassVertexProgram, 0, 0, MaterialType::Solid, 0), -1);
	EXPECT_EQ(D->getGPUProgrammingServices()->addAsmMaterial(0, FogPixelProgram, 0, MaterialType::Solid, 0), -1);
	EXPECT_TRUE(log.has("Vertex shader compilation failed")) << log.Lines;
	EXPECT_TRUE(log.has("Pixel shader compilation failed")) << log.Lines;
	EXPECT_EQ(D->getMaterialRendererCount(), BuiltInMaterialTypeCount);
	// GLSL still works
	EXPECT_GE(addGlsl(D, TintVertexShader, TintPixelShader, 0),
		(s32)BuiltInMaterialTypeCount);
}

TEST_F(OpenGLWithout, GlslMaterialsAreRefusedWithoutGlsl)
{
	ASSERT_TRUE(createWith("-GL_ARB_shading_language_100 -GL_ARB_shader_objects -GL_ARB_vertex_shader "
						   "-GL_ARB_fragment_shader",
		"1.5"));
	if (Driver->Version != 105)
		GTEST_SKIP() << "Mesa read its overrides earlier in this process; run this test in a process of its own";
	EXPECT_FALSE(D->queryFeature(DriverFeature::ArbGlsl));
	CapturedLog log;
	EXPECT_EQ(addGlsl(D, TintVertexShader, TintPixelShader, 0),
		-1);
	EXPECT_TRUE(log.has("GLSL shader materials are not available")) << log.Lines;
	EXPECT_EQ(D->getMaterialRendererCount(), BuiltInMaterialTypeCount);
	// the assembly programs remain
	EXPECT_GE(D->getGPUProgrammingServices()->addAsmMaterial(PassVertexProgram, FogPixelProgram, 0,
				  MaterialType::Solid, 0),
		(s32)BuiltInMaterialTypeCount);
}

TEST_F(OpenGLWithout, BeforeOpenGL2TheArbShaderObjectsServeGlsl)
{
	ASSERT_TRUE(createWith(0, "1.5"));
	if (Driver->Version != 105)
		GTEST_SKIP() << "Mesa read its overrides earlier in this process; run this test in a process of its own";
	if (!Driver->hasExtension(COpenGLExtensionHandler::ARB_shader_objects))
		GTEST_SKIP() << "this Mesa lists no GL_ARB_shader_objects at OpenGL 1.5";
	ASSERT_TRUE(D->queryFeature(DriverFeature::ArbGlsl));
	CRecordingCallBack* callback = new CRecordingCallBack();
	callback->Glsl = true;
	const s32 type = addGlsl(D, TintVertexShader, TintPixelShader, callback);
	callback->drop();
	ASSERT_EQ(type, (s32)BuiltInMaterialTypeCount);
	ITexture* white = filled(D, "white", 0xFFFFFFFF);
	SMaterial m = unlit(white);
	m.setTexture(1, white);
	m.Type = (MaterialType)type;
	expectColour(drawnWith(D, m),
		64, 128, 191);
	D->setMaterial(unlit());
}

} // end namespace
