// Two-dimensional size (width and height), for windows, images, textures and GUI elements.
#ifndef QEL_CORE_DIMENSION2D_H_INCLUDED
#define QEL_CORE_DIMENSION2D_H_INCLUDED

#include "core/qelMath.h"

namespace qel
{
namespace core
{

template <class T> class vector2d;

template <class T>
class dimension2d
{
public:
	constexpr dimension2d() : Width(0), Height(0) {}
	constexpr dimension2d(const T& width, const T& height) : Width(width), Height(height) {}
	//! Size from a vector: X is the width, Y the height.
	dimension2d(const vector2d<T>& other);

	//! Size converted from another component type.
	template <class U>
	explicit dimension2d(const dimension2d<U>& other) : Width((T)other.Width), Height((T)other.Height) {}

	template <class U>
	dimension2d<T>& operator=(const dimension2d<U>& other)
	{
		Width = (T)other.Width;
		Height = (T)other.Height;
		return *this;
	}

	//! Both components equal (floats within the default tolerance).
	bool operator==(const dimension2d<T>& other) const
	{
		return core::equals(Width, other.Width) && core::equals(Height, other.Height);
	}
	bool operator!=(const dimension2d<T>& other) const { return !(*this == other); }
	bool operator==(const vector2d<T>& other) const;
	bool operator!=(const vector2d<T>& other) const { return !(*this == other); }

	//! Sets both components.
	dimension2d<T>& set(const T& width, const T& height)
	{
		Width = width;
		Height = height;
		return *this;
	}

	dimension2d<T>& operator/=(const T& scale)
	{
		Width /= scale;
		Height /= scale;
		return *this;
	}
	dimension2d<T> operator/(const T& scale) const { return dimension2d<T>(Width / scale, Height / scale); }
	dimension2d<T>& operator*=(const T& scale)
	{
		Width *= scale;
		Height *= scale;
		return *this;
	}
	dimension2d<T> operator*(const T& scale) const { return dimension2d<T>(Width * scale, Height * scale); }
	dimension2d<T>& operator+=(const dimension2d<T>& other)
	{
		Width += other.Width;
		Height += other.Height;
		return *this;
	}
	dimension2d<T> operator+(const dimension2d<T>& other) const { return dimension2d<T>(Width + other.Width, Height + other.Height); }
	dimension2d<T>& operator-=(const dimension2d<T>& other)
	{
		Width -= other.Width;
		Height -= other.Height;
		return *this;
	}
	dimension2d<T> operator-(const dimension2d<T>& other) const { return dimension2d<T>(Width - other.Width, Height - other.Height); }

	//! Width times height.
	T getArea() const { return Width * Height; }

	//! The smallest (or, with larger false, largest) size not below (above) this one that is a power
	//! of two and/or square as asked; a non-zero maxValue caps both components.
	dimension2d<T> getOptimalSize(bool requirePowerOfTwo = true, bool requireSquare = false, bool larger = true,
		u32 maxValue = 0) const
	{
		u32 i = 1;
		u32 j = 1;
		const u32 w = Width > T(0) ? (u32)Width : 0u;
		const u32 h = Height > T(0) ? (u32)Height : 0u;
		if (requirePowerOfTwo)
		{
			// Stop below 2^31 so that doubling never wraps.
			while (i < w && i < 0x80000000u)
				i <<= 1;
			if (!larger && i != 1 && i != w)
				i >>= 1;
			while (j < h && j < 0x80000000u)
				j <<= 1;
			if (!larger && j != 1 && j != h)
				j >>= 1;
		}
		else
		{
			i = w;
			j = h;
		}
		if (requireSquare)
		{
			if ((larger && i > j) || (!larger && i < j))
				j = i;
			else
				i = j;
		}
		if (maxValue > 0 && i > maxValue)
			i = maxValue;
		if (maxValue > 0 && j > maxValue)
			j = maxValue;
		return dimension2d<T>((T)i, (T)j);
	}

	//! this * d + other * (1 - d), component-wise.
	dimension2d<T> getInterpolated(const dimension2d<T>& other, f32 d) const
	{
		const f32 inv = 1.0f - d;
		return dimension2d<T>((T)(other.Width * inv + Width * d), (T)(other.Height * inv + Height * d));
	}

	T Width;
	T Height;
};

typedef dimension2d<f32> dimension2df;
typedef dimension2d<u32> dimension2du;
typedef dimension2d<s32> dimension2di;

static_assert(sizeof(dimension2du) == 8 && sizeof(dimension2df) == 8, "dimension2d is two 32-bit fields");

} // end namespace core
} // end namespace qel

#include "core/vector2d.h"

#endif
