// Fuzz harness of the PCX image reader.
#include "imageLoaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	return qel::fuzz::fuzzImageLoader(qel::video::createImageLoaderPCX, "fuzz.pcx", data, size);
}
