// The engine's text type: a terminated, exactly grown buffer of characters of any width,
// with ASCII-only case handling and conversions that copy element by element.
#ifndef QEL_CORE_STRING_H_INCLUDED
#define QEL_CORE_STRING_H_INCLUDED

#include "qelTypes.h"
#include "core/qelAllocator.h"
#include <cstring>
#include <charconv>
#include <type_traits>
#include <utility>

namespace qel
{
namespace core
{

//! ASCII lower-case mapping: 'A'-'Z' to 'a'-'z', every other value unchanged, whatever the locale.
template <typename T>
inline T asciiLower(T c)
{
	return (c >= static_cast<T>('A') && c <= static_cast<T>('Z')) ? static_cast<T>(c + ('a' - 'A')) : c;
}

//! Converts one character to another character type: narrowing keeps the low bits, widening
//! from char treats the byte as signed, widening from any other type zero- or sign-extends as
//! that type does.
template <typename T, typename B>
inline T convertChar(B c)
{
	if constexpr (std::is_same<B, char>::value)
		return static_cast<T>(static_cast<signed char>(c));
	else
		return static_cast<T>(c);
}

//! Restricts the text templates to character (integral) element types.
template <typename B>
using IfCharacter = typename std::enable_if<std::is_integral<B>::value, int>::type;

//! Terminated text over the character type T.
/** used counts the elements including the terminator; the buffer always exists and always ends
with a 0 element. Growth is exact. */
template <typename T, typename TAlloc = qelAllocator<T> >
class string
{
public:
	typedef T char_type;

	//! The empty string (a one-element buffer holding 0).
	string()
		: array(0), allocated(1), used(1)
	{
		array = allocator.allocate(1);
		array[0] = 0;
	}

	//! Deep copy.
	string(const string<T, TAlloc>& other)
		: array(0), allocated(0), used(0)
	{
		*this = other;
	}

	//! Takes over the other's buffer; the other becomes empty.
	string(string<T, TAlloc>&& other) noexcept
		: array(other.array), allocated(other.allocated), used(other.used)
	{
		other.array = other.allocator.allocate(1);
		other.array[0] = 0;
		other.allocated = 1;
		other.used = 1;
	}

	//! Copy from a string of another character type, converting each character.
	template <class B, class A>
	string(const string<B, A>& other)
		: array(0), allocated(0), used(0)
	{
		*this = other.c_str();
	}

	//! Copy of a terminated text of any character type; null gives the empty string.
	template <class B, IfCharacter<B> = 0>
	string(const B* const c)
		: array(0), allocated(0), used(0)
	{
		*this = c;
	}

	//! Copy of exactly length characters followed by a terminator; null gives the empty string.
	template <class B, IfCharacter<B> = 0>
	string(const B* const c, u32 length)
		: array(0), allocated(0), used(0)
	{
		if (!c)
			length = 0;
		assignRange(c, length);
	}

	//! Decimal text of an integer, with "-" for negative values.
	explicit string(s32 number) : array(0), allocated(0), used(0) { assignNumber(number); }
	explicit string(u32 number) : array(0), allocated(0), used(0) { assignNumber(number); }
	explicit string(s64 number) : array(0), allocated(0), used(0) { assignNumber(number); }
	explicit string(u64 number) : array(0), allocated(0), used(0) { assignNumber(number); }

	//! Fixed notation with six decimals, independent of the locale: 1.5 gives "1.500000".
	explicit string(f64 number)
		: array(0), allocated(0), used(0)
	{
		// the widest fixed form of a double: 309 integer digits, sign, point and six decimals
		char buf[320];
		const std::to_chars_result r = std::to_chars(buf, buf + sizeof(buf), number, std::chars_format::fixed, 6);
		assignRange(buf, static_cast<u32>(r.ptr - buf));
	}

	~string()
	{
		allocator.deallocate(array);
	}

	//! Copy: a buffer of exactly other's length is allocated only when this one is too small.
	string<T, TAlloc>& operator=(const string<T, TAlloc>& other)
	{
		if (this == &other)
			return *this;
		used = other.used;
		if (used > allocated)
		{
			allocator.deallocate(array);
			allocated = used;
			array = allocator.allocate(used);
		}
		for (u32 i = 0; i < used; ++i)
			array[i] = other.array[i];
		return *this;
	}

