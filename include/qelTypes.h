// Fixed-width types and the few build-wide macros every engine header relies on.
#ifndef QEL_TYPES_H_INCLUDED
#define QEL_TYPES_H_INCLUDED

#include <cstdint>
#include <cstddef>
#include <cwchar>

namespace qel
{

typedef std::uint8_t u8;
typedef std::int8_t s8;
typedef char c8;
typedef std::uint16_t u16;
typedef std::int16_t s16;
typedef std::uint32_t u32;
typedef std::int32_t s32;
typedef std::uint64_t u64;
typedef std::int64_t s64;
typedef float f32;
typedef double f64;

static_assert(sizeof(f32) == 4 && sizeof(f64) == 8, "IEEE floats expected");

//! Character type of file names: 8-bit in this build.
typedef char fschar_t;

} // end namespace qel

//! Version text of this build; hosts pass the version they were compiled against.
#define QELVANTA_SDK_VERSION "1.8.6"

//! True on a 64-bit build; record-size checks pick their expected value with it.
#define QEL_64BIT (UINTPTR_MAX > 0xFFFFFFFFu)

//! Internal invariants: checked in debug builds only (a host's misuse is logged, not asserted).
#if defined(QEL_DEBUG) || !defined(NDEBUG)
#include <cassert>
#define QEL_ASSERT(cond) assert(cond)
#else
#define QEL_ASSERT(cond) ((void)0)
#endif

#endif
