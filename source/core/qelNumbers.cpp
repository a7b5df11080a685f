// Number parsers and formatters that ignore the C library's locale.
#include "core/qelNumbers.h"
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>

namespace qel
{
namespace core
{

namespace
{

inline bool isDigit(c8 c)
{
	return c >= '0' && c <= '9';
}

// Digit reader shared by the public float digit parser (float accumulator) and parseFloat
// (double accumulator, so that the combined value is rounded to float only once).
template <typename F>
F readFloatDigits(const c8* in, const c8** end)
{
	// below this value ten times it plus a digit still fits an unsigned 32-bit integer
	const u32 maxSafeU32 = UINT_MAX / 10 - 10;
	u32 intValue = 0;
	while (isDigit(*in))
	{
		if (intValue >= maxSafeU32)
			break;
		intValue = intValue * 10 + static_cast<u32>(*in - '0');
		++in;
	}
	F value = static_cast<F>(intValue);
	while (isDigit(*in))
	{
		value = value * 10 + static_cast<F>(*in - '0');
		++in;
		if (value > FLT_MAX)
			break;
	}
	if (end)
		*end = in;
	return value;
}

// 10^-n for n digits after the point; entry 0 is never used as a factor.
const f64 fractionPowers[17] = {0.0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9, 1e-10,
	1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16};

} // end anonymous namespace

stringc& decimalPoint()
{
	static stringc chars(".");
	return chars;
}

u32 parseUnsigned(const c8* in, const c8** end)
{
	if (!in)
	{
		if (end)
			*end = 0;
		return 0;
	}
	u64 value = 0;
	while (isDigit(*in))
	{
		if (value <= UINT_MAX)
			value = value * 10 + static_cast<u64>(*in - '0');
		++in;
	}
	if (end)
		*end = in;
	return value > UINT_MAX ? UINT_MAX : static_cast<u32>(value);
}

s32 parseSigned(const c8* in, const c8** end)
{
	if (!in)
	{
		if (end)
			*end = 0;
		return 0;
	}
	const bool negative = ('-' == *in);
	if (negative || '+' == *in)
		++in;
	const u32 unsignedValue = parseUnsigned(in, end);
	if (unsignedValue > static_cast<u32>(INT_MAX))
		return negative ? INT_MIN : INT_MAX;
	return negative ? -static_cast<s32>(unsignedValue) : static_cast<s32>(unsignedValue);
}

f32 parseFloatDigits(const c8* in, const c8** end)
{
	if (!in)
	{
		if (end)
			*end = 0;
		return 0.f;
	}
	return readFloatDigits<f32>(in, end);
}

const c8* parseFloat(const c8* in, f32& out)
{
	out = 0.f;
	if (!in)
		return 0;

	const bool negative = ('-' == *in);
	if (negative || '+' == *in)
		++in;

	f64 value = readFloatDigits<f64>(in, &in);
	while (isDigit(*in)) // only left once the value is beyond the float range
		++in;

	if (*in && decimalPoint().findFirst(*in) >= 0)
	{
		const c8* afterPoint = in + 1;
		const f64 fraction = readFloatDigits<f64>(afterPoint, &in);
		const s32 digits = static_cast<s32>(in - afterPoint);
		if (digits > 0)
			value += fraction * (digits <= 16 ? fractionPowers[digits] : std::pow(10.0, -digits));
		// digits beyond the float range cannot change the value; do not stop inside the number
		while (isDigit(*in))
			++in;
	}

	if ('e' == *in || 'E' == *in)
	{
		++in;
		const s32 exponent = parseSigned(in, &in);
		if (value != 0.0)
			value *= std::pow(10.0, static_cast<f64>(exponent));
	}

	// values that round beyond the largest float become infinity, as float arithmetic gives
	if (value >= static_cast<f64>(FLT_MAX) + std::ldexp(1.0, 103))
		out = negative ? -HUGE_VALF : HUGE_VALF;
	else
		out = static_cast<f32>(negative ? -value : value);
	return in;
}

f32 parseFloat(const c8* text)
{
	f32 value;
	parseFloat(text, value);
	return value;
}

stringc formatFloat6(f32 value)
{
	return stringc(static_cast<f64>(value));
}

stringc formatFloat(f32 value)
{
	char buf[32];
	const std::to_chars_result r = std::to_chars(buf, buf + sizeof(buf), value);
	return stringc(buf, static_cast<u32>(r.ptr - buf));
}

} // end namespace core
} // end namespace qel
