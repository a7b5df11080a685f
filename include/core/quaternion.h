// Quaternion rotations: skeletal animation keys, tag interpolation and shader sprites.
#ifndef QEL_CORE_QUATERNION_H_INCLUDED
#define QEL_CORE_QUATERNION_H_INCLUDED

#include "core/matrix4.h"

namespace qel
{
namespace core
{

class quaternion
{
public:
	//! The identity rotation (0, 0, 0, 1).
	constexpr quaternion() : X(0.0f), Y(0.0f), Z(0.0f), W(1.0f) {}
	constexpr quaternion(f32 x, f32 y, f32 z, f32 w) : X(x), Y(y), Z(z), W(w) {}
	//! From Euler angles in radians, applied X first, then Y, then Z (as setRotationRadians).
	quaternion(f32 x, f32 y, f32 z) { set(x, y, z); }
	explicit quaternion(const vector3df& vec) { set(vec.X, vec.Y, vec.Z); }
	//! From the rotation part of a matrix.
	explicit quaternion(const matrix4& mat) { *this = mat; }

	//! All four components exactly equal.
	bool operator==(const quaternion& other) const
	{
		return X == other.X && Y == other.Y && Z == other.Z && W == other.W;
	}
	bool operator!=(const quaternion& other) const { return !(*this == other); }

	//! The rotation of the matrix's 3x3 part (normalised; W >= 0 whenever the trace exceeds -1).
	quaternion& operator=(const matrix4& m)
	{
		// The trace form divides by 4W; below W^2 = 1/16 it loses precision (a half turn gives
		// garbage), so the form built on the largest diagonal element takes over, with its sign
		// chosen as the trace form would have given it.
		const f32 diag = m[0] + m[5] + m[10] + 1;
		if (diag > 0.25f)
		{
			const f32 scale = std::sqrt(diag) * 2.0f;
			X = (m[6] - m[9]) / scale;
			Y = (m[8] - m[2]) / scale;
			Z = (m[1] - m[4]) / scale;
			W = 0.25f * scale;
		}
		else if (m[0] > m[5] && m[0] > m[10])
		{
			const f32 scale = std::sqrt(1.0f + m[0] - m[5] - m[10]) * 2.0f;
			X = 0.25f * scale;
			Y = (m[4] + m[1]) / scale;
			Z = (m[2] + m[8]) / scale;
			W = (m[6] - m[9]) / scale;
		}
		else if (m[5] > m[10])
		{
			const f32 scale = std::sqrt(1.0f + m[5] - m[0] - m[10]) * 2.0f;
			X = (m[4] + m[1]) / scale;
			Y = 0.25f * scale;
			Z = (m[9] + m[6]) / scale;
			W = (m[8] - m[2]) / scale;
		}
		else
		{
			const f32 scale = std::sqrt(1.0f + m[10] - m[0] - m[5]) * 2.0f;
			X = (m[8] + m[2]) / scale;
			Y = (m[9] + m[6]) / scale;
			Z = 0.25f * scale;
			W = (m[1] - m[4]) / scale;
		}
		if (diag > 0.0f && W < 0.0f)
			*this *= -1.0f;
		return normalize();
	}

	quaternion operator+(const quaternion& b) const { return quaternion(X + b.X, Y + b.Y, Z + b.Z, W + b.W); }

	//! Product: the rotation of this followed by the rotation of other.
	quaternion operator*(const quaternion& other) const
	{
		quaternion tmp;
		tmp.W = (other.W * W) - (other.X * X) - (other.Y * Y) - (other.Z * Z);
		tmp.X = (other.W * X) + (other.X * W) + (other.Y * Z) - (other.Z * Y);
		tmp.Y = (other.W * Y) + (other.Y * W) + (other.Z * X) - (other.X * Z);
		tmp.Z = (other.W * Z) + (other.Z * W) + (other.X * Y) - (other.Y * X);
		return tmp;
	}
	quaternion& operator*=(const quaternion& other) { return (*this = *this * other); }

	quaternion operator*(f32 s) const { return quaternion(s * X, s * Y, s * Z, s * W); }
	quaternion& operator*=(f32 s)
	{
		X *= s;
		Y *= s;
		Z *= s;
		W *= s;
		return *this;
	}

	//! Rotates the vector.
	vector3df operator*(const vector3df& v) const
	{
		const vector3df qvec(X, Y, Z);
		vector3df uv = qvec.crossProduct(v);
		vector3df uuv = qvec.crossProduct(uv);
		uv *= (2.0f * W);
		uuv *= 2.0f;
		return v + uv + uuv;
	}

