// The WGL context layer: the pixel format of the Windows device's window (or a host's window)
// for the requested buffers, and the OpenGL driver's context on it.
#ifndef QEL_VIDEO_C_WGL_CONTEXT_WIN32_H_INCLUDED
#define QEL_VIDEO_C_WGL_CONTEXT_WIN32_H_INCLUDED

#include "SQelvantaCreationParameters.h"
#include "video/opengl/glFormatChoice.h"

namespace qel
{
namespace video
{

//! A current WGL context on one window; made by create, released by the destructor.
class CWGLContext
{
public:
	CWGLContext();
	~CWGLContext();

	//! Sets the window's pixel format (unless it has one) for the parameters' buffers, makes a
	//! context and makes it current. stencilKept turns false when the stencil buffer had to be
	//! given up. False with a log line when that fails.
	bool create(void* window, const SQelvantaCreationParameters& params, bool& stencilKept);

	//! Makes the context current unless it already is; false with a log line on failure.
	bool makeCurrent();
	//! Makes another context current on another window's device context (a frame's window data).
	bool makeCurrent(void* deviceContext, void* context);
	void swapBuffers();
	//! Vertical sync through WGL_EXT_swap_control; false without it.
	bool setSwapInterval(int interval);

	const SGLBufferInfo& getBufferInfo() const { return Info; }
	//! The window's device context (an HDC).
	void* getDeviceContext() const { return DeviceContext; }
	void* getWindow() const { return Window; }
	//! The rendering context (an HGLRC).
	void* getContext() const { return Context; }

private:
	void* Window;
	void* DeviceContext;
	void* Context;
	SGLBufferInfo Info;
};

typedef CWGLContext CGLContext;

} // end namespace video
} // end namespace qel

#endif
