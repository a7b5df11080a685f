// The GLX context layer: choosing the X11 window's visual for the requested buffers, and the
// compatibility-profile context of the OpenGL driver on that window (or on a host's window).
#ifndef QEL_VIDEO_C_GLX_CONTEXT_H_INCLUDED
#define QEL_VIDEO_C_GLX_CONTEXT_H_INCLUDED

#include "device/x11VisualChooser.h"
#include "video/opengl/glFormatChoice.h"

namespace qel
{
namespace video
{

//! The chooser the X11 device asks before it makes its window; it keeps the frame-buffer
//! configuration it found for the context.
class CGLXVisualChooser : public IVisualChooserX11
{
public:
	CGLXVisualChooser();

	bool chooseVisual(Display* display, int screen, const SQelvantaCreationParameters& params,
		SVisualX11& chosen) override;

	//! The GLXFBConfig chosen (0 before a successful choice).
	void* getConfig() const { return Config; }
	//! The display the configuration belongs to.
	Display* getDisplay() const { return ConfigDisplay; }
	//! False when the stencil buffer had to be given up to find a visual.
	bool stencilKept() const { return StencilKept; }
	//! The sample count of the chosen configuration (0 without multisampling).
	u8 getSamples() const { return Samples; }

private:
	void* Config;
	Display* ConfigDisplay;
	bool StencilKept;
	u8 Samples;
};

//! A current GLX context on one window; made by create, released by the destructor.
class CGLXContext
{
public:
	CGLXContext();
	~CGLXContext();

	//! Makes a context for the window with the chooser's configuration (or, for a window the
	//! chooser did not make, a configuration of the window's own visual) and makes it current.
	//! False with a log line when that fails.
	bool create(Display* display, x11::Window window, const SQelvantaCreationParameters& params,
		const CGLXVisualChooser* chooser);

	//! Makes the context current unless it already is; false with a log line on failure.
	bool makeCurrent();
	//! Makes another context current on another window (the window data of a frame).
	bool makeCurrent(Display* display, x11::Window window, void* context);
	void swapBuffers();
	//! Vertical sync through whichever swap-control extension the server offers; false without one.
	bool setSwapInterval(int interval);

	const SGLBufferInfo& getBufferInfo() const { return Info; }
	Display* getDisplay() const { return XDisplay; }
	x11::Window getWindow() const { return XWindow; }
	void* getContext() const { return Context; }

private:
	Display* XDisplay;
	x11::Window XWindow;
	void* Context;
	SGLBufferInfo Info;
};

typedef CGLXContext CGLContext;

} // end namespace video
} // end namespace qel

#endif
