// The Windows side of the disk operations: drive-letter and UNC roots, identities, listings;
// and the wide XML reader's 16-bit characters.
#include "io/diskPath.h"
#include "io/IFileSystem.h"
#include "io/IXMLReader.h"
#include "device/qelServices.h"
#include "support/tempFolder.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <string>

using namespace qel;

// Checks path, identity and listing functions of the disk layer against Windows rules, then reads
// one XML document in two encodings. Fixed strings and the current directory are enough for the
// path checks. The folder checks first create sub/file.txt, because identities, listings and real
// paths need an entry on disk to find.
TEST(DiskWin32, AbsolutePathsKeepTheirRoot)
{
	// A ".." with nothing left to remove stays at the root: in the second case the first ".."
	// takes x away and the next finds only c:/. The share belongs to a UNC root, so the last case
	// still ends in //server/share/.
	const struct { const char* name; const char* absolute; } cases[] = {
		{"C:/a/./b/../c", "C:/a/c"},
		{"c:\\x\\..\\..", "c:/"},
		{"C:/a/", "C:/a/"},
		{"//server/share/a/../b", "//server/share/b"},
		{"\\\\server\\share\\..\\..", "//server/share/"},
	};
	for (const auto& c : cases)
		EXPECT_STREQ(c.absolute, io::disk::absolutePath(c.name).c_str()) << c.name;

	// "/x" is the current drive's root; a relative name goes below the current directory.
	const io::path cwd = io::disk::currentDirectory();
	ASSERT_GE(cwd.size(), 3u);
	EXPECT_EQ(':', cwd[1]);
	EXPECT_STREQ((cwd.subString(0, 2) + "/a/b").c_str(), io::disk::absolutePath("/a//b").c_str());
	EXPECT_STREQ((io::disk::absolutePath(cwd) + "/x/y").c_str(), io::disk::absolutePath("x/./y").c_str());
}

TEST(DiskWin32, IdentitiesListingsAndRealNames)
{
	test::TempFolder tree("qeldisk");
	ASSERT_FALSE(tree.Path.empty());
	ASSERT_EQ(0, ::mkdir((tree / "sub").c_str(), 0755));
	std::FILE* f = std::fopen((tree / "sub/file.txt").c_str(), "wb");
	ASSERT_NE(nullptr, f);
	std::fputs("hello", f);
	std::fclose(f);

	u64 device1 = 0, file1 = 0, device2 = 0, file2 = 0, device3 = 0, file3 = 0;
	ASSERT_TRUE(io::disk::identity((tree / "sub").c_str(), device1, file1));
	ASSERT_TRUE(io::disk::identity((tree / "sub/../sub/").c_str(), device2, file2));
	ASSERT_TRUE(io::disk::identity(tree.Path.c_str(), device3, file3));
	EXPECT_EQ(device1, device2);
	EXPECT_EQ(file1, file2);
	// The parent has to differ, or an identity that gave one constant for every path would pass
	// the two checks above.
	EXPECT_NE(file1, file3);
	EXPECT_FALSE(io::disk::identity((tree / "missing").c_str(), device1, file1));

	core::array<io::disk::SDirEntry> entries;
	ASSERT_TRUE(io::disk::listDirectory((tree / "sub").c_str(), entries));
	bool found = false;
	for (u32 i = 0; i < entries.size(); ++i)
		if (entries[i].name == "file.txt")
		{
			found = true;
			EXPECT_TRUE(entries[i].isRegularFile);
			EXPECT_FALSE(entries[i].isDirectory);
			EXPECT_EQ(5u, entries[i].size);
		}
	EXPECT_TRUE(found);
	EXPECT_TRUE(io::disk::exists((tree / "SUB/FILE.TXT").c_str()));

	const io::path real = io::disk::realPath((tree / "sub/../sub/file.txt").c_str());
	ASSERT_FALSE(real.empty());
	EXPECT_EQ(':', real[1]);
	EXPECT_EQ(-1, real.findFirst('\\'));
	// "sub/file.txt" has 12 characters, so starting at size minus 12 compares the tail, wherever
	// the temporary folder lies.
	EXPECT_TRUE(real.equalsAtIgnoreCase(io::path("sub/file.txt"), static_cast<s32>(real.size()) - 12)) << real.c_str();
}

TEST(XmlWin32, CharactersBeyondTheBasicPlaneBecomeSurrogatePairs)
{
	// The same document as UTF-16 and as UTF-32 gives the same 16-bit text.
	const std::string data = std::string(QEL_TEST_DATA) + "/io/";
	io::IFileSystem* fs = io::createFileSystem();
	std::wstring texts[2];
	const char* files[2] = {"sample.utf16le.xml", "sample.utf32le.xml"};
	for (int k = 0; k < 2; ++k)
	{
		io::IXMLReader* reader = fs->createXmlReader((data + files[k]).c_str());
		ASSERT_NE(nullptr, reader) << files[k];
		EXPECT_EQ(io::FORMAT_UTF16_LE, reader->getParserFormat());
		while (reader->readNext())
			texts[k] += std::wstring(reader->getNodeName()) + L"|" + reader->getNodeData() + L"|";
		reader->drop();
	}
	fs->drop();
	EXPECT_EQ(texts[0], texts[1]);
	// U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give 0xD83D and its lower ten,
	// 0x200, give 0xDE00.
	EXPECT_NE(std::wstring::npos, texts[1].find(L"\xD83D\xDE00"));
}
