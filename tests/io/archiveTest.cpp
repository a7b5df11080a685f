// Mounting through registered loaders, the archive search order, the virtual current directory.
#include "ioTestHelpers.h"

#include <climits>

#include <gtest/gtest.h>

using namespace qel;

namespace
{

// Mounts small text archives through a loader of the test's own. The name a.txt exists in both
// archives and on disk with different content, so what is read tells which source answered. The
// member order matters: loader is built from fs, so fs has to be declared before it.
struct ArchiveFixture : ::testing::Test
{
	test::TempTree tree;
	io::IFileSystem* fs = io::createFileSystem();
	test::CTestArchiveLoader* loader = new test::CTestArchiveLoader(fs);

	ArchiveFixture()
	{
		fs->registerArchiveLoader(loader);
		// Gives up the reference from new. The file system keeps the loader from here on, so the
		// pointer stays usable in the tests as long as fs lives.
		loader->drop();
		// The format is a TARC line, then one name=content line for each entry. A name ending in a
		// slash, as in second.tarc, is a directory with no content.
		tree.file("first.tarc", "TARC\na.txt=from first\nonly1.txt=one\n");
		tree.file("second.tarc", "TARC\na.txt=from second\nTextures/Wall.png=wall\nTextures/sub/deep.png=deep\n"
			"Textures/sub/=\n");
		tree.file("a.txt", "from disk");
		tree.file("disk.txt", "disk only");
		// Has no TARC line, so no loader recognises its content.
		tree.file("plain.dat", "not an archive");
	}

	~ArchiveFixture() override { fs->drop(); }

	std::string contents(const char* name)
	{
		io::IReadFile* file = fs->openReadFile(name);
		if (!file)
			return "<none>";
		std::string s = test::readAll(file);
		file->drop();
		return s;
	}
};

} // end anonymous namespace

TEST_F(ArchiveFixture, EarliestMountedArchiveWinsThenDisk)
{
	// the test loader comes after the built-in ones
	const u32 last = fs->getArchiveLoaderCount() - 1;
	EXPECT_EQ(loader, fs->getArchiveLoader(last));
	// One past the last loader gives null.
	EXPECT_EQ(nullptr, fs->getArchiveLoader(last + 1));
	// Mounted with ignorePaths here but without it for second.tarc, so wall.png has to be asked
	// for with its folder further down.
	ASSERT_TRUE(fs->mountArchive((tree / "first.tarc").c_str(), true, true));
	ASSERT_TRUE(fs->mountArchive((tree / "second.tarc").c_str(), true, false));
	EXPECT_EQ(2u, fs->getArchiveCount());
	EXPECT_EQ("from first", contents("a.txt"));
	EXPECT_EQ("from first", contents("A.TXT"));
	EXPECT_EQ("wall", contents("textures\\wall.png"));
	EXPECT_TRUE(fs->fileExists("only1.txt"));
	// Moves the archive at index 1 one place towards the front, so second.tarc is now searched
	// first.
	EXPECT_TRUE(fs->moveArchive(1, -1));
	EXPECT_EQ("from second", contents("a.txt"));
	// A distance of zero moves nothing and reports false, as does an index outside the list.
	EXPECT_FALSE(fs->moveArchive(0, 0));
	EXPECT_FALSE(fs->moveArchive(5, 3));
	// The order goes back and forth from here: first in front after this move, second after the
	// INT_MIN one, first again after INT_MAX. INT_MIN has no positive counterpart in int, so such
	// a distance cannot simply be negated.
	EXPECT_TRUE(fs->moveArchive(0, 100)); // walks as far as the list reaches
	EXPECT_EQ("from first", contents("a.txt"));
	// the extreme distances stop at the ends of the list at once
	EXPECT_TRUE(fs->moveArchive(1, INT_MIN));
	EXPECT_EQ("from second", contents("a.txt"));
	EXPECT_TRUE(fs->moveArchive(0, INT_MAX));
	// An index outside the list is refused and leaves the order alone, as the next check shows.
	EXPECT_FALSE(fs->moveArchive(0xFFFFFFFFu, INT_MIN));
	EXPECT_EQ("from first", contents("a.txt"));

	// names in no archive come from disk
	const io::path cwd = fs->getCurrentDirectory();
	// disk.txt is asked for by a relative name, so the current directory has to be the tree before
	// the disk can supply it.
	ASSERT_TRUE(fs->changeCurrentDirectory(tree.root.c_str()));
	EXPECT_EQ("disk only", contents("disk.txt"));
	// A relative name is enough here, although the archive was mounted by its path under the tree.
	// The second call finds nothing left to unmount.
	EXPECT_TRUE(fs->unmountArchiveByName("first.tarc"));
	EXPECT_FALSE(fs->unmountArchiveByName("first.tarc"));
	EXPECT_EQ("from second", contents("a.txt"));
	// Index 0 is second.tarc, the last one mounted; after it the list is empty and the same call
	// fails.
	EXPECT_TRUE(fs->unmountArchiveAt(0));
	EXPECT_FALSE(fs->unmountArchiveAt(0));
	EXPECT_EQ("from disk", contents("a.txt"));
	// Puts back the directory saved above, so relative names no longer resolve inside the
	// temporary tree.
	fs->changeCurrentDirectory(cwd);
}

