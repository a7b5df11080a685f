// Pixel tests of the software renderer's geometry: fill rule, culling, depth order, clipping,
// perspective-correct texturing, the vertex cache, and hostile input that must stay inside the
// view port.
#include "tavrineTestSupport.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace qel
{
namespace video
{
namespace
{

// A material that adds 1 to the blue channel for each triangle covering a pixel.
SMaterial countingMaterial(ITexture* two)
{
	SMaterial m = TavrineFrame::flatMaterial(two);
	// Adding instead of overwriting turns blue into a layer count: a pixel hit by two triangles
	// reads 2, where an opaque colour would look the same as after one hit.
	m.Type = MaterialType::TransparentAddColor;
	return m;
}

TEST(TavrineRaster, TrianglesSharingAnEdgeCoverEachPixelOnce)
{
	struct Case
	{
		f32 x0, y0, x1, y1;
		// Selects which pair of corners the shared edge joins: 0 and 2 when false, 1 and 3 when
		// true, so both slopes of the diagonal are tried.
		bool otherDiagonal;
	} cases[] = {{4, 4, 20, 20, false}, {2.3f, 1.7f, 20.6f, 17.2f, false}, {2.3f, 1.7f, 20.6f, 17.2f, true},
		{0.5f, 0.5f, 31.5f, 9.5f, true}, {3.999f, 7.001f, 28.0001f, 27.5f, false}};
	CSoftwareTexture2* two = uniformTexture(SColor(255, 2, 2, 2));
	for (const Case& c : cases)
	{
		// There is no depth buffer, so a second layer at the same depth cannot be rejected and a
		// double hit on the diagonal stays visible in the count.
		TavrineFrame f(32, 32, false);
		f.setMaterial(countingMaterial(two));
		if (!c.otherDiagonal)
			f.draw({f.at(c.x0, c.y0), f.at(c.x1, c.y0), f.at(c.x1, c.y1), f.at(c.x0, c.y1)}, {0, 1, 2, 0, 2, 3});
		else
			f.draw({f.at(c.x0, c.y0), f.at(c.x1, c.y0), f.at(c.x1, c.y1), f.at(c.x0, c.y1)}, {0, 1, 3, 1, 2, 3});
		u32 once = 0, twice = 0;
		for (u32 y = 0; y < 32; ++y)
			for (u32 x = 0; x < 32; ++x)
			{
				const u32 blue = f.pixel(x, y) & 0xFF;
				once += blue == 1;
				twice += blue > 1;
			}
		// A pixel belongs to the square when ceil(start) <= pixel < ceil(end). For 2.3 to 20.6
		// that is columns 3 to 20, 18 of them, and for 1.7 to 17.2 rows 2 to 17, 16 of them, which
		// makes 288 pixels.
		const u32 expected = (u32)((std::ceil(c.x1) - std::ceil(c.x0)) * (std::ceil(c.y1) - std::ceil(c.y0)));
		EXPECT_EQ(twice, 0u) << c.x0 << "," << c.y0;
		EXPECT_EQ(once, expected) << c.x0 << "," << c.y0;
	}
	two->drop();
}

TEST(TavrineRaster, FanAroundACentreHitsNoPixelTwice)
{
	CSoftwareTexture2* two = uniformTexture(SColor(255, 2, 2, 2));
	TavrineFrame f(48, 48, false);
	f.setMaterial(countingMaterial(two));
	// Vertex 0 is the centre and vertices 1 to 7 lie on a circle of radius 20. The fractional
	// centre keeps the shared edges off the pixel grid.
	std::vector<S3DVertex2TCoords> v{f.at(23.3f, 24.1f)};
	std::vector<u16> indices;
	for (u32 i = 0; i < 7; ++i)
	{
		const f32 a = (f32)i / 7.f * 6.2831853f;
		v.push_back(f.at(23.3f + 20.f * std::cos(a), 24.1f + 20.f * std::sin(a)));
	}
	// The modulo closes the fan: for i = 6 the last index is 1 + 7 % 7 = 1, the first rim vertex
	// again.
	for (u16 i = 0; i < 7; ++i)
		indices.insert(indices.end(), {0, (u16)(1 + i), (u16)(1 + (i + 1) % 7)});
	f.draw(v, indices);
	u32 max = 0;
	for (u32 y = 0; y < 48; ++y)
		for (u32 x = 0; x < 48; ++x)
			max = core::max_(max, f.pixel(x, y) & 0xFF);
	// Asking for exactly 1 rules out double hits on the seven spokes and also fails if nothing was
	// drawn at all.
	EXPECT_EQ(max, 1u);
	// The centre region has no holes.
	for (u32 y = 16; y < 32; ++y)
		for (u32 x = 16; x < 32; ++x)
			ASSERT_EQ(f.pixel(x, y) & 0xFF, 1u) << x << "," << y;
	two->drop();
}

TEST(TavrineRaster, CullingFollowsWinding)
{
	// Clockwise on screen (y down) is the front face.
	struct Case
	{
		// The first two fields are the culling flags, the third is the winding sent and the last
		// is whether any pixel should appear. The final row shows that both flags together remove
		// even a front face.
		bool back, front, clockwise, drawn;
	} cases[] = {{true, false, true, true}, {true, false, false, false}, {false, true, true, false},
		{false, true, false, true}, {false, false, false, true}, {true, true, true, false}};
	for (const Case& c : cases)
	{
		TavrineFrame f(16, 16);
		SMaterial m = TavrineFrame::flatMaterial();
		m.BackfaceCulling = c.back;
		m.FrontfaceCulling = c.front;
		f.setMaterial(m);
		if (c.clockwise)
			f.draw({f.at(1, 1), f.at(14, 1), f.at(1, 14)}, {0, 1, 2});
		else
			f.draw({f.at(1, 1), f.at(1, 14), f.at(14, 1)}, {0, 1, 2});
		EXPECT_EQ(f.covered() > 0, c.drawn) << c.back << c.front << c.clockwise;
	}
	// Zero area is dropped by either culling mode.
	TavrineFrame f(16, 16);
	f.draw({f.at(1, 1), f.at(8, 8), f.at(14, 14)}, {0, 1, 2});
	EXPECT_EQ(f.covered(), 0u);
}

// A camera at the origin looking along +z with a 90 degree view.
void perspective(TavrineFrame& f, f32 zNear = 1.f)
{
	// The angle is pi / 2, so the view reaches x = z and y = z at its borders: at depth 5 it shows
	// -5 to 5. The world matrix keeps the identity set by the frame's constructor.
	core::matrix4 projection;
	projection.buildProjectionMatrixPerspectiveFovLH(1.5707964f, 1.f, zNear, 100.f);
	f.Pipeline.setTransform(TavrineProjection, projection);
	f.Pipeline.setTransform(TavrineView, core::IdentityMatrix);
}

S3DVertex2TCoords worldVertex(f32 x, f32 y, f32 z, SColor c = 0xFFFFFFFF, f32 u = 0, f32 v = 0)
{
	S3DVertex2TCoords out;
	out.Pos.set(x, y, z);
	// The normal points back towards the camera, which looks along +z.
	out.Normal.set(0, 0, -1);
	out.Color = c;
	out.TCoords.set(u, v);
	out.TCoords2.set(u, v);
	return out;
}

TEST(TavrineRaster, NearerSurfaceWinsWhateverTheDrawOrder)
{
	auto render = [](bool nearFirst) {
		TavrineFrame f(32, 32);
		perspective(f);
		const SColor red(255, 255, 0, 0), green(255, 0, 255, 0);
		const std::vector<S3DVertex2TCoords> nearQuad{worldVertex(-2, 2, 5, red), worldVertex(2, 2, 5, red),
			worldVertex(2, -2, 5, red), worldVertex(-2, -2, 5, red)};
		// The far quad is tilted and larger than the near one.
		const std::vector<S3DVertex2TCoords> farQuad{worldVertex(-8, 8, 9, green), worldVertex(10, 8, 12, green),
			worldVertex(10, -8, 12, green), worldVertex(-8, -8, 9, green)};
		const std::vector<u16> indices{0, 1, 2, 0, 2, 3};
		for (u32 i = 0; i < 2; ++i)
			f.draw((i == 0) == nearFirst ? nearQuad : farQuad, indices);
		return std::vector<u32>((const u32*)f.pixels(), (const u32*)f.pixels() + 32 * 32);
	};
	const std::vector<u32> a = render(true), b = render(false);
	EXPECT_EQ(a, b);
	EXPECT_EQ(a[16 * 32 + 16], 0xFFFF0000u);
	EXPECT_EQ(a[26 * 32 + 26], 0xFF00FF00u);
}

TEST(TavrineRaster, NearPlaneCrossingIsClippedAndDrawn)
{
	TavrineFrame f(32, 32);
	perspective(f);
	// A floor from behind the camera to z = 20, and a triangle wholly behind it.
	f.draw({worldVertex(-20, -1, -5), worldVertex(20, -1, -5), worldVertex(20, -1, 20), worldVertex(-20, -1, 20)},
		{0, 1, 2, 0, 2, 3});
	for (u32 x = 0; x < 32; ++x)
	{
		// Row 31 looks down at the floor at about z = 1.008, just past the near plane at 1, so a
		// cut made too deep would leave this row black. Row 0 looks above the horizon and must
		// stay empty.
		EXPECT_EQ(f.pixel(x, 31), 0xFFFFFFFFu) << x;
		EXPECT_EQ(f.pixel(x, 0), 0xFF000000u) << x;
	}
	TavrineFrame behind(32, 32);
	perspective(behind);
	// Every vertex has w = -2. A divide without clipping would mirror the triangle onto the
	// screen, so an empty frame shows that it was rejected beforehand.
	behind.draw({worldVertex(-5, -5, -2), worldVertex(5, -5, -2), worldVertex(0, 5, -2)}, {0, 1, 2});
	EXPECT_EQ(behind.covered(), 0u);
}

TEST(TavrineRaster, CheckerFloorIsPerspectiveCorrect)
{
	const u32 size = 64;
	TavrineFrame f(size, size);
	perspective(f);
	CSoftwareTexture2* checker = checkerTexture(8, 4);
	SMaterial m = TavrineFrame::flatMaterial(checker);
	// Keeps sampling on the full 8 x 8 image, for which the expected texels below are worked out.
	m.UseMipMaps = false;
	f.setMaterial(m);
	// Floor y = -1 from z = 1.5 to 21.5; four texture repeats across it in both directions.
	const f32 repeat = 4.f;
	f.draw({worldVertex(-10, -1, 1.5f, 0xFFFFFFFF, 0, 0), worldVertex(10, -1, 1.5f, 0xFFFFFFFF, repeat, 0),
				worldVertex(10, -1, 21.5f, 0xFFFFFFFF, repeat, repeat), worldVertex(-10, -1, 21.5f, 0xFFFFFFFF, 0, repeat)},
		{0, 1, 2, 0, 2, 3});

	// The same pixel mapping as TavrineFrame::at, used backwards: for size 64 the scale is 31.625
	// and the centre is 31.5.
	const f32 sx = (size - 0.75f) * 0.5f, sy = -(size - 0.75f) * 0.5f, t = size * 0.5f - 0.5f;
	u32 checked = 0, wrong = 0;
	// Starting four rows below the middle keeps away from the horizon, where ndcY nears zero and
	// depth changes very quickly from row to row.
	for (u32 py = size / 2 + 4; py < size; ++py)
		for (u32 px = 0; px < size; ++px)
		{
			// The floor point seen through the pixel centre, and its texel position.
			const f32 ndcX = (px - t) / sx, ndcY = (py - t) / sy;
			// With a 90 degree view ndcY = y / z, and the floor has y = -1, so z follows directly.
			// For ndcY = -0.2 the depth is 5.
			const f32 z = -1.f / ndcY, x = ndcX * z;
			if (z < 1.5f || z > 21.5f || x < -10 || x > 10)
				continue;
			// Undoes the texture coordinates given to the corners. The point x = -3, z = 5 gives
			// tu = 7 / 20 * 31 = 10.85 and tv = 3.5 / 20 * 31 = 5.425.
			const f32 tu = (x + 10.f) / 20.f * repeat * 7.75f, tv = (z - 1.5f) / 20.f * repeat * 7.75f;
			const f32 fu = tu - std::floor(tu), fv = tv - std::floor(tv);
			// The mask wraps to the 8 texel period, so 10 becomes 2 and 5 stays 5. Those fall in
			// cells 0 and 1, whose odd sum means black.
			const s32 iu = (s32)std::floor(tu) & 7, iv = (s32)std::floor(tv) & 7;
			// Only where bilinear filtering reads two texels of one cell, away from rounding.
			if ((iu & 3) == 3 || (iv & 3) == 3 || fu < 0.05f || fu > 0.95f || fv < 0.05f || fv > 0.95f)
				continue;
			const u32 expected = ((iu / 4 + iv / 4) & 1) ? 0xFF000000u : 0xFFFFFFFFu;
			++checked;
			wrong += f.pixel(px, py) != expected;
		}
	// Guards the test itself: if the skips above left out nearly all pixels, zero wrong ones would
	// prove nothing.
	EXPECT_GT(checked, 200u);
	EXPECT_EQ(wrong, 0u);
	checker->drop();
}

TEST(TavrineRaster, LargeFloorKeepsItsDetailNearTheCamera)
{
	// A mip-mapped 64 x 64 checker of 8-texel cells on a floor of two large triangles, 64
	// repeats deep: far away the cells shrink below a pixel and the level rises to grey, but
	// the rows nearest the camera keep black and white cells. One level for the whole
	// triangle would make every row the same grey.
	const u32 size = 64;
	TavrineFrame f(size, size);
	perspective(f);
	CSoftwareTexture2* checker =
		checkerTexture(64, 8, CSoftwareTexture2::PowerOfTwoSizes | CSoftwareTexture2::GenerateMipMaps);
	SMaterial m = TavrineFrame::flatMaterial(checker);
	m.UseMipMaps = true;
	f.setMaterial(m);
	const f32 repeat = 64.f;
	f.draw({worldVertex(-10, -1, 1.5f, 0xFFFFFFFF, 0, 0), worldVertex(10, -1, 1.5f, 0xFFFFFFFF, 2, 0),
				worldVertex(10, -1, 200.f, 0xFFFFFFFF, 2, repeat), worldVertex(-10, -1, 200.f, 0xFFFFFFFF, 0, repeat)},
		{0, 1, 2, 0, 2, 3});
	auto contrast = [&](u32 y0, u32 y1) {
		u32 lo = 255, hi = 0;
		for (u32 py = y0; py <= y1; ++py)
		for (u32 px = 24; px < 40; ++px) // inside the floor on every row used
		{
			const u32 green = (f.pixel(px, py) >> 8) & 0xFF;
			lo = core::min_(lo, green);
			hi = core::max_(hi, green);
		}
		return hi - lo;
	};
	// Rows 44 to 51 see the floor from z = 1.7 to 2.5 (a cell takes about four rows there),
	// rows 33 to 34 near z = 20.
	EXPECT_GT(contrast(44, 51), 200u) << "near rows keep black and white";
	EXPECT_LT(contrast(33, 34), 64u) << "far rows are grey";
	checker->drop();
}

TEST(TavrineRaster, CacheGivesTheSameFrameAsSingleTriangles)
{
	// A 12 x 12 grid of quads in perspective with per-vertex colours.
	std::vector<S3DVertex2TCoords> vertices;
	for (u32 j = 0; j <= 12; ++j)
		for (u32 i = 0; i <= 12; ++i)
			vertices.push_back(worldVertex(-6.f + i, -1.f - 0.2f * (i % 3), 2.f + j,
				SColor(255, (i * 37) & 255, (j * 53) & 255, ((i + j) * 17) & 255)));
	std::vector<u16> list;
	for (u16 j = 0; j < 12; ++j)
		for (u16 i = 0; i < 12; ++i)
		{
			const u16 a = j * 13 + i;
			list.insert(list.end(), {a, (u16)(a + 13), (u16)(a + 1), (u16)(a + 1), (u16)(a + 13), (u16)(a + 14)});
		}
	TavrineFrame whole(48, 48), single(48, 48), wide(48, 48);
	for (TavrineFrame* f : {&whole, &single, &wide})
		perspective(*f);
	whole.draw(vertices, list);
	for (size_t k = 0; k < list.size(); k += 3)
		single.draw(vertices, {list[k], list[k + 1], list[k + 2]});
	const std::vector<u32> list32(list.begin(), list.end());
	wide.Pipeline.drawPrimitiveList(vertices.data(), (u32)vertices.size(), list32.data(), (u32)list.size() / 3,
		EVT_2TCOORDS, PrimitiveType::Triangles, TavrineIndex32);
	const u32* a = (const u32*)whole.pixels();
	EXPECT_TRUE(std::equal(a, a + 48 * 48, (const u32*)single.pixels()));
	EXPECT_TRUE(std::equal(a, a + 48 * 48, (const u32*)wide.pixels()));
	EXPECT_GT(whole.covered(), 500u);
}

TEST(TavrineRaster, StripsFansAndQuadsUseTheirPositions)
{
	// The same two triangles of a square as a strip, a fan and one quad (of which only the
	// first three vertices form a triangle).
	TavrineFrame strip(16, 16), fan(16, 16), quads(16, 16);
	// A strip takes its corners in zigzag order, unlike the fan, which goes round the square. Four
	// indices give two triangles in both cases.
	strip.draw({strip.at(2, 2), strip.at(13, 2), strip.at(2, 13), strip.at(13, 13)}, {0, 1, 2, 3},
		PrimitiveType::TriangleStrip);
	fan.draw({fan.at(2, 2), fan.at(13, 2), fan.at(13, 13), fan.at(2, 13)}, {0, 1, 2, 3}, PrimitiveType::TriangleFan);
	const std::vector<S3DVertex2TCoords> q{quads.at(2, 2), quads.at(13, 2), quads.at(13, 13), quads.at(2, 13)};
	const u16 qi[4] = {0, 1, 2, 3};
	quads.Pipeline.drawPrimitiveList(q.data(), 4, qi, 1, EVT_2TCOORDS, PrimitiveType::Quads, TavrineIndex16);
	// The corners at 2 and 13 cover pixels 2 to 12, 11 in each direction, so 11 * 11 = 121.
	EXPECT_EQ(strip.covered(), 121u);
	EXPECT_EQ(fan.covered(), 121u);
	// Half of the 121 pixels is about 60. The range leaves room for the pixels on the diagonal to
	// fall on either side.
	EXPECT_GT(quads.covered(), 50u);
	EXPECT_LT(quads.covered(), 80u);
}

TEST(TavrineRaster, HostileGeometryStaysInsideTheViewPort)
{
	const f32 nan = std::numeric_limits<f32>::quiet_NaN(), inf = std::numeric_limits<f32>::infinity();
	struct Case
	{
		const char* name;
		f32 p[3][3];
		u16 lastIndex;
	} cases[] = {
		{"huge", {{-1e30f, -1e30f, 5}, {1e30f, -1e30f, 5}, {0, 1e30f, 5}}, 2},
		{"huge depth", {{-3, -3, 1e30f}, {3, -3, -1e30f}, {0, 3, 5}}, 2},
		{"nan", {{nan, 0, 5}, {1, 0, 5}, {0, 1, 5}}, 2},
		{"inf", {{-inf, -1, 5}, {inf, -1, 5}, {0, inf, 5}}, 2},
		{"degenerate", {{1, 1, 5}, {1, 1, 5}, {1, 1, 5}}, 2},
		{"sliver", {{-100, -1, 5}, {100, -1.000001f, 5}, {0, -1, 5}}, 2},
		{"on the eye plane", {{-1, -1, 0}, {1, -1, 0}, {0, 1, 1e-7f}}, 2},
		{"crossing behind", {{-50, -1, -0.001f}, {50, -1, 50}, {0, 40, 0.2f}}, 2},
		{"index beyond the count", {{-1, -1, 5}, {1, -1, 5}, {0, 1, 5}}, 99},
	};
	const SColor background(255, 9, 9, 9);
	for (const Case& c : cases)
		for (u32 mode = 0; mode < 3; ++mode)
		{
			TavrineFrame f(32, 32, mode != 2, true);
			f.fill(background);
			if (mode != 1)
				perspective(f, mode == 0 ? 1.f : 0.001f);
			f.Pipeline.setViewPort(core::recti(4, 4, 28, 28));
			CSoftwareTexture2* texture = checkerTexture(16, 2, CSoftwareTexture2::PowerOfTwoSizes | CSoftwareTexture2::GenerateMipMaps);
			SMaterial m = TavrineFrame::flatMaterial(mode == 1 ? 0 : texture);
			m.Wireframe = mode == 2 && c.lastIndex == 2;
			f.setMaterial(m);
			std::vector<S3DVertex2TCoords> v;
			for (const auto& p : c.p)
				v.push_back(worldVertex(p[0], p[1], p[2], 0xFFFFFFFF, p[0], p[2]));
			f.draw(v, {0, 1, c.lastIndex});
			if (c.lastIndex != 2)
			{
				EXPECT_EQ(f.covered(background.color), 0u) << c.name;
			}
			f.Pipeline.draw3DLine(v[0].Pos, v[1].Pos, 0xFFFF0000);
			for (u32 y = 0; y < 32; ++y)
			{
				for (u32 x = 0; x < 32; ++x)
				{
					if (x < 4 || x >= 28 || y < 4 || y >= 28)
					{
						ASSERT_EQ(f.pixel(x, y), background.color) << c.name << " mode " << mode << " at " << x << "," << y;
					}
				}
			}
			texture->drop();
		}
}

TEST(TavrineRaster, RandomHostileListsInEveryShaderStayInsideTheViewPort)
{
	// Seeded random vertices mixing ordinary, huge, tiny, infinite and NaN coordinates, indices
	// partly beyond the vertex count, drawn with every material type and both culling modes.
	u32 seed = 7;
	auto next = [&seed]() {
		seed = seed * 1664525u + 1013904223u;
		return seed >> 8;
	};
	const f32 specials[] = {0.f, 1e30f, -1e30f, 1e-30f, std::numeric_limits<f32>::infinity(),
		std::numeric_limits<f32>::quiet_NaN(), 2e9f, -0.5f};
	auto coordinate = [&]() {
		const u32 r = next();
		return (r & 7) == 0 ? specials[(r >> 3) & 7] : ((f32)(r % 4000) - 2000.f) / 100.f;
	};
	CSoftwareTexture2* t0 = checkerTexture(16, 4, CSoftwareTexture2::PowerOfTwoSizes | CSoftwareTexture2::GenerateMipMaps);
	CSoftwareTexture2* t1 = uniformTexture(0x80808080);
	const SColor background(255, 9, 9, 9);
	u32 drawn = 0;
	for (u32 type = 0; type < BuiltInMaterialTypeCount; ++type)
	{
		TavrineFrame f(24, 24, true, true);
		f.fill(background);
		perspective(f, (type & 1) ? 0.01f : 1.f);
		f.Pipeline.setViewPort(core::recti(3, 2, 21, 20));
		SMaterial m = TavrineFrame::flatMaterial(t0, t1);
		m.Type = (MaterialType)type;
		m.Lighting = (type & 2) != 0;
		m.Wireframe = type % 7 == 6;
		m.BackfaceCulling = (type & 4) != 0;
		m.Param1 = packTextureBlendFunc(BlendFactor::DstColor, BlendFactor::One);
		f.setMaterial(m);
		SLight light;
		f.Pipeline.addLight(light);
		std::vector<S3DVertexTangents> v;
		for (u32 i = 0; i < 60; ++i)
			v.push_back(S3DVertexTangents(coordinate(), coordinate(), coordinate() + 10.f, coordinate(), coordinate(),
				coordinate(), next(), coordinate(), coordinate(), 1, 0, 0, 0, 1, 0));
		std::vector<u16> indices;
		for (u32 i = 0; i < 600; ++i)
			indices.push_back((u16)(next() % 64));
		for (E_VERTEX_TYPE kind : {EVT_STANDARD, EVT_2TCOORDS, EVT_TANGENTS})
		{
			// The same records read as each vertex kind (the shorter kinds see fewer of them).
			const u32 count = 60 * sizeof(S3DVertexTangents) / getVertexPitchFromType(kind);
			f.Pipeline.drawPrimitiveList(v.data(), count > 60 ? 60 : count, indices.data(), 200, kind,
				PrimitiveType::Triangles, TavrineIndex16);
			f.Pipeline.drawPrimitiveList(v.data(), 60, indices.data(), 598, kind, PrimitiveType::TriangleStrip,
				TavrineIndex16);
		}
		f.Pipeline.draw3DLine(v[0].Pos, v[1].Pos, 0xFFFFFFFF);
		drawn += f.covered(background.color);
		for (u32 y = 0; y < 24; ++y)
			for (u32 x = 0; x < 24; ++x)
			{
				if (x < 3 || x >= 21 || y < 2 || y >= 20)
				{
					ASSERT_EQ(f.pixel(x, y), background.color) << "type " << type << " at " << x << "," << y;
				}
			}
	}
	// The lists are not all rejected: ordinary triangles among them are drawn.
	EXPECT_GT(drawn, 1000u);
	t0->drop();
	t1->drop();
}

TEST(TavrineRaster, FrameWithoutDepthBufferDrawsInOrder)
{
	TavrineFrame f(16, 16, false);
	perspective(f);
	const SColor red(255, 255, 0, 0), green(255, 0, 255, 0);
	f.draw({worldVertex(-2, 2, 5, red), worldVertex(2, 2, 5, red), worldVertex(0, -2, 5, red)}, {0, 1, 2});
	f.draw({worldVertex(-8, 8, 20, green), worldVertex(8, 8, 20, green), worldVertex(0, -8, 20, green)}, {0, 1, 2});
	// Both triangles project to the same outline, since 2 / 5 = 8 / 20 = 0.4. The farther green
	// one covers the red only because it came later.
	EXPECT_EQ(f.pixel(8, 7), green.color);
	EXPECT_EQ(f.Pipeline.getDepthBuffer(), nullptr);
}

TEST(TavrineRaster, MipLevelFollowsScreenSize)
{
	CSoftwareTexture2* texture =
		checkerTexture(64, 8, CSoftwareTexture2::PowerOfTwoSizes | CSoftwareTexture2::GenerateMipMaps);
	TavrineFrame f(64, 64);
	f.setMaterial(TavrineFrame::flatMaterial(texture));
	f.quad(0, 0, 64, 64);
	// Has to be read before the next quad, which selects its own level. Here 64 texels meet 64
	// pixels, so the full image is right.
	EXPECT_EQ(f.Pipeline.getShader(TavrineTextureGouraud)->getTextureUnit(0).Lod, 0);
	f.quad(10, 10, 14, 14);
	const STavrineTextureUnit& unit = f.Pipeline.getShader(TavrineTextureGouraud)->getTextureUnit(0);
	// Four pixels now span 64 texels, 16 per pixel, which is ideally level 4; the check accepts
	// one level finer.
	EXPECT_GE(unit.Lod, 3);
	// The width must belong to the chosen level: 64 >> 4 is 4 texels.
	EXPECT_EQ(unit.Width, 64u >> unit.Lod);
	texture->drop();
}

} // end namespace
} // end namespace video
} // end namespace qel
