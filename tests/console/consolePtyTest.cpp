// The console device on a pseudo-terminal: each test runs the device in a child process whose
// terminal is the pseudo-terminal, types into it and reads what the device draws. The child
// reports what it saw through a pipe.
#include "device/CQelDeviceConsole.h"
#include "device/deviceTestSupport.h"
#include "qelvanta.h"
#include "video/IVideoDriver.h"
#include "video/CImage.h"
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace qel;

namespace
{
const int TimeoutMs = 10000;

// Sequences the device writes when it takes and gives back the terminal.
const std::string ReportsOn = "\033[?1000h\033[?1003h\033[?1006h\033[?1004h";
const std::string ReportsOff = "\033[?1004l\033[?1006l\033[?1003l\033[?1000l";
const std::string ScreenOff = "\033[?25h\033[?1049l";

class PtyChild
{
public:
	//! Runs body in a child on a new pseudo-terminal of cols x rows; its result is the report.
	PtyChild(u16 cols, u16 rows, const std::function<std::string()>& body)
	{
		int fds[2];
		if (pipe(fds) != 0)
			return;
		winsize ws = {};
		ws.ws_col = cols;
		ws.ws_row = rows;
		std::fflush(stdout);
		std::fflush(stderr);
		Pid = forkpty(&Master, nullptr, nullptr, &ws);
		if (Pid == 0)
		{
			close(fds[0]);
			const std::string report = body();
			std::fflush(stdout);
			for (size_t done = 0; done < report.size();)
			{
				const ssize_t n = write(fds[1], report.data() + done, report.size() - done);
				if (n <= 0)
					break;
				done += static_cast<size_t>(n);
			}
			_exit(0);
		}
		close(fds[1]);
		Report = fds[0];
	}

	~PtyChild()
	{
		if (Pid > 0 && !Reaped)
		{
			kill(Pid, SIGKILL);
			waitpid(Pid, nullptr, 0);
		}
		if (Master >= 0)
			close(Master);
		if (Report >= 0)
			close(Report);
	}

	bool started() const { return Pid > 0 && Master >= 0 && Report >= 0; }

	//! Reads the terminal until needle appears at or after from; false on timeout or end.
	bool readUntil(const std::string& needle, size_t from = 0)
	{
		for (int waited = 0; waited < TimeoutMs; waited += 20)
		{
			if (Output.find(needle, from) != std::string::npos)
				return true;
			if (!readSome(20))
				return Output.find(needle, from) != std::string::npos;
		}
		return false;
	}

