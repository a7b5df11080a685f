// Reader of PAK archives: a "PACK" header pointing to a directory of 64-byte entries.
#ifndef QEL_C_PAK_READER_H_INCLUDED
#define QEL_C_PAK_READER_H_INCLUDED

#include "io/CWindowArchive.h"

namespace qel
{
namespace io
{

//! A PAK archive; a file without the "PACK" tag gives an empty list.
class CPakReader : public CWindowArchive
{
public:
	CPakReader(IReadFile* file, bool ignoreCase, bool ignorePaths);

	EArchiveType getType() const override { return Type; }

	//! Whether the file starts with the "PACK" tag.
	static bool isArchive(IReadFile* file);

	static constexpr EArchiveType Type = ARCHIVE_PAK;
	static constexpr const c8* Extension = "pak";
};

using CArchiveLoaderPAK = CWindowArchiveLoader<CPakReader>;

//! Creates the PAK loader (one reference for the caller).
IArchiveLoader* createArchiveLoaderPAK(IFileSystem* fileSystem);

} // end namespace io
} // end namespace qel

#endif
