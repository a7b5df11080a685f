// POSIX implementation of the file system's disk operations.
#include "io/diskPath.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

namespace qel
{
namespace io
{
namespace disk
{

// Wraps the POSIX calls for the current directory, path lookup and directory listing. The system
// may tell upper from lower case, so resolveCase maps a name onto a spelling that exists on disk.
// changeDirectory, exists and listDirectory go through it, while absolutePath only edits text, and
// identity and realPath take the name exactly as given. Failures come back as false or an empty
// path.
path currentDirectory()
{
	// Given a null buffer, getcwd allocates the result itself, which is why it is released with
	// free below.
	char* cwd = ::getcwd(nullptr, 0);
	if (!cwd)
		return path();
	path result(cwd);
	std::free(cwd);
	return result;
}

bool changeDirectory(const path& directory)
{
	if (directory.empty())
		return false;
	return ::chdir(resolveCase(directory).c_str()) == 0;
}

path absolutePath(const path& name)
{
	if (name.empty())
		return name;
	path full(name);
	full.replace('\\', '/');
	if (full[0] != '/')
	{
		const path cwd = currentDirectory();
		if (cwd.empty())
			return path();
		full = cwd + "/" + full;
	}
	// The path is rebuilt from its components, so a trailing slash has to be noted first. With no
	// components left the result is the root, "/".
	const bool trailing = full.lastChar() == '/';
	const core::array<path> kept = collapseComponents(full);
	path result;
	for (u32 i = 0; i < kept.size(); ++i)
		result.append('/').append(kept[i]);
	if (result.empty() || trailing)
		result.append('/');
	return result;
}

static bool statExists(const path& name)
{
	struct stat st;
	return ::stat(name.c_str(), &st) == 0;
}

// With only data/Map.txt on disk, DATA/map.TXT becomes data/Map.txt. Once a component has no
// match, it and the rest are kept as written, so a path to a file not yet created still gets its
// existing directories corrected.
path resolveCase(const path& name)
{
	path given(name);
	given.replace('\\', '/');
	if (given.empty() || statExists(given))
		return given;
	// Walk the components: keep each one that exists as written, else look for the first
	// entry of its directory (in sorted order) that equals it ignoring ASCII case.
	path result;
	u32 start = 0;
	if (given[0] == '/')
	{
		result = "/";
		start = 1;
	}
	bool resolving = true;
	while (start < given.size())
	{
		s32 next = given.findNext('/', start);
		const u32 end = next < 0 ? given.size() : static_cast<u32>(next);
		const path component = given.subString(start, end - start);
		if (!component.empty())
		{
			path candidate = result + component;
			if (resolving && !statExists(candidate))
			{
				path best;
				DIR* dir = ::opendir(result.empty() ? "." : result.c_str());
				if (dir)
				{
					while (dirent* e = ::readdir(dir))
					{
						const path entry(e->d_name);
						if (entry.equalsIgnoreCase(component) && entry.size() == component.size() &&
							(best.empty() || entry < best))
							best = entry;
					}
					::closedir(dir);
				}
				if (best.empty())
					resolving = false;
				else
					candidate = result + best;
			}
			result = candidate;
		}
		if (next < 0)
			break;
		result.append('/');
		start = end + 1;
	}
	return result;
}

bool exists(const path& name)
{
	return !name.empty() && statExists(resolveCase(name));
}

bool listDirectory(const path& directory, core::array<SDirEntry>& entries)
{
	const path resolved = resolveCase(directory);
	DIR* dir = ::opendir(resolved.c_str());
	if (!dir)
		return false;
	path base(resolved);
	if (base.lastChar() != '/')
		base.append('/');
	while (dirent* e = ::readdir(dir))
	{
		SDirEntry entry;
		entry.name = e->d_name;
		entry.isDirectory = false;
		entry.isRegularFile = false;
		entry.size = 0;
		struct stat st;
		// lstat looks at the link itself. A dangling link then fails the stat below and is listed
		// as neither directory nor regular file, with size 0.
		entry.isLink = ::lstat((base + entry.name).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
		// stat follows symbolic links, so a link to a directory lists as a directory
		if (::stat((base + entry.name).c_str(), &st) == 0)
		{
			entry.isDirectory = S_ISDIR(st.st_mode);
			entry.isRegularFile = S_ISREG(st.st_mode);
			entry.size = entry.isDirectory ? 0 : static_cast<u32>(st.st_size);
		}
		entries.pushBack(entry);
	}
	::closedir(dir);
	return true;
}

// Device and inode number together identify a file, so two names that give the same pair reach the
// same one.
bool identity(const path& name, u64& device, u64& file)
{
	struct stat st;
	if (::stat(name.c_str(), &st) != 0)
		return false;
	device = static_cast<u64>(st.st_dev);
	file = static_cast<u64>(st.st_ino);
	return true;
}

path realPath(const path& name)
{
	char* real = ::realpath(name.c_str(), nullptr);
	if (!real)
		return path();
	path result(real);
	std::free(real);
	return result;
}

} // end namespace disk
} // end namespace io
} // end namespace qel
