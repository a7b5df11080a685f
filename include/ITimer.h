// The timer: real time, local date and the process-wide virtual clock that animation runs on.
#ifndef QEL_I_TIMER_H_INCLUDED
#define QEL_I_TIMER_H_INCLUDED

#include "IReferenceCounted.h"

namespace qel
{

//! Interface of the timer. Every timer object acts on the one process-wide clock.
class ITimer : public virtual IReferenceCounted
{
public:
	//! Local date and time.
	struct SRealTimeDate
	{
		s32 hour;
		s32 minute;
		s32 second;
		//! Full year, e.g. 2024.
		s32 year;
		//! 1 to 12.
		s32 month;
		//! Day of the month, 1 to 31.
		s32 day;
		//! 0 = Sunday to 6.
		s32 weekday;
		//! 1 to 366.
		s32 yearday;
		//! Daylight-saving time is in effect.
		bool isDST;
	};

	//! Real time in milliseconds from an arbitrary start, wrapping at 32 bits.
	virtual u32 getRealTime() const = 0;

	//! The current date and time in the local time zone (all zero if it cannot be read).
	virtual SRealTimeDate getRealTimeAndDate() const = 0;

	//! Virtual time in milliseconds; changes only at tick(), so reads within one frame agree.
	virtual u32 getTime() const = 0;

	//! Sets the virtual time.
	virtual void setTime(u32 time) = 0;

	//! Adds one level of stopping.
	virtual void stop() = 0;

	//! Removes one level of stopping; the clock runs again when every stop is matched.
	virtual void start() = 0;

	//! Speed of the virtual clock relative to real time; negative speeds become 0.
	virtual void setSpeed(f32 speed = 1.0f) = 0;

	//! Current speed.
	virtual f32 getSpeed() const = 0;

	//! True while more stops than starts are in effect.
	virtual bool isStopped() const = 0;

	//! Samples the real time as the frame time; the device calls it once per run.
	virtual void tick() = 0;

	virtual ~ITimer() {}
};

} // end namespace qel

#endif