	void type(const std::string& bytes) { ASSERT_EQ(write(Master, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

	void resize(u16 cols, u16 rows)
	{
		winsize ws = {};
		ws.ws_col = cols;
		ws.ws_row = rows;
		ioctl(Master, TIOCSWINSZ, &ws);
	}

	//! Reads the terminal to its end, waits for the child and reads its report.
	int finish()
	{
		for (int waited = 0; waited < TimeoutMs && readSome(20); waited += 20)
			;
		int status = -1;
		for (int waited = 0; waited < TimeoutMs; waited += 20)
		{
			if (waitpid(Pid, &status, WNOHANG) == Pid)
			{
				Reaped = true;
				break;
			}
			usleep(20000);
		}
		c8 buffer[4096];
		ssize_t n;
		while ((n = read(Report, buffer, sizeof(buffer))) > 0)
			ReportText.append(buffer, static_cast<size_t>(n));
		return status;
	}

	pid_t pid() const { return Pid; }
	const std::string& output() const { return Output; }
	const std::string& report() const { return ReportText; }

private:
	// False once the terminal has no writer left.
	bool readSome(int waitMs)
	{
		pollfd p = {Master, POLLIN, 0};
		if (poll(&p, 1, waitMs) <= 0)
			return true;
		c8 buffer[4096];
		const ssize_t n = read(Master, buffer, sizeof(buffer));
		if (n <= 0)
			return n < 0 && errno == EINTR;
		Output.append(buffer, static_cast<size_t>(n));
		return true;
	}

	pid_t Pid = -1;
	int Master = -1;
	int Report = -1;
	bool Reaped = false;
	std::string Output;
	std::string ReportText;
};

QelvantaDevice* createConsole(IEventReceiver* receiver, u32 width, u32 height)
{
	SQelvantaCreationParameters p;
	p.deviceType = DEVICE_CONSOLE;
	p.driverType = video::DRIVER_NULL;
	p.windowSize = core::dimension2du(width, height);
	p.eventReceiver = receiver;
	return createDeviceEx(p);
}

// The line discipline's modes of the child's terminal, as letters.
std::string terminalModes()
{
	termios t = {};
	if (tcgetattr(STDIN_FILENO, &t) != 0)
		return "none";
	std::string modes;
	modes += (t.c_lflag & ICANON) ? "I" : "-";
	modes += (t.c_lflag & ECHO) ? "E" : "-";
	modes += (t.c_lflag & ISIG) ? "S" : "-";
	return modes;
}

// Runs the device until the receiver has seen the key, the device closes or time runs out.
void runUntilKey(QelvantaDevice* device, const qeltest::RecordingReceiver& receiver, EKEY_CODE key)
{
	for (int waited = 0; waited < TimeoutMs; waited += 10)
	{
		if (!device->run())
			return;
		for (const SEvent& e : receiver.events)
			if (e.type == EVENT_KEY && e.key.key == key)
				return;
		pollfd p = {STDIN_FILENO, POLLIN, 0};
		poll(&p, 1, 10);
	}
}

std::string describe(const SEvent& e)
{
	if (e.type == EVENT_KEY)
		return "key " + std::to_string(e.key.key) + " " + std::to_string(static_cast<u32>(e.key.character))
			+ (e.key.pressedDown ? " down" : " up") + (e.key.shift ? " S" : "") + (e.key.control ? " C" : "");
	if (e.type == EVENT_MOUSE)
		return "mouse " + std::to_string(e.mouse.kind) + " " + std::to_string(e.mouse.x) + " "
			+ std::to_string(e.mouse.y) + " " + std::to_string(e.mouse.buttonStates) + " "
			+ std::to_string(static_cast<int>(e.mouse.wheel));
	return "other";
}
} // namespace

TEST(ConsolePty, FrameAppearsAsRampTextClippedToTheTerminal)
{
	PtyChild child(80, 24, [] {
		qeltest::RecordingReceiver receiver;
		const std::string before = terminalModes();
		QelvantaDevice* device = createConsole(&receiver, 4, 2);
		const std::string during = terminalModes();
		device->setWindowCaption(L"T\x1b\u00e9");
		video::CImage image(video::A8R8G8B8, core::dimension2du(4, 2));
		const u32 grey[2][4] = {{0, 9, 128, 255}, {255, 128, 9, 0}};
		for (u32 y = 0; y < 2; ++y)
			for (u32 x = 0; x < 4; ++x)
				image.setPixel(x, y, video::SColor(255, grey[y][x], grey[y][x], grey[y][x]));
		static_cast<CQelDeviceConsole*>(device)->present(&image);
		runUntilKey(device, receiver, KEY_KEY_Q);
		// The driver's screen followed the terminal.
		const core::dimension2du screen = device->getVideoDriver()->getScreenSize();
		device->drop();
		return before + " " + during + " " + terminalModes() + " " + std::to_string(screen.Width) + "x"
			+ std::to_string(screen.Height);
	});
	ASSERT_TRUE(child.started());

	ASSERT_TRUE(child.readUntil("\033[2;1HMj. ")) << testing::PrintToString(child.output());
	const std::string& out = child.output();
	EXPECT_NE(out.find(ReportsOn), std::string::npos);
	EXPECT_NE(out.find("\033[8;2;4t"), std::string::npos);        // asks for the frame's size
	EXPECT_NE(out.find("\033]0;T?\xc3\xa9\007"), std::string::npos); // title without the escape
	EXPECT_NE(out.find("\033[1;1H .jM\033[2;1HMj. "), std::string::npos);

	// The terminal shrinks to 3 x 1: the grid is drawn again, clipped to it.
	const size_t mark = out.size();
	child.resize(3, 1);
	ASSERT_TRUE(child.readUntil("\033[1;1H .j", mark)) << testing::PrintToString(child.output());
	child.type("q");
	const int status = child.finish();
	ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
	// Given back: reports off, the screen back, and the first size asked back.
	EXPECT_NE(child.output().find("\033[1;1H .j" + ReportsOff + ScreenOff + "\033[8;24;80t", mark), std::string::npos)
		<< testing::PrintToString(child.output().substr(mark));
	EXPECT_EQ(child.report(), "IES --S IES 3x1");
}

TEST(ConsolePty, FullScreenTakesTheTerminalSize)
{
	PtyChild child(30, 5, [] {
		SQelvantaCreationParameters p;
		p.deviceType = DEVICE_CONSOLE;
		p.driverType = video::DRIVER_NULL;
		p.fullscreen = true;
		QelvantaDevice* device = createDeviceEx(p);
		const CQelDeviceConsole* console = static_cast<CQelDeviceConsole*>(device);
		const core::dimension2du screen = device->getVideoDriver()->getScreenSize();
		const std::string report = std::to_string(console->getOutputGrid().size()) + " "
			+ std::to_string(console->getOutputGrid()[0].size()) + " " + std::to_string(screen.Width) + "x"
			+ std::to_string(screen.Height);
		device->drop();
		return report;
	});
	ASSERT_TRUE(child.started());
	const int status = child.finish();
	ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
	EXPECT_EQ(child.report(), "5 30 30x5");
	EXPECT_EQ(child.output().find("\033[8;"), std::string::npos); // no size request
}

TEST(ConsolePty, KeysAndMouseReportsBecomeEvents)
{
	PtyChild child(80, 24, [] {
		qeltest::RecordingReceiver receiver;
		QelvantaDevice* device = createConsole(&receiver, 80, 24);
		runUntilKey(device, receiver, KEY_ESCAPE);
		std::string report;
		for (const SEvent& e : receiver.events)
			report += describe(e) + "\n";
		report += std::string("focused ") + (device->isWindowFocused() ? "1" : "0") + "\n";
		const core::vector2di cursor = device->getCursorControl()->getPosition();
		report += "cursor " + std::to_string(cursor.X) + " " + std::to_string(cursor.Y) + "\n";
		device->drop();
		return report;
	});
	ASSERT_TRUE(child.started());
	ASSERT_TRUE(child.readUntil(ReportsOn));

	// Keys, a click, the wheel both ways, a move, two left presses in one place with the right
	// button held, focus lost, and a lone ESC last.
	child.type("a\033[1;5A"
			   "\033[<0;5;3M\033[<0;5;3m\033[<64;5;3M\033[<65;5;3M"
			   "\033[<35;8;2M\033[<2;8;2M\033[<0;8;2M\033[<0;8;2m\033[<0;8;2M"
			   "\033[O\033");
	const int status = child.finish();
	ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
	const char* expected =
		"key 65 97 down\n"
		"key 65 97 up\n"
		"key 38 0 down C\n"
		"key 38 0 up C\n"
		"mouse 6 4 2 1 0\n"   // moved to the press
		"mouse 0 4 2 1 0\n"   // left down
		"mouse 3 4 2 0 0\n"   // left up
		"mouse 7 4 2 0 1\n"   // wheel away from the user
		"mouse 7 4 2 0 -1\n"  // wheel towards
		"mouse 6 7 1 0 0\n"   // moved
		"mouse 1 7 1 2 0\n"   // right down
		"mouse 0 7 1 3 0\n"   // left down
		"mouse 3 7 1 2 0\n"   // left up
		"mouse 0 7 1 3 0\n"   // left down again: no double click
		"key 27 27 down\n"
		"key 27 27 up\n"
		"focused 0\n"
		"cursor 7 1\n";
	EXPECT_EQ(child.report(), expected);
}

TEST(ConsolePty, CtrlCClosesAndRestoresTheTerminal)
{
	PtyChild child(80, 24, [] {
		qeltest::RecordingReceiver receiver;
		receiver.absorbLogs = false; // printed on the terminal too
		QelvantaDevice* device = createConsole(&receiver, 10, 3);
		const std::string during = terminalModes();
		int runs = 0;
		for (int waited = 0; waited < TimeoutMs && device->run(); waited += 10, ++runs)
		{
			pollfd p = {STDIN_FILENO, POLLIN, 0};
			poll(&p, 1, 10);
		}
		const bool closed = !device->run();
		device->drop();
		std::string report = during + " " + terminalModes() + (closed ? " closed" : " open");
		for (const std::string& line : receiver.logs)
			report += "\n" + line;
		return report;
	});
	ASSERT_TRUE(child.started());
	ASSERT_TRUE(child.readUntil(ReportsOn));

	// Ctrl+Z gives the terminal back and takes it again once the process continues.
	size_t mark = child.output().size();
	child.type("\x1a");
	ASSERT_TRUE(child.readUntil(ReportsOff + ScreenOff, mark));
	kill(child.pid(), SIGCONT);
	ASSERT_TRUE(child.readUntil(ReportsOn, mark));

	mark = child.output().size();
	child.type("\x03");
	const int status = child.finish();
	ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
	const std::string tail = child.output().substr(mark);
	const size_t logged = tail.find("Closing console device: CTRL+C");
	ASSERT_NE(logged, std::string::npos) << testing::PrintToString(tail);
	EXPECT_NE(tail.find(ReportsOff + ScreenOff, logged), std::string::npos) << testing::PrintToString(tail);
	const std::string& report = child.report();
	EXPECT_EQ(report.substr(0, report.find('\n')), "--S IES closed");
	EXPECT_NE(report.find("\nClosing console device: CTRL+C"), std::string::npos) << report;
}

TEST(ConsolePty, RunsWithoutStandardInputOrATerminalOutput)
{
	PtyChild child(80, 24, [] {
		// The terminal stays the controlling one, but standard input is closed and standard
		// output goes elsewhere: the device must leave the terminal alone.
		close(STDIN_FILENO);
		const int null = open("/dev/null", O_WRONLY);
		dup2(null, STDOUT_FILENO);
		close(null);
		QelvantaDevice* device = createConsole(nullptr, 4, 2);
		device->setWindowCaption(L"title");
		video::CImage image(video::A8R8G8B8, core::dimension2du(4, 2));
		image.fill(video::SColor(255, 255, 255, 255));
		const bool presented = static_cast<CQelDeviceConsole*>(device)->present(&image);
		const bool running = device->run();
		const std::string row = static_cast<CQelDeviceConsole*>(device)->getOutputGrid()[1].c_str();
		device->drop();
		return std::string(presented && running ? "ok " : "failed ") + row;
	});
	ASSERT_TRUE(child.started());
	const int status = child.finish();
	ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
	EXPECT_EQ(child.report(), "ok MMMM");
	EXPECT_EQ(child.output(), "");
}

TEST(ConsolePty, FatalSignalRestoresTheTerminal)
{
	PtyChild child(80, 24, [] {
		const rlimit noCore = {0, 0};
		setrlimit(RLIMIT_CORE, &noCore);
		QelvantaDevice* device = createConsole(nullptr, 10, 3);
		device->run();
		kill(getpid(), SIGILL);
		return std::string("survived");
	});
	ASSERT_TRUE(child.started());
	const int status = child.finish();
	ASSERT_TRUE(WIFSIGNALED(status)) << status;
	EXPECT_EQ(WTERMSIG(status), SIGILL);
	EXPECT_EQ(child.report(), "");
	const std::string& out = child.output();
	const size_t on = out.find(ReportsOn);
	ASSERT_NE(on, std::string::npos);
	EXPECT_NE(out.find(ReportsOff + ScreenOff, on), std::string::npos) << testing::PrintToString(out);
}
