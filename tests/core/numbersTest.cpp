// Locale-independent number parsing and formatting, and byte-order reversal.
#include <gtest/gtest.h>
#include "corePrinters.h"
#include "core/qelNumbers.h"
#include "core/qelByteswap.h"
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <locale>
#include <string>

using namespace qel;
using namespace qel::core;

TEST(Numbers, ParseUnsignedSaturates)
{
	struct Case
	{
		const c8* text;
		u32 value;
		size_t consumed;
	};
	const Case cases[] = {
		{"0", 0, 1},
		{"42abc", 42, 2},
		{"4294967295", 4294967295u, 10},
		{"4294967296", 4294967295u, 10},
		{"9999999999", 4294967295u, 10}, // wraps to a larger value when overflow is tested by comparison
		{"123456789012345678901234567890 ", 4294967295u, 30},
		{"-1", 0, 0},
		{"", 0, 0},
	};
	for (const Case& c : cases)
	{
		const c8* end = 0;
		EXPECT_EQ(parseUnsigned(c.text, &end), c.value) << c.text;
		EXPECT_EQ(static_cast<size_t>(end - c.text), c.consumed) << c.text;
	}
	const c8* end = "x";
	EXPECT_EQ(parseUnsigned(0, &end), 0u);
	EXPECT_EQ(end, nullptr);
}

TEST(Numbers, ParseSignedSaturates)
{
	struct Case
	{
		const c8* text;
		s32 value;
		size_t consumed;
	};
	const Case cases[] = {
		{"-42", -42, 3},
		{"+17;", 17, 3},
		{"2147483647", 2147483647, 10},
		{"2147483648", 2147483647, 10},
		{"-2147483648", -2147483647 - 1, 11},
		{"-99999999999", -2147483647 - 1, 12},
		{"--1", 0, 1},
	};
	for (const Case& c : cases)
	{
		const c8* end = 0;
		EXPECT_EQ(parseSigned(c.text, &end), c.value) << c.text;
		EXPECT_EQ(static_cast<size_t>(end - c.text), c.consumed) << c.text;
	}
	EXPECT_EQ(parseSigned(0), 0);
}

TEST(Numbers, ParseFloat)
{
	struct Case
	{
		const c8* text;
		f32 value;
		size_t consumed;
	};
	const Case cases[] = {
		{"1.5e3x", 1500.f, 5},
		{"-0.25", -0.25f, 5},
		{"+3.", 3.f, 3},
		{".5", 0.5f, 2},
		{"2E-2 ", 0.02f, 4},
		{"1e+20", 1e20f, 5},
		{"123456.789", 123456.789f, 10},
		{"0.1", 0.1f, 3},
		{"3.14159265358979323846264", 3.14159265358979323846f, 25}, // more than 16 decimals
		{"1,5", 1.f, 1},
		{"abc", 0.f, 0},
		{"0e999", 0.f, 5},
		{"1e-50", 0.f, 5},
		{"2.147e+09", 2147000064.f, 9}, // exactly halfway: ties to even
		{"16777217", 16777216.f, 8},
		{"16777217.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
			16777218.f, 129}, // a far digit decides the halfway case
		{"000123.4500e-2", 1.2345f, 14},
		{"1e", 1.f, 2},
	};
	for (const Case& c : cases)
	{
		f32 value = -1.f;
		const c8* end = parseFloat(c.text, value);
		EXPECT_EQ(value, c.value) << c.text;
		EXPECT_EQ(static_cast<size_t>(end - c.text), c.consumed) << c.text;
	}

	f32 value = 5.f;
	EXPECT_EQ(parseFloat(0, value), nullptr);
	EXPECT_EQ(value, 0.f);

	// beyond the float range: infinity, and the whole number is consumed
	const std::string huge = "1" + std::string(60, '0') + " ";
	const c8* end = parseFloat(huge.c_str(), value);
	EXPECT_TRUE(std::isinf(value));
	EXPECT_EQ(*end, ' ');
	EXPECT_TRUE(std::isinf(parseFloat("-1e39")));
	EXPECT_LT(parseFloat("-1e39"), 0.f);
}

TEST(Numbers, ParseFloatRoundsLikeTheStandardReader)
{
	// random decimal forms of every length, point position and exponent against the
	// standard library's correctly rounded reader
	u32 seed = 12345;
	auto next = [&seed](u32 range)
	{
		seed = seed * 1664525u + 1013904223u;
		return (seed >> 8) % range;
	};
	for (int n = 0; n < 50000; ++n)
	{
		std::string text;
		const u32 digits = 1 + next(20);
		const u32 point = next(digits + 1);
		for (u32 i = 0; i < digits; ++i)
		{
			if (i == point)
				text += '.';
			text += static_cast<c8>('0' + next(10));
		}
		if (next(3) == 0)
			text += "e" + std::to_string(static_cast<s32>(next(90)) - 50);
		f32 expected = 0.f;
		const std::from_chars_result r = std::from_chars(text.c_str(), text.c_str() + text.size(), expected);
		if (r.ec != std::errc())
			continue; // beyond the float range
		f32 value;
		const c8* end = parseFloat(text.c_str(), value);
		ASSERT_EQ(value, expected) << text;
		ASSERT_EQ(end, text.c_str() + text.size()) << text;
	}
}

