// Translation of X key symbols to the engine's key codes (the Windows virtual-key values) and
// to the character a key types.
#ifndef QEL_X11_KEY_MAP_H_INCLUDED
#define QEL_X11_KEY_MAP_H_INCLUDED

#include "Keycodes.h"

namespace qel
{
namespace x11
{

//! The key code of a key: from its unshifted symbol (so Shift+A is still KEY_KEY_A), except
//! for keypad keys, whose NumLock-dependent symbol decides between digits and navigation.
//! The hardware key code decides for punctuation symbols of other layouts; 0 when unknown.
EKEY_CODE keyCodeFromKeySym(unsigned long unshiftedSym, unsigned long typedSym, unsigned int hardwareKeyCode);

//! The character of a typed key symbol, 0 if it types none. latin1 is the single byte the
//! symbol's lookup gave (0 when it gave not exactly one).
wchar_t characterFromKeySym(unsigned long typedSym, unsigned char latin1);

//! The character of a key's UTF-8 text, 0 unless the text is exactly one valid character.
wchar_t characterFromUtf8(const char* text, unsigned length);

} // end namespace x11
} // end namespace qel

#endif
