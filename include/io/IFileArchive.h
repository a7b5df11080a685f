// Archives mounted into the file system and the loaders that recognise and open them.
#ifndef QEL_I_FILE_ARCHIVE_H_INCLUDED
#define QEL_I_FILE_ARCHIVE_H_INCLUDED

#include "io/IReadFile.h"
#include "io/IFileList.h"

namespace qel
{
namespace io
{

//! Four characters packed with the first in the lowest byte.
constexpr u32 makeArchiveType(c8 c0, c8 c1, c8 c2, c8 c3)
{
	return static_cast<u32>(static_cast<u8>(c0)) | (static_cast<u32>(static_cast<u8>(c1)) << 8) |
		(static_cast<u32>(static_cast<u8>(c2)) << 16) | (static_cast<u32>(static_cast<u8>(c3)) << 24);
}

//! Kinds of archive; ARCHIVE_UNKNOWN asks the file system to detect the kind.
enum EArchiveType : u32
{
	ARCHIVE_ZIP = makeArchiveType('Z', 'I', 'P', 0),
	ARCHIVE_GZIP = makeArchiveType('g', 'z', 'i', 'p'),
	ARCHIVE_FOLDER = makeArchiveType('f', 'l', 'd', 'r'),
	ARCHIVE_PAK = makeArchiveType('P', 'A', 'K', 0),
	ARCHIVE_NPK = makeArchiveType('N', 'P', 'K', 0),
	ARCHIVE_TAR = makeArchiveType('T', 'A', 'R', 0),
	ARCHIVE_WAD = makeArchiveType('W', 'A', 'D', 0),
	ARCHIVE_UNKNOWN = makeArchiveType('u', 'n', 'k', 'n')
};

static_assert(ARCHIVE_ZIP == 0x0050495Au && ARCHIVE_GZIP == 0x70697A67u && ARCHIVE_UNKNOWN == 0x6E6B6E75u,
	"archive type codes are stored values");

//! A mounted source of files.
class IFileArchive : public virtual IReferenceCounted
{
public:
	//! Opens the file of that name inside the archive, or returns null.
	virtual IReadFile* openFile(const path& name) = 0;

	//! Opens the file at a position of the archive's list, or returns null.
	virtual IReadFile* openFileAt(u32 index) = 0;

	//! The archive's list of entries (borrowed).
	virtual const IFileList* getFileList() const = 0;

	//! The kind of archive.
	virtual EArchiveType getType() const
	{
		return ARCHIVE_UNKNOWN;
	}

	//! Password for encrypted entries; set by the file system when mounting.
	core::stringc password;
};

//! Recognises one or more kinds of archive and creates them.
class IArchiveLoader : public virtual IReferenceCounted
{
public:
	//! Whether the name looks like an archive this loader reads (usually by extension).
	virtual bool canLoadName(const path& name) const = 0;

	//! Whether the file's contents look like an archive this loader reads.
	virtual bool canLoadFile(IReadFile* file) const = 0;

	//! Whether this loader reads archives of that kind.
	virtual bool canLoadType(EArchiveType type) const = 0;

	//! Creates the archive of that name, or returns null; the caller owns the result.
	virtual IFileArchive* createFromName(const path& name, bool ignoreCase, bool ignorePaths) = 0;

	//! Creates the archive from an open file, or returns null; the caller owns the result.
	virtual IFileArchive* createFromFile(IReadFile* file, bool ignoreCase, bool ignorePaths) = 0;
};

} // end namespace io
} // end namespace qel

#endif
