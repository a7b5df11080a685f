// Multi-threaded rasterisation for the software renderer. The pipeline sets triangles up on the
// calling thread; the shaders then record each draw (its target, texture stages, parameters and
// screen vertices) instead of drawing it. The frame is split into bands of rows, every draw is
// listed in each band it touches in submission order, and a pool of workers rasterises the bands,
// one worker per band at a time. A pixel belongs to exactly one band and sees its draws in the
// order they were made, so depth, stencil and blending give the pixels of a single thread.
#ifndef QEL_VIDEO_C_TAVRINE_BANDS_H_INCLUDED
#define QEL_VIDEO_C_TAVRINE_BANDS_H_INCLUDED

#include "video/tavrine/ITavrineShader.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qel
{
namespace video
{

//! Threads that sleep until they are given a job, which each of them runs once.
class CTavrineWorkers
{
public:
	explicit CTavrineWorkers(u32 count);
	//! Waits for the running job and joins every thread.
	~CTavrineWorkers();
	CTavrineWorkers(const CTavrineWorkers&) = delete;
	CTavrineWorkers& operator=(const CTavrineWorkers&) = delete;

	u32 count() const { return (u32)Threads.size(); }
	//! Wakes every worker to run job(context) once; the previous job must have been waited for.
	void start(void (*job)(void*), void* context);
	//! Returns when every worker has finished the started job.
	void wait();

private:
	void loop();

	std::vector<std::thread> Threads;
	std::mutex Mutex;
	std::condition_variable Wake;
	std::condition_variable Done;
	u64 Generation = 0;
	u32 Busy = 0;
	bool Quit = false;
	void (*Job)(void*) = 0;
	void* Context = 0;
};

//! Everything a recorded draw needs besides its vertices.
struct STavrineDrawState
{
	//! Draws v[0..2] (a triangle) or v[0..1] (a line) into the band's target.
	void (*Run)(const STavrineDrawState& state, const ITavrineShader::STarget& band, const STavrineVertex* v);
	ITavrineShader::STarget Target;
	//! The image Target points into (one reference while the draw is pending).
	IImage* Surface;
	STavrineTextureUnit Units[2];
	u32 AlphaRef;
	u32 Pass;
	//! Shader-specific choice (the blend shader's variant and depth function, whether a rule
	//! shader's triangle is white).
	u32 Mode;
	u32 LevelPerSpan;
};

//! The worker count the machine suggests: QEL_TAVRINE_THREADS when set to 1..256, otherwise the
//! hardware threads.
u32 tavrineDefaultThreads();

//! Draws recorded per band and rasterised by a pool. Recording goes into one batch while the
//! workers may still be drawing the previous one; batches are drawn in order.
class CTavrineBands
{
public:
	//! threads drawing threads, the calling one among them (at least 2: one thread draws
	//! without recording).
	explicit CTavrineBands(u32 threads);
	//! Draws what is pending.
	~CTavrineBands();

	u32 threadCount() const { return Workers.count() + 1; }
	//! Records a triangle (c non-null) or a line drawn with state; the draw reads the vertices'
	//! X, Y and their first attributes attributes (it must not read the others).
	void add(const STavrineDrawState& state, const STavrineVertex* a, const STavrineVertex* b, const STavrineVertex* c,
		u32 attributes = TavrineAttributeCount);
	//! Records a draw over every row of the state's target (its Run gets no vertices).
	void addRows(const STavrineDrawState& state);
	//! Draws everything recorded and returns when the pixels are written.
	void flush();
	//! True when nothing is recorded or being drawn.
	bool idle() const { return Batches[Recording].Draws.empty() && !Running; }

private:
	//! A draw: its state and its vertices' floats in the batch's Floats, X, Y and the first
	//! Attributes attributes of each (only what the draw reads is copied).
	struct SDraw
	{
		u32 State;
		u16 Vertices;
		u16 Attributes;
		size_t Floats;
	};
	struct SBatch
	{
		std::vector<STavrineDrawState> States;
		std::vector<SDraw> Draws;
		std::vector<f32> Floats;
		size_t FloatsUsed = 0;
		//! Indices of Draws per band, in submission order.
		std::vector<std::vector<u32> > Bands;
		std::atomic<u32> NextBand{0};
	};

	//! Keeps state for the recording batch; answers its index.
	u32 keep(const STavrineDrawState& state);
	//! Lists draw index in the bands of rows [r0, r1).
	void bin(u32 index, s32 r0, s32 r1);
	//! Starts drawing the recording batch (after the running one has finished).
	void submit();
	//! Waits for the running batch and releases what its draws held.
	void finishRunning();
	static void drawBands(void* batch);
	static void release(SBatch& batch);

	CTavrineWorkers Workers;
	SBatch Batches[2];
	u32 Recording = 0;
	bool Running = false;
};

//! Lets textures make the renderer that may sample them finish its pending draws before their
//! pixels change; the renderer clears Bands when it goes away.
struct STavrineFlushLink
{
	CTavrineBands* Bands = 0;
	void flush() const
	{
		if (Bands)
			Bands->flush();
	}
};

} // end namespace video
} // end namespace qel

#endif
