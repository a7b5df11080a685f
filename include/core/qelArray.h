// The engine's growable array: contiguous storage through an embedded allocator, an amortised
// or exact growth rule, and a sorted flag that lets binary search sort on demand.
#ifndef QEL_CORE_ARRAY_H_INCLUDED
#define QEL_CORE_ARRAY_H_INCLUDED

#include "qelTypes.h"
#include "core/qelAllocator.h"
#include "core/qelHeapsort.h"
#include <functional>
#include <type_traits>
#include <utility>

namespace qel
{
namespace core
{

//! How an array grows when an insertion finds it full.
enum EGrowStrategy
{
	//! Exactly one more element.
	EGS_EXACT = 0,
	//! At least 5 more, doubling below 500, then a quarter more.
	EGS_AMORTISED = 1
};

//! Growable array; only the first size() slots hold constructed elements.
template <class T, typename TAlloc = qelAllocator<T> >
class array
{
public:
	//! An empty array without storage.
	array()
		: data(0), allocated(0), used(0), strategy(EGS_AMORTISED), free_when_destroyed(true), is_sorted(true)
	{
	}

	//! An empty array with storage for startCount elements.
	explicit array(u32 startCount)
		: data(0), allocated(0), used(0), strategy(EGS_AMORTISED), free_when_destroyed(true), is_sorted(true)
	{
		reallocate(startCount);
	}

	//! Deep copy.
	array(const array<T, TAlloc>& other)
		: data(0), allocated(0), used(0), strategy(EGS_AMORTISED), free_when_destroyed(true), is_sorted(true)
	{
		*this = other;
	}

	//! Takes over the other's storage; the other is left empty.
	array(array<T, TAlloc>&& other) noexcept
		: data(0), allocated(0), used(0), strategy(EGS_AMORTISED), free_when_destroyed(true), is_sorted(true)
	{
		swap(other);
	}

	//! Destroys the elements and releases owned storage.
	~array()
	{
		clear();
	}

	//! Changes the capacity to newSize (never below it when canShrink is false).
	/** Elements beyond a smaller capacity are destroyed. Adopted storage that the array does not
	own is left to its owner; the new storage is owned. */
	void reallocate(u32 newSize, bool canShrink = true)
	{
		if (allocated == newSize)
			return;
		if (!canShrink && newSize < allocated)
			return;

		T* oldData = data;
		data = allocator.allocate(newSize);
		allocated = newSize;

		const u32 end = used < newSize ? used : newSize;
		if (free_when_destroyed)
		{
			for (u32 i = 0; i < end; ++i)
				allocator.construct(&data[i], std::move(oldData[i]));
			for (u32 i = 0; i < used; ++i)
				allocator.destruct(&oldData[i]);
			allocator.deallocate(oldData);
		}
		else
		{
			for (u32 i = 0; i < end; ++i)
				allocator.construct(&data[i], oldData[i]);
			free_when_destroyed = true;
		}

		if (allocated < used)
			used = allocated;
	}

	//! Chooses the growth rule of later insertions.
	void setGrowStrategy(EGrowStrategy newStrategy = EGS_AMORTISED)
	{
		strategy = newStrategy;
	}

	//! Appends a copy of element (which may live in this array).
	void pushBack(const T& element)
	{
		insert(element, used);
	}

	//! Inserts a copy of element at the front.
	void pushFront(const T& element)
	{
		insert(element);
	}

	//! Inserts a copy of element before position index (index <= size()).
	/** The element may be one of this array's own. */
	void insert(const T& element, u32 index = 0)
	{
		QEL_ASSERT(index <= used);

		if (used + 1 > allocated)
		{
			// the element may live in the storage that is about to move
			T e(element);

			u32 newAlloc;
			switch (strategy)
			{
			case EGS_AMORTISED:
				newAlloc = used + 1 + (allocated < 5 ? 5 : (allocated < 500 ? used : used >> 2));
				break;
			default:
				newAlloc = used + 1;
				break;
			}
			reallocate(newAlloc);

			for (u32 i = used; i > index; --i)
			{
				if (i < used)
					allocator.destruct(&data[i]);
				allocator.construct(&data[i], std::move(data[i - 1]));
			}
			if (used > index)
				allocator.destruct(&data[index]);
			allocator.construct(&data[index], std::move(e));
		}
		else if (index < used)
		{
			if (ownsElement(element))
			{
				T e(element);
				shiftUp(index);
				data[index] = std::move(e);
			}
			else
			{
				shiftUp(index);
				data[index] = element;
			}
		}
		else
		{
			allocator.construct(&data[index], element);
		}

		is_sorted = false;
		++used;
	}

