// The file list every archive reader and directory listing is built on.
#ifndef QEL_C_FILE_LIST_H_INCLUDED
#define QEL_C_FILE_LIST_H_INCLUDED

#include "io/IFileList.h"
#include "core/qelArray.h"

namespace qel
{
namespace io
{

//! One entry: directories sort first, then full names compared ignoring ASCII case.
struct SFileListEntry
{
	path name;
	path fullName;
	u32 size;
	u32 id;
	u32 offset;
	bool isDirectory;

	bool operator==(const SFileListEntry& other) const
	{
		return isDirectory == other.isDirectory && fullName.equalsIgnoreCase(other.fullName);
	}

	bool operator<(const SFileListEntry& other) const
	{
		if (isDirectory != other.isDirectory)
			return isDirectory;
		return fullName.lessIgnoreCase(other.fullName);
	}
};

//! A list of entries under a base path, with its own case and path rules for lookups.
class CFileList : public virtual IFileList
{
public:
	CFileList(const path& basePath, bool ignoreCase, bool ignorePaths);

	u32 getCount() const override { return Files.size(); }
	const path& getName(u32 index) const override;
	const path& getFullName(u32 index) const override;
	u32 getSize(u32 index) const override { return index < Files.size() ? Files[index].size : 0; }
	u32 getOffset(u32 index) const override { return index < Files.size() ? Files[index].offset : 0; }
	u32 getId(u32 index) const override { return index < Files.size() ? Files[index].id : 0; }
	bool isDirectory(u32 index) const override { return index < Files.size() && Files[index].isDirectory; }
	s32 find(const path& name, bool isDirectory = false) const override;
	const path& getPath() const override { return Path; }
	u32 addEntry(const path& fullPath, u32 offset, u32 size, bool isDirectory, u32 id = 0) override;
	void sort() override { Files.sort(); }

protected:
	//! Prepares a name as entries are stored: '/' separators, a trailing '/' marks a directory
	//! and is removed, lower case with ignoreCase, the bare name with ignorePaths.
	void makeKey(const path& text, SFileListEntry& entry) const;

	bool IgnorePaths;
	bool IgnoreCase;
	path Path;
	core::array<SFileListEntry> Files;
};

} // end namespace io
} // end namespace qel

#endif
