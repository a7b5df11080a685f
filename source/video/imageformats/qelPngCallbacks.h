// The error and warning handlers that the PNG reader and writer hand to libpng.
#ifndef QEL_VIDEO_PNG_CALLBACKS_H_INCLUDED
#define QEL_VIDEO_PNG_CALLBACKS_H_INCLUDED

#include "os/qelLog.h"
#include <png.h>

namespace qel
{
namespace video
{

//! Logs the library's message and abandons the operation (back to its setjmp).
[[noreturn]] inline void pngError(png_structp png, png_const_charp message)
{
	os::log("PNG fatal error", message, LOG_ERROR);
	png_longjmp(png, 1);
}

//! Logs the library's warning.
inline void pngWarning(png_structp png, png_const_charp message)
{
	os::log("PNG warning", message, LOG_WARNING);
}

} // end namespace video
} // end namespace qel

#endif
