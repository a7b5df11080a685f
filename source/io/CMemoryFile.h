// Files over memory blocks and windows onto other files.
#ifndef QEL_C_MEMORY_FILE_H_INCLUDED
#define QEL_C_MEMORY_FILE_H_INCLUDED

#include "io/IReadFile.h"
#include "io/IWriteFile.h"

namespace qel
{
namespace io
{

//! Reads and writes a fixed memory block; the block never grows.
class CMemoryFile : public IReadFile, public IWriteFile
{
public:
	CMemoryFile(void* memory, long length, const path& fileName, bool deleteMemoryWhenDropped);
	~CMemoryFile() override;

	s32 read(void* buffer, u32 count) override;
	s32 write(const void* buffer, u32 count) override;
	bool seek(long position, bool relative = false) override;
	long getSize() const override { return Length; }
	long getPos() const override { return Pos; }
	const path& getFileName() const override { return Filename; }

private:
	//! Bytes available from the position for a transfer of count, or 0.
	long available(u32 count) const;

	u8* Buffer;
	long Length;
	long Pos;
	path Filename;
	bool DeleteMemoryWhenDropped;
};

//! Reads the bytes [start, start + length) of another file, which it keeps alive.
class CLimitReadFile : public IReadFile
{
public:
	CLimitReadFile(IReadFile* alreadyOpenedFile, long start, long length, const path& name);
	~CLimitReadFile() override;

	s32 read(void* buffer, u32 count) override;
	bool seek(long position, bool relative = false) override;
	long getSize() const override { return static_cast<long>(AreaEnd - AreaStart); }
	long getPos() const override { return static_cast<long>(Pos); }
	const path& getFileName() const override { return Filename; }

private:
	path Filename;
	s64 AreaStart;
	s64 AreaEnd;
	s64 Pos;
	IReadFile* File;
};

//! A read file over a memory block (null when memory is null); the block is released as an
//! array of bytes when deleteMemoryWhenDropped is set.
IReadFile* makeMemoryReadFile(const void* memory, long length, const path& fileName,
	bool deleteMemoryWhenDropped = false);

//! A write file over a memory block (null when memory is null).
IWriteFile* makeMemoryWriteFile(void* memory, long length, const path& fileName,
	bool deleteMemoryWhenDropped = false);

//! A window onto an open file (null when the file is null).
IReadFile* makeLimitReadFile(IReadFile* alreadyOpenedFile, long start, long length,
	const path& fileName);

} // end namespace io
} // end namespace qel

#endif
