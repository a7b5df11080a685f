// Text: construction, comparison, search, editing, splitting and conversions.
#include <gtest/gtest.h>
#include "corePrinters.h"
#include "core/qelString.h"
#include "core/qelArray.h"

using namespace qel;
using namespace qel::core;

TEST(String, DefaultAndNumberConstruction)
{
	stringc empty;
	EXPECT_EQ(empty.size(), 0u);
	EXPECT_TRUE(empty.empty());
	// The allocated size includes the terminator, so even an empty string reports 1.
	EXPECT_EQ(empty.allocatedSize(), 1u);
	EXPECT_EQ(empty.c_str()[0], 0);
	EXPECT_EQ(empty.lastChar(), 0);

	// A plain 0 is taken as a number, which is why null text needs the explicit cast used in the
	// next test.
	EXPECT_EQ(stringc(0), "0");
	EXPECT_EQ(stringc(-42), "-42");
	EXPECT_EQ(stringc(4000000000u), "4000000000");
	// The magnitude of this value does not fit in s32, so digits cannot be produced by simply
	// negating it.
	EXPECT_EQ(stringc(-2147483647 - 1), "-2147483648");
	EXPECT_EQ(stringc(2147483647), "2147483647");
	EXPECT_EQ(stringc(0.1), "0.100000");
	EXPECT_EQ(stringc(1.5f), "1.500000");
	// The value rounds to zero at six decimals but keeps its sign.
	EXPECT_EQ(stringc(-0.0000004), "-0.000000");
	EXPECT_EQ(stringw(-7), L"-7");

	stringc s("v=");
	s += 3;
	s += ' ';
	s += 2u;
	s += ' ';
	s += 0.5f;
	EXPECT_EQ(s, "v=3 2 0.500000");
}

TEST(String, TextConstructionAndAssignment)
{
	EXPECT_EQ(stringc(static_cast<const c8*>(0)), "");
	stringc part("abcdef", 3);
	EXPECT_EQ(part, "abc");
	EXPECT_EQ(part.allocatedSize(), 4u);
	EXPECT_EQ(stringc(static_cast<const c8*>(0), 5), "");

	// assigning a tail of the own buffer
	stringc self("hello world");
	// Source and destination overlap here, so the old text must not be released or overwritten
	// before it has been read.
	self = self.c_str() + 2;
	EXPECT_EQ(self, "llo world");
	self = self.c_str();
	EXPECT_EQ(self, "llo world");
	self = self;
	EXPECT_EQ(self, "llo world");

	// appending the own text, with and without reallocation
	stringc twice("ab");
	twice.append(twice);
	EXPECT_EQ(twice, "abab");
	twice.reserve(20);
	// The reserved room makes this append run in place. The first character written replaces the
	// terminator of the source, so the source length has to be known beforehand: "abab" plus
	// "bab".
	twice.append(twice.c_str() + 1);
	EXPECT_EQ(twice, "ababbab");

	// moving leaves a usable empty string behind
	stringc moved(std::move(twice));
	EXPECT_EQ(moved, "ababbab");
	EXPECT_EQ(twice, "");
	twice += 'z';
	EXPECT_EQ(twice, "z");
	twice = std::move(moved);
	EXPECT_EQ(twice, "ababbab");

	stringc copy;
	copy = twice;
	EXPECT_EQ(copy, "ababbab");
	EXPECT_EQ(copy.allocatedSize(), 8u); // exact growth
	copy = static_cast<const c8*>(0);
	EXPECT_EQ(copy, "");
}

