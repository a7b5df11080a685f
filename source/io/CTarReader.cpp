// TAR archives: only the first 500 bytes of each header block are read (name, size, checksum,
// type flag, magic and prefix); numbers are octal text.
#include "io/CTarReader.h"
#include "os/qelLog.h"

#include <cstring>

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
		if (!sizeFits)
		{
			os::log("File too large", name, LOG_WARNING);
			break;
		}
		longName = "";
		if (type == '0')
			addFileEntry(name, pos + BlockSize, static_cast<s64>(size));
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
