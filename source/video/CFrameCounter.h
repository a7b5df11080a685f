// Frame-rate and primitive counting over windows of at least 1.5 seconds.
#ifndef QEL_VIDEO_C_FRAME_COUNTER_H_INCLUDED
#define QEL_VIDEO_C_FRAME_COUNTER_H_INCLUDED

#include "qelTypes.h"

#include <cmath>

namespace qel
{
namespace video
{

//! Counts frames and primitives; the rate is recomputed once a window of 1500 ms is complete.
class CFrameCounter
{
public:
	//! Starts the first window at start (real time in ms).
	explicit CFrameCounter(u32 start = 0)
		: WindowStart(start)
	{
	}

	//! Registers one frame that ended at now (real time in ms) with its primitive count.
	void registerFrame(u32 now, u32 primitives)
	{
		++WindowFrames;
		TotalPrimitives += primitives;
		WindowPrimitives += primitives;
		LastPrimitives = primitives;
		const u32 elapsed = now - WindowStart;
		if (elapsed >= 1500)
		{
			const f32 inv = 1.f / (f32)elapsed;
			Fps = (s32)std::ceil((f32)(1000 * WindowFrames) * inv);
			AveragePrimitives = (u32)std::ceil((f32)(1000 * WindowPrimitives) * inv);
			WindowFrames = 0;
			WindowPrimitives = 0;
			WindowStart = now;
		}
	}

	//! Frames per second of the last complete window (60 before the first).
	s32 getFPS() const
	{
		return Fps;
	}

	//! Primitives of the last frame.
	u32 getPrimitive() const
	{
		return LastPrimitives;
	}

	//! Primitives per second of the last complete window.
	u32 getPrimitiveAverage() const
	{
		return AveragePrimitives;
	}

	//! Primitives since the start.
	u32 getPrimitiveTotal() const
	{
		return TotalPrimitives;
	}

private:
	s32 Fps = 60;
	u32 LastPrimitives = 0;
	u32 WindowStart;
	u32 WindowFrames = 0;
	u32 WindowPrimitives = 0;
	u32 AveragePrimitives = 0;
	u32 TotalPrimitives = 0;
};

} // end namespace video
} // end namespace qel

#endif
