// Decoder of the byte stream a terminal sends in raw mode: characters (UTF-8), control keys,
// the escape sequences of cursor, editing and function keys, SGR mouse reports and focus
// reports. It knows nothing of devices; the console device turns what it yields into events.
#ifndef QEL_DEVICE_CONSOLE_INPUT_H_INCLUDED
#define QEL_DEVICE_CONSOLE_INPUT_H_INCLUDED

#include "Keycodes.h"
#include "core/qelArray.h"

namespace qel
{

//! One decoded piece of terminal input.
struct SConsoleInput
{
	enum EKind
	{
		KEY,   //!< a key was typed (terminals report no releases)
		MOUSE, //!< an SGR mouse report
		FOCUS  //!< the terminal gained or lost the focus
	};

	EKind kind;

	//! KEY: the key code, the character it produced (0 for none) and the modifiers seen.
	EKEY_CODE key;
	wchar_t character;
	bool shift;
	bool control;

	//! MOUSE: the report's button code (xterm's bits: 0-2 button, 4 shift, 8 meta, 16 control,
	//! 32 motion, 64 wheel, 128 extra buttons), the zero-based cell and whether it is a release.
	u32 button;
	s32 x;
	s32 y;
	bool release;

	//! FOCUS: true when the terminal gained the focus.
	bool focused;
};

class CConsoleInputDecoder
{
public:
	CConsoleInputDecoder();

	//! Decodes the bytes after those fed before; a sequence cut off at the end stays pending.
	void feed(const c8* data, u32 size, core::array<SConsoleInput>& out);

	//! Decodes what is pending as plain keys (a lone ESC is the Escape key).
	void flush(core::array<SConsoleInput>& out);

	//! Whether an incomplete sequence waits for more bytes.
	bool hasPending() const { return PendingSize != 0; }

private:
	//! Decodes one item at the start of data; returns the bytes used, 0 when more are needed.
	//! With final set, an incomplete sequence is decoded as far as it goes.
	u32 decode(const u8* data, u32 size, bool final, core::array<SConsoleInput>& out);
	u32 decodeEscape(const u8* data, u32 size, bool final, core::array<SConsoleInput>& out);
	u32 decodeCsi(const u8* data, u32 size, core::array<SConsoleInput>& out);
	u32 decodeCharacter(const u8* data, u32 size, bool final, core::array<SConsoleInput>& out);

	// The longest sequence kept waiting for its end; longer ones are garbage and dropped.
	enum { MAX_PENDING = 32 };
	u8 Pending[MAX_PENDING];
	u32 PendingSize;
	//! Set while the rest of an overlong sequence is skipped, up to its final byte.
	bool Skipping;
};

} // end namespace qel

#endif
