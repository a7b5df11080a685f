// Scalar constants and helpers shared by every math, geometry and colour type of the engine.
#ifndef QEL_CORE_MATH_H_INCLUDED
#define QEL_CORE_MATH_H_INCLUDED

#include "qelTypes.h"
#include <cmath>
#include <limits>
#include <type_traits>

namespace qel
{
namespace core
{

//! Default tolerances of comparisons.
constexpr s32 ROUNDING_ERROR_S32 = 0;
constexpr f32 ROUNDING_ERROR_f32 = 0.000001f;
constexpr f64 ROUNDING_ERROR_f64 = 0.00000001;

constexpr f32 PI = 3.14159265359f;
constexpr f32 RECIPROCAL_PI = 1.0f / PI;
constexpr f32 HALF_PI = PI / 2.0f;
constexpr f64 PI64 = 3.1415926535897932384626433832795028841971693993751;
constexpr f64 RECIPROCAL_PI64 = 1.0 / PI64;

//! Degrees to radians and back.
constexpr f32 DEGTORAD = PI / 180.0f;
constexpr f32 RADTODEG = 180.0f / PI;
constexpr f64 DEGTORAD64 = PI64 / 180.0;
constexpr f64 RADTODEG64 = 180.0 / PI64;

//! Smallest normal float: a determinant at or below it counts as singular.
constexpr f32 FLOAT_MIN_NORMAL_f32 = std::numeric_limits<f32>::min();

//! Radians to degrees.
inline f32 radToDeg(f32 radians) { return RADTODEG * radians; }
inline f64 radToDeg(f64 radians) { return RADTODEG64 * radians; }
//! Degrees to radians.
inline f32 degToRad(f32 degrees) { return DEGTORAD * degrees; }
inline f64 degToRad(f64 degrees) { return DEGTORAD64 * degrees; }

//! Smaller of two or three values.
template <class T> inline const T& min_(const T& a, const T& b) { return a < b ? a : b; }
template <class T> inline const T& min_(const T& a, const T& b, const T& c) { return a < b ? min_(a, c) : min_(b, c); }
//! Larger of two or three values.
template <class T> inline const T& max_(const T& a, const T& b) { return a < b ? b : a; }
template <class T> inline const T& max_(const T& a, const T& b, const T& c) { return a < b ? max_(b, c) : max_(a, c); }

//! Absolute value.
template <class T> inline T abs_(const T& a) { return a < T(0) ? -a : a; }

//! Linear interpolation: a at t = 0, b at t = 1.
template <class T> inline T lerp(const T& a, const T& b, const f32 t) { return (T)(a * (1.f - t) + b * t); }

//! min(max(value, low), high).
template <class T> inline const T clamp(const T& value, const T& low, const T& high) { return min_(max_(value, low), high); }

//! True when b lies within [a - tolerance, a + tolerance].
inline bool equals(const f64 a, const f64 b, const f64 tolerance = ROUNDING_ERROR_f64)
{
	return (a + tolerance >= b) && (a - tolerance <= b);
}
inline bool equals(const f32 a, const f32 b, const f32 tolerance = ROUNDING_ERROR_f32)
{
	return (a + tolerance >= b) && (a - tolerance <= b);
}
inline bool equals(const s32 a, const s32 b, const s32 tolerance = ROUNDING_ERROR_S32)
{
	return (s64(a) + tolerance >= b) && (s64(a) - tolerance <= b);
}
inline bool equals(const u32 a, const u32 b, const s32 tolerance = ROUNDING_ERROR_S32)
{
	return (s64(a) + tolerance >= s64(b)) && (s64(a) - tolerance <= s64(b));
}

//! True when |a| <= tolerance.
inline bool isZero(const f64 a, const f64 tolerance = ROUNDING_ERROR_f64) { return std::fabs(a) <= tolerance; }
inline bool isZero(const f32 a, const f32 tolerance = ROUNDING_ERROR_f32) { return std::fabs(a) <= tolerance; }
inline bool isZero(const s32 a, const s32 tolerance = 0) { return (a < 0 ? -s64(a) : s64(a)) <= tolerance; }
inline bool isZero(const u32 a, const u32 tolerance = 0) { return a <= tolerance; }

//! Converts a floating value to s32, saturating at the s32 range; NaN gives 0
//! (a plain cast would be undefined there).
inline s32 saturateToS32(const f64 x)
{
	if (!(x == x))
		return 0;
	if (x >= 2147483647.0)
		return 2147483647;
	if (x <= -2147483648.0)
		return (-2147483647 - 1);
	return (s32)x;
}

//! floor(x + 0.5) as a signed 32-bit integer.
inline s32 round32(f32 x) { return saturateToS32(std::floor(f64(x) + 0.5)); }
inline s32 round32(f64 x) { return saturateToS32(std::floor(x + 0.5)); }
//! A double result stored as T: rounded to nearest for integer types, so that results such as a
//! rotation by 90 degrees do not truncate to one less.
template <class T> inline T fromDouble(f64 v)
{
	if constexpr (std::is_integral<T>::value)
		return (T)round32(v);
	else
		return (T)v;
}

//! floor(x) and ceil(x) as signed 32-bit integers.
inline s32 floor32(f32 x) { return saturateToS32(std::floor(f64(x))); }
inline s32 ceil32(f32 x) { return saturateToS32(std::ceil(f64(x))); }

//! Square root in the precision of the argument.
inline f32 squareroot(const f32 x) { return std::sqrt(x); }
inline f64 squareroot(const f64 x) { return std::sqrt(x); }
inline s32 squareroot(const s32 x) { return static_cast<s32>(std::sqrt(static_cast<f64>(x))); }

//! 1 / x.
inline f32 reciprocal(const f32 x) { return 1.f / x; }
inline f64 reciprocal(const f64 x) { return 1.0 / x; }
//! 1 / sqrt(x).
inline f32 reciprocalSquareRoot(const f32 x) { return 1.f / std::sqrt(x); }
inline f64 reciprocalSquareRoot(const f64 x) { return 1.0 / std::sqrt(x); }

//! x - floor(x).
inline f32 fract(f32 x) { return x - std::floor(x); }
inline f64 fract(f64 x) { return x - std::floor(x); }

} // end namespace core
} // end namespace qel

#endif
