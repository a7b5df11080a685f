// Colour values: SColor (one 32-bit ARGB word), SColorf (four floats) and SColorHSL.
#ifndef QEL_VIDEO_SCOLOR_H_INCLUDED
#define QEL_VIDEO_SCOLOR_H_INCLUDED

#include "core/qelMath.h"

namespace qel
{
namespace video
{

//! 32-bit colour: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
class SColor
{
public:
	//! All channels 0.
	constexpr SColor() : color(0) {}
	//! From channels 0 to 255; larger values saturate at 255 instead of spilling into the next channel.
	constexpr SColor(u32 a, u32 r, u32 g, u32 b) : color((sat(a) << 24) | (sat(r) << 16) | (sat(g) << 8) | sat(b)) {}
	//! From a 32-bit A8R8G8B8 value.
	constexpr SColor(u32 clr) : color(clr) {}

	u32 getAlpha() const { return color >> 24; }
	u32 getRed() const { return (color >> 16) & 0xff; }
	u32 getGreen() const { return (color >> 8) & 0xff; }
	u32 getBlue() const { return color & 0xff; }

	//! Channel setters; values above 255 saturate.
	void setAlpha(u32 a) { color = (sat(a) << 24) | (color & 0x00ffffff); }
	void setRed(u32 r) { color = (sat(r) << 16) | (color & 0xff00ffff); }
	void setGreen(u32 g) { color = (sat(g) << 8) | (color & 0xffff00ff); }
	void setBlue(u32 b) { color = sat(b) | (color & 0xffffff00); }

	//! (red + green + blue) / 3 in integer arithmetic.
	u32 getAverage() const { return (getRed() + getGreen() + getBlue()) / 3; }
	//! 0.3 red + 0.59 green + 0.11 blue.
	f32 getLuminance() const { return 0.3f * getRed() + 0.59f * getGreen() + 0.11f * getBlue(); }
	//! Mean of the largest and smallest of red, green and blue.
	f32 getLightness() const
	{
		return 0.5f * (core::max_(getRed(), getGreen(), getBlue()) + core::min_(getRed(), getGreen(), getBlue()));
	}

	void set(u32 a, u32 r, u32 g, u32 b) { color = SColor(a, r, g, b).color; }
	void set(u32 col) { color = col; }

	//! Writes the colour as four bytes red, green, blue, alpha.
	void toOpenGLColor(u8* dest) const
	{
		dest[0] = (u8)getRed();
		dest[1] = (u8)getGreen();
		dest[2] = (u8)getBlue();
		dest[3] = (u8)getAlpha();
	}

	bool operator==(const SColor& other) const { return other.color == color; }
	bool operator!=(const SColor& other) const { return other.color != color; }
	bool operator<(const SColor& other) const { return color < other.color; }

	//! Channel-wise sum, saturating at 255.
	SColor operator+(const SColor& other) const
	{
		return SColor(getAlpha() + other.getAlpha(), getRed() + other.getRed(), getGreen() + other.getGreen(),
			getBlue() + other.getBlue());
	}

	//! this * d + other * (1 - d) per channel, d clamped to [0, 1], rounded to nearest.
	SColor getInterpolated(const SColor& other, f32 d) const
	{
		d = core::clamp(d, 0.f, 1.f);
		const f32 inv = 1.0f - d;
		return SColor(mix(other.getAlpha() * inv, getAlpha() * d), mix(other.getRed() * inv, getRed() * d),
			mix(other.getGreen() * inv, getGreen() * d), mix(other.getBlue() * inv, getBlue() * d));
	}

	//! this * (1 - d)^2 + c1 * 2d(1 - d) + c2 * d^2 per channel, d clamped to [0, 1], rounded to nearest.
	SColor getInterpolatedQuadratic(const SColor& c1, const SColor& c2, f32 d) const;

