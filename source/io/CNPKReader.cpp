// NPK archives: header tag "0KPN", block length, data offset; then blocks "ELIF" (offset,
// length, name), "_RID" (name) and "DNED", each tag followed by a block length. Integers are
// little-endian; names are a 16-bit byte count and the bytes.
#include "io/CNPKReader.h"
#include "os/qelLog.h"

#include <cstring>

namespace qel
{
namespace io
{

namespace
{

constexpr u32 HeaderSize = 12;

} // end anonymous namespace

CNPKReader::CNPKReader(IReadFile* file, bool ignoreCase, bool ignorePaths)
	: CWindowArchive(file, ignoreCase, ignorePaths)
{
	if (!scanLocalHeader())
		os::log("Failed to load NPK archive.", LOG_INFORMATION);
	sort();
}

bool CNPKReader::isArchive(IReadFile* file)
{
	return headerStartsWith(file, "0KPN", HeaderSize);
}

bool CNPKReader::scanLocalHeader()
{
	u8 header[HeaderSize];
	if (!readExact(File, header, HeaderSize) || std::memcmp(header, "0KPN", 4) != 0)
		return false;
	const s64 base = static_cast<s64>(readLE32(header + 8)) + 8;
	path prefix;
	// Every block reads at least eight bytes and a short read ends the table, so the scan ends.
	while (File->getPos() < File->getSize())
	{
		u8 block[8];
		if (!readExact(File, block, sizeof(block)))
			break;
		path name;
		if (std::memcmp(block, "ELIF", 4) == 0)
		{
			u8 range[8];
			if (!readExact(File, range, sizeof(range)) || !readString(name))
				break;
			addFileEntry(prefix + name, base + readLE32(range), readLE32(range + 4));
		}
		else if (std::memcmp(block, "_RID", 4) == 0)
		{
			if (!readString(name))
				break;
			if (name.empty() || name == "." || name == "<noname>")
				continue;
			if (prefix.size() + name.size() + 1 > MaxArchiveNameLength)
			{
				os::log("NPK directory name too long", File->getFileName(), LOG_WARNING);
				break;
			}
			prefix.append(name).append('/');
			addEntry(prefix, static_cast<u32>(base), 0, true, 0);
		}
		else if (std::memcmp(block, "DNED", 4) == 0)
		{
			// keep the trailing '/' and cut after the separator before it
			const s32 sep = prefix.size() > 1 ? prefix.findLast('/', static_cast<s32>(prefix.size()) - 2) : -1;
			prefix = sep < 0 ? path() : prefix.subString(0, sep + 1);
		}
		else
			break;
	}
	return true;
}

bool CNPKReader::readString(path& name)
{
	u8 count[2];
	if (!readExact(File, count, sizeof(count)))
		return false;
	u32 left = readLE16(count);
	if (left > MaxArchiveNameLength)
	{
		os::log("NPK name too long", File->getFileName(), LOG_WARNING);
		return false;
	}
	if (static_cast<long>(left) > File->getSize() - File->getPos())
	{
		os::log("NPK name runs past the end of the file", File->getFileName(), LOG_WARNING);
		return false;
	}
	name = "";
	while (left)
	{
		c8 piece[255];
		const u32 size = left < sizeof(piece) ? left : static_cast<u32>(sizeof(piece));
		if (!readExact(File, piece, size))
			return false;
		name.append(piece, size);
		left -= size;
	}
	return true;
}

IArchiveLoader* createArchiveLoaderNPK(IFileSystem* fileSystem)
{
	return new CArchiveLoaderNPK(fileSystem);
}

} // end namespace io
} // end namespace qel
