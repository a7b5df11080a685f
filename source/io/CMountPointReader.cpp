// Folder archives: the tree below the mounted folder is listed once, sorted like a native
// listing, and each file is opened from disk under its real absolute name.
#include "io/CMountPointReader.h"
#include "io/CReadFile.h"
#include "io/diskPath.h"
#include "io/pathFunctions.h"
#include "os/qelLog.h"


namespace qel
{
namespace io
{

namespace
{

// deeper trees are not walked: their paths would outgrow every path buffer anyway
constexpr u32 MaxFolderDepth = 128;

//! Whether the canonical name lies in the canonical folder root (which ends in '/').
bool liesInside(const path& real, const path& root)
{
	if (real.empty())
		return false;
	if (real.size() + 1 == root.size())
		return root.equalsPrefix(real, real.size());
	return real.size() >= root.size() && real.equalsPrefix(root, root.size());
}

} // end anonymous namespace

CMountPointReader::CMountPointReader(const path& basePath, bool ignoreCase, bool ignorePaths, u32 maxEntries)
	: CFileList(basePath, ignoreCase, ignorePaths), MaxEntries(maxEntries)
{
	if (Path.lastChar() != '/')
		Path.append('/');
	MountDir = disk::resolveCase(Path);
	Root = disk::realPath(MountDir);
	if (!Root.empty() && Root.lastChar() != '/')
		Root.append('/');
	// id 0 stands for "the position" in a file list, so real names start at 1
	RealFileNames.pushBack(path());
	core::array<SDirId> ancestors;
	if (!Root.empty())
		buildList(MountDir, path(), ancestors);
	sort();
}

path CMountPointReader::followLink(const path& link) const
{
	// A link is followed only when its target lies inside the mounted folder; the target is then
	// named below the mounted folder, so nothing listed depends on the link staying as it was.
	const path target = disk::realPath(link);
	if (target.empty())
	{
		os::log("Skipped a link that leads nowhere", link, LOG_WARNING);
		return path();
	}
	if (!liesInside(target, Root))
	{
		os::log("Skipped a link that leads outside the mounted folder", link, LOG_WARNING);
		return path();
	}
	return target.size() < Root.size() ? MountDir : MountDir + target.subString(static_cast<s32>(Root.size()), static_cast<s32>(target.size() - Root.size()));
}

void CMountPointReader::buildList(const path& realDir, const path& prefix, core::array<SDirId>& ancestors)
{
	SDirId self;
	if (!disk::identity(realDir, self.device, self.inode))
		return;
	for (u32 i = 0; i < ancestors.size(); ++i)
	{
		if (ancestors[i].device == self.device && ancestors[i].inode == self.inode)
		{
			os::log("Skipped a folder that contains itself", realDir, LOG_WARNING);
			return;
		}
	}
	if (ancestors.size() >= MaxFolderDepth)
	{
		os::log("Skipped a folder nested too deeply", realDir, LOG_WARNING);
		return;
	}
	core::array<disk::SDirEntry> found;
	if (!disk::listDirectory(realDir, found))
		return;
	// the same order as a native listing of the folder: directories first, then by name
	CFileList listing(realDir, false, false);
	for (u32 i = 0; i < found.size(); ++i)
		listing.addEntry(found[i].name, 0, found[i].size, found[i].isDirectory, i);
	listing.sort();

	ancestors.pushBack(self);
	for (u32 i = 0; i < listing.getCount() && !Full; ++i)
	{
		const path& name = listing.getName(i);
		if (name == "." || name == "..")
			continue;
		const disk::SDirEntry& entry = found[listing.getId(i)];
		path real = realDir + name;
		if (entry.isLink)
		{
			real = followLink(real);
			if (real.empty())
				continue;
		}
		// sockets, pipes and devices are no files to read: opening a pipe would wait forever
		if (!entry.isDirectory && !entry.isRegularFile)
			continue;
		if (getCount() >= MaxEntries)
		{
			os::log("Stopped listing a mounted folder at its entry limit", MountDir, LOG_WARNING);
			Full = true;
			break;
		}
		if (entry.isDirectory)
		{
			addEntry(prefix + name + "/", 0, 0, true, 0);
			if (real.lastChar() != '/')
				real.append('/');
			buildList(real, prefix + name + "/", ancestors);
		}
		else
		{
			addEntry(prefix + name, 0, entry.size, false, RealFileNames.size());
			RealFileNames.pushBack(real);
		}
	}
	ancestors.erase(ancestors.size() - 1);
}

IReadFile* CMountPointReader::openFile(const path& name)
{
	const s32 index = find(name, false);
	return index < 0 ? nullptr : openFileAt(static_cast<u32>(index));
}

IReadFile* CMountPointReader::openFileAt(u32 index)
{
	if (index >= Files.size() || Files[index].isDirectory || Files[index].id >= RealFileNames.size())
		return nullptr;
	// The folder may have changed since it was listed: a name that now leads outside it through a
	// link is not opened.
	const path& name = RealFileNames[Files[index].id];
	if (!liesInside(disk::realPath(name), Root))
	{
		os::log("Refused a file that now lies outside the mounted folder", name, LOG_WARNING);
		return nullptr;
	}
	return makeDiskReadFile(name);
}

bool CArchiveLoaderMount::canLoadName(const path& name) const
{
	if (name.empty() || core::isPathSeparator(name.lastChar()))
		return true;
	IFileList* listing = FileSystem->createDirectoryListing();
	if (!listing)
		return false;
	const bool result = listing->find(name, true) != 0;
	listing->drop();
	return result;
}

IFileArchive* CArchiveLoaderMount::createFromName(const path& name, bool ignoreCase, bool ignorePaths)
{
	// an empty name would collapse to the root of the whole disk
	if (name.empty())
		return nullptr;
	const EListingMode mode = FileSystem->setListingMode(LISTING_NATIVE);
	const path previous = FileSystem->getCurrentDirectory();
	path folder = FileSystem->makeAbsolutePath(name);
	FileSystem->collapsePath(folder, "/");
	IFileArchive* archive = nullptr;
	if (FileSystem->changeCurrentDirectory(folder))
	{
		archive = new CMountPointReader(folder, ignoreCase, ignorePaths);
		FileSystem->changeCurrentDirectory(previous);
	}
	FileSystem->setListingMode(mode);
	return archive;
}

IArchiveLoader* createArchiveLoaderMount(IFileSystem* fileSystem)
{
	return new CArchiveLoaderMount(fileSystem);
}

} // end namespace io
} // end namespace qel
