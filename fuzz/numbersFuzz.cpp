// Hostile text through the number parsers and the string operations that readers use on it.
#include "core/qelNumbers.h"
#include "core/qelArray.h"
#include "core/qelList.h"
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace qel;
using namespace qel::core;

namespace
{

// parses every number of the text in turn; a parser must never step past the terminator
template <class Parse>
void walk(const std::string& text, Parse parse)
{
	const c8* p = text.c_str();
	const c8* const end = p + text.size();
	while (p < end)
	{
		const c8* next = parse(p);
		if (!next || next < p || next > end)
			std::abort();
		p = next == p ? p + 1 : next;
	}
}

} // end anonymous namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	const std::string text(reinterpret_cast<const char*>(data), size);

	walk(text, [](const c8* p)
	{
		f32 v;
		const c8* next = parseFloat(p, v);
		// the shortest form of any finite result reads back exactly
		if (std::isfinite(v) && parseFloat(formatFloat(v).c_str()) != v)
			std::abort();
		// where the standard reader sees the same number it gives the same value
		const c8* digits = *p == '-' ? p + 1 : p;
		if (decimalPoint() == "." && *digits >= '0' && *digits <= '9')
		{
			f32 expected = 0.f;
			const std::from_chars_result r = std::from_chars(digits, next, expected);
			if (r.ec == std::errc() && r.ptr == next && (*p == '-' ? -expected : expected) != v)
				std::abort();
		}
		return next;
	});
	walk(text, [](const c8* p)
	{
		const c8* next = 0;
		parseSigned(p, &next);
		return next;
	});
	walk(text, [](const c8* p)
	{
		const c8* next = 0;
		parseFloatDigits(p, &next);
		return next;
	});

	// the text may hold zeros: the string keeps its length, searches stay inside it
	const stringc s(text.c_str(), static_cast<u32>(size));
	array<stringc> parts;
	list<stringc> tokens;
	s.split(parts, " ,;\n", 4, (size & 1) != 0, (size & 2) != 0);
	s.split(tokens, "\0x", 2);
	stringc trimmed(s);
	trimmed.trim();
	s.find("ab", static_cast<u32>(size / 2));
	s.findLast('a', static_cast<s32>(size) - 3);
	s.equalsAtIgnoreCase(stringc("abc"), static_cast<s32>(size / 3));
	s.subString(static_cast<s32>(size / 4), static_cast<s32>(size)).toLower();
	stringc validated(s);
	validated.validate();
	return 0;
}
