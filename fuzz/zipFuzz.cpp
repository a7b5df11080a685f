// Fuzz harness of the ZIP and GZIP reader: the input is read as an archive (GZIP when it starts
// with the GZIP magic), with a password for encrypted entries, and every entry is opened and read.
#include "io/CMemoryFile.h"
#include "io/CZipReader.h"

#include <cstddef>
#include <cstdint>

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	io::IReadFile* file = io::makeMemoryReadFile(data, static_cast<long>(size), "fuzz.gz");
	io::CArchiveLoaderZIP* loader = new io::CArchiveLoaderZIP(nullptr);
	io::IFileArchive* archive = loader->createFromFile(file, true, false);
	archive->password = "SECRET";
	const io::IFileList* list = archive->getFileList();
	u8 buffer[4096];
	for (u32 i = 0; i < list->getCount(); ++i)
	{
		io::IReadFile* entry = archive->openFile(list->getFullName(i));
		if (!entry)
			continue;
		while (entry->read(buffer, sizeof(buffer)) > 0)
		{
		}
		entry->drop();
	}
	archive->drop();
	loader->drop();
	file->drop();
	return 0;
}
