// Number parsers and formatters that ignore the C library's locale.
#include "core/qelNumbers.h"
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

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

// powers of ten that doubles hold exactly
const f64 exactPowers[16] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13,
	1e14, 1e15};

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
	f32 value = static_cast<f32>(intValue);
	while (isDigit(*in))
	{
		value = value * 10.f + static_cast<f32>(*in - '0');
		++in;
		if (value > FLT_MAX)
			break;
	}
	if (end)
		*end = in;
	return value;
}

const c8* parseFloat(const c8* in, f32& out)
{
	out = 0.f;
	if (!in)
		return 0;

	const bool negative = ('-' == *in);
	if (negative || '+' == *in)
		++in;

	// the extent of the number follows the engine's grammar: digits, one of the decimal-point
	// characters and digits, then 'e' or 'E' with a signed exponent
	const c8* intBegin = in;
	while (isDigit(*in))
		++in;
	const c8* intEnd = in;
	const c8* fracBegin = in;
	const c8* fracEnd = in;
	if (*in && decimalPoint().findFirst(*in) >= 0)
	{
		fracBegin = ++in;
		while (isDigit(*in))
			++in;
		fracEnd = in;
	}
	s64 exponent = 0;
	if ('e' == *in || 'E' == *in)
	{
		++in;
		exponent = parseSigned(in, &in);
	}

	// the significant digits, rounded correctly by the standard library's locale-free reader;
	// digits beyond the first 120 only matter as a sticky digit for the rounding direction
	const u32 maxDigits = 120;
	c8 buf[maxDigits + 32];
	u32 count = 0;
	u64 mantissa = 0; // the first 19 digits as an integer
	bool dropped = false;
	auto take = [&](const c8* b, const c8* e, bool fraction)
	{
		for (const c8* p = b; p < e; ++p)
		{
			if (count == 0 && *p == '0')
			{
				if (fraction)
					--exponent;
				continue;
			}
			if (count < maxDigits)
			{
				if (count < 19)
					mantissa = mantissa * 10 + static_cast<u64>(*p - '0');
				buf[count++] = *p;
				if (fraction)
					--exponent;
			}
			else
			{
				dropped = dropped || *p != '0';
				if (!fraction)
					++exponent;
			}
		}
	};
	take(intBegin, intEnd, false);
	take(fracBegin, fracEnd, true);

	// the common short forms, exact in double: an integer of at most 15 digits times a power
	// of ten that keeps it below 10^15 is exact, so one rounding gives the float; dividing by
	// at most 10^8 gives a double close enough that a result below 2^24 rounds to the float
	// nearest the exact value (a float halfway point lies at least 2^-28 of its unit away from
	// any such quotient, far more than the double's error)
	f32 value = 0.f;
	bool done = !count;
	if (!done && count <= 15)
	{
		const f64 m = static_cast<f64>(mantissa);
		if (exponent >= 0 && exponent + count <= 15)
		{
			value = static_cast<f32>(m * exactPowers[exponent]);
			done = true;
		}
		else if (exponent < 0 && exponent >= -8)
		{
			const f64 q = m / exactPowers[-exponent];
			if (q < 16777216.0)
			{
				value = static_cast<f32>(q);
				done = true;
			}
		}
	}
	if (!done)
	{
		if (dropped)
		{
			// a sticky last digit keeps the rounding direction of the digits left out
			buf[count++] = '1';
			--exponent;
		}
		const s64 magnitude = exponent + count; // the value lies in [10^(magnitude-1), 10^magnitude)
		if (magnitude > 40)
			value = HUGE_VALF;
		else if (magnitude >= -50)
		{
			buf[count++] = 'e';
			const std::to_chars_result r = std::to_chars(buf + count, buf + sizeof(buf), exponent);
			const std::from_chars_result f = std::from_chars(buf, r.ptr, value);
			if (f.ec == std::errc::result_out_of_range)
				value = magnitude > 0 ? HUGE_VALF : 0.f;
		}
	}
	out = negative ? -value : value;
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
