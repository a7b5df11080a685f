// The process-wide clock and the timer objects on it.
#include "os/CTimer.h"
#include "os/qelClock.h"
#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#ifdef _WIN32
#include <windows.h>
#endif

namespace qel
{
namespace os
{
namespace
{
struct SClockState
{
	bool usePerformanceCounter = false;
	f32 speed = 1.0f;
	//! Stopped while negative.
	s32 stopCounter = 0;
	u32 lastVirtualTime = 0;
	u32 restartRealTime = 0;
	//! Real time sampled at the last tick.
	u32 frameRealTime = 0;
	u32 (*realTimeSource)() = 0;
};

SClockState State;

#ifdef _WIN32
//! Milliseconds of the performance counter (precise) or of the tick count (coarse, cheaper).
u32 readMonotonic(bool precise)
{
	if (precise)
	{
		LARGE_INTEGER frequency, count;
		if (QueryPerformanceFrequency(&frequency) && QueryPerformanceCounter(&count) && frequency.QuadPart > 0)
		{
			const u64 ticks = static_cast<u64>(count.QuadPart);
			const u64 perSecond = static_cast<u64>(frequency.QuadPart);
			return static_cast<u32>((ticks / perSecond) * 1000u + (ticks % perSecond) * 1000u / perSecond);
		}
	}
	return static_cast<u32>(GetTickCount64());
}
#else
u32 readMonotonic(clockid_t clock)
{
	timespec ts;
	if (clock_gettime(clock, &ts) != 0 && clock_gettime(CLOCK_MONOTONIC, &ts) != 0)
		return 0;
	// Milliseconds truncated to 32 bits: differences stay right across the wrap.
	return static_cast<u32>(static_cast<u64>(ts.tv_sec) * 1000u + static_cast<u64>(ts.tv_nsec) / 1000000u);
}
#endif
} // namespace

void Clock::init(bool usePerformanceCounter)
{
	State.usePerformanceCounter = usePerformanceCounter;
	State.frameRealTime = getRealTime();
	State.restartRealTime = State.frameRealTime;
}

void Clock::sleep(u32 ms)
{
#ifdef _WIN32
	Sleep(ms);
#else
	timespec ts;
	ts.tv_sec = ms / 1000;
	ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
	while (nanosleep(&ts, &ts) != 0)
		;
#endif
}

u32 Clock::getRealTime()
{
	if (State.realTimeSource)
		return State.realTimeSource();
#ifdef _WIN32
	return readMonotonic(State.usePerformanceCounter);
#else
	return readMonotonic(State.usePerformanceCounter ? CLOCK_MONOTONIC : CLOCK_MONOTONIC_COARSE);
#endif
}

ITimer::SRealTimeDate Clock::getRealTimeAndDate()
{
	ITimer::SRealTimeDate date = {};
	const std::time_t now = std::time(0);
	std::tm local;
#ifdef _WIN32
	if (localtime_s(&local, &now) != 0)
#else
	if (!localtime_r(&now, &local))
#endif
		return date;
	date.hour = local.tm_hour;
	date.minute = local.tm_min;
	date.second = local.tm_sec;
	date.year = local.tm_year + 1900;
	date.month = local.tm_mon + 1;
	date.day = local.tm_mday;
	date.weekday = local.tm_wday;
	date.yearday = local.tm_yday + 1;
	date.isDST = local.tm_isdst > 0;
	return date;
}

u32 Clock::getTime()
{
	if (isStopped())
		return State.lastVirtualTime;
	// Unsigned difference survives the 32-bit wrap of the real time; double keeps every
	// millisecond exact where a float would round after a few hours.
	const u32 elapsedReal = State.frameRealTime - State.restartRealTime;
	const f64 elapsedVirtual = static_cast<f64>(elapsedReal) * static_cast<f64>(State.speed);
	return State.lastVirtualTime + static_cast<u32>(std::fmod(elapsedVirtual, 4294967296.0));
}

void Clock::setTime(u32 time)
{
	State.frameRealTime = getRealTime();
	State.lastVirtualTime = time;
	State.restartRealTime = State.frameRealTime;
}

void Clock::stop()
{
	// Rebase on the current frame, so that a stop that only consumes the surplus of earlier
	// starts leaves the running time unchanged.
	if (!isStopped())
	{
		State.lastVirtualTime = getTime();
		State.restartRealTime = State.frameRealTime;
	}
	--State.stopCounter;
}

void Clock::start()
{
	// Only the start that matches the last stop resumes; on a running clock the last virtual
	// time is stale and resuming from it would turn the time back.
	const bool wasStopped = isStopped();
	++State.stopCounter;
	if (wasStopped && !isStopped())
		setTime(State.lastVirtualTime);
}

void Clock::setSpeed(f32 speed)
{
	setTime(getTime());
	// Negative speeds, and NaN, stand the clock still; infinity is capped to stay countable.
	State.speed = speed > 0.0f ? std::min(speed, std::numeric_limits<f32>::max()) : 0.0f;
}

f32 Clock::getSpeed()
{
	return State.speed;
}

bool Clock::isStopped()
{
	return State.stopCounter < 0;
}

void Clock::tick()
{
	State.frameRealTime = getRealTime();
}

void Clock::setRealTimeSource(u32 (*source)())
{
	State.realTimeSource = source;
}

void Clock::reset()
{
	State = SClockState();
}

} // end namespace os

CTimer::CTimer(bool usePerformanceCounter)
{
	os::Clock::init(usePerformanceCounter);
}

u32 CTimer::getRealTime() const
{
	return os::Clock::getRealTime();
}

ITimer::SRealTimeDate CTimer::getRealTimeAndDate() const
{
	return os::Clock::getRealTimeAndDate();
}

u32 CTimer::getTime() const
{
	return os::Clock::getTime();
}

void CTimer::setTime(u32 time)
{
	os::Clock::setTime(time);
}

void CTimer::stop()
{
	os::Clock::stop();
}

void CTimer::start()
{
	os::Clock::start();
}

void CTimer::setSpeed(f32 speed)
{
	os::Clock::setSpeed(speed);
}

f32 CTimer::getSpeed() const
{
	return os::Clock::getSpeed();
}

bool CTimer::isStopped() const
{
	return os::Clock::isStopped();
}

void CTimer::tick()
{
	os::Clock::tick();
}

} // end namespace qel
