// The triangle renderers of the simple software driver. One template walks every triangle
// (index check, culling, view-port rejection, then edge walking or edge lines); its parameters
// give each of the ten variants its shading, texturing, depth rule and pixel operation.
#include "video/software/ITriangleRenderer.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace qel
{
namespace video
{

// ==== depth buffer ====

CZBuffer::CZBuffer(const core::dimension2du& size)
	: Cells(0), Size(0, 0)
{
	setSize(size);
}

CZBuffer::~CZBuffer()
{
	delete[] Cells;
}

void CZBuffer::clear()
{
	std::memset(Cells, 0, (size_t)Size.Width * Size.Height * sizeof(u16));
}

void CZBuffer::setSize(const core::dimension2du& size)
{
	if (Cells && size == Size)
		return;
	delete[] Cells;
	Size = size;
	Cells = new u16[(size_t)Size.Width * Size.Height]();
}

namespace
{

// ==== arithmetic of the walk ====

// Screen coordinates are limited to this range, so that every product of the walk fits in 64 bits.
constexpr s64 CoordinateLimit = (s64)1 << 24;
// Interpolated values are kept in 16.16 fixed point.
constexpr s64 FixedOne = 65536;
// Per-pixel steps beyond this (a sliver triangle) are limited; they only touch the sliver's pixels.
constexpr s64 StepLimit = (s64)1 << 40;

enum class Shading
{
	Flat,	 // one colour for the whole triangle (its first vertex's)
	Gouraud, // colour interpolated between the vertices
	None	 // the vertex colour is not used
};

enum class DepthRule
{
	TestWrite,
	Test,
	Off
};

enum class PixelOp
{
	Modulate, // texel times colour, or the colour alone
	Add		  // texel added to the destination
};

inline s64 floorDiv(s64 a, s64 b)
{
	const s64 q = a / b;
	return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

inline s64 ceilDiv(s64 a, s64 b)
{
	return -floorDiv(-a, b);
}

inline s64 clampCoordinate(s32 v)
{
	return v < -CoordinateLimit ? -CoordinateLimit : v > CoordinateLimit ? CoordinateLimit : (s64)v;
}

inline s64 toFixed(f64 v, s64 limit)
{
	v = std::floor(v * (f64)FixedOne + 0.5);
	return v < (f64)-limit ? -limit : v > (f64)limit ? limit : (s64)v;
}

// A vertex with its coordinates limited to the walk's range.
struct SPoint
{
	s64 X;
	s64 Y;
	const S2DVertex* V;
};

// Exact ceil(x) of an edge walked one row at a time: the edge's x is X - Err / DY with 0 <= Err < DY.
struct SEdge
{
	s64 X;
	s64 Err;
	s64 DY;
	s64 Step;
	s64 Rem;

	// Places the edge p0 -> p1 (p1 below p0) at row y.
	void start(const SPoint& p0, const SPoint& p1, s64 y)
	{
		DY = p1.Y - p0.Y;
		const s64 dx = p1.X - p0.X;
		Step = floorDiv(dx, DY);
		Rem = dx - Step * DY;
		const s64 n = dx * (y - p0.Y);
		const s64 q = ceilDiv(n, DY);
		X = p0.X + q;
		Err = q * DY - n;
	}

	void step()
	{
		X += Step;
		Err -= Rem;
		if (Err < 0)
		{
			++X;
			Err += DY;
		}
	}
};

// One interpolated value over a triangle: value(x, y) = A + GX (x - x0) + GY (y - y0) from its top vertex.
struct SPlane
{
	f64 A;
	f64 GX;
	f64 GY;
	s64 Step;

	void setup(f64 va, f64 vb, f64 vc, const SPoint& a, const SPoint& b, const SPoint& c, f64 area2)
	{
		const f64 db = vb - va, dc = vc - va;
		A = va;
		GX = (db * (f64)(c.Y - a.Y) - dc * (f64)(b.Y - a.Y)) / area2;
		GY = (dc * (f64)(b.X - a.X) - db * (f64)(c.X - a.X)) / area2;
		Step = toFixed(GX, StepLimit);
	}

	// The value at pixel (x, y) in fixed point.
	s64 at(s64 x, s64 y, const SPoint& origin) const
	{
		return toFixed(A + GX * (f64)(x - origin.X) + GY * (f64)(y - origin.Y), (s64)1 << 56);
	}
};

// A 5-bit channel from a fixed-point colour value (5-bit value x 256).
inline u32 channel(s64 v)
{
	v >>= 24;
	return v < 0 ? 0u : v > 31 ? 31u : (u32)v;
}

// Each 5-bit channel of the texel times the colour's, divided by 32; opaque.
inline u16 modulate(u16 t, u16 c)
{
	const u32 r = ((((u32)t >> 10) & 31) * (((u32)c >> 10) & 31)) >> 5;
	const u32 g = ((((u32)t >> 5) & 31) * (((u32)c >> 5) & 31)) >> 5;
	const u32 b = (((u32)t & 31) * ((u32)c & 31)) >> 5;
	return (u16)(0x8000 | (r << 10) | (g << 5) | b);
}

// Texel plus destination per channel in 8-bit terms, a sum of 249 or more giving 255; opaque.
inline u16 addSaturated(u16 t, u16 d)
{
	u32 result = 0x8000;
	for (u32 shift = 0; shift < 15; shift += 5)
	{
		u32 sum = ((((u32)t >> shift) & 31) << 3) + ((((u32)d >> shift) & 31) << 3);
		if (sum >= 249)
			sum = 255;
		result |= (sum >> 3) << shift;
	}
	return (u16)result;
}

// ==== the walk shared by all variants ====

class CTriangleRendererBase : public ITriangleRenderer
{
public:
	explicit CTriangleRendererBase(CZBuffer* zBuffer)
		: Surface(0), ZBuffer(zBuffer), Texture(0), BackfaceCulling(true), SurfaceSize(0, 0), TextureWidth(0),
		  WidthMask(0), HeightMask(0)
	{
		if (ZBuffer)
			ZBuffer->grab();
	}

	~CTriangleRendererBase() override
	{
		if (Surface)
			Surface->drop();
		if (Texture)
			Texture->drop();
		if (ZBuffer)
			ZBuffer->drop();
	}

	void setRenderTarget(IImage* surface, const core::recti& viewPort) override
	{
		if (surface)
			surface->grab();
		if (Surface)
			Surface->drop();
		Surface = surface;
		SurfaceSize = surface ? surface->getDimension() : core::dimension2du(0, 0);
		ViewPort = viewPort;
		ViewPort.clipAgainst(core::recti(0, 0, (s32)SurfaceSize.Width, (s32)SurfaceSize.Height));
	}

	void setBackfaceCulling(bool on) override
	{
		BackfaceCulling = on;
	}

	void setTexture(IImage* texture) override
	{
		if (texture && (texture->getColorFormat() != A1R5G5B5 || texture->getDimension().Width == 0
				|| texture->getDimension().Height == 0))
			texture = 0;
		if (texture)
			texture->grab();
		if (Texture)
			Texture->drop();
		Texture = texture;
		TextureWidth = texture ? texture->getDimension().Width : 0;
		WidthMask = TextureWidth ? TextureWidth - 1 : 0;
		HeightMask = texture ? texture->getDimension().Height - 1 : 0;
	}

protected:
	// What one draw call writes and reads, locked.
	struct SFrame
	{
		u16* Pixels;
		u16* Depth;
		const u16* Texels;
		s64 Pitch;
		s64 X0, Y0, X1, Y1;
	};

	// Locks what the variant needs; false when something is missing or the sizes disagree.
	bool begin(SFrame& f, bool textured, bool depth)
	{
		if (!Surface || Surface->getColorFormat() != A1R5G5B5 || ViewPort.getWidth() <= 0 || ViewPort.getHeight() <= 0)
			return false;
		if (depth && (!ZBuffer || ZBuffer->getSize() != SurfaceSize))
			return false;
		if (textured && !Texture)
			return false;
		f.Pixels = (u16*)Surface->lock();
		f.Depth = depth ? ZBuffer->lock() : 0;
		f.Texels = textured ? (const u16*)Texture->lock() : 0;
		f.Pitch = SurfaceSize.Width;
		f.X0 = ViewPort.UpperLeftCorner.X;
		f.Y0 = ViewPort.UpperLeftCorner.Y;
		f.X1 = ViewPort.LowerRightCorner.X;
		f.Y1 = ViewPort.LowerRightCorner.Y;
		return true;
	}

	void end(bool textured, bool depth)
	{
		Surface->unlock();
		if (depth)
			ZBuffer->unlock();
		if (textured)
			Texture->unlock();
	}

	// The triangle's three points; false when an index is out of range, it is culled, lies
	// behind the eye, has no width or its bounding rectangle misses the view port.
	bool prepare(const S2DVertex* vertices, u32 vertexCount, const u16* index, const SFrame& f, SPoint p[3]) const
	{
		for (u32 i = 0; i < 3; ++i)
		{
			if (index[i] >= vertexCount)
				return false;
			const S2DVertex& v = vertices[index[i]];
			p[i].X = clampCoordinate(v.X);
			p[i].Y = clampCoordinate(v.Y);
			p[i].V = &v;
		}
		const SPoint &a = p[0], &b = p[1], &c = p[2];
		if (BackfaceCulling && (c.X - a.X) * (c.Y - b.Y) + (c.Y - a.Y) * (b.X - c.X) < 0)
			return false;
		if (a.V->Z < 0 && b.V->Z < 0 && c.V->Z < 0)
			return false;
		const s64 minX = core::min_(a.X, b.X, c.X), maxX = core::max_(a.X, b.X, c.X);
		const s64 minY = core::min_(a.Y, b.Y, c.Y), maxY = core::max_(a.Y, b.Y, c.Y);
		if (minX == maxX)
			return false;
		return maxX > f.X0 && minX < f.X1 && maxY > f.Y0 && minY < f.Y1;
	}

	IImage* Surface;
	CZBuffer* ZBuffer;
	IImage* Texture;
	bool BackfaceCulling;
	core::dimension2du SurfaceSize;
	core::recti ViewPort;
	u32 TextureWidth;
	u32 WidthMask;
	u32 HeightMask;
};

// The values a variant interpolates.
enum
{
	ValueZ,
	ValueR,
	ValueG,
	ValueB,
	ValueU,
	ValueV,
	ValueCount
};

template <Shading S, bool Textured, DepthRule D, PixelOp P, bool Wire>
class CTriangleRenderer final : public CTriangleRendererBase
{
	static constexpr bool Depth = D != DepthRule::Off;

	static constexpr bool used(u32 k)
	{
		return k == ValueZ ? Depth : k <= ValueB ? S == Shading::Gouraud : Textured;
	}

public:
	explicit CTriangleRenderer(CZBuffer* zBuffer)
		: CTriangleRendererBase(Depth ? zBuffer : 0)
	{
	}

	void drawIndexedTriangleList(const S2DVertex* vertices, u32 vertexCount, const u16* indexList,
		u32 triangleCount) override
	{
		SFrame f;
		if (!vertices || !indexList || !begin(f, Textured, Depth))
			return;
		SPoint p[3];
		for (u32 t = 0; t < triangleCount; ++t)
		{
			if (!prepare(vertices, vertexCount, indexList + (size_t)t * 3, f, p))
				continue;
			const u16 flat = p[0].V->Color;
			if constexpr (Wire)
			{
				line(f, p[0], p[1], flat);
				line(f, p[1], p[2], flat);
				line(f, p[2], p[0], flat);
			}
			else
				fill(f, p, flat);
		}
		end(Textured, Depth);
	}

private:
	static s64 value(const S2DVertex& v, u32 k)
	{
		switch (k)
		{
		case ValueZ: return v.Z;
		case ValueR: return (s64)((v.Color >> 10) & 31) << 8;
		case ValueG: return (s64)((v.Color >> 5) & 31) << 8;
		case ValueB: return (s64)(v.Color & 31) << 8;
		case ValueU: return v.U;
		default: return v.V;
		}
	}

	// The depth rule and the pixel operation at one pixel; val holds the fixed-point values.
	void pixel(const SFrame& f, s64 offset, const s64* val, u16 flat) const
	{
		if constexpr (Depth)
		{
			const s64 z = val[ValueZ] >> 16;
			u16& cell = f.Depth[offset];
			if (!((s64)cell < z))
				return;
			if constexpr (D == DepthRule::TestWrite)
				cell = (u16)(z > 0x7FFF ? 0x7FFF : z);
		}
		u16 colour = flat;
		if constexpr (S == Shading::Gouraud)
			colour = (u16)((channel(val[ValueR]) << 10) | (channel(val[ValueG]) << 5) | channel(val[ValueB]));
		u16& dst = f.Pixels[offset];
		if constexpr (!Textured)
		{
			dst = (u16)(0x8000 | colour);
			return;
		}
		const u32 tx = (u32)(val[ValueU] >> 24) & WidthMask, ty = (u32)(val[ValueV] >> 24) & HeightMask;
		const u16 texel = f.Texels[(size_t)ty * TextureWidth + tx];
		dst = P == PixelOp::Add ? addSaturated(texel, dst) : modulate(texel, colour);
	}

	// Edge walking from the top vertex: the long edge on one side, the two short edges on the other.
	void fill(const SFrame& f, SPoint p[3], u16 flat) const
	{
		if (p[0].Y > p[1].Y)
			std::swap(p[0], p[1]);
		if (p[1].Y > p[2].Y)
			std::swap(p[1], p[2]);
		if (p[0].Y > p[1].Y)
			std::swap(p[0], p[1]);
		const SPoint &a = p[0], &b = p[1], &c = p[2];
		const s64 area2 = (b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y);
		if (area2 == 0)
			return;
		const s64 y0 = core::max_(a.Y, f.Y0), y1 = core::min_(c.Y, f.Y1);
		if (y0 >= y1)
			return;

		SPlane planes[ValueCount];
		for (u32 k = 0; k < ValueCount; ++k)
			if (used(k))
				planes[k].setup((f64)value(*a.V, k), (f64)value(*b.V, k), (f64)value(*c.V, k), a, b, c, (f64)area2);

		// The long edge a -> c is on the left when b lies to its right.
		const bool longLeft = area2 > 0;
		SEdge longEdge, shortEdge;
		longEdge.start(a, c, y0);
		bool upper = y0 < b.Y;
		shortEdge.start(upper ? a : b, upper ? b : c, y0);
		s64 val[ValueCount] = {};
		for (s64 y = y0; y < y1; ++y)
		{
			if (upper && y == b.Y)
			{
				upper = false;
				shortEdge.start(b, c, y);
			}
			const s64 xs = core::max_(longLeft ? longEdge.X : shortEdge.X, f.X0);
			const s64 xe = core::min_(longLeft ? shortEdge.X : longEdge.X, f.X1);
			if (xs < xe)
			{
				for (u32 k = 0; k < ValueCount; ++k)
					if (used(k))
						val[k] = planes[k].at(xs, y, a);
				const s64 row = y * f.Pitch;
				for (s64 x = xs; x < xe; ++x)
				{
					pixel(f, row + x, val, flat);
					for (u32 k = 0; k < ValueCount; ++k)
						if (used(k))
							val[k] += planes[k].Step;
				}
			}
			longEdge.step();
			shortEdge.step();
		}
	}

	// One edge of a wireframe triangle, from p up to (not including) q, cut to the view port.
	void line(const SFrame& f, const SPoint& p, const SPoint& q, u16 flat) const
	{
		const s64 dx = q.X - p.X, dy = q.Y - p.Y;
		const s64 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
		const s64 n = core::max_(adx, ady);
		if (n == 0)
			return;
		const bool xMajor = adx >= ady;
		const s64 major0 = xMajor ? p.X : p.Y, minor0 = xMajor ? p.Y : p.X;
		const s64 majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1, minorDelta = xMajor ? dy : dx;
		const s64 lo = xMajor ? f.X0 : f.Y0, hi = xMajor ? f.X1 : f.Y1;
		const s64 minorLo = xMajor ? f.Y0 : f.X0, minorHi = xMajor ? f.Y1 : f.X1;
		// Steps i whose major coordinate major0 + sign * i lies in [lo, hi).
		s64 i0 = majorSign > 0 ? lo - major0 : major0 - hi + 1;
		s64 i1 = majorSign > 0 ? hi - major0 : major0 - lo + 1;
		i0 = core::max_(i0, (s64)0);
		i1 = core::min_(i1, n);

		s64 start[ValueCount] = {}, step[ValueCount] = {}, val[ValueCount] = {};
		for (u32 k = 0; k < ValueCount; ++k)
			if (used(k))
			{
				start[k] = value(*p.V, k) * FixedOne;
				step[k] = (value(*q.V, k) - value(*p.V, k)) * FixedOne / n;
			}
		for (s64 i = i0; i < i1; ++i)
		{
			const s64 minor = minor0 + floorDiv(2 * minorDelta * i + n, 2 * n);
			if (minor < minorLo || minor >= minorHi)
				continue;
			const s64 major = major0 + majorSign * i;
			for (u32 k = 0; k < ValueCount; ++k)
				if (used(k))
					val[k] = start[k] + step[k] * i;
			pixel(f, (xMajor ? minor : major) * f.Pitch + (xMajor ? major : minor), val, flat);
		}
	}
};

using CTRFlat = CTriangleRenderer<Shading::Flat, false, DepthRule::TestWrite, PixelOp::Modulate, false>;
using CTRFlatWire = CTriangleRenderer<Shading::Flat, false, DepthRule::TestWrite, PixelOp::Modulate, true>;
using CTRGouraud = CTriangleRenderer<Shading::Gouraud, false, DepthRule::TestWrite, PixelOp::Modulate, false>;
using CTRGouraudWire = CTriangleRenderer<Shading::Gouraud, false, DepthRule::TestWrite, PixelOp::Modulate, true>;
using CTRTextureFlat = CTriangleRenderer<Shading::Flat, true, DepthRule::TestWrite, PixelOp::Modulate, false>;
using CTRTextureFlatWire = CTriangleRenderer<Shading::Flat, true, DepthRule::TestWrite, PixelOp::Modulate, true>;
using CTRTextureGouraud = CTriangleRenderer<Shading::Gouraud, true, DepthRule::TestWrite, PixelOp::Modulate, false>;
using CTRTextureGouraudWire = CTriangleRenderer<Shading::Gouraud, true, DepthRule::TestWrite, PixelOp::Modulate, true>;
using CTRTextureGouraudNoZ = CTriangleRenderer<Shading::Gouraud, true, DepthRule::Off, PixelOp::Modulate, false>;
using CTRTextureGouraudAdd = CTriangleRenderer<Shading::None, true, DepthRule::Test, PixelOp::Add, false>;

template <class R>
ITriangleRenderer* make(CZBuffer* zBuffer)
{
	return new R(zBuffer);
}

// Makers in the order of ETriangleRenderer.
ITriangleRenderer* (*const Makers[])(CZBuffer*) = {&make<CTRFlat>, &make<CTRFlatWire>, &make<CTRGouraud>,
	&make<CTRGouraudWire>, &make<CTRTextureFlat>, &make<CTRTextureFlatWire>, &make<CTRTextureGouraud>,
	&make<CTRTextureGouraudWire>, &make<CTRTextureGouraudNoZ>, &make<CTRTextureGouraudAdd>};
static_assert(sizeof(Makers) / sizeof(Makers[0]) == TriangleRendererCount, "one maker per variant");

} // end anonymous namespace

ITriangleRenderer* createTriangleRenderer(ETriangleRenderer kind, CZBuffer* zBuffer)
{
	return (u32)kind < TriangleRendererCount ? Makers[kind](zBuffer) : 0;
}

} // end namespace video
} // end namespace qel
