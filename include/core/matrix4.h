// 4x4 matrix: world, view, projection and texture transformations.
// Element (row r, column c) is M[4r + c]; the translation is M[12..14]; points are row vectors
// multiplied from the left, and A * B applies B first, then A.
#ifndef QEL_CORE_MATRIX4_H_INCLUDED
#define QEL_CORE_MATRIX4_H_INCLUDED

#include "core/aabbox3d.h"
#include "core/vector2d.h"
#include <cstddef>

namespace qel
{
namespace core
{

template <class T>
class CMatrix4
{
public:
	//! What a constructor makes of its source.
	enum eConstructor
	{
		EM4CONST_NOTHING = 0,
		EM4CONST_COPY,
		EM4CONST_IDENTITY,
		EM4CONST_TRANSPOSED,
		EM4CONST_INVERSE,
		EM4CONST_INVERSE_TRANSPOSED
	};

	//! Identity by default; EM4CONST_NOTHING leaves the elements uninitialised.
	CMatrix4(eConstructor constructor = EM4CONST_IDENTITY)
	{
		if (constructor != EM4CONST_NOTHING)
			makeIdentity();
	}
	//! From another matrix: a copy, or its identity, transposed, inverse (all zero when it has
	//! none) or inverse transposed.
	CMatrix4(const CMatrix4<T>& other, eConstructor constructor)
	{
		switch (constructor)
		{
		case EM4CONST_NOTHING:
			break;
		case EM4CONST_IDENTITY:
			makeIdentity();
			break;
		case EM4CONST_TRANSPOSED:
			other.getTransposed(*this);
			break;
		case EM4CONST_INVERSE:
			if (!other.getInverse(*this))
				setZero();
			break;
		case EM4CONST_INVERSE_TRANSPOSED:
			if (!other.getInverse(*this))
				setZero();
			else
				*this = getTransposed();
			break;
		case EM4CONST_COPY:
		default:
			*this = other;
			break;
		}
	}
	CMatrix4(const CMatrix4<T>& other) = default;
	CMatrix4<T>& operator=(const CMatrix4<T>& other) = default;

	//! Element (row, col).
	T& operator()(const s32 row, const s32 col) { return M[row * 4 + col]; }
	const T& operator()(const s32 row, const s32 col) const { return M[row * 4 + col]; }
	//! Element by linear index 0 to 15.
	T& operator[](u32 index) { return M[index]; }
	const T& operator[](u32 index) const { return M[index]; }

	//! Sets every element to the scalar.
	CMatrix4<T>& operator=(const T& scalar)
	{
		for (T& e : M)
			e = scalar;
		return *this;
	}

	//! The 16 elements.
	const T* pointer() const { return M; }
	T* pointer() { return M; }
	//! Copies 16 elements.
	CMatrix4<T>& setM(const T* data)
	{
		for (u32 i = 0; i < 16; ++i)
			M[i] = data[i];
		return *this;
	}

	//! Every element exactly equal.
	bool operator==(const CMatrix4<T>& other) const
	{
		for (u32 i = 0; i < 16; ++i)
			if (M[i] != other.M[i])
				return false;
		return true;
	}
	bool operator!=(const CMatrix4<T>& other) const { return !(*this == other); }

	//! Every element equal within the tolerance.
	bool equals(const CMatrix4<T>& other, const T tolerance = (T)ROUNDING_ERROR_f32) const
	{
		for (u32 i = 0; i < 16; ++i)
			if (!core::equals(M[i], other.M[i], tolerance))
				return false;
		return true;
	}

	CMatrix4<T> operator+(const CMatrix4<T>& other) const
	{
		CMatrix4<T> temp(EM4CONST_NOTHING);
		for (u32 i = 0; i < 16; ++i)
			temp.M[i] = M[i] + other.M[i];
		return temp;
	}
	CMatrix4<T>& operator+=(const CMatrix4<T>& other) { return *this = *this + other; }
	CMatrix4<T> operator-(const CMatrix4<T>& other) const
	{
		CMatrix4<T> temp(EM4CONST_NOTHING);
		for (u32 i = 0; i < 16; ++i)
			temp.M[i] = M[i] - other.M[i];
		return temp;
	}
	CMatrix4<T>& operator-=(const CMatrix4<T>& other) { return *this = *this - other; }
	CMatrix4<T> operator*(const T& scalar) const
	{
		CMatrix4<T> temp(EM4CONST_NOTHING);
		for (u32 i = 0; i < 16; ++i)
			temp.M[i] = M[i] * scalar;
		return temp;
	}
	CMatrix4<T>& operator*=(const T& scalar) { return *this = *this * scalar; }

