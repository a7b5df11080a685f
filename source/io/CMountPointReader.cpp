// Folder archives: the tree below the mounted folder is listed once, sorted like a native
// listing, and each file is opened from disk under its real absolute name.
#include "io/CMountPointReader.h"
#include "io/CReadFile.h"
#include "io/diskPath.h"
#include "io/pathFunctions.h"
#include "os/qelLog.h"

#include <sys/stat.h>

namespace qel
{
namespace io
{

namespace
{

// deeper trees are not walked: their paths would outgrow every path buffer anyway
constexpr u32 MaxFolderDepth = 128;

} // end anonymous namespace

CMountPointReader::CMountPointReader(const path& basePath, bool ignoreCase, bool ignorePaths)
	: CFileList(basePath, ignoreCase, ignorePaths)
{
	if (Path.lastChar() != '/')
		Path.append('/');
	core::array<SDirId> ancestors;
	buildList(disk::resolveCase(Path), path(), ancestors);
	sort();
}

void CMountPointReader::buildList(const path& realDir, const path& prefix, core::array<SDirId>& ancestors)
{
	struct stat st;
	if (::stat(realDir.c_str(), &st) != 0)
		return;
	const SDirId self = { static_cast<u64>(st.st_dev), static_cast<u64>(st.st_ino) };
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
		listing.addEntry(found[i].name, 0, found[i].size, found[i].isDirectory, 0);
	listing.sort();

	ancestors.pushBack(self);
	for (u32 i = 0; i < listing.getCount(); ++i)
	{
		const path& name = listing.getName(i);
		const path real = realDir + name;
		if (listing.isDirectory(i))
		{
			RealFileNames.pushBack(real);
			if (name == "." || name == "..")
				continue;
			addEntry(prefix + name + "/", 0, 0, true, 0);
			buildList(real + "/", prefix + name + "/", ancestors);
		}
		else
		{
			addEntry(prefix + name, 0, listing.getSize(i), false, RealFileNames.size());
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
	if (index >= Files.size() || Files[index].id >= RealFileNames.size())
		return nullptr;
	return makeDiskReadFile(RealFileNames[Files[index].id]);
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
