// Triangle in 3D space: collision, picking and triangle selectors.
#ifndef QEL_CORE_TRIANGLE3D_H_INCLUDED
#define QEL_CORE_TRIANGLE3D_H_INCLUDED

#include "core/aabbox3d.h"

namespace qel
{
namespace core
{

template <class T>
class triangle3d
{
public:
	constexpr triangle3d() {}
	constexpr triangle3d(const vector3d<T>& v1, const vector3d<T>& v2, const vector3d<T>& v3)
		: pointA(v1), pointB(v2), pointC(v3) {}

	//! All three corners equal within the default tolerance, in order.
	bool operator==(const triangle3d<T>& other) const
	{
		return other.pointA == pointA && other.pointB == pointB && other.pointC == pointC;
	}
	bool operator!=(const triangle3d<T>& other) const { return !(*this == other); }

	void set(const vector3d<T>& a, const vector3d<T>& b, const vector3d<T>& c)
	{
		pointA = a;
		pointB = b;
		pointC = c;
	}

	//! All three corners inside the box (faces included).
	bool isTotalInsideBox(const aabbox3d<T>& box) const
	{
		return box.isPointInside(pointA) && box.isPointInside(pointB) && box.isPointInside(pointC);
	}

	//! All three corners beyond one and the same face of the box.
	bool isTotalOutsideBox(const aabbox3d<T>& box) const
	{
		return ((pointA.X > box.MaxEdge.X) && (pointB.X > box.MaxEdge.X) && (pointC.X > box.MaxEdge.X)) ||
			((pointA.Y > box.MaxEdge.Y) && (pointB.Y > box.MaxEdge.Y) && (pointC.Y > box.MaxEdge.Y)) ||
			((pointA.Z > box.MaxEdge.Z) && (pointB.Z > box.MaxEdge.Z) && (pointC.Z > box.MaxEdge.Z)) ||
			((pointA.X < box.MinEdge.X) && (pointB.X < box.MinEdge.X) && (pointC.X < box.MinEdge.X)) ||
			((pointA.Y < box.MinEdge.Y) && (pointB.Y < box.MinEdge.Y) && (pointC.Y < box.MinEdge.Y)) ||
			((pointA.Z < box.MinEdge.Z) && (pointB.Z < box.MinEdge.Z) && (pointC.Z < box.MinEdge.Z));
	}

	//! Point of the triangle's edges closest to p (the closest of the three edge points).
	vector3d<T> closestPointOnTriangle(const vector3d<T>& p) const
	{
		const vector3d<T> rab = line3d<T>(pointA, pointB).getClosestPoint(p);
		const vector3d<T> rbc = line3d<T>(pointB, pointC).getClosestPoint(p);
		const vector3d<T> rca = line3d<T>(pointC, pointA).getClosestPoint(p);
		const T d1 = rab.getDistanceFrom(p);
		const T d2 = rbc.getDistanceFrom(p);
		const T d3 = rca.getDistanceFrom(p);
		if (d1 < d2)
			return d1 < d3 ? rab : rca;
		return d2 < d3 ? rbc : rca;
	}

	//! True when p (assumed in the triangle's plane) lies inside or on an edge; double precision.
	bool isPointInside(const vector3d<T>& p) const
	{
		const vector3d<f64> af64(pointA.X, pointA.Y, pointA.Z);
		const vector3d<f64> bf64(pointB.X, pointB.Y, pointB.Z);
		const vector3d<f64> cf64(pointC.X, pointC.Y, pointC.Z);
		const vector3d<f64> pf64(p.X, p.Y, p.Z);
		// A triangle without area holds only the points of its edges; the side tests would accept any.
		const vector3d<f64> n = (bf64 - af64).crossProduct(cf64 - af64);
		if (n.X == 0.0 && n.Y == 0.0 && n.Z == 0.0)
			return closestPointOnTriangle(p).equals(p);
		return isOnSameSide(pf64, af64, bf64, cf64) && isOnSameSide(pf64, bf64, af64, cf64) &&
			isOnSameSide(pf64, cf64, af64, bf64);
	}

	//! Faster inside test by barycentric coordinates, without tolerance.
	bool isPointInsideFast(const vector3d<T>& p) const
	{
		const vector3d<T> a = pointC - pointA;
		const vector3d<T> b = pointB - pointA;
		const vector3d<T> c = p - pointA;
		const f64 dotAA = a.dotProduct(a);
		const f64 dotAB = a.dotProduct(b);
		const f64 dotAC = a.dotProduct(c);
		const f64 dotBB = b.dotProduct(b);
		const f64 dotBC = b.dotProduct(c);
		const f64 denom = dotAA * dotBB - dotAB * dotAB;
		if (denom == 0.0)
			return false; // degenerate triangle
		const f64 invDenom = 1 / denom;
		const f64 u = (dotBB * dotAC - dotAB * dotBC) * invDenom;
		const f64 v = (dotAA * dotBC - dotAB * dotAC) * invDenom;
		return (u > -ROUNDING_ERROR_f32) && (v >= 0) && (u + v < 1 + ROUNDING_ERROR_f32);
	}

