// Helpers shared by the generated wrappers and the hand-written exports: bit copies between the
// header's plain-C records and the engine's, and the checks behind the handle conversions.
#ifndef QEL_CAPI_CONVERT_H_INCLUDED
#define QEL_CAPI_CONVERT_H_INCLUDED

#include "core/qelArray.h"

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace qel::capi
{

//! Copies a record into its twin of the same layout (a C copy into the engine's or back).
template <class To, class From>
To bitCopy(const From& from)
{
	static_assert(sizeof(To) == sizeof(From), "records of different sizes");
	static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
		"only plain records cross the interface by value");
	To to;
	std::memcpy(static_cast<void*>(&to), &from, sizeof(To));
	return to;
}

//! Lets an engine array use count host records at data without owning them (NULL or a count of
//! 0 leaves it empty). The host's records keep their layout twin's size; the array is not sorted.
template <class T, class C>
void borrow(core::array<T>& array, const C* data, u32 count)
{
	static_assert(sizeof(T) == sizeof(C), "records of different sizes");
	if (data && count)
		array.setPointer(const_cast<T*>(reinterpret_cast<const T*>(data)), count, false, false);
}

template <class Base, class Derived, class = void>
struct NonVirtualBase : std::false_type
{
};

// A static_cast from a base pointer down to the derived type compiles only for a base that is
// not virtual (and not ambiguous).
template <class Base, class Derived>
struct NonVirtualBase<Base, Derived, std::void_t<decltype(static_cast<Derived*>(std::declval<Base*>()))>>
	: std::is_base_of<Base, Derived>
{
};

//! True when Base is an unambiguous, non-virtual base of Derived.
template <class Base, class Derived>
constexpr bool isNonVirtualBase()
{
	return NonVirtualBase<Base, Derived>::value;
}

//! Offset of the Base subobject inside a Derived object. A non-virtual base lies at a fixed
//! offset, so a suitably aligned address stands in for an object.
template <class Base, class Derived>
std::ptrdiff_t baseOffset()
{
	static_assert(isNonVirtualBase<Base, Derived>(), "a virtual base has no fixed offset");
	alignas(Derived) static unsigned char storage[sizeof(Derived)];
	Derived* derived = reinterpret_cast<Derived*>(storage);
	return reinterpret_cast<unsigned char*>(static_cast<Base*>(derived)) - storage;
}

//! The conversion a compiler makes from a real Derived object to its Base subobject.
template <class Base, class Derived>
void* toBase(void* derived)
{
	return static_cast<Base*>(static_cast<Derived*>(derived));
}

template <class T, class = void>
struct Complete : std::false_type
{
};

template <class T>
struct Complete<T, std::void_t<decltype(sizeof(T))>> : std::true_type
{
};

//! True when Base is a non-virtual base of Derived (both complete where this is asked): a
//! base family the table of Derived's family has to declare.
template <class Base, class Derived>
constexpr bool isUndeclaredBase()
{
	if constexpr (Complete<Base>::value && Complete<Derived>::value)
		return isNonVirtualBase<Base, Derived>();
	else
		return false;
}

//! One handle conversion of the header: a derived family used through one of its bases.
struct BaseOffset
{
	const char* derived;
	const char* base;
	std::ptrdiff_t (*offset)();
	void* (*convert)(void* derived); //!< the conversion applied to a real object
};

//! Every conversion of the header, ended by an entry of nulls (generated from the tables).
extern const BaseOffset baseOffsets[];

} // end namespace qel::capi

#endif
