// Three-dimensional vector: positions, directions, rotation angles and scales in the scene.
#ifndef QEL_CORE_VECTOR3D_H_INCLUDED
#define QEL_CORE_VECTOR3D_H_INCLUDED

#include "core/qelMath.h"

namespace qel
{
namespace core
{

template <class T>
class vector3d
{
public:
	constexpr vector3d() : X(0), Y(0), Z(0) {}
	constexpr vector3d(T nx, T ny, T nz) : X(nx), Y(ny), Z(nz) {}
	//! All three components set to n.
	explicit constexpr vector3d(T n) : X(n), Y(n), Z(n) {}

	vector3d<T> operator-() const { return vector3d<T>(-X, -Y, -Z); }

	vector3d<T> operator+(const vector3d<T>& o) const { return vector3d<T>(X + o.X, Y + o.Y, Z + o.Z); }
	vector3d<T>& operator+=(const vector3d<T>& o)
	{
		X += o.X;
		Y += o.Y;
		Z += o.Z;
		return *this;
	}
	vector3d<T> operator+(const T v) const { return vector3d<T>(X + v, Y + v, Z + v); }
	vector3d<T>& operator+=(const T v)
	{
		X += v;
		Y += v;
		Z += v;
		return *this;
	}
	vector3d<T> operator-(const vector3d<T>& o) const { return vector3d<T>(X - o.X, Y - o.Y, Z - o.Z); }
	vector3d<T>& operator-=(const vector3d<T>& o)
	{
		X -= o.X;
		Y -= o.Y;
		Z -= o.Z;
		return *this;
	}
	vector3d<T> operator-(const T v) const { return vector3d<T>(X - v, Y - v, Z - v); }
	vector3d<T>& operator-=(const T v)
	{
		X -= v;
		Y -= v;
		Z -= v;
		return *this;
	}
	vector3d<T> operator*(const vector3d<T>& o) const { return vector3d<T>(X * o.X, Y * o.Y, Z * o.Z); }
	vector3d<T>& operator*=(const vector3d<T>& o)
	{
		X *= o.X;
		Y *= o.Y;
		Z *= o.Z;
		return *this;
	}
	vector3d<T> operator*(const T v) const { return vector3d<T>(X * v, Y * v, Z * v); }
	vector3d<T>& operator*=(const T v)
	{
		X *= v;
		Y *= v;
		Z *= v;
		return *this;
	}
	vector3d<T> operator/(const vector3d<T>& o) const { return vector3d<T>(X / o.X, Y / o.Y, Z / o.Z); }
	vector3d<T>& operator/=(const vector3d<T>& o)
	{
		X /= o.X;
		Y /= o.Y;
		Z /= o.Z;
		return *this;
	}
	vector3d<T> operator/(const T v) const { return vector3d<T>(X / v, Y / v, Z / v); }
	vector3d<T>& operator/=(const T v)
	{
		X /= v;
		Y /= v;
		Z /= v;
		return *this;
	}

	//! Component 0 (X), 1 (Y) or 2 (Z).
	T& operator[](u32 index) { return index == 0 ? X : (index == 1 ? Y : Z); }
	const T& operator[](u32 index) const { return index == 0 ? X : (index == 1 ? Y : Z); }

	//! Ordering by X, then Y, then Z; components within ROUNDING_ERROR_f32 count as equal.
	bool operator<(const vector3d<T>& o) const
	{
		return (X < o.X && !core::equals(X, o.X)) ||
			(core::equals(X, o.X) && Y < o.Y && !core::equals(Y, o.Y)) ||
			(core::equals(X, o.X) && core::equals(Y, o.Y) && Z < o.Z && !core::equals(Z, o.Z));
	}
	bool operator>(const vector3d<T>& o) const { return o < *this; }
	bool operator<=(const vector3d<T>& o) const { return !(o < *this); }
	bool operator>=(const vector3d<T>& o) const { return !(*this < o); }

	//! Equal within ROUNDING_ERROR_f32.
	bool operator==(const vector3d<T>& o) const { return equals(o); }
	bool operator!=(const vector3d<T>& o) const { return !equals(o); }