TEST(Numbers, ParseFloatDigits)
{
	const c8* end = 0;
	EXPECT_EQ(parseFloatDigits("12345x", &end), 12345.f);
	EXPECT_EQ(*end, 'x');
	// past the exact integer range the digits continue in float arithmetic
	EXPECT_FLOAT_EQ(parseFloatDigits("12345678901234"), 12345678901234.f);
	// stops after the digit that leaves the float range
	const std::string digits(50, '9');
	EXPECT_TRUE(std::isinf(parseFloatDigits(digits.c_str(), &end)) || parseFloatDigits(digits.c_str()) > 3.4e38f);
	EXPECT_EQ(static_cast<size_t>(end - digits.c_str()), 39u);
}

TEST(Numbers, DecimalPointCharacters)
{
	stringc saved = decimalPoint();
	decimalPoint() = ".,";
	EXPECT_EQ(parseFloat("1,5"), 1.5f);
	EXPECT_EQ(parseFloat("1.5"), 1.5f);
	decimalPoint() = saved;
	EXPECT_EQ(parseFloat("1,5"), 1.f);
}

TEST(Numbers, Formatting)
{
	EXPECT_EQ(formatFloat6(1.5f), "1.500000");
	EXPECT_EQ(formatFloat6(-0.1f), "-0.100000");
	EXPECT_EQ(formatFloat6(1e10f), "10000000000.000000");
	EXPECT_EQ(formatFloat(0.1f), "0.1");
	EXPECT_EQ(formatFloat(-2.f), "-2");

	// the shortest form reads back as the same float with the engine's parser
	// (-2.147e9 lies exactly halfway between two floats and must round to even)
	const f32 values[] = {0.1f, 1.f / 3.f, 123456.789f, 1e-7f, 3.4028235e38f, 1.17549435e-38f, 7.006492e-45f,
		-2147000064.f, 16777217.f};
	for (f32 v : values)
		EXPECT_EQ(parseFloat(formatFloat(v).c_str()), v) << formatFloat(v).c_str();
}

namespace
{

struct CommaDecimal : std::numpunct<char>
{
	char do_decimal_point() const override { return ','; }
	char do_thousands_sep() const override { return '.'; }
	std::string do_grouping() const override { return "\3"; }
};

} // end anonymous namespace

TEST(Numbers, CommaDecimalLocaleChangesNothing)
{
	const std::string oldC = std::setlocale(LC_ALL, 0);
	const std::locale oldGlobal = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
	const c8* const commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "nl_NL.UTF-8"};
	for (const c8* name : commaLocales)
		if (std::setlocale(LC_ALL, name))
			break;

	EXPECT_EQ(parseFloat("1.5e3"), 1500.f);
	EXPECT_EQ(parseFloat("-2.25"), -2.25f);
	EXPECT_EQ(formatFloat6(1.5f), "1.500000");
	EXPECT_EQ(formatFloat(1234.5f), "1234.5");
	EXPECT_EQ(stringc(0.1), "0.100000");
	EXPECT_EQ(stringc(1234567), "1234567");

	std::locale::global(oldGlobal);
	std::setlocale(LC_ALL, oldC.c_str());
}

TEST(Byteswap, ReversesBytes)
{
	EXPECT_EQ(byteswap(u16(0x1234)), u16(0x3412));
	EXPECT_EQ(byteswap(s16(0x0180)), s16(-32767)); // 0x8001
	EXPECT_EQ(byteswap(u32(0x12345678)), u32(0x78563412));
	EXPECT_EQ(byteswap(s32(0x000000FF)), s32(-16777216)); // 0xFF000000
	EXPECT_EQ(byteswap(u8(0xAB)), u8(0xAB));
	EXPECT_EQ(byteswap(s8(-5)), s8(-5));

	// a float travels as its bit pattern: 1.0f is 3F800000, swapped 0000803F (a subnormal)
	const f32 swapped = byteswap(1.f);
	u32 bits;
	std::memcpy(&bits, &swapped, 4);
	EXPECT_EQ(bits, 0x0000803Fu);
	EXPECT_EQ(byteswap(swapped), 1.f);
	EXPECT_EQ(byteswap(byteswap(-123.25)), -123.25);
}
