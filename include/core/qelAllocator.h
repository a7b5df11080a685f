// The allocator embedded by value in strings, arrays and lists. Its two virtual hooks keep
// allocation and release in the module that created the container.
#ifndef QEL_CORE_ALLOCATOR_H_INCLUDED
#define QEL_CORE_ALLOCATOR_H_INCLUDED

#include "qelTypes.h"
#include <new>
#include <utility>

namespace qel
{
namespace core
{

//! Raw storage and in-place construction for elements of type T.
template <typename T>
class qelAllocator
{
public:
	virtual ~qelAllocator()
	{
	}

	//! Raw storage for cnt elements (not constructed).
	T* allocate(size_t cnt)
	{
		return static_cast<T*>(internalNew(cnt * sizeof(T)));
	}

	//! Releases storage obtained from allocate.
	void deallocate(T* ptr)
	{
		internalDelete(ptr);
	}

	//! Constructs one element in place from the given arguments (a value copies or moves it).
	template <typename... Args>
	void construct(T* ptr, Args&&... args)
	{
		new (static_cast<void*>(ptr)) T(std::forward<Args>(args)...);
	}

	//! Runs the destructor of one element.
	void destruct(T* ptr)
	{
		ptr->~T();
	}

protected:
	//! Obtains raw memory with the global allocation operator.
	virtual void* internalNew(size_t cnt)
	{
		return operator new(cnt);
	}

	//! Returns memory with the global release operator.
	virtual void internalDelete(void* ptr)
	{
		operator delete(ptr);
	}
};

} // end namespace core
} // end namespace qel

#endif
