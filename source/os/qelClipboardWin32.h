// The Windows clipboard as the OS services' clipboard (Windows builds only).
#ifndef QEL_OS_CLIPBOARD_WIN32_H_INCLUDED
#define QEL_OS_CLIPBOARD_WIN32_H_INCLUDED

#include "os/qelClipboard.h"

namespace qel
{
namespace os
{

//! The process's clipboard object: plain text, opened without an owner window for each call.
IClipboard& win32Clipboard();

} // end namespace os
} // end namespace qel

#endif
