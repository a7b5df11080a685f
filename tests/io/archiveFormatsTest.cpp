// The PAK, NPK, TAR, WAD and folder archives: fixtures made by tar and by a struct script,
// listings and name rules, content detection, layouts built byte by byte, and damaged archives.
#include "ioTestHelpers.h"
#include "io/CNPKReader.h"
#include "io/CPakReader.h"
#include "io/CTarReader.h"
#include "io/CWADReader.h"

#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/stat.h>

using namespace qel;

namespace
{

// Ends in a slash, so a fixture's file name can be appended directly. The plain source files that
// the fixtures were made from lie under src/ below it.
const std::string Data = std::string(QEL_TEST_DATA) + "/archives/";

// Reads the whole file into a string through stream iterators. A file that cannot be opened gives
// an empty string instead of an error, so a missing fixture shows up as a failed comparison or
// mount in the calling test.
std::string fileBytes(const std::string& name)
{
	// Binary mode keeps the bytes as stored on platforms that would otherwise translate line ends,
	// which would shift the offsets inside an archive.
	std::ifstream in(name, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The value as four bytes with the lowest first, independent of the host's byte order: 0x01020304
// becomes 04 03 02 01. Each narrowing to char keeps only the low eight bits of the shifted value.
std::string le32(u32 v)
{
	const char b[4] = { char(v), char(v >> 8), char(v >> 16), char(v >> 24) };
	// The explicit length is needed because small values contain zero bytes, at which a plain C
	// string would end.
	return std::string(b, 4);
}

// The two-byte form of le32, for the length in front of NPK names: 500, which is 0x01F4, becomes
// F4 01.
std::string le16(u16 v)
{
	const char b[2] = { char(v), char(v >> 8) };
	return std::string(b, 2);
}

//! value as octal digits, zero-padded to width.
std::string octal(u32 value, size_t width)
{
	// Digits are taken from the low end and inserted at the front, so 420 gives "644", and with
	// width 6 "000644". Zero yields no digits at all and consists of padding only.
	std::string s;
	for (; value; value /= 8)
		s.insert(s.begin(), char('0' + value % 8));
	// The comparison keeps the unsigned subtraction from wrapping when there are already more
	// digits than width; such a value is returned in full, not cut.
	return std::string(width > s.size() ? width - s.size() : 0, '0') + s;
}

//! A 512-byte TAR header with a valid checksum; size is octal text of up to 11 digits.
std::string tarHeader(const std::string& name, const std::string& octalSize, char type,
	const std::string& prefix = "", bool ustar = true)
{
	// Starts as 512 zero bytes. The replacements below swap equal lengths, so later fields stay at
	// their offsets as long as octalSize and prefix fit their fields.
	std::string h(512, '\0');
	// A name of 100 or more characters is cut to 100 and fills the field with no terminating zero,
	// which the "tar name fills its field" case relies on.
	h.replace(0, std::min<size_t>(name.size(), 100), name.substr(0, 100));
	h.replace(100, 7, "0000644");
	h.replace(124, octalSize.size(), octalSize);
	h[156] = type;
	// With ustar false, the magic and prefix stay zero, as in the old v7 layout.
	if (ustar)
	{
		// The magic contains its own zero byte, so the length 6 must be given or the string would
		// end after "ustar".
		h.replace(257, 6, std::string("ustar\0", 6));
		h.replace(263, 2, "00");
		h.replace(345, prefix.size(), prefix);
	}
	// The checksum is defined over a header whose checksum field holds eight spaces, so these must
	// be in place before the sum is taken.
	h.replace(148, 8, "        ");
	u32 sum = 0;
	// Stopping at 500 is enough, because the last 12 bytes of the block are zero here and add
	// nothing. The sum is at most 500 * 255 = 127500, octal 371014, so it fits the six digits
	// written below.
	for (u32 i = 0; i < 500; ++i)
		sum += static_cast<u8>(h[i]);
	h.replace(148, 8, octal(sum, 6) + std::string("\0 ", 2));
	return h;
}

// Pads member data with zeros to the next 512-byte boundary, where the next header must start. 5
// bytes get 507 zeros; the outer modulo makes 0 or 512 bytes get none instead of a whole extra
// block.
std::string tarData(const std::string& bytes)
{
	return bytes + std::string((512 - bytes.size() % 512) % 512, '\0');
}

// A 16-bit length followed by the characters, with no terminator: "abc" becomes 03 00 'a' 'b' 'c'.
// The cast limits names to 65535 characters.
std::string npkName(const std::string& s)
{
	return le16(static_cast<u16>(s.size())) + s;
}

// The tag must have at least four characters, of which four are used. The length that follows
// counts only rest, not the eight bytes of tag and length, so a reader can step from block to
// block by it.
std::string npkBlock(const char* tag, const std::string& rest)
{
	return std::string(tag, 4) + le32(static_cast<u32>(rest.size())) + rest;
}

// One 64-byte directory entry: a 56-byte name field, then offset and size. Longer names are cut,
// and one of 56 or more characters leaves no terminating zero in its field.
std::string pakEntry(const std::string& name, u32 offset, u32 size)
{
	std::string field(56, '\0');
	field.replace(0, std::min<size_t>(name.size(), 56), name.substr(0, 56));
	return field + le32(offset) + le32(size);
}

// One 32-byte table entry: position, the size twice, the type byte, three zero bytes and a 16-byte
// name field. A name of 16 or more characters leaves the field without a terminator.
std::string wadLump(const std::string& name, u32 pos, u32 size, u8 type)
{
	std::string field(16, '\0');
	field.replace(0, std::min<size_t>(name.size(), 16), name.substr(0, 16));
	return le32(pos) + le32(size) + le32(size) + char(type) + std::string(3, '\0') + field;
}

//! The names of a list's entries, directories with a trailing '/'.
std::set<std::string> listing(const io::IFileList* list)
{
	// A set makes the comparisons independent of the order in the list, but entries of the same
	// name collapse into one, so it does not reveal duplicates.
	std::set<std::string> names;
	for (u32 i = 0; i < list->getCount(); ++i)
		names.insert(std::string(list->getFullName(i).c_str()) + (list->isDirectory(i) ? "/" : ""));
	return names;
}

//! Creates a reader from bytes held by the caller with the loader of that kind.
template <class Loader>
io::IFileArchive* readerOver(const std::string& bytes, const char* name, bool ignoreCase = false)
{
	// The file is dropped before the archive is returned, and the loader is a local that ends with
	// this call, so the archive must manage without both of the caller's objects. The caller owns
	// the returned reference and has to drop it.
	io::IReadFile* file = io::makeMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), name);
	Loader loader(nullptr);
	io::IFileArchive* archive = loader.createFromFile(file, ignoreCase, false);
	file->drop();
	return archive;
}

std::string entryBytes(io::IFileArchive* archive, const char* name)
{
	io::IReadFile* file = archive->openFile(name);
	if (!file)
		return "<none>";
	const std::string s = test::readAll(file);
	file->drop();
	return s;
}

// Google Test builds a new fixture object for each test, so every test starts with its own file
// system and no archives mounted by another test.
struct FormatsFixture : ::testing::Test
{
	io::IFileSystem* fs = io::createFileSystem();
	~FormatsFixture() override { fs->drop(); }
};

} // end anonymous namespace