	//! Destroys all elements and releases owned storage; the array becomes empty and sorted.
	void clear()
	{
		if (free_when_destroyed)
		{
			for (u32 i = 0; i < used; ++i)
				allocator.destruct(&data[i]);
			allocator.deallocate(data);
		}
		data = 0;
		used = 0;
		allocated = 0;
		is_sorted = true;
		free_when_destroyed = true;
	}

	//! Adopts count constructed elements at newPointer; with freeWhenDestroyed the memory must
	//! come from this array's allocator and is released by the array.
	void setPointer(T* newPointer, u32 count, bool sorted = false, bool freeWhenDestroyed = true)
	{
		clear();
		data = newPointer;
		allocated = count;
		used = count;
		is_sorted = sorted;
		free_when_destroyed = freeWhenDestroyed;
	}

	//! Whether clearing or destroying the array releases its storage.
	void setFreeWhenDestroyed(bool f)
	{
		free_when_destroyed = f;
	}

	//! Sets the number of live elements, growing the storage to exactly usedNow if needed.
	/** Intended for plain data, whose new slots stay uninitialised. Elements with a destructor are
	default-constructed when the size grows and destroyed when it shrinks, so the array never
	holds or destroys raw memory as live objects. */
	void setUsed(u32 usedNow)
	{
		if (allocated < usedNow)
			reallocate(usedNow);
		if constexpr (!std::is_trivially_destructible<T>::value)
		{
			for (u32 i = usedNow; i < used; ++i)
				allocator.destruct(&data[i]);
			for (u32 i = used; i < usedNow; ++i)
				allocator.construct(&data[i]);
		}
		used = usedNow;
	}

	//! Deep copy: the other's capacity, strategy, sorted flag and elements.
	array<T, TAlloc>& operator=(const array<T, TAlloc>& other)
	{
		if (this == &other)
			return *this;
		strategy = other.strategy;
		clear();
		allocated = other.allocated;
		data = other.allocated ? allocator.allocate(other.allocated) : 0;
		used = other.used;
		free_when_destroyed = true;
		is_sorted = other.is_sorted;
		for (u32 i = 0; i < other.used; ++i)
			allocator.construct(&data[i], other.data[i]);
		return *this;
	}

	//! Takes over the other's storage; the other gets this array's old contents.
	array<T, TAlloc>& operator=(array<T, TAlloc>&& other) noexcept
	{
		swap(other);
		return *this;
	}

	//! Same size and pairwise equal elements.
	bool operator==(const array<T, TAlloc>& other) const
	{
		if (used != other.used)
			return false;
		for (u32 i = 0; i < used; ++i)
			if (!(data[i] == other.data[i]))
				return false;
		return true;
	}

	bool operator!=(const array<T, TAlloc>& other) const
	{
		return !(*this == other);
	}

	//! Element access without bounds check (index < size()).
	T& operator[](u32 index)
	{
		QEL_ASSERT(index < used);
		return data[index];
	}

	const T& operator[](u32 index) const
	{
		QEL_ASSERT(index < used);
		return data[index];
	}

	//! The last element (the array must not be empty).
	T& getLast()
	{
		QEL_ASSERT(used > 0);
		return data[used - 1];
	}

	const T& getLast() const
	{
		QEL_ASSERT(used > 0);
		return data[used - 1];
	}

	//! The element storage (null when nothing is allocated).
	T* pointer()
	{
		return data;
	}

	const T* pointer() const
	{
		return data;
	}

	//! Number of live elements.
	u32 size() const
	{
		return used;
	}

	//! Capacity in elements.
	u32 allocatedSize() const
	{
		return allocated;
	}

	//! True when there are no elements.
	bool empty() const
	{
		return used == 0;
	}

	//! Sorts ascending by operator< unless already known to be sorted.
	void sort()
	{
		if (!is_sorted && used > 1)
			heapsort(data, static_cast<s32>(used));
		is_sorted = true;
	}

	//! Sorts if needed, then returns the index of an element equivalent to element, or -1.
	s32 binarySearch(const T& element)
	{
		sort();
		return binarySearch(element, 0, static_cast<s32>(used) - 1);
	}

