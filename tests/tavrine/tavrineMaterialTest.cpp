// The software renderer's material variants on known inputs, stencil shadows, render targets
// and textures with their mip levels.
#include "tavrineTestSupport.h"

#include <gtest/gtest.h>

namespace qel
{
namespace video
{
namespace
{

TEST(TavrineMaterial, EachVariantComputesItsPixel)
{
	struct Case
	{
		const char* name;
		MaterialType type;
		u32 texture0, texture1, vertex, dest, expected;
		f32 param1;
		bool allowZWrite;
		u32 slot;
	} cases[] = {
		{"solid", MaterialType::Solid, 0xFFC86432, 0, 0xFFFFFFFF, 0xFF000000, 0xFFC86432, 0, false, 6},
		{"solid tinted", MaterialType::Solid, 0xFFC86432, 0, 0xFF808080, 0xFF000000, 0xFF643219, 0, false, 6},
		{"gouraud", MaterialType::Solid, 0, 0, 0xFF0A141E, 0xFF000000, 0xFF0A141E, 0, false, 2},
		{"lightmap", MaterialType::Lightmap, 0xFFC86432, 0xFF808080, 0xFFFFFFFF, 0, 0xFF643219, 0, false, 12},
		{"lightmap_m2", MaterialType::LightmapM2, 0xFFC86432, 0xFF808080, 0xFFFFFFFF, 0, 0xFFC86432, 0, false, 13},
		{"lightmap_m4", MaterialType::LightmapM4, 0xFFC86432, 0xFF808080, 0xFFFFFFFF, 0, 0xFFFFC864, 0, false, 15},
		{"lightmap_light_m4", MaterialType::LightmapLightingM4, 0xFFC86432, 0xFF808080, 0xFFFF80FF, 0, 0xFFFF6464, 0,
			false, 14},
		{"detail_map", MaterialType::DetailMap, 0xFF64C832, 0xFF646480, 0xFFFFFFFF, 0, 0xFF48AC32, 0, false, 16},
		{"lightmap_add", MaterialType::LightmapAdd, 0xFF64C832, 0xFF646480, 0xFFFFFFFF, 0, 0xFFC8FFB2, 0, false, 17},
		{"trans_add", MaterialType::TransparentAddColor, 0xFFC86432, 0, 0xFFFFFFFF, 0xFF102030, 0xFF745249, 0, false, 10},
		{"trans_add with depth writing", MaterialType::TransparentAddColor, 0xFFC86432, 0, 0xFFFFFFFF, 0xFF102030,
			0xFFD88462, 0, true, 9},
		{"trans_vertex_alpha", MaterialType::TransparentVertexAlpha, 0xFFC86432, 0, 0xFF800000, 0xFF102030, 0xFF745249,
			0, false, 11},
		// the stored alpha is the texel's: 200 stays 200, 255 stays 255 (the colour weight is
		// alpha / 256)
		{"trans_alphach", MaterialType::TransparentAlphaChannel, 0xC8C86432, 0, 0xFFFFFFFF, 0xFF000000, 0xC89C4E27, 0,
			false, 21},
		{"trans_alphach opaque texel", MaterialType::TransparentAlphaChannel, 0xFFC86432, 0, 0xFFFFFFFF, 0xFF000000,
			0xFFC76331, 0, false, 21},
		{"trans_alphach below the reference", MaterialType::TransparentAlphaChannel, 0x64C86432, 0, 0xFFFFFFFF,
			0xFF000000, 0xFF000000, 0.5f, false, 21},
		{"trans_alphach_ref", MaterialType::TransparentAlphaChannelRef, 0x64C86432, 0, 0xFFFFFFFF, 0xFF000000,
			0xFF000000, 0, false, 20},
		{"trans_alphach_ref above", MaterialType::TransparentAlphaChannelRef, 0xC8C86432, 0, 0xFFFFFFFF, 0xFF000000,
			0xC89C4E27, 0, true, 20},
		{"onetexture_blend dst_color zero", MaterialType::OneTextureBlend, 0xFFC86432, 0, 0xFFFFFFFF, 0xFF646464,
			0xFF4E2713, packTextureBlendFunc(BlendFactor::DstColor, BlendFactor::Zero), false, 24},
		{"onetexture_blend one one_minus_src_alpha", MaterialType::OneTextureBlend, 0xFFC86432, 0, 0xFFFFFFFF,
			0xFF646464, 0xFFC86432, packTextureBlendFunc(BlendFactor::One, BlendFactor::OneMinusSrcAlpha), false, 24},
		{"onetexture_blend src_color src_alpha", MaterialType::OneTextureBlend, 0x80C86432, 0, 0xFFFFFFFF, 0xFF646464,
			0xC0CF593C, packTextureBlendFunc(BlendFactor::SrcColor, BlendFactor::SrcAlpha), false, 24},
	};
	for (const Case& c : cases)
	{
		TavrineFrame f(8, 8);
		f.fill(c.dest);
		CSoftwareTexture2* t0 = c.texture0 ? uniformTexture(c.texture0) : 0;
		CSoftwareTexture2* t1 = c.texture1 ? uniformTexture(c.texture1) : 0;
		SMaterial m = TavrineFrame::flatMaterial(t0, t1);
		m.Type = c.type;
		m.Param1 = c.param1;
		f.Pipeline.setMaterial(m, c.allowZWrite);
		EXPECT_EQ(f.Pipeline.getShaderSlot(), c.slot) << c.name;
		f.quad(0, 0, 8, 8, c.vertex);
		EXPECT_EQ(f.pixel(4, 4), c.expected) << c.name << std::hex << " got " << f.pixel(4, 4);
		if (t0)
			t0->drop();
		if (t1)
			t1->drop();
	}
}

TEST(TavrineMaterial, TextureBlendDepthAndMissingPairs)
{
	CSoftwareTexture2* t0 = uniformTexture(0xFFC86432);
	LogCatcher log;
	for (u32 i = 0; i < 2; ++i)
	{
		TavrineFrame f(8, 8);
		f.fill(0xFF646464);
		SMaterial m = TavrineFrame::flatMaterial(t0);
		m.Type = MaterialType::OneTextureBlend;
		m.Param1 = packTextureBlendFunc(BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha);
		f.setMaterial(m);
		f.quad(0, 0, 8, 8);
		// The (destination colour, zero) variant stands in.
		EXPECT_EQ(f.pixel(4, 4), 0xFF4E2713u);
		m.ZBuffer = DepthFunction::Off;
		f.setMaterial(m);
		f.fill(0xFF646464);
		f.quad(0, 0, 8, 8);
		EXPECT_EQ(f.pixel(4, 4), 0xFF646464u);
	}
	// Each shader object reports its missing pair once.
	EXPECT_EQ(log.count("missing shader: gl_src_alpha gl_one_minus_src_alpha"), 2u);
	t0->drop();
}

TEST(TavrineMaterial, AlphaChannelWithoutAlphaIsAdditive)
{
	// The format has no alpha channel, so there is nothing to blend by and the additive shader
	// without depth writing is chosen.
	CImage rgb(R8G8B8, core::dimension2du(4, 4));
	rgb.fill(0xFFC86432);
	CSoftwareTexture2* t0 = new CSoftwareTexture2(&rgb, "rgb", CSoftwareTexture2::PowerOfTwoSizes);
	EXPECT_FALSE(t0->hasAlpha());
	TavrineFrame f(8, 8);
	SMaterial m = TavrineFrame::flatMaterial(t0);
	m.Type = MaterialType::TransparentAlphaChannel;
	f.setMaterial(m);
	EXPECT_EQ(f.Pipeline.getShaderSlot(), (u32)TavrineTextureGouraudAddNoZ);
	// Wireframe takes precedence over the shader chosen from the material type.
	m.Wireframe = true;
	f.setMaterial(m);
	EXPECT_EQ(f.Pipeline.getShaderSlot(), (u32)TavrineTextureWire);
	// The pixel (1, 1) is a corner of the quad, while (5, 3) lies inside it and off the diagonal
	// shared by the two triangles.
	f.quad(1, 1, 7, 7);
	// Only the edges are drawn.
	EXPECT_NE(f.pixel(1, 1), 0xFF000000u);
	EXPECT_EQ(f.pixel(5, 3), 0xFF000000u);
	t0->drop();
}

TEST(TavrineMaterial, LitVertexColours)
{
	TavrineFrame f(8, 8);
	SMaterial m = TavrineFrame::flatMaterial();
	m.Lighting = true;
	// Diffuse gives red 255 and green 128. The material's ambient blue is scaled by the light's
	// 0.5, which gives 128 (0x80).
	m.Diffuse = SColor(255, 255, 128, 0);
	m.Ambient = SColor(255, 0, 0, 255);
	f.setMaterial(m);
	SLight sun;
	sun.Type = LightType::Directional;
	sun.Direction.set(0, 0, 1);
	sun.AmbientColor = SColorf(0.f, 0.f, 0.5f);
	f.Pipeline.addLight(sun);
	f.quad(0, 0, 8, 8);
	// Normal (0, 0, -1) against the light's negated direction: full diffuse, half ambient blue.
	EXPECT_EQ(f.pixel(4, 4), 0xFFFF8080u);
	// Index 0 is the light added above. With it off nothing lights the quad, and the second draw
	// has to replace the first one at equal depth.
	f.Pipeline.turnLightOn(0, false);
	f.quad(0, 0, 8, 8);
	EXPECT_EQ(f.pixel(4, 4), 0xFF000000u);
}

TEST(TavrineMaterial, PointAndSpotLightsAttenuateAndAddSpecular)
{
	// The quad's corners lie at (+-a, +-a, 0) with a = 4.5 / 3.625 = 1.24138, normal (0, 0, -1);
	// the light at (0, 0, -2) with radius 10, the camera at the origin. Every corner alike:
	//   |L|^2 = 2a^2 + 4 = 7.08205, r = 1 / |L| = 0.375769, d = n.L = 2r = 0.751537,
	//   attenuation = constant + 1 - r / 10 = constant + 0.962423,
	//   h = normalise(normalise(-p) + L / |L|), e = n.h = 0.412498,
	//   colour = diffuse x 3 d attenuation + specular x e attenuation.
	// Constant 0: red 0.1 x 2.16989 + 1 x 0.397 = 0.61399 (156.6), green 0.2 x 2.16989 (110.7),
	// blue 0.05 x 2.16989 + 0.5 x 0.397 (78.3). Constant 0.5: 237.9, 168.2, 119.0. A spot
	// light lights the same (its cone is not used); beyond its radius a light adds nothing.
	const struct
	{
		LightType type;
		f32 constant, radius;
		u32 r, g, b;
	} cases[] = {
		{LightType::Point, 0.f, 10.f, 157, 111, 78},
		{LightType::Point, 0.5f, 10.f, 238, 168, 119},
		{LightType::Spot, 0.f, 10.f, 157, 111, 78},
		{LightType::Point, 0.f, 2.f, 0, 0, 0},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << (int)c.type << " " << c.constant << " " << c.radius);
		TavrineFrame f(8, 8);
		SMaterial m = TavrineFrame::flatMaterial();
		m.Lighting = true;
		m.Diffuse = SColor(255, 255, 255, 255);
		m.Specular = SColor(255, 255, 255, 255);
		m.Ambient = SColor(255, 0, 0, 0);
		m.Shininess = 20.f;
		f.setMaterial(m);
		SLight light;
		light.Type = c.type;
		light.Position.set(0, 0, -2);
		light.Direction.set(0, 0, 1);
		light.Radius = c.radius;
		light.Attenuation.set(c.constant, 0, 0);
		light.AmbientColor = SColorf(0, 0, 0);
		light.DiffuseColor = SColorf(0.1f, 0.2f, 0.05f);
		light.SpecularColor = SColorf(1.f, 0.f, 0.5f);
		f.Pipeline.addLight(light);
		f.quad(-1, -1, 8, 8);
		const SColor got = f.pixel(4, 4);
		EXPECT_NEAR((s32)got.getRed(), (s32)c.r, 2);
		EXPECT_NEAR((s32)got.getGreen(), (s32)c.g, 2);
		EXPECT_NEAR((s32)got.getBlue(), (s32)c.b, 2);
	}
}

// Six faces of a box, each triangle wound so that it faces outwards (front = clockwise on
// screen = (b - a) x (c - a) pointing to the viewer).
core::array<core::vector3df> shadowBox(const core::vector3df& lo, const core::vector3df& hi)
{
	core::array<core::vector3df> out;
	const core::vector3df centre = (lo + hi) * 0.5f;
	// Corners 0 to 3 go around the face at lo.Z, and 4 to 7 follow in the same order at hi.Z.
	const core::vector3df c[8] = {{lo.X, lo.Y, lo.Z}, {hi.X, lo.Y, lo.Z}, {hi.X, hi.Y, lo.Z}, {lo.X, hi.Y, lo.Z},
		{lo.X, lo.Y, hi.Z}, {hi.X, lo.Y, hi.Z}, {hi.X, hi.Y, hi.Z}, {lo.X, hi.Y, hi.Z}};
	// Each row walks around the edge of a face, so corners 0, 1, 2 and 0, 2, 3 of a row split it
	// into two triangles. The rows don't share one winding; the test below corrects it.
	const u32 faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}};
	for (const auto& q : faces)
		for (u32 t = 0; t < 2; ++t)
		{
			core::vector3df a = c[q[0]], b = c[q[1 + t]], d = c[q[2 + t]];
			// From the centre, a lies on the outer side of its face, so a negative product means
			// the normal points inwards, and swapping two corners turns it round. For a box from
			// -1 to 1 the first triangle has the normal (0, 0, 4) and a.Z = -1, which gives -4, so
			// it is swapped.
			if ((b - a).crossProduct(d - a).dotProduct(a - centre) < 0)
				std::swap(b, d);
			out.pushBack(a);
			out.pushBack(b);
			out.pushBack(d);
		}
	return out;
}

