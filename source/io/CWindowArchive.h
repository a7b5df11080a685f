// Shared shape of the archive readers whose entries are windows onto the archive file (PAK, NPK,
// TAR, WAD), the loader template that opens them, and little helpers for reading their headers.
#ifndef QEL_C_WINDOW_ARCHIVE_H_INCLUDED
#define QEL_C_WINDOW_ARCHIVE_H_INCLUDED

#include "io/CFileList.h"
#include "io/IFileArchive.h"
#include "io/IFileSystem.h"
#include "io/pathFunctions.h"

namespace qel
{
namespace io
{

//! The little-endian 32-bit value at p.
inline u32 readLE32(const u8* p)
{
	return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
		static_cast<u32>(p[3]) << 24;
}

//! The little-endian 16-bit value at p.
inline u16 readLE16(const u8* p)
{
	return static_cast<u16>(p[0] | p[1] << 8);
}

//! Reads exactly count bytes; false when the file ends first.
inline bool readExact(IReadFile* file, void* buffer, u32 count)
{
	return file->read(buffer, count) == static_cast<s32>(count);
}

//! Whether a header of headerSize bytes (at most 16) can be read and starts with the 4-byte tag.
inline bool headerStartsWith(IReadFile* file, const c8* tag, u32 headerSize)
{
	u8 header[16];
	return headerSize <= sizeof(header) && readExact(file, header, headerSize) &&
		header[0] == static_cast<u8>(tag[0]) && header[1] == static_cast<u8>(tag[1]) &&
		header[2] == static_cast<u8>(tag[2]) && header[3] == static_cast<u8>(tag[3]);
}

//! The text of a fixed-size name field up to its first zero byte (the whole field without one).
inline path fieldText(const u8* field, u32 size)
{
	u32 length = 0;
	while (length < size && field[length])
		++length;
	return path(reinterpret_cast<const c8*>(field), length);
}

//! Longest entry name an archive may declare; longer ones mark the archive as damaged.
constexpr u32 MaxArchiveNameLength = 4096;

//! An archive whose entries are byte ranges of the archive file; it holds the file.
class CWindowArchive : public virtual IFileArchive, public CFileList
{
public:
	CWindowArchive(IReadFile* file, bool ignoreCase, bool ignorePaths);
	~CWindowArchive() override;

	//! Opens the file entry of that name, or returns null.
	IReadFile* openFile(const path& name) override;

	//! A window onto the archive over the entry's bytes; null past the end of the list.
	IReadFile* openFileAt(u32 index) override;

	const IFileList* getFileList() const override { return this; }

protected:
	//! Adds a file entry when its bytes lie inside the archive; otherwise logs and skips it.
	bool addFileEntry(const path& fullPath, s64 offset, s64 size);

	//! Moves to a table of count entries of entrySize bytes at offset and returns how many of
	//! them lie inside the file (logging when the table is cut short).
	s64 seekTable(s64 offset, s64 count, u32 entrySize);

	IReadFile* File;
};

//! Loader of one window-archive reader: by extension, by Reader::isArchive and by type code.
template <class Reader>
class CWindowArchiveLoader : public IArchiveLoader
{
public:
	explicit CWindowArchiveLoader(IFileSystem* fileSystem) : FileSystem(fileSystem) {}

	bool canLoadName(const path& name) const override
	{
		return core::hasExtension(name, Reader::Extension);
	}

	bool canLoadFile(IReadFile* file) const override
	{
		return file && Reader::isArchive(file);
	}

	bool canLoadType(EArchiveType type) const override
	{
		return type == Reader::Type;
	}

	IFileArchive* createFromName(const path& name, bool ignoreCase, bool ignorePaths) override
	{
		IReadFile* file = FileSystem->openReadFile(name);
		if (!file)
			return nullptr;
		IFileArchive* archive = createFromFile(file, ignoreCase, ignorePaths);
		file->drop();
		return archive;
	}

	IFileArchive* createFromFile(IReadFile* file, bool ignoreCase, bool ignorePaths) override
	{
		if (!file)
			return nullptr;
		file->seek(0);
		return new Reader(file, ignoreCase, ignorePaths);
	}

private:
	IFileSystem* FileSystem;
};

} // end namespace io
} // end namespace qel

#endif
