// A list of file and directory names: directory listings and the contents of an archive.
#ifndef QEL_I_FILE_LIST_H_INCLUDED
#define QEL_I_FILE_LIST_H_INCLUDED

#include "IReferenceCounted.h"
#include "core/qelString.h"

namespace qel
{
namespace io
{

//! Ordered list of entries with their sizes, ids and archive offsets.
class IFileList : public virtual IReferenceCounted
{
public:
	//! Number of entries.
	virtual u32 getCount() const = 0;

	//! Name without directory of an entry; empty for an index out of range.
	virtual const path& getName(u32 index) const = 0;

	//! Name with its directory inside the list; empty for an index out of range.
	virtual const path& getFullName(u32 index) const = 0;

	//! Size in bytes of an entry; 0 for an index out of range.
	virtual u32 getSize(u32 index) const = 0;

	//! Where the entry's data begins in its archive; 0 for disk files.
	virtual u32 getOffset(u32 index) const = 0;

	//! Id of an entry (its index when added without one).
	virtual u32 getId(u32 index) const = 0;

	//! Whether the entry is a directory.
	virtual bool isDirectory(u32 index) const = 0;

	//! Index of the entry with that name and kind, or -1.
	virtual s32 find(const path& name, bool isDirectory = false) const = 0;

	//! Base path of the list.
	virtual const path& getPath() const = 0;

	//! Adds an entry ("dir/" marks a directory); returns its index.
	virtual u32 addEntry(const path& fullPath, u32 offset, u32 size, bool isDirectory, u32 id = 0) = 0;

	//! Sorts the entries: directories first, then by full name ignoring ASCII case.
	virtual void sort() = 0;
};

} // end namespace io
} // end namespace qel

#endif