	//! All three components equal within the tolerance.
	bool equals(const vector3d<T>& o, const T tolerance = (T)ROUNDING_ERROR_f32) const
	{
		return core::equals(X, o.X, tolerance) && core::equals(Y, o.Y, tolerance) && core::equals(Z, o.Z, tolerance);
	}

	vector3d<T>& set(const T nx, const T ny, const T nz)
	{
		X = nx;
		Y = ny;
		Z = nz;
		return *this;
	}
	vector3d<T>& set(const vector3d<T>& p) { return *this = p; }

	T getLength() const { return (T)std::sqrt(f64(X) * X + f64(Y) * Y + f64(Z) * Z); }
	T getLengthSQ() const { return X * X + Y * Y + Z * Z; }
	T dotProduct(const vector3d<T>& o) const { return X * o.X + Y * o.Y + Z * o.Z; }
	vector3d<T> crossProduct(const vector3d<T>& p) const
	{
		return vector3d<T>(Y * p.Z - Z * p.Y, Z * p.X - X * p.Z, X * p.Y - Y * p.X);
	}
	T getDistanceFrom(const vector3d<T>& o) const { return (*this - o).getLength(); }
	T getDistanceFromSQ(const vector3d<T>& o) const { return (*this - o).getLengthSQ(); }

	//! True when this point lies between begin and end (for a point known to be on that line).
	bool isBetweenPoints(const vector3d<T>& begin, const vector3d<T>& end) const
	{
		const T f = (end - begin).getLengthSQ();
		return getDistanceFromSQ(begin) <= f && getDistanceFromSQ(end) <= f;
	}

	//! Scales to length 1 (squared length taken in double precision); the zero vector stays unchanged.
	vector3d<T>& normalize()
	{
		const f64 length = f64(X) * X + f64(Y) * Y + f64(Z) * Z;
		if (length == 0.0)
			return *this;
		const f64 inv = core::reciprocalSquareRoot(length);
		X = (T)(X * inv);
		Y = (T)(Y * inv);
		Z = (T)(Z * inv);
		return *this;
	}

	//! Normalises, then scales to the given length.
	vector3d<T>& setLength(T newLength)
	{
		normalize();
		return (*this *= newLength);
	}

	//! Points the vector the opposite way.
	vector3d<T>& invert()
	{
		X = -X;
		Y = -Y;
		Z = -Z;
		return *this;
	}

	//! Rotates in the XZ plane by degrees about center: X' = X cos - Z sin, Z' = X sin + Z cos.
	void rotateXZBy(f64 degrees, const vector3d<T>& center = vector3d<T>())
	{
		rotatePair(X, Z, center.X, center.Z, degrees);
	}
	//! Rotates in the XY plane by degrees about center.
	void rotateXYBy(f64 degrees, const vector3d<T>& center = vector3d<T>())
	{
		rotatePair(X, Y, center.X, center.Y, degrees);
	}
	//! Rotates in the YZ plane by degrees about center.
	void rotateYZBy(f64 degrees, const vector3d<T>& center = vector3d<T>())
	{
		rotatePair(Y, Z, center.Y, center.Z, degrees);
	}

	//! this * d + other * (1 - d).
	vector3d<T> getInterpolated(const vector3d<T>& other, f64 d) const
	{
		const f64 inv = 1.0 - d;
		return vector3d<T>((T)(other.X * inv + X * d), (T)(other.Y * inv + Y * d), (T)(other.Z * inv + Z * d));
	}

	//! this * (1 - d)^2 + v2 * 2d(1 - d) + v3 * d^2.
	vector3d<T> getInterpolatedQuadratic(const vector3d<T>& v2, const vector3d<T>& v3, f64 d) const
	{
		const f64 inv = 1.0 - d;
		const f64 mul0 = inv * inv;
		const f64 mul1 = 2.0 * d * inv;
		const f64 mul2 = d * d;
		return vector3d<T>((T)(X * mul0 + v2.X * mul1 + v3.X * mul2), (T)(Y * mul0 + v2.Y * mul1 + v3.Y * mul2),
			(T)(Z * mul0 + v2.Z * mul1 + v3.Z * mul2));
	}

