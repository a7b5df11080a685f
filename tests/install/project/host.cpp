// A C++ host of the installed static engine: a console device with the null driver, its version.
#include "qelvanta.h"

#include <cstdio>

int main()
{
	qel::SQelvantaCreationParameters params;
	params.deviceType = qel::DEVICE_CONSOLE;
	params.driverType = qel::video::DRIVER_NULL;
	qel::QelvantaDevice* device = qel::createDeviceEx(params);
	if (!device)
		return 1;
	std::printf("C++ host: version %s\n", device->getVersion());
	device->drop();
	return 0;
}