TEST_F(FormatsFixture, BuiltInLoadersInRegistrationOrder)
{
	// The position in this array is the expected loader index, and names below runs parallel to
	// it. Registration order matters where several loaders are asked in turn.
	const io::EArchiveType order[] = { io::ARCHIVE_PAK, io::ARCHIVE_NPK, io::ARCHIVE_TAR, io::ARCHIVE_WAD,
		io::ARCHIVE_FOLDER };
	// Mixed-case extensions show that the name check ignores case. The folder loader, last in the
	// row, accepts a name with no extension at all.
	const char* names[] = { "a.PAK", "a.npk", "a.tar", "a.Wad", "" };
	// At least five, not exactly five, so that further loaders registered after these do not break
	// the test.
	ASSERT_GE(fs->getArchiveLoaderCount(), 5u);
	for (u32 i = 0; i < 5; ++i)
	{
		io::IArchiveLoader* loader = fs->getArchiveLoader(i);
		// Checks both directions: loader i accepts its own kind and refuses the four others.
		for (u32 t = 0; t < 5; ++t)
			EXPECT_EQ(i == t, loader->canLoadType(order[t])) << i << " " << t;
		EXPECT_TRUE(loader->canLoadName(names[i])) << i;
		// The folder loader, index 4, is left out of the refusals below.
		if (i < 4)
		{
			EXPECT_FALSE(loader->canLoadName("a.zip")) << i;
			// A null file and a path that does not exist both give null, not an empty archive.
			EXPECT_EQ(nullptr, loader->createFromFile(nullptr, true, true));
			EXPECT_EQ(nullptr, loader->createFromName("/no/such/archive", true, true));
		}
	}
}

