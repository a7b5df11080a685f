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

	f32 value = 0.f;
	if (count)
	{
		if (dropped)
			buf[count++] = '1';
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
