// Virtual clock: stop/start nesting, speed, frame sampling, with a test-controlled real time.
#include "os/CTimer.h"
#include "os/qelClock.h"
#include <gtest/gtest.h>

using namespace qel;

namespace
{
u32 FakeNow = 0;
u32 fakeRealTime()
{
	return FakeNow;
}

//! Every test starts from a fresh clock at real time 1000 and restores the system source.
class VirtualClock : public testing::Test
{
protected:
	void SetUp() override
	{
		os::Clock::reset();
		os::Clock::setRealTimeSource(fakeRealTime);
		FakeNow = 1000;
		timer = new CTimer(true);
	}
	void TearDown() override
	{
		timer->drop();
		os::Clock::reset();
	}
	//! Advances the real time and samples it as a new frame.
	void frame(u32 ms)
	{
		FakeNow += ms;
		timer->tick();
	}
	CTimer* timer = nullptr;
};
} // namespace

TEST_F(VirtualClock, AdvancesOnlyAtTick)
{
	EXPECT_EQ(timer->getTime(), 0u);
	FakeNow += 250;
	EXPECT_EQ(timer->getTime(), 0u);  // same frame, same answer
	EXPECT_EQ(timer->getRealTime(), 1250u);
	timer->tick();
	EXPECT_EQ(timer->getTime(), 250u);
	EXPECT_EQ(timer->getTime(), 250u);
	timer->setTime(10000);
	frame(5);
	EXPECT_EQ(timer->getTime(), 10005u);
}

TEST_F(VirtualClock, StopsNestAndResumeFromTheStopTime)
{
	frame(100);
	timer->stop();
	timer->stop();
	frame(500);
	timer->start();
	EXPECT_TRUE(timer->isStopped());
	EXPECT_EQ(timer->getTime(), 100u);
	frame(500);
	timer->start();
	EXPECT_FALSE(timer->isStopped());
	EXPECT_EQ(timer->getTime(), 100u);  // resumes where it stopped; the stopped time does not count
	frame(40);
	EXPECT_EQ(timer->getTime(), 140u);

	// A start on a running clock leaves a surplus that the next stop consumes; neither turns
	// the time back nor counts any of it twice.
	timer->start();
	EXPECT_EQ(timer->getTime(), 140u);
	timer->stop();
	EXPECT_EQ(timer->getTime(), 140u);
	EXPECT_FALSE(timer->isStopped());
	frame(10);
	EXPECT_EQ(timer->getTime(), 150u);
	timer->stop();
	EXPECT_TRUE(timer->isStopped());
	timer->start();
}

TEST_F(VirtualClock, SpeedCountsElapsedTimeAtTheOldSpeed)
{
	frame(100);
	timer->setSpeed(2.0f);
	frame(100);
	EXPECT_EQ(timer->getTime(), 300u);
	EXPECT_FLOAT_EQ(timer->getSpeed(), 2.0f);

	timer->setSpeed(-1.0f);
	EXPECT_FLOAT_EQ(timer->getSpeed(), 0.0f);
	frame(1000);
	EXPECT_FALSE(timer->isStopped());
	EXPECT_EQ(timer->getTime(), 300u);

	timer->setSpeed(std::numeric_limits<f32>::quiet_NaN());
	EXPECT_FLOAT_EQ(timer->getSpeed(), 0.0f);
}

TEST_F(VirtualClock, SurvivesTheRealTimeWrap)
{
	FakeNow = 0xFFFFFF00u;
	timer->setTime(0);
	frame(0x200);  // real time wraps past 2^32
	EXPECT_EQ(timer->getTime(), 0x200u);

	// Past 2^24 ms (4.6 hours) every millisecond still counts.
	timer->setTime(0);
	frame(16777217u);
	EXPECT_EQ(timer->getTime(), 16777217u);
}

TEST_F(VirtualClock, NewTimerKeepsVirtualStateAndRestartsFromNow)
{
	frame(300);
	timer->stop();
	timer->setSpeed(3.0f);
	FakeNow += 700;
	CTimer* second = new CTimer(false);
	EXPECT_TRUE(second->isStopped());
	EXPECT_FLOAT_EQ(second->getSpeed(), 3.0f);
	EXPECT_EQ(second->getTime(), 300u);
	second->start();
	frame(10);
	EXPECT_EQ(second->getTime(), 330u);
	second->drop();
}

TEST(RealClock, MonotonicSourcesAndLocalDate)
{
	os::Clock::reset();
	CTimer* fine = new CTimer(true);
	const u32 a = fine->getRealTime();
	CTimer* coarse = new CTimer(false);
	// Both sources count milliseconds of the same monotonic clock.
	const u32 c = coarse->getRealTime();
	EXPECT_LT(c - a < 0x80000000u ? c - a : a - c, 1000u);

	const ITimer::SRealTimeDate date = fine->getRealTimeAndDate();
	EXPECT_GE(date.year, 2024);
	EXPECT_GE(date.month, 1);
	EXPECT_LE(date.month, 12);
	EXPECT_GE(date.yearday, 1);
	EXPECT_LE(date.weekday, 6);
	fine->drop();
	coarse->drop();
	os::Clock::reset();
}
