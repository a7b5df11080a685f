// Fixtures of the simple software driver's tests: a 32 x 32 driver whose presenter keeps every
// frame, vertices placed at exact pixels (identity matrices) or in a 90-degree perspective view,
// A1R5G5B5 helpers (the log catcher is the Tavrine tests' one).
#ifndef QEL_TESTS_SOFTWARE_SUPPORT_H_INCLUDED
#define QEL_TESTS_SOFTWARE_SUPPORT_H_INCLUDED

#include "video/software/CSoftwareDriver.h"
#include "video/software/CSoftwareTexture.h"
#include "video/CImage.h"
#include "tavrine/tavrineTestSupport.h"

#include <string>
#include <vector>

namespace qel
{
namespace video
{

//! An A1R5G5B5 value from 5-bit channels, alpha bit set.
constexpr u16 rgb5(u32 r, u32 g, u32 b)
{
	return (u16)(0x8000 | (r << 10) | (g << 5) | b);
}

//! The 32-bit colour whose A1R5G5B5 form has these 5-bit channels.
constexpr u32 argbOf5(u32 r, u32 g, u32 b)
{
	return 0xFF000000u | (r << 19) | (g << 11) | (b << 3);
}

//! Keeps a copy of every presented frame.
class CapturingPresenter : public IImagePresenter
{
public:
	bool present(IImage* surface, void* window, core::rect<s32>*) override
	{
		const u16* p = (const u16*)surface->lock();
		Frames.push_back(std::vector<u16>(p, p + surface->getImageDataSizeInPixels()));
		Window = window;
		return true;
	}
	std::vector<std::vector<u16> > Frames;
	void* Window = 0;
};

//! A software driver of Size x Size pixels with identity matrices, cleared to Background.
struct SoftwareFixture
{
	static constexpr u32 Size = 32;
	static constexpr u16 Background = rgb5(1, 2, 3);

	SoftwareFixture()
		: Driver(new CSoftwareDriver(core::dimension2du(Size, Size), false, 0, &Presenter))
	{
		identity();
		Driver->beginScene(true, true, argbOf5(1, 2, 3), SDriverWindowData(), 0);
	}
	~SoftwareFixture()
	{
		Driver->drop();
	}

	void identity()
	{
		Driver->setTransform(TransformState::Projection, core::IdentityMatrix);
		Driver->setTransform(TransformState::View, core::IdentityMatrix);
		Driver->setTransform(TransformState::World, core::IdentityMatrix);
	}

	//! 90-degree field of view, near 1, far 100: a point (x, y, z) lands at pixel 16 + 16 x / z.
	void perspective()
	{
		core::matrix4 projection;
		projection.buildProjectionMatrixPerspectiveFovLH(1.5707964f, 1.f, 1.f, 100.f);
		Driver->setTransform(TransformState::Projection, projection);
		Driver->setTransform(TransformState::View, core::IdentityMatrix);
		Driver->setTransform(TransformState::World, core::IdentityMatrix);
	}

	//! Unlit and two-sided, with an optional texture.
	static SMaterial material(ITexture* texture = 0)
	{
		SMaterial m;
		m.Lighting = false;
		m.BackfaceCulling = false;
		m.setTexture(0, texture);
		return m;
	}

	//! A vertex at pixel (px, py) of the whole frame under identity matrices.
	static S3DVertex at(s32 px, s32 py, SColor c = 0xFFFFFFFF, f32 u = 0.f, f32 v = 0.f)
	{
		const f32 half = (f32)(Size / 2);
		return S3DVertex((f32)(px - (s32)Size / 2) / half, (f32)((s32)Size / 2 - py) / half, 0.5f, 0, 0, -1, c, u, v);
	}

	void triangles(const std::vector<S3DVertex>& v, const std::vector<u16>& i,
		PrimitiveType type = PrimitiveType::Triangles, u32 count = 0)
	{
		if (!count)
			count = type == PrimitiveType::Triangles ? (u32)i.size() / 3 : (u32)i.size();
		Driver->drawVertexPrimitiveList(v.data(), (u32)v.size(), i.data(), count, EVT_STANDARD, type, IndexType16);
	}

	//! The quad (x0, y0)-(x1, y1) with texture coordinates 0..1 across it.
	void quad(s32 x0, s32 y0, s32 x1, s32 y1, SColor c = 0xFFFFFFFF)
	{
		triangles({at(x0, y0, c, 0, 0), at(x1, y0, c, 1, 0), at(x1, y1, c, 1, 1), at(x0, y1, c, 0, 1)},
			{0, 1, 2, 0, 2, 3});
	}

	u16 pixel(u32 x, u32 y) const
	{
		return ((const u16*)Driver->getBackBuffer()->lock())[y * Size + x];
	}

	//! Pixels that differ from the background.
	u32 covered() const
	{
		u32 n = 0;
		for (u32 y = 0; y < Size; ++y)
			for (u32 x = 0; x < Size; ++x)
				n += pixel(x, y) != Background;
		return n;
	}

	//! A texture of one A8R8G8B8 colour.
	ITexture* texture(SColor c, u32 w = 4, u32 h = 4, const char* name = "t")
	{
		CImage image(A8R8G8B8, core::dimension2du(w, h));
		image.fill(c);
		return Driver->addTextureFromImage(name, &image, 0);
	}

	CapturingPresenter Presenter;
	CSoftwareDriver* Driver;
};

//! Level of the first logged line with this text, or LOG_NONE.
inline ELogLevel levelOf(const LogCatcher& log, const std::string& text)
{
	for (const auto& line : log.Lines)
		if (line.first == text)
			return line.second;
	return LOG_NONE;
}

} // end namespace video
} // end namespace qel

#endif
