// Reader of WAD2 and WAD3 texture archives: a header with the lump count and the lump table.
#ifndef QEL_C_WAD_READER_H_INCLUDED
#define QEL_C_WAD_READER_H_INCLUDED

#include "io/CWindowArchive.h"

namespace qel
{
namespace io
{

//! A WAD2 or WAD3 archive; lumps are listed as "/" + name + a suffix from their type.
class CWADReader : public CWindowArchive
{
public:
	CWADReader(IReadFile* file, bool ignoreCase, bool ignorePaths);

	EArchiveType getType() const override { return Type; }

	//! Whether the file starts with "WAD2" or "WAD3".
	static bool isArchive(IReadFile* file);

	static constexpr EArchiveType Type = ARCHIVE_WAD;
	static constexpr const c8* Extension = "wad";
};

using CArchiveLoaderWAD = CWindowArchiveLoader<CWADReader>;

//! Creates the WAD loader (one reference for the caller).
IArchiveLoader* createArchiveLoaderWAD(IFileSystem* fileSystem);

} // end namespace io
} // end namespace qel

#endif
