// The hook through which the OpenGL context layer picks the visual of the X11 device's window
// before the window is made (a GL context needs a window of a visual it supports).
#ifndef QEL_X11_VISUAL_CHOOSER_H_INCLUDED
#define QEL_X11_VISUAL_CHOOSER_H_INCLUDED

#include "IReferenceCounted.h"
#include "SQelvantaCreationParameters.h"
#include "device/x11Types.h"

namespace qel
{
namespace io
{
class IFileSystem;
}

namespace video
{
class IVideoDriver;

//! A visual of the X server and its depth.
struct SVisualX11
{
	//! The X Visual.
	void* visual = 0;
	int depth = 0;
};

//! Chooses the visual of a window for a set of creation parameters.
class IVisualChooserX11 : public virtual IReferenceCounted
{
public:
	//! Fills chosen with the visual the window must have; false when none fits, and the device
	//! then uses the screen's default visual.
	virtual bool chooseVisual(Display* display, int screen, const SQelvantaCreationParameters& params,
		SVisualX11& chosen) = 0;

	virtual ~IVisualChooserX11() {}
};

//! The OpenGL context layer's chooser (one reference for the caller), or null without one. The
//! X11 device asks for it when the OpenGL driver is requested and keeps it for the driver.
IVisualChooserX11* createOpenGLVisualChooserX11();

//! The OpenGL driver on the device's window (one reference for the caller), or null after a log
//! line when no context can be made there. The chooser may be null (a host's window).
IVideoDriver* createOpenGLDriverX11(const SQelvantaCreationParameters& params, io::IFileSystem* fileSystem,
	Display* display, x11::Window window, IVisualChooserX11* chooser);

} // end namespace video
} // end namespace qel

#endif
