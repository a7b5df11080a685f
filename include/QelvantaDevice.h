// The device: root object of the engine, owner of every service, heart of the frame loop and
// the single entry point for events.
#ifndef QEL_QELVANTA_DEVICE_H_INCLUDED
#define QEL_QELVANTA_DEVICE_H_INCLUDED

#include "EDeviceTypes.h"
#include "IEventReceiver.h"
#include "SJoystickInfo.h"
#include "core/qelArray.h"
#include "video/IImage.h"

namespace qel
{
class ILogger;
class IOSOperator;
class IRandomizer;
class ITimer;

namespace io
{
class IFileSystem;
}
namespace gui
{
class ICursorControl;
class IGUIEnvironment;
}
namespace scene
{
class ISceneManager;
}
namespace video
{
class IVideoDriver;
class IVideoModeList;
}

//! Interface of the devices. Getters return objects the device owns (no reference for the caller).
class QelvantaDevice : public virtual IReferenceCounted
{
public:
	//! One step of the frame loop: samples the frame time, processes input; false once closing.
	virtual bool run() = 0;

	//! Gives up the rest of the time slice.
	virtual void yield() = 0;

	//! Sleeps; with pauseTimer the virtual clock stands still meanwhile (unless already stopped).
	virtual void sleep(u32 timeMs, bool pauseTimer = false) = 0;

	//! The video driver, or null when the device has none.
	virtual video::IVideoDriver* getVideoDriver() = 0;

	//! The file system.
	virtual io::IFileSystem* getFileSystem() = 0;

	//! The GUI environment (null without a driver).
	virtual gui::IGUIEnvironment* getGUIEnvironment() = 0;

	//! The scene manager (null without a driver).
	virtual scene::ISceneManager* getSceneManager() = 0;

	//! The cursor control.
	virtual gui::ICursorControl* getCursorControl() = 0;

	//! The logger.
	virtual ILogger* getLogger() = 0;

	//! The display modes.
	virtual video::IVideoModeList* getVideoModeList() = 0;

	//! The operating-system services, or null (the console device has none).
	virtual IOSOperator* getOSOperator() = 0;

	//! The timer.
	virtual ITimer* getTimer() = 0;

	//! The randomizer.
	virtual IRandomizer* getRandomizer() const = 0;

	//! Replaces the randomizer (null allowed); the device holds a reference to the new one.
	virtual void setRandomizer(IRandomizer* randomizer) = 0;

	//! A new default randomizer after resetting the shared seed; the caller owns it.
	virtual IRandomizer* createDefaultRandomizer() const = 0;

	//! Sets the window's (or console's) title.
	virtual void setWindowCaption(const wchar_t* text) = 0;

	//! True while the window is the active one.
	virtual bool isWindowActive() const = 0;

	//! True while the window has the keyboard focus.
	virtual bool isWindowFocused() const = 0;

	//! True while the window is minimised.
	virtual bool isWindowMinimized() const = 0;

	//! The full-screen flag of the creation parameters.
	virtual bool isFullscreen() const = 0;

	//! Colour format of the window: R5G6B5.
	virtual video::ColorFormat getColorFormat() const = 0;

	//! Ends the loop: run() returns false from then on.
	virtual void closeDevice() = 0;

	//! The engine's version text, "1.8.6".
	virtual const c8* getVersion() const = 0;

	//! Sets the user receiver; the logger and the GUI environment report to it too.
	virtual void setEventReceiver(IEventReceiver* receiver) = 0;

	//! The user receiver.
	virtual IEventReceiver* getEventReceiver() = 0;

	//! Routes an event: user receiver, then GUI environment, then scene manager; true if absorbed.
	virtual bool postEventFromUser(const SEvent& event) = 0;

	//! Scene manager that receives the unabsorbed events instead of the device's own; null
	//! returns routing to the device's own.
	virtual void setInputReceivingSceneManager(scene::ISceneManager* sceneManager) = 0;

	//! Lets the user resize the window.
	virtual void setResizable(bool resize = false) = 0;

	//! Minimises, maximises or restores the window.
	virtual void minimizeWindow() = 0;
	virtual void maximizeWindow() = 0;
	virtual void restoreWindow() = 0;

	//! Fills the list with the joysticks found and polls them in every run; false without support.
	virtual bool activateJoysticks(core::array<SJoystickInfo>& joystickInfo) = 0;

	//! Sets the display's gamma ramps; false where unsupported.
	virtual bool setGammaRamp(f32 red, f32 green, f32 blue, f32 relativeBrightness, f32 relativeContrast) = 0;

	//! Reads the display's gamma back; false where unsupported.
	virtual bool getGammaRamp(f32& red, f32& green, f32& blue, f32& brightness, f32& contrast) = 0;

	//! Drops pending keyboard and mouse input.
	virtual void clearSystemMessages() = 0;

	//! The device's type.
	virtual EDeviceType getType() const = 0;

	virtual ~QelvantaDevice() {}
};

} // end namespace qel

#endif
