// Fuzz harness of the NPK archive reader.
#include "archiveFuzz.h"
#include "io/CNPKReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	return qel::fuzz::fuzzArchive<qel::io::CArchiveLoaderNPK>("fuzz.npk", data, size);
}
