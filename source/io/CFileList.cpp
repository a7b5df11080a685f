// File lists: entries prepared with the list's case and path rules, searched by binary search
// once sorted.
#include "io/CFileList.h"
#include "io/pathFunctions.h"

namespace qel
{
namespace io
{

namespace
{
// The getters return references, so an index outside the list needs an object that outlives the
// call.
const path EmptyPath;
}

CFileList::CFileList(const path& basePath, bool ignoreCase, bool ignorePaths)
	: IgnorePaths(ignorePaths), IgnoreCase(ignoreCase), Path(basePath)
{
	Path.replace('\\', '/');
}

const path& CFileList::getName(u32 index) const
{
	return index < Files.size() ? Files[index].name : EmptyPath;
}

const path& CFileList::getFullName(u32 index) const
{
	return index < Files.size() ? Files[index].fullName : EmptyPath;
}

void CFileList::makeKey(const path& text, SFileListEntry& entry) const
{
	path key(text);
	key.replace('\\', '/');
	if (key.lastChar() == '/')
	{
		// A trailing '/' overrides the caller's flag, so "maps/" is looked up as a directory even
		// when find was called with isDirectory false.
		entry.isDirectory = true;
		key = key.subString(0, key.size() - 1);
	}
	if (IgnoreCase)
		key.toLower();
	entry.name = key;
	core::stripDirectory(entry.name);
	entry.fullName = IgnorePaths ? entry.name : key;
}

u32 CFileList::addEntry(const path& fullPath, u32 offset, u32 size, bool isDirectory, u32 id)
{
	SFileListEntry entry;
	entry.isDirectory = isDirectory;
	makeKey(fullPath, entry);
	// An id of 0 counts as none given and becomes the insertion index; sorting moves whole
	// entries, so the id still tells that index afterwards.
	entry.id = id ? id : Files.size();
	entry.offset = offset;
	entry.size = size;
	Files.pushBack(entry);
	return Files.size() - 1;
}

// Runs the name through makeKey just as addEntry does, so both follow the same rules. The binary
// search needs a sort() after the last addEntry.
s32 CFileList::find(const path& name, bool isDirectory) const
{
	SFileListEntry key;
	key.isDirectory = isDirectory;
	makeKey(name, key);
	key.size = key.id = key.offset = 0;
	return Files.binarySearch(key);
}

} // end namespace io
} // end namespace qel
