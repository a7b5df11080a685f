// A folder on disk mounted as an archive: its tree is listed once, files open from disk.
#ifndef QEL_C_MOUNT_POINT_READER_H_INCLUDED
#define QEL_C_MOUNT_POINT_READER_H_INCLUDED

#include "io/CFileList.h"
#include "io/IFileArchive.h"
#include "io/IFileSystem.h"

namespace qel
{
namespace io
{

//! A mounted folder; entries are named relative to it and keep their on-disk case.
class CMountPointReader : public virtual IFileArchive, public CFileList
{
public:
	//! At most this many entries are listed from one mounted folder.
	static constexpr u32 DefaultMaxEntries = 1u << 18;

	//! Lists the folder basePath (absolute) and everything below it, following only links whose
	//! targets lie inside it, up to maxEntries entries.
	CMountPointReader(const path& basePath, bool ignoreCase, bool ignorePaths, u32 maxEntries = DefaultMaxEntries);

	//! Opens the file entry of that name from disk, or returns null.
	IReadFile* openFile(const path& name) override;

	//! Opens the file of that list position under its real name; null past the end.
	IReadFile* openFileAt(u32 index) override;

	const IFileList* getFileList() const override { return this; }
	EArchiveType getType() const override { return ARCHIVE_FOLDER; }

private:
	struct SDirId
	{
		u64 device;
		u64 inode;
	};

	//! Adds the entries of one directory (absolute real name) under the relative prefix and
	//! recurses into its sub-directories; ancestors guards against loops through links.
	void buildList(const path& realDir, const path& prefix, core::array<SDirId>& ancestors);

	//! The name below the mounted folder that a link leads to; empty (with a log line) when it
	//! leads nowhere or outside.
	path followLink(const path& link) const;

	core::array<path> RealFileNames;
	//! The folder as mounted, and its canonical name; both end in '/'.
	path MountDir;
	path Root;
	u32 MaxEntries;
	bool Full = false;
};

//! Mounts folders by name; never by content.
class CArchiveLoaderMount : public IArchiveLoader
{
public:
	explicit CArchiveLoaderMount(IFileSystem* fileSystem) : FileSystem(fileSystem) {}

	//! True for a name without a file part, or one that is not the first directory entry of a
	//! listing of the current directory.
	bool canLoadName(const path& name) const override;
	bool canLoadFile(IReadFile*) const override { return false; }
	bool canLoadType(EArchiveType type) const override { return type == ARCHIVE_FOLDER; }

	//! Mounts the folder when it can be entered; null otherwise and for an empty name.
	IFileArchive* createFromName(const path& name, bool ignoreCase, bool ignorePaths) override;
	IFileArchive* createFromFile(IReadFile*, bool, bool) override { return nullptr; }

private:
	IFileSystem* FileSystem;
};

//! Creates the folder loader (one reference for the caller).
IArchiveLoader* createArchiveLoaderMount(IFileSystem* fileSystem);

} // end namespace io
} // end namespace qel

#endif
