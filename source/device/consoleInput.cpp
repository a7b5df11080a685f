// Decoder of terminal input bytes.
#include "device/consoleInput.h"

namespace qel
{
namespace
{
const u8 ESC = 0x1b;

// US layout: punctuation without and with Shift, and the key each one is on.
const c8 PlainPunctuation[] = "`-=[]\\;',./";
const c8 ShiftedPunctuation[] = "~_+{}|:\"<>?";
const EKEY_CODE PunctuationKeys[] = {KEY_OEM_3, KEY_MINUS, KEY_PLUS, KEY_OEM_4, KEY_OEM_6, KEY_OEM_5, KEY_OEM_1,
	KEY_OEM_7, KEY_COMMA, KEY_PERIOD, KEY_OEM_2};
static_assert(sizeof(PunctuationKeys) / sizeof(PunctuationKeys[0]) == sizeof(PlainPunctuation) - 1
		&& sizeof(PlainPunctuation) == sizeof(ShiftedPunctuation),
	"one key per punctuation character");
// Shift with the digit keys 0 to 9.
const c8 ShiftedDigits[] = ")!@#$%^&*(";

// Final letters of the cursor and function key sequences (after CSI or SS3).
struct SLetterKey
{
	c8 letter;
	EKEY_CODE key;
	wchar_t character;
};
const SLetterKey LetterKeys[] = {
	{'A', KEY_UP, 0}, {'B', KEY_DOWN, 0}, {'C', KEY_RIGHT, 0}, {'D', KEY_LEFT, 0}, {'H', KEY_HOME, 0},
	{'F', KEY_END, 0}, {'E', KEY_CLEAR, 0}, {'P', KEY_F1, 0}, {'Q', KEY_F2, 0}, {'R', KEY_F3, 0},
	{'S', KEY_F4, 0},
	// Keypad in application mode (SS3 only).
	{'M', KEY_RETURN, L'\r'}, {'j', KEY_MULTIPLY, L'*'}, {'k', KEY_ADD, L'+'}, {'l', KEY_SEPARATOR, L','},
	{'m', KEY_SUBTRACT, L'-'}, {'n', KEY_DECIMAL, L'.'}, {'o', KEY_DIVIDE, L'/'}, {'p', KEY_NUMPAD0, L'0'},
	{'q', KEY_NUMPAD1, L'1'}, {'r', KEY_NUMPAD2, L'2'}, {'s', KEY_NUMPAD3, L'3'}, {'t', KEY_NUMPAD4, L'4'},
	{'u', KEY_NUMPAD5, L'5'}, {'v', KEY_NUMPAD6, L'6'}, {'w', KEY_NUMPAD7, L'7'}, {'x', KEY_NUMPAD8, L'8'},
	{'y', KEY_NUMPAD9, L'9'},
};
// The keypad letters come after the first eleven, which CSI shares.
const u32 CsiLetterKeyCount = 11;

// Numbers of the "CSI number ~" sequences.
struct STildeKey
{
	u32 number;
	EKEY_CODE key;
};
const STildeKey TildeKeys[] = {
	{1, KEY_HOME}, {2, KEY_INSERT}, {3, KEY_DELETE}, {4, KEY_END}, {5, KEY_PRIOR}, {6, KEY_NEXT},
	{7, KEY_HOME}, {8, KEY_END}, {11, KEY_F1}, {12, KEY_F2}, {13, KEY_F3}, {14, KEY_F4}, {15, KEY_F5},
	{17, KEY_F6}, {18, KEY_F7}, {19, KEY_F8}, {20, KEY_F9}, {21, KEY_F10}, {23, KEY_F11}, {24, KEY_F12},
	{25, KEY_F13}, {26, KEY_F14}, {28, KEY_F15}, {29, KEY_F16}, {31, KEY_F17}, {32, KEY_F18},
	{33, KEY_F19}, {34, KEY_F20},
};

void pushKey(core::array<SConsoleInput>& out, EKEY_CODE key, wchar_t character, bool shift, bool control)
{
	SConsoleInput input = {};
	input.kind = SConsoleInput::KEY;
	input.key = key;
	input.character = character;
	input.shift = shift;
	input.control = control;
	out.pushBack(input);
}

// A modifier parameter of xterm's form: 1 + (1 shift, 2 alt, 4 control, 8 meta).
void pushModifiedKey(core::array<SConsoleInput>& out, EKEY_CODE key, wchar_t character, u32 modifier)
{
	const u32 bits = modifier >= 2 ? modifier - 1 : 0;
	pushKey(out, key, character, (bits & 1) != 0, (bits & 4) != 0);
}

// One byte below 0x80: a printable character or a control key.
void pushAsciiKey(core::array<SConsoleInput>& out, u8 c)
{
	const wchar_t character = c;
	if (c >= 'a' && c <= 'z')
		return pushKey(out, static_cast<EKEY_CODE>(c - 'a' + 'A'), character, false, false);
	if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
		return pushKey(out, static_cast<EKEY_CODE>(c), character, c >= 'A', false);
	if (c == ' ')
		return pushKey(out, KEY_SPACE, character, false, false);
	for (u32 i = 0; ShiftedDigits[i]; ++i)
		if (ShiftedDigits[i] == c)
			return pushKey(out, static_cast<EKEY_CODE>(KEY_KEY_0 + i), character, true, false);
	for (u32 i = 0; PlainPunctuation[i]; ++i)
	{
		if (PlainPunctuation[i] == c)
			return pushKey(out, PunctuationKeys[i], character, false, false);
		if (ShiftedPunctuation[i] == c)
			return pushKey(out, PunctuationKeys[i], character, true, false);
	}
	switch (c)
	{
	case '\r':
	case '\n':
		return pushKey(out, KEY_RETURN, L'\r', false, false);
	case '\t':
		return pushKey(out, KEY_TAB, L'\t', false, false);
	case 0x08:
	case 0x7f:
		return pushKey(out, KEY_BACK, 0x08, false, false);
	case ESC:
		return pushKey(out, KEY_ESCAPE, ESC, false, false);
	case 0x00:
		return pushKey(out, KEY_SPACE, 0, false, true);
	case 0x1c:
		return pushKey(out, KEY_OEM_5, character, false, true);
	case 0x1d:
		return pushKey(out, KEY_OEM_6, character, false, true);
	case 0x1e:
		return pushKey(out, KEY_KEY_6, character, true, true);
	case 0x1f:
		return pushKey(out, KEY_MINUS, character, true, true);
	default:
		// Control with a letter.
		if (c < 0x20)
			pushKey(out, static_cast<EKEY_CODE>('A' + c - 1), character, false, true);
		return;
	}
}
} // namespace

CConsoleInputDecoder::CConsoleInputDecoder() : PendingSize(0), Skipping(false)
{
}

void CConsoleInputDecoder::feed(const c8* data, u32 size, core::array<SConsoleInput>& out)
{
	core::array<u8> work;
	work.reallocate(PendingSize + size);
	for (u32 i = 0; i < PendingSize; ++i)
		work.pushBack(Pending[i]);
	for (u32 i = 0; i < size; ++i)
		work.pushBack(static_cast<u8>(data[i]));
	PendingSize = 0;

	u32 pos = 0;
	while (pos < work.size())
	{
		if (Skipping)
		{
			// Parameter and intermediate bytes belong to the dropped sequence, a final byte
			// ends it, anything else is input again.
			const u8 b = work[pos];
			if (b >= 0x20 && b <= 0x7e)
				++pos;
			if (b < 0x20 || b > 0x3f)
				Skipping = false;
			continue;
		}
		const u32 used = decode(work.pointer() + pos, work.size() - pos, false, out);
		if (used == 0)
			break;
		pos += used;
	}
	// decode asks for more bytes only for a sequence shorter than the pending store.
	for (; pos < work.size() && PendingSize < MAX_PENDING; ++pos)
		Pending[PendingSize++] = work[pos];
}

void CConsoleInputDecoder::flush(core::array<SConsoleInput>& out)
{
	Skipping = false;
	u32 pos = 0;
	while (pos < PendingSize)
		pos += decode(Pending + pos, PendingSize - pos, true, out);
	PendingSize = 0;
}

u32 CConsoleInputDecoder::decode(const u8* data, u32 size, bool final, core::array<SConsoleInput>& out)
{
	if (data[0] == ESC)
		return decodeEscape(data, size, final, out);
	if (data[0] < 0x80)
	{
		pushAsciiKey(out, data[0]);
		return 1;
	}
	return decodeCharacter(data, size, final, out);
}

u32 CConsoleInputDecoder::decodeEscape(const u8* data, u32 size, bool final, core::array<SConsoleInput>& out)
{
	u32 used = 0;
	if (size >= 2 && data[1] == '[')
		used = decodeCsi(data, size, out);
	else if (size >= 3 && data[1] == 'O')
	{
		// SS3: cursor keys in application mode, F1 to F4 and the keypad.
		for (const SLetterKey& k : LetterKeys)
			if (k.letter == static_cast<c8>(data[2]))
				pushKey(out, k.key, k.character, false, false);
		used = 3;
	}
	else if (size >= 2 && data[1] != '[' && data[1] != 'O' && data[1] != ESC)
	{
		// Alt with a key: the key alone, Alt is not reported.
		const u32 next = decode(data + 1, size - 1, final, out);
		used = next ? next + 1 : 0;
	}
	else if (size >= 2 && data[1] == ESC)
	{
		pushAsciiKey(out, ESC);
		used = 1;
	}
	if (used == 0 && final)
	{
		// Nothing more is coming: the ESC was the Escape key, the rest is typed text.
		pushAsciiKey(out, ESC);
		used = 1;
	}
	return used;
}

u32 CConsoleInputDecoder::decodeCsi(const u8* data, u32 size, core::array<SConsoleInput>& out)
{
	// The Linux console's F1 to F5: ESC [ [ A ... E.
	if (size >= 3 && data[2] == '[')
	{
		if (size < 4)
			return 0;
		if (data[3] >= 'A' && data[3] <= 'E')
			pushKey(out, static_cast<EKEY_CODE>(KEY_F1 + (data[3] - 'A')), 0, false, false);
		return 4;
	}

	u32 i = 2;
	u8 prefix = 0;
	if (i < size && data[i] >= '<' && data[i] <= '?')
		prefix = data[i++];

	enum { MAX_PARAMS = 4 };
	u32 params[MAX_PARAMS] = {};
	u32 count = 0;
	bool digits = false;
	bool intermediate = false;
	for (; i < size; ++i)
	{
		// Longer than any real sequence: dropped up to its final byte, the same way whether it
		// came in one read or in several.
		if (i >= MAX_PENDING)
		{
			Skipping = true;
			return i;
		}
		const u8 b = data[i];
		if (b >= '0' && b <= '9')
		{
			if (count < MAX_PARAMS && params[count] < 100000000u)
				params[count] = params[count] * 10 + (b - '0');
			digits = true;
		}
		else if (b == ';' || b == ':')
		{
			++count;
			digits = false;
		}
		else if (b >= 0x20 && b <= 0x3f)
			intermediate = true;
		else if (b >= 0x40 && b <= 0x7e)
			break;
		else
			return i; // not a sequence: drop what came before this byte
	}
	if (i == size)
		return 0;
	if (digits || count)
		++count;
	const u8 finalByte = data[i];
	const u32 used = i + 1;
	if (intermediate)
		return used;

	if (prefix == '<' && (finalByte == 'M' || finalByte == 'm') && count >= 3)
	{
		SConsoleInput input = {};
		input.kind = SConsoleInput::MOUSE;
		input.button = params[0];
		input.x = params[1] > 0 ? static_cast<s32>(params[1] - 1) : 0;
		input.y = params[2] > 0 ? static_cast<s32>(params[2] - 1) : 0;
		input.release = finalByte == 'm';
		out.pushBack(input);
		return used;
	}
	if (prefix)
		return used;

	if (finalByte == '~')
	{
		for (const STildeKey& k : TildeKeys)
			if (k.number == params[0])
				pushModifiedKey(out, k.key, 0, params[1]);
		return used;
	}
	if (finalByte == 'Z')
		pushKey(out, KEY_TAB, L'\t', true, false);
	else if ((finalByte == 'I' || finalByte == 'O') && count == 0)
	{
		SConsoleInput input = {};
		input.kind = SConsoleInput::FOCUS;
		input.focused = finalByte == 'I';
		out.pushBack(input);
	}
	else
	{
		for (u32 k = 0; k < CsiLetterKeyCount; ++k)
			if (LetterKeys[k].letter == static_cast<c8>(finalByte))
				pushModifiedKey(out, LetterKeys[k].key, 0, params[1]);
	}
	return used;
}

u32 CConsoleInputDecoder::decodeCharacter(const u8* data, u32 size, bool final, core::array<SConsoleInput>& out)
{
	const u8 lead = data[0];
	u32 length;
	u32 value;
	if (lead >= 0xc2 && lead <= 0xdf)
	{
		length = 2;
		value = lead & 0x1f;
	}
	else if (lead >= 0xe0 && lead <= 0xef)
	{
		length = 3;
		value = lead & 0x0f;
	}
	else if (lead >= 0xf0 && lead <= 0xf4)
	{
		length = 4;
		value = lead & 0x07;
	}
	else
		return 1; // a stray continuation or an invalid lead byte: dropped

	for (u32 k = 1; k < length; ++k)
	{
		if (k >= size)
			return final ? size : 0;
		if ((data[k] & 0xc0) != 0x80)
			return k; // cut short: the byte that broke it starts the next item
		value = (value << 6) | (data[k] & 0x3f);
	}
	const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
	const bool invalid = value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff);
	// A character without a key of its own comes as a packet, as on a window.
	if (!overlong && !invalid)
		pushKey(out, KEY_PACKET, static_cast<wchar_t>(value), false, false);
	return length;
}

} // end namespace qel
