// POSIX calls the tests use, mapped onto the C runtime of Windows builds (force-included there
// by tests/CMakeLists.txt). Windows has no FIFOs and no unprivileged symbolic links: making one
// fails, and the tests that need them run on Linux only.
#ifndef QEL_TEST_POSIX_WIN32_H_INCLUDED
#define QEL_TEST_POSIX_WIN32_H_INCLUDED

#if defined(_WIN32) && defined(__cplusplus)
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <direct.h>
#include <io.h>
#include <process.h>

inline int mkdir(const char* name, int)
{
	return ::_mkdir(name);
}

inline int setenv(const char* name, const char* value, int overwrite)
{
	if (!overwrite && std::getenv(name))
		return 0;
	return ::_putenv_s(name, value);
}

inline int unsetenv(const char* name)
{
	return ::_putenv_s(name, "");
}

//! Replaces the trailing "XXXXXX" until a new folder can be made.
inline char* mkdtemp(char* pattern)
{
	static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
	static unsigned counter = 0;
	const size_t length = std::strlen(pattern);
	if (length < 6)
		return nullptr;
	for (int attempt = 0; attempt < 1000; ++attempt)
	{
		unsigned value = static_cast<unsigned>(::_getpid()) * 2654435761u + (++counter) * 40503u +
			static_cast<unsigned>(std::clock());
		for (size_t i = length - 6; i < length; ++i)
		{
			pattern[i] = letters[value % 36];
			value /= 36;
		}
		if (::_mkdir(pattern) == 0)
			return pattern;
		if (errno != EEXIST)
			return nullptr;
	}
	return nullptr;
}

inline int symlink(const char*, const char*)
{
	errno = ENOSYS;
	return -1;
}

inline int mkfifo(const char*, int)
{
	errno = ENOSYS;
	return -1;
}

// std::system gives the exit code itself.
#define WIFEXITED(status) 1
#define WEXITSTATUS(status) (status)
#endif

#endif