// Every fixture mounted by name through the file system: its kind, its listing, and each entry's
// bytes equal to the source file it was made from.
TEST_F(FormatsFixture, FixturesListAndOpenTheirSources)
{
	struct SCase
	{
		// The name under the archives folder; it is mounted by this name with no kind given.
		const char* file;
		io::EArchiveType type;
		std::vector<std::pair<std::string, std::string>> entries; // name in archive, source file
		std::set<std::string> directories;
	};
	// The name has 72 + 55 = 127 characters, more than the 100 of a TAR name field, so a reader
	// has to join it from a prefix or take it from a long-name or pax record.
	const std::string deep = "deep_directory_name_that_is_rather_long_for_testing_prefixes_0123456789/"
		"and_a_file_name_that_also_is_fairly_long_0123456789.txt";
	const std::vector<std::pair<std::string, std::string>> tarEntries = { { "readme.txt", "readme.txt" },
		{ "Textures/Wall.txt", "Textures/Wall.txt" }, { "sounds/beep.bin", "sounds/beep.bin" }, { deep, deep } };
	// Only the NPK case expects directories in the listing. The v7 case leaves out the deep name,
	// and WAD names get a leading slash and a suffix made from the lump type.
	// "Textures/sub/beep.bin" comes from a source file in another folder.
	const SCase cases[] = {
		{ "sample.pak", io::ARCHIVE_PAK,
			{ { "readme.txt", "readme.txt" }, { "Textures/Wall.txt", "Textures/Wall.txt" },
				{ "sounds/beep.bin", "sounds/beep.bin" } }, {} },
		{ "sample.npk", io::ARCHIVE_NPK,
			{ { "readme.txt", "readme.txt" }, { "Textures/Wall.txt", "Textures/Wall.txt" },
				{ "Textures/sub/beep.bin", "sounds/beep.bin" } },
			{ "Textures/", "Textures/sub/" } },
		{ "ustar.tar", io::ARCHIVE_TAR, tarEntries, {} },
		{ "gnu.tar", io::ARCHIVE_TAR, tarEntries, {} },
		{ "posix.tar", io::ARCHIVE_TAR, tarEntries, {} },
		{ "pax.tar", io::ARCHIVE_TAR, tarEntries, {} }, // pax path and size records
		{ "v7.tar", io::ARCHIVE_TAR, { tarEntries[0], tarEntries[1], tarEntries[2] }, {} },
		{ "sample2.wad", io::ARCHIVE_WAD,
			{ { "/wall.miptex", "Textures/Wall.txt" }, { "/palette.palette", "sounds/beep.bin" },
				{ "/Odd.05", "readme.txt" }, { "/sixteen_chars_x.qpic", "readme.txt" } }, {} },
		{ "sample3.wad", io::ARCHIVE_WAD,
			{ { "/wall.wal2", "Textures/Wall.txt" }, { "/wall.65", "readme.txt" } }, {} },
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.file);
		io::IFileArchive* archive = nullptr;
		// ARCHIVE_UNKNOWN leaves the choice of loader to the file system. The last argument
		// receives the mounted archive, which the test uses without taking a reference of its own.
		ASSERT_TRUE(fs->mountArchive((Data + c.file).c_str(), false, false, io::ARCHIVE_UNKNOWN, "", &archive));
		ASSERT_NE(nullptr, archive);
		EXPECT_EQ(c.type, archive->getType());
		EXPECT_STREQ((Data + c.file).c_str(), archive->getFileList()->getPath().c_str());
		// Starts with the directories; the loop adds the files, so that the listing is compared as
		// a whole and any extra entry fails too.
		std::set<std::string> expected = c.directories;
		for (const auto& e : c.entries)
		{
			expected.insert(e.first);
			EXPECT_EQ(fileBytes(Data + "src/" + e.second), entryBytes(archive, e.first.c_str())) << e.first;
			// The same entry again through the file system's search of mounted archives. The
			// opened file carries the entry's name, not the archive's path.
			io::IReadFile* file = fs->openReadFile(e.first.c_str());
			ASSERT_NE(nullptr, file) << e.first;
			EXPECT_STREQ(e.first.c_str(), file->getFileName().c_str());
			file->drop();
		}
		EXPECT_EQ(expected, listing(archive->getFileList()));
		// The count is one past the last valid index, so this must give null.
		EXPECT_EQ(nullptr, archive->openFileAt(archive->getFileList()->getCount()));
		// Several fixtures hold the same names, such as readme.txt. Were this one left mounted, it
		// would answer for the next case's lookups through the file system.
		ASSERT_TRUE(fs->unmountArchive(archive));
	}
}