	f32 dotProduct(const quaternion& q2) const { return (X * q2.X) + (Y * q2.Y) + (Z * q2.Z) + (W * q2.W); }

	quaternion& set(f32 x, f32 y, f32 z, f32 w)
	{
		X = x;
		Y = y;
		Z = z;
		W = w;
		return *this;
	}

	//! From Euler angles in radians (X first, then Y, then Z), normalised.
	quaternion& set(f32 x, f32 y, f32 z)
	{
		const f64 sr = std::sin(x * 0.5), cr = std::cos(x * 0.5);
		const f64 sp = std::sin(y * 0.5), cp = std::cos(y * 0.5);
		const f64 sy = std::sin(z * 0.5), cy = std::cos(z * 0.5);
		const f64 cpcy = cp * cy;
		const f64 spcy = sp * cy;
		const f64 cpsy = cp * sy;
		const f64 spsy = sp * sy;
		X = (f32)(sr * cpcy - cr * spsy);
		Y = (f32)(cr * spcy + sr * cpsy);
		Z = (f32)(cr * cpsy - sr * spcy);
		W = (f32)(cr * cpcy + sr * spsy);
		return normalize();
	}
	quaternion& set(const vector3df& vec) { return set(vec.X, vec.Y, vec.Z); }
	quaternion& set(const quaternion& quat) { return (*this = quat); }

	//! All four components equal within the tolerance.
	bool equals(const quaternion& other, const f32 tolerance = ROUNDING_ERROR_f32) const
	{
		return core::equals(X, other.X, tolerance) && core::equals(Y, other.Y, tolerance) &&
			core::equals(Z, other.Z, tolerance) && core::equals(W, other.W, tolerance);
	}

	//! Scales to length 1; the zero quaternion stays unchanged.
	quaternion& normalize()
	{
		const f64 n = f64(X) * X + f64(Y) * Y + f64(Z) * Z + f64(W) * W;
		if (n == 0.0 || n == 1.0)
			return *this;
		return (*this *= (f32)reciprocalSquareRoot(n));
	}

	//! The rotation as a matrix (no translation).
	matrix4 getMatrix() const
	{
		matrix4 m(matrix4::EM4CONST_NOTHING);
		getMatrix(m);
		return m;
	}
	//! The rotation as a matrix with center as its translation.
	void getMatrix(matrix4& dest, const vector3df& center = vector3df()) const
	{
		dest[0] = 1.0f - 2.0f * Y * Y - 2.0f * Z * Z;
		dest[1] = 2.0f * X * Y + 2.0f * Z * W;
		dest[2] = 2.0f * X * Z - 2.0f * Y * W;
		dest[3] = 0.0f;
		dest[4] = 2.0f * X * Y - 2.0f * Z * W;
		dest[5] = 1.0f - 2.0f * X * X - 2.0f * Z * Z;
		dest[6] = 2.0f * Z * Y + 2.0f * X * W;
		dest[7] = 0.0f;
		dest[8] = 2.0f * X * Z + 2.0f * Y * W;
		dest[9] = 2.0f * Z * Y - 2.0f * X * W;
		dest[10] = 1.0f - 2.0f * X * X - 2.0f * Y * Y;
		dest[11] = 0.0f;
		dest[12] = center.X;
		dest[13] = center.Y;
		dest[14] = center.Z;
		dest[15] = 1.f;
	}
	//! The transposed (inverse) rotation matrix, without translation.
	void getMatrixTransposed(matrix4& dest) const
	{
		matrix4 m(matrix4::EM4CONST_NOTHING);
		getMatrix(m);
		for (u32 r = 0; r < 3; ++r)
		{
			for (u32 c = 0; c < 3; ++c)
				dest[4 * r + c] = m[4 * c + r];
			dest[4 * r + 3] = 0.f;
		}
		dest[12] = dest[13] = dest[14] = 0.f;
		dest[15] = 1.f;
	}

	//! The conjugate: the inverse rotation for a unit quaternion.
	quaternion& makeInverse()
	{
		X = -X;
		Y = -Y;
		Z = -Z;
		return *this;
	}

	//! Linear blend q1 * (1 - time) + q2 * time (not normalised).
	quaternion& lerp(quaternion q1, quaternion q2, f32 time)
	{
		const f32 scale = 1.0f - time;
		return (*this = (q1 * scale) + (q2 * time));
	}

