// Terminal input decoder: characters and control keys, cursor and function key sequences with
// modifiers, SGR mouse and focus reports, sequences split between reads, and garbage.
#include "device/consoleInput.h"
#include <gtest/gtest.h>
#include <string>

using namespace qel;

namespace
{
// One line per decoded item: "key <code> <character> [S][C]", "mouse <button> <x> <y> <M|m>",
// "focus <0|1>".
std::string describe(const core::array<SConsoleInput>& items)
{
	std::string text;
	for (const SConsoleInput& in : items)
	{
		if (!text.empty())
			text += ", ";
		switch (in.kind)
		{
		case SConsoleInput::KEY:
			text += "key " + std::to_string(in.key) + " " + std::to_string(static_cast<u32>(in.character));
			if (in.shift)
				text += " S";
			if (in.control)
				text += " C";
			break;
		case SConsoleInput::MOUSE:
			text += "mouse " + std::to_string(in.button) + " " + std::to_string(in.x) + " " + std::to_string(in.y)
				+ (in.release ? " m" : " M");
			break;
		case SConsoleInput::FOCUS:
			text += std::string("focus ") + (in.focused ? "1" : "0");
			break;
		}
	}
	return text;
}

std::string decodeAll(const std::string& bytes)
{
	CConsoleInputDecoder decoder;
	core::array<SConsoleInput> items;
	decoder.feed(bytes.data(), static_cast<u32>(bytes.size()), items);
	decoder.flush(items);
	return describe(items);
}
} // namespace

TEST(ConsoleInput, DecodesKeysMouseAndFocus)
{
	struct Case
	{
		const char* bytes;
		const char* expected;
	};
	const Case cases[] = {
		// Letters carry the key of their key cap; capitals and shifted symbols have Shift.
		{"a", "key 65 97"},
		{"Z", "key 90 90 S"},
		{"7&", "key 55 55, key 55 38 S"},
		{" ;:", "key 32 32, key 186 59, key 186 58 S"},
		{"/?\\|", "key 191 47, key 191 63 S, key 220 92, key 220 124 S"},
		// Control keys.
		{"\r\n\t", "key 13 13, key 13 13, key 9 9"},
		{"\x7f\x08", "key 8 8, key 8 8"},
		{"\x01\x1a", "key 65 1 C, key 90 26 C"},
		{"\x1b", "key 27 27"},
		// Alt with a key gives the key; Alt is not reported.
		{"\x1bx", "key 88 120"},
		{"\x1b\x1b[A", "key 27 27, key 38 0"},
		// Cursor, editing and function keys, in the CSI and SS3 forms, with modifiers.
		{"\x1b[A\x1b[B\x1b[C\x1b[D", "key 38 0, key 40 0, key 39 0, key 37 0"},
		{"\x1bOA\x1bOP\x1bOS", "key 38 0, key 112 0, key 115 0"},
		{"\x1b[1;2A\x1b[1;5D\x1b[1;6H", "key 38 0 S, key 37 0 C, key 36 0 S C"},
		{"\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[1~\x1b[4~", "key 45 0, key 46 0, key 33 0, key 34 0, key 36 0, key 35 0"},
		{"\x1b[15~\x1b[24~\x1b[24;5~", "key 116 0, key 123 0, key 123 0 C"},
		{"\x1b[[A\x1b[[E", "key 112 0, key 116 0"},
		{"\x1b[Z", "key 9 9 S"},
		{"\x1bOM\x1bOp", "key 13 13, key 96 48"},
		// UTF-8 characters without a key of their own come as packets.
		{"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "key 231 233, key 231 8364, key 231 128512"},
		// SGR mouse reports: zero-based cells.
		{"\x1b[<0;10;5M\x1b[<0;10;5m", "mouse 0 9 4 M, mouse 0 9 4 m"},
		{"\x1b[<35;1;1M\x1b[<64;3;4M", "mouse 35 0 0 M, mouse 64 2 3 M"},
		{"\x1b[I\x1b[O", "focus 1, focus 0"},
		// Unknown sequences vanish without taking the next key along.
		{"\x1b[99~a\x1b[?25hb\x1b[1$xc", "key 65 97, key 66 98, key 67 99"},
		// Broken UTF-8 is dropped, the byte that broke it still counts.
		{"\xc3" "a\x80\xe0\x80\x80" "b\xed\xa0\x80", "key 65 97, key 66 98"},
		// A sequence cut by a control byte is dropped up to that byte.
		{"\x1b[12\rx", "key 13 13, key 88 120"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(decodeAll(c.bytes), c.expected) << testing::PrintToString(std::string(c.bytes));
}

TEST(ConsoleInput, SequencesSplitBetweenReads)
{
	// Every split point of a stream gives the same items as the stream in one piece.
	const std::string stream = "q\x1b[1;5A\xe2\x82\xac\x1b[<2;80;24m\x1bOQ\x1b[I";
	const std::string whole = decodeAll(stream);
	for (size_t split = 1; split < stream.size(); ++split)
	{
		CConsoleInputDecoder decoder;
		core::array<SConsoleInput> items;
		decoder.feed(stream.data(), static_cast<u32>(split), items);
		decoder.feed(stream.data() + split, static_cast<u32>(stream.size() - split), items);
		EXPECT_FALSE(decoder.hasPending());
		EXPECT_EQ(describe(items), whole) << "split at " << split;
	}

	// A lone ESC waits for what follows; flushed, it is the Escape key.
	CConsoleInputDecoder decoder;
	core::array<SConsoleInput> items;
	decoder.feed("\x1b", 1, items);
	EXPECT_TRUE(items.empty());
	EXPECT_TRUE(decoder.hasPending());
	decoder.flush(items);
	EXPECT_EQ(describe(items), "key 27 27");
	EXPECT_FALSE(decoder.hasPending());

	// Flushing an unfinished CSI gives Escape and the text after it.
	items.clear();
	decoder.feed("\x1b[1;", 4, items);
	decoder.flush(items);
	EXPECT_EQ(describe(items), "key 27 27, key 219 91, key 49 49, key 186 59");
}

TEST(ConsoleInput, EndlessSequenceIsDropped)
{
	// A CSI longer than any real one is dropped up to its final byte; what follows is decoded
	// again, and huge numbers do not overflow.
	CConsoleInputDecoder decoder;
	core::array<SConsoleInput> items;
	const std::string endless = "\x1b[<" + std::string(100, '9') + ";" + std::string(100, '1');
	for (char c : endless)
		decoder.feed(&c, 1, items);
	EXPECT_TRUE(items.empty());
	decoder.feed("~a", 2, items);
	EXPECT_EQ(describe(items), "key 65 97");

	items.clear();
	const std::string big = "\x1b[<0;99999999999;4294967296M";
	decoder.feed(big.data(), static_cast<u32>(big.size()), items);
	ASSERT_EQ(items.size(), 1u);
	EXPECT_GT(items[0].x, 0);
	EXPECT_GT(items[0].y, 0);
}
