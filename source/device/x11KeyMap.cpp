// Key symbols to key codes and characters.
#include "device/x11KeyMap.h"
#include <X11/keysym.h>
#include <X11/XF86keysym.h>

namespace qel
{
namespace x11
{
namespace
{
// Turns what X reports about a key press into an engine key code and, separately, into the
// character typed. For the key code, keyCodeFromKeySym picks one of two symbols, tries the ranges
// that map by a fixed offset, then KeyTable, and last PositionTable, which goes by the key's
// place. For the character there are two independent ways, one from a key symbol and one from
// UTF-8 text. The functions keep no state, and 0 means "no key" or "no character" throughout.
struct SKeyPair
{
	// A key symbol in KeyTable, but a hardware key code in PositionTable; find compares both
	// alike.
	unsigned long sym;
	EKEY_CODE key;
};

// Symbols without a simple range rule.
const SKeyPair KeyTable[] = {
	{XK_BackSpace, KEY_BACK}, {XK_Tab, KEY_TAB}, {XK_ISO_Left_Tab, KEY_TAB}, {XK_Clear, KEY_CLEAR},
	{XK_Return, KEY_RETURN}, {XK_Pause, KEY_PAUSE}, {XK_Scroll_Lock, KEY_SCROLL}, {XK_Escape, KEY_ESCAPE},
	{XK_Delete, KEY_DELETE}, {XK_Home, KEY_HOME}, {XK_Left, KEY_LEFT}, {XK_Up, KEY_UP}, {XK_Right, KEY_RIGHT},
	{XK_Down, KEY_DOWN}, {XK_Prior, KEY_PRIOR}, {XK_Next, KEY_NEXT}, {XK_End, KEY_END}, {XK_Select, KEY_SELECT},
	{XK_Print, KEY_SNAPSHOT}, {XK_Execute, KEY_EXECUTE}, {XK_Insert, KEY_INSERT}, {XK_Menu, KEY_APPS},
	{XK_Help, KEY_HELP}, {XK_Num_Lock, KEY_NUMLOCK}, {XK_Caps_Lock, KEY_CAPITAL},
	{XK_Shift_L, KEY_LSHIFT}, {XK_Shift_R, KEY_RSHIFT}, {XK_Control_L, KEY_LCONTROL}, {XK_Control_R, KEY_RCONTROL},
	{XK_Alt_L, KEY_LMENU}, {XK_Meta_L, KEY_LMENU}, {XK_Alt_R, KEY_RMENU}, {XK_Meta_R, KEY_RMENU},
	{XK_ISO_Level3_Shift, KEY_RMENU}, {XK_Mode_switch, KEY_RMENU}, {XK_Super_L, KEY_LWIN}, {XK_Super_R, KEY_RWIN},
	{XK_Kanji, KEY_KANJI}, {XK_Hangul, KEY_HANGUL}, {XK_Hangul_Hanja, KEY_HANJA},
	{XK_space, KEY_SPACE}, {XK_semicolon, KEY_OEM_1}, {XK_colon, KEY_OEM_1}, {XK_equal, KEY_PLUS},
	{XK_plus, KEY_PLUS}, {XK_comma, KEY_COMMA}, {XK_minus, KEY_MINUS}, {XK_period, KEY_PERIOD},
	{XK_slash, KEY_OEM_2}, {XK_grave, KEY_OEM_3}, {XK_bracketleft, KEY_OEM_4}, {XK_backslash, KEY_OEM_5},
	{XK_bracketright, KEY_OEM_6}, {XK_apostrophe, KEY_OEM_7}, {XK_less, KEY_OEM_102},
	// Keypad.
	{XK_KP_Space, KEY_SPACE}, {XK_KP_Tab, KEY_TAB}, {XK_KP_Enter, KEY_RETURN}, {XK_KP_F1, KEY_F1},
	{XK_KP_F2, KEY_F2}, {XK_KP_F3, KEY_F3}, {XK_KP_F4, KEY_F4}, {XK_KP_Home, KEY_HOME}, {XK_KP_Left, KEY_LEFT},
	{XK_KP_Up, KEY_UP}, {XK_KP_Right, KEY_RIGHT}, {XK_KP_Down, KEY_DOWN}, {XK_KP_Prior, KEY_PRIOR},
	{XK_KP_Next, KEY_NEXT}, {XK_KP_End, KEY_END}, {XK_KP_Begin, KEY_CLEAR}, {XK_KP_Insert, KEY_INSERT},
	{XK_KP_Delete, KEY_DELETE}, {XK_KP_Multiply, KEY_MULTIPLY}, {XK_KP_Add, KEY_ADD},
	{XK_KP_Separator, KEY_SEPARATOR}, {XK_KP_Subtract, KEY_SUBTRACT}, {XK_KP_Decimal, KEY_DECIMAL},
	{XK_KP_Divide, KEY_DIVIDE},
	// Browser and media keys.
	{XF86XK_Back, KEY_BROWSER_BACK}, {XF86XK_Forward, KEY_BROWSER_FORWARD}, {XF86XK_Refresh, KEY_BROWSER_REFRESH},
	{XF86XK_Stop, KEY_BROWSER_STOP}, {XF86XK_Search, KEY_BROWSER_SEARCH}, {XF86XK_Favorites, KEY_BROWSER_FAVORITES},
	{XF86XK_HomePage, KEY_BROWSER_HOME}, {XF86XK_AudioMute, KEY_VOLUME_MUTE},
	{XF86XK_AudioLowerVolume, KEY_VOLUME_DOWN}, {XF86XK_AudioRaiseVolume, KEY_VOLUME_UP},
	{XF86XK_AudioNext, KEY_MEDIA_NEXT_TRACK}, {XF86XK_AudioPrev, KEY_MEDIA_PREV_TRACK},
	{XF86XK_AudioStop, KEY_MEDIA_STOP}, {XF86XK_AudioPlay, KEY_MEDIA_PLAY_PAUSE}, {XF86XK_Mail, KEY_LAUNCH_MAIL},
	{XF86XK_AudioMedia, KEY_LAUNCH_MEDIA_SELECT}, {XF86XK_Sleep, KEY_SLEEP},
};

// Keys by their place on the keyboard (evdev key codes), for layouts whose symbols there have
// no key code of their own: letters of non-Latin layouts get the code of the US letter at that
// place, and punctuation such as an umlaut where the US layout has ';' its OEM code.
const SKeyPair PositionTable[] = {
	{10, KEY_KEY_1}, {11, KEY_KEY_2}, {12, KEY_KEY_3}, {13, KEY_KEY_4}, {14, KEY_KEY_5}, {15, KEY_KEY_6},
	{16, KEY_KEY_7}, {17, KEY_KEY_8}, {18, KEY_KEY_9}, {19, KEY_KEY_0}, {20, KEY_MINUS}, {21, KEY_PLUS},
	{24, KEY_KEY_Q}, {25, KEY_KEY_W}, {26, KEY_KEY_E}, {27, KEY_KEY_R}, {28, KEY_KEY_T}, {29, KEY_KEY_Y},
	{30, KEY_KEY_U}, {31, KEY_KEY_I}, {32, KEY_KEY_O}, {33, KEY_KEY_P}, {34, KEY_OEM_4}, {35, KEY_OEM_6},
	{38, KEY_KEY_A}, {39, KEY_KEY_S}, {40, KEY_KEY_D}, {41, KEY_KEY_F}, {42, KEY_KEY_G}, {43, KEY_KEY_H},
	{44, KEY_KEY_J}, {45, KEY_KEY_K}, {46, KEY_KEY_L}, {47, KEY_OEM_1}, {48, KEY_OEM_7}, {49, KEY_OEM_3},
	{51, KEY_OEM_5}, {52, KEY_KEY_Z}, {53, KEY_KEY_X}, {54, KEY_KEY_C}, {55, KEY_KEY_V}, {56, KEY_KEY_B},
	{57, KEY_KEY_N}, {58, KEY_KEY_M}, {59, KEY_COMMA}, {60, KEY_PERIOD}, {61, KEY_OEM_2}, {94, KEY_OEM_102},
};

// Linear search in which the first match wins. 0 stands for "not found", so no entry may map to a
// key code of 0.
EKEY_CODE find(const SKeyPair* table, unsigned count, unsigned long sym)
{
	for (unsigned i = 0; i < count; ++i)
		if (table[i].sym == sym)
			return table[i].key;
	return static_cast<EKEY_CODE>(0);
}

bool isKeypad(unsigned long sym)
{
	return sym >= XK_KP_Space && sym <= XK_KP_9;
}
} // namespace

EKEY_CODE keyCodeFromKeySym(unsigned long unshiftedSym, unsigned long typedSym, unsigned int hardwareKeyCode)
{
	// The typed symbol counts only when both symbols are keypad ones. With NumLock on, XK_KP_Home
	// and XK_KP_7 give KEY_NUMPAD7; Shift+1 gives XK_1 and XK_exclam, and XK_1 is used.
	const unsigned long sym = isKeypad(unshiftedSym) && isKeypad(typedSym) ? typedSym : unshiftedSym;
	// These ranges rely on both sides being consecutive: XK_c lies 2 above XK_a, so the result is
	// KEY_KEY_A + 2.
	if (sym >= XK_a && sym <= XK_z)
		return static_cast<EKEY_CODE>(KEY_KEY_A + (sym - XK_a));
	if (sym >= XK_A && sym <= XK_Z)
		return static_cast<EKEY_CODE>(KEY_KEY_A + (sym - XK_A));
	if (sym >= XK_0 && sym <= XK_9)
		return static_cast<EKEY_CODE>(KEY_KEY_0 + (sym - XK_0));
	if (sym >= XK_KP_0 && sym <= XK_KP_9)
		return static_cast<EKEY_CODE>(KEY_NUMPAD0 + (sym - XK_KP_0));
	if (sym >= XK_F1 && sym <= XK_F24)
		return static_cast<EKEY_CODE>(KEY_F1 + (sym - XK_F1));
	// The symbol goes before the place, so a Latin layout that moves a letter or a listed
	// punctuation mark keeps the code of what the key shows.
	const EKEY_CODE key = find(KeyTable, sizeof(KeyTable) / sizeof(KeyTable[0]), sym);
	if (key)
		return key;
	// Reached only by symbols that no range and no KeyTable entry knows. A key at place 47 then
	// gives KEY_OEM_1, whatever its symbol is.
	return find(PositionTable, sizeof(PositionTable) / sizeof(PositionTable[0]), hardwareKeyCode);
}

wchar_t characterFromKeySym(unsigned long typedSym, unsigned char latin1)
{
	// Delete types nothing, as on the platform whose key codes these are.
	if (typedSym == XK_Delete || typedSym == XK_KP_Delete)
		return 0;
	// Latin-1 bytes equal the first 256 Unicode code points, so a plain cast is enough.
	if (latin1)
		return static_cast<wchar_t>(latin1);
	// Symbols of the form 0x01000000 + code point carry the character directly.
	if ((typedSym & 0xff000000UL) == 0x01000000UL)
	{
		// 0x010020ac gives 0x20ac, the euro sign. The 24 bits can exceed Unicode's last code point
		// 0x10ffff, and such values give 0.
		const unsigned long ucs = typedSym & 0x00ffffffUL;
		return ucs <= 0x10ffff ? static_cast<wchar_t>(ucs) : 0;
	}
	return 0;
}

wchar_t characterFromUtf8(const char* text, unsigned length)
{
	const unsigned char* c = reinterpret_cast<const unsigned char*>(text);
	if (!length)
		return 0;
	unsigned extra;
	unsigned long cp;
	// The high bits of the first byte tell how many bytes follow, and its remaining bits start the
	// code point. A continuation byte or 0xf8 and above can't come first and gives 0.
	if (c[0] < 0x80)
	{
		extra = 0;
		cp = c[0];
	}
	else if ((c[0] & 0xe0) == 0xc0)
	{
		extra = 1;
		cp = c[0] & 0x1f;
	}
	else if ((c[0] & 0xf0) == 0xe0)
	{
		extra = 2;
		cp = c[0] & 0x0f;
	}
	else if ((c[0] & 0xf8) == 0xf0)
	{
		extra = 3;
		cp = c[0] & 0x07;
	}
	else
		return 0;
	// Both a cut-off character and a text of several characters fail here, which also keeps the
	// loop below within the text.
	if (length != extra + 1)
		return 0;
	for (unsigned i = 1; i <= extra; ++i)
	{
		if ((c[i] & 0xc0) != 0x80)
			return 0;
		// Each following byte adds six bits: for c3 a9 the start value 3 becomes 0xc0, and 0x29
		// completes it to 0xe9.
		cp = (cp << 6) | (c[i] & 0x3f);
	}
	// Overlong forms, surrogates and values beyond Unicode are not characters.
	static const unsigned long smallest[] = {0, 0x80, 0x800, 0x10000};
	// smallest is indexed by the number of following bytes. The pair c0 80 decodes to 0, which is
	// below 0x80 and so is rejected as overlong.
	if (cp < smallest[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
		return 0;
	return static_cast<wchar_t>(cp);
}

} // end namespace x11
} // end namespace qel