	//! Exchanges buffers with other.
	string<T, TAlloc>& operator=(string<T, TAlloc>&& other) noexcept
	{
		swap(*this, other);
		return *this;
	}

	//! Exchanges the buffers of two strings without allocating (sorting uses it).
	friend void swap(string<T, TAlloc>& a, string<T, TAlloc>& b) noexcept
	{
		std::swap(a.array, b.array);
		std::swap(a.allocated, b.allocated);
		std::swap(a.used, b.used);
	}

	//! Copy from a string of another character type.
	template <class B, class A>
	string<T, TAlloc>& operator=(const string<B, A>& other)
	{
		*this = other.c_str();
		return *this;
	}

	//! Copy of a terminated text; null gives the empty string. The text may point into this
	//! string's own buffer.
	template <class B, IfCharacter<B> = 0>
	string<T, TAlloc>& operator=(const B* const c)
	{
		if (!c)
		{
			if (!array)
			{
				array = allocator.allocate(1);
				allocated = 1;
			}
			used = 1;
			array[0] = 0;
			return *this;
		}
		if (static_cast<const void*>(c) == static_cast<const void*>(array))
			return *this;
		u32 len = 0;
		while (c[len])
			++len;
		assignRange(c, len);
		return *this;
	}

	//! Concatenation.
	string<T, TAlloc> operator+(const string<T, TAlloc>& other) const
	{
		string<T, TAlloc> tmp(*this);
		tmp.append(other);
		return tmp;
	}

	template <class B, IfCharacter<B> = 0>
	string<T, TAlloc> operator+(const B* const c) const
	{
		string<T, TAlloc> tmp(*this);
		tmp.append(c);
		return tmp;
	}

	//! Character access without bounds check (index <= size(), the terminator included).
	T& operator[](u32 index)
	{
		QEL_ASSERT(index < used);
		return array[index];
	}

	const T& operator[](u32 index) const
	{
		QEL_ASSERT(index < used);
		return array[index];
	}

	//! Same characters up to the first terminator of either side and the same used count.
	bool operator==(const string<T, TAlloc>& other) const
	{
		u32 i;
		for (i = 0; array[i] && other.array[i]; ++i)
			if (array[i] != other.array[i])
				return false;
		return used == other.used;
	}

	//! Same characters ending at the same place; a null text is unequal.
	bool operator==(const T* const str) const
	{
		if (!str)
			return false;
		u32 i;
		for (i = 0; array[i] && str[i]; ++i)
			if (array[i] != str[i])
				return false;
		return !array[i] && !str[i];
	}

	bool operator!=(const string<T, TAlloc>& other) const
	{
		return !(*this == other);
	}

	bool operator!=(const T* const str) const
	{
		return !(*this == str);
	}

	//! Ordering by character value; a proper prefix is the smaller.
	bool operator<(const string<T, TAlloc>& other) const
	{
		for (u32 i = 0; array[i] && other.array[i]; ++i)
			if (array[i] != other.array[i])
				return array[i] < other.array[i];
		return used < other.used;
	}

	//! Number of characters (the terminator not counted).
	u32 size() const
	{
		return used - 1;
	}

	//! True for the empty string.
	bool empty() const
	{
		return size() == 0;
	}

	//! The terminated buffer.
	const T* c_str() const
	{
		return array;
	}

	//! Capacity of the buffer in elements.
	u32 allocatedSize() const
	{
		return allocated;
	}

	//! Lower-cases every character (ASCII mapping).
	string<T, TAlloc>& toLower()
	{
		for (u32 i = 0; array[i]; ++i)
			array[i] = asciiLower(array[i]);
		return *this;
	}

	//! Like == with both sides lower-cased.
	bool equalsIgnoreCase(const string<T, TAlloc>& other) const
	{
		for (u32 i = 0; array[i] && other.array[i]; ++i)
			if (asciiLower(array[i]) != asciiLower(other.array[i]))
				return false;
		return used == other.used;
	}

