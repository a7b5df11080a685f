// Probe arguments for the mapping tests of the C interface. A generated probe call
// (qelvanta-c-calls.h) passes arg<T>(i) as its i-th argument after the handle; a recording engine
// object turns each argument it receives back into a token naming the position it came from, so
// the recorded line shows swapped arguments, a wrong overload or a lost argument.
//
// Tokens: i<n> signed, u<n> unsigned (and colours), f<n> float, l<n> long, b<0|1> boolean (alternating with
// the position), s<n>/w<n> texts, r<n> records and pointers (by address or by content), e<v>
// enumeration value v. A family's test names, for each export, the engine operation and the
// tokens it expects; expectedTokens() gives the plain forwarding case.
#ifndef QEL_TESTS_CAPI_PROBE_H_INCLUDED
#define QEL_TESTS_CAPI_PROBE_H_INCLUDED

#include "qelvanta-c-calls.h"
#include "core/qelArray.h"
#include "core/qelString.h"
#include "video/SColor.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace qel::capi::probe
{

constexpr int PoolSlots = 16;
constexpr int SlotBytes = 512;

//! Memory behind every pointer argument: slot n is filled with the 32-bit words
//! 0x40000000 + n * 256 + k (valid floats and integers alike), so a record read from it, or
//! copied out of it, still names its slot.
struct Pool
{
	alignas(16) unsigned char slots[PoolSlots][SlotBytes];
	Pool() { reset(); }
	void reset()
	{
		for (int n = 0; n < PoolSlots; ++n)
			for (int k = 0; k < SlotBytes / 4; ++k)
			{
				const std::uint32_t word = 0x40000000u + std::uint32_t(n) * 256u + std::uint32_t(k);
				std::memcpy(slots[n] + 4 * k, &word, 4);
			}
	}
};

inline Pool& pool()
{
	static Pool instance;
	return instance;
}

//! The slot a pointer lies in, or -1.
inline int slotOf(const void* p)
{
	const unsigned char* c = static_cast<const unsigned char*>(p);
	const unsigned char* base = &pool().slots[0][0];
	if (c < base || c >= base + sizeof(pool().slots))
		return -1;
	return int((c - base) / SlotBytes);
}

//! The slot whose first word a record copied out of the pool starts with, or -1.
inline int slotOfContent(const void* p)
{
	std::uint32_t word;
	std::memcpy(&word, p, 4);
	if (word < 0x40000000u || (word & 0xFFu) != 0)
		return -1;
	const std::uint32_t n = (word - 0x40000000u) >> 8;
	return n < PoolSlots ? int(n) : -1;
}

inline std::string tokenOfRecord(const void* p)
{
	if (!p)
		return "null";
	int n = slotOf(p);
	if (n < 0)
		n = slotOfContent(p);
	return n < 0 ? "r?" : "r" + std::to_string(n);
}

// --- tokens of what the engine received -----------------------------------------------------
inline std::string token(bool v) { return v ? "b1" : "b0"; }
inline std::string token(qel::s32 v) { return "i" + std::to_string(-v - 1000); }
inline std::string token(qel::u32 v) { return "u" + std::to_string(qel::s64(v) - 2000); }
inline std::string token(qel::f32 v) { return "f" + std::to_string(int(v - 3000.5f)); }
inline std::string token(long v) { return "l" + std::to_string(v - 5000); }
inline std::string token(video::SColor v) { return token(v.color); }
inline std::string token(const char* v) { return v ? std::string(v) : "null"; }
inline std::string token(const wchar_t* v)
{
	std::string out;
	for (; v && *v; ++v)
		out += char(*v);
	return v ? out : "null";
}
inline std::string token(const core::stringc& v) { return v.c_str(); }
inline std::string token(const core::stringw& v) { return token(v.c_str()); }
template <class T>
std::string token(const T* v)
{
	return tokenOfRecord(v);
}
//! An engine array wrapping a host array: where it points and how many elements it holds.
template <class T>
std::string token(const core::array<T>& v)
{
	return tokenOfRecord(v.pointer()) + "#" + token(v.size());
}
template <class T, class = std::enable_if_t<std::is_enum_v<T>>>
std::string token(T v, int = 0)
{
	return "e" + std::to_string(static_cast<long long>(v));
}
template <class T, class = std::enable_if_t<std::is_class_v<T>>>
std::string token(const T& v, long = 0)
{
	return tokenOfRecord(&v);
}

//! Tokens of an engine call, space-separated after its name.
template <class... A>
std::string line(const char* name, const A&... args)
{
	std::string out = name;
	((out += " " + token(args)), ...);
	return out;
}

// --- the probe arguments ---------------------------------------------------------------------
//! The text arguments: s<n> and w<n>, kept alive for the process.
inline const char* textArg(int n)
{
	static std::string texts[PoolSlots];
	texts[n] = "s" + std::to_string(n);
	return texts[n].c_str();
}
inline const wchar_t* wideArg(int n)
{
	static std::wstring texts[PoolSlots];
	texts[n] = L"w" + std::to_wstring(n);
	return texts[n].c_str();
}

//! Engine strings built in host memory the way getpath and its kin build them (the engine's
//! constructors in place), one per position; never destroyed, like the host's.
template <class S, class C>
const S* stringArg(int n, const C* text)
{
	alignas(S) static unsigned char memory[PoolSlots][sizeof(S)];
	static bool built[PoolSlots];
	if (built[n])
		reinterpret_cast<S*>(memory[n])->~S();
	built[n] = true;
	return new (memory[n]) S(text);
}

template <class T>
T scalarArg(int n)
{
	if constexpr (std::is_same_v<T, bool>)
		return n % 2 == 1;
	else if constexpr (std::is_same_v<T, std::int32_t>)
		return -1000 - n;
	else if constexpr (std::is_same_v<T, std::uint32_t>)
		return 2000u + std::uint32_t(n);
	else if constexpr (std::is_same_v<T, float>)
		return 3000.5f + float(n);
	else if constexpr (std::is_same_v<T, long>)
		return 5000L + n;
	else if constexpr (std::is_enum_v<T>)
		return static_cast<T>(n % 2);
	else if constexpr (std::is_pointer_v<T>)
		return reinterpret_cast<T>(pool().slots[n]);
	else
	{
		static_assert(std::is_trivially_copyable_v<T>, "records by value are plain");
		T value;
		std::memcpy(static_cast<void*>(&value), pool().slots[n], sizeof(T));
		return value;
	}
}

template <class T>
T arg(int n)
{
	using Bare = std::remove_cv_t<std::remove_pointer_t<T>>;
	if constexpr (std::is_same_v<T, const char*>)
		return textArg(n);
	else if constexpr (std::is_same_v<T, const wchar_t*>)
		return wideArg(n);
	else if constexpr (std::is_same_v<Bare, QelPath>)
		return reinterpret_cast<T>(stringArg<io::path>(n, textArg(n)));
	else if constexpr (std::is_same_v<Bare, QelStringc>)
		return reinterpret_cast<T>(stringArg<core::stringc>(n, textArg(n)));
	else if constexpr (std::is_same_v<Bare, QelStringw>)
		return reinterpret_cast<T>(stringArg<core::stringw>(n, wideArg(n)));
	else if constexpr (std::is_same_v<T, QelEventCallback>)
		return nullptr;
	else
		return scalarArg<T>(n);
}

//! The token a plain forwarding export passes on for its argument of the given kind at n.
std::string expectedToken(char kind, int n);

//! The tokens of a plain forwarding call: the engine operation and one token per parameter.
std::string expectedLine(const char* engineName, const char* kinds);

//! The probe call of an export, or null.
const Call* findCall(const std::string& name);

} // namespace qel::capi::probe

#endif
