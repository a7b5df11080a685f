// Helpers of the device tests: a receiver that records events, a minimal concrete device over
// the device base, GUI environment / scene manager doubles that record what reaches them, and a
// texture in memory for cursor sprites.
#ifndef QEL_TESTS_DEVICE_SUPPORT_H_INCLUDED
#define QEL_TESTS_DEVICE_SUPPORT_H_INCLUDED

#include "device/CQelDeviceStub.h"
#include "gui/CGUIEnvironment.h"
#include "os/qelClock.h"
#include "scene/CSceneManager.h"
#include "video/ITexture.h"
#include <string>
#include <vector>

namespace qeltest
{
using namespace qel;

//! Records every event; absorbs the kinds it is told to.
struct RecordingReceiver : IEventReceiver
{
	std::vector<std::string>* trace = nullptr;
	std::string name = "receiver";
	bool absorbAll = false;
	bool absorbLogs = true;
	std::vector<std::string> logs;
	std::vector<SEvent> events;

	bool OnEvent(const SEvent& event) override
	{
		if (event.type == EVENT_LOG)
		{
			logs.push_back(event.log.text);
			return absorbLogs;
		}
		events.push_back(event);
		if (trace)
			trace->push_back(name);
		return absorbAll;
	}
};

struct RecordingGUI : gui::CGUIEnvironment
{
	RecordingGUI() : CGUIEnvironment(0, 0, 0) {}

	std::vector<std::string>* trace = nullptr;
	bool absorb = false;
	IEventReceiver* userReceiver = nullptr;

	bool postEventFromUser(const SEvent&) override
	{
		if (trace)
			trace->push_back("gui");
		return absorb;
	}
	void setUserEventReceiver(IEventReceiver* receiver) override { userReceiver = receiver; }
};

struct RecordingScene : scene::CSceneManager
{
	RecordingScene() : CSceneManager(0, 0, 0) {}

	std::vector<std::string>* trace = nullptr;
	std::string name = "scene";
	bool absorb = false;

	bool postEventFromUser(const SEvent&) override
	{
		if (trace)
			trace->push_back(name);
		return absorb;
	}
};

//! The device base with the concrete operations reduced to the minimum, and its protected
//! service pointers open to the tests.
class TestDevice : public CQelDeviceStub
{
public:
	explicit TestDevice(const SQelvantaCreationParameters& params) : CQelDeviceStub(params) {}

	bool run() override
	{
		Timer->tick();
		return !Close;
	}
	void yield() override {}
	void sleep(u32, bool) override {}
	void setWindowCaption(const wchar_t*) override {}
	bool isWindowActive() const override { return true; }
	bool isWindowFocused() const override { return true; }
	bool isWindowMinimized() const override { return false; }
	void closeDevice() override { Close = true; }
	void setResizable(bool) override {}
	void minimizeWindow() override {}
	void maximizeWindow() override {}
	void restoreWindow() override {}
	EDeviceType getType() const override { return DEVICE_CONSOLE; }

	using CQelDeviceStub::checkVersion;
	using CQelDeviceStub::CursorControl;
	using CQelDeviceStub::GUIEnvironment;
	using CQelDeviceStub::Operator;
	using CQelDeviceStub::SceneManager;
	using CQelDeviceStub::Timer;
	using CQelDeviceStub::VideoDriver;
	using CQelDeviceStub::VideoModeList;
};

//! Real time under test control.
struct FakeClock
{
	static u32& now()
	{
		static u32 value = 0;
		return value;
	}
	static u32 read() { return now(); }

	FakeClock()
	{
		os::Clock::reset();
		os::Clock::setRealTimeSource(read);
		now() = 10000;
	}
	~FakeClock() { os::Clock::reset(); }
};

inline SEvent mouseEvent(EMouseEvent kind, s32 x, s32 y)
{
	SEvent event = {};
	event.type = EVENT_MOUSE;
	event.mouse.kind = kind;
	event.mouse.x = x;
	event.mouse.y = y;
	return event;
}

inline SEvent userEvent(s32 data1, s32 data2)
{
	SEvent event = {};
	event.type = EVENT_USER;
	event.user.data1 = data1;
	event.user.data2 = data2;
	return event;
}

//! A texture whose pixels live in memory (32 bits a pixel at most).
struct PixelTexture : video::ITexture
{
	PixelTexture(video::ColorFormat format, u32 w, u32 h)
		: ITexture("cursor"), Format(format), Size(w, h), Pixels(w * h * 4, 0)
	{
	}
	void* lock(video::TextureLockMode, u32) override { return Pixels.data(); }
	void unlock() override {}
	const core::dimension2du& getSourceSize() const override { return Size; }
	const core::dimension2du& getSize() const override { return Size; }
	video::EDriverType getDriverType() const override { return video::DRIVER_NULL; }
	video::ColorFormat getColorFormat() const override { return Format; }
	u32 getPitch() const override { return Size.Width * 4; }
	void regenerateMipMaps(void*) override {}
	video::ColorFormat Format;
	core::dimension2du Size;
	std::vector<u8> Pixels;
};

} // namespace qeltest

#endif
