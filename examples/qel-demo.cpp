// Demo host: creates a console device with the null driver, posts a user event that its
// receiver prints, prints the engine's version and releases the device.
#include "qelvanta.h"
#include <cstdio>

namespace
{
class DemoReceiver : public qel::IEventReceiver
{
public:
	bool OnEvent(const qel::SEvent& event) override
	{
		if (event.type == qel::EVENT_USER)
		{
			std::printf("user event: %d %d\n", static_cast<int>(event.user.data1), static_cast<int>(event.user.data2));
			return true;
		}
		return false;  // log lines are printed by the engine
	}
};
} // namespace

int main()
{
	DemoReceiver receiver;
	qel::SQelvantaCreationParameters params;
	params.deviceType = qel::DEVICE_CONSOLE;
	params.driverType = qel::video::DRIVER_NULL;
	params.eventReceiver = &receiver;

	qel::QelvantaDevice* device = qel::createDeviceEx(params);
	if (!device)
	{
		std::fprintf(stderr, "could not create a device\n");
		return 1;
	}

	device->run();
	qel::SEvent event;
	event.type = qel::EVENT_USER;
	event.user.data1 = 7;
	event.user.data2 = 9;
	device->postEventFromUser(event);

	std::printf("Qelvanta %s, device type %d\n", device->getVersion(), static_cast<int>(device->getType()));
	device->drop();
	return 0;
}
