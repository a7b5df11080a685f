// Rasterising on workers against a single thread: many overlapping, order-dependent draws that
// cross band borders and fill several batches (the program's second run compares the images).
#include "tavrineTestSupport.h"

#include <gtest/gtest.h>

namespace qel
{
namespace video
{
namespace
{

TEST(TavrineThreads, ManyOverlappingBlendedDrawsGiveTheSinglePixels)
{
	// An alpha texture blended over the destination (order matters), with a depth test and
	// depth writes, on a target whose height is not a whole number of bands.
	CImage image(A8R8G8B8, core::dimension2du(8, 8));
	for (u32 y = 0; y < 8; ++y)
		for (u32 x = 0; x < 8; ++x)
			image.setPixel(x, y, SColor(40 + 25 * ((x + y) % 8), 30 * x, 255 - 30 * y, 128));
	CSoftwareTexture2* texture = new CSoftwareTexture2(&image, "alpha", CSoftwareTexture2::PowerOfTwoSizes | CSoftwareTexture2::SourceHadAlpha);
	ASSERT_TRUE(texture->hasAlpha());
	TavrineFrame f(70, 53);
	SMaterial m = TavrineFrame::flatMaterial(texture);
	m.Type = MaterialType::TransparentAlphaChannel;
	f.setMaterial(m);
	u32 seed = 99;
	auto next = [&seed](u32 range) {
		seed = seed * 1664525u + 1013904223u;
		return (f32)((seed >> 8) % (range * 16)) / 16.f;
	};
	std::vector<S3DVertex2TCoords> v;
	std::vector<u16> indices;
	for (u32 t = 0; t < 20000; ++t)
	{
		if (v.size() > 60000)
		{
			f.draw(v, indices);
			v.clear();
			indices.clear();
		}
		const f32 x = next(80) - 5.f, y = next(63) - 5.f, z = next(1) * 0.9f;
		const SColor c(255, 100 + (u32)next(155), 255, 50 + (u32)next(200));
		for (u32 k = 0; k < 3; ++k)
		{
			indices.push_back((u16)v.size());
			v.push_back(f.at(x + next(14) - 7.f, y + next(14) - 7.f, c, next(3), next(3), z));
		}
	}
	f.draw(v, indices);
	EXPECT_GT(f.covered(), 3000u);
	// Wireframe and gradient rectangles go through the bands too.
	SMaterial wire = TavrineFrame::flatMaterial();
	wire.Wireframe = true;
	f.setMaterial(wire);
	f.quad(3.5f, 2.25f, 66.f, 50.5f, SColor(255, 10, 200, 30));
	f.Pipeline.draw2DRectangleGradient(core::recti(10, 5, 60, 45), SColor(128, 255, 0, 0), SColor(64, 0, 255, 0),
		SColor(200, 0, 0, 255), SColor(10, 255, 255, 255));
	texture->drop();
}

TEST(TavrineThreads, ThreadCountChangesBetweenDraws)
{
	TavrineFrame f(40, 40);
	CSoftwareTexture2* checker = checkerTexture(16, 4);
	f.setMaterial(TavrineFrame::flatMaterial(checker));
	for (u32 threads : {3u, 1u, 5u, 2u})
	{
		f.Pipeline.setThreadCount(threads);
		EXPECT_EQ(f.Pipeline.getThreadCount(), threads);
		f.quad(1.5f + (f32)threads, 0.5f, 30.f + (f32)threads, 37.5f, 0xFFFFFFFF, 1.5f);
	}
	f.Pipeline.setThreadCount(tavrineTestThreads());
	checker->drop();
}

} // end namespace
} // end namespace video
} // end namespace qel