	//! True when other matches this string from position on, ignoring case, and both end together.
	bool equalsAtIgnoreCase(const string<T, TAlloc>& other, s32 position = 0) const
	{
		if (position < 0 || static_cast<u32>(position) >= used)
			return false;
		u32 i;
		for (i = 0; array[position + i] && other.array[i]; ++i)
			if (asciiLower(array[position + i]) != asciiLower(other.array[i]))
				return false;
		return array[position + i] == 0 && other.array[i] == 0;
	}

	//! Like < with both sides lower-cased.
	bool lessIgnoreCase(const string<T, TAlloc>& other) const
	{
		for (u32 i = 0; array[i] && other.array[i]; ++i)
		{
			const T a = asciiLower(array[i]);
			const T b = asciiLower(other.array[i]);
			if (a != b)
				return a < b;
		}
		return used < other.used;
	}

	//! True when the first n characters agree, or both end together before n.
	bool equalsPrefix(const string<T, TAlloc>& other, u32 n) const
	{
		u32 i;
		for (i = 0; i < n && array[i] && other.array[i]; ++i)
			if (array[i] != other.array[i])
				return false;
		return i == n || used == other.used;
	}

	//! Appends one character.
	string<T, TAlloc>& append(T character)
	{
		if (used + 1 > allocated)
			reallocate(used + 1);
		++used;
		array[used - 2] = character;
		array[used - 1] = 0;
		return *this;
	}

	//! Appends at most length characters of a terminated text; null is ignored.
	/** The text may point into this string's own buffer. */
	template <class B, IfCharacter<B> = 0>
	string<T, TAlloc>& append(const B* const other, u32 length = 0xffffffff)
	{
		if (!other)
			return *this;
		u32 len = 0;
		while (len < length && other[len])
			++len;
		appendRange(other, len);
		return *this;
	}

	//! Appends the whole other string (which may be this one).
	string<T, TAlloc>& append(const string<T, TAlloc>& other)
	{
		appendRange(other.array, other.size());
		return *this;
	}

	//! Appends at most length characters of other.
	string<T, TAlloc>& append(const string<T, TAlloc>& other, u32 length)
	{
		appendRange(other.array, other.size() < length ? other.size() : length);
		return *this;
	}

	//! Grows the buffer to exactly count elements; never shrinks.
	void reserve(u32 count)
	{
		if (count <= allocated)
			return;
		reallocate(count);
	}

	//! Index of the first occurrence of c, or -1.
	s32 findFirst(T c) const
	{
		for (u32 i = 0; i < used - 1; ++i)
			if (array[i] == c)
				return static_cast<s32>(i);
		return -1;
	}

	//! Index of the first of count characters of list that occurs, or -1.
	s32 findFirstChar(const T* const list, u32 count = 1) const
	{
		if (!list || !count)
			return -1;
		for (u32 i = 0; i < used - 1; ++i)
			for (u32 j = 0; j < count; ++j)
				if (array[i] == list[j])
					return static_cast<s32>(i);
		return -1;
	}

	//! Index of the first character that is none of the count characters of list, or -1.
	s32 findFirstNotIn(const T* const list, u32 count = 1) const
	{
		if (!list || !count)
			return -1;
		for (u32 i = 0; i < used - 1; ++i)
			if (!inList(array[i], list, count))
				return static_cast<s32>(i);
		return -1;
	}

	//! Index of the last character that is none of the count characters of list, or -1.
	s32 findLastNotIn(const T* const list, u32 count = 1) const
	{
		if (!list || !count)
			return -1;
		for (s32 i = static_cast<s32>(used) - 2; i >= 0; --i)
			if (!inList(array[i], list, count))
				return i;
		return -1;
	}

	//! Index of the first occurrence of c at or after start, or -1.
	s32 findNext(T c, u32 start) const
	{
		for (u32 i = start; i < used - 1; ++i)
			if (array[i] == c)
				return static_cast<s32>(i);
		return -1;
	}

	//! Index of the last occurrence of c at or before start (negative: the last character;
	//! clamped to the text), or -1.
	s32 findLast(T c, s32 start = -1) const
	{
		if (used < 2)
			return -1;
		const s32 last = static_cast<s32>(used) - 2;
		start = (start < 0 || start > last) ? last : start;
		for (s32 i = start; i >= 0; --i)
			if (array[i] == c)
				return i;
		return -1;
	}

