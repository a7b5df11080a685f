// Helpers of the X11 device tests: a private Xvfb server per test program, a second client
// connection that injects input with XTEST and inspects windows, and a loop that runs a device
// until a condition holds.
#ifndef QEL_TESTS_X11_SUPPORT_H_INCLUDED
#define QEL_TESTS_X11_SUPPORT_H_INCLUDED

#include "QelvantaDevice.h"
#include "device/joystickLinux.h"
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <sys/types.h>

namespace qeltest
{

//! An Xvfb server on a free display number, chosen by the server itself (-displayfd).
class XvfbServer
{
public:
	~XvfbServer() { stop(); }

	//! Starts the server and points DISPLAY at it; false (and the reason) when it cannot start.
	bool start(std::string& reason);

	//! Kills the server, waits for it and gives DISPLAY its earlier value back.
	void stop();

	const std::string& name() const { return Name; }

private:
	pid_t Pid = -1;
	std::string Name;
	bool HadDisplay = false;
	std::string PreviousDisplay;
};

//! A joystick port over recorded events: joysticks at some indices, each with a queue of events.
struct RecordedJoystickPort : qel::IJoystickPort
{
	struct Joystick
	{
		qel::SJoystickDescription description;
		std::deque<qel::SJoystickEvent> events;
		bool gone = false;
		bool open = false;
	};
	std::map<qel::u32, Joystick>* joysticks;

	explicit RecordedJoystickPort(std::map<qel::u32, Joystick>* j) : joysticks(j) {}

	bool open(qel::u32 index, qel::SJoystickDescription& description) override
	{
		auto it = joysticks->find(index);
		if (it == joysticks->end())
			return false;
		it->second.open = true;
		description = it->second.description;
		return true;
	}
	EReadResult read(qel::u32 index, qel::SJoystickEvent& event) override
	{
		Joystick& j = (*joysticks)[index];
		if (j.gone)
			return READ_GONE;
		if (j.events.empty())
			return READ_NONE_PENDING;
		event = j.events.front();
		j.events.pop_front();
		return READ_EVENT;
	}
	void close(qel::u32 index) override { (*joysticks)[index].open = false; }
};

//! Runs the device until done() holds or about two seconds pass; false on timeout.
bool runUntil(qel::QelvantaDevice* device, const std::function<bool()>& done, unsigned timeoutMs = 2000);

//! Runs the device for a while, for input that may or may not arrive.
void runFor(qel::QelvantaDevice* device, unsigned ms);

} // namespace qeltest

#endif
