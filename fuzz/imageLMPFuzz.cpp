// Fuzz harness of the LMP image reader.
#include "imageLoaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	return qel::fuzz::fuzzImageLoader(qel::video::createImageLoaderLMP, "fuzz.lmp", data, size);
}
