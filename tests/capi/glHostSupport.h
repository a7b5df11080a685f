/* Shared by the C99 hosts that draw through OpenGL: the check counter and a private Xvfb started
   on a display number it picks itself. Included once by each host program. */
#ifndef QEL_TESTS_CAPI_GL_HOST_SUPPORT_H_INCLUDED
#define QEL_TESTS_CAPI_GL_HOST_SUPPORT_H_INCLUDED

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

static int failures = 0;

#define CHECK(cond) check((cond), #cond, __FILE__, __LINE__)

static void check(bool ok, const char* text, const char* file, int line)
{
	if (!ok)
	{
		++failures;
		printf("%s:%d: check failed: %s\n", file, line, text);
	}
}

/* Xvfb on a display number it picks itself; 0 when it cannot start. */
static pid_t startXvfb(void)
{
	int fds[2];
	char number[16];
	size_t length = 0;
	struct pollfd wait;
	pid_t pid;
	if (pipe(fds) != 0)
		return 0;
	pid = fork();
	if (pid < 0)
		return 0;
	if (pid == 0)
	{
		char fd[16];
		int null = open("/dev/null", O_RDWR);
		close(fds[0]);
		if (null >= 0)
		{
			dup2(null, STDOUT_FILENO);
			dup2(null, STDERR_FILENO);
		}
		snprintf(fd, sizeof(fd), "%d", fds[1]);
		execlp("Xvfb", "Xvfb", "-displayfd", fd, "-screen", "0", "640x480x24", "-nolisten", "tcp", (char*)NULL);
		_exit(127);
	}
	close(fds[1]);
	wait.fd = fds[0];
	wait.events = POLLIN;
	while (length + 1 < sizeof(number) && poll(&wait, 1, 10000) > 0)
	{
		char c;
		if (read(fds[0], &c, 1) != 1 || c == '\n')
			break;
		number[length++] = c;
	}
	close(fds[0]);
	number[length] = 0;
	if (!length)
	{
		kill(pid, SIGTERM);
		waitpid(pid, NULL, 0);
		return 0;
	}
	{
		char display[20];
		snprintf(display, sizeof(display), ":%s", number);
		setenv("DISPLAY", display, 1);
	}
	return pid;
}

#endif
