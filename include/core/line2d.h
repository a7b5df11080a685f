// Two-dimensional line segment between a start and an end point.
#ifndef QEL_CORE_LINE2D_H_INCLUDED
#define QEL_CORE_LINE2D_H_INCLUDED

#include "core/vector2d.h"

namespace qel
{
namespace core
{

template <class T>
class line2d
{
public:
	constexpr line2d() : start(0, 0), end(1, 1) {}
	constexpr line2d(T xa, T ya, T xb, T yb) : start(xa, ya), end(xb, yb) {}
	constexpr line2d(const vector2d<T>& nstart, const vector2d<T>& nend) : start(nstart), end(nend) {}

	line2d<T> operator+(const vector2d<T>& point) const { return line2d<T>(start + point, end + point); }
	line2d<T>& operator+=(const vector2d<T>& point)
	{
		start += point;
		end += point;
		return *this;
	}
	line2d<T> operator-(const vector2d<T>& point) const { return line2d<T>(start - point, end - point); }
	line2d<T>& operator-=(const vector2d<T>& point)
	{
		start -= point;
		end -= point;
		return *this;
	}

	//! Same start and end, or the same points swapped.
	bool operator==(const line2d<T>& other) const
	{
		return (start == other.start && end == other.end) || (end == other.start && start == other.end);
	}
	bool operator!=(const line2d<T>& other) const { return !(*this == other); }

	void setLine(const T& xa, const T& ya, const T& xb, const T& yb)
	{
		start.set(xa, ya);
		end.set(xb, yb);
	}
	void setLine(const vector2d<T>& nstart, const vector2d<T>& nend)
	{
		start = nstart;
		end = nend;
	}

	T getLength() const { return start.getDistanceFrom(end); }
	T getLengthSQ() const { return start.getDistanceFromSQ(end); }
	vector2d<T> getMiddle() const { return (start + end) / (T)2; }
	//! end - start.
	vector2d<T> getVector() const { return end - start; }
	//! Direction normalised (zero for a zero-length line).
	vector2d<f64> getUnitVector() const
	{
		vector2d<f64> v(f64(end.X) - start.X, f64(end.Y) - start.Y);
		return v.normalize();
	}

	//! Angle in degrees between this line and another one (0 when either has zero length).
	f64 getAngleWith(const line2d<T>& l) const
	{
		const vector2d<f64> a(f64(end.X) - start.X, f64(end.Y) - start.Y);
		const vector2d<f64> b(f64(l.end.X) - l.start.X, f64(l.end.Y) - l.start.Y);
		return a.getAngleWith(b);
	}

	//! Which side of the line the point lies: positive left, negative right, 0 on the line.
	T getPointOrientation(const vector2d<T>& point) const
	{
		return (end.X - start.X) * (point.Y - start.Y) - (point.X - start.X) * (end.Y - start.Y);
	}

	//! True when the point is on the line and between start and end (end points included).
	bool isPointOnLine(const vector2d<T>& point) const
	{
		return isZero(getPointOrientation(point)) && point.isBetweenPoints(start, end);
	}

	//! Point of the line (segment) closest to point.
	vector2d<T> getClosestPoint(const vector2d<T>& point, bool checkOnlySegments = true) const
	{
		const f64 cx = f64(point.X) - start.X;
		const f64 cy = f64(point.Y) - start.Y;
		const f64 vx = f64(end.X) - start.X;
		const f64 vy = f64(end.Y) - start.Y;
		const f64 d = vx * vx + vy * vy;
		if (d == 0.0)
			return start;
		f64 t = (vx * cx + vy * cy) / d;
		if (checkOnlySegments)
			t = core::clamp(t, 0.0, 1.0);
		return vector2d<T>((T)(start.X + vx * t), (T)(start.Y + vy * t));
	}

	//! Intersection point of two lines (segments when checkOnlySegments). Parallel lines never meet;
	//! collinear ones meet at the middle of their overlap (or at this start for infinite lines).
	bool intersectWith(const line2d<T>& l, vector2d<T>& out, bool checkOnlySegments = true) const
	{
		const f64 ax = start.X, ay = start.Y, bx = end.X, by = end.Y;
		const f64 cx = l.start.X, cy = l.start.Y, dx = l.end.X, dy = l.end.Y;
		const f64 denom = (dy - cy) * (bx - ax) - (dx - cx) * (by - ay);
		const f64 numA = (dx - cx) * (ay - cy) - (dy - cy) * (ax - cx);
		const f64 numB = (bx - ax) * (ay - cy) - (by - ay) * (ax - cx);
		if (denom == 0.0)
		{
			// A zero-length segment meets the other line only where it lies on it.
			const bool thisIsPoint = ax == bx && ay == by;
			if (thisIsPoint || (cx == dx && cy == dy))
			{
				if (thisIsPoint ? !l.touches(ax, ay, checkOnlySegments) : !touches(cx, cy, checkOnlySegments))
					return false;
				out = thisIsPoint ? start : l.start;
				return true;
			}
			if (numA != 0.0 || numB != 0.0)
				return false; // parallel, apart
			if (!checkOnlySegments)
			{
				out = start;
				return true;
			}
			// Collinear segments: compare them along this line's longer axis, take the middle of the overlap.
			const bool useX = std::fabs(bx - ax) >= std::fabs(by - ay);
			const f64 a0 = useX ? ax : ay, a1 = useX ? bx : by;
			const f64 c0 = useX ? cx : cy, c1 = useX ? dx : dy;
			const f64 lo = core::max_(core::min_(a0, a1), core::min_(c0, c1));
			const f64 hi = core::min_(core::max_(a0, a1), core::max_(c0, c1));
			if (lo > hi)
				return false;
			const f64 t = ((lo + hi) * 0.5 - a0) / (a1 - a0);
			out.set((T)(ax + (bx - ax) * t), (T)(ay + (by - ay) * t));
			return true;
		}
		const f64 ua = numA / denom;
		const f64 ub = numB / denom;
		if (checkOnlySegments && (ua < 0.0 || ua > 1.0 || ub < 0.0 || ub > 1.0))
			return false;
		out.set((T)(ax + ua * (bx - ax)), (T)(ay + ua * (by - ay)));
		return true;
	}

	vector2d<T> start;
	vector2d<T> end;

private:
	// True when (px, py) lies on this line (and within the segment when onlySegment).
	bool touches(f64 px, f64 py, bool onlySegment) const
	{
		const f64 vx = f64(end.X) - start.X, vy = f64(end.Y) - start.Y;
		const f64 wx = px - start.X, wy = py - start.Y;
		if (vx == 0.0 && vy == 0.0)
			return wx == 0.0 && wy == 0.0;
		if (!core::isZero(vx * wy - wx * vy))
			return false;
		const f64 t = (vx * wx + vy * wy) / (vx * vx + vy * vy);
		return !onlySegment || (t >= 0.0 && t <= 1.0);
	}
};

typedef line2d<f32> line2df;
typedef line2d<s32> line2di;

static_assert(sizeof(line2df) == 16, "line2df is two vector2df");

} // end namespace core
} // end namespace qel

#endif
