// The engine's public interface: every public header, and the functions that create a device.
#ifndef QEL_QELVANTA_H_INCLUDED
#define QEL_QELVANTA_H_INCLUDED

#include "EDeviceTypes.h"
#include "EDriverTypes.h"
#include "IEventReceiver.h"
#include "ILogger.h"
#include "IOSOperator.h"
#include "IRandomizer.h"
#include "IReferenceCounted.h"
#include "ITimer.h"
#include "Keycodes.h"
#include "QelvantaDevice.h"
#include "SJoystickInfo.h"
#include "SQelvantaCreationParameters.h"
#include "core/dimension2d.h"
#include "core/qelArray.h"
#include "core/qelByteswap.h"
#include "core/qelMath.h"
#include "core/qelString.h"
#include "core/rect.h"
#include "core/vector2d.h"
#include "gui/ICursorControl.h"
#include "gui/IGUIElement.h"
#include "gui/IGUIEnvironment.h"
#include "io/IFileSystem.h"
#include "scene/ISceneManager.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"
#include "video/IVideoModeList.h"
#include "video/SColor.h"

namespace qel
{

//! A device from default parameters with these seven replaced; one reference for the caller,
//! or null.
QelvantaDevice* createDevice(video::EDriverType driverType = video::DRIVER_TAVRINE,
	const core::dimension2du& windowSize = core::dimension2du(800, 600), u32 bits = 16,
	bool fullscreen = false, bool stencilBuffer = false, bool vsync = false, IEventReceiver* receiver = 0);

//! A device from a parameter record; one reference for the caller, or null.
QelvantaDevice* createDeviceEx(const SQelvantaCreationParameters& parameters);

//! True for the driver types a device can be asked for (0 to 3).
bool isDriverSupported(video::EDriverType driverType);

} // end namespace qel

#endif
