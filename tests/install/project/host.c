/* A C host of the installed library: a device with the null driver, its version, released. */
#include "qelvanta-c.h"

#include <stdio.h>

int main(void)
{
	const QelDimension2du size = {32, 24};
	QelDevice* device = CreateDevice(QEL_DRIVER_NULL, &size, 32, false, false, false, NULL);
	if (!device)
		return 1;
	printf("C host: version %s\n", DeviceGetVersion(device));
	return DeviceDrop(&device) && !device ? 0 : 1;
}