TEST(TavrineMaterial, StencilShadowMarksSurfacesInsideTheVolume)
{
	TavrineFrame f(32, 32, true, true);
	core::matrix4 projection;
	projection.buildProjectionMatrixPerspectiveFovLH(1.5707964f, 1.f, 1.f, 100.f);
	f.Pipeline.setTransform(TavrineProjection, projection);
	f.Pipeline.setTransform(TavrineView, core::IdentityMatrix);
	auto wall = [](f32 x, f32 y, f32 z) {
		S3DVertex2TCoords v;
		v.Pos.set(x, y, z);
		v.Color = 0xFFFFFFFF;
		return v;
	};
	f.draw({wall(-20, 20, 10), wall(20, 20, 10), wall(20, -20, 10), wall(-20, -20, 10)}, {0, 1, 2, 0, 2, 3});
	// One volume through the wall on the left, one wholly behind it on the right.
	f.Pipeline.drawStencilShadowVolume(shadowBox({-6, -2, 5}, {-2, 2, 15}));
	f.Pipeline.drawStencilShadowVolume(shadowBox({2, -2, 12}, {6, 2, 15}));
	const u32* stencil = f.stencil();
	EXPECT_EQ(stencil[16 * 32 + 10], 0xFFFFFFFFu);
	EXPECT_EQ(stencil[16 * 32 + 22], 0u);
	EXPECT_EQ(stencil[4 * 32 + 16], 0u);
	f.Pipeline.drawStencilShadow(SColor(255, 255, 0, 0));
	EXPECT_EQ(f.pixel(10, 16), 0xFFFF0000u);
	EXPECT_EQ(f.pixel(22, 16), 0xFFFFFFFFu);
	EXPECT_EQ(f.stencil()[16 * 32 + 10], 0u);

	// Counted in front of the scene (no caps needed) the same surfaces are marked.
	f.Pipeline.drawStencilShadowVolume(shadowBox({-6, -2, 5}, {-2, 2, 15}), false);
	f.Pipeline.drawStencilShadowVolume(shadowBox({2, -2, 12}, {6, 2, 15}), false);
	stencil = f.stencil();
	EXPECT_EQ(stencil[16 * 32 + 10], 0xFFFFFFFFu);
	EXPECT_EQ(stencil[16 * 32 + 22], 0u);
	EXPECT_EQ(stencil[4 * 32 + 16], 0u);
	f.Pipeline.drawStencilShadow(SColor(255, 255, 0, 0));

	// The camera inside a closed volume that reaches through the wall: only the count behind the
	// scene (z-fail) sees the wall in shadow; the count in front misses the cap behind the camera.
	for (const bool zfail : {false, true})
	{
		f.Pipeline.drawStencilShadowVolume(shadowBox({-3, -3, -5}, {3, 3, 15}), zfail);
		EXPECT_EQ(f.stencil()[16 * 32 + 16], zfail ? 0xFFFFFFFFu : 0u) << zfail;
		f.Pipeline.drawStencilShadow(SColor(255, 0, 0, 255));
		EXPECT_EQ(f.pixel(16, 16), zfail ? 0xFF0000FFu : 0xFFFFFFFFu) << zfail;
	}

	// Without a stencil buffer neither call does anything.
	TavrineFrame plain(8, 8);
	plain.Pipeline.drawStencilShadowVolume(shadowBox({-1, -1, -1}, {1, 1, 1}));
	plain.Pipeline.drawStencilShadow(SColor(255, 255, 0, 0));
	EXPECT_EQ(plain.covered(), 0u);
}

