// PAK archives: header "PACK", directory offset, directory length; entries of a 56-byte name,
// an offset and a length, all little-endian.
#include "io/CPakReader.h"

#include <cstring>

namespace qel
{
namespace io
{

namespace
{

constexpr u32 HeaderSize = 12;
constexpr u32 EntrySize = 64;
constexpr u32 NameSize = 56;

} // end anonymous namespace

CPakReader::CPakReader(IReadFile* file, bool ignoreCase, bool ignorePaths)
	: CWindowArchive(file, ignoreCase, ignorePaths)
{
	u8 header[HeaderSize];
	if (!readExact(File, header, HeaderSize) || std::memcmp(header, "PACK", 4) != 0)
		return;
	const s64 count = seekTable(readLE32(header + 4), readLE32(header + 8) / EntrySize, EntrySize);
	for (s64 i = 0; i < count; ++i)
	{
		u8 entry[EntrySize];
		if (!readExact(File, entry, EntrySize))
			break;
		addFileEntry(fieldText(entry, NameSize), readLE32(entry + NameSize), readLE32(entry + NameSize + 4));
	}
	sort();
}

bool CPakReader::isArchive(IReadFile* file)
{
	return headerStartsWith(file, "PACK", HeaderSize);
}

IArchiveLoader* createArchiveLoaderPAK(IFileSystem* fileSystem)
{
	return new CArchiveLoaderPAK(fileSystem);
}

} // end namespace io
} // end namespace qel
