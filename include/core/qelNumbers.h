// Locale-independent number parsing and formatting for file and attribute text.
#ifndef QEL_CORE_NUMBERS_H_INCLUDED
#define QEL_CORE_NUMBERS_H_INCLUDED

#include "qelTypes.h"
#include "core/qelString.h"

namespace qel
{
namespace core
{

//! The characters accepted as decimal point by parseFloat ("." unless the host changes it).
stringc& decimalPoint();

//! Decimal digits as an unsigned value, saturating at 4294967295 while the remaining digits are
//! consumed; end (if given) receives where parsing stopped. Null text gives 0 and a null end.
u32 parseUnsigned(const c8* text, const c8** end = 0);

//! An optional sign, then parseUnsigned, saturated to the signed 32-bit range.
s32 parseSigned(const c8* text, const c8** end = 0);

//! Decimal digits as a float: exact integer arithmetic while it is safe, then float arithmetic,
//! stopping after the digit that takes the value beyond the float range.
f32 parseFloatDigits(const c8* text, const c8** end = 0);

//! Parses [sign] digits [point digits] [e|E exponent] into out (the nearest float; beyond the
//! float range infinity) and returns where parsing stopped; '1.5e3x' gives 1500 and stops at
//! 'x'. A text that starts with none of these gives 0 and consumes nothing; null gives 0 and null.
const c8* parseFloat(const c8* text, f32& out);

//! parseFloat without the end position.
f32 parseFloat(const c8* text);

//! The "%0.6f" form: fixed notation with six decimals.
stringc formatFloat6(f32 value);

//! The shortest text that reads back as the same float.
stringc formatFloat(f32 value);

} // end namespace core
} // end namespace qel

#endif
