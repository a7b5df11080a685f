// Three-dimensional line segment: rays for picking and collision.
#ifndef QEL_CORE_LINE3D_H_INCLUDED
#define QEL_CORE_LINE3D_H_INCLUDED

#include "core/vector3d.h"

namespace qel
{
namespace core
{

template <class T>
class line3d
{
public:
	constexpr line3d() : start(0, 0, 0), end(1, 1, 1) {}
	constexpr line3d(T xa, T ya, T za, T xb, T yb, T zb) : start(xa, ya, za), end(xb, yb, zb) {}
	constexpr line3d(const vector3d<T>& nstart, const vector3d<T>& nend) : start(nstart), end(nend) {}

	line3d<T> operator+(const vector3d<T>& point) const { return line3d<T>(start + point, end + point); }
	line3d<T>& operator+=(const vector3d<T>& point)
	{
		start += point;
		end += point;
		return *this;
	}
	line3d<T> operator-(const vector3d<T>& point) const { return line3d<T>(start - point, end - point); }
	line3d<T>& operator-=(const vector3d<T>& point)
	{
		start -= point;
		end -= point;
		return *this;
	}

	//! Same start and end, or the same points swapped.
	bool operator==(const line3d<T>& other) const
	{
		return (start == other.start && end == other.end) || (end == other.start && start == other.end);
	}
	bool operator!=(const line3d<T>& other) const { return !(*this == other); }

	void setLine(const T& xa, const T& ya, const T& za, const T& xb, const T& yb, const T& zb)
	{
		start.set(xa, ya, za);
		end.set(xb, yb, zb);
	}
	void setLine(const vector3d<T>& nstart, const vector3d<T>& nend)
	{
		start = nstart;
		end = nend;
	}

	T getLength() const { return start.getDistanceFrom(end); }
	T getLengthSQ() const { return start.getDistanceFromSQ(end); }
	vector3d<T> getMiddle() const { return (start + end) / (T)2; }
	//! end - start.
	vector3d<T> getVector() const { return end - start; }

	//! True when the point (known to be on the line) lies between start and end.
	bool isPointBetweenStartAndEnd(const vector3d<T>& point) const { return point.isBetweenPoints(start, end); }

	//! Point of the segment closest to point.
	vector3d<T> getClosestPoint(const vector3d<T>& point) const
	{
		vector3d<T> c = point - start;
		vector3d<T> v = end - start;
		const T d = v.getLength();
		if (d == 0)
			return start;
		v /= d;
		const T t = v.dotProduct(c);
		if (t < (T)0.0)
			return start;
		if (t > d)
			return end;
		v *= t;
		return start + v;
	}

	//! Distance along the line to its first intersection with the sphere; false when it misses.
	bool getIntersectionWithSphere(const vector3d<T>& sorigin, T sradius, f64& outdistance) const
	{
		const vector3d<T> q = sorigin - start;
		const T c = q.getLength();
		vector3d<T> dir = getVector();
		dir.normalize();
		const T v = q.dotProduct(dir);
		const T d = sradius * sradius - (c * c - v * v);
		if (d < 0.0)
			return false;
		outdistance = v - std::sqrt(f64(d));
		return true;
	}

	vector3d<T> start;
	vector3d<T> end;
};

typedef line3d<f32> line3df;

static_assert(sizeof(line3df) == 24, "line3df is two vector3df");

} // end namespace core
} // end namespace qel

#endif
