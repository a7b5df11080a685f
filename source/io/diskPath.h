// The operating-system side of the file system: current directory, lexical absolute paths,
// case-tolerant lookup of names on disk, existence tests and directory enumeration.
#ifndef QEL_DISK_PATH_H_INCLUDED
#define QEL_DISK_PATH_H_INCLUDED

#include "core/qelString.h"
#include "core/qelArray.h"

namespace qel
{
namespace io
{
namespace disk
{

//! The process's current directory with '/' separators; empty when it cannot be read.
path currentDirectory();

//! Changes the process's current directory; false when refused.
bool changeDirectory(const path& directory);

//! name made absolute against the current directory, "." ".." and "//" collapsed lexically;
//! a trailing separator is kept. Empty for an empty name.
path absolutePath(const path& name);

//! The components of a '/'-separated name with empty ones and "." dropped and each ".." taking
//! away the one before it (never more than there are); both platforms make absolute paths with it.
core::array<path> collapseComponents(const path& name);

//! The name as it exists on disk: the exact name when it exists, else each component matched
//! ignoring ASCII case; components that match nothing are kept as given.
path resolveCase(const path& name);

//! Whether name (after resolveCase) exists on disk.
bool exists(const path& name);

//! One entry of a directory.
struct SDirEntry
{
	path name;
	u32 size;
	bool isDirectory;
	//! The entry itself is a symbolic link (isDirectory and size describe its target).
	bool isLink;
	//! The entry (or the target of the link) is a regular file.
	bool isRegularFile;
};

//! The entries of a directory ("." and ".." included); false when it cannot be read.
bool listDirectory(const path& directory, core::array<SDirEntry>& entries);

//! The identity of an existing file or folder (device and file number), the same for every name
//! that leads to it; false when it cannot be read.
bool identity(const path& name, u64& device, u64& file);

//! The canonical absolute name of an existing file or folder, every link resolved; empty when
//! the name or a link on its way leads nowhere.
path realPath(const path& name);

} // end namespace disk
} // end namespace io
} // end namespace qel

#endif
