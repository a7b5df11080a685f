// Reader of NPK package files: a header with the data offset, then a table of file, directory
// and end-of-directory blocks.
#ifndef QEL_C_NPK_READER_H_INCLUDED
#define QEL_C_NPK_READER_H_INCLUDED

#include "io/CWindowArchive.h"

namespace qel
{
namespace io
{

//! An NPK archive; a file without the NPK tag gives an empty list.
class CNPKReader : public CWindowArchive
{
public:
	CNPKReader(IReadFile* file, bool ignoreCase, bool ignorePaths);

	EArchiveType getType() const override { return Type; }

	//! Whether the file starts with the NPK tag.
	static bool isArchive(IReadFile* file);

	static constexpr EArchiveType Type = ARCHIVE_NPK;
	static constexpr const c8* Extension = "npk";

private:
	//! Reads the table of contents; false when the header is not an NPK header.
	bool scanLocalHeader();

	//! Reads a name: a 16-bit length and that many bytes; false when the file ends first or
	//! the name is unreasonably long.
	bool readString(path& name);
};

using CArchiveLoaderNPK = CWindowArchiveLoader<CNPKReader>;

//! Creates the NPK loader (one reference for the caller).
IArchiveLoader* createArchiveLoaderNPK(IFileSystem* fileSystem);

} // end namespace io
} // end namespace qel

#endif
