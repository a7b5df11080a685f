// Fuzz harness of the WAL image reader.
#include "imageLoaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	return qel::fuzz::fuzzImageLoader(qel::video::createImageLoaderWAL, "fuzz.wal", data, size);
}