TEST_F(FormatsFixture, CaseAndPathRules)
{
	// One lookup for Textures/Wall.txt with the two mount flags it is tried under.
	struct SCase
	{
		bool ignoreCase, ignorePaths;
		const char* name;
		bool found;
	};
	// With ignorePaths only the last part of a name counts, on both sides, so "elsewhere/Wall.txt"
	// finds Textures/Wall.txt. Without it the bare "Wall.txt" finds nothing. Backslashes are
	// treated as slashes.
	const SCase cases[] = {
		{ false, false, "Textures/Wall.txt", true },
		{ false, false, "textures/wall.txt", true }, // lookups ignore case in every list
		{ false, false, "Wall.txt", false },
		{ true, false, "TEXTURES\\wall.TXT", true },
		{ true, false, "wall.txt", false },
		{ false, true, "Wall.txt", true },
		{ false, true, "elsewhere/Wall.txt", true },
		{ true, true, "WALL.TXT", true },
	};
	for (const char* file : { "sample.pak", "ustar.tar", "sample.npk" })
	{
		for (const SCase& c : cases)
		{
			SCOPED_TRACE(std::string(file) + " " + c.name);
			io::IFileArchive* archive = nullptr;
			// Mounted anew for every row, since the flags are given at mount time. The unmount at
			// the end of the row matters: mounting a name that is still mounted returns the
			// existing archive with its old flags.
			ASSERT_TRUE(fs->mountArchive((Data + file).c_str(), c.ignoreCase, c.ignorePaths, io::ARCHIVE_UNKNOWN,
				"", &archive));
			io::IReadFile* opened = archive->openFile(c.name);
			EXPECT_EQ(c.found, opened != nullptr);
			if (opened)
			{
				EXPECT_EQ(fileBytes(Data + "src/Textures/Wall.txt"), test::readAll(opened));
				opened->drop();
			}
			fs->unmountArchive(archive);
		}
	}
	// lower-cased names with ignoreCase; a directory is not found as a file
	io::IFileArchive* npk = nullptr;
	ASSERT_TRUE(fs->mountArchive((Data + "sample.npk").c_str(), true, false, io::ARCHIVE_NPK, "", &npk));
	EXPECT_EQ(io::ARCHIVE_NPK, npk->getType());
	// The second argument of find() asks for a directory or a file, so the same name gives an
	// index here and -1 in the next check.
	EXPECT_GE(npk->getFileList()->find("textures/sub", true), 0);
	EXPECT_EQ(-1, npk->getFileList()->find("textures/sub", false));
	EXPECT_EQ(nullptr, npk->openFile("Textures/sub"));
	EXPECT_TRUE(listing(npk->getFileList()).count("textures/sub/beep.bin"));
}

// Recognised by content under any name, by kind, and from files already open.
TEST_F(FormatsFixture, ContentDetection)
{
	test::TempTree tree;
	const std::pair<const char*, io::EArchiveType> cases[] = { { "sample.pak", io::ARCHIVE_PAK },
		{ "sample.npk", io::ARCHIVE_NPK }, { "gnu.tar", io::ARCHIVE_TAR }, { "sample3.wad", io::ARCHIVE_WAD } };
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.first);
		const std::string bytes = fileBytes(Data + c.first);
		// The same neutral name is overwritten on each pass, so its extension gives no hint and
		// only the content can decide.
		tree.file("renamed.bin", bytes);
		io::IFileArchive* archive = nullptr;
		ASSERT_TRUE(fs->mountArchive((tree / "renamed.bin").c_str(), false, false, io::ARCHIVE_UNKNOWN, "", &archive));
		EXPECT_EQ(c.second, archive->getType());
		// Must come before the next pass, which mounts the same path with other content.
		fs->unmountArchive(archive);

		io::IReadFile* file = io::makeMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "memory");
		// Moves the read position off the start: mounting from an open file must not depend on
		// where the caller left it.
		file->seek(7);
		ASSERT_TRUE(fs->mountArchiveFromFile(file, false, false, c.second, "", &archive));
		EXPECT_EQ(c.second, archive->getType());
		// The caller's reference goes while the archive is mounted, and the entry opened below
		// still has to read from it.
		file->drop();
		const io::IFileList* list = archive->getFileList();
		// Finds the first entry that is a file, since a listing may begin with directories. The
		// loop has no bound of its own and relies on each fixture holding at least one file.
		u32 first = 0;
		while (list->isDirectory(first))
			++first;
		io::IReadFile* entry = fs->openReadFile(list->getFullName(first));
		ASSERT_NE(nullptr, entry);
		entry->drop();
		fs->unmountArchive(archive);

		// the other kinds refuse it by content
		for (u32 i = 0; i < 4; ++i)
		{
			io::IArchiveLoader* loader = fs->getArchiveLoader(i);
			io::IReadFile* f = io::makeMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "m");
			// Content detection must agree with the kind: exactly one of the first four loaders
			// accepts these bytes. The folder loader is not asked.
			EXPECT_EQ(loader->canLoadType(c.second), loader->canLoadFile(f)) << i;
			f->drop();
		}
	}
	// Both mounts of each pass were undone, so nothing is left over.
	EXPECT_EQ(0u, fs->getArchiveCount());
}

TEST(ArchiveLayouts, PakDirectoryLengthCountsWholeEntries)
{
	const std::string body = "abc";
	// The directory starts at 12 + 3 = 15 and claims 100 bytes. At 64 bytes an entry that is one
	// whole entry and 36 bytes left over, here filled with 'z', which must not become a second
	// entry.
	const std::string bytes = "PACK" + le32(12 + 3) + le32(100) + body + pakEntry("x.txt", 12, 3) +
		std::string(36, 'z');
	io::IFileArchive* pak = readerOver<io::CArchiveLoaderPAK>(bytes, "l.pak");
	EXPECT_EQ(1u, pak->getFileList()->getCount());
	EXPECT_EQ("abc", entryBytes(pak, "x.txt"));
	pak->drop();
}

