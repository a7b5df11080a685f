// ZIP and GZIP reading: the walk over local headers (or the central directory when sizes follow
// the data), the GZIP member header, and opening entries by their compression method.
#include "io/CZipReader.h"
#include "io/CMemoryFile.h"
#include "io/pathFunctions.h"
#include "io/zipCodecs.h"
#include "os/qelLog.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace qel
{
namespace io
{

namespace
{

// Lists the entries of a ZIP or GZIP archive when the reader is built, and decodes an entry only
// when it is opened. The constructor fills two stores: the inherited Files list, which gets
// sorted, and FileInfo, which keeps the order of discovery and is reached through a list entry's
// id. The reader fetches headers and stored bytes through readAt, which seeks first, so no step
// relies on the file position another step left. Opening runs from openFileAt through optional
// decryption and decompression to checkedFile, and each stage frees or passes on the raw buffer it
// was given.
constexpr u32 LocalSignature = 0x04034B50;
constexpr u32 CentralSignature = 0x02014B50;
constexpr u32 EndSignature = 0x06054B50;
constexpr u16 GZipMagic = 0x8B1F;
constexpr u16 AesExtraId = 0x9901;
constexpr u32 LocalHeaderSize = 30;
constexpr u32 CentralHeaderSize = 46;
constexpr u32 EndRecordSize = 22;
constexpr u32 MaxCommentSize = 0xFFFF;

constexpr u16 FlagEncrypted = 1;
constexpr u16 FlagLzmaEndMarker = 2;
constexpr u16 FlagDataDescriptor = 8;

enum EZipMethod : u16
{
	METHOD_STORED = 0,
	METHOD_DEFLATE = 8,
	METHOD_BZIP2 = 12,
	METHOD_LZMA = 14,
	METHOD_AES = 99
};

//! No entry may make the reader allocate more than this, whatever its header declares.
constexpr u32 MaxEntrySize = 1u << 30;
//! Deflate cannot expand a byte into more than 1032 (258 per 2 bits, plus block headers). bzip2
//! and LZMA can reach far more, but an entry that does is a bomb rather than data; they get the
//! same budget, so no method makes the reader allocate more than 1032 times what the entry holds.
constexpr u64 MaxExpansionRatio = 1032;

u16 le16(const u8* p)
{
	return static_cast<u16>(p[0] | p[1] << 8);
}

u32 le32(const u8* p)
{
	return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
		static_cast<u32>(p[3]) << 24;
}

//! Logs prefix + name, the whole text limited to 63 characters.
void logEntry(const c8* prefix, const path& name, ELogLevel level = LOG_ERROR)
{
	core::stringc text(prefix);
	text += name;
	if (text.size() > 63)
		text = text.subString(0, 63);
	os::log(text.c_str(), level);
}

// Both marks are needed: an entry with method 99 but no encryption flag does not count as AES and
// ends in the METHOD_AES case of openFileAt.
bool isAes(const SZipLocalHeader& header)
{
	return (header.generalBitFlag & FlagEncrypted) && header.compressionMethod == METHOD_AES;
}

} // end anonymous namespace

// --- loader ----------------------------------------------------------------------------------

CArchiveLoaderZIP::CArchiveLoaderZIP(IFileSystem* fs)
	: FileSystem(fs)
{
}

bool CArchiveLoaderZIP::canLoadName(const path& name) const
{
	return core::hasExtension(name, "zip", "pk3", "") || core::hasExtension(name, "gz", "tgz", "");
}

// The bytes read stay consumed, so the file position has moved afterwards. With fewer than four
// bytes left the answer is false, even if they begin with the GZIP magic.
bool CArchiveLoaderZIP::canLoadFile(IReadFile* file) const
{
	u8 magic[4];
	if (!file || file->read(magic, 4) != 4)
		return false;
	return le32(magic) == LocalSignature || le16(magic) == GZipMagic;
}

bool CArchiveLoaderZIP::canLoadType(EArchiveType type) const
{
	return type == ARCHIVE_ZIP || type == ARCHIVE_GZIP;
}

IFileArchive* CArchiveLoaderZIP::createFromName(const path& name, bool ignoreCase, bool ignorePaths)
{
	IReadFile* file = FileSystem->openReadFile(name);
	if (!file)
		return nullptr;
	IFileArchive* archive = createFromFile(file, ignoreCase, ignorePaths);
	// The reader grabbed its own reference in its constructor, so the file lives on with the
	// archive after this drop.
	file->drop();
	return archive;
}

IFileArchive* CArchiveLoaderZIP::createFromFile(IReadFile* file, bool ignoreCase, bool ignorePaths)
{
	if (!file)
		return nullptr;
	u8 magic[2] = {};
	file->seek(0);
	const bool gzip = file->read(magic, 2) == 2 && le16(magic) == GZipMagic;
	file->seek(0);
	return new CZipReader(file, ignoreCase, ignorePaths, gzip);
}

IArchiveLoader* createArchiveLoaderZIP(IFileSystem* fileSystem)
{
	return new CArchiveLoaderZIP(fileSystem);
}

// --- reading the headers ---------------------------------------------------------------------

CZipReader::CZipReader(IReadFile* file, bool ignoreCase, bool ignorePaths, bool isGZip)
	: CFileList(file ? file->getFileName() : path(), ignoreCase, ignorePaths), File(file), FileSize(0),
	  IsGZip(isGZip)
{
	if (File)
	{
		File->grab();
		FileSize = File->getSize();
		if (IsGZip)
			scanGZipHeader();
		else
		{
			s64 pos = 0;
			while (scanLocalHeader(pos))
			{
			}
		}
	}
	// Sorting rearranges list entries only; their ids still index FileInfo, which stays in the
	// order it was filled.
	sort();
}

CZipReader::~CZipReader()
{
	if (File)
		File->drop();
}

bool CZipReader::readAt(s64 pos, void* buffer, u32 n)
{
	if (pos < 0 || pos + n > FileSize || !File->seek(static_cast<long>(pos)))
		return false;
	return File->read(buffer, n) == static_cast<s32>(n);
}

// The offset ends up at the first data byte: a header at 0 with a 5-byte name and a 12-byte extra
// field gives 30 + 5 + 12 = 47. After a false return the entry and name may be partly filled, so
// callers discard them.
bool CZipReader::readLocalHeader(s64 pos, SZipFileEntry& entry, path& name)
{
	u8 raw[LocalHeaderSize];
	if (!readAt(pos, raw, LocalHeaderSize) || le32(raw) != LocalSignature)
		return false;
	SZipLocalHeader& h = entry.header;
	h.signature = le32(raw);
	h.versionToExtract = le16(raw + 4);
	h.generalBitFlag = le16(raw + 6);
	h.compressionMethod = le16(raw + 8);
	h.lastModFileTime = le16(raw + 10);
	h.lastModFileDate = le16(raw + 12);
	h.crc32 = le32(raw + 14);
	h.compressedSize = le32(raw + 18);
	h.uncompressedSize = le32(raw + 22);
	h.filenameLength = le16(raw + 26);
	h.extraFieldLength = le16(raw + 28);

	const s64 namePos = pos + LocalHeaderSize;
	std::string text(h.filenameLength, '\0');
	if (h.filenameLength && !readAt(namePos, &text[0], h.filenameLength))
		return false;
	name = path(text.c_str(), static_cast<u32>(text.size()));

	// WinZip-AES keeps strength and real method in an extra field; they travel in the signature.
	const s64 extraPos = namePos + h.filenameLength;
	const s64 extraEnd = extraPos + h.extraFieldLength;
	if (isAes(h))
	{
		// Each extra record is a 2-byte id, a 2-byte size and then that many bytes. Even a size of
		// zero moves p by 4, so the walk ends.
		for (s64 p = extraPos; p + 4 <= extraEnd;)
		{
			u8 record[4];
			if (!readAt(p, record, 4))
				break;
			const u16 id = le16(record);
			const u16 size = le16(record + 2);
			p += 4;
			u8 aes[7];
			if (id == AesExtraId && p + 7 <= extraEnd && readAt(p, aes, 7) && aes[2] == 'A' && aes[3] == 'E')
			{
				// Version 2, strength 3 and method 8 pack into 0x02030008. checkedFile,
				// decryptEntry and openFileAt each take their part back out by shift or mask, so a
				// change of layout must be made in all of them together.
				h.signature = static_cast<u32>(aes[0]) << 24 | static_cast<u32>(aes[4]) << 16 | le16(aes + 5);
				break;
			}
			p += size;
		}
	}
	entry.offset = static_cast<s32>(extraEnd < 0x7FFFFFFF ? extraEnd : 0x7FFFFFFF);
	return extraEnd <= FileSize;
}

// The id given to the list is the index the entry is about to get in FileInfo, so the size has to
// be read before the push, and the two additions must stay paired.
bool CZipReader::addZipEntry(const SZipFileEntry& entry, const path& name)
{
	if (static_cast<s64>(entry.offset) + entry.header.compressedSize > FileSize)
		return false;
	const bool directory = name.lastChar() == '/';
	addEntry(name, static_cast<u32>(entry.offset), entry.header.uncompressedSize, directory, FileInfo.size());
	FileInfo.pushBack(entry);
	return true;
}

// False ends the walk but keeps what is already listed, except on the data descriptor path, where
// the central directory replaces the whole list.
bool CZipReader::scanLocalHeader(s64& pos)
{
	SZipFileEntry entry;
	path name;
	if (!readLocalHeader(pos, entry, name))
		return false;
	if (entry.header.generalBitFlag & FlagDataDescriptor)
	{
		// sizes follow the data: only the central directory knows them
		scanCentralDirectory();
		return false;
	}
	if (!addZipEntry(entry, name))
		return false;
	// The next header is expected right after the data: data at 35 with 100 stored bytes puts it
	// at 135.
	pos = static_cast<s64>(entry.offset) + entry.header.compressedSize;
	return true;
}

void CZipReader::scanCentralDirectory()
{
	Files.clear();
	FileInfo.clear();

	// The end record is the last "PK\5\6" within its own size plus the longest comment of the end.
	const s64 tailSize = FileSize < EndRecordSize + MaxCommentSize ? FileSize : EndRecordSize + MaxCommentSize;
	if (tailSize < EndRecordSize)
		return;
	core::array<u8> tail;
	tail.setUsed(static_cast<u32>(tailSize));
	if (!readAt(FileSize - tailSize, tail.pointer(), static_cast<u32>(tailSize)))
		return;
	s64 found = -1;
	// Searching backwards from the last place where a whole record fits finds the final match
	// first, and guarantees that all 22 bytes of it lie inside the tail.
	for (s64 i = tailSize - EndRecordSize; i >= 0 && found < 0; --i)
		if (le32(&tail[static_cast<u32>(i)]) == EndSignature)
			found = i;
	if (found < 0)
		return;
	const u8* end = &tail[static_cast<u32>(found)];
	// The declared count only reserves room, capped at the number of central headers the file
	// could hold: a 4600-byte file allows 100 even if the record claims 65535. The loop below ends
	// on a missing signature, not on this count.
	const u32 entries = le16(end + 10);
	const u32 fitting = static_cast<u32>(FileSize / CentralHeaderSize);
	FileInfo.reallocate(entries < fitting ? entries : fitting);

	// Central entries run forward from the directory offset; each one is a bounded step ahead.
	for (s64 pos = le32(end + 16);;)
	{
		u8 raw[CentralHeaderSize];
		if (!readAt(pos, raw, CentralHeaderSize) || le32(raw) != CentralSignature)
			break;
		SZipFileEntry entry;
		path name;
		// The local header is still needed because its own name and extra lengths fix where the
		// data begins. An entry whose local header cannot be read is skipped and the walk goes on.
		if (readLocalHeader(le32(raw + 42), entry, name))
		{
			// Local sizes may be zero when they follow the data, so the directory's values must be
			// in place before addZipEntry checks the range.
			entry.header.crc32 = le32(raw + 16);
			entry.header.compressedSize = le32(raw + 20);
			entry.header.uncompressedSize = le32(raw + 24);
			addZipEntry(entry, name);
		}
		pos += CentralHeaderSize + le16(raw + 28) + le16(raw + 30) + le16(raw + 32);
	}
}

// Gathers up to 256 bytes at a time until a zero turns up. If the file ends first, the result is
// false, text is untouched and pos may already have moved.
bool CZipReader::readTerminated(s64& pos, path* text)
{
	std::string collected;
	for (;;)
	{
		c8 chunk[256];
		const s64 left = FileSize - pos;
		const u32 n = left < 256 ? static_cast<u32>(left) : 256;
		if (n == 0 || !readAt(pos, chunk, n))
			return false;
		for (u32 i = 0; i < n; ++i)
		{
			if (chunk[i] == 0)
			{
				collected.append(chunk, i);
				pos += i + 1;
				if (text)
					*text = collected.c_str();
				return true;
			}
		}
		collected.append(chunk, n);
		pos += n;
	}
}

// The optional fields are passed in their fixed order (extra field, name, comment, header CRC),
// since the start of each depends on those before it. A header that breaks off leaves the list
// empty.
void CZipReader::scanGZipHeader()
{
	u8 raw[10];
	if (!readAt(0, raw, 10) || le16(raw) != GZipMagic)
		return;
	const u8 flags = raw[3];
	s64 pos = 10;
	if (flags & 4)
	{
		u8 length[2];
		if (!readAt(pos, length, 2))
			return;
		pos += 2 + le16(length);
	}
	path name;
	if (flags & 8)
	{
		if (!readTerminated(pos, &name))
			return;
	}
	else
	{
		// named after the archive: x.tgz holds x.tar, x.gz holds x
		name = File->getFileName();
		core::stripDirectory(name);
		if (core::hasExtension(name, "tgz"))
			name = name.subString(0, name.size() - 2) + "ar";
		else if (core::hasExtension(name, "gz"))
			name = name.subString(0, name.size() - 3);
	}
	if ((flags & 16) && !readTerminated(pos, nullptr))
		return;
	if (flags & 2)
		pos += 2;

	// The last eight bytes hold the CRC-32 and then the uncompressed size, so everything between
	// pos and them is compressed data.
	const s64 dataEnd = FileSize - 8;
	u8 trailer[8];
	if (pos > dataEnd || pos > 0x7FFFFFFF || !readAt(dataEnd, trailer, 8))
		return;
	// Zeroing leaves the encryption flag clear, so openFileAt takes the unencrypted route. The
	// GZIP method byte for deflate is 8, the same number as METHOD_DEFLATE, and needs no
	// translation.
	SZipFileEntry entry = {};
	entry.offset = static_cast<s32>(pos);
	entry.header.compressionMethod = raw[2];
	entry.header.compressedSize = static_cast<u32>(dataEnd - pos);
	entry.header.crc32 = le32(trailer);
	entry.header.uncompressedSize = le32(trailer + 4);
	addZipEntry(entry, name);
}

// --- opening entries -------------------------------------------------------------------------

IReadFile* CZipReader::openFile(const path& name)
{
	const s32 index = find(name, false);
	return index < 0 ? nullptr : openFileAt(static_cast<u32>(index));
}

// Works in 16 KiB pieces, so a large entry needs no large buffer. An empty entry skips the loop
// and passes only if its recorded CRC is 0, which is the CRC-32 of no bytes.
bool CZipReader::storedCrcMatches(const SZipFileEntry& entry)
{
	u8 chunk[1 << 14];
	u32 crc = 0;
	for (u32 done = 0; done < entry.header.compressedSize;)
	{
		const u32 n = std::min<u32>(sizeof(chunk), entry.header.compressedSize - done);
		if (!readAt(entry.offset + done, chunk, n))
			return false;
		crc = zip::crc32Update(crc, chunk, n);
		done += n;
	}
	return crc == entry.header.crc32;
}

u8* CZipReader::readStored(const SZipFileEntry& entry)
{
	// At least one byte is requested, so null means failure and not an empty entry. The buffer
	// belongs to the caller.
	u8* buffer = new (std::nothrow) u8[entry.header.compressedSize ? entry.header.compressedSize : 1];
	if (buffer && !readAt(entry.offset, buffer, entry.header.compressedSize))
	{
		delete[] buffer;
		buffer = nullptr;
	}
	return buffer;
}

u8* CZipReader::decryptEntry(const SZipFileEntry& entry, const path& name, u32& size)
{
	os::log("Reading encrypted file.", LOG_INFORMATION);
	const u8 strength = static_cast<u8>(entry.header.signature >> 16);
	u8* data = readStored(entry);
	if (!data)
	{
		logEntry("Error decompressing ", name);
		return nullptr;
	}
	u32 offset = 0;
	switch (zip::decryptWinZipAes(strength, password, data, entry.header.compressedSize, offset, size))
	{
	case zip::EAesResult::OK:
		// The payload starts offset bytes into the buffer. Moving it to the front lets later
		// stages read and delete[] the same pointer, and memmove copes with the overlap.
		std::memmove(data, data + offset, size);
		return data;
	case zip::EAesResult::WRONG_PASSWORD:
		os::log("Wrong password", LOG_INFORMATION);
		break;
	case zip::EAesResult::CHECK_FAILED:
		os::log("Error on encryption check", LOG_INFORMATION);
		break;
	}
	delete[] data;
	return nullptr;
}

IReadFile* CZipReader::checkedFile(const SZipFileEntry& entry, u8* data, u32 size, const path& name)
{
	// Version 2 of WinZip-AES stores no CRC; its authentication code stands in for it.
	const bool hasCrc = !isAes(entry.header) || (entry.header.signature >> 24) != 2;
	if (hasCrc && zip::crc32(data, size) != entry.header.crc32)
	{
		logEntry("Checksum error in ", name);
		delete[] data;
		return nullptr;
	}
	return makeMemoryReadFile(data, static_cast<long>(size), name, true);
}

IReadFile* CZipReader::decompress(const SZipFileEntry& entry, u16 method, u8* input, u32 inputSize,
	const path& name)
{
	// The output never exceeds the declared size, and the declared size is capped by the entry's
	// compressed size.
	const u32 size = entry.header.uncompressedSize;
	// Nine input bytes allow (9 + 1) * 1032 = 10320 output bytes. The product is taken in 64 bits
	// because in 32 it would wrap for large inputs and give a false limit.
	const bool plausible = size <= MaxEntrySize && size <= (static_cast<u64>(inputSize) + 1) * MaxExpansionRatio;
	u8* output = plausible ? new (std::nothrow) u8[size ? size : 1] : nullptr;
	if (!output)
	{
		delete[] input;
		logEntry("Declared size too large in ", name);
		return nullptr;
	}

	zip::EDecodeResult result;
	// Only the LZMA call receives this to change; for the other methods the CRC is taken over the
	// full declared size.
	u32 produced = size;
	if (method == METHOD_DEFLATE)
		result = zip::inflateRaw(input, inputSize, output, size);
	else if (method == METHOD_BZIP2)
		result = zip::decompressBzip2(input, inputSize, output, size);
	else
		result = zip::decompressLzma(input, inputSize, output, size,
			(entry.header.generalBitFlag & FlagLzmaEndMarker) != 0, produced);
	delete[] input;

	if (result == zip::EDecodeResult::OK)
		return checkedFile(entry, output, produced, name);
	delete[] output;
	if (method == METHOD_BZIP2 && result == zip::EDecodeResult::INIT_FAILED)
		os::log("bzip2 decompression failed. File cannot be read.", LOG_ERROR);
	else if (method == METHOD_LZMA)
		os::log("Error decompressing", name, LOG_ERROR);
	else
		logEntry("Error decompressing ", name);
	return nullptr;
}

IReadFile* CZipReader::openFileAt(u32 index)
{
	if (index >= Files.size() || Files[index].id >= FileInfo.size())
		return nullptr;
	const SZipFileEntry& entry = FileInfo[Files[index].id];
	const path& name = Files[index].fullName;
	const SZipLocalHeader& h = entry.header;
	u16 method = h.compressionMethod;

	// Stays null for entries that are not AES. Once set, each case below has to pass it on or
	// delete it.
	u8* decrypted = nullptr;
	u32 decryptedSize = 0;
	if (isAes(h))
	{
		decrypted = decryptEntry(entry, name, decryptedSize);
		if (!decrypted)
			return nullptr;
		method = static_cast<u16>(h.signature & 0xFFFF);
	}
	else if (h.generalBitFlag & FlagEncrypted)
	{
		// traditional encryption: the stored bytes are cipher text, never to be handed out as data
		os::log("Decryption support not enabled. File cannot be read.", LOG_ERROR);
		return nullptr;
	}

	switch (method)
	{
	case METHOD_STORED:
		if (decrypted)
			return checkedFile(entry, decrypted, decryptedSize, name);
		// A stored entry is handed out as a window onto the archive, after its CRC is checked
		// over that window: a damaged entry never reaches the caller as good data.
		if (!storedCrcMatches(entry))
		{
			logEntry("Checksum error in ", name);
			return nullptr;
		}
		return makeLimitReadFile(File, entry.offset, static_cast<long>(h.compressedSize), name);
	case METHOD_DEFLATE:
	case METHOD_BZIP2:
	case METHOD_LZMA:
	{
		u32 inputSize = decrypted ? decryptedSize : h.compressedSize;
		u8* input = decrypted ? decrypted : readStored(entry);
		if (!input)
		{
			logEntry("Error decompressing ", name);
			return nullptr;
		}
		return decompress(entry, method, input, inputSize, name);
	}
	// Reached by method 99 without the encryption flag, or when the method inside an AES entry is
	// itself 99. Deleting a null pointer does nothing.
	case METHOD_AES:
		delete[] decrypted;
		os::log("Decryption support not enabled. File cannot be read.", LOG_ERROR);
		return nullptr;
	default:
		delete[] decrypted;
		logEntry("file has unsupported compression method. ", name);
		return nullptr;
	}
}

} // end namespace io
} // end namespace qel