	//! Binary search when the array is known to be sorted, linear search otherwise.
	s32 binarySearch(const T& element) const
	{
		if (is_sorted)
			return binarySearch(element, 0, static_cast<s32>(used) - 1);
		return linearSearch(element);
	}

	//! Binary search within [left, right] using only operator<; -1 if not found.
	s32 binarySearch(const T& element, s32 left, s32 right) const
	{
		if (!used)
			return -1;
		if (left < 0)
			left = 0;
		if (right >= static_cast<s32>(used))
			right = static_cast<s32>(used) - 1;
		if (right < left)
			return -1;

		s32 m;
		do
		{
			m = (left + right) >> 1;
			if (element < data[m])
				right = m - 1;
			else
				left = m + 1;
		} while ((element < data[m] || data[m] < element) && left <= right);

		if (!(element < data[m]) && !(data[m] < element))
			return m;
		return -1;
	}

	//! Index of the first element equal to element (by operator==), or -1.
	s32 linearSearch(const T& element) const
	{
		for (u32 i = 0; i < used; ++i)
			if (element == data[i])
				return static_cast<s32>(i);
		return -1;
	}

	//! Index of the last element equal to element (by operator==), or -1.
	s32 linearReverseSearch(const T& element) const
	{
		for (s32 i = static_cast<s32>(used) - 1; i >= 0; --i)
			if (data[i] == element)
				return i;
		return -1;
	}

	//! Removes the element at index (index < size()).
	void erase(u32 index)
	{
		QEL_ASSERT(index < used);
		for (u32 i = index + 1; i < used; ++i)
		{
			allocator.destruct(&data[i - 1]);
			allocator.construct(&data[i - 1], std::move(data[i]));
		}
		allocator.destruct(&data[used - 1]);
		--used;
	}

	//! Removes count elements from index on (clipped to the end); nothing for a bad range.
	void erase(u32 index, s32 count)
	{
		if (index >= used || count <= 0)
			return;
		if (static_cast<u32>(count) > used - index)
			count = static_cast<s32>(used - index);
		const u32 n = static_cast<u32>(count);

		for (u32 i = index; i < index + n; ++i)
			allocator.destruct(&data[i]);
		for (u32 i = index + n; i < used; ++i)
		{
			if (i - n >= index + n) // not destroyed by the loop above
				allocator.destruct(&data[i - n]);
			allocator.construct(&data[i - n], std::move(data[i]));
			if (i >= used - n) // tail slots that nothing moves into
				allocator.destruct(&data[i]);
		}
		used -= n;
	}

	//! Declares whether the elements are in ascending order.
	void setSorted(bool sorted)
	{
		is_sorted = sorted;
	}

	//! Whether the elements are known to be in ascending order.
	bool isSorted() const
	{
		return is_sorted;
	}

	//! Exchanges contents, flags and strategy with another array.
	void swap(array<T, TAlloc>& other) noexcept
	{
		std::swap(data, other.data);
		std::swap(allocated, other.allocated);
		std::swap(used, other.used);
		std::swap(allocator, other.allocator);
		const EGrowStrategy s = strategy;
		strategy = other.strategy;
		other.strategy = s;
		const bool f = free_when_destroyed;
		free_when_destroyed = other.free_when_destroyed;
		other.free_when_destroyed = f;
		const bool so = is_sorted;
		is_sorted = other.is_sorted;
		other.is_sorted = so;
	}

	//! Range-for support over the live elements.
	T* begin() { return data; }
	T* end() { return data + used; }
	const T* begin() const { return data; }
	const T* end() const { return data + used; }

private:
	//! True when element is one of the live elements of this array.
	bool ownsElement(const T& element) const
	{
		std::less<const T*> less;
		return used && !less(&element, data) && less(&element, data + used);
	}

	//! Opens a gap at index (< used) with room for one more element at the end.
	void shiftUp(u32 index)
	{
		allocator.construct(&data[used], std::move(data[used - 1]));
		for (u32 i = used - 1; i > index; --i)
			data[i] = std::move(data[i - 1]);
	}

	T* data;
	u32 allocated;
	u32 used;
	TAlloc allocator;
	EGrowStrategy strategy : 4;
	bool free_when_destroyed : 1;
	bool is_sorted : 1;
};

} // end namespace core
} // end namespace qel

#endif
