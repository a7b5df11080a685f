// The virtual file system: archives first, then disk; file objects, paths, listings, XML.
#ifndef QEL_I_FILE_SYSTEM_H_INCLUDED
#define QEL_I_FILE_SYSTEM_H_INCLUDED

#include "io/IFileArchive.h"
#include "io/IWriteFile.h"
#include "io/IXMLReader.h"
#include "io/IXMLWriter.h"

namespace qel
{
namespace video
{
class IVideoDriver;
} // end namespace video

namespace io
{

class IAttributes;

//! Where the current directory and listings come from.
enum EListingMode : u32
{
	//! The process's current directory and real disk listings.
	LISTING_NATIVE = 0,
	//! A current directory that exists only inside the mounted archives.
	LISTING_VIRTUAL = 1
};

//! Every file the engine reads or writes passes through this object.
class IFileSystem : public virtual IReferenceCounted
{
public:
	//! Opens a file from the mounted archives (earliest mounted first) or from disk.
	virtual IReadFile* openReadFile(const path& name) = 0;

	//! A read file over a memory block; null when memory is null.
	virtual IReadFile* openMemoryReadFile(const void* memory, long length, const path& name,
		bool deleteWhenDropped = false) = 0;

	//! A read file over the bytes [start, start + length) of another file; null without a file.
	virtual IReadFile* openLimitedReadFile(const path& name, IReadFile* file, long start, long length) = 0;

	//! A write file over a fixed memory block that never grows; null when memory is null.
	virtual IWriteFile* openMemoryWriteFile(void* memory, long length, const path& name,
		bool deleteWhenDropped = false) = 0;

	//! Opens a disk file for writing (truncating, or appending); null when it cannot be opened.
	virtual IWriteFile* openWriteFile(const path& name, bool append = false) = 0;

	//! Mounts an archive by name; detects the kind for ARCHIVE_UNKNOWN.
	virtual bool mountArchive(const path& name, bool ignoreCase = true, bool ignorePaths = true,
		EArchiveType type = ARCHIVE_UNKNOWN, const core::stringc& password = "",
		IFileArchive** archive = 0) = 0;

	//! Mounts an archive read from an open file (the caller keeps its reference).
	virtual bool mountArchiveFromFile(IReadFile* file, bool ignoreCase = true, bool ignorePaths = true,
		EArchiveType type = ARCHIVE_UNKNOWN, const core::stringc& password = "",
		IFileArchive** archive = 0) = 0;

	//! Mounts an archive object, taking over the caller's reference.
	virtual bool mountArchiveObject(IFileArchive* archive) = 0;

	//! Number of mounted archives.
	virtual u32 getArchiveCount() const = 0;

	//! Unmounts the archive at a search position.
	virtual bool unmountArchiveAt(u32 index) = 0;

	//! Unmounts the first archive whose list path is the absolute form of name.
	virtual bool unmountArchiveByName(const path& name) = 0;

	//! Unmounts that archive.
	virtual bool unmountArchive(const IFileArchive* archive) = 0;

	//! Moves an archive in the search order by relative places.
	virtual bool moveArchive(u32 index, s32 relative) = 0;

	//! The archive at a search position (borrowed), or null.
	virtual IFileArchive* getArchive(u32 index) = 0;

	//! Adds an archive loader; loaders registered later are asked first.
	virtual void registerArchiveLoader(IArchiveLoader* loader) = 0;

	//! Number of archive loaders.
	virtual u32 getArchiveLoaderCount() const = 0;

	//! The loader at a position (borrowed), or null.
	virtual IArchiveLoader* getArchiveLoader(u32 index) const = 0;

	//! Mounts a ZIP archive.
	virtual bool mountZipArchive(const path& name, bool ignoreCase = true, bool ignorePaths = true) = 0;

	//! Mounts a folder as an archive.
	virtual bool mountFolder(const path& name, bool ignoreCase = true, bool ignorePaths = true) = 0;

	//! Mounts a PAK archive.
	virtual bool mountPakArchive(const path& name, bool ignoreCase = true, bool ignorePaths = true) = 0;

	//! The current directory of the listing mode.
	virtual const path& getCurrentDirectory() const = 0;

	//! Changes the current directory of the listing mode.
	virtual bool changeCurrentDirectory(const path& directory) = 0;

	//! The absolute form of name, made against the process's current directory.
	virtual path makeAbsolutePath(const path& name) const = 0;

	//! Everything before the last separator, or "." without one.
	virtual path getDirectoryPart(const path& name) const = 0;

	//! The part after the last separator, with or without its extension.
	virtual path getNamePart(const path& name, bool keepExtension = true) const = 0;

	//! Collapses "./", "../" and "//" of directory in place (a "//" restarts at root).
	virtual path& collapsePath(path& directory, const path& root = "/") const = 0;

	//! name written relative to directory.
	virtual path makeRelativePath(const path& name, const path& directory) const = 0;

	//! Lists the current directory (the caller drops the list).
	virtual IFileList* createDirectoryListing() = 0;

	//! A new empty list (the caller drops it).
	virtual IFileList* createEmptyListing(const path& basePath, bool ignoreCase = false,
		bool ignorePaths = false) = 0;

	//! Sets the listing mode; returns the previous one.
	virtual EListingMode setListingMode(EListingMode mode) = 0;

	//! Whether a mounted archive or the disk has that file.
	virtual bool fileExists(const path& name) const = 0;

	//! A wide-character XML reader over the named file, or null.
	virtual IXMLReader* createXmlReader(const path& name) = 0;

	//! A wide-character XML reader over an open file, or null.
	virtual IXMLReader* createXmlReaderForFile(IReadFile* file) = 0;

	//! An 8-bit XML reader over the named file, or null.
	virtual IXMLReaderUTF8* createXmlReaderUtf8(const path& name) = 0;

	//! An 8-bit XML reader over an open file, or null.
	virtual IXMLReaderUTF8* createXmlReaderUtf8ForFile(IReadFile* file) = 0;

	//! An XML writer over a new disk file, or null.
	virtual IXMLWriter* createXmlWriter(const path& name) = 0;

	//! An XML writer over an open file.
	virtual IXMLWriter* createXmlWriterForFile(IWriteFile* file) = 0;

	//! A new empty attribute collection, bound to the driver when one is given.
	virtual IAttributes* createAttributes(video::IVideoDriver* driver = 0) = 0;
};

} // end namespace io
} // end namespace qel

#endif