	//! Index of the last of count characters of list that occurs, or -1.
	s32 findLastChar(const T* const list, u32 count = 1) const
	{
		if (!list || !count)
			return -1;
		for (s32 i = static_cast<s32>(used) - 2; i >= 0; --i)
			if (inList(array[i], list, count))
				return i;
		return -1;
	}

	//! Index of the first occurrence of a non-empty text at or after start, or -1.
	template <class B, IfCharacter<B> = 0>
	s32 find(const B* const str, u32 start = 0) const
	{
		if (!str || !*str)
			return -1;
		u32 len = 0;
		while (str[len])
			++len;
		if (len > used - 1)
			return -1;
		for (u32 i = start; i + len <= used - 1; ++i)
		{
			u32 j = 0;
			while (j < len && array[i + j] == convertChar<T>(str[j]))
				++j;
			if (j == len)
				return static_cast<s32>(i);
		}
		return -1;
	}

	//! At most length characters from begin (clipped to the end), optionally lower-cased.
	string<T, TAlloc> subString(s32 begin, s32 length, bool makeLower = false) const
	{
		if (length <= 0 || begin < 0 || static_cast<u32>(begin) >= size())
			return string<T, TAlloc>();
		if (static_cast<u32>(length) > size() - static_cast<u32>(begin))
			length = static_cast<s32>(size() - static_cast<u32>(begin));
		string<T, TAlloc> o(array + begin, static_cast<u32>(length));
		if (makeLower)
			o.toLower();
		return o;
	}

	//! Appends one character, a text, a string or the text of a number.
	string<T, TAlloc>& operator+=(T c) { return append(c); }
	string<T, TAlloc>& operator+=(const T* const c) { return append(c); }
	string<T, TAlloc>& operator+=(const string<T, TAlloc>& other) { return append(other); }
	string<T, TAlloc>& operator+=(s32 i) { return append(string<T, TAlloc>(i)); }
	string<T, TAlloc>& operator+=(u32 i) { return append(string<T, TAlloc>(i)); }
	string<T, TAlloc>& operator+=(s64 i) { return append(string<T, TAlloc>(i)); }
	string<T, TAlloc>& operator+=(u64 i) { return append(string<T, TAlloc>(i)); }
	string<T, TAlloc>& operator+=(f64 i) { return append(string<T, TAlloc>(i)); }

	//! Replaces every occurrence of one character by another.
	string<T, TAlloc>& replace(T toReplace, T replaceWith)
	{
		for (u32 i = 0; i < used - 1; ++i)
			if (array[i] == toReplace)
				array[i] = replaceWith;
		return *this;
	}

	//! Removes leading and trailing blanks, tabs, line feeds and carriage returns.
	string<T, TAlloc>& trim()
	{
		static const T whitespace[] = {' ', '\t', '\n', '\r', 0};
		return trimSet(whitespace, 5);
	}

	//! Removes leading and trailing characters of the whitespace set.
	string<T, TAlloc>& trim(const string<T, TAlloc>& whitespace)
	{
		return trimSet(whitespace.c_str(), whitespace.used);
	}

	//! Removes the character at index (index < size()).
	string<T, TAlloc>& erase(u32 index)
	{
		QEL_ASSERT(index < used - 1);
		for (u32 i = index + 1; i < used; ++i)
			array[i - 1] = array[i];
		--used;
		return *this;
	}

	//! Recomputes the length from the buffer after its characters were written directly.
	string<T, TAlloc>& validate()
	{
		for (u32 i = 0; i < allocated; ++i)
		{
			if (array[i] == 0)
			{
				used = i + 1;
				return *this;
			}
		}
		if (allocated > 0)
		{
			used = allocated;
			array[used - 1] = 0;
		}
		else
			used = 0;
		return *this;
	}

	//! The last character, or 0 for the empty string.
	T lastChar() const
	{
		return used > 1 ? array[used - 2] : 0;
	}

