// Two-dimensional vector (points and directions on screen, in textures and in the GUI).
#ifndef QEL_CORE_VECTOR2D_H_INCLUDED
#define QEL_CORE_VECTOR2D_H_INCLUDED

#include "core/qelMath.h"
#include "core/dimension2d.h"

namespace qel
{
namespace core
{

template <class T>
class vector2d
{
public:
	constexpr vector2d() : X(0), Y(0) {}
	constexpr vector2d(T nx, T ny) : X(nx), Y(ny) {}
	//! Both components set to n.
	explicit constexpr vector2d(T n) : X(n), Y(n) {}
	//! Vector from a size: the width is X, the height Y.
	vector2d(const dimension2d<T>& other) : X(other.Width), Y(other.Height) {}

	vector2d<T> operator-() const { return vector2d<T>(-X, -Y); }

	vector2d<T>& operator=(const dimension2d<T>& other)
	{
		X = other.Width;
		Y = other.Height;
		return *this;
	}

	vector2d<T> operator+(const vector2d<T>& other) const { return vector2d<T>(X + other.X, Y + other.Y); }
	vector2d<T> operator+(const dimension2d<T>& other) const { return vector2d<T>(X + other.Width, Y + other.Height); }
	vector2d<T>& operator+=(const vector2d<T>& other)
	{
		X += other.X;
		Y += other.Y;
		return *this;
	}
	vector2d<T> operator+(const T v) const { return vector2d<T>(X + v, Y + v); }
	vector2d<T>& operator+=(const T v)
	{
		X += v;
		Y += v;
		return *this;
	}
	vector2d<T>& operator+=(const dimension2d<T>& other)
	{
		X += other.Width;
		Y += other.Height;
		return *this;
	}

	vector2d<T> operator-(const vector2d<T>& other) const { return vector2d<T>(X - other.X, Y - other.Y); }
	vector2d<T> operator-(const dimension2d<T>& other) const { return vector2d<T>(X - other.Width, Y - other.Height); }
	vector2d<T>& operator-=(const vector2d<T>& other)
	{
		X -= other.X;
		Y -= other.Y;
		return *this;
	}
	vector2d<T> operator-(const T v) const { return vector2d<T>(X - v, Y - v); }
	vector2d<T>& operator-=(const T v)
	{
		X -= v;
		Y -= v;
		return *this;
	}
	vector2d<T>& operator-=(const dimension2d<T>& other)
	{
		X -= other.Width;
		Y -= other.Height;
		return *this;
	}

	vector2d<T> operator*(const vector2d<T>& other) const { return vector2d<T>(X * other.X, Y * other.Y); }
	vector2d<T>& operator*=(const vector2d<T>& other)
	{
		X *= other.X;
		Y *= other.Y;
		return *this;
	}
	vector2d<T> operator*(const T v) const { return vector2d<T>(X * v, Y * v); }
	vector2d<T>& operator*=(const T v)
	{
		X *= v;
		Y *= v;
		return *this;
	}

	vector2d<T> operator/(const vector2d<T>& other) const { return vector2d<T>(X / other.X, Y / other.Y); }
	vector2d<T>& operator/=(const vector2d<T>& other)
	{
		X /= other.X;
		Y /= other.Y;
		return *this;
	}
	vector2d<T> operator/(const T v) const { return vector2d<T>(X / v, Y / v); }
	vector2d<T>& operator/=(const T v)
	{
		X /= v;
		Y /= v;
		return *this;
	}

	//! Ordering: X first, then Y; components within the tolerance count as equal.
	bool operator<(const vector2d<T>& other) const
	{
		return (X < other.X && !core::equals(X, other.X)) ||
			(core::equals(X, other.X) && Y < other.Y && !core::equals(Y, other.Y));
	}
	bool operator>(const vector2d<T>& other) const { return other < *this; }
	bool operator<=(const vector2d<T>& other) const { return !(other < *this); }
	bool operator>=(const vector2d<T>& other) const { return !(*this < other); }

	//! Equal within the default tolerance (integers exactly).
	bool operator==(const vector2d<T>& other) const { return equals(other); }
	bool operator!=(const vector2d<T>& other) const { return !equals(other); }

	//! Both components equal within the default tolerance (integers exactly).
	bool equals(const vector2d<T>& other) const { return core::equals(X, other.X) && core::equals(Y, other.Y); }

	vector2d<T>& set(T nx, T ny)
	{
		X = nx;
		Y = ny;
		return *this;
	}
	vector2d<T>& set(const vector2d<T>& p) { return *this = p; }

	//! Length (integers: truncated).
	T getLength() const { return (T)std::sqrt(f64(X) * X + f64(Y) * Y); }
	//! Squared length.
	T getLengthSQ() const { return X * X + Y * Y; }
	T dotProduct(const vector2d<T>& other) const { return X * other.X + Y * other.Y; }
	T getDistanceFrom(const vector2d<T>& other) const { return (*this - other).getLength(); }
	T getDistanceFromSQ(const vector2d<T>& other) const { return (*this - other).getLengthSQ(); }

