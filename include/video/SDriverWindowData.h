// The window-system handles a driver renders with, as exposed to the host.
#ifndef QEL_VIDEO_S_DRIVER_WINDOW_DATA_H_INCLUDED
#define QEL_VIDEO_S_DRIVER_WINDOW_DATA_H_INCLUDED

#include "qelTypes.h"

namespace qel
{
namespace video
{

//! Device context (the X display on X11), rendering context and window; all null when unused.
struct SDriverWindowData
{
	SDriverWindowData()
		: DeviceContext(0), RenderingContext(0), Window(0)
	{
	}

	void* DeviceContext;
	void* RenderingContext;
	void* Window;
};

static_assert(sizeof(SDriverWindowData) == 3 * sizeof(void*), "SDriverWindowData crosses the C interface");

} // end namespace video
} // end namespace qel

#endif
