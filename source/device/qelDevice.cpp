// Creating a device: choice of the device by type, and the discarding of a device whose
// requested driver could not be made.
#include "device/qelServices.h"
#include "qelvanta.h"

namespace qel
{

SQelvantaCreationParameters creationParametersFor(video::EDriverType driverType, const core::dimension2du& windowSize,
	u32 bits, bool fullscreen, bool stencilBuffer, bool vsync, IEventReceiver* receiver)
{
	SQelvantaCreationParameters p;
	p.driverType = driverType;
	p.windowSize = windowSize;
	p.bits = static_cast<u8>(bits);
	p.fullscreen = fullscreen;
	p.stencilBuffer = stencilBuffer;
	p.vsync = vsync;
	p.eventReceiver = receiver;
	return p;
}

QelvantaDevice* createDevice(video::EDriverType driverType, const core::dimension2du& windowSize, u32 bits,
	bool fullscreen, bool stencilBuffer, bool vsync, IEventReceiver* receiver)
{
	return createDeviceEx(creationParametersFor(driverType, windowSize, bits, fullscreen, stencilBuffer, vsync, receiver));
}

QelvantaDevice* createDeviceEx(const SQelvantaCreationParameters& parameters)
{
	QelvantaDevice* device = 0;

	// The Win32 device exists only in Windows builds; on Linux the X11 device plays its part.
#ifdef _WIN32
	if (parameters.deviceType == DEVICE_WINDOWS || parameters.deviceType == DEVICE_BEST)
		device = createDeviceWin32(parameters);
#else
	if (parameters.deviceType == DEVICE_X11 || parameters.deviceType == DEVICE_BEST)
		device = createDeviceX11(parameters);
#endif
	if (parameters.deviceType == DEVICE_CONSOLE || (parameters.deviceType == DEVICE_BEST && !device))
		device = createDeviceConsole(parameters);

	if (device && !device->getVideoDriver() && parameters.driverType != video::DRIVER_NULL)
	{
		device->closeDevice();
		device->run();
		device->drop();
		device = 0;
	}
	return device;
}

bool isDriverSupported(video::EDriverType driverType)
{
	return driverType >= video::DRIVER_NULL && driverType <= video::DRIVER_OPENGL;
}

} // end namespace qel
