// Disk read and write files over buffered C streams.
#include "io/CReadFile.h"
#include "io/diskPath.h"

#include <sys/stat.h>
#ifdef _WIN32
#include "os/qelWin32Text.h"
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace qel
{
namespace io
{

namespace
{

#ifdef _WIN32
//! Opens only regular files, by their wide name.
std::FILE* openRegularFile(const path& name, long& size)
{
	std::FILE* file = ::_wfopen(os::win32::widenPath(name.c_str()).c_str(), L"rb");
	if (!file)
		return nullptr;
	struct _stat64 st;
	// Checks the opened stream rather than the name, so the type and size belong to the very file
	// that will be read, even if the name is replaced meanwhile.
	if (::_fstat64(::_fileno(file), &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG)
	{
		std::fclose(file);
		return nullptr;
	}
	size = static_cast<long>(st.st_size);
	return file;
}
#else
//! Opens only regular files; O_NONBLOCK keeps a FIFO from blocking the open itself.
std::FILE* openRegularFile(const path& name, long& size)
{
	const int fd = ::open(disk::resolveCase(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	if (fd < 0)
		return nullptr;
	struct stat st;
	// A read-only open also succeeds on a directory, so the type has to be checked here, on the
	// descriptor itself.
	if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
	{
		::close(fd);
		return nullptr;
	}
	::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
	// On success the stream takes over the descriptor and fclose closes both; on failure the
	// descriptor still belongs to this function.
	std::FILE* file = ::fdopen(fd, "rb");
	if (!file)
	{
		::close(fd);
		return nullptr;
	}
	size = static_cast<long>(st.st_size);
	return file;
}
#endif

bool seekStream(std::FILE* file, long position, bool relative)
{
	return file && std::fseek(file, position, relative ? SEEK_CUR : SEEK_SET) == 0;
}

} // end anonymous namespace

CReadFile::CReadFile(const path& fileName)
	: File(nullptr), FileSize(0), Filename(fileName)
{
	// An empty name or a failed open leaves File null and FileSize 0; read and getPos then return
	// 0 and seek returns false.
	if (!Filename.empty())
		File = openRegularFile(Filename, FileSize);
}

CReadFile::~CReadFile()
{
	if (File)
		std::fclose(File);
}

s32 CReadFile::read(void* buffer, u32 count)
{
	if (!File || !buffer)
		return 0;
	// With an element size of 1 the result counts bytes: asking for 64 with 10 left returns 10,
	// and 0 means end of file or an error.
	return static_cast<s32>(std::fread(buffer, 1, count, File));
}

bool CReadFile::seek(long position, bool relative)
{
	return seekStream(File, position, relative);
}

long CReadFile::getPos() const
{
	return File ? std::ftell(File) : 0;
}

CWriteFile::CWriteFile(const path& fileName, bool append)
	: Filename(fileName), File(nullptr), FileSize(0)
{
	if (Filename.empty())
		return;
#ifdef _WIN32
	File = ::_wfopen(os::win32::widenPath(Filename.c_str()).c_str(), append ? L"ab" : L"wb");
#else
	File = std::fopen(disk::resolveCase(Filename).c_str(), append ? "ab" : "wb");
#endif
	if (File)
	{
		std::fseek(File, 0, SEEK_END);
		FileSize = std::ftell(File);
		// Makes getPos start at 0 in both modes. In append mode the C stream still puts every
		// write at the end, wherever seek has moved.
		std::fseek(File, 0, SEEK_SET);
	}
}

CWriteFile::~CWriteFile()
{
	if (File)
		std::fclose(File);
}

s32 CWriteFile::write(const void* buffer, u32 count)
{
	if (!File || !buffer)
		return 0;
	return static_cast<s32>(std::fwrite(buffer, 1, count, File));
}

bool CWriteFile::seek(long position, bool relative)
{
	return seekStream(File, position, relative);
}

long CWriteFile::getPos() const
{
	return File ? std::ftell(File) : 0;
}

IReadFile* makeDiskReadFile(const path& fileName)
{
	CReadFile* file = new CReadFile(fileName);
	if (file->isOpen())
		return file;
	// The object exists even when the open failed, so its creation reference is released before
	// null is returned; the destructor copes with a null File.
	file->drop();
	return nullptr;
}

IWriteFile* makeDiskWriteFile(const path& fileName, bool append)
{
	CWriteFile* file = new CWriteFile(fileName, append);
	if (file->isOpen())
		return file;
	file->drop();
	return nullptr;
}

} // end namespace io
} // end namespace qel
