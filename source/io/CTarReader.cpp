// TAR archives: only the first 500 bytes of each header block are read (name, size, checksum,
// type flag, magic and prefix); numbers are octal text. GNU long names and pax extended headers
// (path and size) apply to the member that follows them.
#include "io/CTarReader.h"
#include "os/qelLog.h"

#include <cstring>
#include <vector>

namespace qel
{
namespace io
{

namespace
{

constexpr u32 BlockSize = 512;
constexpr u32 HeaderSize = 500;

// field offsets and sizes in a header block
constexpr u32 NameAt = 0, NameSize = 100;
constexpr u32 SizeAt = 124, SizeSize = 12;
constexpr u32 ChecksumAt = 148, ChecksumSize = 8;
constexpr u32 TypeAt = 156;
constexpr u32 MagicAt = 257;
constexpr u32 PrefixAt = 345, PrefixSize = 155;

// entry sizes beyond this do not fit the 32-bit positions of the file objects
constexpr u64 MaxEntrySize = 0x7FFFFFFF;

//! Octal digits of a field (leading spaces skipped, ending at the first other character);
//! false when the value exceeds MaxEntrySize or the field holds a binary number.
bool parseOctal(const u8* field, u32 size, u64& value)
{
	value = 0;
	u32 i = 0;
	if (size && (field[0] & 0x80))
		return false;
	while (i < size && field[i] == ' ')
		++i;
	for (; i < size && field[i] >= '0' && field[i] <= '7'; ++i)
	{
		value = value * 8 + static_cast<u32>(field[i] - '0');
		if (value > MaxEntrySize)
			return false;
	}
	return true;
}

bool isUstar(const u8* header)
{
	return std::memcmp(header + MagicAt, "ustar", 5) == 0;
}

// Largest pax extended header read; longer ones are skipped.
constexpr u64 MaxPaxHeaderSize = 65536;

//! Pax records "<length> <key>=<value>\n": sets name and size from "path" and "size". A damaged
//! record ends the scan of the header.
void parsePax(const u8* text, u64 size, path& name, u64& entrySize, bool& hasSize)
{
	u64 at = 0;
	while (at < size)
	{
		u64 length = 0, i = at;
		while (i < size && text[i] >= '0' && text[i] <= '9' && length <= size)
			length = length * 10 + (text[i++] - '0');
		if (i >= size || text[i] != ' ' || length <= i - at + 1 || length > size - at)
			return;
		const u8* key = text + i + 1;
		const u8* end = text + at + length - 1; // the record's newline
		const u8* eq = key;
		while (eq < end && *eq != '=')
			++eq;
		if (eq < end)
		{
			const u64 keyLength = (u64)(eq - key);
			const u8* value = eq + 1;
			if (keyLength == 4 && std::memcmp(key, "path", 4) == 0 && (u64)(end - value) <= MaxArchiveNameLength)
				name = path(reinterpret_cast<const c8*>(value), static_cast<u32>(end - value));
			else if (keyLength == 4 && std::memcmp(key, "size", 4) == 0)
			{
				u64 v = 0;
				bool ok = value < end;
				for (const u8* d = value; d < end && ok; ++d)
				{
					ok = *d >= '0' && *d <= '9';
					v = v * 10 + static_cast<u32>(*d - '0');
					ok = ok && v <= MaxEntrySize;
				}
				if (ok)
				{
					entrySize = v;
					hasSize = true;
				}
			}
		}
		at += length;
	}
}

//! Rounds a data size up to whole blocks.
s64 padded(u64 size)
{
	return static_cast<s64>((size + BlockSize - 1) / BlockSize * BlockSize);
}

} // end anonymous namespace

CTarReader::CTarReader(IReadFile* file, bool ignoreCase, bool ignorePaths)
	: CWindowArchive(file, ignoreCase, ignorePaths)
{
	const s64 fileSize = File->getSize();
	path longName;
	u64 paxSize = 0;
	bool hasPaxSize = false;
	// every step moves at least one block forward, so the scan ends
	for (s64 pos = 0; pos + HeaderSize < fileSize;)
	{
		u8 header[HeaderSize];
		if (!File->seek(static_cast<long>(pos)) || !readExact(File, header, HeaderSize))
			break;
		u64 size = 0;
		const bool sizeFits = parseOctal(header + SizeAt, SizeSize, size);
		const c8 type = static_cast<c8>(header[TypeAt]);
		path name = longName;
		if (name.empty())
		{
			if (isUstar(header))
			{
				name = fieldText(header + PrefixAt, PrefixSize);
				if (!name.empty())
					name.append('/');
			}
			name.append(fieldText(header + NameAt, NameSize));
		}
		if (hasPaxSize)
			size = paxSize;
		else if (!sizeFits)
		{
			os::log("File too large", name, LOG_WARNING);
			break;
		}
		longName = "";
		hasPaxSize = false;
		// Regular files: '0', NUL (the oldest archives, where a trailing slash marks a folder)
		// and '7' (contiguous).
		if (type == '0' || type == '7' || (type == 0 && !name.empty() && name.lastChar() != '/'))
			addFileEntry(name, pos + BlockSize, static_cast<s64>(size));
		else if (type == 'x')
		{
			// a pax extended header: records for the member that follows
			if (size <= MaxPaxHeaderSize && pos + BlockSize + static_cast<s64>(size) <= fileSize)
			{
				std::vector<u8> text(static_cast<size_t>(size));
				File->seek(static_cast<long>(pos + BlockSize));
				if (size && !readExact(File, text.data(), static_cast<u32>(size)))
					break;
				parsePax(text.data(), size, longName, paxSize, hasPaxSize);
			}
			else
				os::log("TAR extended header is damaged", File->getFileName(), LOG_WARNING);
		}
		else if (type == 'L')
		{
			// a GNU long-name member: its data is the name of the member that follows
			if (size > MaxArchiveNameLength || pos + BlockSize + static_cast<s64>(size) > fileSize)
			{
				os::log("TAR long name is damaged", File->getFileName(), LOG_WARNING);
				break;
			}
			u8 text[MaxArchiveNameLength];
			File->seek(static_cast<long>(pos + BlockSize));
			if (!readExact(File, text, static_cast<u32>(size)))
				break;
			longName = fieldText(text, static_cast<u32>(size));
		}
		// members of other kinds are skipped with their data, which is not a header
		pos += BlockSize + padded(size);
	}
	sort();
}

bool CTarReader::isArchive(IReadFile* file)
{
	if (file->getSize() % BlockSize != 0)
		return false;
	u8 header[HeaderSize];
	if (!readExact(file, header, HeaderSize))
		return false;
	u64 stored = 0;
	if (!parseOctal(header + ChecksumAt, ChecksumSize, stored))
		return false;
	std::memset(header + ChecksumAt, ' ', ChecksumSize);
	const u32 end = isUstar(header) ? HeaderSize : MagicAt;
	u64 sumUnsigned = 0;
	s64 sumSigned = 0;
	for (u32 i = 0; i < end; ++i)
	{
		sumUnsigned += header[i];
		sumSigned += static_cast<s8>(header[i]);
	}
	return stored == sumUnsigned || static_cast<s64>(stored) == sumSigned;
}

IArchiveLoader* createArchiveLoaderTAR(IFileSystem* fileSystem)
{
	return new CArchiveLoaderTAR(fileSystem);
}

} // end namespace io
} // end namespace qel
