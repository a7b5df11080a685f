// Window archives: entries checked against the archive's size, opened as limited read files.
#include "io/CWindowArchive.h"
#include "io/CMemoryFile.h"
#include "os/qelLog.h"

namespace qel
{
namespace io
{

CWindowArchive::CWindowArchive(IReadFile* file, bool ignoreCase, bool ignorePaths)
	: CFileList(file->getFileName(), ignoreCase, ignorePaths), File(file)
{
	File->grab();
}

CWindowArchive::~CWindowArchive()
{
	File->drop();
}

IReadFile* CWindowArchive::openFile(const path& name)
{
	const s32 index = find(name, false);
	return index < 0 ? nullptr : openFileAt(static_cast<u32>(index));
}

IReadFile* CWindowArchive::openFileAt(u32 index)
{
	if (index >= Files.size())
		return nullptr;
	const SFileListEntry& entry = Files[index];
	return makeLimitReadFile(File, static_cast<long>(entry.offset), static_cast<long>(entry.size), entry.fullName);
}

bool CWindowArchive::addFileEntry(const path& fullPath, s64 offset, s64 size)
{
	// Offsets and sizes are stored as u32 and opened as long windows: both must lie in the file,
	// and files are limited to 2 GiB.
	const s64 fileSize = File->getSize() < 0x7FFFFFFF ? File->getSize() : 0x7FFFFFFF;
	if (offset < 0 || size < 0 || offset > fileSize || size > fileSize - offset)
	{
		os::log("Archive entry lies outside the archive file", fullPath, LOG_WARNING);
		return false;
	}
	addEntry(fullPath, static_cast<u32>(offset), static_cast<u32>(size), false, 0);
	return true;
}

s64 CWindowArchive::seekTable(s64 offset, s64 count, u32 entrySize)
{
	const s64 room = File->getSize() > offset ? (File->getSize() - offset) / entrySize : 0;
	if (count > room)
	{
		os::log("Archive directory runs past the end of the file", File->getFileName(), LOG_WARNING);
		count = room;
	}
	if (count > 0 && !File->seek(static_cast<long>(offset)))
		count = 0;
	return count;
}

} // end namespace io
} // end namespace qel