TEST(ArchiveLayouts, NpkNestedDirectories)
{
	// _RID opens a directory, DNED closes the innermost one and ELIF adds a file to the directory
	// open at that point. So x lands in a/b, y in a after b is closed, and z at the root after
	// both are closed.
	std::string toc = npkBlock("_RID", npkName("a")) + npkBlock("_RID", npkName("b")) +
		npkBlock("ELIF", le32(0) + le32(2) + npkName("x")) + npkBlock("DNED", "") +
		npkBlock("ELIF", le32(2) + le32(3) + npkName("y")) + npkBlock("DNED", "") + npkBlock("DNED", "") +
		npkBlock("ELIF", le32(5) + le32(1) + npkName("z"));
	// The contents table follows the 12-byte header directly, so the data block starts at 12 plus
	// the table's size.
	const u32 dataOffset = 12 + static_cast<u32>(toc.size());
	// File offsets count from behind the data block's own tag and length: offset 0 is the first X,
	// 2 the first Y and 5 the Z.
	const std::string bytes = "0KPN" + le32(static_cast<u32>(toc.size())) + le32(dataOffset) + toc + "DATA" +
		le32(6) + "XXYYYZ";
	io::IFileArchive* npk = readerOver<io::CArchiveLoaderNPK>(bytes, "n.npk");
	EXPECT_EQ((std::set<std::string>{ "a/", "a/b/", "a/b/x", "a/y", "z" }), listing(npk->getFileList()));
	EXPECT_EQ("XX", entryBytes(npk, "a/b/x"));
	EXPECT_EQ("YYY", entryBytes(npk, "a/y"));
	EXPECT_EQ("Z", entryBytes(npk, "z"));
	npk->drop();
}

TEST(ArchiveLayouts, TarMembersAndChecksum)
{
	// Three ordinary files mixed with a directory (type 5), a hard link (type 1) and a pax header
	// (type x), none of which may be listed. The pax size "20" is octal for 16, so its data takes
	// one block and old.txt's header is still found behind it.
	const std::string bytes = tarHeader("one.txt", "1", '0') + tarData("1") +
		tarHeader("file.txt", "5", '0', "dir") + tarData("12345") + tarHeader("sub", "0", '5') +
		tarHeader("hard", "0", '1') + tarHeader("pax", "20", 'x') + tarData(std::string(20, '0')) +
		tarHeader("old.txt", "3", '0', "", false) + tarData("old") + std::string(1024, '\0');
	io::IFileArchive* tar = readerOver<io::CArchiveLoaderTAR>(bytes, "t.tar");
	EXPECT_EQ((std::set<std::string>{ "one.txt", "dir/file.txt", "old.txt" }), listing(tar->getFileList()));
	const io::IFileList* list = tar->getFileList();
	// Header and data of one.txt take a block each, then comes this member's own header, so its
	// data starts at byte 1536.
	EXPECT_EQ(512u + 512u + 512u, list->getOffset(static_cast<u32>(list->find("dir/file.txt"))));
	EXPECT_EQ("12345", entryBytes(tar, "dir/file.txt"));
	EXPECT_EQ("old", entryBytes(tar, "old.txt"));
	tar->drop();

	io::CArchiveLoaderTAR loader(nullptr);
	// A header and one zero block, 1024 bytes, serve as the smallest accepted archive in this
	// test.
	const std::string good = tarHeader("a", "0", '0') + std::string(512, '\0');
	std::string badSum = good;
	// Changing the name from 'a' to 'b' raises the byte sum by one while the stored checksum
	// stays, so the two no longer match.
	badSum[0] = 'b';
	// a checksum taken over signed bytes is accepted too
	std::string signedSum = tarHeader(std::string(3, char(0xE9)), "0", '0') + std::string(512, '\0');
	// tarHeader already stored an unsigned checksum here; it has to be blanked again before the
	// signed sum is taken.
	signedSum.replace(148, 8, "        ");
	s32 sum = 0;
	// The byte 0xE9 counts as 233 unsigned but -23 signed. The three of them make this sum 3 * 256
	// = 768 lower than the one tarHeader stored, so only a signed comparison can match.
	for (u32 i = 0; i < 500; ++i)
		sum += static_cast<s8>(signedSum[i]);
	// Replaces seven of the eight bytes, six digits and a space; the last byte keeps the space set
	// above.
	signedSum.replace(148, 7, octal(static_cast<u32>(sum), 6) + " ");
	// The cut to 1000 bytes still holds a whole header with a good checksum, yet it is refused
	// because the block behind it is incomplete.
	const std::pair<std::string, bool> checks[] = { { good, true }, { badSum, false }, { signedSum, true },
		{ good.substr(0, 1000), false }, { std::string(), false } };
	for (const auto& c : checks)
	{
		io::IReadFile* f = io::makeMemoryReadFile(c.first.data(), static_cast<long>(c.first.size()), "c");
		EXPECT_EQ(c.second, loader.canLoadFile(f)) << c.first.size();
		f->drop();
	}
	// refused by content, but read when opened by kind
	io::IFileArchive* forced = readerOver<io::CArchiveLoaderTAR>(badSum, "bad.tar");
	// The loader's createFromFile does not insist on the checksum that canLoadFile checks, so the
	// member is listed.
	EXPECT_EQ(1u, forced->getFileList()->getCount());
	forced->drop();
}

