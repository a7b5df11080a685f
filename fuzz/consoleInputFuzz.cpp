// Hostile terminal input through the console input decoder: fed whole and in two pieces, the
// same items must come out, and nothing may stay pending after a flush.
#include "device/consoleInput.h"
#include <cstdint>
#include <cstdlib>

using namespace qel;

namespace
{
bool same(const SConsoleInput& a, const SConsoleInput& b)
{
	if (a.kind != b.kind)
		return false;
	switch (a.kind)
	{
	case SConsoleInput::KEY:
		return a.key == b.key && a.character == b.character && a.shift == b.shift && a.control == b.control;
	case SConsoleInput::MOUSE:
		return a.button == b.button && a.x == b.x && a.y == b.y && a.release == b.release;
	case SConsoleInput::FOCUS:
		return a.focused == b.focused;
	}
	return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size == 0 || size > 1 << 16)
		return 0;
	const c8* text = reinterpret_cast<const c8*>(data);
	const u32 length = static_cast<u32>(size);

	CConsoleInputDecoder whole;
	core::array<SConsoleInput> expected;
	whole.feed(text, length, expected);
	whole.flush(expected);
	if (whole.hasPending())
		std::abort();

	// The same bytes in two reads, cut at the byte that the first byte names.
	const u32 split = data[0] % length;
	CConsoleInputDecoder pieces;
	core::array<SConsoleInput> items;
	pieces.feed(text, split, items);
	pieces.feed(text + split, length - split, items);
	pieces.flush(items);
	if (pieces.hasPending() || items.size() != expected.size())
		std::abort();
	for (u32 i = 0; i < items.size(); ++i)
		if (!same(items[i], expected[i]))
			std::abort();
	for (const SConsoleInput& in : items)
		if (in.kind == SConsoleInput::MOUSE && (in.x < 0 || in.y < 0))
			std::abort();
	return 0;
}
