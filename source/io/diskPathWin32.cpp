// Windows implementation of the file system's disk operations: the wide API, '/' as separator
// in the names given back, drive letters ("C:/") and UNC names ("//server/share/") as roots.
#include "io/diskPath.h"
#include "os/qelWin32Text.h"

#include <windows.h>

namespace qel
{
namespace io
{
namespace disk
{
namespace
{
bool isDriveLetter(c8 c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

//! Splits a '/'-separated name into its root ("C:", "//server/share" or empty for a relative
//! name; "/" alone gives "/") and the rest after the root's separator.
void splitRoot(const path& full, path& root, path& rest)
{
	root = path();
	rest = full;
	if (full.size() >= 2 && full[0] == '/' && full[1] == '/')
	{
		// UNC: the server and the share belong to the root.
		s32 server = full.findNext('/', 2);
		s32 share = server < 0 ? -1 : full.findNext('/', static_cast<u32>(server) + 1);
		const u32 end = share < 0 ? full.size() : static_cast<u32>(share);
		root = full.subString(0, end);
		rest = end < full.size() ? full.subString(end + 1, full.size() - end - 1) : path();
	}
	else if (full.size() >= 2 && isDriveLetter(full[0]) && full[1] == ':')
	{
		root = full.subString(0, 2);
		rest = full.size() > 2 ? full.subString(3, full.size() - 3) : path();
	}
	else if (full.size() >= 1 && full[0] == '/')
	{
		root = "/";
		rest = full.subString(1, full.size() - 1);
	}
}

DWORD attributesOf(const path& name)
{
	return GetFileAttributesW(os::win32::widenPath(name.c_str()).c_str());
}

//! "\\?\C:\x" and "\\?\UNC\server\share\x" from GetFinalPathNameByHandle as engine names.
path fromExtendedName(const core::stringc& name)
{
	path result(name);
	result.replace('\\', '/');
	if (result.size() >= 8 && result.subString(0, 8).equalsIgnoreCase(path("//?/UNC/")))
		return path("//") + result.subString(8, result.size() - 8);
	if (result.size() >= 4 && result.subString(0, 4) == "//?/")
		return result.subString(4, result.size() - 4);
	return result;
}
} // namespace

path currentDirectory()
{
	const DWORD length = GetCurrentDirectoryW(0, nullptr);
	if (length == 0)
		return path();
	std::wstring buffer(length, L'\0');
	if (GetCurrentDirectoryW(length, &buffer[0]) == 0)
		return path();
	path result(os::win32::narrow(buffer.c_str()));
	result.replace('\\', '/');
	return result;
}

bool changeDirectory(const path& directory)
{
	if (directory.empty())
		return false;
	return SetCurrentDirectoryW(os::win32::widenPath(directory.c_str()).c_str()) != 0;
}

path absolutePath(const path& name)
{
	if (name.empty())
		return name;
	path full(name);
	full.replace('\\', '/');
	path root, rest;
	splitRoot(full, root, rest);
	const bool driveRelative = root.size() == 2 && full.size() > 2 && full[2] != '/';
	if (root.empty() || root == "/" || driveRelative)
	{
		// Relative names, "/x" (the current drive's root) and "C:x" go through the current directory.
		const path cwd = currentDirectory();
		if (cwd.empty())
			return path();
		path cwdRoot, cwdRest;
		splitRoot(cwd, cwdRoot, cwdRest);
		if (root == "/")
			full = cwdRoot + "/" + rest;
		else if (driveRelative && !root.equalsIgnoreCase(cwdRoot))
			full = root + "/" + full.subString(2, full.size() - 2);
		else
			full = cwd + "/" + (driveRelative ? full.subString(2, full.size() - 2) : full);
		splitRoot(full, root, rest);
	}
	const bool trailing = full.lastChar() == '/';
	const core::array<path> kept = collapseComponents(rest);
	path result(root);
	for (u32 i = 0; i < kept.size(); ++i)
		result.append('/').append(kept[i]);
	if (kept.empty() || trailing)
		result.append('/');
	return result;
}

path resolveCase(const path& name)
{
	// Windows file systems match names ignoring case already.
	path given(name);
	given.replace('\\', '/');
	return given;
}

bool exists(const path& name)
{
	return !name.empty() && attributesOf(name) != INVALID_FILE_ATTRIBUTES;
}

bool listDirectory(const path& directory, core::array<SDirEntry>& entries)
{
	path base = resolveCase(directory);
	if (base.empty())
		base = ".";
	if (base.lastChar() != '/')
		base.append('/');
	WIN32_FIND_DATAW found;
	HANDLE search = FindFirstFileW(os::win32::widenPath((base + "*").c_str()).c_str(), &found);
	if (search == INVALID_HANDLE_VALUE)
		return false;
	do
	{
		SDirEntry entry;
		entry.name = os::win32::narrow(found.cFileName);
		entry.isLink = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
		DWORD attributes = found.dwFileAttributes;
		u64 size = (static_cast<u64>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
		if (entry.isLink)
		{
			// What the link leads to, as stat does on POSIX.
			WIN32_FILE_ATTRIBUTE_DATA target;
			if (GetFileAttributesExW(os::win32::widenPath((base + entry.name).c_str()).c_str(),
					GetFileExInfoStandard, &target))
			{
				attributes = target.dwFileAttributes;
				size = (static_cast<u64>(target.nFileSizeHigh) << 32) | target.nFileSizeLow;
			}
		}
		entry.isDirectory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
		entry.isRegularFile = !entry.isDirectory && (attributes & FILE_ATTRIBUTE_DEVICE) == 0;
		entry.size = entry.isDirectory ? 0 : static_cast<u32>(size);
		entries.pushBack(entry);
	} while (FindNextFileW(search, &found));
	FindClose(search);
	return true;
}

namespace
{
//! A handle for queries only (no access rights), folders included.
HANDLE openForQuery(const path& name)
{
	return CreateFileW(os::win32::widenPath(name.c_str()).c_str(), 0,
		FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
		FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}
} // namespace

bool identity(const path& name, u64& device, u64& file)
{
	HANDLE handle = openForQuery(name);
	if (handle == INVALID_HANDLE_VALUE)
		return false;
	BY_HANDLE_FILE_INFORMATION info;
	const bool known = GetFileInformationByHandle(handle, &info) != 0;
	CloseHandle(handle);
	if (!known)
		return false;
	device = info.dwVolumeSerialNumber;
	file = (static_cast<u64>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
	return true;
}

path realPath(const path& name)
{
	HANDLE file = openForQuery(name);
	if (file == INVALID_HANDLE_VALUE)
		return path();
	path result;
	const DWORD length = GetFinalPathNameByHandleW(file, nullptr, 0, FILE_NAME_NORMALIZED);
	if (length > 0)
	{
		std::wstring buffer(length, L'\0');
		const DWORD got = GetFinalPathNameByHandleW(file, &buffer[0], length, FILE_NAME_NORMALIZED);
		if (got > 0 && got < length)
		{
			buffer.resize(got);
			result = fromExtendedName(os::win32::narrow(buffer.c_str()));
		}
	}
	CloseHandle(file);
	return result;
}

} // end namespace disk
} // end namespace io
} // end namespace qel