	//! Rotates by the angle in degrees about the centre (counter-clockwise for a Y-up axis).
	vector2d<T>& rotateBy(f64 degrees, const vector2d<T>& center = vector2d<T>())
	{
		degrees *= DEGTORAD64;
		const f64 cs = std::cos(degrees);
		const f64 sn = std::sin(degrees);
		const f64 x = f64(X) - center.X;
		const f64 y = f64(Y) - center.Y;
		X = fromDouble<T>(x * cs - y * sn + center.X);
		Y = fromDouble<T>(x * sn + y * cs + center.Y);
		return *this;
	}

	//! Scales to length 1; the zero vector stays unchanged.
	vector2d<T>& normalize()
	{
		const f64 length = f64(X) * X + f64(Y) * Y;
		if (length == 0.0)
			return *this;
		const f64 inv = core::reciprocalSquareRoot(length);
		X = (T)(X * inv);
		Y = (T)(Y * inv);
		return *this;
	}

	//! Angle of the vector from the X axis in degrees, 0 to 360, counter-clockwise for a Y-up axis.
	f64 getAngleTrig() const { return wrapDegrees(std::atan2(f64(Y), f64(X)) * RADTODEG64); }

	//! Angle of the vector from the X axis in degrees, 0 to 360, counter-clockwise on screen (Y down).
	f64 getAngle() const { return wrapDegrees(std::atan2(-f64(Y), f64(X)) * RADTODEG64); }

	//! Angle between this and another vector in degrees (0 to 180); 0 when either is zero.
	f64 getAngleWith(const vector2d<T>& b) const
	{
		const f64 lengths = std::sqrt((f64(X) * X + f64(Y) * Y) * (f64(b.X) * b.X + f64(b.Y) * b.Y));
		if (lengths == 0.0)
			return 0.0;
		const f64 tmp = f64(X) * b.X + f64(Y) * b.Y;
		return std::acos(core::clamp(tmp / lengths, -1.0, 1.0)) * RADTODEG64;
	}

	//! True when this point lies within the box spanned by begin and end (for points on the line).
	bool isBetweenPoints(const vector2d<T>& begin, const vector2d<T>& end) const
	{
		if (begin.X != end.X)
			return (begin.X <= X && X <= end.X) || (begin.X >= X && X >= end.X);
		return (begin.Y <= Y && Y <= end.Y) || (begin.Y >= Y && Y >= end.Y);
	}

	//! this * d + other * (1 - d).
	vector2d<T> getInterpolated(const vector2d<T>& other, f64 d) const
	{
		const f64 inv = 1.0 - d;
		return vector2d<T>((T)(other.X * inv + X * d), (T)(other.Y * inv + Y * d));
	}

	//! this * (1 - d)^2 + v2 * 2d(1 - d) + v3 * d^2.
	vector2d<T> getInterpolatedQuadratic(const vector2d<T>& v2, const vector2d<T>& v3, f64 d) const
	{
		const f64 inv = 1.0 - d;
		const f64 mul0 = inv * inv;
		const f64 mul1 = 2.0 * d * inv;
		const f64 mul2 = d * d;
		return vector2d<T>((T)(X * mul0 + v2.X * mul1 + v3.X * mul2), (T)(Y * mul0 + v2.Y * mul1 + v3.Y * mul2));
	}

	//! Sets this to a * d + b * (1 - d).
	vector2d<T>& interpolate(const vector2d<T>& a, const vector2d<T>& b, f64 d)
	{
		X = (T)(f64(b.X) + (f64(a.X) - b.X) * d);
		Y = (T)(f64(b.Y) + (f64(a.Y) - b.Y) * d);
		return *this;
	}

	T X;
	T Y;

private:
	static f64 wrapDegrees(f64 degrees) { return degrees < 0.0 ? degrees + 360.0 : degrees + 0.0; }
};

//! Scalar times vector.
template <class S, class T, class = typename std::enable_if<std::is_arithmetic<S>::value>::type>
vector2d<T> operator*(const S scalar, const vector2d<T>& vector) { return vector * (T)scalar; }

typedef vector2d<f32> vector2df;
typedef vector2d<s32> vector2di;
//! Positions on screen share the vector type.
typedef vector2d<f32> position2df;
typedef vector2d<s32> position2di;

static_assert(sizeof(vector2df) == 8 && sizeof(vector2di) == 8, "vector2d is two 32-bit fields");

template <class T>
dimension2d<T>::dimension2d(const vector2d<T>& other) : Width(other.X), Height(other.Y)
{
}

template <class T>
bool dimension2d<T>::operator==(const vector2d<T>& other) const
{
	return core::equals(Width, other.X) && core::equals(Height, other.Y);
}

} // end namespace core
} // end namespace qel

#endif
