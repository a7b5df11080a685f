// Fuzz harness of the ZIP and GZIP reader: the input goes through the content check and is read as
// an archive (GZIP when it starts with the GZIP magic), with a password for encrypted entries;
// every entry is looked up by name and the first few are opened by position and read to the end.
#include "fuzzInput.h"
#include "io/CZipReader.h"

#include <cstddef>
#include <cstdint>

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static io::CArchiveLoaderZIP* loader = new io::CArchiveLoaderZIP(nullptr);
	io::IReadFile* file = fuzz::openInput(data, size, "fuzz.gz");
	loader->canLoadFile(file);
	file->seek(0);
	if (io::IFileArchive* archive = loader->createFromFile(file, true, false))
	{
		archive->password = "SECRET";
		const io::IFileList* list = archive->getFileList();
		u8 buffer[4096];
		for (u32 i = 0; i < list->getCount(); ++i)
		{
			list->find(list->getFullName(i), list->isDirectory(i));
			if (i >= 64)
				continue;
			io::IReadFile* entry = archive->openFileAt(i);
			if (!entry)
				continue;
			while (entry->read(buffer, sizeof(buffer)) > 0)
			{
			}
			entry->drop();
		}
		archive->drop();
	}
	file->drop();
	return 0;
}