	//! this * other: other is applied first, then this.
	CMatrix4<T> operator*(const CMatrix4<T>& other) const
	{
		CMatrix4<T> r(EM4CONST_NOTHING);
		r.setbyproduct(*this, other);
		return r;
	}
	CMatrix4<T>& operator*=(const CMatrix4<T>& other) { return *this = *this * other; }

	//! Sets this to a * b; neither may be this matrix.
	CMatrix4<T>& setbyproduct(const CMatrix4<T>& a, const CMatrix4<T>& b)
	{
		for (u32 r = 0; r < 4; ++r)
			for (u32 c = 0; c < 4; ++c)
				M[4 * r + c] = a.M[c] * b.M[4 * r] + a.M[4 + c] * b.M[4 * r + 1] + a.M[8 + c] * b.M[4 * r + 2] +
					a.M[12 + c] * b.M[4 * r + 3];
		return *this;
	}

	CMatrix4<T>& makeIdentity()
	{
		for (u32 i = 0; i < 16; ++i)
			M[i] = (i % 5 == 0) ? (T)1 : (T)0;
		return *this;
	}
	//! Every element equals the identity's within ROUNDING_ERROR_f32.
	bool isIdentity() const
	{
		for (u32 i = 0; i < 16; ++i)
			if (!core::equals(M[i], (i % 5 == 0) ? (T)1 : (T)0, (T)ROUNDING_ERROR_f32))
				return false;
		return true;
	}

	//! Translation M[12..14].
	CMatrix4<T>& setTranslation(const vector3d<T>& translation)
	{
		M[12] = translation.X;
		M[13] = translation.Y;
		M[14] = translation.Z;
		return *this;
	}
	vector3d<T> getTranslation() const { return vector3d<T>(M[12], M[13], M[14]); }
	//! Translation by -translation.
	CMatrix4<T>& setInverseTranslation(const vector3d<T>& translation) { return setTranslation(-translation); }

	//! Rotation part from Euler angles in radians (X, then Y, then Z); other elements are kept.
	CMatrix4<T>& setRotationRadians(const vector3d<T>& rotation)
	{
		const f64 cr = std::cos(rotation.X);
		const f64 sr = std::sin(rotation.X);
		const f64 cp = std::cos(rotation.Y);
		const f64 sp = std::sin(rotation.Y);
		const f64 cy = std::cos(rotation.Z);
		const f64 sy = std::sin(rotation.Z);
		M[0] = (T)(cp * cy);
		M[1] = (T)(cp * sy);
		M[2] = (T)(-sp);
		const f64 srsp = sr * sp;
		const f64 crsp = cr * sp;
		M[4] = (T)(srsp * cy - cr * sy);
		M[5] = (T)(srsp * sy + cr * cy);
		M[6] = (T)(sr * cp);
		M[8] = (T)(crsp * cy + sr * sy);
		M[9] = (T)(crsp * sy - sr * cy);
		M[10] = (T)(cr * cp);
		return *this;
	}
	//! Rotation part from Euler angles in degrees.
	CMatrix4<T>& setRotationDegrees(const vector3d<T>& rotation) { return setRotationRadians(rotation * (T)DEGTORAD); }

	//! The transposed rotation (the inverse of setRotationRadians for the same angles).
	CMatrix4<T>& setInverseRotationRadians(const vector3d<T>& rotation)
	{
		CMatrix4<T> r;
		r.setRotationRadians(rotation);
		for (u32 row = 0; row < 3; ++row)
			for (u32 col = 0; col < 3; ++col)
				M[4 * row + col] = r.M[4 * col + row];
		return *this;
	}
	CMatrix4<T>& setInverseRotationDegrees(const vector3d<T>& rotation)
	{
		return setInverseRotationRadians(rotation * (T)DEGTORAD);
	}