TEST(TavrineMaterial, RenderToTextureThenDrawIt)
{
	CImage blank(A8R8G8B8, core::dimension2du(16, 16));
	blank.fill(0);
	CSoftwareTexture2* target =
		new CSoftwareTexture2(&blank, "rt", CSoftwareTexture2::IsRenderTarget | CSoftwareTexture2::PowerOfTwoSizes);
	EXPECT_TRUE(target->isRenderTarget());
	TavrineFrame f(16, 16);
	// Selecting the texture's image also sets the viewport to its size.
	f.Pipeline.setRenderTargetSurface(target->getImage());
	EXPECT_EQ(f.Pipeline.getViewPort(), core::recti(0, 0, 16, 16));
	f.quad(0, 0, 8, 16, SColor(255, 255, 0, 0));
	// Drawing goes back to the frame's own surface before the texture is used as a source.
	f.Pipeline.setRenderTargetSurface(f.Surface);
	f.setMaterial(TavrineFrame::flatMaterial(target));
	f.quad(0, 0, 16, 16);
	// The outermost rows are left out. The right half of the target still holds 0, which the solid
	// material shows as opaque black.
	for (u32 y = 1; y < 15; ++y)
	{
		EXPECT_EQ(f.pixel(4, y), 0xFFFF0000u) << y;
		EXPECT_EQ(f.pixel(12, y), 0xFF000000u) << y;
	}
	target->drop();
}

