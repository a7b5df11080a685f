// Reader of TAR archives: 512-byte headers, each followed by the member's data padded to 512.
#ifndef QEL_C_TAR_READER_H_INCLUDED
#define QEL_C_TAR_READER_H_INCLUDED

#include "io/CWindowArchive.h"

namespace qel
{
namespace io
{

//! A TAR archive listing its regular files (ustar prefixes and GNU long names included).
class CTarReader : public CWindowArchive
{
public:
	CTarReader(IReadFile* file, bool ignoreCase, bool ignorePaths);

	EArchiveType getType() const override { return Type; }

	//! Whether the size is a multiple of 512 and the first header's checksum holds.
	static bool isArchive(IReadFile* file);

	static constexpr EArchiveType Type = ARCHIVE_TAR;
	static constexpr const c8* Extension = "tar";
};

using CArchiveLoaderTAR = CWindowArchiveLoader<CTarReader>;

//! Creates the TAR loader (one reference for the caller).
IArchiveLoader* createArchiveLoaderTAR(IFileSystem* fileSystem);

} // end namespace io
} // end namespace qel

#endif