	//! Spherical interpolation along the shorter arc; when the rotations are closer than threshold
	//! (1 - cosine of the angle), a normalised linear blend instead.
	quaternion& slerp(quaternion q1, quaternion q2, f32 time, f32 threshold = 0.05f)
	{
		f32 angle = q1.dotProduct(q2);
		if (angle < 0.0f)
		{
			q1 *= -1.0f;
			angle *= -1.0f;
		}
		if (angle <= (1 - threshold))
		{
			const f32 theta = std::acos(angle);
			const f32 invsintheta = reciprocal(std::sin(theta));
			const f32 scale = std::sin(theta * (1.0f - time)) * invsintheta;
			const f32 invscale = std::sin(theta * time) * invsintheta;
			return (*this = (q1 * scale) + (q2 * invscale));
		}
		lerp(q1, q2, time);
		return normalize();
	}

	//! Rotation by angle (radians) about a normalised axis.
	quaternion& fromAngleAxis(f32 angle, const vector3df& axis)
	{
		const f32 fHalfAngle = 0.5f * angle;
		const f32 fSin = std::sin(fHalfAngle);
		W = std::cos(fHalfAngle);
		X = fSin * axis.X;
		Y = fSin * axis.Y;
		Z = fSin * axis.Z;
		return *this;
	}

	//! Angle (radians) and axis of the rotation; the identity gives angle 0 about (0, 1, 0).
	void toAngleAxis(f32& angle, vector3df& axis) const
	{
		const f32 scale = std::sqrt(X * X + Y * Y + Z * Z);
		if (core::isZero(scale) || W > 1.0f || W < -1.0f)
		{
			angle = 0.0f;
			axis.set(0.0f, 1.0f, 0.0f);
			return;
		}
		const f32 invscale = reciprocal(scale);
		angle = 2.0f * std::acos(W);
		axis.set(X * invscale, Y * invscale, Z * invscale);
	}

	//! Euler angles in radians (X first, then Y, then Z) of the rotation.
	void toEuler(vector3df& euler) const
	{
		const f64 sqw = f64(W) * W;
		const f64 sqx = f64(X) * X;
		const f64 sqy = f64(Y) * Y;
		const f64 sqz = f64(Z) * Z;
		const f64 test = 2.0 * (f64(Y) * W - f64(X) * Z);
		if (core::equals(test, 1.0, 0.000001))
		{
			// Looking straight up: only the sum of X and Z rotation is defined.
			euler.Z = (f32)(-2.0 * std::atan2(f64(X), f64(W)));
			euler.X = 0;
			euler.Y = (f32)(PI64 / 2.0);
		}
		else if (core::equals(test, -1.0, 0.000001))
		{
			euler.Z = (f32)(2.0 * std::atan2(f64(X), f64(W)));
			euler.X = 0;
			euler.Y = (f32)(PI64 / -2.0);
		}
		else
		{
			euler.Z = (f32)std::atan2(2.0 * (f64(X) * Y + f64(Z) * W), (sqx - sqy - sqz + sqw));
			euler.X = (f32)std::atan2(2.0 * (f64(Y) * Z + f64(X) * W), (-sqx - sqy + sqz + sqw));
			euler.Y = (f32)std::asin(core::clamp(test, -1.0, 1.0));
		}
	}

	quaternion& makeIdentity()
	{
		W = 1.f;
		X = 0.f;
		Y = 0.f;
		Z = 0.f;
		return *this;
	}

	//! Shortest rotation turning direction from into direction to (both normalised first).
	quaternion& rotationFromTo(const vector3df& from, const vector3df& to)
	{
		vector3df v0 = from;
		vector3df v1 = to;
		v0.normalize();
		v1.normalize();
		const f32 d = v0.dotProduct(v1);
		if (d >= 1.0f)
			return makeIdentity();
		if (d <= -1.0f)
		{
			vector3df axis(1.0f, 0.f, 0.f);
			axis = axis.crossProduct(v0);
			if (axis.getLength() == 0)
			{
				axis.set(0.f, 1.f, 0.f);
				axis = axis.crossProduct(v0);
			}
			axis.normalize();
			// Half turn about an axis normal to the direction.
			return set(axis.X, axis.Y, axis.Z, 0).normalize();
		}
		const f32 s = std::sqrt((1 + d) * 2);
		const f32 invs = 1.f / s;
		const vector3df c = v0.crossProduct(v1) * invs;
		return set(c.X, c.Y, c.Z, s * 0.5f).normalize();
	}

	f32 X;
	f32 Y;
	f32 Z;
	f32 W;
};

static_assert(sizeof(quaternion) == 16, "quaternion is four floats");

} // end namespace core
} // end namespace qel

#endif
