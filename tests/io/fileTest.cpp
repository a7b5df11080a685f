// File objects: memory files, windows onto files, disk files on a real temporary tree, and file lists.
#include "ioTestHelpers.h"
#include "io/CMemoryFile.h"
#include "io/CReadFile.h"

#include <gtest/gtest.h>
#include <cstring>
#include <sys/stat.h>

using namespace qel;

TEST(MemoryFile, ReadWriteAndSeekBounds)
{
	c8 block[10] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
	io::IReadFile* file = io::makeMemoryReadFile(block, 10, "mem");
	c8 out[16] = {};
	EXPECT_EQ(4, file->read(out, 4));
	EXPECT_EQ(3, out[3]);
	// The position just past the last byte is valid and reads nothing. One further is refused, and
	// the position stays at 10.
	EXPECT_TRUE(file->seek(10));
	EXPECT_EQ(0, file->read(out, 1));
	EXPECT_FALSE(file->seek(11));
	EXPECT_EQ(10, file->getPos());
	// From 10 this would land on -1 and is refused. The next step back lands on 7, which leaves
	// three bytes for the request of 16.
	EXPECT_FALSE(file->seek(-11, true));
	EXPECT_TRUE(file->seek(-3, true));
	EXPECT_EQ(3, file->read(out, 16));
	EXPECT_EQ(9, out[2]);
	file->drop();

	io::IWriteFile* writer = io::makeMemoryWriteFile(block, 10, "mem");
	EXPECT_TRUE(writer->seek(8));
	// Only two bytes fit after position 8. The write is cut short and returns the number stored,
	// so 'b' ends up in the last place.
	EXPECT_EQ(2, writer->write("abcd", 4));
	EXPECT_EQ('b', block[9]);
	writer->drop();
	EXPECT_EQ(nullptr, io::makeMemoryReadFile(nullptr, 10, "null"));
}

TEST(LimitReadFile, WindowIsClampedAndSharesItsFile)
{
	c8 block[200];
	for (int i = 0; i < 200; ++i)
		block[i] = static_cast<c8>(i);
	io::IReadFile* base = io::makeMemoryReadFile(block, 200, "base");
	io::IReadFile* window = io::makeLimitReadFile(base, 100, 50, "window");
	base->drop(); // the window keeps it alive
	EXPECT_EQ(50, window->getSize());
	// A window clamps where a memory file refuses: 80 becomes 50, and stepping back by 100 becomes
	// 0, both reported as success.
	EXPECT_TRUE(window->seek(80));
	EXPECT_EQ(50, window->getPos());
	EXPECT_TRUE(window->seek(-100, true));
	EXPECT_EQ(0, window->getPos());
	window->seek(40);
	c8 out[20];
	EXPECT_EQ(10, window->read(out, 20));
	// Position 40 in the window is 140 in the base, where each byte holds its own index. The cast
	// is needed because 140 does not fit a signed char.
	EXPECT_EQ(static_cast<c8>(140), out[0]);
	EXPECT_EQ(0, window->read(out, 20));
	window->drop();

	// a window that reaches past the end of its file reads what exists
	base = io::makeMemoryReadFile(block, 200, "base");
	window = io::makeLimitReadFile(base, 190, 50, "tail");
	// The window claims 50 bytes from offset 190, but the base ends at 200.
	EXPECT_EQ(10, window->read(out, 20));
	window->drop();
	EXPECT_EQ(nullptr, io::makeLimitReadFile(nullptr, 0, 10, "none"));
	// A negative start gives an empty window, whereas a null file gives no object at all.
	window = io::makeLimitReadFile(base, -5, 10, "negative");
	EXPECT_EQ(0, window->getSize());
	window->drop();
	base->drop();
}

TEST(FileList, SortFindAndRules)
{
	io::CFileList keep("base\\dir", false, false);
	EXPECT_STREQ("base/dir", keep.getPath().c_str());
	keep.addEntry("b\\Second.txt", 0, 2, false);
	keep.addEntry("a.txt", 5, 1, false, 77);
	// The closing slash marks a directory although the flag says false, and it is removed from the
	// stored name.
	keep.addEntry("zdir/", 0, 0, false);
	EXPECT_TRUE(keep.isDirectory(2));
	EXPECT_STREQ("zdir", keep.getFullName(2).c_str());
	EXPECT_EQ(77u, keep.getId(1));
	EXPECT_EQ(0u, keep.getId(0));
	EXPECT_EQ(0, keep.find("b/Second.txt")); // unsorted: linear search
	EXPECT_EQ(0, keep.find("B/SECOND.TXT")); // entry comparison ignores case
	// Sorting renumbers the entries, so indices taken earlier no longer hold. The order becomes
	// zdir, a.txt, b/Second.txt.
	keep.sort();
	EXPECT_STREQ("zdir", keep.getName(0).c_str()); // directories first
	EXPECT_STREQ("a.txt", keep.getName(1).c_str());
	EXPECT_STREQ("Second.txt", keep.getName(2).c_str());
	// Directories are found only when asked for, either by the flag or by a closing slash in the
	// name.
	EXPECT_EQ(0, keep.find("zdir", true));
	EXPECT_EQ(-1, keep.find("zdir"));
	EXPECT_EQ(0, keep.find("zdir/"));
	EXPECT_EQ(2, keep.find("b\\second.TXT"));
	// This list keeps paths, so a bare file name does not match an entry inside a directory.
	EXPECT_EQ(-1, keep.find("Second.txt"));
	EXPECT_STREQ("", keep.getName(9).c_str());
	EXPECT_EQ(0u, keep.getSize(9));

	io::CFileList flat("", true, true);
	// With both flags set, the name is stored in lower case without its directory. Searches are
	// reduced the same way, so even "other/NAME.txt" matches.
	flat.addEntry("dir/Name.TXT", 0, 3, false);
	flat.sort();
	EXPECT_STREQ("name.txt", flat.getFullName(0).c_str());
	EXPECT_EQ(0, flat.find("name.txt"));
	EXPECT_EQ(0, flat.find("other/NAME.txt"));
}

