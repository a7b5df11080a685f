// Fuzz harness of the WAD archive reader.
#include "archiveFuzz.h"
#include "io/CWADReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	return qel::fuzz::fuzzArchive<qel::io::CArchiveLoaderWAD>("fuzz.wad", data, size);
}
