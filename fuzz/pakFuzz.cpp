// Fuzz harness of the PAK archive reader.
#include "archiveFuzz.h"
#include "io/CPakReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	return qel::fuzz::fuzzArchive<qel::io::CArchiveLoaderPAK>("fuzz.pak", data, size);
}
