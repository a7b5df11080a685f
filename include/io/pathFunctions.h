// Small functions on file names that loaders use to test extensions and split names.
#ifndef QEL_PATH_FUNCTIONS_H_INCLUDED
#define QEL_PATH_FUNCTIONS_H_INCLUDED

#include "core/qelString.h"

namespace qel
{
namespace core
{

//! Whether c separates path components ('/' or '\').
inline bool isPathSeparator(fschar_t c)
{
	return c == '/' || c == '\\';
}

//! 1, 2 or 3 for the first of e1, e2, e3 equal to name's extension ignoring ASCII case, else 0.
/** An empty extension matches only a name ending in '.'. */
inline s32 extensionIndex(const io::path& name, const io::path& e1, const io::path& e2 = "",
	const io::path& e3 = "")
{
	const s32 dot = name.findLast('.');
	if (dot < 0)
		return 0;
	const io::path ext(name.c_str() + dot + 1);
	if (ext.equalsIgnoreCase(e1))
		return 1;
	if (ext.equalsIgnoreCase(e2))
		return 2;
	if (ext.equalsIgnoreCase(e3))
		return 3;
	return 0;
}

//! Whether name ends in one of the extensions (given without the dot).
inline bool hasExtension(const io::path& name, const io::path& e1, const io::path& e2 = "",
	const io::path& e3 = "")
{
	return extensionIndex(name, e1, e2, e3) > 0;
}

//! Index of the last '/' or '\', or -1.
inline s32 lastSeparator(const io::path& name)
{
	return name.findLastChar("/\\", 2);
}

//! Keeps only what follows the last separator (a separator at position 0 alone is kept).
inline io::path& stripDirectory(io::path& name)
{
	const s32 sep = lastSeparator(name);
	if (sep > 0)
		name = name.subString(sep + 1, name.size() - sep - 1);
	return name;
}

//! Everything before the last '.', or the whole name without one.
inline io::path stripExtension(const io::path& name)
{
	const s32 dot = name.findLast('.');
	return dot < 0 ? name : name.subString(0, dot);
}

//! Cuts name after the separator that the count-th separator from the end is; empty when none.
inline io::path& removeLastDirectories(io::path& name, s32 count = 1)
{
	s32 i = static_cast<s32>(name.size());
	while (--i >= 0)
	{
		if (isPathSeparator(name[i]) && --count <= 0)
			break;
	}
	if (i > 0)
		name = name.subString(0, i + 1);
	else
		name = "";
	return name;
}

//! '/' count of file minus that of dir, or -1 when dir is not empty and not a prefix of file.
inline s32 directoryDepthDifference(const io::path& dir, const io::path& file)
{
	if (!dir.empty() && !file.equalsPrefix(dir, dir.size()))
		return -1;
	s32 depth = 0;
	for (u32 i = 0; i < file.size(); ++i)
		depth += file[i] == '/';
	for (u32 i = 0; i < dir.size(); ++i)
		depth -= dir[i] == '/';
	return depth;
}

//! Splits name into directory (with '/'), base and extension (everything after the first '.'
//! of the last component); any output may be null.
inline void splitPath(const io::path& name, io::path* dir, io::path* base = 0, io::path* ext = 0,
	bool makeLower = false)
{
	s32 dot = static_cast<s32>(name.size());
	s32 i = dot;
	if (ext)
		*ext = "";
	while (--i >= 0)
	{
		if (name[i] == '.')
		{
			dot = i;
			if (ext)
				*ext = name.subString(i + 1, name.size() - i - 1, makeLower);
		}
		else if (isPathSeparator(name[i]))
			break;
	}
	if (base)
		*base = name.subString(i + 1, dot - i - 1, makeLower);
	if (dir)
	{
		*dir = i >= 0 ? name.subString(0, i + 1, makeLower) : io::path();
		dir->replace('\\', '/');
	}
}

} // end namespace core
} // end namespace qel

#endif