TEST(String, Comparison)
{
	// The spare capacity checks that comparison goes by the text and not by the allocated size.
	stringc roomy;
	roomy.reserve(40);
	roomy = "abc";
	EXPECT_TRUE(roomy == stringc("abc"));
	EXPECT_TRUE(roomy == "abc");
	EXPECT_FALSE(roomy == "abcd");
	EXPECT_FALSE(roomy == "ab");
	EXPECT_FALSE(roomy == static_cast<const c8*>(0));
	EXPECT_TRUE(roomy != "abd");
	EXPECT_TRUE(stringc("ab") < stringc("abc"));
	EXPECT_FALSE(stringc("abc") < stringc("ab"));
	EXPECT_TRUE(stringc("abc") < stringc("abd"));
	EXPECT_FALSE(stringc("abc") < stringc("abc"));

	EXPECT_TRUE(stringc("MiXeD").equalsIgnoreCase("mixed"));
	EXPECT_FALSE(stringc("MiXeD").equalsIgnoreCase("mixe"));
	EXPECT_TRUE(stringc("Apple").lessIgnoreCase("banana"));
	// Plain ordering uses character codes, so 'a' (97) sorts after 'B' (66).
	EXPECT_FALSE(stringc("apple") < stringc("Banana"));
	EXPECT_FALSE(stringc("ABC").lessIgnoreCase("abc"));

	EXPECT_TRUE(stringc("abcdef").equalsPrefix("abcxyz", 3));
	EXPECT_FALSE(stringc("abcdef").equalsPrefix("abcxyz", 4));
	// A count past the end is allowed when both texts end together; in the next check "ab" ends
	// first and fails.
	EXPECT_TRUE(stringc("ab").equalsPrefix("ab", 5));
	EXPECT_FALSE(stringc("ab").equalsPrefix("abc", 5));

	stringc file("textures/WALL.png");
	// Offset 9 is just behind "textures/". The argument must match the whole rest, so "wall"
	// without its extension fails.
	EXPECT_TRUE(file.equalsAtIgnoreCase("wall.PNG", 9));
	EXPECT_FALSE(file.equalsAtIgnoreCase("wall", 9));
	// An offset beyond the text never matches, while one exactly at the end matches the empty
	// text.
	EXPECT_FALSE(file.equalsAtIgnoreCase("", 100));
	EXPECT_TRUE(file.equalsAtIgnoreCase("", file.size()));
}

TEST(String, Search)
{
	stringc s("xax");
	EXPECT_EQ(s.findFirst('x'), 0);
	EXPECT_EQ(s.findFirst('q'), -1);
	EXPECT_EQ(s.findNext('x', 1), 2);
	EXPECT_EQ(s.findNext('x', 3), -1);
	EXPECT_EQ(s.findLast('x'), 2);
	// A start behind the end is moved back to the last character; a start of 1 searches backwards
	// from index 1.
	EXPECT_EQ(s.findLast('x', 100), 2);
	EXPECT_EQ(s.findLast('x', 1), 0);
	EXPECT_EQ(s.findLast('a', 0), -1);
	EXPECT_EQ(stringc().findLast('x'), -1);

	stringc t("abc");
	// An empty search text is reported as not found, unlike std::string, which would return 0.
	EXPECT_EQ(t.find(""), -1);
	EXPECT_EQ(t.find(static_cast<const c8*>(0)), -1);
	EXPECT_EQ(t.find("abcd"), -1);
	EXPECT_EQ(t.find("bc"), 1);
	EXPECT_EQ(t.find("abc"), 0);
	EXPECT_EQ(stringc("abab").find("ab", 1), 2);

	stringc padded("  \tword \n");
	// The last argument is the number of characters in the set. The word occupies indices 3 to 6,
	// and a set of length 0 yields -1.
	EXPECT_EQ(padded.findFirstNotIn(" \t", 2), 3);
	EXPECT_EQ(padded.findLastNotIn(" \n", 2), 6);
	EXPECT_EQ(padded.findFirstNotIn(static_cast<const c8*>(0), 2), -1);
	EXPECT_EQ(padded.findFirstNotIn(" ", 0), -1);
	EXPECT_EQ(stringc("   ").findFirstNotIn(" ", 1), -1);
	EXPECT_EQ(stringc("a/b\\c").findLastChar("/\\", 2), 3);
	EXPECT_EQ(stringc("a/b\\c").findFirstChar("/\\", 2), 1);
}