TEST(DiskFiles, RegularFilesOnlyMixedCaseAndSymlinks)
{
	test::TempTree tree;
	::mkdir((tree / "Data").c_str(), 0755);
	::mkdir((tree / "Data/Models").c_str(), 0755);
	tree.file("Data/Models/Tree.OBJ", "v 1 2 3\n");
	ASSERT_EQ(0, ::symlink((tree / "Data/Models/Tree.OBJ").c_str(), (tree / "link.obj").c_str()));
	ASSERT_EQ(0, ::symlink((tree / "Data").c_str(), (tree / "dirlink").c_str()));
	// Opening a FIFO for reading normally waits for a writer, so the file type has to be checked
	// without such an open.
	ASSERT_EQ(0, ::mkfifo((tree / "pipe").c_str(), 0644));

	io::IFileSystem* fs = io::createFileSystem();
	// Wrong case has to be resolved against the names on disk at each level, also behind a
	// symbolic link and around "." and "..".
	const char* readable[] = { "Data/Models/Tree.OBJ", "data/models/tree.obj", "DATA\\MODELS\\TREE.obj", "link.obj",
		"dirlink/models/tree.obj", "Data/./Models/../Models/Tree.OBJ" };
	for (const char* rel : readable)
	{
		io::IReadFile* file = fs->openReadFile((tree / rel).c_str());
		ASSERT_NE(nullptr, file) << rel;
		EXPECT_EQ(8, file->getSize());
		EXPECT_EQ("v 1 2 3\n", test::readAll(file));
		EXPECT_EQ(nullptr, std::strchr(file->getFileName().c_str(), '\\'));
		EXPECT_EQ('/', file->getFileName()[0]);
		file->drop();
		EXPECT_TRUE(fs->fileExists((tree / rel).c_str())) << rel;
	}
	// directories, FIFOs and missing files are refused without blocking
	const char* refused[] = { "Data", "pipe", "Data/Models/Missing.obj", "nodir/Tree.OBJ" };
	for (const char* rel : refused)
		EXPECT_EQ(nullptr, fs->openReadFile((tree / rel).c_str())) << rel;
	EXPECT_EQ(nullptr, fs->openReadFile(""));
	EXPECT_FALSE(fs->fileExists((tree / "Data/missing").c_str()));

	// the file name is the absolute path with '/' separators, also for relative names
	const io::path oldDir = fs->getCurrentDirectory();
	ASSERT_TRUE(fs->changeCurrentDirectory((tree / "data").c_str()));
	io::IReadFile* rel = fs->openReadFile("Models\\Tree.OBJ");
	ASSERT_NE(nullptr, rel);
	// The directory was entered as "data", but the reported path has the case found on disk.
	EXPECT_EQ(tree / "Data/Models/Tree.OBJ", rel->getFileName().c_str());
	rel->drop();

	// writing: truncate, then append regardless of the position
	io::IWriteFile* out = fs->openWriteFile("out.bin");
	ASSERT_NE(nullptr, out);
	EXPECT_EQ(5, out->write("hello", 5));
	out->drop();
	// The different case finds the existing out.bin instead of creating a second file. The listing
	// below, with a single file, depends on that.
	out = fs->openWriteFile("OUT.bin", true);
	EXPECT_TRUE(out->seek(0));
	EXPECT_EQ(3, out->write("abc", 3));
	out->drop();
	io::IReadFile* back = fs->openReadFile("out.bin");
	EXPECT_EQ("helloabc", test::readAll(back));
	back->drop();
	// Missing parent directories are not created for a write.
	EXPECT_EQ(nullptr, fs->openWriteFile((tree / "nodir/x/y.bin").c_str()));

	// native listing keeps the on-disk case, directories first, '.' and '..' included
	io::IFileList* list = fs->createDirectoryListing();
	EXPECT_STREQ((tree / "Data/").c_str(), list->getPath().c_str());
	ASSERT_EQ(4u, list->getCount());
	EXPECT_STREQ(".", list->getName(0).c_str());
	EXPECT_STREQ("..", list->getName(1).c_str());
	EXPECT_STREQ("Models", list->getName(2).c_str());
	EXPECT_TRUE(list->isDirectory(2));
	EXPECT_STREQ("out.bin", list->getName(3).c_str());
	// Five bytes from the first write plus three appended.
	EXPECT_EQ(8u, list->getSize(3));
	EXPECT_EQ(tree / "Data/Models", list->getFullName(2).c_str());
	list->drop();

	EXPECT_FALSE(fs->changeCurrentDirectory("no-such-dir"));
	// The failed change above leaves the directory as it was. This one returns to where the test
	// began.
	EXPECT_TRUE(fs->changeCurrentDirectory(oldDir));
	fs->drop();
}
