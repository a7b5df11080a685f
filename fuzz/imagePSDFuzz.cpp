// Fuzz harness of the PSD image reader.
#include "imageLoaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	return qel::fuzz::fuzzImageLoader(qel::video::createImageLoaderPSD, "fuzz.psd", data, size);
}