	//! Rotation part: angle in radians about a normalised axis.
	CMatrix4<T>& setRotationAxisRadians(const T& angle, const vector3d<T>& axis)
	{
		const f64 c = std::cos(angle);
		const f64 s = std::sin(angle);
		const f64 t = 1.0 - c;
		const f64 tx = t * axis.X, ty = t * axis.Y, tz = t * axis.Z;
		const f64 sx = s * axis.X, sy = s * axis.Y, sz = s * axis.Z;
		M[0] = (T)(tx * axis.X + c);
		M[1] = (T)(tx * axis.Y + sz);
		M[2] = (T)(tx * axis.Z - sy);
		M[4] = (T)(ty * axis.X - sz);
		M[5] = (T)(ty * axis.Y + c);
		M[6] = (T)(ty * axis.Z + sx);
		M[8] = (T)(tz * axis.X + sy);
		M[9] = (T)(tz * axis.Y - sx);
		M[10] = (T)(tz * axis.Z + c);
		return *this;
	}

	//! Euler angles in degrees (each 0 to 360) of the rotation part, with the scale divided out.
	vector3d<T> getRotationDegrees() const { return getRotationDegrees(getScale()); }

	//! Euler angles in degrees for a known scale. A zero scale component leaves no rotation to
	//! recover: the result is (0, 0, 0).
	vector3d<T> getRotationDegrees(const vector3d<T>& scale) const
	{
		vector3d<f64> s(scale.X, scale.Y, scale.Z);
		if (s.X == 0.0 || s.Y == 0.0 || s.Z == 0.0)
			return vector3d<T>(0, 0, 0);
		// Two negative scale components are a rotation by 180 degrees: fold them back.
		if (s.Y < 0 && s.Z < 0)
		{
			s.Y = -s.Y;
			s.Z = -s.Z;
		}
		else if (s.X < 0 && s.Z < 0)
		{
			s.X = -s.X;
			s.Z = -s.Z;
		}
		else if (s.X < 0 && s.Y < 0)
		{
			s.X = -s.X;
			s.Y = -s.Y;
		}
		const vector3d<f64> inv(1.0 / s.X, 1.0 / s.Y, 1.0 / s.Z);
		f64 y = -std::asin(core::clamp(M[2] * inv.X, -1.0, 1.0));
		const f64 c = std::cos(y);
		y *= RADTODEG64;
		f64 x, z;
		if (!core::isZero(c))
		{
			const f64 invC = 1.0 / c;
			x = std::atan2(M[6] * invC * inv.Y, M[10] * invC * inv.Z) * RADTODEG64;
			z = std::atan2(M[1] * invC * inv.X, M[0] * invC * inv.X) * RADTODEG64;
		}
		else
		{
			x = 0.0;
			z = std::atan2(-M[4] * inv.Y, M[5] * inv.Y) * RADTODEG64;
		}
		if (x < 0.0)
			x += 360.0;
		if (y < 0.0)
			y += 360.0;
		if (z < 0.0)
			z += 360.0;
		return vector3d<T>((T)x, (T)y, (T)z);
	}

	//! Scale: M[0], M[5], M[10] set directly.
	CMatrix4<T>& setScale(const vector3d<T>& scale)
	{
		M[0] = scale.X;
		M[5] = scale.Y;
		M[10] = scale.Z;
		return *this;
	}
	CMatrix4<T>& setScale(const T scale) { return setScale(vector3d<T>(scale, scale, scale)); }

	//! The diagonal when there is no rotation, else the lengths of the first three rows.
	vector3d<T> getScale() const
	{
		if (core::isZero(M[1]) && core::isZero(M[2]) && core::isZero(M[4]) && core::isZero(M[6]) &&
			core::isZero(M[8]) && core::isZero(M[9]))
			return vector3d<T>(M[0], M[5], M[10]);
		return vector3d<T>(vector3d<T>(M[0], M[1], M[2]).getLength(), vector3d<T>(M[4], M[5], M[6]).getLength(),
			vector3d<T>(M[8], M[9], M[10]).getLength());
	}

