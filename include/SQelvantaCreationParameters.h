// The record that configures a device: device and driver type, window, frame buffer, receiver.
#ifndef QEL_S_QELVANTA_CREATION_PARAMETERS_H_INCLUDED
#define QEL_S_QELVANTA_CREATION_PARAMETERS_H_INCLUDED

#include "EDeviceTypes.h"
#include "EDriverTypes.h"
#include "ILogger.h"
#include "core/dimension2d.h"
#include <cstddef>

namespace qel
{
class IEventReceiver;

//! Parameters of createDeviceEx; the constructor sets the defaults.
struct SQelvantaCreationParameters
{
	SQelvantaCreationParameters()
		: deviceType(DEVICE_BEST), driverType(video::DRIVER_TAVRINE), windowSize(800, 600), bits(16),
		  depthBits(16), fullscreen(false), stencilBuffer(false), vsync(false), antiAlias(0), srgb(false),
		  alphaChannel(false), doubleBuffer(true), ignoreInput(false), stereoBuffer(false),
		  highPrecisionFpu(false), eventReceiver(0), windowId(0), logLevel(LOG_INFORMATION),
		  displayAdapter(0), driverMultithreaded(false), usePerformanceTimer(true),
		  sdkVersion(QELVANTA_SDK_VERSION)
	{
	}

	//! Which device to create.
	EDeviceType deviceType;
	//! Which video driver to create.
	video::EDriverType driverType;
	//! Client size of the window, or the screen mode in full screen.
	core::dimension2du windowSize;
	//! Colour bits per pixel in full screen.
	u8 bits;
	//! Depth-buffer bits.
	u8 depthBits;
	bool fullscreen;
	//! Request a stencil buffer (stencil shadows need one).
	bool stencilBuffer;
	//! Wait for the vertical retrace when presenting.
	bool vsync;
	//! Multisampling level requested from the driver.
	u8 antiAlias;
	//! Request an sRGB-capable frame buffer.
	bool srgb;
	//! Request a frame buffer with alpha bits.
	bool alphaChannel;
	bool doubleBuffer;
	//! Carried in the record; no device acts on it.
	bool ignoreInput;
	//! Request a stereo frame buffer.
	bool stereoBuffer;
	//! Carried in the record; no device acts on it.
	bool highPrecisionFpu;
	//! The user receiver (not owned), or null.
	IEventReceiver* eventReceiver;
	//! An existing window to render into instead of creating one (an X11 Window on Linux).
	void* windowId;
	//! Initial level of the logger.
	ELogLevel logLevel;
	//! Carried in the record; not acted on.
	u32 displayAdapter;
	//! Carried in the record; not acted on.
	bool driverMultithreaded;
	//! Whether the clock may use the fine monotonic source.
	bool usePerformanceTimer;
	//! The version the caller was built against; compared at creation.
	const c8* sdkVersion;
};

#if QEL_64BIT
static_assert(sizeof(SQelvantaCreationParameters) == 72, "SQelvantaCreationParameters (64-bit)");
static_assert(offsetof(SQelvantaCreationParameters, eventReceiver) == 32
	&& offsetof(SQelvantaCreationParameters, logLevel) == 48
	&& offsetof(SQelvantaCreationParameters, sdkVersion) == 64, "SQelvantaCreationParameters offsets (64-bit)");
#else
static_assert(sizeof(SQelvantaCreationParameters) == 52, "SQelvantaCreationParameters (32-bit)");
static_assert(offsetof(SQelvantaCreationParameters, eventReceiver) == 28
	&& offsetof(SQelvantaCreationParameters, logLevel) == 36
	&& offsetof(SQelvantaCreationParameters, sdkVersion) == 48, "SQelvantaCreationParameters offsets (32-bit)");
#endif
static_assert(offsetof(SQelvantaCreationParameters, windowSize) == 8
	&& offsetof(SQelvantaCreationParameters, bits) == 16
	&& offsetof(SQelvantaCreationParameters, highPrecisionFpu) == 27, "SQelvantaCreationParameters offsets");

} // end namespace qel

#endif
