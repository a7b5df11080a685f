// Memory files and windows onto other files.
#include "io/CMemoryFile.h"
#include <cstring>

namespace qel
{
namespace io
{

CMemoryFile::CMemoryFile(void* memory, long length, const path& fileName, bool deleteMemoryWhenDropped)
	: Buffer(static_cast<u8*>(memory)), Length(length < 0 ? 0 : length), Pos(0), Filename(fileName),
	  DeleteMemoryWhenDropped(deleteMemoryWhenDropped)
{
}

CMemoryFile::~CMemoryFile()
{
	// Buffer is a u8 pointer, so a block handed over with the flag set must come from new[] of
	// bytes.
	if (DeleteMemoryWhenDropped)
		delete[] Buffer;
}

// With Length 10 and Pos 8, a count of 5 gives 2, and at the end it gives 0, so read and write
// come back short instead of running past the block.
long CMemoryFile::available(u32 count) const
{
	const long left = Length - Pos;
	return static_cast<long>(count) < left ? static_cast<long>(count) : left;
}

s32 CMemoryFile::read(void* buffer, u32 count)
{
	const long n = available(count);
	if (n <= 0 || !buffer)
		return 0;
	std::memcpy(buffer, Buffer + Pos, static_cast<size_t>(n));
	Pos += n;
	return static_cast<s32>(n);
}

s32 CMemoryFile::write(const void* buffer, u32 count)
{
	const long n = available(count);
	if (n <= 0 || !buffer)
		return 0;
	std::memcpy(Buffer + Pos, buffer, static_cast<size_t>(n));
	Pos += n;
	return static_cast<s32>(n);
}

bool CMemoryFile::seek(long position, bool relative)
{
	// The 64-bit sum cannot overflow. A target equal to Length is allowed, as the end position;
	// one outside the block is refused and Pos stays put.
	const s64 target = (relative ? static_cast<s64>(Pos) : 0) + position;
	if (target < 0 || target > Length)
		return false;
	Pos = static_cast<long>(target);
	return true;
}

CLimitReadFile::CLimitReadFile(IReadFile* alreadyOpenedFile, long start, long length, const path& name)
	: Filename(name), AreaStart(0), AreaEnd(0), Pos(0), File(alreadyOpenedFile)
{
	// a window with a negative start or length is empty
	if (File && start >= 0 && length >= 0)
	{
		AreaStart = start;
		AreaEnd = static_cast<s64>(start) + length;
	}
	if (File)
		File->grab();
}

CLimitReadFile::~CLimitReadFile()
{
	if (File)
		File->drop();
}

s32 CLimitReadFile::read(void* buffer, u32 count)
{
	if (!File || !buffer)
		return 0;
	// For a window of 50 bytes at 100 with Pos 45, a count of 10 gives r 145 and stop 150, so n is
	// 5.
	const s64 r = AreaStart + Pos;
	const s64 stop = r + count < AreaEnd ? r + count : AreaEnd;
	const s64 n = stop - (r > AreaStart ? r : AreaStart);
	if (n <= 0)
		return 0;
	// The underlying file has a single position that its other users may have moved, so it is set
	// before each read.
	if (!File->seek(static_cast<long>(r)))
		return 0;
	const s32 got = File->read(buffer, static_cast<u32>(n));
	if (got > 0)
		Pos += got;
	return got > 0 ? got : 0;
}

// Clamps where CMemoryFile::seek refuses: in a window of 50 bytes, seek(80) leaves Pos at 50 and
// returns true.
bool CLimitReadFile::seek(long position, bool relative)
{
	s64 target = (relative ? Pos : 0) + static_cast<s64>(position);
	const s64 size = AreaEnd - AreaStart;
	Pos = target < 0 ? 0 : (target > size ? size : target);
	return true;
}

IReadFile* makeMemoryReadFile(const void* memory, long length, const path& fileName, bool deleteMemoryWhenDropped)
{
	if (!memory)
		return nullptr;
	// The const is cast away because one class serves both reading and writing; the caller gets it
	// as an IReadFile.
	return new CMemoryFile(const_cast<void*>(memory), length, fileName, deleteMemoryWhenDropped);
}

IWriteFile* makeMemoryWriteFile(void* memory, long length, const path& fileName, bool deleteMemoryWhenDropped)
{
	if (!memory)
		return nullptr;
	return new CMemoryFile(memory, length, fileName, deleteMemoryWhenDropped);
}

IReadFile* makeLimitReadFile(IReadFile* alreadyOpenedFile, long start, long length, const path& fileName)
{
	if (!alreadyOpenedFile)
		return nullptr;
	return new CLimitReadFile(alreadyOpenedFile, start, length, fileName);
}

} // end namespace io
} // end namespace qel
