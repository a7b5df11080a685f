// Path helpers of the file system and the free path functions, as tables of cases.
#include "ioTestHelpers.h"
#include "io/pathFunctions.h"
#include "io/SNamedPath.h"

#include <gtest/gtest.h>

using namespace qel;

namespace
{

// Googletest builds a new fixture object for each test, so no test sees mounts or state left by
// another, and the destructor gives back the one reference from createFileSystem.
struct FileSystemFixture : ::testing::Test
{
	io::IFileSystem* fs = io::createFileSystem();
	~FileSystemFixture() override { fs->drop(); }
};

} // end anonymous namespace

TEST(PathFunctions, ExtensionsAndSplitting)
{
	// The result is the 1-based place of the matching extension, 0 for none: "a.b.PK3" matches the
	// third candidate, whatever its case. The extension must match whole, so "x.objx" gives 0.
	EXPECT_EQ(1, core::extensionIndex("Model.OBJ", "obj", "", ""));
	EXPECT_EQ(3, core::extensionIndex("a.b.PK3", "zip", "tar", "pk3"));
	EXPECT_EQ(0, core::extensionIndex("objfile", "obj"));
	EXPECT_EQ(0, core::extensionIndex("x.objx", "obj"));
	EXPECT_TRUE(core::hasExtension("archive.", "zip", "pk3", ""));
	EXPECT_FALSE(core::hasExtension("archive.zip2", "zip", "pk3", ""));

	const struct { const char* in; const char* out; } strip[] = {
		{ "a/b/c.txt", "c.txt" }, { "a\\b\\c.txt", "c.txt" }, { "/root", "/root" }, { "plain", "plain" } };
	for (const auto& c : strip)
	{
		io::path p(c.in);
		EXPECT_STREQ(c.out, core::stripDirectory(p).c_str()) << c.in;
	}
	EXPECT_STREQ("a.tar", core::stripExtension("a.tar.gz").c_str());
	EXPECT_STREQ("noext", core::stripExtension("noext").c_str());

	// count is the number of separators to step back over, and the last one reached is kept:
	// "a/b/" with 2 passes the final slash and stops at the one after "a". A separator at index 0
	// is not kept, so "/x/" gives "".
	const struct { const char* in; s32 count; const char* out; } remove[] = {
		{ "a/b/", 2, "a/" }, { "a/b/c", 1, "a/b/" }, { "/x/", 2, "" }, { "nosep", 1, "" }, { "a\\b\\c", 2, "a\\" } };
	for (const auto& c : remove)
	{
		io::path p(c.in);
		EXPECT_STREQ(c.out, core::removeLastDirectories(p, c.count).c_str()) << c.in;
	}

	// The value is how many directories lie between, and -1 means that the file is not below the
	// directory, here because the prefix is compared with its case.
	EXPECT_EQ(0, core::directoryDepthDifference("textures/", "textures/a.png"));
	EXPECT_EQ(1, core::directoryDepthDifference("textures/", "textures/sub/a.png"));
	EXPECT_EQ(-1, core::directoryDepthDifference("Textures/", "textures/a.png"));
	EXPECT_EQ(0, core::directoryDepthDifference("", "top.txt"));

	io::path dir, base, ext;
	// splitPath cuts the name at its first dot, whereas stripExtension above cuts at the last:
	// "b.tar.gz" gives "b" and "tar.gz".
	core::splitPath("D\\x/b.tar.gz", &dir, &base, &ext);
	EXPECT_STREQ("D/x/", dir.c_str());
	EXPECT_STREQ("b", base.c_str());
	EXPECT_STREQ("tar.gz", ext.c_str());
	core::splitPath("NAME.TXT", &dir, &base, &ext, true);
	EXPECT_STREQ("", dir.c_str());
	EXPECT_STREQ("name", base.c_str());
	EXPECT_STREQ("txt", ext.c_str());
	core::splitPath("dir.d/noext", nullptr, &base, &ext);
	EXPECT_STREQ("noext", base.c_str());
	EXPECT_STREQ("", ext.c_str());

	EXPECT_STREQ("a/b/c.txt", io::toInternalName("A\\b/C.TXT").c_str());
	io::SNamedPath named("Dir\\File.X");
	EXPECT_STREQ("Dir\\File.X", named.getPath().c_str());
	EXPECT_STREQ("dir/file.x", named.getInternalName().c_str());
}

