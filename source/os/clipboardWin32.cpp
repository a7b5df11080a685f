// Plain text on the Windows clipboard.
#include "os/qelClipboardWin32.h"
#include "core/qelString.h"

#include <windows.h>
#include <cstring>

namespace qel
{
namespace os
{
namespace
{
class CClipboardWin32 : public IClipboard
{
public:
	void copyText(const c8* text) override
	{
		if (!text || !*text || !OpenClipboard(nullptr))
			return;
		EmptyClipboard();
		const size_t size = std::strlen(text) + 1;
		HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
		if (memory)
		{
			void* target = GlobalLock(memory);
			if (target)
			{
				std::memcpy(target, text, size);
				GlobalUnlock(memory);
				// The clipboard owns the memory once it took it.
				if (!SetClipboardData(CF_TEXT, memory))
					GlobalFree(memory);
			}
			else
				GlobalFree(memory);
		}
		CloseClipboard();
	}

	const c8* getText() override
	{
		if (!OpenClipboard(nullptr))
			return 0;
		const c8* result = 0;
		HANDLE data = GetClipboardData(CF_TEXT);
		if (data)
		{
			const c8* text = static_cast<const c8*>(GlobalLock(data));
			if (text)
			{
				// A copy: the clipboard's memory is not ours once it is closed.
				Text = text;
				result = Text.c_str();
				GlobalUnlock(data);
			}
		}
		CloseClipboard();
		return result;
	}

private:
	core::stringc Text;
};
} // namespace

IClipboard& win32Clipboard()
{
	static CClipboardWin32 clipboard;
	return clipboard;
}

} // end namespace os
} // end namespace qel
