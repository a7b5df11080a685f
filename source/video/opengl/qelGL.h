// The OpenGL headers as the driver uses them: the 1.1 functions that libGL exports, and the
// tokens and function-pointer types of everything later (fetched at run time).
#ifndef QEL_VIDEO_QEL_GL_H_INCLUDED
#define QEL_VIDEO_QEL_GL_H_INCLUDED

#include <GL/gl.h>
#include <GL/glext.h>

#endif
