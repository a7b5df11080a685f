// In-place heapsort used by the engine's array: ascending by operator<, no extra memory.
#ifndef QEL_CORE_HEAPSORT_H_INCLUDED
#define QEL_CORE_HEAPSORT_H_INCLUDED

#include "qelTypes.h"
#include <utility>

namespace qel
{
namespace core
{

//! Sinks node k of a heap with the 1-based bound m (valid nodes are 1 .. m - 1).
/** Indices are 1-based; base[k - 1] is node k, so no pointer before the array is formed. */
template <class T>
inline void heapsink(T* base, s32 k, s32 m)
{
	while ((k << 1) < m)
	{
		s32 j = k << 1;
		if (j + 1 < m && base[j - 1] < base[j])
			j = j + 1;
		if (base[k - 1] < base[j - 1])
		{
			using std::swap;
			swap(base[j - 1], base[k - 1]);
			k = j;
		}
		else
			return;
	}
}

//! Sorts size elements in ascending order by operator<.
template <class T>
inline void heapsort(T* array, s32 size)
{
	// build the heap, then move the largest element behind the shrinking heap
	for (s32 i = (size - 1) / 2; i >= 0; --i)
		heapsink(array, i + 1, size + 1);
	for (s32 i = size - 1; i > 0; --i)
	{
		using std::swap;
		swap(array[0], array[i]);
		heapsink(array, 1, i + 1);
	}
}

} // end namespace core
} // end namespace qel

#endif
