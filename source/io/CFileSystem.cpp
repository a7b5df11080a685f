// The file system: archive search order, mounting through loaders, current directories, path
// operations, listings and the factories of file objects and XML readers and writers.
#include "io/CFileSystem.h"
#include "io/CAttributes.h"
#include "io/CFileList.h"
#include "io/CMemoryFile.h"
#include "io/CMountPointReader.h"
#include "io/CNPKReader.h"
#include "io/CPakReader.h"
#include "io/CReadFile.h"
#include "io/CTarReader.h"
#include "io/CWADReader.h"
#include "io/CXMLReader.h"
#include "io/CXMLWriter.h"
#include "io/CZipReader.h"
#include "io/diskPath.h"
#include "io/pathFunctions.h"
#include "os/qelLog.h"
#include <set>
#include <string>

namespace qel
{
namespace io
{

namespace
{

// Answers requests for files by asking the mounted archives in list order and then the disk, and
// keeps the loaders that turn files and folders into archives. Mounting first looks for an archive
// already listed under the same absolute name, then tries the loaders from newest to oldest and
// appends the result to the archive list. The listing mode picks one of two current directories,
// the disk's own or a virtual one inside the archives, and listings follow that choice. Both lists
// hold one reference per entry, given back on unmounting or in the destructor.
class CFileSystem : public IFileSystem
{
public:
	CFileSystem()
		: FileSystemType(LISTING_NATIVE)
	{
		// Called for its side effect: it fills the native slot of WorkingDirectory. The virtual
		// slot stays empty, which stands for the virtual root.
		getCurrentDirectory();
		// built-in loaders; asked from the last registered to the first
		IArchiveLoader* (*const builtIn[])(IFileSystem*) = { createArchiveLoaderPAK, createArchiveLoaderNPK,
			createArchiveLoaderTAR, createArchiveLoaderWAD, createArchiveLoaderMount, createArchiveLoaderZIP };
		// The reference that comes with creation passes to the list, so there is no grab here as
		// there is in registerArchiveLoader. The folder loader keeps a bare pointer to this
		// object, which avoids a reference cycle.
		for (auto create : builtIn)
			ArchiveLoader.pushBack(create(this));
	}

	~CFileSystem() override
	{
		// The arrays hold plain pointers, so the references have to be given back by hand.
		for (u32 i = 0; i < FileArchives.size(); ++i)
			FileArchives[i]->drop();
		for (u32 i = 0; i < ArchiveLoader.size(); ++i)
			ArchiveLoader[i]->drop();
	}

	// --- file objects -----------------------------------------------------------------------

	IReadFile* openReadFile(const path& name) override
	{
		if (name.empty())
			return nullptr;
		// The first archive that can open the name wins: with the same name in archives 0 and 2,
		// the copy in 0 is returned. moveArchive changes this priority.
		for (u32 i = 0; i < FileArchives.size(); ++i)
		{
			if (IReadFile* file = FileArchives[i]->openFile(name))
				return file;
		}
		// Reached when no mounted archive opened the name, so a disk file is hidden by an archive
		// entry of the same name.
		return makeDiskReadFile(makeAbsolutePath(name));
	}

	IReadFile* openMemoryReadFile(const void* memory, long length, const path& name,
		bool deleteWhenDropped) override
	{
		return makeMemoryReadFile(memory, length, name, deleteWhenDropped);
	}

	IReadFile* openLimitedReadFile(const path& name, IReadFile* file, long start, long length) override
	{
		return makeLimitReadFile(file, start, length, name);
	}

	IWriteFile* openMemoryWriteFile(void* memory, long length, const path& name, bool deleteWhenDropped) override
	{
		return makeMemoryWriteFile(memory, length, name, deleteWhenDropped);
	}

	// Writes go straight to disk without asking the archives. If a mounted archive holds the same
	// name, openReadFile still returns the archive's copy afterwards.
	IWriteFile* openWriteFile(const path& name, bool append) override
	{
		return makeDiskWriteFile(name, append);
	}

	// --- mounting ---------------------------------------------------------------------------