TEST(ArchiveLayouts, WadSuffixes)
{
	// All lumps share the single data byte at offset 12, as only the names matter here. Types
	// without a known suffix are written as a decimal number of at least two digits: 7 gives ".07"
	// and 200 gives ".200".
	const std::string lumps2 = wadLump("wall", 12, 1, 68) + wadLump("pal", 12, 1, 64) + wadLump("t", 12, 1, 65) +
		wadLump("p", 12, 1, 66) + wadLump("s", 12, 1, 67) + wadLump("f", 12, 1, 70) + wadLump("n", 12, 1, 7) +
		wadLump("big", 12, 1, 200);
	// Eight lumps, with the table at 13, right behind the 12-byte header and the one data byte.
	const std::string wad2 = "WAD2" + le32(8) + le32(13) + "x" + lumps2;
	io::IFileArchive* wad = readerOver<io::CArchiveLoaderWAD>(wad2, "w.wad");
	EXPECT_EQ((std::set<std::string>{ "/wall.miptex", "/pal.palette", "/t.qtex", "/p.qpic", "/s.sound", "/f.font",
				  "/n.07", "/big.200" }),
		listing(wad->getFileList()));
	wad->drop();
	// In WAD3 only type 67 has a suffix, and a different one than in WAD2. Types 65 and 68, which
	// WAD2 names, stay numbers, and the suffix is what keeps the three lumps called "wall" apart.
	const std::string wad3 = "WAD3" + le32(3) + le32(13) + "x" + wadLump("wall", 12, 1, 67) +
		wadLump("wall", 12, 1, 65) + wadLump("wall", 12, 1, 68);
	// The backslash in the archive's own name comes back as a slash in the list's path.
	wad = readerOver<io::CArchiveLoaderWAD>(wad3, "w\\w3.wad");
	EXPECT_EQ((std::set<std::string>{ "/wall.wal2", "/wall.65", "/wall.68" }), listing(wad->getFileList()));
	EXPECT_STREQ("w/w3.wad", wad->getFileList()->getPath().c_str());
	wad->drop();
}