TEST_F(ArchiveFixture, MountingTwiceAndByKind)
{
	io::IFileArchive* archive = nullptr;
	const io::path name = (tree / "first.tarc").c_str();
	ASSERT_TRUE(fs->mountArchive(name, true, true, io::ARCHIVE_UNKNOWN, "", &archive));
	ASSERT_NE(nullptr, archive);
	EXPECT_TRUE(archive->password.empty());
	io::IFileArchive* again = nullptr;
	// Mounting the same name again adds nothing: it hands back the existing archive and replaces
	// its password.
	EXPECT_TRUE(fs->mountArchive(name, true, true, io::ARCHIVE_UNKNOWN, "secret", &again));
	EXPECT_EQ(archive, again);
	EXPECT_EQ(1u, fs->getArchiveCount());
	EXPECT_STREQ("secret", archive->password.c_str());

	// by content: a name without the extension is still recognised by its magic
	tree.file("hidden.bin", "TARC\nh.txt=hidden\n");
	EXPECT_TRUE(fs->mountArchive((tree / "hidden.bin").c_str(), true, true, io::ARCHIVE_UNKNOWN, "pw"));
	// Index 1, because the repeated mount above did not take up a place.
	EXPECT_STREQ("pw", fs->getArchive(1)->password.c_str());
	EXPECT_EQ("hidden", contents("h.txt"));

	// by kind, from an open file that the caller keeps
	io::IReadFile* file = fs->openReadFile((tree / "second.tarc").c_str());
	// The content is TARC, not PAK, yet the mount by this kind succeeds and wall.png can be read
	// below, so it is the test loader that reads it. The folder kind cannot be made from an open
	// file.
	EXPECT_TRUE(fs->mountArchiveFromFile(file, true, true, io::ARCHIVE_PAK));
	EXPECT_FALSE(fs->mountArchiveFromFile(file, true, true, io::ARCHIVE_FOLDER));
	EXPECT_EQ(3u, fs->getArchiveCount());
	file->drop();
	// Read after the caller's reference is gone. The bare name is found because this archive was
	// mounted with ignorePaths.
	EXPECT_EQ("wall", contents("wall.png"));
	EXPECT_FALSE(fs->mountArchiveFromFile(nullptr));

	EXPECT_TRUE(fs->unmountArchive(archive));
	// The pointer may already be dead after the first unmount, so it may only be compared with the
	// mounted archives, not followed.
	EXPECT_FALSE(fs->unmountArchive(archive));
	EXPECT_EQ(2u, fs->getArchiveCount());
}