	//! Intersection with the segment, accepted only between its end points and inside the triangle.
	bool getIntersectionWithLimitedLine(const line3d<T>& line, vector3d<T>& outIntersection) const
	{
		return getIntersectionWithLine(line.start, line.getVector(), outIntersection) &&
			outIntersection.isBetweenPoints(line.start, line.end);
	}

	//! Intersection of the infinite line with the triangle (plane point accepted only inside).
	bool getIntersectionWithLine(const vector3d<T>& linePoint, const vector3d<T>& lineVect,
		vector3d<T>& outIntersection) const
	{
		return getIntersectionOfPlaneWithLine(linePoint, lineVect, outIntersection) &&
			isPointInside(outIntersection);
	}

	//! Intersection of the line with the triangle's plane, in double precision; false when the line is
	//! parallel to the plane or the triangle is degenerate (no normal).
	bool getIntersectionOfPlaneWithLine(const vector3d<T>& linePoint, const vector3d<T>& lineVect,
		vector3d<T>& outIntersection) const
	{
		const vector3d<f64> linePointf64(linePoint.X, linePoint.Y, linePoint.Z);
		const vector3d<f64> lineVectf64(lineVect.X, lineVect.Y, lineVect.Z);
		const triangle3d<f64> trianglef64(vector3d<f64>(pointA.X, pointA.Y, pointA.Z),
			vector3d<f64>(pointB.X, pointB.Y, pointB.Z), vector3d<f64>(pointC.X, pointC.Y, pointC.Z));
		const vector3d<f64> normalf64 = trianglef64.getNormal().normalize();
		const f64 t2 = normalf64.dotProduct(lineVectf64);
		if (core::isZero(t2))
			return false;
		const f64 d = trianglef64.pointA.dotProduct(normalf64);
		const f64 t = -(normalf64.dotProduct(linePointf64) - d) / t2;
		const vector3d<f64> result = linePointf64 + (lineVectf64 * t);
		outIntersection.set((T)result.X, (T)result.Y, (T)result.Z);
		return true;
	}

	//! (pointB - pointA) x (pointC - pointA), not normalised.
	vector3d<T> getNormal() const { return (pointB - pointA).crossProduct(pointC - pointA); }

	//! True when a viewer looking along lookDirection sees the front of the triangle.
	bool isFrontFacing(const vector3d<T>& lookDirection) const
	{
		const vector3d<T> n = getNormal().normalize();
		return n.dotProduct(lookDirection) <= 0.0f;
	}

	//! The triangle's plane (zero normal for a degenerate triangle).
	plane3d<T> getPlane() const { return plane3d<T>(pointA, pointB, pointC); }

	T getArea() const { return (pointB - pointA).crossProduct(pointC - pointA).getLength() * (T)0.5; }

	vector3d<T> pointA;
	vector3d<T> pointB;
	vector3d<T> pointC;

private:
	// True when p1 lies on the same side of the edge a-b as p2; on the edge line counts as same side.
	static bool isOnSameSide(const vector3d<f64>& p1, const vector3d<f64>& p2, const vector3d<f64>& a,
		const vector3d<f64>& b)
	{
		vector3d<f64> bminusa = b - a;
		vector3d<f64> cp1 = bminusa.crossProduct(p1 - a);
		vector3d<f64> cp2 = bminusa.crossProduct(p2 - a);
		f64 res = cp1.dotProduct(cp2);
		if (res < 0)
		{
			// The cross product of the normalised edge and offset is zero when p1 is on the edge line.
			vector3d<f64> cp = bminusa.normalize().crossProduct((p1 - a).normalize());
			if (core::isZero(cp.X, (f64)ROUNDING_ERROR_f32) && core::isZero(cp.Y, (f64)ROUNDING_ERROR_f32) &&
				core::isZero(cp.Z, (f64)ROUNDING_ERROR_f32))
				res = 0.0;
		}
		return res >= 0.0;
	}
};

typedef triangle3d<f32> triangle3df;

static_assert(sizeof(triangle3df) == 36, "triangle3df is three vector3df");

} // end namespace core
} // end namespace qel

#endif
