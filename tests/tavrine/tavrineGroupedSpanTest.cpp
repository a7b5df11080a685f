// Spans drawn four and (where the processor can) eight pixels at a time against the same spans
// drawn pixel by pixel: the textured and alpha-tested rules, which have a grouped form, must give
// identical images over textures whose
// texels all differ (every bilinear weight and channel shows), destinations that differ per
// pixel, overlapping depths, perspective, wrapping and spans of every width.
#include "tavrineTestSupport.h"
#include "video/tavrine/ITavrineShader.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace qel
{
namespace video
{
namespace
{

// A texture whose texels differ in every channel, with alphas on both sides of the references.
CSoftwareTexture2* noisyTexture(u32 size, bool mipMaps)
{
	CImage image(A8R8G8B8, core::dimension2du(size, size));
	u32 seed = 7;
	for (u32 y = 0; y < size; ++y)
		for (u32 x = 0; x < size; ++x)
		{
			seed = seed * 1664525u + 1013904223u;
			image.setPixel(x, y, seed ^ (seed >> 13));
		}
	return new CSoftwareTexture2(&image, "noise",
		CSoftwareTexture2::PowerOfTwoSizes | (mipMaps ? (u32)CSoftwareTexture2::GenerateMipMaps : 0u));
}

struct SGroupedCase
{
	const char* Name;
	MaterialType Type;
	bool DepthWrite;
	bool Tinted;
	bool Perspective;
	f32 Param1;
};

enum class EPath
{
	Pixels,
	Four,
	Eight
};

// The frame of one case, drawn by one of the span paths.
std::vector<u32> drawCase(const SGroupedCase& c, CSoftwareTexture2* texture, EPath path)
{
	setTavrineGroupedSpans(path != EPath::Pixels);
	setTavrineWideSpans(path == EPath::Eight);
	TavrineFrame f(83, 61);
	for (u32 y = 0; y < 61; ++y)
		for (u32 x = 0; x < 83; ++x)
			f.Surface->setPixel(x, y, 0xFF000000u | (x * 0x030507u + y * 0x0B0D01u));
	if (c.Perspective)
	{
		core::matrix4 projection;
		projection.buildProjectionMatrixPerspectiveFovLH(1.2f, 83.f / 61.f, 1.f, 100.f);
		f.Pipeline.setTransform(TavrineProjection, projection);
		f.Pipeline.setTransform(TavrineView, core::IdentityMatrix);
	}
	SMaterial m = TavrineFrame::flatMaterial(texture);
	m.Type = c.Type;
	m.Param1 = c.Param1;
	f.Pipeline.setMaterial(m, c.DepthWrite);
	std::vector<S3DVertex2TCoords> v;
	std::vector<u16> i;
	u32 seed = 99;
	auto next = [&seed](u32 range) {
		seed = seed * 22695477u + 1u;
		return (seed >> 10) % range;
	};
	for (u32 t = 0; t < 40; ++t)
	{
		for (u32 k = 0; k < 3; ++k)
		{
			const SColor colour = c.Tinted ? SColor(255, 60 + next(196), 60 + next(196), 60 + next(196)) : SColor(0xFFFFFFFF);
			const f32 u = (f32)next(400) / 100.f - 1.f, tv = (f32)next(400) / 100.f - 1.f;
			S3DVertex2TCoords p;
			if (c.Perspective)
			{
				p = f.at(0, 0, colour, u, tv);
				p.Pos.set((f32)next(200) / 10.f - 10.f, (f32)next(200) / 10.f - 10.f, 4.f + (f32)next(300) / 10.f);
			}
			else
				p = f.at((f32)next(1000) / 10.f - 8.f, (f32)next(800) / 10.f - 9.f, colour, u, tv, (f32)next(90) / 100.f);
			v.push_back(p);
			i.push_back((u16)i.size());
		}
	}
	f.draw(v, i);
	// One span of each width from 1 to 20 pixels, so that every split into groups and a rest shows.
	for (u32 w = 1; w <= 20; ++w)
	{
		const f32 x = 2.f + (f32)((w * (w + 1) / 2) % 60), y = 44.f + (f32)(w % 8) * 2.f;
		f.quad(x, y, x + (f32)w, y + 2.f, c.Tinted ? SColor(255, 200, 120, 240) : SColor(0xFFFFFFFF), 0.37f);
	}
	const u32* pixels = f.pixels();
	return std::vector<u32>(pixels, pixels + 83 * 61);
}

TEST(TavrineGroupedSpans, TexturedRulesMatchThePixelByPixelPath)
{
	const SGroupedCase cases[] = {
		{"solid", MaterialType::Solid, true, false, false, 0},
		{"solid tinted", MaterialType::Solid, true, true, false, 0},
		{"solid in perspective", MaterialType::Solid, true, true, true, 0},
		{"trans_alphach_ref", MaterialType::TransparentAlphaChannelRef, true, false, false, 0},
		{"trans_alphach_ref tinted", MaterialType::TransparentAlphaChannelRef, true, true, false, 0},
		{"trans_alphach without depth writing", MaterialType::TransparentAlphaChannel, false, false, false, 0.3f},
		{"trans_alphach tinted, reference 0", MaterialType::TransparentAlphaChannel, false, true, false, 0},
		{"trans_alphach_ref in perspective", MaterialType::TransparentAlphaChannelRef, true, true, true, 0},
		{"trans_alphach in perspective", MaterialType::TransparentAlphaChannel, false, false, true, 0.7f},
	};
	const bool eight = setTavrineWideSpans(true);
	if (!eight)
		std::printf("this processor has no eight-pixel path; only the four-pixel path is compared\n");
	for (bool mipMaps : {false, true})
	{
		CSoftwareTexture2* texture = noisyTexture(mipMaps ? 64 : 16, mipMaps);
		for (const SGroupedCase& c : cases)
		{
			const std::vector<u32> single = drawCase(c, texture, EPath::Pixels);
			for (EPath path : {EPath::Four, EPath::Eight})
			{
				if (path == EPath::Eight && !eight)
					continue;
				const std::vector<u32> grouped = drawCase(c, texture, path);
				size_t differ = 0, first = 0;
				for (size_t k = 0; k < single.size(); ++k)
					if (single[k] != grouped[k] && differ++ == 0)
						first = k;
				EXPECT_EQ(differ, 0u) << c.Name << (mipMaps ? " (mip-mapped)" : "") << (path == EPath::Eight ? ", eight" : ", four")
									  << " pixels at a time: first at (" << first % 83 << ", " << first / 83 << "), " << std::hex
									  << single[first] << " pixel by pixel, " << grouped[first] << " grouped";
			}
			u32 drawn = 0;
			for (size_t k = 0; k < single.size(); ++k)
				drawn += single[k] != (0xFF000000u | ((u32)(k % 83) * 0x030507u + (u32)(k / 83) * 0x0B0D01u));
			EXPECT_GT(drawn, 500u) << c.Name;
		}
		texture->drop();
	}
	setTavrineGroupedSpans(true);
	setTavrineWideSpans(true);
}

} // end namespace
} // end namespace video
} // end namespace qel
