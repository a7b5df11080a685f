// The triangle renderers on their own: coverage of shared edges, culling by winding, edge-only
// wireframes, the depth buffer, and random hostile screen vertices that must stay in the view port.
#include "softwareTestSupport.h"

#include <gtest/gtest.h>

namespace qel
{
namespace video
{
namespace
{

// A surface with a depth buffer, a texture and one renderer of each kind.
struct RasterFrame
{
	explicit RasterFrame(u32 w = 32, u32 h = 32)
		: Surface(new CImage(A1R5G5B5, core::dimension2du(w, h))), Depth(new CZBuffer(core::dimension2du(w, h))),
		  Texture(new CImage(A1R5G5B5, core::dimension2du(4, 4)))
	{
		Surface->fill(0);
		Texture->fill(argbOf5(1, 1, 1));
		for (u32 k = 0; k < TriangleRendererCount; ++k)
		{
			Renderers[k] = createTriangleRenderer((ETriangleRenderer)k, Depth);
			Renderers[k]->setRenderTarget(Surface, core::recti(0, 0, (s32)w, (s32)h));
			Renderers[k]->setTexture(Texture);
		}
	}
	~RasterFrame()
	{
		for (ITriangleRenderer* r : Renderers)
			r->drop();
		Texture->drop();
		Depth->drop();
		Surface->drop();
	}
	static S2DVertex vertex(s32 x, s32 y, s16 z = 100, u16 colour = rgb5(31, 31, 31), s32 u = 0, s32 v = 0)
	{
		S2DVertex p;
		p.X = x;
		p.Y = y;
		p.U = u;
		p.V = v;
		p.Z = z;
		p.Color = colour;
		return p;
	}
	void draw(ETriangleRenderer kind, const std::vector<S2DVertex>& v, const std::vector<u16>& i)
	{
		Renderers[kind]->drawIndexedTriangleList(v.data(), (u32)v.size(), i.data(), (u32)i.size() / 3);
	}
	u16 pixel(u32 x, u32 y) const
	{
		return ((const u16*)Surface->lock())[y * Surface->getDimension().Width + x];
	}