	//! Applies the 3x3 part to a direction.
	void rotateVect(vector3d<T>& vect) const
	{
		const vector3d<T> t(vect);
		rotateVect(vect, t);
	}
	void rotateVect(vector3d<T>& out, const vector3d<T>& in) const
	{
		out.X = in.X * M[0] + in.Y * M[4] + in.Z * M[8];
		out.Y = in.X * M[1] + in.Y * M[5] + in.Z * M[9];
		out.Z = in.X * M[2] + in.Y * M[6] + in.Z * M[10];
	}
	//! Applies the transposed 3x3 part (the inverse rotation for a pure rotation).
	void inverseRotateVect(vector3d<T>& vect) const
	{
		const vector3d<T> t(vect);
		vect.X = t.X * M[0] + t.Y * M[1] + t.Z * M[2];
		vect.Y = t.X * M[4] + t.Y * M[5] + t.Z * M[6];
		vect.Z = t.X * M[8] + t.Y * M[9] + t.Z * M[10];
	}

	//! Transforms a point (translation applied, no perspective divide).
	void transformVect(vector3d<T>& vect) const
	{
		const vector3d<T> t(vect);
		transformVect(vect, t);
	}
	void transformVect(vector3d<T>& out, const vector3d<T>& in) const
	{
		out.X = in.X * M[0] + in.Y * M[4] + in.Z * M[8] + M[12];
		out.Y = in.X * M[1] + in.Y * M[5] + in.Z * M[9] + M[13];
		out.Z = in.X * M[2] + in.Y * M[6] + in.Z * M[10] + M[14];
	}
	//! Transforms the point (in, 1) into four homogeneous components.
	void transformVect(T* out, const vector3d<T>& in) const
	{
		out[0] = in.X * M[0] + in.Y * M[4] + in.Z * M[8] + M[12];
		out[1] = in.X * M[1] + in.Y * M[5] + in.Z * M[9] + M[13];
		out[2] = in.X * M[2] + in.Y * M[6] + in.Z * M[10] + M[14];
		out[3] = in.X * M[3] + in.Y * M[7] + in.Z * M[11] + M[15];
	}
	//! Moves the point by the translation.
	void translateVect(vector3d<T>& vect) const
	{
		vect.X += M[12];
		vect.Y += M[13];
		vect.Z += M[14];
	}
	//! Moves the point by minus the translation.
	void inverseTranslateVect(vector3d<T>& vect) const
	{
		vect.X -= M[12];
		vect.Y -= M[13];
		vect.Z -= M[14];
	}

	//! Transforms four homogeneous components in place.
	void multiplyWith1x4(T* matrix) const
	{
		const T x = matrix[0], y = matrix[1], z = matrix[2], w = matrix[3];
		matrix[0] = M[0] * x + M[4] * y + M[8] * z + M[12] * w;
		matrix[1] = M[1] * x + M[5] * y + M[9] * z + M[13] * w;
		matrix[2] = M[2] * x + M[6] * y + M[10] * z + M[14] * w;
		matrix[3] = M[3] * x + M[7] * y + M[11] * z + M[15] * w;
	}

	//! Transforms a plane: a member point as a point, the normal by the inverse transposed matrix.
	void transformPlane(plane3d<T>& plane) const
	{
		const plane3d<T> in(plane);
		transformPlane(in, plane);
	}
	void transformPlane(const plane3d<T>& in, plane3d<T>& out) const
	{
		vector3d<T> member;
		transformVect(member, in.getMemberPoint());
		const CMatrix4<T> transposedInverse(*this, EM4CONST_INVERSE_TRANSPOSED);
		vector3d<T> normal = in.Normal;
		transposedInverse.rotateVect(normal);
		out.setPlane(member, normal);
	}

	//! Transforms the two corners and repairs the result (exact only without rotation).
	void transformBox(aabbox3d<T>& box) const
	{
		transformVect(box.MinEdge);
		transformVect(box.MaxEdge);
		box.repair();
	}