	bool mountArchive(const path& name, bool ignoreCase, bool ignorePaths, EArchiveType type,
		const core::stringc& password, IFileArchive** retArchive) override
	{
		// A repeated mount succeeds without creating a second archive. The case, path and type
		// arguments are then ignored, and the existing archive keeps its settings apart from the
		// password.
		if (findMounted(name, password, retArchive))
			return true;
		IFileArchive* archive = nullptr;
		// A folder cannot be read as a file, so ARCHIVE_FOLDER has to go through the loaders that
		// create from a name.
		if (type == ARCHIVE_UNKNOWN || type == ARCHIVE_FOLDER)
		{
			// A loader that accepts the name but returns null does not end the search; the next
			// older one is asked.
			for (s32 i = lastLoader(); !archive && i >= 0; --i)
			{
				if (ArchiveLoader[i]->canLoadName(name))
					archive = ArchiveLoader[i]->createFromName(name, ignoreCase, ignorePaths);
			}
			if (!archive)
			{
				// No loader managed by name, so the contents decide. Opening through openReadFile
				// also lets an archive stored inside a mounted archive be mounted.
				if (IReadFile* file = openReadFile(name))
				{
					archive = createByContent(file, ignoreCase, ignorePaths);
					file->drop();
				}
			}
		}
		else
		{
			IReadFile* file = nullptr;
			for (s32 i = lastLoader(); !archive && i >= 0; --i)
			{
				if (!ArchiveLoader[i]->canLoadType(type))
					continue;
				// The file is opened once, when the first loader for the type turns up, and shared
				// by later ones. If it cannot be opened, no other loader could use it either, so
				// the search stops.
				if (!file && !(file = openReadFile(name)))
					break;
				archive = tryLoader(ArchiveLoader[i], file, ignoreCase, ignorePaths);
			}
			// Still null when no loader handles the type or when the open failed.
			if (file)
				file->drop();
		}
		return addArchive(archive, name, password, retArchive);
	}

	bool mountArchiveFromFile(IReadFile* file, bool ignoreCase, bool ignorePaths, EArchiveType type,
		const core::stringc& password, IFileArchive** retArchive) override
	{
		// Folders are refused because the folder loader creates nothing from an open file.
		if (!file || type == ARCHIVE_FOLDER)
			return false;
		if (findMounted(file->getFileName(), password, retArchive))
			return true;
		IFileArchive* archive = nullptr;
		if (type == ARCHIVE_UNKNOWN)
		{
			for (s32 i = lastLoader(); !archive && i >= 0; --i)
			{
				if (ArchiveLoader[i]->canLoadName(file->getFileName()))
					archive = ArchiveLoader[i]->createFromFile(file, ignoreCase, ignorePaths);
			}
			if (!archive)
				archive = createByContent(file, ignoreCase, ignorePaths);
		}
		else
		{
			for (s32 i = lastLoader(); !archive && i >= 0; --i)
			{
				if (ArchiveLoader[i]->canLoadType(type))
					archive = tryLoader(ArchiveLoader[i], file, ignoreCase, ignorePaths);
			}
		}
		// The file is not dropped on any path through this method, so the caller's reference stays
		// the caller's.
		return addArchive(archive, file->getFileName(), password, retArchive);
	}

	bool mountArchiveObject(IFileArchive* archive) override
	{
		// A second entry for the same object would be dropped twice for one reference, so
		// duplicates are refused.
		if (!archive || FileArchives.linearSearch(archive) >= 0)
			return false;
		// Stored without a grab although unmounting drops it, so on success the caller's reference
		// passes to the list. On false the caller still owns it.
		FileArchives.pushBack(archive);
		return true;
	}

	u32 getArchiveCount() const override
	{
		return FileArchives.size();
	}

	bool unmountArchiveAt(u32 index) override
	{
		if (index >= FileArchives.size())
			return false;
		// Drop before erase, while the slot still holds the pointer. Erasing moves later archives
		// down one index, and a pointer obtained from getArchive may be dead after this.
		FileArchives[index]->drop();
		FileArchives.erase(index);
		return true;
	}

	bool unmountArchiveByName(const path& name) override
	{
		const path absolute = makeAbsolutePath(name);
		for (u32 i = 0; i < FileArchives.size(); ++i)
		{
			// Returning at the first match also keeps the loop from running on with indices that
			// the erase has shifted.
			if (absolute == FileArchives[i]->getFileList()->getPath())
				return unmountArchiveAt(i);
		}
		return false;
	}

