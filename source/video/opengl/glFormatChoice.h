// What both context layers share: the buffers asked of a pixel format, the order in which they
// are given up when no format has them all, and what the frame buffer turned out to have.
#ifndef QEL_VIDEO_GL_FORMAT_CHOICE_H_INCLUDED
#define QEL_VIDEO_GL_FORMAT_CHOICE_H_INCLUDED

#include "SQelvantaCreationParameters.h"
#include "os/qelLog.h"
#include "video/IImage.h"

namespace qel
{
namespace video
{

struct SGLFormatRequest
{
	int ColorBits;
	int DepthBits;
	bool Stencil;
	bool DoubleBuffer;
	bool Stereo;
	int Samples;
};

//! The first format choose(request) finds, with as many samples as can be had (down to none),
//! giving up buffers in this order: a depth buffer above 24 bits, above 16 bits, the stencil
//! buffer (stencilKept turns false, with a log line), double buffering. A null format when none.
template <class Format, class Choose>
Format chooseGLFormat(const SQelvantaCreationParameters& params, bool& stencilKept, Choose choose)
{
	SGLFormatRequest request = {params.bits, params.depthBits, params.stencilBuffer, params.doubleBuffer,
		params.stereoBuffer, 0};
	const int samples = params.antiAlias > 32 ? 32 : params.antiAlias;
	auto withSamples = [&]() -> Format {
		for (request.Samples = samples; request.Samples > 1; --request.Samples)
			if (Format found = choose(request))
				return found;
		request.Samples = 0;
		return choose(request);
	};
	stencilKept = true;
	Format format = withSamples();
	if (!format && request.DepthBits > 24)
	{
		request.DepthBits = 24;
		format = withSamples();
	}
	if (!format && request.ColorBits != 16 && request.DepthBits > 16)
	{
		request.DepthBits = 16;
		format = withSamples();
	}
	if (!format && request.Stencil)
	{
		os::log("Cannot create a GL device with stencil buffer, disabling stencil shadows.", LOG_WARNING);
		request.Stencil = false;
		stencilKept = false;
		format = withSamples();
	}
	if (!format && request.DoubleBuffer)
	{
		request.DoubleBuffer = false;
		format = withSamples();
	}
	if (!format)
		os::log("Cannot create a GL device context", "No suitable format for the window.", LOG_ERROR);
	return format;
}

struct SGLBufferInfo
{
	ColorFormat Format = A8R8G8B8;
	bool DoubleBuffer = true;
	bool Stereo = false;
	u32 DepthBits = 0;
	u32 StencilBits = 0;
	u8 Samples = 0;
};

} // end namespace video
} // end namespace qel

#endif