	//! The exact bounding box of the transformed box.
	void transformBoxEx(aabbox3d<T>& box) const
	{
		T bmin[3] = {M[12], M[13], M[14]};
		T bmax[3] = {M[12], M[13], M[14]};
		const T mins[3] = {box.MinEdge.X, box.MinEdge.Y, box.MinEdge.Z};
		const T maxs[3] = {box.MaxEdge.X, box.MaxEdge.Y, box.MaxEdge.Z};
		for (u32 i = 0; i < 3; ++i)
		{
			for (u32 j = 0; j < 3; ++j)
			{
				const T a = M[j * 4 + i] * mins[j];
				const T b = M[j * 4 + i] * maxs[j];
				if (a < b)
				{
					bmin[i] += a;
					bmax[i] += b;
				}
				else
				{
					bmin[i] += b;
					bmax[i] += a;
				}
			}
		}
		box.MinEdge.set(bmin[0], bmin[1], bmin[2]);
		box.MaxEdge.set(bmax[0], bmax[1], bmax[2]);
	}

	//! Inverse by cofactors; false (out untouched) when |determinant| is at most the smallest normal float.
	bool getInverse(CMatrix4<T>& out) const
	{
		const CMatrix4<T>& m = *this;
		const T s0 = m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0);
		const T s1 = m(0, 0) * m(1, 2) - m(0, 2) * m(1, 0);
		const T s2 = m(0, 0) * m(1, 3) - m(0, 3) * m(1, 0);
		const T s3 = m(0, 1) * m(1, 2) - m(0, 2) * m(1, 1);
		const T s4 = m(0, 1) * m(1, 3) - m(0, 3) * m(1, 1);
		const T s5 = m(0, 2) * m(1, 3) - m(0, 3) * m(1, 2);
		const T c0 = m(2, 0) * m(3, 1) - m(2, 1) * m(3, 0);
		const T c1 = m(2, 0) * m(3, 2) - m(2, 2) * m(3, 0);
		const T c2 = m(2, 0) * m(3, 3) - m(2, 3) * m(3, 0);
		const T c3 = m(2, 1) * m(3, 2) - m(2, 2) * m(3, 1);
		const T c4 = m(2, 1) * m(3, 3) - m(2, 3) * m(3, 1);
		const T c5 = m(2, 2) * m(3, 3) - m(2, 3) * m(3, 2);
		const T d = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
		if (!(std::fabs(d) > FLOAT_MIN_NORMAL_f32))
			return false; // singular (or not a number)
		const T inv = (T)1 / d;
		CMatrix4<T> r(EM4CONST_NOTHING);
		r(0, 0) = (m(1, 1) * c5 - m(1, 2) * c4 + m(1, 3) * c3) * inv;
		r(0, 1) = (-m(0, 1) * c5 + m(0, 2) * c4 - m(0, 3) * c3) * inv;
		r(0, 2) = (m(3, 1) * s5 - m(3, 2) * s4 + m(3, 3) * s3) * inv;
		r(0, 3) = (-m(2, 1) * s5 + m(2, 2) * s4 - m(2, 3) * s3) * inv;
		r(1, 0) = (-m(1, 0) * c5 + m(1, 2) * c2 - m(1, 3) * c1) * inv;
		r(1, 1) = (m(0, 0) * c5 - m(0, 2) * c2 + m(0, 3) * c1) * inv;
		r(1, 2) = (-m(3, 0) * s5 + m(3, 2) * s2 - m(3, 3) * s1) * inv;
		r(1, 3) = (m(2, 0) * s5 - m(2, 2) * s2 + m(2, 3) * s1) * inv;
		r(2, 0) = (m(1, 0) * c4 - m(1, 1) * c2 + m(1, 3) * c0) * inv;
		r(2, 1) = (-m(0, 0) * c4 + m(0, 1) * c2 - m(0, 3) * c0) * inv;
		r(2, 2) = (m(3, 0) * s4 - m(3, 1) * s2 + m(3, 3) * s0) * inv;
		r(2, 3) = (-m(2, 0) * s4 + m(2, 1) * s2 - m(2, 3) * s0) * inv;
		r(3, 0) = (-m(1, 0) * c3 + m(1, 1) * c1 - m(1, 2) * c0) * inv;
		r(3, 1) = (m(0, 0) * c3 - m(0, 1) * c1 + m(0, 2) * c0) * inv;
		r(3, 2) = (-m(3, 0) * s3 + m(3, 1) * s1 - m(3, 2) * s0) * inv;
		r(3, 3) = (m(2, 0) * s3 - m(2, 1) * s1 + m(2, 2) * s0) * inv;
		out = r;
		return true;
	}

