// Fixtures of the software renderer's tests: a frame with its pipeline, vertices placed in
// pixel coordinates or in a perspective view, uniform and checker textures, and a log catcher.
//
// The test program runs every test twice (see CMakeLists.txt): first rasterising on the calling
// thread, then on four workers. Frames and drivers take their thread count from
// tavrineTestThreads(), and each image a test ends with or reads back is recorded in the first
// run and must come out identical, bit for bit, in the second.
#ifndef QEL_TESTS_TAVRINE_SUPPORT_H_INCLUDED
#define QEL_TESTS_TAVRINE_SUPPORT_H_INCLUDED

#include "video/tavrine/CTavrineRenderer.h"
#include "video/tavrine/CSoftwareTexture2.h"
#include "video/CImage.h"
#include "os/qelLog.h"

#include <string>
#include <vector>

namespace qel
{
namespace video
{

//! Rasterising threads of the run in progress: 1 in the first, 4 in the second.
u32 tavrineTestThreads();
//! Records the image (first run) or compares it with the one recorded at the same point of the
//! same test (second run).
void tavrineCheckImage(const u32* pixels, size_t count);

//! A surface of w x h pixels cleared to black, drawn by a pipeline with identity matrices.
struct TavrineFrame
{
	TavrineFrame(u32 w, u32 h, bool depth = true, bool stencil = false)
		: Surface(new CImage(A8R8G8B8, core::dimension2du(w, h))),
		  Pipeline(core::dimension2du(w, h), depth, stencil, tavrineTestThreads())
	{
		Surface->fill(0xFF000000);
		Pipeline.setRenderTargetSurface(Surface);
		Pipeline.setTransform(TavrineProjection, core::IdentityMatrix);
		Pipeline.setTransform(TavrineView, core::IdentityMatrix);
		Pipeline.setTransform(TavrineWorld, core::IdentityMatrix);
		setMaterial(flatMaterial());
	}
	~TavrineFrame()
	{
		tavrineCheckImage(pixels(), Surface->getImageDataSizeInPixels());
		Surface->drop();
	}

	//! Unlit, two-sided: only the shader's own arithmetic shows.
	static SMaterial flatMaterial(ITexture* t0 = 0, ITexture* t1 = 0)
	{
		SMaterial m;
		m.Lighting = false;
		m.BackfaceCulling = false;
		m.setTexture(0, t0);
		m.setTexture(1, t1);
		return m;
	}

	void setMaterial(const SMaterial& m)
	{
		Pipeline.setMaterial(m);
	}

	//! A vertex at pixel (px, py) under identity matrices.
	S3DVertex2TCoords at(f32 px, f32 py, SColor c = 0xFFFFFFFF, f32 u = 0.f, f32 v = 0.f, f32 z = 0.f) const
	{
		const core::recti& vp = Pipeline.getViewPort();
		const f32 w = (f32)vp.getWidth(), h = (f32)vp.getHeight();
		const f32 tx = (f32)(vp.UpperLeftCorner.X + vp.LowerRightCorner.X) * 0.5f - 0.5f;
		const f32 ty = (f32)(vp.UpperLeftCorner.Y + vp.LowerRightCorner.Y) * 0.5f - 0.5f;
		S3DVertex2TCoords out;
		out.Pos.set((px - tx) / ((w - 0.75f) * 0.5f), (py - ty) / (-(h - 0.75f) * 0.5f), z);
		out.Normal.set(0, 0, -1);
		out.Color = c;
		out.TCoords.set(u, v);
		out.TCoords2.set(u, v);
		return out;
	}

	void draw(const std::vector<S3DVertex2TCoords>& v, const std::vector<u16>& i,
		PrimitiveType type = PrimitiveType::Triangles)
	{
		const u32 count = type == PrimitiveType::Triangles ? (u32)i.size() / 3 : (u32)i.size() - 2;
		Pipeline.drawPrimitiveList(v.data(), (u32)v.size(), i.data(), count, EVT_2TCOORDS, type, TavrineIndex16);
	}

	//! A quad from (x0, y0) to (x1, y1) with uv 0..1 (or 0..repeat).
	void quad(f32 x0, f32 y0, f32 x1, f32 y1, SColor c = 0xFFFFFFFF, f32 repeat = 1.f)
	{
		draw({at(x0, y0, c, 0, 0), at(x1, y0, c, repeat, 0), at(x1, y1, c, repeat, repeat), at(x0, y1, c, 0, repeat)},
			{0, 1, 2, 0, 2, 3});
	}

	u32 pixel(u32 x, u32 y) const
	{
		Pipeline.flush();
		return Surface->getPixel(x, y).color;
	}

	//! The surface's pixels once every draw is done.
	const u32* pixels() const
	{
		Pipeline.flush();
		return (const u32*)Surface->lock();
	}

	//! The stencil cells once every draw is done.
	const u32* stencil() const
	{
		Pipeline.flush();
		return Pipeline.getStencilBuffer()->lock();
	}

	//! Fills the surface after the draws made so far.
	void fill(SColor c)
	{
		Pipeline.flush();
		Surface->fill(c);
	}

	//! Pixels that differ from the background colour.
	u32 covered(u32 background = 0xFF000000) const
	{
		u32 n = 0;
		for (u32 y = 0; y < Surface->getDimension().Height; ++y)
			for (u32 x = 0; x < Surface->getDimension().Width; ++x)
				n += pixel(x, y) != background;
		return n;
	}

	CImage* Surface;
	mutable CTavrineRenderer Pipeline;
};

//! A texture of one colour (mip levels off).
inline CSoftwareTexture2* uniformTexture(SColor c, u32 size = 4)
{
	CImage image(A8R8G8B8, core::dimension2du(size, size));
	image.fill(c);
	return new CSoftwareTexture2(&image, "uniform", CSoftwareTexture2::PowerOfTwoSizes);
}

//! A size x size checker of cell x cell texels, white first.
inline CSoftwareTexture2* checkerTexture(u32 size, u32 cell, u32 flags = CSoftwareTexture2::PowerOfTwoSizes)
{
	CImage image(A8R8G8B8, core::dimension2du(size, size));
	for (u32 y = 0; y < size; ++y)
		for (u32 x = 0; x < size; ++x)
			image.setPixel(x, y, (((x / cell) + (y / cell)) & 1) ? 0xFF000000 : 0xFFFFFFFF);
	return new CSoftwareTexture2(&image, "checker", flags);
}

//! Collects the lines logged while it lives.
class LogCatcher : public ILogger
{
public:
	LogCatcher()
		: Previous(os::getLogSink())
	{
		os::setLogSink(this);
	}
	~LogCatcher() override
	{
		os::setLogSink(Previous);
	}
	ELogLevel getLogLevel() const override { return LOG_DEBUG; }
	void setLogLevel(ELogLevel) override {}
	void log(const c8* text, ELogLevel level) override { Lines.push_back({text, level}); }
	void log(const c8* text, const c8* hint, ELogLevel level) override { Lines.push_back({std::string(text) + ": " + hint, level}); }
	void log(const c8* text, const wchar_t*, ELogLevel level) override { Lines.push_back({text, level}); }
	void log(const wchar_t*, const wchar_t*, ELogLevel level) override { Lines.push_back({"", level}); }
	void log(const wchar_t*, ELogLevel level) override { Lines.push_back({"", level}); }

	u32 count(const std::string& text) const
	{
		u32 n = 0;
		for (const auto& line : Lines)
			n += line.first == text;
		return n;
	}

	std::vector<std::pair<std::string, ELogLevel> > Lines;

private:
	ILogger* Previous;
};

} // end namespace video
} // end namespace qel

#endif
