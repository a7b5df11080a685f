// Reading binary mesh files: ranges of the file checked against its size before anything is
// allocated, and little-endian numbers from bytes already read.
#ifndef QEL_SCENE_BINARY_FILE_READ_H_INCLUDED
#define QEL_SCENE_BINARY_FILE_READ_H_INCLUDED

#include "io/CWindowArchive.h"
#include "io/IReadFile.h"
#include <cmath>
#include <cstring>
#include <vector>

namespace qel
{
namespace scene
{

//! The file's size, 0 for a file that reports none.
inline u64 readableSize(io::IReadFile* file)
{
	return file->getSize() > 0 ? static_cast<u64>(file->getSize()) : 0;
}

//! Reads count bytes at offset into out when they lie inside a file of fileSize bytes.
inline bool readFileRange(io::IReadFile* file, u64 fileSize, s64 offset, u64 count, std::vector<u8>& out)
{
	if (offset < 0 || static_cast<u64>(offset) > fileSize || count > fileSize - static_cast<u64>(offset) ||
		count > 0x7fffffffu)
		return false;
	out.resize(count);
	return count == 0 || (file->seek(static_cast<long>(offset)) && io::readExact(file, out.data(), static_cast<u32>(count)));
}

//! The little-endian signed 32-bit value at p.
inline s32 readLES32(const u8* p)
{
	return static_cast<s32>(io::readLE32(p));
}

//! The little-endian float at p; a value that is not finite reads as 0.
inline f32 readLEFloat(const u8* p)
{
	const u32 bits = io::readLE32(p);
	f32 v;
	std::memcpy(&v, &bits, sizeof(v));
	return std::isfinite(v) ? v : 0.f;
}

} // end namespace scene
} // end namespace qel

#endif