	bool unmountArchive(const IFileArchive* archive) override
	{
		for (u32 i = 0; i < FileArchives.size(); ++i)
		{
			if (FileArchives[i] == archive)
				return unmountArchiveAt(i);
		}
		return false;
	}

	// Moves an archive by swapping neighbours, so the ones it passes keep their order. Index 3
	// with relative -2 swaps 3 with 2, then 2 with 1, and the archive ends at 1. Returns whether
	// at least one swap took place.
	bool moveArchive(u32 index, s32 relative) override
	{
		bool moved = false;
		const s32 dir = relative < 0 ? -1 : 1;
		const s32 last = static_cast<s32>(FileArchives.size()) - 1;
		// Steps below the first place move nothing, so the walk stops there: a hostile distance
		// such as INT_MIN must not spin through two billion empty steps.
		const s64 wanted = static_cast<s64>(index) + relative;
		const s64 target = wanted < 0 ? 0 : wanted;
		for (s64 s = index; s != target; s += dir)
		{
			const s64 t = s + dir;
			if (t < 0 || t > last || s < 0 || s > last)
			{
				// steps outside the list move nothing; skip straight to where they end
				if (dir < 0 && s > last + 1)
					s = (target > last ? target : last) + 1;
				else if (dir > 0 && s >= last)
					break;
				// The loop step still runs after this. With three archives, index 10 and relative
				// -9, s is set to 3, steps to 2, and the walk goes on from the last archive to
				// target 1.
				continue;
			}
			IFileArchive* swap = FileArchives[static_cast<u32>(s)];
			FileArchives[static_cast<u32>(s)] = FileArchives[static_cast<u32>(t)];
			FileArchives[static_cast<u32>(t)] = swap;
			moved = true;
		}
		return moved;
	}

	// The pointer is lent without a grab; a caller that keeps it beyond an unmount needs its own
	// reference.
	IFileArchive* getArchive(u32 index) override
	{
		return index < FileArchives.size() ? FileArchives[index] : nullptr;
	}

	void registerArchiveLoader(IArchiveLoader* loader) override
	{
		if (!loader)
			return;
		// The destructor drops each loader, so the list needs its own reference. Being last in the
		// list, a new loader is asked before the built-in ones.
		loader->grab();
		ArchiveLoader.pushBack(loader);
	}

	u32 getArchiveLoaderCount() const override
	{
		return ArchiveLoader.size();
	}

	IArchiveLoader* getArchiveLoader(u32 index) const override
	{
		return index < ArchiveLoader.size() ? ArchiveLoader[index] : nullptr;
	}

	bool mountZipArchive(const path& name, bool ignoreCase, bool ignorePaths) override
	{
		return mountArchive(name, ignoreCase, ignorePaths, ARCHIVE_ZIP, "", nullptr);
	}

	bool mountFolder(const path& name, bool ignoreCase, bool ignorePaths) override
	{
		return mountArchive(name, ignoreCase, ignorePaths, ARCHIVE_FOLDER, "", nullptr);
	}

	bool mountPakArchive(const path& name, bool ignoreCase, bool ignorePaths) override
	{
		return mountArchive(name, ignoreCase, ignorePaths, ARCHIVE_PAK, "", nullptr);
	}

	// --- current directory and paths -------------------------------------------------------

	const path& getCurrentDirectory() const override
	{
		// The native directory belongs to the whole process and can change outside this class, so
		// it is read again on each call. The result refers to the stored member, so copy it before
		// changing directory, as CArchiveLoaderMount::createFromName does.
		if (FileSystemType == LISTING_NATIVE)
			WorkingDirectory[LISTING_NATIVE] = disk::currentDirectory();
		return WorkingDirectory[FileSystemType];
	}

	bool changeCurrentDirectory(const path& directory) override
	{
		if (FileSystemType == LISTING_VIRTUAL)
		{
			// The virtual directory is not checked against the archives, so this branch succeeds
			// for any name. For example "maps\e1/../e2" is stored as "maps/e2/".
			WorkingDirectory[LISTING_VIRTUAL] = directory;
			collapsePath(WorkingDirectory[LISTING_VIRTUAL], "");
			return true;
		}
		WorkingDirectory[LISTING_NATIVE] = directory;
		return disk::changeDirectory(directory);
	}

