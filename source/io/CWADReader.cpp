// WAD archives: tag "WAD2" or "WAD3", lump count, lump table offset; 32-byte lumps of file
// position, size on disk, size, type, compression, two reserved bytes and a 16-byte name.
#include "io/CWADReader.h"

#include <charconv>
#include <cstring>

namespace qel
{
namespace io
{

namespace
{

constexpr u32 HeaderSize = 12;
constexpr u32 LumpSize = 32;
constexpr u32 NameAt = 16;
constexpr u32 NameSize = 15; // the 16th byte is taken as the terminator

enum EWadKind
{
	WAD_NONE,
	WAD_2,
	WAD_3
};

EWadKind kindOf(const u8* header)
{
	if (std::memcmp(header, "WAD2", 4) == 0)
		return WAD_2;
	if (std::memcmp(header, "WAD3", 4) == 0)
		return WAD_3;
	return WAD_NONE;
}

//! The suffix of a lump of that type: a known WAD2 or WAD3 kind, else "." and two digits.
path suffixOf(EWadKind kind, u8 type)
{
	struct SSuffix
	{
		EWadKind kind;
		u8 type;
		const c8* suffix;
	};
	static const SSuffix Known[] = {
		{ WAD_2, 64, ".palette" }, { WAD_2, 65, ".qtex" }, { WAD_2, 66, ".qpic" },
		{ WAD_2, 67, ".sound" }, { WAD_2, 68, ".miptex" }, { WAD_2, 70, ".font" },
		{ WAD_3, 67, ".wal2" },
	};
	for (const SSuffix& known : Known)
	{
		if (known.kind == kind && known.type == type)
			return known.suffix;
	}
	c8 digits[4] = { '.', '0' };
	const std::to_chars_result r = std::to_chars(digits + (type < 10 ? 2 : 1), digits + 4, type);
	return path(digits, static_cast<u32>(r.ptr - digits));
}

} // end anonymous namespace

CWADReader::CWADReader(IReadFile* file, bool ignoreCase, bool ignorePaths)
	: CWindowArchive(file, ignoreCase, ignorePaths)
{
	u8 header[HeaderSize];
	const EWadKind kind = readExact(File, header, HeaderSize) ? kindOf(header) : WAD_NONE;
	if (kind == WAD_NONE)
		return;
	const s64 count = seekTable(readLE32(header + 8), readLE32(header + 4), LumpSize);
	for (s64 i = 0; i < count; ++i)
	{
		u8 lump[LumpSize];
		if (!readExact(File, lump, LumpSize))
			break;
		const path name = path("/") + fieldText(lump + NameAt, NameSize) + suffixOf(kind, lump[12]);
		addFileEntry(name, readLE32(lump), readLE32(lump + 4));
	}
	sort();
}

bool CWADReader::isArchive(IReadFile* file)
{
	u8 tag[4];
	return readExact(file, tag, sizeof(tag)) && kindOf(tag) != WAD_NONE;
}

IArchiveLoader* createArchiveLoaderWAD(IFileSystem* fileSystem)
{
	return new CArchiveLoaderWAD(fileSystem);
}

} // end namespace io
} // end namespace qel
