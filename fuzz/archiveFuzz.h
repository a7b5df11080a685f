// Shared body of the archive-reader fuzz harnesses: the input as a memory file through the
// content check and the reader; every listed entry is looked up by name and (the first few)
// read to the end.
#ifndef QEL_FUZZ_ARCHIVE_FUZZ_H_INCLUDED
#define QEL_FUZZ_ARCHIVE_FUZZ_H_INCLUDED

#include "fuzzInput.h"
#include "io/CMemoryFile.h"
#include "io/IFileArchive.h"
#include <cstddef>
#include <cstdint>

namespace qel
{
namespace fuzz
{

template <class Loader>
int fuzzArchive(const c8* fileName, const std::uint8_t* data, std::size_t size)
{
	io::IReadFile* file = fuzz::openInput(data, size, fileName);
	if (!file)
		return 0;
	Loader loader(nullptr);
	loader.canLoadFile(file);
	if (io::IFileArchive* archive = loader.createFromFile(file, true, false))
	{
		const io::IFileList* list = archive->getFileList();
		for (u32 i = 0; i < list->getCount(); ++i)
		{
			list->find(list->getFullName(i), list->isDirectory(i));
			if (i >= 64)
				continue;
			if (io::IReadFile* entry = archive->openFileAt(i))
			{
				u8 buffer[4096];
				while (entry->read(buffer, sizeof(buffer)) > 0)
				{
				}
				entry->drop();
			}
		}
		archive->drop();
	}
	file->drop();
	return 0;
}

} // end namespace fuzz
} // end namespace qel

#endif
