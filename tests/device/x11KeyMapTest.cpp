// Key symbols to key codes and characters, for the cases a US keyboard under test cannot type:
// keypad with NumLock, keys of other layouts, characters beyond Latin-1.
#include "device/x11KeyMap.h"
#include <X11/keysym.h>
#include <cstring>
#include <gtest/gtest.h>

using namespace qel;

TEST(X11KeyMap, KeyCodes)
{
	const struct
	{
		unsigned long unshifted, typed;
		unsigned int hardware;
		EKEY_CODE key;
	} cases[] = {
		{XK_q, XK_Q, 24, KEY_KEY_Q},
		{XK_KP_End, XK_KP_1, 87, KEY_NUMPAD1},       // NumLock on
		{XK_KP_End, XK_KP_End, 87, KEY_END},         // NumLock off
		{XK_KP_Delete, XK_KP_Decimal, 91, KEY_DECIMAL},
		{XK_F12, XK_F12, 96, KEY_F12},
		{XK_odiaeresis, XK_Odiaeresis, 47, KEY_OEM_1},  // German layout, where US has ';'
		{XK_Cyrillic_ef, XK_Cyrillic_ef, 38, KEY_KEY_A},  // Russian layout, where US has 'a'
		{XK_ISO_Level3_Shift, XK_ISO_Level3_Shift, 108, KEY_RMENU},
		{XK_Super_L, XK_Super_L, 133, KEY_LWIN},
		{0x12345678, 0x12345678, 250, static_cast<EKEY_CODE>(0)},
	};
	for (const auto& c : cases)
		EXPECT_EQ(x11::keyCodeFromKeySym(c.unshifted, c.typed, c.hardware), c.key) << std::hex << c.unshifted;
}

TEST(X11KeyMap, Characters)
{
	EXPECT_EQ(x11::characterFromKeySym(XK_a, 'a'), L'a');
	EXPECT_EQ(x11::characterFromKeySym(XK_adiaeresis, 0xe4), L'\u00e4');
	EXPECT_EQ(x11::characterFromKeySym(0x010020ac, 0), L'\u20ac');  // the euro sign's symbol
	EXPECT_EQ(x11::characterFromKeySym(0x01110000, 0), 0);         // beyond Unicode
	EXPECT_EQ(x11::characterFromKeySym(XK_Delete, 0x7f), 0);
	EXPECT_EQ(x11::characterFromKeySym(XK_F1, 0), 0);
}

TEST(X11KeyMap, CharacterOfUtf8Text)
{
	const struct
	{
		const char* text;
		wchar_t character;
	} cases[] = {
		{"a", L'a'}, {"\xc3\xa4", L'\u00e4'}, {"\xe2\x82\xac", L'\u20ac'}, {"\xf0\x9f\x98\x80", L'\U0001f600'},
		{"ab", 0},                  // two characters
		{"\xc3", 0},                // cut short
		{"\xc0\xaf", 0},            // overlong '/'
		{"\xed\xa0\x80", 0},        // a surrogate
		{"\xf4\x90\x80\x80", 0},    // beyond Unicode
		{"\xe2\x28\xac", 0},        // bad continuation
	};
	for (const auto& c : cases)
		EXPECT_EQ(x11::characterFromUtf8(c.text, static_cast<unsigned>(std::strlen(c.text))), c.character) << c.text;
}