	//! Inverse of a rotation-and-translation matrix (transposed rotation, rotated negative translation).
	bool getInversePrimitive(CMatrix4<T>& out) const
	{
		CMatrix4<T> r(EM4CONST_NOTHING);
		for (u32 row = 0; row < 3; ++row)
		{
			for (u32 col = 0; col < 3; ++col)
				r.M[4 * row + col] = M[4 * col + row];
			r.M[4 * row + 3] = 0;
		}
		for (u32 col = 0; col < 3; ++col)
			r.M[12 + col] = -(M[12] * M[4 * col] + M[13] * M[4 * col + 1] + M[14] * M[4 * col + 2]);
		r.M[15] = 1;
		out = r;
		return true;
	}

	//! Inverts in place; false (unchanged) when singular.
	bool makeInverse()
	{
		CMatrix4<T> temp(EM4CONST_NOTHING);
		if (!getInverse(temp))
			return false;
		*this = temp;
		return true;
	}

	CMatrix4<T> getTransposed() const
	{
		CMatrix4<T> t(EM4CONST_NOTHING);
		getTransposed(t);
		return t;
	}
	void getTransposed(CMatrix4<T>& out) const
	{
		const CMatrix4<T> src(*this); // out may be this matrix
		for (u32 r = 0; r < 4; ++r)
			for (u32 c = 0; c < 4; ++c)
				out.M[4 * r + c] = src.M[4 * c + r];
	}

	//! Element-wise blend: this * (1 - time) + b * time.
	CMatrix4<T> interpolate(const CMatrix4<T>& b, T time) const
	{
		CMatrix4<T> mat(EM4CONST_NOTHING);
		for (u32 i = 0; i < 16; ++i)
			mat.M[i] = M[i] + (b.M[i] - M[i]) * time;
		return mat;
	}

	//! Left-handed perspective projection; fieldOfViewRadians is vertical.
	CMatrix4<T>& buildProjectionMatrixPerspectiveFovLH(T fieldOfViewRadians, T aspectRatio, T zNear, T zFar)
	{
		const f64 h = 1.0 / std::tan(fieldOfViewRadians * 0.5);
		return setProjection(h / aspectRatio, h, zFar / (zFar - zNear), 1, -zNear * zFar / (zFar - zNear), 0);
	}
	//! Right-handed perspective projection.
	CMatrix4<T>& buildProjectionMatrixPerspectiveFovRH(T fieldOfViewRadians, T aspectRatio, T zNear, T zFar)
	{
		const f64 h = 1.0 / std::tan(fieldOfViewRadians * 0.5);
		return setProjection(h / aspectRatio, h, zFar / (zNear - zFar), -1, zNear * zFar / (zNear - zFar), 0);
	}
	//! Left-handed perspective projection from the view volume's size at the near plane.
	CMatrix4<T>& buildProjectionMatrixPerspectiveLH(T widthOfViewVolume, T heightOfViewVolume, T zNear, T zFar)
	{
		return setProjection(2 * zNear / widthOfViewVolume, 2 * zNear / heightOfViewVolume, zFar / (zFar - zNear), 1,
			zNear * zFar / (zNear - zFar), 0);
	}
	//! Left-handed orthogonal projection.
	CMatrix4<T>& buildProjectionMatrixOrthoLH(T widthOfViewVolume, T heightOfViewVolume, T zNear, T zFar)
	{
		return setProjection(2 / widthOfViewVolume, 2 / heightOfViewVolume, 1 / (zFar - zNear), 0,
			zNear / (zNear - zFar), 1);
	}
	//! Right-handed orthogonal projection.
	CMatrix4<T>& buildProjectionMatrixOrthoRH(T widthOfViewVolume, T heightOfViewVolume, T zNear, T zFar)
	{
		return setProjection(2 / widthOfViewVolume, 2 / heightOfViewVolume, 1 / (zNear - zFar), 0,
			zNear / (zNear - zFar), 1);
	}

