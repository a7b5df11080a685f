// Disk files: a read stream and a write stream over C file streams.
#ifndef QEL_C_READ_FILE_H_INCLUDED
#define QEL_C_READ_FILE_H_INCLUDED

#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include <cstdio>

namespace qel
{
namespace io
{

//! A regular disk file opened for reading; directories, FIFOs and devices are refused.
class CReadFile : public IReadFile
{
public:
	explicit CReadFile(const path& fileName);
	~CReadFile() override;

	s32 read(void* buffer, u32 count) override;
	bool seek(long position, bool relative = false) override;
	long getSize() const override { return FileSize; }
	long getPos() const override;
	const path& getFileName() const override { return Filename; }

	//! Whether the stream is open.
	bool isOpen() const { return File != nullptr; }

private:
	std::FILE* File;
	long FileSize;
	path Filename;
};

//! A disk file opened for writing, truncated or appended to.
class CWriteFile : public IWriteFile
{
public:
	CWriteFile(const path& fileName, bool append);
	~CWriteFile() override;

	s32 write(const void* buffer, u32 count) override;
	bool seek(long position, bool relative = false) override;
	long getPos() const override;
	const path& getFileName() const override { return Filename; }

	//! Whether the stream is open.
	bool isOpen() const { return File != nullptr; }

private:
	path Filename;
	std::FILE* File;
	long FileSize;
};

//! Opens a disk file for reading, or returns null (nothing kept) when it does not open.
IReadFile* makeDiskReadFile(const path& fileName);

//! Opens a disk file for writing, or returns null (nothing kept) when it does not open.
IWriteFile* makeDiskWriteFile(const path& fileName, bool append);

} // end namespace io
} // end namespace qel

#endif
