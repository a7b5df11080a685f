// 2D operations of the software renderer: fills, stretching blits and image lines.
#include "video/tavrine/CTavrineBlit.h"
#include "video/CBlit.h"
#include "video/CFormatConverter.h"

namespace qel
{
namespace video
{

namespace
{
inline u16 toA1R5G5B5(u32 c)
{
	// Keeps the top bit of alpha and the top five bits of red, green and blue, without rounding:
	// 0xFF804020 becomes 0xC104.
	return (u16)(((c >> 16) & 0x8000) | ((c >> 9) & 0x7C00) | ((c >> 6) & 0x3E0) | ((c >> 3) & 0x1F));
}

// The pixel rule shared by fills and lines: opaque colours are written, others blended by their
// 8-bit alpha, on 16-bit targets too (their pixel keeps its own alpha bit).
inline void plot(u8* row, u32 x, ColorFormat format, u32 argb, u16 argb16)
{
	// There is no bounds check here, so callers clip first. A format other than A8R8G8B8 is
	// written as 16-bit, and argb16 must be argb already converted, which lets callers convert
	// once per shape instead of once per pixel.
	if (format == A8R8G8B8)
	{
		u32& d = ((u32*)row)[x];
		d = (argb >> 24) == 0xFF ? argb : blendARGB(argb, d);
	}
	else
	{
		u16& d = ((u16*)row)[x];
		d = (argb >> 24) == 0xFF ? argb16
								 : (u16)((toA1R5G5B5(blendARGB(argb, A1R5G5B5toA8R8G8B8(d))) & 0x7FFF) | (d & 0x8000));
	}
}

// Outcode of Cohen-Sutherland against [0, w) x [0, h).
inline u32 outcode(s64 x, s64 y, s64 w, s64 h)
{
	// 0 means inside. Two codes that share a bit lie beyond the same edge, so their line cannot
	// cross the image. In a 10 x 10 image the point (-3, 12) gives 1 | 8 = 9.
	return (x < 0 ? 1u : 0u) | (x >= w ? 2u : 0u) | (y < 0 ? 4u : 0u) | (y >= h ? 8u : 0u);
}
} // end namespace

void tavrineFillRectangle(IImage* dest, const core::recti& rect, SColor color)
{
	if (!dest || (dest->getColorFormat() != A8R8G8B8 && dest->getColorFormat() != A1R5G5B5))
		return;
	core::recti r = rect;
	r.clipAgainst(core::recti(0, 0, (s32)dest->getDimension().Width, (s32)dest->getDimension().Height));
	if (!r.isValid() || r.getWidth() <= 0 || r.getHeight() <= 0)
		return;
	u8* pixels = (u8*)dest->lock();
	const u32 pitch = dest->getPitch();
	const ColorFormat format = dest->getColorFormat();
	const u16 argb16 = toA1R5G5B5(color.color);
	for (s32 y = r.UpperLeftCorner.Y; y < r.LowerRightCorner.Y; ++y)
	{
		u8* row = pixels + (size_t)y * pitch;
		for (s32 x = r.UpperLeftCorner.X; x < r.LowerRightCorner.X; ++x)
			plot(row, (u32)x, format, color.color, argb16);
	}
	dest->unlock();
}

bool tavrineStretchBlit(IImage* dest, const core::recti& destRect, const core::recti* clip, IImage* source,
	const core::recti& sourceRect, bool alphaBlend, SColor color)
{
	if (!dest || !source || dest->getColorFormat() != A8R8G8B8 || source->getColorFormat() != A8R8G8B8)
		return false;
	core::recti src = sourceRect;
	// The source is cut before the scale is taken, so what remains of it is stretched over the
	// whole of destRect.
	src.clipAgainst(core::recti(0, 0, (s32)source->getDimension().Width, (s32)source->getDimension().Height));
	const s32 dw = destRect.getWidth(), dh = destRect.getHeight();
	const s32 sw = src.getWidth(), sh = src.getHeight();
	if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
		return false;
	core::recti area = destRect;
	area.clipAgainst(core::recti(0, 0, (s32)dest->getDimension().Width, (s32)dest->getDimension().Height));
	if (clip)
		area.clipAgainst(*clip);
	if (area.getWidth() <= 0 || area.getHeight() <= 0)
		return false;

	const bool modulate = color.color != 0 && color.color != 0xFFFFFFFFu;
	const u32* sp = (const u32*)source->lock();
	u32* dp = (u32*)dest->lock();
	const u32 spitch = source->getPitch() / 4, dpitch = dest->getPitch() / 4;
	for (s32 y = area.UpperLeftCorner.Y; y < area.LowerRightCorner.Y; ++y)
	{
		// Offsets count from the uncut destRect, not from area, so clipping hides pixels without
		// shifting or rescaling the picture.
		const s64 i = y - destRect.UpperLeftCorner.Y;
		// Since i < dh, the quotient stays below sh. With sh = 2 and dh = 4 the destination rows 0
		// to 3 read source rows 0, 0, 1, 1. The product is formed in 64 bits.
		const u32* srow = sp + (size_t)(src.UpperLeftCorner.Y + (s32)(i * sh / dh)) * spitch;
		u32* drow = dp + (size_t)y * dpitch;
		for (s32 x = area.UpperLeftCorner.X; x < area.LowerRightCorner.X; ++x)
		{
			const s64 j = x - destRect.UpperLeftCorner.X;
			u32 s = srow[src.UpperLeftCorner.X + (s32)(j * sw / dw)];
			if (!alphaBlend)
			{
				drow[x] = s;
				continue;
			}
			if (modulate)
				s = multiplyARGB(s, color.color);
			drow[x] = blendARGB(s, drow[x]);
		}
	}
	source->unlock();
	dest->unlock();
	return true;
}

void tavrineDrawLine(IImage* dest, core::vector2di a, core::vector2di b, SColor color)
{
	if (!dest || (dest->getColorFormat() != A8R8G8B8 && dest->getColorFormat() != A1R5G5B5))
		return;
	const s64 w = dest->getDimension().Width, h = dest->getDimension().Height;
	if (w == 0 || h == 0)
		return;
	// Cohen-Sutherland in 64-bit integers: the endpoints move along the line onto the image.
	s64 x0 = a.X, y0 = a.Y, x1 = b.X, y1 = b.Y;
	u32 c0 = outcode(x0, y0, w, h), c1 = outcode(x1, y1, w, h);
	// A pass moves one outside endpoint onto one edge. The guard bounds the loop, and a line still
	// outside afterwards is not drawn.
	for (u32 guard = 0; (c0 | c1) && guard < 8; ++guard)
	{
		if (c0 & c1)
			return;
		const u32 c = c0 ? c0 : c1;
		s64 x = 0, y = 0;
		if (c & 8)
		{
			y = h - 1;
			// The divisor is not zero: this endpoint is below the image and the other is not, or
			// the shared bit would have returned above. From (0, 0) to (10, 20) with h = 11, y
			// becomes 10 and x becomes 10 * 10 / 20 = 5.
			x = x0 + (x1 - x0) * (y - y0) / (y1 - y0);
		}
		else if (c & 4)
		{
			y = 0;
			x = x0 + (x1 - x0) * (y - y0) / (y1 - y0);
		}
		else if (c & 2)
		{
			x = w - 1;
			y = y0 + (y1 - y0) * (x - x0) / (x1 - x0);
		}
		else
		{
			x = 0;
			y = y0 + (y1 - y0) * (x - x0) / (x1 - x0);
		}
		if (c == c0)
		{
			x0 = x;
			y0 = y;
			c0 = outcode(x0, y0, w, h);
		}
		else
		{
			x1 = x;
			y1 = y;
			c1 = outcode(x1, y1, w, h);
		}
	}
	if (c0 | c1)
		return;

	u8* pixels = (u8*)dest->lock();
	const u32 pitch = dest->getPitch();
	const ColorFormat format = dest->getColorFormat();
	const u16 argb16 = toA1R5G5B5(color.color);
	const s64 dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = y1 > y0 ? y1 - y0 : y0 - y1;
	const s64 sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
	// The error decides whether x, y or both advance. For dx = 4 and dy = 2 it starts at 2, and
	// the pixels are (0,0), (1,0), (2,1), (3,1), (4,2).
	s64 error = dx - dy;
	for (;;)
	{
		plot(pixels + (size_t)y0 * pitch, (u32)x0, format, color.color, argb16);
		// Tested after plotting, so a line whose ends coincide still draws one pixel.
		if (x0 == x1 && y0 == y1)
			break;
		const s64 e2 = 2 * error;
		if (e2 > -dy)
		{
			error -= dy;
			x0 += sx;
		}
		if (e2 < dx)
		{
			error += dx;
			y0 += sy;
		}
	}
	dest->unlock();
}

} // end namespace video
} // end namespace qel
