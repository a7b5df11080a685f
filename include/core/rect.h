// Axis-aligned rectangle given by its upper-left and lower-right corners (screen and GUI space).
#ifndef QEL_CORE_RECT_H_INCLUDED
#define QEL_CORE_RECT_H_INCLUDED

#include "core/qelMath.h"
#include "core/dimension2d.h"
#include "core/vector2d.h"

namespace qel
{
namespace core
{

template <class T>
class rect
{
public:
	constexpr rect() : UpperLeftCorner(0, 0), LowerRightCorner(0, 0) {}
	constexpr rect(T x, T y, T x2, T y2) : UpperLeftCorner(x, y), LowerRightCorner(x2, y2) {}
	constexpr rect(const vector2d<T>& upperLeft, const vector2d<T>& lowerRight)
		: UpperLeftCorner(upperLeft), LowerRightCorner(lowerRight) {}
	//! Rectangle at pos with the given size.
	template <class U>
	rect(const vector2d<T>& pos, const dimension2d<U>& size)
		: UpperLeftCorner(pos), LowerRightCorner(pos.X + (T)size.Width, pos.Y + (T)size.Height) {}
	//! Rectangle at the origin with the given size.
	template <class U>
	explicit rect(const dimension2d<U>& size) : UpperLeftCorner(0, 0), LowerRightCorner((T)size.Width, (T)size.Height) {}

	//! Moved by pos.
	rect<T> operator+(const vector2d<T>& pos) const
	{
		rect<T> ret(*this);
		return ret += pos;
	}
	rect<T>& operator+=(const vector2d<T>& pos)
	{
		UpperLeftCorner += pos;
		LowerRightCorner += pos;
		return *this;
	}
	rect<T> operator-(const vector2d<T>& pos) const
	{
		rect<T> ret(*this);
		return ret -= pos;
	}
	rect<T>& operator-=(const vector2d<T>& pos)
	{
		UpperLeftCorner -= pos;
		LowerRightCorner -= pos;
		return *this;
	}

	//! All four coordinates equal.
	bool operator==(const rect<T>& other) const
	{
		return UpperLeftCorner == other.UpperLeftCorner && LowerRightCorner == other.LowerRightCorner;
	}
	bool operator!=(const rect<T>& other) const { return !(*this == other); }
	//! Compares by area.
	bool operator<(const rect<T>& other) const { return getArea() < other.getArea(); }

	//! Width times height.
	T getArea() const { return getWidth() * getHeight(); }

	//! True when p lies inside or on the edges.
	bool isPointInside(const vector2d<T>& pos) const
	{
		return UpperLeftCorner.X <= pos.X && UpperLeftCorner.Y <= pos.Y &&
			LowerRightCorner.X >= pos.X && LowerRightCorner.Y >= pos.Y;
	}

	//! True when the two rectangles overlap; touching edges do not count.
	bool isRectCollided(const rect<T>& other) const
	{
		return other.UpperLeftCorner.Y < LowerRightCorner.Y && UpperLeftCorner.Y < other.LowerRightCorner.Y &&
			other.UpperLeftCorner.X < LowerRightCorner.X && UpperLeftCorner.X < other.LowerRightCorner.X;
	}

	//! Cuts this rectangle down to its overlap with other; no overlap leaves a zero-size rectangle.
	void clipAgainst(const rect<T>& other)
	{
		if (other.LowerRightCorner.X < LowerRightCorner.X)
			LowerRightCorner.X = other.LowerRightCorner.X;
		if (other.LowerRightCorner.Y < LowerRightCorner.Y)
			LowerRightCorner.Y = other.LowerRightCorner.Y;
		if (other.UpperLeftCorner.X > UpperLeftCorner.X)
			UpperLeftCorner.X = other.UpperLeftCorner.X;
		if (other.UpperLeftCorner.Y > UpperLeftCorner.Y)
			UpperLeftCorner.Y = other.UpperLeftCorner.Y;
		if (UpperLeftCorner.Y > LowerRightCorner.Y)
			UpperLeftCorner.Y = LowerRightCorner.Y;
		if (UpperLeftCorner.X > LowerRightCorner.X)
			UpperLeftCorner.X = LowerRightCorner.X;
	}

	//! Moves this rectangle (keeping its size) to lie inside other; false if it does not fit.
	bool constrainTo(const rect<T>& other)
	{
		if (other.getWidth() < getWidth() || other.getHeight() < getHeight())
			return false;
		T diff = other.LowerRightCorner.X - LowerRightCorner.X;
		if (diff < 0)
		{
			LowerRightCorner.X += diff;
			UpperLeftCorner.X += diff;
		}
		diff = other.LowerRightCorner.Y - LowerRightCorner.Y;
		if (diff < 0)
		{
			LowerRightCorner.Y += diff;
			UpperLeftCorner.Y += diff;
		}
		diff = UpperLeftCorner.X - other.UpperLeftCorner.X;
		if (diff < 0)
		{
			UpperLeftCorner.X -= diff;
			LowerRightCorner.X -= diff;
		}
		diff = UpperLeftCorner.Y - other.UpperLeftCorner.Y;
		if (diff < 0)
		{
			UpperLeftCorner.Y -= diff;
			LowerRightCorner.Y -= diff;
		}
		return true;
	}

	T getWidth() const { return LowerRightCorner.X - UpperLeftCorner.X; }
	T getHeight() const { return LowerRightCorner.Y - UpperLeftCorner.Y; }

	//! Swaps corner coordinates so that the upper-left corner is the smaller one.
	void repair()
	{
		if (LowerRightCorner.X < UpperLeftCorner.X)
		{
			const T t = LowerRightCorner.X;
			LowerRightCorner.X = UpperLeftCorner.X;
			UpperLeftCorner.X = t;
		}
		if (LowerRightCorner.Y < UpperLeftCorner.Y)
		{
			const T t = LowerRightCorner.Y;
			LowerRightCorner.Y = UpperLeftCorner.Y;
			UpperLeftCorner.Y = t;
		}
	}

	//! True when the lower-right corner is not above or left of the upper-left one.
	bool isValid() const
	{
		return LowerRightCorner.X >= UpperLeftCorner.X && LowerRightCorner.Y >= UpperLeftCorner.Y;
	}

	//! Centre point (integer division for integer rectangles).
	vector2d<T> getCenter() const
	{
		return vector2d<T>((UpperLeftCorner.X + LowerRightCorner.X) / 2, (UpperLeftCorner.Y + LowerRightCorner.Y) / 2);
	}

	dimension2d<T> getSize() const { return dimension2d<T>(getWidth(), getHeight()); }

	//! Grows the rectangle so that it contains p.
	void addInternalPoint(const vector2d<T>& p) { addInternalPoint(p.X, p.Y); }
	void addInternalPoint(T x, T y)
	{
		if (x > LowerRightCorner.X)
			LowerRightCorner.X = x;
		if (y > LowerRightCorner.Y)
			LowerRightCorner.Y = y;
		if (x < UpperLeftCorner.X)
			UpperLeftCorner.X = x;
		if (y < UpperLeftCorner.Y)
			UpperLeftCorner.Y = y;
	}

	vector2d<T> UpperLeftCorner;
	vector2d<T> LowerRightCorner;
};

typedef rect<f32> rectf;
typedef rect<s32> recti;

static_assert(sizeof(recti) == 16 && sizeof(rectf) == 16, "rect is four 32-bit fields");

} // end namespace core
} // end namespace qel

#endif
