// Byte-order reversal for the readers of big-endian file formats.
#ifndef QEL_CORE_BYTESWAP_H_INCLUDED
#define QEL_CORE_BYTESWAP_H_INCLUDED

#include "qelTypes.h"
#include <cstring>

namespace qel
{
namespace core
{

//! Single bytes have no order to reverse.
inline u8 byteswap(u8 num) { return num; }
inline s8 byteswap(s8 num) { return num; }

//! Reverses the two bytes of a 16-bit value.
inline u16 byteswap(u16 num) { return __builtin_bswap16(num); }
inline s16 byteswap(s16 num) { return static_cast<s16>(__builtin_bswap16(static_cast<u16>(num))); }

//! Reverses the four bytes of a 32-bit value.
inline u32 byteswap(u32 num) { return __builtin_bswap32(num); }
inline s32 byteswap(s32 num) { return static_cast<s32>(__builtin_bswap32(static_cast<u32>(num))); }

//! Reverses the eight bytes of a 64-bit value.
inline u64 byteswap(u64 num) { return __builtin_bswap64(num); }
inline s64 byteswap(s64 num) { return static_cast<s64>(__builtin_bswap64(static_cast<u64>(num))); }

//! Reverses the bytes of a floating-point value's bit pattern (any pattern, NaNs included).
template <typename F, typename U>
inline F byteswapBits(F num)
{
	static_assert(sizeof(F) == sizeof(U), "bit pattern of the same width");
	U bits;
	std::memcpy(&bits, &num, sizeof(bits));
	bits = byteswap(bits);
	std::memcpy(&num, &bits, sizeof(bits));
	return num;
}

inline f32 byteswap(f32 num) { return byteswapBits<f32, u32>(num); }
inline f64 byteswap(f64 num) { return byteswapBits<f64, u64>(num); }

} // end namespace core
} // end namespace qel

#endif
