// Fuzz harness of the TAR archive reader.
#include "archiveFuzz.h"
#include "io/CTarReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	return qel::fuzz::fuzzArchive<qel::io::CArchiveLoaderTAR>("fuzz.tar", data, size);
}
