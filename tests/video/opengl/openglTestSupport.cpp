// Helpers of the OpenGL driver tests.
#include "openglTestSupport.h"
#include <algorithm>
#include <cstdlib>
#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace qeltest
{

#ifndef _WIN32
void pinMesaLibraries()
{
	static bool done = false;
	if (done)
		return;
	done = true;
	// No llvmpipe worker threads: LeakSanitizer's end-of-process scan can crash on threads that
	// Mesa is tearing down at the same moment.
	setenv("LP_NUM_THREADS", "0", 0);
	// Nor a shader cache in the user's home (tests write only in folders of their own).
	setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
	const char* const names[] = {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"};
	for (const char* name : names)
		dlopen(name, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}
#endif

SImageDifference compareImages(qel::video::IImage* a, qel::video::IImage* b, qel::u32 threshold)
{
	SImageDifference result;
	if (!a || !b || a->getDimension() != b->getDimension())
	{
		result.SizeDiffers = true;
		return result;
	}
	const qel::u32 w = a->getDimension().Width, h = a->getDimension().Height;
	qel::u32 over = 0;
	for (qel::u32 y = 0; y < h; ++y)
		for (qel::u32 x = 0; x < w; ++x)
		{
			const qel::video::SColor ca = a->getPixel(x, y), cb = b->getPixel(x, y);
			const qel::u32 d = std::max({(qel::u32)std::abs((int)ca.getRed() - (int)cb.getRed()),
				(qel::u32)std::abs((int)ca.getGreen() - (int)cb.getGreen()),
				(qel::u32)std::abs((int)ca.getBlue() - (int)cb.getBlue())});
			result.MaxDifference = std::max(result.MaxDifference, d);
			if (d > threshold)
				++over;
		}
	result.ShareOver = w && h ? (double)over / (double)(w * h) : 0.0;
	return result;
}

} // namespace qeltest
