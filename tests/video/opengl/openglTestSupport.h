// Helpers of the OpenGL driver tests: a private Xvfb per test process, an X11 device with the
// OpenGL driver, and pixel comparison of two images.
#ifndef QEL_TESTS_OPENGL_SUPPORT_H_INCLUDED
#define QEL_TESTS_OPENGL_SUPPORT_H_INCLUDED

#include "QelvantaDevice.h"
#include "video/IImage.h"
#include <string>

namespace qeltest
{

//! Mesa's driver libraries stay loaded until the process ends, so that leak reports of the
//! library itself name it (and are suppressed by name) instead of an unloaded module; and
//! llvmpipe renders without worker threads (unless LP_NUM_THREADS says otherwise).
void pinMesaLibraries();

//! Largest channel difference and the share of pixels whose difference exceeds a threshold.
struct SImageDifference
{
	qel::u32 MaxDifference = 0;
	double ShareOver = 0.0;
	bool SizeDiffers = false;
};

SImageDifference compareImages(qel::video::IImage* a, qel::video::IImage* b, qel::u32 threshold);

} // namespace qeltest

#endif