	//! The A8R8G8B8 word.
	u32 color;

private:
	static constexpr u32 sat(u32 v) { return v > 0xffu ? 0xffu : v; }
	static u32 mix(f32 a, f32 b) { return (u32)core::clamp(core::round32(a + b), 0, 255); }
};

static_assert(sizeof(SColor) == 4, "SColor is one 32-bit word");

//! Floating colour, channels nominally 0 to 1; used where precision matters (lighting, fog).
class SColorf
{
public:
	//! Opaque black.
	constexpr SColorf() : r(0.0f), g(0.0f), b(0.0f), a(1.0f) {}
	constexpr SColorf(f32 red, f32 green, f32 blue, f32 alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
	//! Each channel divided by 255.
	SColorf(SColor c)
	{
		const f32 inv = 1.0f / 255.0f;
		r = c.getRed() * inv;
		g = c.getGreen() * inv;
		b = c.getBlue() * inv;
		a = c.getAlpha() * inv;
	}

	//! round32(255 * channel) per channel; values outside [0, 1] saturate instead of spilling.
	SColor toSColor() const { return SColor(channel(a), channel(r), channel(g), channel(b)); }

	void set(f32 rr, f32 gg, f32 bb)
	{
		r = rr;
		g = gg;
		b = bb;
	}
	void set(f32 aa, f32 rr, f32 gg, f32 bb)
	{
		a = aa;
		r = rr;
		g = gg;
		b = bb;
	}

	//! this * d + other * (1 - d) per channel, d clamped to [0, 1].
	SColorf getInterpolated(const SColorf& other, f32 d) const
	{
		d = core::clamp(d, 0.f, 1.f);
		const f32 inv = 1.0f - d;
		return SColorf(other.r * inv + r * d, other.g * inv + g * d, other.b * inv + b * d, other.a * inv + a * d);
	}

	//! this * (1 - d)^2 + c1 * 2d(1 - d) + c2 * d^2 per channel, d clamped to [0, 1].
	SColorf getInterpolatedQuadratic(const SColorf& c1, const SColorf& c2, f32 d) const
	{
		d = core::clamp(d, 0.f, 1.f);
		const f32 inv = 1.f - d;
		const f32 mul0 = inv * inv;
		const f32 mul1 = 2.f * d * inv;
		const f32 mul2 = d * d;
		return SColorf(r * mul0 + c1.r * mul1 + c2.r * mul2, g * mul0 + c1.g * mul1 + c2.g * mul2,
			b * mul0 + c1.b * mul1 + c2.b * mul2, a * mul0 + c1.a * mul1 + c2.a * mul2);
	}

	//! Sets channel 0 (r), 1 (g), 2 (b) or 3 (a); other indices are ignored.
	void setColorComponentValue(s32 index, f32 value)
	{
		switch (index)
		{
		case 0: r = value; break;
		case 1: g = value; break;
		case 2: b = value; break;
		case 3: a = value; break;
		default: break;
		}
	}

	f32 getAlpha() const { return a; }
	f32 getRed() const { return r; }
	f32 getGreen() const { return g; }
	f32 getBlue() const { return b; }

	f32 r;
	f32 g;
	f32 b;
	f32 a;

private:
	static u32 channel(f32 v) { return (u32)core::clamp(core::round32(255.0f * v), 0, 255); }
};

static_assert(sizeof(SColorf) == 16, "SColorf is four floats");

// Computed through SColorf so that both colour types share one formula.
inline SColor SColor::getInterpolatedQuadratic(const SColor& c1, const SColor& c2, f32 d) const
{
	return SColorf(*this).getInterpolatedQuadratic(SColorf(c1), SColorf(c2), d).toSColor();
}

//! Colour as hue (degrees 0 to 360), saturation and luminance (0 to 100).
class SColorHSL
{
public:
	constexpr SColorHSL(f32 h = 0.f, f32 s = 0.f, f32 l = 0.f) : Hue(h), Saturation(s), Luminance(l) {}

	//! Sets this from the red, green and blue channels of color.
	void fromRGB(const SColorf& color)
	{
		const f32 maxVal = core::max_(color.getRed(), color.getGreen(), color.getBlue());
		const f32 minVal = core::min_(color.getRed(), color.getGreen(), color.getBlue());
		Luminance = (maxVal + minVal) * 50.f;
		if (core::equals(maxVal, minVal))
		{
			Hue = 0.f;
			Saturation = 0.f;
			return;
		}
		const f32 delta = maxVal - minVal;
		if (Luminance <= 50.f)
			Saturation = delta / (maxVal + minVal);
		else
			Saturation = delta / (2.f - maxVal - minVal);
		Saturation *= 100.f;

		if (core::equals(maxVal, color.getRed()))
			Hue = (color.getGreen() - color.getBlue()) / delta;
		else if (core::equals(maxVal, color.getGreen()))
			Hue = 2.f + (color.getBlue() - color.getRed()) / delta;
		else
			Hue = 4.f + (color.getRed() - color.getGreen()) / delta;
		Hue *= 60.0f;
		while (Hue < 0.f)
			Hue += 360.f;
	}

	//! Writes red, green and blue into out; out's alpha is left as it is.
	void toRGB(SColorf& out) const
	{
		const f32 l = Luminance / 100.f;
		if (core::isZero(Saturation))
		{
			out.set(l, l, l);
			return;
		}
		f32 m2;
		if (Luminance <= 50.f)
			m2 = l + l * (Saturation / 100.f);
		else
			m2 = l + (1 - l) * (Saturation / 100.f);
		const f32 m1 = 2.f * l - m2;
		const f32 h = Hue / 360.f;
		out.set(toRGBChannel(m1, m2, h + 1.f / 3.f), toRGBChannel(m1, m2, h), toRGBChannel(m1, m2, h - 1.f / 3.f));
	}

	f32 Hue;
	f32 Saturation;
	f32 Luminance;

private:
	static f32 toRGBChannel(f32 rm1, f32 rm2, f32 rh)
	{
		if (rh < 0)
			rh += 1;
		if (rh > 1)
			rh -= 1;
		if (rh < 1.f / 6.f)
			return rm1 + (rm2 - rm1) * rh * 6.f;
		if (rh < 0.5f)
			return rm2;
		if (rh < 2.f / 3.f)
			return rm1 + (rm2 - rm1) * ((2.f / 3.f) - rh) * 6.f;
		return rm1;
	}
};

} // end namespace video
} // end namespace qel

#endif
