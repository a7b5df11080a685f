// ZIP (and "pk3") and single-member GZIP archives: the loader that recognises them and the reader
// that lists their entries and opens them as windows or decompressed memory files.
#ifndef QEL_C_ZIP_READER_H_INCLUDED
#define QEL_C_ZIP_READER_H_INCLUDED

#include "io/CFileList.h"
#include "io/IFileArchive.h"
#include "io/IFileSystem.h"

namespace qel
{
namespace io
{

//! The fields of a ZIP local file header (30 bytes on disk). For WinZip-AES entries the
//! signature holds version << 24 | strength << 16 | real method instead.
struct SZipLocalHeader
{
	u32 signature;
	u16 versionToExtract;
	u16 generalBitFlag;
	u16 compressionMethod;
	u16 lastModFileTime;
	u16 lastModFileDate;
	u32 crc32;
	u32 compressedSize;
	u32 uncompressedSize;
	u16 filenameLength;
	u16 extraFieldLength;
};

//! An entry of the archive: where its stored bytes begin, and its header.
struct SZipFileEntry
{
	s32 offset;
	SZipLocalHeader header;
};

//! Mounts ZIP and GZIP files.
class CArchiveLoaderZIP : public IArchiveLoader
{
public:
	explicit CArchiveLoaderZIP(IFileSystem* fs);

	//! Extensions zip, pk3, gz and tgz.
	bool canLoadName(const path& name) const override;
	//! A local header signature or the GZIP magic at the current position.
	bool canLoadFile(IReadFile* file) const override;
	//! ARCHIVE_ZIP and ARCHIVE_GZIP.
	bool canLoadType(EArchiveType type) const override;
	//! Opens the name through the file system and reads it.
	IFileArchive* createFromName(const path& name, bool ignoreCase, bool ignorePaths) override;
	//! A reader over the file, GZIP when it starts with the GZIP magic.
	IFileArchive* createFromFile(IReadFile* file, bool ignoreCase, bool ignorePaths) override;

private:
	IFileSystem* FileSystem;
};

//! A ZIP or GZIP archive: its own sorted file list over the entries of the headers.
class CZipReader : public IFileArchive, public CFileList
{
public:
	CZipReader(IReadFile* file, bool ignoreCase, bool ignorePaths, bool isGZip = false);
	~CZipReader() override;

	//! Opens the file of that name, or returns null.
	IReadFile* openFile(const path& name) override;
	//! Opens the entry at a list position: a window for stored data, else a memory file.
	IReadFile* openFileAt(u32 index) override;
	const IFileList* getFileList() const override { return this; }
	EArchiveType getType() const override { return IsGZip ? ARCHIVE_GZIP : ARCHIVE_ZIP; }

private:
	//! Reads the local header at pos into entry and name; false at any other signature.
	bool readLocalHeader(s64 pos, SZipFileEntry& entry, path& name);
	//! One step of the walk over local headers from pos; false when the walk ends.
	bool scanLocalHeader(s64& pos);
	//! Replaces every entry by those of the central directory.
	void scanCentralDirectory();
	//! Reads the one member header of a GZIP file.
	void scanGZipHeader();
	//! Lists an entry whose data lies inside the file; false (and nothing added) otherwise.
	bool addZipEntry(const SZipFileEntry& entry, const path& name);
	//! Reads n bytes at an absolute position; false unless all of them lie inside the file.
	bool readAt(s64 pos, void* buffer, u32 n);
	//! Reads a zero-terminated text from pos (moved past the zero) into text when given.
	bool readTerminated(s64& pos, path* text);
	//! Reads the entry's stored bytes into a new buffer, or null.
	//! Whether a stored entry's bytes in the archive give its CRC-32.
	bool storedCrcMatches(const SZipFileEntry& entry);
	u8* readStored(const SZipFileEntry& entry);
	//! Decrypts a WinZip-AES entry into a new buffer (payload first), or null after a log line.
	u8* decryptEntry(const SZipFileEntry& entry, const path& name, u32& size);
	//! Decompresses a buffer by method into a memory file (taking the input), or null.
	IReadFile* decompress(const SZipFileEntry& entry, u16 method, u8* input, u32 inputSize, const path& name);
	//! Wraps decoded data in a memory file once its CRC-32 matches the entry's.
	IReadFile* checkedFile(const SZipFileEntry& entry, u8* data, u32 size, const path& name);

	IReadFile* File;
	s64 FileSize;
	core::array<SZipFileEntry> FileInfo;
	bool IsGZip;
};

//! Creates the ZIP and GZIP loader (one reference for the caller).
IArchiveLoader* createArchiveLoaderZIP(IFileSystem* fileSystem);

} // end namespace io
} // end namespace qel

#endif