	//! Left-handed view matrix of a camera at position looking at target.
	CMatrix4<T>& buildCameraLookAtMatrixLH(const vector3d<T>& position, const vector3d<T>& target,
		const vector3d<T>& upVector)
	{
		vector3d<T> zaxis = target - position;
		zaxis.normalize();
		return setLookAt(position, zaxis, upVector);
	}
	//! Right-handed view matrix.
	CMatrix4<T>& buildCameraLookAtMatrixRH(const vector3d<T>& position, const vector3d<T>& target,
		const vector3d<T>& upVector)
	{
		vector3d<T> zaxis = position - target;
		zaxis.normalize();
		return setLookAt(position, zaxis, upVector);
	}

	//! Rotation turning direction from into direction to (both normalised first). Equal directions
	//! or a zero vector give the identity; opposite ones a half turn about an axis normal to from.
	CMatrix4<T>& buildRotateFromTo(const vector3d<T>& from, const vector3d<T>& to)
	{
		vector3d<f64> f(from.X, from.Y, from.Z);
		vector3d<f64> t(to.X, to.Y, to.Z);
		f.normalize();
		t.normalize();
		makeIdentity();
		if (f.getLengthSQ() == 0.0 || t.getLengthSQ() == 0.0)
			return *this;
		const f64 c = f.dotProduct(t);
		vector3d<f64> w = f.crossProduct(t); // rotation axis scaled by sin(angle)
		if (w.getLengthSQ() < 1e-20)
		{
			if (c > 0.0)
				return *this;
			w = f.crossProduct(vector3d<f64>(1, 0, 0));
			if (w.getLengthSQ() < 1e-12)
				w = f.crossProduct(vector3d<f64>(0, 1, 0));
			w.normalize();
			setAxisRotation(w, -1.0, vector3d<f64>(0, 0, 0));
			return *this;
		}
		vector3d<f64> k = w;
		k.normalize();
		setAxisRotation(k, c, w);
		return *this;
	}

	//! Rotation about axis that turns from towards the camera, centred on center (then translated).
	//! A camera on the axis gives no rotation.
	CMatrix4<T>& buildAxisAlignedBillboard(const vector3d<T>& camPos, const vector3d<T>& center,
		const vector3d<T>& translation, const vector3d<T>& axis, const vector3d<T>& from)
	{
		vector3d<T> up = axis;
		up.normalize();
		vector3d<T> look = camPos - center;
		look.normalize();
		const vector3d<T> toCamera = look - up * up.dotProduct(look);
		const vector3d<T> source = from - up * up.dotProduct(from);
		buildRotateFromTo(source, toCamera);
		setRotationCenter(center, translation);
		return *this;
	}

	//! Translation that makes the 3x3 part turn about center, offset by -translation.
	CMatrix4<T>& setRotationCenter(const vector3d<T>& center, const vector3d<T>& translation)
	{
		for (u32 i = 0; i < 3; ++i)
			M[12 + i] = -M[i] * center.X - M[4 + i] * center.Y - M[8 + i] * center.Z + (center[i] - translation[i]);
		M[15] = (T)1.0;
		return *this;
	}

	//! 2D texture matrix: scale and rotate about center, then translate.
	CMatrix4<T>& buildTextureTransform(f32 rotateRad, const vector2df& rotatecenter, const vector2df& translate,
		const vector2df& scale)
	{
		const f32 c = std::cos(rotateRad);
		const f32 s = std::sin(rotateRad);
		M[0] = (T)(c * scale.X);
		M[1] = (T)(s * scale.Y);
		M[2] = 0;
		M[3] = 0;
		M[4] = (T)(-s * scale.X);
		M[5] = (T)(c * scale.Y);
		M[6] = 0;
		M[7] = 0;
		M[8] = (T)(c * scale.X * rotatecenter.X + -s * rotatecenter.Y + translate.X);
		M[9] = (T)(s * scale.Y * rotatecenter.X + c * rotatecenter.Y + translate.Y);
		M[10] = 1;
		M[11] = 0;
		M[12] = 0;
		M[13] = 0;
		M[14] = 0;
		M[15] = 1;
		return *this;
	}

