// Helpers of the X11 device tests.
#include "device/x11TestSupport.h"
#include "os/qelClock.h"
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qeltest
{

// Gives a test a private X server as a child process and runs a device against it. start() forks
// the child, reads the display number it reports through a pipe and points DISPLAY at it. stop()
// ends the child and restores DISPLAY, and start() also calls it to clean up when no number
// arrives. runFor() is runUntil() with a condition that never holds.
bool XvfbServer::start(std::string& reason)
{
	int fds[2];
	if (pipe(fds) != 0)
	{
		reason = "no pipe for Xvfb";
		return false;
	}
	Pid = fork();
	if (Pid < 0)
	{
		reason = "cannot fork for Xvfb";
		return false;
	}
	if (Pid == 0)
	{
		close(fds[0]);
		const int null = open("/dev/null", O_RDWR);
		if (null >= 0)
		{
			dup2(null, STDOUT_FILENO);
			dup2(null, STDERR_FILENO);
		}
		const std::string fd = std::to_string(fds[1]);
		execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
			"-noreset", static_cast<char*>(nullptr));
		_exit(127);
	}
	// With this write end left open, a child that fails to exec would show up only after the ten
	// second poll, not at once as end of file.
	close(fds[1]);

	// The server writes its display number once it accepts connections.
	std::string number;
	pollfd wait = {fds[0], POLLIN, 0};
	while (poll(&wait, 1, 10000) > 0)
	{
		char c;
		if (read(fds[0], &c, 1) != 1 || c == '\n')
			break;
		number += c;
	}
	close(fds[0]);
	if (number.empty())
	{
		reason = "Xvfb did not start (is it installed?)";
		stop();
		return false;
	}
	Name = ":" + number;
	const char* previous = getenv("DISPLAY");
	HadDisplay = previous != nullptr;
	PreviousDisplay = previous ? previous : "";
	setenv("DISPLAY", Name.c_str(), 1);
	return true;
}

void XvfbServer::stop()
{
	if (Pid > 0)
	{
		kill(Pid, SIGTERM);
		int status;
		while (waitpid(Pid, &status, 0) < 0 && errno == EINTR)
			;
		// Name is set just before DISPLAY changes, so an empty Name means there is nothing to
		// restore.
		if (!Name.empty())
		{
			if (HadDisplay)
				setenv("DISPLAY", PreviousDisplay.c_str(), 1);
			else
				unsetenv("DISPLAY");
		}
	}
	Pid = -1;
	Name.clear();
}

bool runUntil(qel::QelvantaDevice* device, const std::function<bool()>& done, unsigned timeoutMs)
{
	const qel::u32 start = qel::os::Clock::getRealTime();
	while (!done())
	{
		if (qel::os::Clock::getRealTime() - start > timeoutMs)
			return false;
		device->run();
		usleep(2000);
	}
	return true;
}

void runFor(qel::QelvantaDevice* device, unsigned ms)
{
	runUntil(device, [] { return false; }, ms);
}

} // namespace qeltest
