// Shared base of the concrete devices.
#include "device/CQelDeviceStub.h"
#include "os/qelClock.h"
#include "device/qelServices.h"
#include "gui/ICursorControl.h"
#include "gui/IGUIEnvironment.h"
#include "io/IFileSystem.h"
#include "IOSOperator.h"
#include "os/CLogger.h"
#include "os/CTimer.h"
#include "os/SDefaultRandomizer.h"
#include "os/qelLog.h"
#include "os/qelRandom.h"
#include "scene/ISceneManager.h"
#include "video/CVideoModeList.h"
#include "video/IVideoDriver.h"
#include <cmath>
#include <cstring>

namespace qel
{

// Head of an intrusive, doubly linked list of live devices. The constructor adds each new device
// at this end and the destructor unlinks it from wherever it stands, so devices may go in an order
// other than that of their creation.
CQelDeviceStub* CQelDeviceStub::NewestDevice = 0;

namespace
{
//! Releases an owned reference and clears the pointer.
template <class T>
void release(T*& object)
{
	// Null is accepted because some services are created later by the concrete device and may
	// still be absent at destruction.
	if (object)
		object->drop();
	// Clearing the pointer makes a second release of the same member do nothing.
	object = 0;
}
} // namespace

// Sets up what needs no window: timer, logger, randomizer, file system and mode list. The driver,
// GUI environment, scene manager, cursor control and operator stay null until the concrete device
// creates them.
CQelDeviceStub::CQelDeviceStub(const SQelvantaCreationParameters& params)
	: VideoDriver(0), GUIEnvironment(0), SceneManager(0), Timer(0), CursorControl(0),
	  UserReceiver(params.eventReceiver), Logger(0), Operator(0), Randomizer(0), FileSystem(0),
	  InputReceivingSceneManager(0), VideoModeList(0), CreationParams(params), Close(false),
	  NewerDevice(0), OlderDevice(NewestDevice)
{
	// The stored copy records the library's version; the caller's own value is still read from
	// params for checkVersion() below.
	CreationParams.sdkVersion = getVersion();
	if (OlderDevice)
		OlderDevice->NewerDevice = this;
	NewestDevice = this;

	Timer = new CTimer(params.usePerformanceTimer);

	// One logger for the process: a second device takes over the first one's.
	Logger = dynamic_cast<CLogger*>(os::getLogSink());
	// The cast gives null when no sink is set or when the sink is not a CLogger; then a new logger
	// is made and becomes the sink.
	if (Logger)
	{
		// Each device that shares the logger holds its own reference, which the destructor drops.
		Logger->grab();
		Logger->setReceiver(UserReceiver);
	}
	else
		Logger = new CLogger(UserReceiver);
	// On a shared logger this changes the level for the older devices too.
	Logger->setLogLevel(params.logLevel);
	// Must come before the version lines below, so that they reach this logger.
	os::setLogSink(Logger);

	Randomizer = createDefaultRandomizer();
	FileSystem = io::createFileSystem();
	VideoModeList = new video::CVideoModeList();

	core::stringc line("Qelvanta Engine version ");
	line += getVersion();
	os::log(line.c_str(), LOG_INFORMATION);
	checkVersion(params.sdkVersion);
}

CQelDeviceStub::~CQelDeviceStub()
{
	// Services that a concrete device has already dropped and set to null are skipped here.
	release(VideoModeList);
	release(FileSystem);
	release(GUIEnvironment);
	release(VideoDriver);
	release(SceneManager);
	release(InputReceivingSceneManager);
	release(CursorControl);
	release(Operator);
	release(Randomizer);
	release(Timer);

	// Leave the list of live devices; a logger that stays with an older device must not keep
	// pointing at this device's receiver.
	if (NewerDevice)
		NewerDevice->OlderDevice = OlderDevice;
	else
		NewestDevice = OlderDevice;
	// With A, B and C created in that order, destroying B links C to A and leaves NewestDevice at
	// C. The unlinking must precede the logger step below, which reads NewestDevice to find a
	// remaining receiver.
	if (OlderDevice)
		OlderDevice->NewerDevice = NewerDevice;

	// Compared before drop(), which may delete the logger.
	const bool isSink = os::getLogSink() == Logger;
	// drop() returns true when the last reference went and the logger is deleted; then the sink
	// must not keep pointing at it.
	if (Logger->drop())
	{
		if (isSink)
			os::setLogSink(0);
	}
	else if (Logger->getReceiver() == UserReceiver)
		Logger->setReceiver(NewestDevice ? NewestDevice->UserReceiver : 0);
	Logger = 0;
}

void CQelDeviceStub::yield()
{
	os::Clock::sleep(1);
}

void CQelDeviceStub::sleep(u32 timeMs, bool pauseTimer)
{
	// Remembered so that a timer the caller had stopped is not started again after the sleep.
	const bool wasStopped = Timer->isStopped();
	if (pauseTimer && !wasStopped)
		Timer->stop();
	os::Clock::sleep(timeMs);
	if (pauseTimer && !wasStopped)
		Timer->start();
}

video::IVideoDriver* CQelDeviceStub::getVideoDriver()
{
	return VideoDriver;
}

io::IFileSystem* CQelDeviceStub::getFileSystem()
{
	return FileSystem;
}

gui::IGUIEnvironment* CQelDeviceStub::getGUIEnvironment()
{
	return GUIEnvironment;
}

scene::ISceneManager* CQelDeviceStub::getSceneManager()
{
	return SceneManager;
}

gui::ICursorControl* CQelDeviceStub::getCursorControl()
{
	return CursorControl;
}

ILogger* CQelDeviceStub::getLogger()
{
	return Logger;
}

video::IVideoModeList* CQelDeviceStub::getVideoModeList()
{
	return VideoModeList;
}

IOSOperator* CQelDeviceStub::getOSOperator()
{
	return Operator;
}

ITimer* CQelDeviceStub::getTimer()
{
	return Timer;
}

IRandomizer* CQelDeviceStub::getRandomizer() const
{
	return Randomizer;
}

void CQelDeviceStub::setRandomizer(IRandomizer* randomizer)
{
	// Setting the current randomizer again leaves its reference count alone.
	if (randomizer == Randomizer)
		return;
	// The device takes its own reference and the caller keeps its own. Null is accepted, and
	// getRandomizer() then returns null.
	if (randomizer)
		randomizer->grab();
	if (Randomizer)
		Randomizer->drop();
	Randomizer = randomizer;
}

IRandomizer* CQelDeviceStub::createDefaultRandomizer() const
{
	// The new object's first reference passes to the caller; the constructor stores it without
	// another grab().
	IRandomizer* randomizer = new SDefaultRandomizer();
	// The fixed seed starts each randomizer made here from the same state.
	randomizer->reset(os::Random::DEFAULT_SEED);
	return randomizer;
}

bool CQelDeviceStub::isFullscreen() const
{
	// Reflects the outcome and not just the request: the Windows device clears the flag when the
	// mode switch fails.
	return CreationParams.fullscreen;
}

video::ColorFormat CQelDeviceStub::getColorFormat() const
{
	return video::R5G6B5;
}

const c8* CQelDeviceStub::getVersion() const
{
	return QELVANTA_SDK_VERSION;
}

void CQelDeviceStub::setEventReceiver(IEventReceiver* receiver)
{
	// The receiver is held in three places, here, in the logger and in the GUI environment, and
	// this method keeps them in step. No reference is taken, so the receiver must stay alive while
	// it is set.
	UserReceiver = receiver;
	Logger->setReceiver(receiver);
	// Before createGUIAndScene() there is no GUI environment; that method calls this one again to
	// catch up.
	if (GUIEnvironment)
		GUIEnvironment->setUserEventReceiver(receiver);
}

IEventReceiver* CQelDeviceStub::getEventReceiver()
{
	return UserReceiver;
}

bool CQelDeviceStub::postEventFromUser(const SEvent& event)
{
	// The event goes to the user receiver, then the GUI environment, then a scene manager, and
	// stops at the first that absorbs it.
	bool absorbed = false;
	if (UserReceiver)
		absorbed = UserReceiver->OnEvent(event);
	if (!absorbed && GUIEnvironment)
		absorbed = GUIEnvironment->postEventFromUser(event);

	// A separately set scene manager replaces the device's own one for input; they do not both
	// receive the event.
	scene::ISceneManager* inputReceiver = InputReceivingSceneManager ? InputReceivingSceneManager : SceneManager;
	if (!absorbed && inputReceiver)
		absorbed = inputReceiver->postEventFromUser(event);
	return absorbed;
}

void CQelDeviceStub::setInputReceivingSceneManager(scene::ISceneManager* sceneManager)
{
	// Grabbing before dropping keeps the object alive when the same manager is set again. Null
	// gives input back to the device's own scene manager.
	if (sceneManager)
		sceneManager->grab();
	if (InputReceivingSceneManager)
		InputReceivingSceneManager->drop();
	InputReceivingSceneManager = sceneManager;
}

bool CQelDeviceStub::activateJoysticks(core::array<SJoystickInfo>& joystickInfo)
{
	// The base has no joystick support and leaves the array as it was.
	return false;
}

bool CQelDeviceStub::setGammaRamp(f32 red, f32 green, f32 blue, f32 relativeBrightness, f32 relativeContrast)
{
	return false;
}

bool CQelDeviceStub::getGammaRamp(f32& red, f32& green, f32& blue, f32& brightness, f32& contrast)
{
	return false;
}

void CQelDeviceStub::clearSystemMessages()
{
}

void CQelDeviceStub::setDoubleClickTime(u32 timeMs)
{
	// The comparison with this value is strict, so 0 makes each press count as a single one.
	MouseMultiClicks.doubleClickTime = timeMs;
}

u32 CQelDeviceStub::getDoubleClickTime() const
{
	return MouseMultiClicks.doubleClickTime;
}

u32 CQelDeviceStub::checkSuccessiveClicks(s32 mouseX, s32 mouseY, EMouseEvent inputEvent)
{
	// Tolerance per axis, inclusive: a move of (3, 3) still counts, a move of (4, 0) does not.
	const s32 maxMouseMove = 3;
	const u32 clickTime = Timer->getRealTime();
	SMouseMultiClicks& clicks = MouseMultiClicks;

	// 64-bit differences: positions far apart must not overflow into "near".
	const s64 dx = static_cast<s64>(mouseX) - clicks.lastClick.X;
	const s64 dy = static_cast<s64>(mouseY) - clicks.lastClick.Y;
	// The unsigned time difference stays right when the millisecond counter wraps: from 0xFFFFFFF0
	// to 0x10 is 32 ms. With the default 500 ms, left presses in one spot at 0, 200, 400 and 600
	// ms give 1, 2, 3 and 1, since a count of 3 starts over.
	if (clickTime - clicks.lastClickTime < clicks.doubleClickTime && (dx < 0 ? -dx : dx) <= maxMouseMove
		&& (dy < 0 ? -dy : dy) <= maxMouseMove && clicks.countSuccessiveClicks < 3
		&& clicks.lastMouseInputEvent == inputEvent)
		++clicks.countSuccessiveClicks;
	else
		clicks.countSuccessiveClicks = 1;

	// Stored after each press, counted or not, so time and distance are measured from the previous
	// press and not from the first of the series.
	clicks.lastMouseInputEvent = inputEvent;
	clicks.lastClickTime = clickTime;
	clicks.lastClick.X = mouseX;
	clicks.lastClick.Y = mouseY;
	return clicks.countSuccessiveClicks;
}

void CQelDeviceStub::postMouseEvent(const SEvent& event)
{
	// The plain press goes out first, so a receiver sees it before the double or triple event.
	postEventFromUser(event);
	// Kinds above MOUSE_MIDDLE_DOWN, such as releases and moves, neither add to the click count
	// nor reset it.
	if (event.type != EVENT_MOUSE || event.mouse.kind > MOUSE_MIDDLE_DOWN)
		return;

	const u32 clicks = checkSuccessiveClicks(event.mouse.x, event.mouse.y, event.mouse.kind);
	if (clicks < 2)
		return;
	SEvent multi = event;
	// Relies on the numeric layout of EMouseEvent: press kind 0 becomes 8 for a double and 11 for
	// a triple click, and kind 2 becomes 10 or 13.
	multi.mouse.kind = static_cast<EMouseEvent>(event.mouse.kind + (clicks == 2 ? 8 : 11));
	postEventFromUser(multi);
}

void CQelDeviceStub::calculateGammaRamp(u16* ramp, f32 gamma, f32 relativeBrightness, f32 relativeContrast)
{
	// Brightness shifts the whole curve: 1.0 adds 16383 to each entry before clamping, and a
	// negative value lowers it.
	const f64 offset = std::trunc(static_cast<f64>(relativeBrightness) * 16383.75);
	// Contrast 0 gives 1/255, which maps 0..255 to 0..1. Contrast 1 gives 1/127.5, so the curve
	// reaches full value at the middle of the ramp.
	const f64 scale = 1.0 / (255.0 - static_cast<f64>(relativeContrast) * 127.5);
	// A gamma of zero or less would have no usable reciprocal; exponent 0 makes each power 1, a
	// flat ramp at full value before the offset.
	const f64 exponent = gamma > 0.0f ? 1.0 / static_cast<f64>(gamma) : 0.0;
	for (u32 i = 0; i < 256; ++i)
	{
		// With gamma 2 and neutral brightness and contrast, entry 64 is sqrt(64/255) * 65535,
		// rounded to 32832.
		const f64 value = offset + std::trunc(std::pow(scale * i, exponent) * 65535.0 + 0.5);
		// Extreme contrast makes the scale infinite or negative: clamp instead of converting
		// an out-of-range (or NaN) value to an integer.
		ramp[i] = value >= 65535.0 ? 65535 : (value > 0.0 ? static_cast<u16>(value) : 0);
	}
}

f32 CQelDeviceStub::calculateGammaFromRamp(const u16* ramp)
{
	// A ramp entry is about x^(1/gamma), so log(entry)/log(x) estimates 1/gamma. The estimates are
	// averaged over the usable entries.
	f64 sum = 0.0;
	u32 count = 0;
	for (u32 j = 1; j < 256; ++j)
	{
		// Entries at either limit may be clipped and tell nothing about the curve; zero would also
		// make the logarithm infinite.
		if (ramp[j] == 0 || ramp[j] == 65535)
			continue;
		// Dividing by 256 keeps log(x) away from zero at j = 255, so the result is an
		// approximation even for a ramp made by calculateGammaRamp().
		sum += std::log(ramp[j] / 65535.0) / std::log(j / 256.0);
		++count;
	}
	if (count == 0 || sum == 0.0)
		return 1.0f;
	// A mean of 0.5 gives gamma 2.
	return static_cast<f32>(1.0 / (sum / count));
}

void CQelDeviceStub::createGUIAndScene()
{
	// FileSystem, VideoDriver, Operator and CursorControl must be set up before this call, as the
	// two factories receive them.
	GUIEnvironment = gui::createGUIEnvironment(FileSystem, VideoDriver, Operator);
	SceneManager = scene::createSceneManager(VideoDriver, FileSystem, CursorControl, GUIEnvironment);
	setEventReceiver(UserReceiver);
}

void CQelDeviceStub::createSoftwareDriver(video::IImagePresenter* presenter, const c8* openGLMessage)
{
	// VideoDriver stays null in the cases that just log, and the concrete device has to test it
	// before createGUIAndScene().
	switch (CreationParams.driverType)
	{
	case video::DRIVER_NULL:
		VideoDriver = video::createNullDriver(FileSystem, CreationParams.windowSize);
		break;
	case video::DRIVER_SOFTWARE:
		VideoDriver = video::createSoftwareDriver(CreationParams.windowSize, CreationParams.fullscreen, FileSystem, presenter);
		break;
	case video::DRIVER_TAVRINE:
		VideoDriver = video::createTavrineDriver(CreationParams, FileSystem, presenter);
		break;
	case video::DRIVER_OPENGL:
		os::log(openGLMessage, LOG_ERROR);
		break;
	default:
		os::log("Unable to create video driver of unknown type.", LOG_ERROR);
		break;
	}
}

bool CQelDeviceStub::checkVersion(const c8* version)
{
	// The strings must match exactly; a null version counts as a mismatch and appears as empty
	// text in the warning.
	if (version && std::strcmp(getVersion(), version) == 0)
		return true;

	core::stringc warning("Warning: The library version of the Qelvanta Engine (");
	warning += getVersion();
	warning += ") does not match the version the application was compiled with (";
	warning += version ? version : "";
	warning += "). This may cause problems.";
	os::log(warning.c_str(), LOG_WARNING);
	return false;
}

} // end namespace qel
