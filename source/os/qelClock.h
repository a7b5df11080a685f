// The process-wide clock behind every timer: the real-time source and the virtual clock.
#ifndef QEL_OS_CLOCK_H_INCLUDED
#define QEL_OS_CLOCK_H_INCLUDED

#include "ITimer.h"

namespace qel
{
namespace os
{

//! One clock for the whole process, shared by all timers and devices.
class Clock
{
public:
	//! Selects the real-time source and restarts the virtual clock from the current real time;
	//! the virtual time, speed and stop count are kept.
	static void init(bool usePerformanceCounter);

	//! Real time in ms: the fine monotonic clock with the performance counter, else a coarse one.
	static u32 getRealTime();

	//! Blocks the calling thread for ms milliseconds of real time (interruptions resume it).
	static void sleep(u32 ms);

	//! Local date and time.
	static ITimer::SRealTimeDate getRealTimeAndDate();

	static u32 getTime();
	static void setTime(u32 time);
	static void stop();
	static void start();
	static void setSpeed(f32 speed);
	static f32 getSpeed();
	static bool isStopped();
	static void tick();

	//! Replaces the real-time source (tests use it to set the time instead of sleeping);
	//! null returns to the system clocks.
	static void setRealTimeSource(u32 (*source)());

	//! Puts the whole clock state back to its start-up values (test isolation).
	static void reset();
};

} // end namespace os
} // end namespace qel

#endif
