// UTF-8 engine text to and from the UTF-16 of the Windows wide API (Windows builds only).
#ifndef QEL_OS_WIN32_TEXT_H_INCLUDED
#define QEL_OS_WIN32_TEXT_H_INCLUDED

#include "core/qelString.h"
#include <string>

namespace qel
{
namespace os
{
namespace win32
{

//! The UTF-16 form of UTF-8 text (bytes that are not UTF-8 become U+FFFD).
std::wstring widen(const c8* text);

//! The UTF-8 form of UTF-16 text.
core::stringc narrow(const wchar_t* text);

//! A file name for the wide API: '/' turned into '\'.
std::wstring widenPath(const c8* name);

} // end namespace win32
} // end namespace os
} // end namespace qel

#endif