	// Resolves against the disk in both listing modes; the virtual directory plays no part.
	path makeAbsolutePath(const path& name) const override
	{
		return disk::absolutePath(name);
	}

	path getDirectoryPart(const path& name) const override
	{
		const s32 sep = core::lastSeparator(name);
		return sep < 0 ? path(".") : name.subString(0, sep);
	}

	path getNamePart(const path& name, bool keepExtension) const override
	{
		const s32 size = static_cast<s32>(name.size());
		const s32 sep = core::lastSeparator(name);
		s32 ext = 0;
		if (!keepExtension)
		{
			const s32 dot = name.findLast('.');
			// A dot before the last separator belongs to a folder, so "dir.v2/file" has no
			// extension to cut.
			if (dot >= 0 && dot > sep)
				ext = size - dot;
		}
		// For "a/b.txt" without its extension, size is 7, sep 1 and ext 4, which leaves one
		// character from position 2: "b".
		if (sep >= 0)
			return name.subString(sep + 1, size - sep - 1 - ext);
		if (ext > 0)
			return name.subString(0, size - ext);
		return name;
	}

	path& collapsePath(path& directory, const path& root) const override
	{
		path dir(directory);
		dir.replace('\\', '/');
		// The loop relies on this final slash: without it findNext would return -1 for the last
		// component and start would fall back to 0. It also turns an empty path into "/", which
		// then becomes root.
		if (dir.lastChar() != '/')
			dir.append('/');
		path result;
		bool lastWasRealDir = false;
		u32 start = 0;
		while (start < dir.size())
		{
			const u32 end = static_cast<u32>(dir.findNext('/', start)) + 1;
			const path component = dir.subString(start, end - start);
			if (component == "../")
			{
				if (lastWasRealDir)
				{
					// The result ends in '/', so removing one folder means passing two separators:
					// "a/b/" becomes "a/".
					core::removeLastDirectories(result, 2);
					lastWasRealDir = !result.empty();
				}
				else
				{
					result.append(component);
					lastWasRealDir = false;
				}
			}
			else if (component == "/")
				result = root;
			else if (component != "./")
			{
				result.append(component);
				lastWasRealDir = true;
			}
			start = end;
		}
		directory = result;
		return directory;
	}

	path makeRelativePath(const path& name, const path& directory) const override
	{
		if (name.empty() || directory.empty())
			return name;
		// drive letters exist only in the names as given: absolute paths here never have one
		core::array<path> givenName, givenDir;
		name.split(givenName, "/\\", 2);
		directory.split(givenDir, "/\\", 2);
		// No relative path leads from one drive to another, so the name is returned as given.
		if (driveOf(givenName) != driveOf(givenDir))
			return name;
		path fileDir, base, ext;
		core::splitPath(makeAbsolutePath(name), &fileDir, &base, &ext);
		const path dirAbsolute = makeAbsolutePath(directory);
		core::array<path> fileParts, dirParts;
		fileDir.split(fileParts, "/\\", 2);
		dirAbsolute.split(dirParts, "/\\", 2);
		// Counts the leading folders both paths share. For "/m/a/x.txt" seen from "/m/b/c" that is
		// 1, so two "../" leave c and b, then "a/" and the file name follow: "../../a/x.txt".
		u32 same = 0;
		while (same < fileParts.size() && same < dirParts.size() &&
			fileParts[same].equalsIgnoreCase(dirParts[same]))
			++same;
		path result;
		for (u32 i = same; i < dirParts.size(); ++i)
			result.append("../");
		for (u32 i = same; i < fileParts.size(); ++i)
			result.append(fileParts[i]).append('/');
		result.append(base);
		if (!ext.empty())
			result.append('.').append(ext);
		return result;
	}

	// --- listings ----------------------------------------------------------------------------

