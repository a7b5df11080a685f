// A folder mounted as an archive stays inside itself: links are followed only to targets inside
// the folder, pipes and sockets are not listed, and the listing is bounded in entries and depth.
#include "ioTestHelpers.h"
#include "io/CMountPointReader.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

using namespace qel;

namespace
{

// Mounts a real directory as an archive and checks which entries it lists, which it opens and what
// it logs about the rest. The fixture builds a game folder with one file inside and a secret
// beside it, and captures the log; each test adds links, a pipe or many entries before mounting,
// since the listing is taken at that point. Listings are compared as sets, so their order does not
// matter, and directories carry a trailing slash.
std::set<std::string> listing(const io::IFileList* list)
{
	std::set<std::string> names;
	for (u32 i = 0; i < list->getCount(); ++i)
		names.insert(std::string(list->getFullName(i).c_str()) + (list->isDirectory(i) ? "/" : ""));
	return names;
}

struct MountedFolderTest : ::testing::Test
{
	MountedFolderTest()
	{
		EXPECT_EQ(0, ::mkdir((tree / "game").c_str(), 0755));
		EXPECT_EQ(0, ::mkdir((tree / "game/data").c_str(), 0755));
		tree.file("game/data/a.txt", "inside");
		tree.file("secret.txt", "outside");
	}

	// Only name is put below the tree. The target is stored as given, and the system resolves a
	// relative one from the directory that holds the link: "data/a.txt" at game/fileLink means
	// game/data/a.txt.
	void link(const char* target, const char* name) { EXPECT_EQ(0, ::symlink(target, (tree / name).c_str())); }

	test::TempTree tree;
	test::CapturingLogger log;
};

} // end anonymous namespace

TEST_F(MountedFolderTest, LinksAreFollowedOnlyInsideTheFolder)
{
	link("/", "game/root");
	link("..", "game/parent");
	link("data", "game/sibling");
	link("data/a.txt", "game/fileLink");
	link("../secret.txt", "game/secretLink");
	// Points at its own directory, so following it would never end. It is listed as data/self/ but
	// not entered, and again as sibling/self/ when data is reached through the other link.
	link(".", "game/data/self");
	link("loop2", "game/loop1");
	link("loop1", "game/loop2");
	link("missing", "game/gone");
	// Opening a pipe for reading normally blocks until a writer appears, so a reader that tried it
	// would hang the test.
	ASSERT_EQ(0, ::mkfifo((tree / "game/pipe").c_str(), 0644));

	io::CMountPointReader folder((tree / "game").c_str(), false, false);
	EXPECT_EQ((std::set<std::string>{"data/", "data/a.txt", "data/self/", "fileLink", "sibling/", "sibling/a.txt",
				  "sibling/self/"}),
		listing(&folder));
	for (const char* name : {"root", "parent", "secretLink"})
		EXPECT_TRUE(log.contains("Skipped a link that leads outside the mounted folder: " + (tree / "game/") + name)) << name;
	for (const char* name : {"gone", "loop1", "loop2"})
		EXPECT_TRUE(log.contains("Skipped a link that leads nowhere: " + (tree / "game/") + name)) << name;
	EXPECT_TRUE(log.contains("contains itself"));

	// entries reached through links open, named below the mounted folder
	for (const char* name : {"data/a.txt", "sibling/a.txt", "fileLink"})
	{
		SCOPED_TRACE(name);
		io::IReadFile* file = folder.openFile(name);
		ASSERT_NE(nullptr, file);
		EXPECT_EQ("inside", test::readAll(file));
		EXPECT_EQ(tree / "game/data/a.txt", file->getFileName().c_str());
		file->drop();
	}
	for (const char* name : {"parent/secret.txt", "secretLink", "root/etc/passwd", "pipe"})
		EXPECT_EQ(nullptr, folder.openFile(name)) << name;
}

TEST_F(MountedFolderTest, AFileReplacedByALinkAfterMountingIsNotOpened)
{
	io::CMountPointReader folder((tree / "game").c_str(), false, false);
	ASSERT_EQ(0, std::remove((tree / "game/data/a.txt").c_str()));
	// The listing still holds data/a.txt as a plain file, so the refusal has to come from a check
	// made at opening. Two ".." lead from game/data up to the tree's root, where secret.txt lies.
	link("../../secret.txt", "game/data/a.txt");
	EXPECT_EQ(nullptr, folder.openFile("data/a.txt"));
	EXPECT_TRUE(log.contains("Refused a file that now lies outside the mounted folder"));
}

TEST_F(MountedFolderTest, ListingIsBoundedInEntriesAndDepth)
{
	for (int i = 0; i < 10; ++i)
		tree.file("game/data/f" + std::to_string(i), "x");
	// The folder offers 12 entries: data, a.txt and the ten new files.
	io::CMountPointReader few((tree / "game").c_str(), false, false, 4);
	EXPECT_EQ(4u, few.getCount());
	EXPECT_TRUE(log.contains("Stopped listing a mounted folder at its entry limit"));

	std::string deep = "game";
	for (int i = 0; i < 140; ++i)
	{
		deep += "/d";
		ASSERT_EQ(0, ::mkdir((tree / deep).c_str(), 0755));
	}
	io::CMountPointReader bounded((tree / "game").c_str(), false, false);
	EXPECT_TRUE(log.contains("Skipped a folder nested too deeply"));
	u32 deepest = 0;
	// Counts the letter d in the listed name as a measure of depth: "d/d/d" gives 3. Names are
	// relative to the mounted folder, so letters in the temporary path do not count.
	for (u32 i = 0; i < bounded.getCount(); ++i)
		deepest = std::max<u32>(deepest, static_cast<u32>(std::count(bounded.getFullName(i).c_str(),
			bounded.getFullName(i).c_str() + bounded.getFullName(i).size(), 'd')));
	EXPECT_LE(deepest, 130u);
}

TEST_F(MountedFolderTest, MountingThroughTheFileSystemOpensNothingOutside)
{
	link("/", "game/root");
	link("..", "game/parent");
	io::IFileSystem* fs = io::createFileSystem();
	io::IFileArchive* folder = nullptr;
	ASSERT_TRUE(fs->mountArchive((tree / "game").c_str(), false, false, io::ARCHIVE_FOLDER, "", &folder));
	EXPECT_EQ((std::set<std::string>{"data/", "data/a.txt"}), listing(folder->getFileList()));
	EXPECT_EQ(nullptr, folder->openFile("parent/secret.txt"));
	EXPECT_EQ(nullptr, folder->openFile("root/etc/passwd"));
	io::IReadFile* inside = folder->openFile("data/a.txt");
	ASSERT_NE(nullptr, inside);
	inside->drop();
	fs->drop();
}
