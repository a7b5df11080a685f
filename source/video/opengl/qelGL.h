// The OpenGL headers as the driver uses them: the 1.1 functions that libGL exports, and the
// tokens and function-pointer types of everything later (fetched at run time).
#ifndef QEL_VIDEO_QEL_GL_H_INCLUDED
#define QEL_VIDEO_QEL_GL_H_INCLUDED

#ifdef _WIN32
// Windows' gl.h needs the calling-convention and import macros of windows.h.
#include <windows.h>
// Its 16-bit pointer qualifiers would hide ordinary names.
#undef near
#undef far
#endif
#include <GL/gl.h>
#include <GL/glext.h>

#endif