	IFileList* createDirectoryListing() override
	{
		path dir = getCurrentDirectory();
		dir.replace('\\', '/');
		// The virtual root is the empty directory: archive names there have no leading '/'.
		if (dir.lastChar() != '/' && !(FileSystemType == LISTING_VIRTUAL && dir.empty()))
			dir.append('/');
		// native names keep their on-disk case so that every listed name opens again
		CFileList* list = new CFileList(dir, false, false);
		if (FileSystemType == LISTING_NATIVE)
		{
			core::array<disk::SDirEntry> entries;
			disk::listDirectory(dir, entries);
			for (u32 i = 0; i < entries.size(); ++i)
				list->addEntry(dir + entries[i].name, 0, entries[i].size, entries[i].isDirectory, 0);
		}
		else
		{
			list->addEntry(dir + ".", 0, 0, true, 0);
			list->addEntry(dir + "..", 0, 0, true, 0);
			// Each archive entry below dir gives the child of dir it lies in: the entry itself or
			// the folder that holds it (folders need no entry of their own). Each child once.
			std::set<std::string> seen;
			for (u32 i = 0; i < FileArchives.size(); ++i)
			{
				const IFileList* files = FileArchives[i]->getFileList();
				for (u32 j = 0; j < files->getCount(); ++j)
				{
					path name = files->getFullName(j);
					const s32 depth = core::directoryDepthDifference(dir, name);
					// Skips entries outside dir, and dir itself, whose name is no longer than dir.
					if (depth < 0 || name.size() <= dir.size())
						continue;
					// The search starts just past dir. With dir "maps/", the entry "maps/e1/a.bsp"
					// has its next slash at 7 and is cut to the folder "maps/e1"; "maps/x.txt" has
					// none and is listed as itself.
					const s32 slash = name.findNext('/', dir.size());
					const bool folder = slash >= 0 || files->isDirectory(j);
					if (slash >= 0)
						name = name.subString(0, (u32)slash);
					// Archives are walked in search order, so for a name held by several the
					// offset and size come from the first one, the one openReadFile asks first.
					if (!seen.insert(name.c_str()).second)
						continue;
					if (slash >= 0)
						list->addEntry(name, 0, 0, true, 0);
					else
						list->addEntry(name, files->getOffset(j), files->getSize(j), folder, 0);
				}
			}
		}
		list->sort();
		return list;
	}

	IFileList* createEmptyListing(const path& basePath, bool ignoreCase, bool ignorePaths) override
	{
		return new CFileList(basePath, ignoreCase, ignorePaths);
	}

	EListingMode setListingMode(EListingMode mode) override
	{
		const EListingMode previous = FileSystemType;
		// Any value other than LISTING_VIRTUAL becomes native, so the mode stays a valid index
		// into WorkingDirectory. The previous mode is returned so that callers can switch briefly
		// and restore it.
		FileSystemType = mode == LISTING_VIRTUAL ? LISTING_VIRTUAL : LISTING_NATIVE;
		return previous;
	}

	bool fileExists(const path& name) const override
	{
		for (u32 i = 0; i < FileArchives.size(); ++i)
		{
			if (FileArchives[i]->getFileList()->find(name) != -1)
				return true;
		}
		return disk::exists(name);
	}

	// --- XML and attributes -------------------------------------------------------------------

	IXMLReader* createXmlReader(const path& name) override
	{
		return withFile(name, [](IReadFile* file) { return createIXMLReader(file); });
	}

	IXMLReader* createXmlReaderForFile(IReadFile* file) override
	{
		return file ? createIXMLReader(file) : nullptr;
	}

	IXMLReaderUTF8* createXmlReaderUtf8(const path& name) override
	{
		return withFile(name, [](IReadFile* file) { return createIXMLReaderUTF8(file); });
	}

	IXMLReaderUTF8* createXmlReaderUtf8ForFile(IReadFile* file) override
	{
		return file ? createIXMLReaderUTF8(file) : nullptr;
	}

	IXMLWriter* createXmlWriter(const path& name) override
	{
		IWriteFile* file = openWriteFile(name, false);
		if (!file)
			return nullptr;
		IXMLWriter* writer = createXMLWriter(file);
		// Gives back the reference from openWriteFile, also when no writer was created. From here
		// the file lives as long as the writer's hold on it.
		file->drop();
		return writer;
	}

