// Fuzz harness of archive type detection: the input, named by its first byte with one of the
// archive extensions or an unknown one, is mounted through the file system, which asks every
// registered loader by name and then by content. A mounted archive has its entries looked up
// and the first few opened and read to the end.
#include "fuzzInput.h"
#include "device/qelServices.h"
#include "io/IFileArchive.h"
#include "io/IFileSystem.h"

#include <cstddef>
#include <cstdint>

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static io::IFileSystem* fileSystem = io::createFileSystem();
	static const c8* const names[] = {"fuzz.zip", "fuzz.pk3", "fuzz.gz", "fuzz.pak", "fuzz.npk", "fuzz.tar",
		"fuzz.wad", "fuzz.bin"};
	const u8 choice = size ? data[0] : 0;
	io::IReadFile* file = fuzz::openInput(data, size, names[choice % (sizeof(names) / sizeof(names[0]))]);
	io::IFileArchive* archive = nullptr;
	if (fileSystem->mountArchiveFromFile(file, (choice & 0x10) != 0, (choice & 0x20) != 0, io::ARCHIVE_UNKNOWN,
			"SECRET", &archive) && archive)
	{
		const io::IFileList* list = archive->getFileList();
		u8 buffer[4096];
		for (u32 i = 0; i < list->getCount(); ++i)
		{
			list->find(list->getFullName(i), list->isDirectory(i));
			if (i >= 64)
				continue;
			if (io::IReadFile* entry = archive->openFileAt(i))
			{
				while (entry->read(buffer, sizeof(buffer)) > 0)
				{
				}
				entry->drop();
			}
		}
		fileSystem->unmountArchive(archive);
	}
	file->drop();
	return 0;
}
