// Timer object: a handle on the process-wide clock.
#ifndef QEL_C_TIMER_H_INCLUDED
#define QEL_C_TIMER_H_INCLUDED

#include "ITimer.h"

namespace qel
{

class CTimer : public ITimer
{
public:
	//! Initialises the clock's real-time source; the fine clock only when allowed.
	explicit CTimer(bool usePerformanceCounter = true);

	u32 getRealTime() const override;
	SRealTimeDate getRealTimeAndDate() const override;
	u32 getTime() const override;
	void setTime(u32 time) override;
	void stop() override;
	void start() override;
	void setSpeed(f32 speed = 1.0f) override;
	f32 getSpeed() const override;
	bool isStopped() const override;
	void tick() override;
};

} // end namespace qel

#endif