TEST(TavrineTexture, ReformatsToPowersOfTwoAndHalvesItsLevels)
{
	CImage image(A8R8G8B8, core::dimension2du(100, 60));
	image.fill(0xFF336699);
	LogCatcher log;
	CSoftwareTexture2* t = new CSoftwareTexture2(&image, "odd",
		CSoftwareTexture2::PowerOfTwoSizes | CSoftwareTexture2::GenerateMipMaps);
	EXPECT_EQ(log.count("Tavrinevideo: Warning Texture odd reformat 100x60 -> 64x32,3"), 1u);
	EXPECT_EQ(t->getSourceSize(), core::dimension2du(64, 32));
	// Each level halves the one before, with no side going below 1. The level 1 x 1 is reached at
	// index 6 and repeated at 7, so all eight indices are usable.
	const u32 sizes[8][2] = {{64, 32}, {32, 16}, {16, 8}, {8, 4}, {4, 2}, {2, 1}, {1, 1}, {1, 1}};
	for (u32 i = 0; i < 8; ++i)
	{
		EXPECT_EQ(t->getLevel((s32)i)->getDimension(), core::dimension2du(sizes[i][0], sizes[i][1])) << i;
		EXPECT_EQ(t->getLevel((s32)i)->getPixel(0, 0).color, 0xFF336699u) << i;
	}
	// lock selects the level that getSize then reports.
	t->lock(TextureLockMode::ReadOnly, 3);
	EXPECT_EQ(t->getSize(), core::dimension2du(8, 4));
	EXPECT_EQ(t->getDriverType(), DRIVER_TAVRINE);
	t->drop();

	// Without required powers of two the size stays and nothing is logged.
	CSoftwareTexture2* free = new CSoftwareTexture2(&image, "free", 0);
	EXPECT_EQ(free->getSize(), core::dimension2du(100, 60));
	EXPECT_FALSE(free->hasMipMaps());
	// Still the one line logged by the first texture.
	EXPECT_EQ(log.Lines.size(), 1u);
	free->drop();
}

