// Factories of the services a device creates and of the platform devices. Each is one function
// that its own subsystem defines.
#ifndef QEL_DEVICE_SERVICES_H_INCLUDED
#define QEL_DEVICE_SERVICES_H_INCLUDED

#include "SQelvantaCreationParameters.h"
#include "core/dimension2d.h"

namespace qel
{
class IOSOperator;
class QelvantaDevice;

namespace video
{
class IImagePresenter;
class IVideoDriver;
}

namespace io
{
class IFileSystem;
//! The file system (one reference for the caller).
IFileSystem* createFileSystem();
}

namespace gui
{
class ICursorControl;
class IGUIEnvironment;
//! The GUI environment over a driver; the OS services may be null.
IGUIEnvironment* createGUIEnvironment(io::IFileSystem* fileSystem, video::IVideoDriver* driver, IOSOperator* op);
}

namespace scene
{
class ISceneManager;
//! The scene manager over a driver.
ISceneManager* createSceneManager(video::IVideoDriver* driver, io::IFileSystem* fileSystem,
	gui::ICursorControl* cursorControl, gui::IGUIEnvironment* guiEnvironment);
}

namespace video
{
//! The null driver: renders nothing.
IVideoDriver* createNullDriver(io::IFileSystem* fileSystem, const core::dimension2du& screenSize);
//! The simple software driver, presenting its frames through the presenter.
IVideoDriver* createSoftwareDriver(const core::dimension2du& windowSize, bool fullscreen,
	io::IFileSystem* fileSystem, IImagePresenter* presenter);
//! The Tavrine software rasteriser, presenting its frames through the presenter.
IVideoDriver* createTavrineDriver(const SQelvantaCreationParameters& params, io::IFileSystem* fileSystem,
	IImagePresenter* presenter);
//! The OpenGL driver on a window (an HWND) through WGL, or null after a log line when no
//! context can be made there (Windows builds).
IVideoDriver* createOpenGLDriverWin32(const SQelvantaCreationParameters& params, io::IFileSystem* fileSystem,
	void* window);
}

//! The X11 window device, or null when no display can be opened.
QelvantaDevice* createDeviceX11(const SQelvantaCreationParameters& params);

//! The Windows device (Windows builds), or null when no window can be made.
QelvantaDevice* createDeviceWin32(const SQelvantaCreationParameters& params);

//! The console device; it always succeeds.
QelvantaDevice* createDeviceConsole(const SQelvantaCreationParameters& params);

//! The default creation parameters with the seven fields createDevice takes filled in.
SQelvantaCreationParameters creationParametersFor(video::EDriverType driverType, const core::dimension2du& windowSize,
	u32 bits, bool fullscreen, bool stencilBuffer, bool vsync, IEventReceiver* receiver);

} // end namespace qel

#endif
