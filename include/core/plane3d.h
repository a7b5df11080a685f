// Plane given by a normal and a distance term: points p with Normal . p + D = 0.
#ifndef QEL_CORE_PLANE3D_H_INCLUDED
#define QEL_CORE_PLANE3D_H_INCLUDED

#include "core/vector3d.h"

namespace qel
{
namespace core
{

//! Relation of a point or a box to a plane (values are part of the C interface). The short names
//! are the same values.
enum EIntersectionRelation3D
{
	ISREL3D_FRONT = 0,
	ISREL3D_BACK = 1,
	ISREL3D_PLANAR = 2,
	ISREL3D_SPANNING = 3,
	ISREL3D_CLIPPED = 4,
	FRONT = ISREL3D_FRONT,
	BACK = ISREL3D_BACK,
	PLANAR = ISREL3D_PLANAR,
	SPANNING = ISREL3D_SPANNING,
	CLIPPED = ISREL3D_CLIPPED
};

template <class T>
class plane3d
{
public:
	//! The plane through the origin with normal (0, 1, 0).
	plane3d() : Normal(0, 1, 0), D(0) {}
	plane3d(const vector3d<T>& memberPoint, const vector3d<T>& normal) { setPlane(memberPoint, normal); }
	plane3d(T px, T py, T pz, T nx, T ny, T nz) { setPlane(vector3d<T>(px, py, pz), vector3d<T>(nx, ny, nz)); }
	//! Plane through three points (normal normalised; zero for collinear points).
	plane3d(const vector3d<T>& point1, const vector3d<T>& point2, const vector3d<T>& point3)
	{
		setPlane(point1, point2, point3);
	}
	plane3d(const vector3d<T>& normal, const T d) : Normal(normal), D(d) {}

	//! Normal and D equal within the default tolerance.
	bool operator==(const plane3d<T>& other) const { return core::equals(D, other.D) && Normal == other.Normal; }
	bool operator!=(const plane3d<T>& other) const { return !(*this == other); }

	//! Normal as given (not normalised), D = -(point . normal).
	void setPlane(const vector3d<T>& point, const vector3d<T>& nvector)
	{
		Normal = nvector;
		recalculateD(point);
	}
	void setPlane(const vector3d<T>& nvect, T d)
	{
		Normal = nvect;
		D = d;
	}
	//! Plane through three points, normal = normalise((p2 - p1) x (p3 - p1)); collinear points give
	//! a zero normal (and with it D = 0), which every query treats as "no plane".
	void setPlane(const vector3d<T>& point1, const vector3d<T>& point2, const vector3d<T>& point3)
	{
		Normal = (point2 - point1).crossProduct(point3 - point1);
		Normal.normalize();
		recalculateD(point1);
	}

	//! Point where the line point + t * lineVect meets the plane; false when parallel (or no normal).
	bool getIntersectionWithLine(const vector3d<T>& linePoint, const vector3d<T>& lineVect,
		vector3d<T>& outIntersection) const
	{
		const T t2 = Normal.dotProduct(lineVect);
		if (t2 == 0)
			return false;
		const T t = -(Normal.dotProduct(linePoint) + D) / t2;
		outIntersection = linePoint + (lineVect * t);
		return true;
	}

	//! Parameter t of the intersection with the line p1 + t (p2 - p1); only for lines known to cross.
	T getKnownIntersectionWithLine(const vector3d<T>& linePoint1, const vector3d<T>& linePoint2) const
	{
		return -(Normal.dotProduct(linePoint1) + D) / Normal.dotProduct(linePoint2 - linePoint1);
	}

	//! Intersection with the segment p1-p2, accepted only between the two points.
	bool getIntersectionWithLimitedLine(const vector3d<T>& linePoint1, const vector3d<T>& linePoint2,
		vector3d<T>& outIntersection) const
	{
		return getIntersectionWithLine(linePoint1, linePoint2 - linePoint1, outIntersection) &&
			outIntersection.isBetweenPoints(linePoint1, linePoint2);
	}

	//! FRONT, BACK or PLANAR (within 0.000001 of the plane).
	EIntersectionRelation3D classifyPointRelation(const vector3d<T>& point) const
	{
		const T d = Normal.dotProduct(point) + D;
		if (d < -ROUNDING_ERROR_f32)
			return ISREL3D_BACK;
		if (d > ROUNDING_ERROR_f32)
			return ISREL3D_FRONT;
		return ISREL3D_PLANAR;
	}

	//! Sets D so that the plane passes through the point.
	void recalculateD(const vector3d<T>& MPoint) { D = -MPoint.dotProduct(Normal); }

	//! The point of the plane closest to the origin: Normal * -D for a unit normal, scaled by
	//! 1 / |Normal|^2 otherwise so that it lies on the plane; the origin for a zero normal.
	vector3d<T> getMemberPoint() const
	{
		const T lengthSQ = Normal.getLengthSQ();
		if (lengthSQ == 0)
			return vector3d<T>(0, 0, 0);
		return Normal * (-D / lengthSQ);
	}

	//! True when the two planes are not parallel.
	bool existsIntersection(const plane3d<T>& other) const
	{
		const vector3d<T> cross = other.Normal.crossProduct(Normal);
		return cross.getLength() > core::ROUNDING_ERROR_f32;
	}

	//! Line where two planes meet (a point on it and its direction); false for parallel planes.
	//! Solved in double precision with the squared normal lengths, so the point lies on both
	//! planes for normals of any length.
	bool getIntersectionWithPlane(const plane3d<T>& other, vector3d<T>& outLinePoint, vector3d<T>& outLineVect) const
	{
		const vector3d<f64> n0(Normal.X, Normal.Y, Normal.Z);
		const vector3d<f64> n1(other.Normal.X, other.Normal.Y, other.Normal.Z);
		const f64 fn00 = n0.getLengthSQ();
		const f64 fn01 = n0.dotProduct(n1);
		const f64 fn11 = n1.getLengthSQ();
		const f64 det = fn00 * fn11 - fn01 * fn01;
		if (std::fabs(det) < ROUNDING_ERROR_f64)
			return false;
		const f64 invdet = 1.0 / det;
		const f64 fc0 = (fn11 * -f64(D) + fn01 * f64(other.D)) * invdet;
		const f64 fc1 = (fn00 * -f64(other.D) + fn01 * f64(D)) * invdet;
		outLineVect = Normal.crossProduct(other.Normal);
		const vector3d<f64> p = n0 * fc0 + n1 * fc1;
		outLinePoint.set((T)p.X, (T)p.Y, (T)p.Z);
		return true;
	}

	//! The point common to this plane and two others; false when they do not meet in one point.
	bool getIntersectionWithPlanes(const plane3d<T>& o1, const plane3d<T>& o2, vector3d<T>& outPoint) const
	{
		vector3d<T> linePoint, lineVect;
		if (getIntersectionWithPlane(o1, linePoint, lineVect))
			return o2.getIntersectionWithLine(linePoint, lineVect, outPoint);
		return false;
	}

	//! True when a viewer looking along lookDirection sees the front of the plane.
	bool isFrontFacing(const vector3d<T>& lookDirection) const
	{
		return Normal.dotProduct(lookDirection) <= (T)0;
	}

	//! Signed distance Normal . point + D (true distance for a unit normal).
	T getDistanceTo(const vector3d<T>& point) const { return point.dotProduct(Normal) + D; }

	vector3d<T> Normal;
	T D;
};

typedef plane3d<f32> plane3df;

static_assert(sizeof(plane3df) == 16, "plane3df is a vector3df and a float");

} // end namespace core
} // end namespace qel

#endif