TEST(TavrineTexture, MipLevelsFromDataOrFromLevelZero)
{
	CImage image(A8R8G8B8, core::dimension2du(4, 4));
	// A checkerboard: any 2 x 2 block holds two white and two black pixels, whose average 127.5 is
	// cut to 127 (0x7F).
	for (u32 y = 0; y < 4; ++y)
		for (u32 x = 0; x < 4; ++x)
			image.setPixel(x, y, ((x + y) & 1) ? 0xFF000000 : 0xFFFFFFFF);
	CSoftwareTexture2* boxed = new CSoftwareTexture2(&image, "boxed", CSoftwareTexture2::GenerateMipMaps);
	EXPECT_EQ(boxed->getLevel(1)->getPixel(0, 0).color, 0xFF7F7F7Fu);
	// Levels from data in the source's format: 2x2, then six of 1x1.
	const u32 data[10] = {0xFF112233, 0xFF112233, 0xFF112233, 0xFF112233, 0xFF445566, 0, 0, 0, 0, 0};
	// Replaces the generated levels by the given ones. The data is read level by level from level
	// 1, so its fourth value is pixel (1, 1) of level 1 and its fifth is level 2.
	boxed->regenerateMipMaps((void*)data);
	EXPECT_EQ(boxed->getLevel(1)->getPixel(1, 1).color, 0xFF112233u);
	EXPECT_EQ(boxed->getLevel(2)->getPixel(0, 0).color, 0xFF445566u);
	boxed->drop();
}

} // end namespace
} // end namespace video
} // end namespace qel

