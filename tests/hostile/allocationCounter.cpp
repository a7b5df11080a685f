// The replaced global operator new and delete: each block carries its size in a header in front
// of it, so releasing a block can subtract what it held.
#include "allocationCounter.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace
{

// Routes the program's new and delete through allocate and release, which keep two shared atomic
// totals: bytes held now and the highest value that total has reached. Every form of delete ends
// in release, so blocks from any form of new are undone the same way. PeakAllocation restarts the
// high mark when made and later reports the rise above its starting point. Only requested sizes
// are counted, not headers or padding.
std::atomic<std::size_t> Current{0};
std::atomic<std::size_t> Peak{0};

// The header keeps the block's size and its distance from what malloc returned.
struct SHeader
{
	std::size_t Size;
	std::size_t Offset;
};

void* allocate(std::size_t size, std::size_t alignment)
{
	if (alignment < alignof(std::max_align_t))
		alignment = alignof(std::max_align_t);
	// Rounds the header size up to a multiple of the alignment: a 16-byte header gives 16 at
	// alignment 16 and 64 at alignment 64.
	const std::size_t offset = (sizeof(SHeader) + alignment - 1) / alignment * alignment;
	// Without this check the sum passed to malloc could wrap round and yield a block far too
	// small.
	if (size > SIZE_MAX - offset - alignment)
		return nullptr;
	unsigned char* raw = static_cast<unsigned char*>(std::malloc(size + offset + alignment));
	if (!raw)
		return nullptr;
	// malloc aligns to max_align_t; larger alignments move the block further in
	std::size_t shift = offset;
	// With alignment 64 and raw 48 past a multiple of 64, shift goes from 64 to 80. The extra
	// alignment bytes requested from malloc leave room for this.
	while ((reinterpret_cast<std::uintptr_t>(raw) + shift) % alignment)
		shift += alignof(std::max_align_t);
	unsigned char* block = raw + shift;
	SHeader* header = reinterpret_cast<SHeader*>(block) - 1;
	header->Size = size;
	header->Offset = shift;
	// fetch_add returns the earlier total, so adding size gives the total right after this
	// allocation.
	const std::size_t now = Current.fetch_add(size) + size;
	std::size_t peak = Peak.load();
	// A failed exchange reloads peak, so the loop ends once this total is stored or another thread
	// has stored one at least as high.
	while (now > peak && !Peak.compare_exchange_weak(peak, now))
	{
	}
	return block;
}

void release(void* block)
{
	if (!block)
		return;
	SHeader* header = static_cast<SHeader*>(block) - 1;
	Current.fetch_sub(header->Size);
	// free needs malloc's own pointer, which lies Offset bytes before the block.
	std::free(static_cast<unsigned char*>(block) - header->Offset);
}

void* allocateOrThrow(std::size_t size, std::size_t alignment)
{
	void* block = allocate(size, alignment);
	if (!block)
		throw std::bad_alloc();
	return block;
}

} // end anonymous namespace

// Alignment 0 is raised to that of max_align_t in allocate.
void* operator new(std::size_t size) { return allocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return allocateOrThrow(size, 0); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) { return allocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocate(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocate(size, static_cast<std::size_t>(a)); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
// The size passed in is ignored; the header's is used.
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }

namespace qel
{
namespace test
{

std::size_t allocatedBytes()
{
	return Current.load();
}

PeakAllocation::PeakAllocation() : Start(Current.load())
{
	// Peak is shared, so making a second object also restarts the measurement of the first.
	Peak.store(Start);
}

std::size_t PeakAllocation::bytes() const
{
	const std::size_t peak = Peak.load();
	return peak > Start ? peak - Start : 0;
}

} // end namespace test
} // end namespace qel
