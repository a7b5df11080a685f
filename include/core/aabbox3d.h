// Axis-aligned bounding box: bounds of meshes and nodes, culling and picking.
#ifndef QEL_CORE_AABBOX3D_H_INCLUDED
#define QEL_CORE_AABBOX3D_H_INCLUDED

#include "core/line3d.h"
#include "core/plane3d.h"

namespace qel
{
namespace core
{

template <class T>
class aabbox3d
{
public:
	//! The box (-1, -1, -1)-(1, 1, 1).
	constexpr aabbox3d() : MinEdge(-1, -1, -1), MaxEdge(1, 1, 1) {}
	constexpr aabbox3d(const vector3d<T>& min, const vector3d<T>& max) : MinEdge(min), MaxEdge(max) {}
	//! The box holding the single point init.
	constexpr aabbox3d(const vector3d<T>& init) : MinEdge(init), MaxEdge(init) {}
	constexpr aabbox3d(T minx, T miny, T minz, T maxx, T maxy, T maxz)
		: MinEdge(minx, miny, minz), MaxEdge(maxx, maxy, maxz) {}

	//! Both corners equal within the default tolerance.
	bool operator==(const aabbox3d<T>& other) const { return MinEdge == other.MinEdge && other.MaxEdge == MaxEdge; }
	bool operator!=(const aabbox3d<T>& other) const { return !(*this == other); }

	//! Shrinks the box to the single point.
	void reset(T x, T y, T z)
	{
		MaxEdge.set(x, y, z);
		MinEdge = MaxEdge;
	}
	void reset(const aabbox3d<T>& initValue) { *this = initValue; }
	void reset(const vector3d<T>& initValue)
	{
		MaxEdge = initValue;
		MinEdge = initValue;
	}

	//! Grows the box to contain the point.
	void addInternalPoint(const vector3d<T>& p) { addInternalPoint(p.X, p.Y, p.Z); }
	void addInternalPoint(T x, T y, T z)
	{
		if (x > MaxEdge.X)
			MaxEdge.X = x;
		if (y > MaxEdge.Y)
			MaxEdge.Y = y;
		if (z > MaxEdge.Z)
			MaxEdge.Z = z;
		if (x < MinEdge.X)
			MinEdge.X = x;
		if (y < MinEdge.Y)
			MinEdge.Y = y;
		if (z < MinEdge.Z)
			MinEdge.Z = z;
	}
	//! Grows the box to contain b (its MaxEdge, then its MinEdge).
	void addInternalBox(const aabbox3d<T>& b)
	{
		addInternalPoint(b.MaxEdge);
		addInternalPoint(b.MinEdge);
	}

	vector3d<T> getCenter() const { return (MinEdge + MaxEdge) / 2; }
	vector3d<T> getExtent() const { return MaxEdge - MinEdge; }
	//! Half the diagonal: radius of the sphere through the corners.
	T getRadius() const { return getExtent().getLength() / 2; }
	T getVolume() const
	{
		const vector3d<T> e = getExtent();
		return e.X * e.Y * e.Z;
	}
	//! Surface area.
	T getArea() const
	{
		const vector3d<T> e = getExtent();
		return 2 * (e.X * e.Y + e.X * e.Z + e.Y * e.Z);
	}

	//! True when MinEdge equals MaxEdge within ROUNDING_ERROR_f32.
	bool isEmpty() const { return MinEdge.equals(MaxEdge); }

	//! The eight corners; 0 is MinEdge, 7 is MaxEdge.
	void getEdges(vector3d<T>* edges) const
	{
		const vector3d<T> middle = getCenter();
		const vector3d<T> diag = middle - MaxEdge;
		edges[0].set(middle.X + diag.X, middle.Y + diag.Y, middle.Z + diag.Z);
		edges[1].set(middle.X + diag.X, middle.Y - diag.Y, middle.Z + diag.Z);
		edges[2].set(middle.X + diag.X, middle.Y + diag.Y, middle.Z - diag.Z);
		edges[3].set(middle.X + diag.X, middle.Y - diag.Y, middle.Z - diag.Z);
		edges[4].set(middle.X - diag.X, middle.Y + diag.Y, middle.Z + diag.Z);
		edges[5].set(middle.X - diag.X, middle.Y - diag.Y, middle.Z + diag.Z);
		edges[6].set(middle.X - diag.X, middle.Y + diag.Y, middle.Z - diag.Z);
		edges[7].set(middle.X - diag.X, middle.Y - diag.Y, middle.Z - diag.Z);
	}

	//! Swaps corner components so that MinEdge is the smaller on every axis.
	void repair()
	{
		for (u32 i = 0; i < 3; ++i)
		{
			if (MinEdge[i] > MaxEdge[i])
			{
				const T t = MinEdge[i];
				MinEdge[i] = MaxEdge[i];
				MaxEdge[i] = t;
			}
		}
	}