	IXMLWriter* createXmlWriterForFile(IWriteFile* file) override
	{
		return createXMLWriter(file);
	}

	IAttributes* createAttributes(video::IVideoDriver* driver) override
	{
		// The io:: is needed: inside the class the bare name finds this method, which would call
		// itself without end.
		return io::createAttributes(driver);
	}

private:
	s32 lastLoader() const
	{
		// Signed on purpose: an empty list gives -1, and the downward loops then do not run.
		return static_cast<s32>(ArchiveLoader.size()) - 1;
	}

	//! Opens a file, hands it to make, and drops it again (the result keeps its own reference).
	template <class Make>
	auto withFile(const path& name, Make make) -> decltype(make(nullptr))
	{
		IReadFile* file = openReadFile(name);
		if (!file)
			return nullptr;
		auto result = make(file);
		file->drop();
		return result;
	}

	//! Asks one loader whether it recognises the file's contents and, if so, creates the archive.
	static IFileArchive* tryLoader(IArchiveLoader* loader, IReadFile* file, bool ignoreCase, bool ignorePaths)
	{
		file->seek(0);
		if (!loader->canLoadFile(file))
			return nullptr;
		// Checking the contents may have moved the position, and a reader such as CNPKReader scans
		// its header from wherever the file stands. The first seek does the same for what an
		// earlier loader read.
		file->seek(0);
		return loader->createFromFile(file, ignoreCase, ignorePaths);
	}

	IFileArchive* createByContent(IReadFile* file, bool ignoreCase, bool ignorePaths)
	{
		IFileArchive* archive = nullptr;
		for (s32 i = lastLoader(); !archive && i >= 0; --i)
			archive = tryLoader(ArchiveLoader[i], file, ignoreCase, ignorePaths);
		return archive;
	}

	//! The already-mounted test: an archive whose list path is name made absolute (or that
	//! with a trailing '/') counts as mounted; a non-empty password replaces its own.
	bool findMounted(const path& name, const core::stringc& password, IFileArchive** retArchive)
	{
		const path absolute = makeAbsolutePath(name);
		// CMountPointReader ends its list path with '/', so a folder asked for as "/data" is found
		// under "/data/".
		const path withSlash = absolute + "/";
		for (u32 i = 0; i < FileArchives.size(); ++i)
		{
			const path& listPath = FileArchives[i]->getFileList()->getPath();
			if (absolute == listPath || withSlash == listPath)
			{
				if (!password.empty())
					FileArchives[i]->password = password;
				// The archive is lent without a grab. When nothing matches, retArchive is left
				// untouched.
				if (retArchive)
					*retArchive = FileArchives[i];
				return true;
			}
		}
		return false;
	}

	bool addArchive(IFileArchive* archive, const path& name, const core::stringc& password,
		IFileArchive** retArchive)
	{
		if (!archive)
		{
			os::log("Could not create archive for", name, LOG_ERROR);
			return false;
		}
		// The creation reference passes to the list. New archives go to the end, so those mounted
		// earlier are searched first unless moveArchive changes that.
		FileArchives.pushBack(archive);
		if (!password.empty())
			archive->password = password;
		if (retArchive)
			*retArchive = archive;
		return true;
	}

	//! Lower-cased drive letter of "x:" as the first component, or 0.
	static c8 driveOf(const core::array<path>& parts)
	{
		// The size test comes before the index, so short or empty first parts give 0. Two paths
		// without a drive therefore compare as equal in makeRelativePath.
		if (parts.empty() || parts[0].size() < 2 || parts[0][1] != ':')
			return 0;
		return core::asciiLower(parts[0][0]);
	}

	EListingMode FileSystemType;
	// One directory per listing mode, indexed by FileSystemType; mutable because the const getter
	// refreshes the native one.
	mutable path WorkingDirectory[2];
	// Asked from the back, unlike FileArchives, which is searched from the front.
	core::array<IArchiveLoader*> ArchiveLoader;
	core::array<IFileArchive*> FileArchives;
};

} // end anonymous namespace

// The class sits in an anonymous namespace, so other files get a file system through this function
// and see just the interface.
IFileSystem* createFileSystem()
{
	return new CFileSystem();
}

} // end namespace io
} // end namespace qel
