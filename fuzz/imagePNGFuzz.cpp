// Fuzz harness of the PNG image reader. Every chunk's checksum is set right before decoding, so
// that mutated chunks reach the decoder instead of failing their checksum.
#include "imageLoaderFuzz.h"
#include "io/zipCodecs.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	std::vector<std::uint8_t> bytes(data, data + size);
	for (std::size_t at = 8; at + 12 <= bytes.size();)
	{
		const std::uint64_t length = (std::uint64_t)bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
		if (length > bytes.size() - at - 12)
			break;
		// the checksum covers the chunk's type and data
		const qel::u32 crc = qel::io::zip::crc32(bytes.data() + at + 4, static_cast<qel::u32>(length + 4));
		std::uint8_t* stored = bytes.data() + at + 8 + length;
		for (int i = 0; i < 4; ++i)
			stored[i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
		at += 12 + length;
	}
	return qel::fuzz::fuzzImageLoader(qel::video::createImageLoaderPNG, "fuzz.png", bytes.data(), bytes.size());
}