	CImage* Surface;
	CZBuffer* Depth;
	CImage* Texture;
	ITriangleRenderer* Renderers[TriangleRendererCount];
};

TEST(SoftwareRaster, SharedEdgesCoverEachPixelOnce)
{
	// The additive renderer tests depth without writing it, so a pixel covered twice reads 2.
	RasterFrame f;
	const std::vector<S2DVertex> v = {RasterFrame::vertex(3, 2), RasterFrame::vertex(29, 5), RasterFrame::vertex(25, 30),
		RasterFrame::vertex(1, 27), RasterFrame::vertex(14, 15)};
	// A fan of four triangles around vertex 4, all running clockwise on screen.
	f.draw(TriangleRendererTextureGouraudAdd, v, {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0});
	u32 covered = 0;
	for (u32 y = 0; y < 32; ++y)
		for (u32 x = 0; x < 32; ++x)
		{
			const u16 p = f.pixel(x, y);
			ASSERT_TRUE(p == 0 || p == rgb5(1, 1, 1)) << x << "," << y << " " << std::hex << p;
			covered += p != 0;
		}
	// The quad's area by the shoelace formula is 634; the half-open rule keeps the count close to it.
	EXPECT_NEAR((f64)covered, 634.0, 20.0);
}

TEST(SoftwareRaster, CullingFollowsTheWinding)
{
	for (bool culling : {true, false})
	{
		RasterFrame f;
		f.Renderers[TriangleRendererFlat]->setBackfaceCulling(culling);
		// Clockwise on screen (y down) is the front.
		f.draw(TriangleRendererFlat, {RasterFrame::vertex(2, 2), RasterFrame::vertex(12, 2), RasterFrame::vertex(2, 12)},
			{0, 1, 2});
		f.draw(TriangleRendererFlat,
			{RasterFrame::vertex(20, 20), RasterFrame::vertex(20, 30), RasterFrame::vertex(30, 20)}, {0, 1, 2});
		EXPECT_EQ(f.pixel(4, 4), rgb5(31, 31, 31));
		EXPECT_EQ(f.pixel(22, 22), culling ? 0 : rgb5(31, 31, 31));
	}
	// Triangles entirely behind the eye (all depths negative) or without width are skipped.
	RasterFrame f;
	f.draw(TriangleRendererFlat, {RasterFrame::vertex(2, 2, -1), RasterFrame::vertex(12, 2, -5), RasterFrame::vertex(2, 12, -1)},
		{0, 1, 2});
	f.Renderers[TriangleRendererFlatWire]->setBackfaceCulling(false);
	f.draw(TriangleRendererFlatWire, {RasterFrame::vertex(5, 2), RasterFrame::vertex(5, 20), RasterFrame::vertex(5, 9)},
		{0, 1, 2});
	for (u32 y = 0; y < 32; ++y)
		for (u32 x = 0; x < 32; ++x)
			ASSERT_EQ(f.pixel(x, y), 0) << x << "," << y;
}

TEST(SoftwareRaster, DepthBufferKeepsTheNearestAndClearsToFarthest)
{
	RasterFrame f;
	const std::vector<u16> tri = {0, 1, 2};
	auto triangle = [](s16 z, u16 colour) {
		return std::vector<S2DVertex>{
			RasterFrame::vertex(0, 0, z, colour), RasterFrame::vertex(32, 0, z, colour), RasterFrame::vertex(0, 32, z, colour)};
	};
	f.draw(TriangleRendererGouraud, triangle(200, rgb5(31, 0, 0)), tri);
	f.draw(TriangleRendererGouraud, triangle(100, rgb5(0, 31, 0)), tri);
	EXPECT_EQ(f.pixel(5, 5), rgb5(31, 0, 0));
	EXPECT_EQ(f.Depth->lock()[5 * 32 + 5], 200);
	// A value equal to the stored one does not pass.
	f.draw(TriangleRendererGouraud, triangle(200, rgb5(0, 0, 31)), tri);
	EXPECT_EQ(f.pixel(5, 5), rgb5(31, 0, 0));
	// The renderer made without depth draws in order and leaves the buffer alone.
	f.draw(TriangleRendererTextureGouraudNoZ, triangle(1, rgb5(31, 31, 31)), tri);
	EXPECT_EQ(f.pixel(5, 5), rgb5(0, 0, 0));
	EXPECT_EQ(f.Depth->lock()[5 * 32 + 5], 200);
	f.Depth->clear();
	EXPECT_EQ(f.Depth->lock()[5 * 32 + 5], 0);
	f.Depth->setSize(core::dimension2du(8, 8));
	EXPECT_EQ(f.Depth->getSize(), core::dimension2du(8, 8));
	// A depth buffer of another size than the surface draws nothing rather than reading past it.
	f.Surface->fill(0);
	f.draw(TriangleRendererGouraud, triangle(200, rgb5(31, 0, 0)), tri);
	EXPECT_EQ(f.pixel(5, 5), 0);
}

TEST(SoftwareRaster, WireframesDrawEdgesOnly)
{
	RasterFrame f;
	f.draw(TriangleRendererFlatWire, {RasterFrame::vertex(4, 4), RasterFrame::vertex(28, 4), RasterFrame::vertex(4, 28)},
		{0, 1, 2});
	EXPECT_EQ(f.pixel(4, 4), rgb5(31, 31, 31));
	EXPECT_EQ(f.pixel(27, 4), rgb5(31, 31, 31));
	EXPECT_EQ(f.pixel(4, 27), rgb5(31, 31, 31));
	EXPECT_EQ(f.pixel(16, 16), rgb5(31, 31, 31));
	EXPECT_EQ(f.pixel(10, 10), 0);
	u32 drawn = 0;
	for (u32 y = 0; y < 32; ++y)
		for (u32 x = 0; x < 32; ++x)
			drawn += f.pixel(x, y) != 0;
	// Three edges of 24 steps each, every pixel once.
	EXPECT_EQ(drawn, 72u);
}

TEST(SoftwareRaster, RandomHostileVerticesStayInsideTheViewPort)
{
	u32 seed = 11;
	auto next = [&seed]() {
		seed = seed * 1664525u + 1013904223u;
		return seed >> 8;
	};
	const s32 specials[] = {0, 0x7FFFFFFF, (s32)0x80000000, 1 << 24, -(1 << 24), 40000, -40000, 31};
	auto coordinate = [&]() {
		const u32 r = next();
		return (r & 3) == 0 ? specials[(r >> 2) & 7] : (s32)(r % 80) - 24;
	};
	for (u32 round = 0; round < 40; ++round)
	{
		RasterFrame f;
		for (ITriangleRenderer* r : f.Renderers)
		{
			r->setRenderTarget(f.Surface, core::recti(6, 5, 25, 27));
			r->setBackfaceCulling(round & 1);
		}
		std::vector<S2DVertex> v;
		for (u32 i = 0; i < 12; ++i)
			v.push_back(RasterFrame::vertex(coordinate(), coordinate(), (s16)(next() & 0xFFFF), (u16)next(),
				(s32)((u32)coordinate() * 37u), (s32)((u32)coordinate() * 53u)));
		std::vector<u16> indices;
		for (u32 i = 0; i < 60; ++i)
			indices.push_back((u16)(next() % 14));
		for (u32 k = 0; k < TriangleRendererCount; ++k)
			f.draw((ETriangleRenderer)k, v, indices);
		for (u32 y = 0; y < 32; ++y)
			for (u32 x = 0; x < 32; ++x)
				if (x < 6 || x >= 25 || y < 5 || y >= 27)
				{
					ASSERT_EQ(f.pixel(x, y), 0) << "round " << round << " at " << x << "," << y;
				}
	}
}

} // end namespace
} // end namespace video
} // end namespace qel
