// The worker pool and the per-band draw lists of the software renderer.
#include "video/tavrine/CTavrineBands.h"
#include "video/IImage.h"
#include "video/tavrine/CSoftwareTexture2.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace qel
{
namespace video
{

namespace
{
// Rows per band: small enough that a frame has several bands per worker (the workers take the
// next free band, which evens out bands of unequal cost), large enough that a small triangle
// seldom spans two.
const s32 BandRows = 16;
// Draws recorded before the batch is handed to the workers, so that they draw while the
// pipeline transforms the next triangles.
const size_t BatchDraws = 8192;
} // end namespace

// ---------------------------------------------------------------------------------------------
// Workers
// ---------------------------------------------------------------------------------------------

CTavrineWorkers::CTavrineWorkers(u32 count)
{
	Threads.reserve(count);
	for (u32 i = 0; i < count; ++i)
		Threads.emplace_back([this] { loop(); });
}

CTavrineWorkers::~CTavrineWorkers()
{
	wait();
	{
		std::lock_guard<std::mutex> lock(Mutex);
		Quit = true;
	}
	Wake.notify_all();
	for (std::thread& t : Threads)
		t.join();
}

void CTavrineWorkers::start(void (*job)(void*), void* context)
{
	{
		std::lock_guard<std::mutex> lock(Mutex);
		Job = job;
		Context = context;
		Busy = (u32)Threads.size();
		++Generation;
	}
	Wake.notify_all();
}

void CTavrineWorkers::wait()
{
	std::unique_lock<std::mutex> lock(Mutex);
	Done.wait(lock, [this] { return Busy == 0; });
}

void CTavrineWorkers::loop()
{
	std::unique_lock<std::mutex> lock(Mutex);
	u64 seen = 0;
	for (;;)
	{
		Wake.wait(lock, [&] { return Quit || Generation != seen; });
		if (Quit)
			return;
		seen = Generation;
		void (*job)(void*) = Job;
		void* context = Context;
		lock.unlock();
		job(context);
		lock.lock();
		if (--Busy == 0)
			Done.notify_all();
	}
}

u32 tavrineDefaultThreads()
{
	if (const char* text = std::getenv("QEL_TAVRINE_THREADS"))
	{
		char* end = 0;
		const long n = std::strtol(text, &end, 10);
		if (end != text && *end == 0 && n >= 1 && n <= 256)
			return (u32)n;
	}
	const u32 n = std::thread::hardware_concurrency();
	return n ? core::min_(n, 256u) : 1u;
}

// ---------------------------------------------------------------------------------------------
// Bands
// ---------------------------------------------------------------------------------------------

// The calling thread is one of the threads: it records, and draws bands whenever it waits for a
// batch.
CTavrineBands::CTavrineBands(u32 threads)
	: Workers(core::max_(threads, 2u) - 1)
{
}

CTavrineBands::~CTavrineBands()
{
	flush();
}

u32 CTavrineBands::keep(const STavrineDrawState& state)
{
	SBatch& batch = Batches[Recording];
	if (batch.States.empty() || std::memcmp(&batch.States.back(), &state, sizeof(state)) != 0)
	{
		batch.States.push_back(state);
		if (state.Surface)
			state.Surface->grab();
		for (const STavrineTextureUnit& unit : state.Units)
			if (unit.Texture)
				unit.Texture->grab();
	}
	return (u32)batch.States.size() - 1;
}

void CTavrineBands::bin(u32 index, s32 r0, s32 r1)
{
	SBatch& batch = Batches[Recording];
	const u32 last = (u32)((r1 - 1) / BandRows);
	if (batch.Bands.size() <= last)
		batch.Bands.resize(last + 1);
	for (u32 band = (u32)(r0 / BandRows); band <= last; ++band)
		batch.Bands[band].push_back(index);
	if (batch.Draws.size() >= BatchDraws)
		submit();
}

void CTavrineBands::addRows(const STavrineDrawState& state)
{
	const ITavrineShader::STarget& t = state.Target;
	if (t.Y0 < 0 || t.Y0 >= t.Y1)
		return;
	SDraw draw;
	draw.State = keep(state);
	draw.Vertices = 0;
	draw.Attributes = 0;
	SBatch& batch = Batches[Recording];
	draw.Floats = batch.FloatsUsed;
	batch.Draws.push_back(draw);
	bin((u32)batch.Draws.size() - 1, t.Y0, t.Y1);
}

void CTavrineBands::add(const STavrineDrawState& state, const STavrineVertex* a, const STavrineVertex* b,
	const STavrineVertex* c, u32 attributes)
{
	SBatch& batch = Batches[Recording];
	const ITavrineShader::STarget& t = state.Target;
	const STavrineVertex* v[3] = {a, b, c};
	const u32 count = c ? 3 : 2;
	// Rows the draw may touch, widened by a row each way (the rasterisers cut exactly to the
	// band); coordinates that are not finite or far outside give every row of the target.
	f32 lo = a->Y, hi = a->Y;
	bool finite = true;
	for (u32 i = 0; i < count; ++i)
	{
		lo = core::min_(lo, v[i]->Y);
		hi = core::max_(hi, v[i]->Y);
		finite = finite && v[i]->Y > -1e7f && v[i]->Y < 1e7f;
	}
	s32 r0 = t.Y0, r1 = t.Y1;
	if (finite)
	{
		r0 = core::max_(r0, (s32)std::floor(lo) - 1);
		r1 = core::min_(r1, (s32)std::ceil(hi) + 2);
	}
	if (r0 >= r1)
		return;
	SDraw draw;
	draw.State = keep(state);
	draw.Vertices = (u16)count;
	draw.Attributes = (u16)core::min_(attributes, (u32)TavrineAttributeCount);
	draw.Floats = batch.FloatsUsed;
	const u32 stride = 2 + draw.Attributes;
	// The store only grows (and is not cleared between batches), so floats are written once.
	batch.FloatsUsed += count * stride;
	if (batch.Floats.size() < batch.FloatsUsed)
		batch.Floats.resize(core::max_(batch.FloatsUsed, batch.Floats.size() * 2));
	f32* out = batch.Floats.data() + draw.Floats;
	for (u32 i = 0; i < count; ++i, out += stride)
	{
		out[0] = v[i]->X;
		out[1] = v[i]->Y;
		std::memcpy(out + 2, v[i]->A, draw.Attributes * sizeof(f32));
	}
	batch.Draws.push_back(draw);
	bin((u32)batch.Draws.size() - 1, r0, r1);
}

void CTavrineBands::drawBands(void* context)
{
	SBatch& batch = *(SBatch*)context;
	const u32 count = (u32)batch.Bands.size();
	STavrineVertex v[3];
	std::memset(v, 0, sizeof(v));
	for (u32 band = batch.NextBand.fetch_add(1); band < count; band = batch.NextBand.fetch_add(1))
	{
		const s32 y0 = (s32)band * BandRows, y1 = y0 + BandRows;
		for (u32 index : batch.Bands[band])
		{
			const SDraw& draw = batch.Draws[index];
			const STavrineDrawState& state = batch.States[draw.State];
			ITavrineShader::STarget t = state.Target;
			t.Y0 = core::max_(t.Y0, y0);
			t.Y1 = core::min_(t.Y1, y1);
			if (t.Y0 >= t.Y1)
				continue;
			// The recorded floats back into vertices; attributes the draw does not read stay zero.
			const f32* in = batch.Floats.data() + draw.Floats;
			for (u32 i = 0; i < draw.Vertices; ++i, in += 2 + draw.Attributes)
			{
				v[i].X = in[0];
				v[i].Y = in[1];
				std::memcpy(v[i].A, in + 2, draw.Attributes * sizeof(f32));
			}
			state.Run(state, t, v);
		}
	}
}

void CTavrineBands::release(SBatch& batch)
{
	for (STavrineDrawState& state : batch.States)
	{
		if (state.Surface)
			state.Surface->drop();
		for (const STavrineTextureUnit& unit : state.Units)
			if (unit.Texture)
				unit.Texture->drop();
	}
	batch.States.clear();
	batch.Draws.clear();
	batch.FloatsUsed = 0;
	for (std::vector<u32>& band : batch.Bands)
		band.clear();
}

void CTavrineBands::finishRunning()
{
	if (!Running)
		return;
	drawBands(&Batches[Recording ^ 1]);
	Workers.wait();
	Running = false;
	release(Batches[Recording ^ 1]);
}

void CTavrineBands::submit()
{
	finishRunning();
	SBatch& batch = Batches[Recording];
	if (batch.Draws.empty())
	{
		release(batch);
		return;
	}
	batch.NextBand.store(0);
	Workers.start(&CTavrineBands::drawBands, &batch);
	Running = true;
	Recording ^= 1;
}

void CTavrineBands::flush()
{
	submit();
	finishRunning();
}

} // end namespace video
} // end namespace qel
