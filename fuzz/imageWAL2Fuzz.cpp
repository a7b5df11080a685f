// Fuzz harness of the WAL2 image reader.
#include "imageLoaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	return qel::fuzz::fuzzImageLoader(qel::video::createImageLoaderWAL2, "fuzz{.wal2", data, size);
}