// Damaged archives: each is read as far as it is sound, logs what is wrong, and every entry
// left in the list opens and reads within the archive.
TEST(ArchiveLayouts, DamagedArchives)
{
	// Chooses the loader in the switch below. Each loader is called directly, so content detection
	// does not turn the damaged bytes away first.
	enum EKind
	{
		PAK,
		NPK,
		TAR,
		WAD
	};
	struct SCase
	{
		const char* what;
		EKind kind;
		std::string bytes;
		// The exact listing expected after the damage: entries that are still sound stay and the
		// rest are dropped.
		std::set<std::string> entries;
		const char* log; // part of the expected log line, or null for none
	};
	// Table size and data offset are both zero, yet the blocks appended to this head are still
	// read, so the cases can leave the declared size at 0.
	const std::string npkHead = "0KPN" + le32(0) + le32(0);
	// Sizes are picked to defeat simple bounds checks. For NPK, 4 + 0xFFFFFFFF wraps to 3 in 32
	// bits, so a check of the sum alone would pass. The huge PAK directory shrinks to the one
	// entry the file holds. In "pak entry past end" the archive has 140 bytes, so offset 200 is
	// dropped while b, bytes 0 to 12, stays. The octal size 77777777777 is 8589934591, too large
	// for 32 bits.
	const SCase cases[] = {
		{ "pak truncated header", PAK, "PACK" + le32(12), {}, nullptr },
		{ "pak wrong tag", PAK, "PAKK" + le32(12) + le32(64) + pakEntry("a", 0, 1), {}, nullptr },
		{ "pak directory past end", PAK, "PACK" + le32(1000) + le32(64) + pakEntry("a", 0, 1), {}, "past the end" },
		{ "pak huge directory", PAK, "PACK" + le32(12) + le32(0xFFFFFFC0u) + pakEntry("a", 0, 1), { "a" },
			"past the end" },
		{ "pak entry past end", PAK, "PACK" + le32(12) + le32(128) + pakEntry("a", 200, 1) + pakEntry("b", 0, 12),
			{ "b" }, "outside the archive" },
		{ "pak sizes overflow", PAK, "PACK" + le32(12) + le32(64) + pakEntry("a", 0xFFFFFF00u, 0x200), {},
			"outside the archive" },
		{ "pak negative size", PAK, "PACK" + le32(12) + le32(64) + pakEntry("a", 4, 0xFFFFFFFFu), {},
			"outside the archive" },
		{ "pak name fills its field", PAK, "PACK" + le32(12) + le32(64) + pakEntry(std::string(60, 'n'), 0, 1),
			{ std::string(56, 'n') }, nullptr },
		{ "npk wrong tag", NPK, "0KPX" + le32(0) + le32(0), {}, "Failed to load NPK archive." },
		{ "npk truncated header", NPK, "0KPN", {}, "Failed to load NPK archive." },
		{ "npk name past end", NPK, npkHead + "ELIF" + le32(0) + le32(0) + le32(1) + le16(500) + "abc", {},
			"past the end" },
		{ "npk truncated block", NPK, npkHead + "ELIF" + le32(0) + le32(0), {}, nullptr },
		{ "npk entry past end", NPK, npkHead + npkBlock("ELIF", le32(0x7FFFFFF0u) + le32(1) + npkName("a")), {},
			"outside the archive" },
		{ "npk sizes overflow", NPK, npkHead + npkBlock("ELIF", le32(4) + le32(0xFFFFFFFFu) + npkName("a")), {},
			"outside the archive" },
		{ "npk ends without directory", NPK, npkHead + npkBlock("DNED", "") + npkBlock("DNED", "") +
			npkBlock("ELIF", le32(0) + le32(1) + npkName("a")) + npkBlock("QQQQ", "") +
			npkBlock("ELIF", le32(0) + le32(1) + npkName("b")), { "a" }, nullptr },
		{ "npk path too long", NPK, npkHead + npkBlock("_RID", npkName(std::string(4000, 'd'))) +
			npkBlock("_RID", npkName(std::string(200, 'e'))) + npkBlock("ELIF", le32(0) + le32(1) + npkName("a")),
			{ std::string(4000, 'd') + "/" }, "too long" },
		{ "npk name too long", NPK, npkHead + npkBlock("_RID", npkName(std::string(5000, 'd'))), {}, "too long" },
		{ "tar size too large", TAR, tarHeader("big", "77777777777", '0') + std::string(512, '\0'), {},
			"File too large" },
		{ "tar binary size", TAR, [] {
			 std::string h = tarHeader("bin", "0", '0');
			 // A first size byte with its top bit set marks a binary size instead of octal text.
			 // The stored checksum is not updated for this change, which is no obstacle because
			 // the loader is called directly.
			 h[124] = char(0x80);
			 return h + std::string(512, '\0');
		 }(), {}, "File too large" },
		{ "tar member past end", TAR, tarHeader("cut", "2000", '0') + std::string(512, 'x'), {},
			"outside the archive" },
		{ "tar name fills its field", TAR, tarHeader(std::string(100, 'n'), "1", '0', "", false) + tarData("x") +
			std::string(512, '\0'), { std::string(100, 'n') }, nullptr },
		{ "tar truncated header", TAR, tarHeader("a", "0", '0').substr(0, 400), {}, nullptr },
		{ "tar long name past end", TAR, tarHeader("././@LongLink", "7777", 'L', "", false) + tarData("x"), {},
			"long name" },
		{ "wad truncated header", WAD, "WAD2" + le32(1), {}, nullptr },
		{ "wad lump count past end", WAD, "WAD3" + le32(0x7FFFFFFF) + le32(12) + wadLump("a", 0, 4, 1), { "/a.01" },
			"past the end" },
		{ "wad table past end", WAD, "WAD2" + le32(1) + le32(0xFFFFFFF0u) + wadLump("a", 0, 4, 1), {},
			"past the end" },
		{ "wad negative size", WAD, "WAD2" + le32(1) + le32(12) + wadLump("a", 0, 0x80000000u, 1), {},
			"outside the archive" },
		{ "wad name fills its field", WAD, "WAD2" + le32(1) + le32(12) + wadLump(std::string(16, 'w'), 0, 4, 1),
			{ "/" + std::string(15, 'w') + ".01" }, nullptr },
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Created before the reader, so that messages logged while the archive is parsed are
		// caught, and anew for each case, so that lines from an earlier one do not count.
		test::CapturingLogger logger;
		io::IFileArchive* archive = nullptr;
		switch (c.kind)
		{
		case PAK: archive = readerOver<io::CArchiveLoaderPAK>(c.bytes, "d.pak"); break;
		case NPK: archive = readerOver<io::CArchiveLoaderNPK>(c.bytes, "d.npk"); break;
		case TAR: archive = readerOver<io::CArchiveLoaderTAR>(c.bytes, "d.tar"); break;
		case WAD: archive = readerOver<io::CArchiveLoaderWAD>(c.bytes, "d.wad"); break;
		}
		// Even a wrong tag or a truncated header gives an archive object, with an empty list, when
		// its loader is called directly.
		ASSERT_NE(nullptr, archive);
		const io::IFileList* list = archive->getFileList();
		EXPECT_EQ(c.entries, listing(list));
		for (u32 i = 0; i < list->getCount(); ++i)
		{
			if (list->isDirectory(i))
				continue;
			io::IReadFile* f = archive->openFileAt(i);
			ASSERT_NE(nullptr, f);
			// Reading as many bytes as the list promises shows that the entry lies wholly inside
			// the archive.
			EXPECT_EQ(list->getSize(i), test::readAll(f).size());
			f->drop();
		}
		// The streamed message is evaluated only when the check fails. In the second branch that
		// means at least one line exists, so lines[0] is valid there.
		if (c.log)
			EXPECT_TRUE(logger.contains(c.log)) << (logger.lines.empty() ? "" : logger.lines[0]);
		else
			EXPECT_TRUE(logger.lines.empty()) << logger.lines[0];
		archive->drop();
	}
}