TEST_F(FileSystemFixture, DirectoryAndNameParts)
{
	EXPECT_STREQ(".", fs->getDirectoryPart("file.txt").c_str());
	EXPECT_STREQ("a/b", fs->getDirectoryPart("a/b\\c.txt").c_str());
	const struct { const char* in; bool keep; const char* out; } names[] = {
		{ "a/b.c/d", false, "d" }, { "x.tar.gz", false, "x.tar" }, { "dir\\file.txt", false, "file" },
		{ "dir/file.txt", true, "file.txt" }, { "plain", false, "plain" } };
	for (const auto& c : names)
		EXPECT_STREQ(c.out, fs->getNamePart(c.in, c.keep).c_str()) << c.in;
}

TEST_F(FileSystemFixture, CollapsePath)
{
	// Results end in a slash, even for a file name. An empty segment puts the root in place of
	// what came before, so "a//b" gives "root/b/", while a ".." with nothing left to remove is
	// kept.
	const struct { const char* in; const char* root; const char* out; } cases[] = {
		{ "a\\b\\..\\c", "/", "a/c/" }, { "", "/", "/" }, { "/x/../y", "/", "y/" }, { "a/b/../c", "", "a/c/" },
		{ "../x", "", "../x/" }, { "a/../../b", "", "../b/" }, { "./a/./b/", "", "a/b/" }, { "a//b", "root/", "root/b/" },
		{ "file.txt", "", "file.txt/" } };
	for (const auto& c : cases)
	{
		io::path p(c.in);
		EXPECT_STREQ(c.out, fs->collapsePath(p, c.root).c_str()) << c.in;
		// The argument itself is rewritten as well, which is why each case starts from its own
		// copy.
		EXPECT_STREQ(c.out, p.c_str());
	}
}

TEST_F(FileSystemFixture, AbsoluteAndRelativePaths)
{
	const io::path cwd = fs->getCurrentDirectory();
	EXPECT_STREQ("", fs->makeAbsolutePath("").c_str());
	EXPECT_STREQ("/a/c", fs->makeAbsolutePath("/a/./b/../c").c_str());
	EXPECT_STREQ("/a/b", fs->makeAbsolutePath("\\a\\\\b").c_str());
	EXPECT_STREQ("/", fs->makeAbsolutePath("/../..").c_str());
	EXPECT_STREQ("/folder/", fs->makeAbsolutePath("/folder/").c_str());
	EXPECT_STREQ((cwd + "/x/y.txt").c_str(), fs->makeAbsolutePath("x\\z\\..\\y.txt").c_str());

	// Directories are compared without case, so "C:/a" is shared: one ".." leaves "c", then
	// "b/file.txt" follows. Paths with no common drive come back unchanged.
	EXPECT_STREQ("../b/file.txt", fs->makeRelativePath("C:/a/b/file.txt", "c:/A/c").c_str());
	EXPECT_STREQ("C:/x/file.txt", fs->makeRelativePath("C:/x/file.txt", "D:/x").c_str());
	EXPECT_STREQ("C:/x/file.txt", fs->makeRelativePath("C:/x/file.txt", "/x").c_str());
	EXPECT_STREQ("../../m/t.png", fs->makeRelativePath("/data/m/t.png", "/data/scenes/sub/").c_str());
	EXPECT_STREQ("t", fs->makeRelativePath("/data/t", "/data").c_str());
	EXPECT_STREQ("name", fs->makeRelativePath("name", "").c_str());
}