	//! Appends the tokens between delimiters to a list or array of strings; returns their count.
	/** Consecutive delimiters never give empty tokens. With keepSeparators each token after the
	first begins with its delimiter. */
	template <class container>
	u32 split(container& ret, const T* const delimiter, u32 countDelimiters = 1,
		bool ignoreEmptyTokens = true, bool keepSeparators = false) const
	{
		if (!delimiter)
			return 0;
		const u32 oldSize = ret.size();
		u32 tokenStart = 0;
		bool lastWasSeparator = false;
		for (u32 i = 0; i < used; ++i)
		{
			bool foundSeparator = false;
			for (u32 j = 0; j < countDelimiters; ++j)
			{
				if (array[i] == delimiter[j])
				{
					if ((!ignoreEmptyTokens || i - tokenStart > 0) && !lastWasSeparator)
						ret.pushBack(string<T, TAlloc>(&array[tokenStart], i - tokenStart));
					foundSeparator = true;
					tokenStart = keepSeparators ? i : i + 1;
					break;
				}
			}
			lastWasSeparator = foundSeparator;
		}
		if (used - 1 > tokenStart)
			ret.pushBack(string<T, TAlloc>(&array[tokenStart], (used - 1) - tokenStart));
		return ret.size() - oldSize;
	}

private:
	// trims the characters of the set, whose terminator (included in count) is one of them
	string<T, TAlloc>& trimSet(const T* set, u32 count)
	{
		const s32 begin = findFirstNotIn(set, count);
		if (begin == -1)
			return (*this = "");
		const s32 end = findLastNotIn(set, count);
		return (*this = subString(begin, (end + 1) - begin));
	}

	static bool inList(T c, const T* list, u32 count)
	{
		for (u32 j = 0; j < count; ++j)
			if (list[j] == c)
				return true;
		return false;
	}

	//! Replaces the text by len converted characters; the source may lie in the own buffer,
	//! so the old buffer is released only after copying.
	template <class B, IfCharacter<B> = 0>
	void assignRange(const B* c, u32 len)
	{
		T* oldArray = array;
		if (len >= allocated)
		{
			allocated = len + 1;
			array = allocator.allocate(allocated);
		}
		for (u32 i = 0; i < len; ++i)
			array[i] = convertChar<T>(c[i]);
		array[len] = 0;
		used = len + 1;
		if (oldArray != array)
			allocator.deallocate(oldArray);
	}

	//! Appends len converted characters; the source may lie in the own buffer.
	template <class B, IfCharacter<B> = 0>
	void appendRange(const B* c, u32 len)
	{
		// A length the 32-bit counters cannot hold is refused rather than wrapped.
		if (!len || len > 0xFFFFFFFFu - used)
			return;
		T* oldArray = array;
		const u32 newUsed = used + len;
		if (len > allocated - used)
		{
			array = allocator.allocate(newUsed);
			allocated = newUsed;
			for (u32 i = 0; i < used - 1; ++i)
				array[i] = oldArray[i];
		}
		if constexpr (std::is_same<T, B>::value)
			std::memmove(array + used - 1, c, len * sizeof(T));
		else
			for (u32 i = 0; i < len; ++i)
				array[used - 1 + i] = convertChar<T>(c[i]);
		array[newUsed - 1] = 0;
		used = newUsed;
		if (oldArray != array)
			allocator.deallocate(oldArray);
	}

	//! Changes the capacity to exactly newSize; a smaller capacity cuts used without writing
	//! a terminator.
	void reallocate(u32 newSize)
	{
		T* oldArray = array;
		array = allocator.allocate(newSize);
		allocated = newSize;
		const u32 amount = used < newSize ? used : newSize;
		for (u32 i = 0; i < amount; ++i)
			array[i] = oldArray[i];
		if (allocated < used)
			used = allocated;
		allocator.deallocate(oldArray);
	}

	template <class N>
	void assignNumber(N number)
	{
		char buf[24];
		const std::to_chars_result r = std::to_chars(buf, buf + sizeof(buf), number);
		assignRange(buf, static_cast<u32>(r.ptr - buf));
	}

	T* array;
	u32 allocated;
	u32 used;
	TAlloc allocator;
};

//! 8-bit text.
typedef string<c8> stringc;
//! Wide text: wchar_t is 32-bit on Linux and 16-bit on Windows.
typedef string<wchar_t> stringw;

static_assert(sizeof(stringc) == (QEL_64BIT ? 24 : 16), "stringc crosses the C interface");

} // end namespace core

namespace io
{
//! File names are 8-bit text in this build.
typedef core::string<fschar_t> path;
} // end namespace io

} // end namespace qel

#endif
