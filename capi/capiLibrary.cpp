// Library-wide state of the C interface: the one host callback and the forwarding receiver that
// every device and GUI environment created through the interface is given, and the exports
// that do more than forward one call (device creation, the receivers, joysticks).
#include "qelvanta-c.h"
#include "capiConvert.h"
#include "qelvanta.h"
#include "QelvantaDevice.h"
#include "SQelvantaCreationParameters.h"
#include "IEventReceiver.h"
#include "core/qelArray.h"
#include "gui/IGUIEnvironment.h"

#include <algorithm>
#include <cstring>
#include <string_view>

static_assert(std::string_view(QEL_SDK_VERSION) == QELVANTA_SDK_VERSION,
	"the C header carries the engine's version text");

namespace
{

//! The host's event handler, shared by every device of the process; null at load.
QelEventCallback hostCallback = nullptr;

//! Hands each event to the host callback; absorbs nothing while no callback is set.
class EventReceiver : public qel::IEventReceiver
{
public:
	bool OnEvent(const qel::SEvent& event) override
	{
		if (!hostCallback)
			return false;
		return hostCallback(reinterpret_cast<const QelEvent*>(&event));
	}
};

//! Lives from library load to unload.
EventReceiver forwardingReceiver;

//! Makes callback the host callback; returns the receiver engine objects are to be given.
qel::IEventReceiver* setHostCallback(QelEventCallback callback)
{
	hostCallback = callback;
	return callback ? &forwardingReceiver : nullptr;
}

QelDevice* toHandle(qel::QelvantaDevice* device)
{
	return reinterpret_cast<QelDevice*>(device);
}

} // end namespace

extern "C"
{

QEL_CAPI QelDevice* CreateDevice(QelDriverType driverType, const QelDimension2du* windowSize,
	uint32_t bits, bool fullscreen, bool stencilBuffer, bool vsync, QelEventCallback callback) noexcept
{
	qel::IEventReceiver* receiver = setHostCallback(callback);
	const qel::core::dimension2du size = windowSize
		? qel::capi::bitCopy<qel::core::dimension2du>(*windowSize) : qel::SQelvantaCreationParameters().windowSize;
	return toHandle(qel::createDevice(static_cast<qel::video::EDriverType>(driverType), size, bits,
		fullscreen, stencilBuffer, vsync, receiver));
}

QEL_CAPI QelDevice* CreateDeviceEx(QelCreationParameters* parameters, QelEventCallback callback) noexcept
{
	// Without a record nothing is created, so nothing changes: not even the callback.
	if (!parameters)
		return nullptr;
	parameters->eventReceiver = setHostCallback(callback);
	return toHandle(qel::createDeviceEx(*reinterpret_cast<const qel::SQelvantaCreationParameters*>(parameters)));
}

QEL_CAPI void DeviceSetEventReceiver(QelDevice* self, QelEventCallback callback) noexcept
{
	reinterpret_cast<qel::QelvantaDevice*>(self)->setEventReceiver(setHostCallback(callback));
}

QEL_CAPI QelEventCallback DeviceGetEventReceiver(QelDevice*) noexcept
{
	return hostCallback;
}

QEL_CAPI void GUIEnvironmentSetUserEventReceiver(QelGUIEnvironment* self, QelEventCallback callback) noexcept
{
	reinterpret_cast<qel::gui::IGUIEnvironment*>(self)->setUserEventReceiver(setHostCallback(callback));
}

QEL_CAPI bool DeviceActivateJoysticks(QelDevice* self, QelJoystickInfo* records, uint32_t count) noexcept
{
	// The device empties the list it is given and collects the joysticks into storage of its
	// own, so it gets an empty list of its own (the host's records are plain C records, not
	// engine ones) and the found ones are copied into the host's records afterwards, the name
	// as a text cut to the size of the engine string it replaces.
	qel::core::array<qel::SJoystickInfo> found;
	const bool result = reinterpret_cast<qel::QelvantaDevice*>(self)->activateJoysticks(found);
	const qel::u32 copied = !records ? 0 : found.size() < count ? found.size() : count;
	for (qel::u32 i = 0; i < copied; ++i)
	{
		QelJoystickInfo& host = records[i];
		host.joystick = found[i].joystick;
		const qel::u32 length = std::min<qel::u32>(found[i].name.size(), sizeof(host.name.text) - 1);
		std::memcpy(host.name.text, found[i].name.c_str(), length);
		std::memset(host.name.text + length, 0, sizeof(host.name.text) - length);
		host.buttons = found[i].buttons;
		host.axes = found[i].axes;
		host.povHat = found[i].povHat;
	}
	return result;
}

} // extern "C"