namespace qel
{
namespace video
{
namespace
{

TEST(TavrineMaterial, NormalMapLightsByTheTangentSpaceLightVector)
{
	CSoftwareTexture2* base = uniformTexture(0xFFC86432);
	// In the usual encoding of normal maps this colour is a normal pointing straight out of the
	// surface.
	CSoftwareTexture2* normals = uniformTexture(0xFF8080FF);
	// Returns the centre pixel of one quad, drawn with or without the light, so that the two
	// results differ by the light alone.
	auto render = [&](bool withLight) {
		TavrineFrame f(8, 8);
		SMaterial m = TavrineFrame::flatMaterial(base, normals);
		m.Type = MaterialType::NormalMapSolid;
		f.setMaterial(m);
		EXPECT_EQ(f.Pipeline.getShaderSlot(), (u32)TavrineNormalMap);
		if (withLight)
		{
			SLight light;
			// On the side the quad's normals (0, 0, -1) point to.
			light.Position.set(0, 0, -10);
			f.Pipeline.addLight(light);
		}
		std::vector<S3DVertexTangents> v;
		for (const auto& p : {f.at(0, 0), f.at(8, 0), f.at(8, 8), f.at(0, 8)})
			v.push_back(S3DVertexTangents(p.Pos, core::vector3df(0, 0, -1), 0xFFFFFFFF, p.TCoords,
				core::vector3df(1, 0, 0), core::vector3df(0, 1, 0)));
		const u16 i[6] = {0, 1, 2, 0, 2, 3};
		// Passes the list directly because it consists of tangent vertices; the type argument must
		// match the vertex struct, as the data is passed without a type.
		f.Pipeline.drawPrimitiveList(v.data(), 4, i, 2, EVT_TANGENTS, PrimitiveType::Triangles, TavrineIndex16);
		return f.pixel(4, 4);
	};
	// A light straight ahead: n . l is almost 1, so the base texture shows nearly unchanged;
	// without lights the light vector stays zero, so the surface is about half as bright.
	const u32 lit = render(true), dark = render(false);
	// The base colour has red 200 and green 100. The tolerance allows for rounding in the light
	// vector; the unlit red of 99 is exact.
	EXPECT_NEAR((f32)((lit >> 16) & 0xFF), 198.f, 2.f);
	EXPECT_NEAR((f32)((lit >> 8) & 0xFF), 99.f, 2.f);
	EXPECT_EQ((dark >> 16) & 0xFF, 99u);
	base->drop();
	normals->drop();
}

TEST(TavrineMaterial, ViewProjectionIsBuiltWhenTheViewIsSet)
{
	TavrineFrame f(16, 16);
	core::matrix4 half;
	half.setScale(core::vector3df(0.5f, 0.5f, 1.f));
	// The projection set after the view is not used until the view is set again.
	f.Pipeline.setTransform(TavrineView, core::IdentityMatrix);
	f.Pipeline.setTransform(TavrineProjection, half);
	f.quad(0, 0, 16, 16);
	EXPECT_EQ(f.covered(), 256u);
	f.fill(0xFF000000);
	f.Pipeline.setTransform(TavrineView, core::IdentityMatrix);
	f.quad(0, 0, 16, 16);
	EXPECT_EQ(f.covered(), 64u);
}

} // end namespace
} // end namespace video
} // end namespace qel