	//! Texture rotation about the texture centre (0.5, 0.5).
	CMatrix4<T>& setTextureRotationCenter(f32 rotateRad)
	{
		const f32 c = std::cos(rotateRad);
		const f32 s = std::sin(rotateRad);
		M[0] = (T)c;
		M[1] = (T)s;
		M[4] = (T)-s;
		M[5] = (T)c;
		M[8] = (T)(0.5f * (s - c) + 0.5f);
		M[9] = (T)(-0.5f * (s + c) + 0.5f);
		return *this;
	}
	//! Texture translation M[8], M[9].
	CMatrix4<T>& setTextureTranslate(f32 x, f32 y)
	{
		M[8] = (T)x;
		M[9] = (T)y;
		return *this;
	}
	//! Texture scale M[0], M[5].
	CMatrix4<T>& setTextureScale(f32 sx, f32 sy)
	{
		M[0] = (T)sx;
		M[5] = (T)sy;
		return *this;
	}
	//! Texture scale about the texture centre.
	CMatrix4<T>& setTextureScaleCenter(f32 sx, f32 sy)
	{
		M[0] = (T)sx;
		M[5] = (T)sy;
		M[8] = (T)(0.5f - 0.5f * sx);
		M[9] = (T)(0.5f - 0.5f * sy);
		return *this;
	}

	//! The 16 elements in storage order.
	T M[16];

private:
	void setZero()
	{
		for (T& e : M)
			e = 0;
	}

	// A projection: only the two scales, the depth terms and M[11], M[15] are non-zero.
	CMatrix4<T>& setProjection(f64 m0, f64 m5, f64 m10, f64 m11, f64 m14, f64 m15)
	{
		setZero();
		M[0] = (T)m0;
		M[5] = (T)m5;
		M[10] = (T)m10;
		M[11] = (T)m11;
		M[14] = (T)m14;
		M[15] = (T)m15;
		return *this;
	}

	// Fills the 3x3 part with the rotation c*I + (1 - c)*k k^T + [w]x (k the unit axis, w the axis
	// scaled by the sine), in row-vector form.
	void setAxisRotation(const vector3d<f64>& k, f64 c, const vector3d<f64>& w)
	{
		const f64 t = 1.0 - c;
		M[0] = (T)(t * k.X * k.X + c);
		M[1] = (T)(t * k.X * k.Y + w.Z);
		M[2] = (T)(t * k.X * k.Z - w.Y);
		M[4] = (T)(t * k.X * k.Y - w.Z);
		M[5] = (T)(t * k.Y * k.Y + c);
		M[6] = (T)(t * k.Y * k.Z + w.X);
		M[8] = (T)(t * k.X * k.Z + w.Y);
		M[9] = (T)(t * k.Y * k.Z - w.X);
		M[10] = (T)(t * k.Z * k.Z + c);
	}

	// View matrix from the camera position, its forward axis and the up vector.
	CMatrix4<T>& setLookAt(const vector3d<T>& position, const vector3d<T>& zaxis, const vector3d<T>& upVector)
	{
		vector3d<T> xaxis = upVector.crossProduct(zaxis);
		xaxis.normalize();
		const vector3d<T> yaxis = zaxis.crossProduct(xaxis);
		M[0] = xaxis.X;
		M[1] = yaxis.X;
		M[2] = zaxis.X;
		M[3] = 0;
		M[4] = xaxis.Y;
		M[5] = yaxis.Y;
		M[6] = zaxis.Y;
		M[7] = 0;
		M[8] = xaxis.Z;
		M[9] = yaxis.Z;
		M[10] = zaxis.Z;
		M[11] = 0;
		M[12] = -xaxis.dotProduct(position);
		M[13] = -yaxis.dotProduct(position);
		M[14] = -zaxis.dotProduct(position);
		M[15] = 1;
		return *this;
	}
};

typedef CMatrix4<f32> matrix4;

//! The identity matrix.
inline const matrix4 IdentityMatrix(matrix4::EM4CONST_IDENTITY);

static_assert(sizeof(matrix4) == 64 && offsetof(matrix4, M) == 0, "matrix4 is 16 floats");

} // end namespace core
} // end namespace qel

#endif