	//! MinEdge and MaxEdge interpolated: this * d + other * (1 - d).
	aabbox3d<T> getInterpolated(const aabbox3d<T>& other, f32 d) const
	{
		const f32 inv = 1.0f - d;
		return aabbox3d<T>((other.MinEdge * inv) + (MinEdge * d), (other.MaxEdge * inv) + (MaxEdge * d));
	}

	//! Inside or on a face.
	bool isPointInside(const vector3d<T>& p) const
	{
		return p.X >= MinEdge.X && p.X <= MaxEdge.X && p.Y >= MinEdge.Y && p.Y <= MaxEdge.Y && p.Z >= MinEdge.Z &&
			p.Z <= MaxEdge.Z;
	}
	//! Strictly inside.
	bool isPointTotalInside(const vector3d<T>& p) const
	{
		return p.X > MinEdge.X && p.X < MaxEdge.X && p.Y > MinEdge.Y && p.Y < MaxEdge.Y && p.Z > MinEdge.Z &&
			p.Z < MaxEdge.Z;
	}

	//! True when this box lies within other (faces may touch).
	bool isFullInside(const aabbox3d<T>& other) const
	{
		return MinEdge.X >= other.MinEdge.X && MinEdge.Y >= other.MinEdge.Y && MinEdge.Z >= other.MinEdge.Z &&
			MaxEdge.X <= other.MaxEdge.X && MaxEdge.Y <= other.MaxEdge.Y && MaxEdge.Z <= other.MaxEdge.Z;
	}

	//! True when the boxes overlap or touch.
	bool intersectsWithBox(const aabbox3d<T>& other) const
	{
		return MinEdge.X <= other.MaxEdge.X && MinEdge.Y <= other.MaxEdge.Y && MinEdge.Z <= other.MaxEdge.Z &&
			MaxEdge.X >= other.MinEdge.X && MaxEdge.Y >= other.MinEdge.Y && MaxEdge.Z >= other.MinEdge.Z;
	}

	//! True when the segment touches the box.
	bool intersectsWithLine(const line3d<T>& line) const
	{
		return intersectsWithLine(line.getMiddle(), line.getVector().normalize(), (T)(line.getLength() * 0.5));
	}

	//! Separating-axis test against the segment linemiddle +- linevect * halflength (linevect normalised).
	bool intersectsWithLine(const vector3d<T>& linemiddle, const vector3d<T>& linevect, T halflength) const
	{
		const vector3d<T> e = getExtent() * (T)0.5;
		const vector3d<T> t = getCenter() - linemiddle;
		if ((std::fabs(t.X) > e.X + halflength * std::fabs(linevect.X)) ||
			(std::fabs(t.Y) > e.Y + halflength * std::fabs(linevect.Y)) ||
			(std::fabs(t.Z) > e.Z + halflength * std::fabs(linevect.Z)))
			return false;
		T r = e.Y * (T)std::fabs(linevect.Z) + e.Z * (T)std::fabs(linevect.Y);
		if (std::fabs(t.Y * linevect.Z - t.Z * linevect.Y) > r)
			return false;
		r = e.X * (T)std::fabs(linevect.Z) + e.Z * (T)std::fabs(linevect.X);
		if (std::fabs(t.Z * linevect.X - t.X * linevect.Z) > r)
			return false;
		r = e.X * (T)std::fabs(linevect.Y) + e.Y * (T)std::fabs(linevect.X);
		if (std::fabs(t.X * linevect.Y - t.Y * linevect.X) > r)
			return false;
		return true;
	}

	//! FRONT when the whole box is in front of the plane, BACK when behind, CLIPPED when it spans it.
	EIntersectionRelation3D classifyPlaneRelation(const plane3d<T>& plane) const
	{
		vector3d<T> nearPoint(MaxEdge);
		vector3d<T> farPoint(MinEdge);
		for (u32 i = 0; i < 3; ++i)
		{
			if (plane.Normal[i] > (T)0)
			{
				nearPoint[i] = MinEdge[i];
				farPoint[i] = MaxEdge[i];
			}
		}
		if (plane.Normal.dotProduct(nearPoint) + plane.D > (T)0)
			return ISREL3D_FRONT;
		if (plane.Normal.dotProduct(farPoint) + plane.D > (T)0)
			return ISREL3D_CLIPPED;
		return ISREL3D_BACK;
	}

	vector3d<T> MinEdge;
	vector3d<T> MaxEdge;
};

typedef aabbox3d<f32> aabbox3df;

static_assert(sizeof(aabbox3df) == 24, "aabbox3df is two vector3df");

} // end namespace core
} // end namespace qel

#endif