namespace qel
{
namespace video
{
namespace
{

// 16 x 16, left half red, right half blue.
CSoftwareTexture2* halvesTexture()
{
	CImage image(A8R8G8B8, core::dimension2du(16, 16));
	for (u32 y = 0; y < 16; ++y)
		for (u32 x = 0; x < 16; ++x)
			image.setPixel(x, y, x < 8 ? 0xFFFF0000 : 0xFF0000FF);
	// The caller owns the texture and has to drop it.
	return new CSoftwareTexture2(&image, "halves", CSoftwareTexture2::PowerOfTwoSizes);
}

TEST(TavrineMaterial, TextureMatrixAndWrapModes)
{
	CSoftwareTexture2* t = halvesTexture();
	core::matrix4 twice;
	// Doubles u and leaves v as it is.
	twice.setTextureScale(2.f, 1.f);
	for (TextureClamp wrap : {TextureClamp::Repeat, TextureClamp::Clamp})
	{
		TavrineFrame f(32, 8);
		SMaterial m = TavrineFrame::flatMaterial(t);
		m.setTextureMatrix(0, twice);
		m.Layers[0].TextureWrapU = wrap;
		// Without mip levels the halves stay sharp, so exact colours can be compared.
		m.UseMipMaps = false;
		f.setMaterial(m);
		EXPECT_TRUE(f.Pipeline.getTLFlags() & TavrineTLTextureTransform);
		f.quad(0, 0, 32, 8);
		// u' = 2u repeats the texture twice; clamping acts on the vertices' coordinates (0 and 2
		// become 0 and 1), so the texture is shown once.
		const bool repeat = wrap == TextureClamp::Repeat;
		EXPECT_EQ(f.pixel(4, 4), 0xFFFF0000u);
		// Column 12 has u' = 0.78 when repeating, in the blue half, but 0.39 when clamped, in the
		// red half. Column 20 is the other way round, with 1.28 wrapping to 0.28 against 0.64.
		// Columns 4 and 28 agree in both modes.
		EXPECT_EQ(f.pixel(12, 4), repeat ? 0xFF0000FFu : 0xFFFF0000u);
		EXPECT_EQ(f.pixel(20, 4), repeat ? 0xFFFF0000u : 0xFF0000FFu);
		EXPECT_EQ(f.pixel(28, 4), 0xFF0000FFu);
	}
	t->drop();
}

TEST(TavrineMaterial, SphereMapGeneratesCoordinatesFromNormals)
{
	CSoftwareTexture2* t = halvesTexture();
	for (f32 nx : {-1.f, 1.f})
	{
		TavrineFrame f(16, 16);
		core::matrix4 projection;
		projection.buildProjectionMatrixPerspectiveFovLH(1.5707964f, 1.f, 1.f, 100.f);
		f.Pipeline.setTransform(TavrineProjection, projection);
		f.Pipeline.setTransform(TavrineView, core::IdentityMatrix);
		SMaterial m = TavrineFrame::flatMaterial(t);
		m.Type = MaterialType::SphereMap;
		m.UseMipMaps = false;
		f.setMaterial(m);
		std::vector<S3DVertex2TCoords> v;
		// The quad sits around the view axis at depth 5 and covers about columns 6.4 to 9.6, so
		// pixel (8, 8) is inside.
		for (const core::vector3df& p : {core::vector3df(-1, 1, 5), core::vector3df(1, 1, 5), core::vector3df(1, -1, 5),
				 core::vector3df(-1, -1, 5)})
		{
			S3DVertex2TCoords vertex;
			vertex.Pos = p;
			// The same normal at all four corners. For nx = -1, v.x is about -0.7 and s about
			// 0.15, in the red half; for 1 it is about 0.85, in the blue half.
			vertex.Normal.set(nx, 0, 0);
			vertex.Color = 0xFFFFFFFF;
			v.push_back(vertex);
		}
		f.draw(v, {0, 1, 2, 0, 2, 3});
		// s = (v.x + 1) / 2 with v between the eye direction and the normal.
		EXPECT_EQ(f.pixel(8, 8), nx < 0 ? 0xFFFF0000u : 0xFF0000FFu) << nx;
	}
	t->drop();
}

} // end namespace
} // end namespace video
} // end namespace qel