TEST(String, Editing)
{
	stringc s("Hello World");
	EXPECT_EQ(s.subString(6, 5), "World");
	// A length past the end is cut to what is left; a start at the end or below zero gives an
	// empty string.
	EXPECT_EQ(s.subString(6, 100), "World");
	EXPECT_EQ(s.subString(0, 5, true), "hello");
	EXPECT_EQ(s.subString(11, 1), "");
	EXPECT_EQ(s.subString(3, 0), "");
	EXPECT_EQ(s.subString(-1, 3), "");

	s.replace('o', '0');
	EXPECT_EQ(s, "Hell0 W0rld");
	s.erase(0);
	EXPECT_EQ(s, "ell0 W0rld");
	s.toLower();
	EXPECT_EQ(s, "ell0 w0rld");
	EXPECT_EQ(s.lastChar(), 'd');

	struct TrimCase
	{
		const c8* text;
		const c8* trimmed;
	};
	const TrimCase trims[] = {{"  \t ", ""}, {" x ", "x"}, {"\r\nab c\t", "ab c"}, {"", ""}, {"y", "y"}};
	for (const TrimCase& c : trims)
		EXPECT_EQ(stringc(c.text).trim(), c.trimmed) << c.text;
	EXPECT_EQ(stringc("--a-b--").trim("-"), "a-b");

	// validate after writing into the buffer directly
	stringc v("abcdef");
	// Writing through the pointer leaves the stored size at 6 until validate() cuts it at the
	// first zero.
	const_cast<c8*>(v.c_str())[3] = 0;
	v.validate();
	EXPECT_EQ(v.size(), 3u);
	EXPECT_EQ(v, "abc");
}

TEST(String, Split)
{
	struct Case
	{
		const c8* text;
		bool ignoreEmpty;
		bool keepSeparators;
		std::vector<const c8*> tokens;
	};
	// A kept separator leads the token after it. With ignoreEmpty off, the empty text before a
	// leading separator becomes a token, but none appears between the two commas of "a,,b" or
	// after a trailing one.
	const Case cases[] = {
		{"a,,b", false, false, {"a", "b"}},
		{"a,,b", true, false, {"a", "b"}},
		{"a,,b", false, true, {"a", ",b"}},
		{"a,b;c", true, true, {"a", ",b", ";c"}},
		{",a,", true, false, {"a"}},
		{",a,", false, false, {"", "a"}},
		{"", true, false, {}},
		{"abc", true, false, {"abc"}},
	};
	for (const Case& c : cases)
	{
		array<stringc> out;
		// split() appends and returns only the number of tokens it added, so the earlier entry
		// stays at index 0 and token i is found at i + 1.
		out.pushBack("previous");
		const u32 n = stringc(c.text).split(out, ",;", 2, c.ignoreEmpty, c.keepSeparators);
		// These are assertions because the loop below indexes both lists by n.
		ASSERT_EQ(n, c.tokens.size()) << c.text;
		ASSERT_EQ(out.size(), n + 1);
		for (u32 i = 0; i < n; ++i)
			EXPECT_EQ(out[i + 1], c.tokens[i]) << c.text << " token " << i;
	}
	array<stringc> out;
	EXPECT_EQ(stringc("a,b").split(out, static_cast<const c8*>(0)), 0u);
}

TEST(String, CharacterConversions)
{
	const c8 bytes[] = {'A', static_cast<c8>(0xE9), 0};
	const stringw wide(bytes);
	// bytes widen as signed: 0xE9 becomes the all-ones extension of -23
	EXPECT_EQ(static_cast<u32>(wide[1]), static_cast<u32>(static_cast<wchar_t>(-23)));
	EXPECT_EQ(wide[0], L'A');

	const u8 ubytes[] = {0xE9, 0};
	// Unsigned bytes widen without sign extension, so the same byte stays 0xE9 here, whereas the
	// signed one becomes 0xFFE9 in 16 bits.
	EXPECT_EQ(stringw(ubytes)[0], static_cast<wchar_t>(0xE9));
	EXPECT_EQ(string<char16_t>(bytes)[1], static_cast<char16_t>(0xFFE9));

	// narrowing keeps the low 8 bits, so bytes survive the round trip
	const stringc back(wide);
	EXPECT_EQ(back, bytes);
	const wchar_t big[] = {static_cast<wchar_t>(0x1234), 0};
	// The cast to u8 keeps the comparison independent of whether c8 is signed.
	EXPECT_EQ(static_cast<u8>(stringc(big)[0]), 0x34);

	stringc assigned;
	assigned = stringw(L"wide");
	EXPECT_EQ(assigned, "wide");
	// A wide string can be built from narrow text and searched with it directly.
	EXPECT_EQ(stringw("abc").find("bc"), 1);
}