	//! Sets this to a * d + b * (1 - d).
	vector3d<T>& interpolate(const vector3d<T>& a, const vector3d<T>& b, f64 d)
	{
		X = (T)(f64(b.X) + (f64(a.X) - b.X) * d);
		Y = (T)(f64(b.Y) + (f64(a.Y) - b.Y) * d);
		Z = (T)(f64(b.Z) + (f64(a.Z) - b.Z) * d);
		return *this;
	}

	//! Rotation angles in degrees (X pitch, Y yaw, Z 0) that turn (0, 0, 1) into this direction.
	vector3d<T> getHorizontalAngle() const
	{
		vector3d<T> angle;
		angle.Y = (T)wrapDegrees(std::atan2(f64(X), f64(Z)) * RADTODEG64);
		const f64 z1 = std::sqrt(f64(X) * X + f64(Z) * Z);
		angle.X = (T)wrapDegrees(std::atan2(z1, f64(Y)) * RADTODEG64 - 90.0);
		return angle;
	}

	//! Rotates direction forwards by this vector read as rotation angles in degrees (X, then Y, then Z).
	vector3d<T> rotationToDirection(const vector3d<T>& forwards = vector3d<T>(0, 0, 1)) const
	{
		const f64 cr = std::cos(DEGTORAD64 * X);
		const f64 sr = std::sin(DEGTORAD64 * X);
		const f64 cp = std::cos(DEGTORAD64 * Y);
		const f64 sp = std::sin(DEGTORAD64 * Y);
		const f64 cy = std::cos(DEGTORAD64 * Z);
		const f64 sy = std::sin(DEGTORAD64 * Z);
		const f64 srsp = sr * sp;
		const f64 crsp = cr * sp;
		const f64 fx = forwards.X, fy = forwards.Y, fz = forwards.Z;
		return vector3d<T>((T)(fx * cp * cy + fy * (srsp * cy - cr * sy) + fz * (crsp * cy + sr * sy)),
			(T)(fx * cp * sy + fy * (srsp * sy + cr * cy) + fz * (crsp * sy - sr * cy)),
			(T)(-fx * sp + fy * sr * cp + fz * cr * cp));
	}

	//! Writes X, Y, Z into array[0..2].
	void getAs3Values(T* array) const
	{
		array[0] = X;
		array[1] = Y;
		array[2] = Z;
	}
	//! Writes X, Y, Z, 0 into array[0..3].
	void getAs4Values(T* array) const
	{
		getAs3Values(array);
		array[3] = 0;
	}

	T X;
	T Y;
	T Z;

private:
	// Adds 360 below 0 and removes it at or above 360.
	static f64 wrapDegrees(f64 d)
	{
		if (d < 0.0)
			d += 360.0;
		if (d >= 360.0)
			d -= 360.0;
		return d;
	}
	static void rotatePair(T& a, T& b, T ca, T cb, f64 degrees)
	{
		degrees *= DEGTORAD64;
		const f64 cs = std::cos(degrees);
		const f64 sn = std::sin(degrees);
		const f64 x = f64(a) - ca;
		const f64 y = f64(b) - cb;
		a = fromDouble<T>(x * cs - y * sn + ca);
		b = fromDouble<T>(x * sn + y * cs + cb);
	}
};

//! Scalar times vector.
template <class S, class T, class = typename std::enable_if<std::is_arithmetic<S>::value>::type>
vector3d<T> operator*(const S scalar, const vector3d<T>& vector) { return vector * (T)scalar; }

typedef vector3d<f32> vector3df;
typedef vector3d<f64> vector3dd;
typedef vector3d<s32> vector3di;

static_assert(sizeof(vector3df) == 12, "vector3df is three floats");
static_assert(sizeof(vector3dd) == 24, "vector3dd is three doubles");

} // end namespace core
} // end namespace qel

#endif