TEST_F(ArchiveFixture, FailedMountsLogAndChangeNothing)
{
	// Created before the first mount so that it sees the messages of all the failures.
	test::CapturingLogger logger;
	EXPECT_FALSE(fs->mountArchive((tree / "missing.pak").c_str(), true, true, io::ARCHIVE_PAK));
	EXPECT_TRUE(logger.contains("Could not create archive for"));
	EXPECT_TRUE(logger.contains("missing.pak"));
	EXPECT_FALSE(fs->mountArchive((tree / "plain.dat").c_str()));
	EXPECT_FALSE(fs->mountZipArchive((tree / "first.tarc").c_str())); // no loader takes ZIP
	EXPECT_EQ(0u, fs->getArchiveCount());
	// One line for each of the three failed mounts, and no more.
	EXPECT_EQ(3u, logger.lines.size());

	io::IReadFile* file = fs->openReadFile((tree / "plain.dat").c_str());
	EXPECT_FALSE(fs->mountArchiveFromFile(file));
	// A mount from an open file has no path argument, so the message takes the name from the file.
	EXPECT_TRUE(logger.contains("plain.dat"));
	file->drop();
}

TEST_F(ArchiveFixture, MountedObjectsAndNestedArchives)
{
	io::IReadFile* file = fs->openReadFile((tree / "first.tarc").c_str());
	// Made by the loader directly, so the test holds the reference until the mount below takes it
	// over.
	io::IFileArchive* archive = loader->createFromFile(file, true, true);
	file->drop();
	EXPECT_TRUE(fs->mountArchiveObject(archive)); // takes over the reference
	// The same object is refused a second time, as is null, so neither adds to the count checked
	// at the end.
	EXPECT_FALSE(fs->mountArchiveObject(archive));
	EXPECT_FALSE(fs->mountArchiveObject(nullptr));

	// an archive stored inside a mounted archive can be mounted in turn
	tree.file("outer.tarc", "TARC\ninner.tarc=TARC\n");
	EXPECT_TRUE(fs->mountArchive((tree / "outer.tarc").c_str()));
	// The bare name is found inside outer.tarc, whose entry consists of the TARC line alone: a
	// valid archive with no entries.
	EXPECT_TRUE(fs->mountArchive("inner.tarc"));
	// first.tarc, outer.tarc and inner.tarc; the refused mounts did not count.
	EXPECT_EQ(3u, fs->getArchiveCount());
}

TEST_F(ArchiveFixture, VirtualDirectoryAndListing)
{
	// Without ignoreCase, so that the listing shows "Textures" with its capital.
	ASSERT_TRUE(fs->mountArchive((tree / "second.tarc").c_str(), false, false));
	// setListingMode returns the mode it replaces. The virtual mode has its own current directory,
	// which starts at the root as an empty string.
	EXPECT_EQ(io::LISTING_NATIVE, fs->setListingMode(io::LISTING_VIRTUAL));
	EXPECT_STREQ("", fs->getCurrentDirectory().c_str());
	// at the root: the top-level entries
	io::IFileList* root = fs->createDirectoryListing();
	// A vector, not a set, because the order is part of the check: the two dot entries, then
	// folders, then files.
	std::vector<std::string> names;
	for (u32 i = 0; i < root->getCount(); ++i)
		names.push_back(root->getFullName(i).c_str());
	root->drop();
	EXPECT_EQ((std::vector<std::string>{ ".", "..", "Textures", "a.txt" }), names); // Textures has no entry of its own
	// Backslashes become slashes and ".." cancels "sub", which leaves "Textures/" with its closing
	// slash.
	EXPECT_TRUE(fs->changeCurrentDirectory("Textures\\sub\\.."));
	EXPECT_STREQ("Textures/", fs->getCurrentDirectory().c_str());
	io::IFileList* list = fs->createDirectoryListing();
	ASSERT_EQ(4u, list->getCount());
	// Only what lies directly in Textures appears: deep.png is one level lower and shows up only
	// as its folder, "sub", listed once.
	const char* expected[] = { "Textures/.", "Textures/..", "Textures/sub", "Textures/Wall.png" };
	for (u32 i = 0; i < 4; ++i)
		EXPECT_STREQ(expected[i], list->getFullName(i).c_str()) << i;
	EXPECT_TRUE(list->isDirectory(2));
	EXPECT_FALSE(list->isDirectory(3));
	list->drop();
	EXPECT_EQ(io::LISTING_VIRTUAL, fs->setListingMode(io::LISTING_NATIVE));

	io::IFileList* empty = fs->createEmptyListing("base", true, false);
	EXPECT_EQ(0u, empty->getCount());
	empty->drop();
}
