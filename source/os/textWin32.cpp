// UTF-8 to UTF-16 and back through the Windows conversion functions.
#include "os/qelWin32Text.h"

#include <windows.h>

namespace qel
{
namespace os
{
namespace win32
{

// Each conversion first asks Windows for the required size, then fills a buffer of that size and
// cuts off the terminator, which the length -1 makes part of the count. Null or empty text and a
// failed size query give an empty string.
std::wstring widen(const c8* text)
{
	std::wstring wide;
	if (!text || !*text)
		return wide;
	const int count = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
	// The text "ab" gives a count of 3, so two characters remain; 0 means failure.
	if (count <= 1)
		return wide;
	wide.resize(static_cast<size_t>(count));
	MultiByteToWideChar(CP_UTF8, 0, text, -1, &wide[0], count);
	wide.resize(static_cast<size_t>(count - 1));
	return wide;
}

core::stringc narrow(const wchar_t* text)
{
	core::stringc result;
	if (!text || !*text)
		return result;
	const int count = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
	if (count <= 1)
		return result;
	std::string buffer(static_cast<size_t>(count), '\0');
	WideCharToMultiByte(CP_UTF8, 0, text, -1, &buffer[0], count, nullptr, nullptr);
	result.append(buffer.c_str(), static_cast<u32>(count - 1));
	return result;
}

std::wstring widenPath(const c8* name)
{
	std::wstring wide = widen(name);
	for (wchar_t& c : wide)
		if (c == L'/')
			c = L'\\';
	return wide;
}

} // end namespace win32
} // end namespace os
} // end namespace qel
