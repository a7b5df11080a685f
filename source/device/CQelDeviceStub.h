// Shared base of the concrete devices: creates the services in a fixed order, routes events,
// tracks multiple clicks, computes gamma ramps and releases everything in a fixed order.
#ifndef QEL_C_QEL_DEVICE_STUB_H_INCLUDED
#define QEL_C_QEL_DEVICE_STUB_H_INCLUDED

#include "QelvantaDevice.h"
#include "SQelvantaCreationParameters.h"
#include "core/vector2d.h"

namespace qel
{
class CLogger;

namespace video
{
class CVideoModeList;
class IImagePresenter;
}

class CQelDeviceStub : public QelvantaDevice
{
public:
	explicit CQelDeviceStub(const SQelvantaCreationParameters& params);
	~CQelDeviceStub() override;

	//! Gives up the rest of the time slice (sleeps 1 ms).
	void yield() override;
	//! Sleeps; with pauseTimer the virtual clock stands still meanwhile unless it is stopped already.
	void sleep(u32 timeMs, bool pauseTimer = false) override;

	video::IVideoDriver* getVideoDriver() override;
	io::IFileSystem* getFileSystem() override;
	gui::IGUIEnvironment* getGUIEnvironment() override;
	scene::ISceneManager* getSceneManager() override;
	gui::ICursorControl* getCursorControl() override;
	ILogger* getLogger() override;
	video::IVideoModeList* getVideoModeList() override;
	IOSOperator* getOSOperator() override;
	ITimer* getTimer() override;
	IRandomizer* getRandomizer() const override;
	void setRandomizer(IRandomizer* randomizer) override;
	IRandomizer* createDefaultRandomizer() const override;
	bool isFullscreen() const override;
	video::ColorFormat getColorFormat() const override;
	const c8* getVersion() const override;
	void setEventReceiver(IEventReceiver* receiver) override;
	IEventReceiver* getEventReceiver() override;
	bool postEventFromUser(const SEvent& event) override;
	void setInputReceivingSceneManager(scene::ISceneManager* sceneManager) override;
	bool activateJoysticks(core::array<SJoystickInfo>& joystickInfo) override;
	bool setGammaRamp(f32 red, f32 green, f32 blue, f32 relativeBrightness, f32 relativeContrast) override;
	bool getGammaRamp(f32& red, f32& green, f32& blue, f32& brightness, f32& contrast) override;
	void clearSystemMessages() override;

	//! Longest gap in ms between two presses that still counts them as successive.
	virtual void setDoubleClickTime(u32 timeMs);
	virtual u32 getDoubleClickTime() const;

	//! Counts a button press (kind 0, 1 or 2) at (x, y): 1 for a single press, 2 for a double
	//! and 3 for a triple click.
	virtual u32 checkSuccessiveClicks(s32 mouseX, s32 mouseY, EMouseEvent inputEvent);

	//! Posts a mouse event and, for a button press that completes a double or triple click,
	//! the matching double or triple event after it.
	void postMouseEvent(const SEvent& event);

	//! The 256 entries of a gamma ramp for one channel.
	static void calculateGammaRamp(u16* ramp, f32 gamma, f32 relativeBrightness, f32 relativeContrast);

	//! The gamma value that a ramp encodes (1 when the ramp gives no answer).
	static f32 calculateGammaFromRamp(const u16* ramp);

protected:
	//! Creates the GUI environment and the scene manager over the driver, then tells the logger
	//! and the GUI environment the user receiver.
	void createGUIAndScene();

	//! Compares the caller's version with the library's; logs a warning when they differ.
	bool checkVersion(const c8* version);

	//! Makes the null driver or a software driver presenting through presenter, as the creation
	//! parameters ask; for OpenGL it logs openGLMessage and makes nothing.
	void createSoftwareDriver(video::IImagePresenter* presenter, const c8* openGLMessage);

	video::IVideoDriver* VideoDriver;
	gui::IGUIEnvironment* GUIEnvironment;
	scene::ISceneManager* SceneManager;
	ITimer* Timer;
	gui::ICursorControl* CursorControl;
	IEventReceiver* UserReceiver;
	CLogger* Logger;
	IOSOperator* Operator;
	IRandomizer* Randomizer;
	io::IFileSystem* FileSystem;
	scene::ISceneManager* InputReceivingSceneManager;

	struct SMouseMultiClicks
	{
		u32 doubleClickTime = 500;
		u32 countSuccessiveClicks = 0;
		u32 lastClickTime = 0;
		core::vector2di lastClick;
		EMouseEvent lastMouseInputEvent = MOUSE_EVENT_COUNT;
	};
	SMouseMultiClicks MouseMultiClicks;

	video::CVideoModeList* VideoModeList;
	SQelvantaCreationParameters CreationParams;
	bool Close;

private:
	// Live devices, newest first: a shared logger that outlives a device reports to the user
	// receiver of the newest device still alive.
	CQelDeviceStub* NewerDevice;
	CQelDeviceStub* OlderDevice;
	static CQelDeviceStub* NewestDevice;
};

} // end namespace qel

#endif
