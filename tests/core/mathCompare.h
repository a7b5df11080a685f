// Tolerant comparisons of vectors, matrices and quaternions for the math tests, with readable output.
#ifndef QEL_TESTS_MATH_COMPARE_H_INCLUDED
#define QEL_TESTS_MATH_COMPARE_H_INCLUDED

#include <gtest/gtest.h>
#include <cmath>
#include "core/quaternion.h"

namespace qel
{
namespace test
{

inline ::testing::AssertionResult near3(const core::vector3df& a, const core::vector3df& b, f32 tol = 1e-4f)
{
	if (a.equals(b, tol))
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "(" << a.X << ", " << a.Y << ", " << a.Z << ") != (" << b.X << ", " << b.Y
										 << ", " << b.Z << ")";
}

inline ::testing::AssertionResult nearM(const core::matrix4& a, const core::matrix4& b, f32 tol = 1e-5f)
{
	for (u32 i = 0; i < 16; ++i)
		if (!(std::fabs(a[i] - b[i]) <= tol))
			return ::testing::AssertionFailure() << "element " << i << ": " << a[i] << " != " << b[i];
	return ::testing::AssertionSuccess();
}

//! The same rotation: q and -q are equal as rotations.
inline ::testing::AssertionResult sameRotation(const core::quaternion& a, const core::quaternion& b, f32 tol = 1e-5f)
{
	if (a.equals(b, tol) || a.equals(b * -1.f, tol))
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "(" << a.X << ", " << a.Y << ", " << a.Z << ", " << a.W << ") vs (" << b.X
										 << ", " << b.Y << ", " << b.Z << ", " << b.W << ")";
}

inline bool finite3(const core::vector3df& v) { return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z); }

} // end namespace test
} // end namespace qel

#endif