// A folder on disk with mixed case, mounted through the file system.
TEST_F(FormatsFixture, MountedFolder)
{
	test::TempTree tree;
	// Parents first, since mkdir creates one level at a time.
	ASSERT_EQ(0, ::mkdir((tree / "Assets").c_str(), 0755));
	ASSERT_EQ(0, ::mkdir((tree / "Assets/Models").c_str(), 0755));
	ASSERT_EQ(0, ::mkdir((tree / "Assets/Empty").c_str(), 0755));
	tree.file("Assets/Models/Cube.OBJ", "cube");
	tree.file("Assets/ReadMe.TXT", "read me");
	tree.file("outside.txt", "outside");
	// a link back up the tree must not make the listing endless
	ASSERT_EQ(0, ::symlink("..", (tree / "Assets/Models/Up").c_str()));
	// Link targets are relative to the folder that holds the link, so "Up" leads to Assets and
	// "Again" to the Models folder it lies in.
	ASSERT_EQ(0, ::symlink("../Models", (tree / "Assets/Models/Again").c_str()));

	// Kept to show that neither the successful mounts nor the refused ones leave the current
	// directory changed.
	const io::path cwd = fs->getCurrentDirectory();
	test::CapturingLogger logger;
	io::IFileArchive* folder = nullptr;
	// The folder on disk is called "Assets". The mount asks for "assets", so on a case-sensitive
	// disk the path itself must be matched without regard to case.
	ASSERT_TRUE(fs->mountArchive((tree / "assets").c_str(), true, false, io::ARCHIVE_FOLDER, "", &folder));
	EXPECT_EQ(io::ARCHIVE_FOLDER, folder->getType());
	// The list's path keeps the caller's spelling and gains a trailing slash.
	EXPECT_STREQ((tree / "assets/").c_str(), folder->getFileList()->getPath().c_str());
	// the links into the tree's own folders are listed, but not walked again
	EXPECT_EQ((std::set<std::string>{ "empty/", "models/", "models/again/", "models/up/", "models/cube.obj",
				  "readme.txt" }),
		listing(folder->getFileList()));
	EXPECT_TRUE(logger.contains("contains itself"));
	EXPECT_STREQ(cwd.c_str(), fs->getCurrentDirectory().c_str());

	io::IReadFile* cube = fs->openReadFile("MODELS\\cube.obj");
	ASSERT_NE(nullptr, cube);
	EXPECT_EQ("cube", test::readAll(cube));
	// The opened file reports the real spelling on disk, although the list holds lower-cased names
	// and the request used capitals and a backslash.
	EXPECT_STREQ((tree / "Assets/Models/Cube.OBJ").c_str(), cube->getFileName().c_str());
	cube->drop();
	EXPECT_EQ(nullptr, folder->openFile("models"));
	// outside.txt lies beside the mounted folder, not in it, so the archive must not reach it.
	EXPECT_EQ(nullptr, folder->openFile("outside.txt"));
	EXPECT_EQ(nullptr, folder->openFileAt(100));
	EXPECT_TRUE(fs->fileExists("readme.txt"));

	// mounting again under another spelling of the same absolute name adds nothing
	EXPECT_TRUE(fs->mountFolder((tree / "assets/").c_str()));
	// Still the one folder; the trailing slash did not make it a second archive.
	EXPECT_EQ(1u, fs->getArchiveCount());

	// names listed as on disk without ignoreCase
	io::IFileArchive* exact = nullptr;
	// Without a kind given, the path is recognised as a folder. "Models" is mounted on its own
	// here, so the same links now have a different root to be judged against.
	ASSERT_TRUE(fs->mountArchive((tree / "Assets/Models").c_str(), false, false, io::ARCHIVE_UNKNOWN, "", &exact));
	EXPECT_EQ("cube", entryBytes(exact, "Cube.OBJ"));
	// its "Up" link leads outside that folder and is not listed
	EXPECT_FALSE(listing(exact->getFileList()).count("Up/"));
	// Without ignoreCase the name keeps its capitals, where the first mount listed
	// "models/cube.obj".
	EXPECT_TRUE(listing(exact->getFileList()).count("Cube.OBJ"));
	fs->unmountArchive(exact);

	// a folder that cannot be entered is not mounted; nor a file, nor an empty name
	EXPECT_FALSE(fs->mountFolder((tree / "missing").c_str()));
	EXPECT_FALSE(fs->mountFolder((tree / "outside.txt").c_str()));
	EXPECT_FALSE(fs->mountFolder(""));
	// The first folder is still mounted and none of the three refused names added anything.
	EXPECT_EQ(1u, fs->getArchiveCount());
	EXPECT_STREQ(cwd.c_str(), fs->getCurrentDirectory().c_str());
}
