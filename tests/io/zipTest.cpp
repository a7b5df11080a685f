// ZIP and GZIP archives: fixtures written by zip, 7-Zip, gzip and Python compared with their
// sources, listing rules, passwords, and hostile archives made by patching the fixtures.
#include "ioTestHelpers.h"
#include "io/CZipReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>

using namespace qel;

namespace
{

const std::string Dir = std::string(QEL_TEST_DATA) + "/zip/";

// A file that cannot be opened gives an empty string rather than an error, so a missing fixture
// shows up later, in the comparisons.
std::string fileBytes(const std::string& name)
{
	std::ifstream in(name, std::ios::binary);
	return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string source(const std::string& name)
{
	return fileBytes(Dir + "src/" + name);
}

//! A reader over a copy of bytes in memory, through the loader as the file system would call it.
io::IFileArchive* readerOver(const std::string& bytes, const char* name = "mem.zip", bool ignoreCase = false,
	bool ignorePaths = false)
{
	// The file is created with true as its last argument and takes over this buffer; nothing here
	// deletes it. The extra byte keeps the allocation non-empty for an archive of zero bytes.
	c8* copy = new c8[bytes.size() + 1];
	std::memcpy(copy, bytes.data(), bytes.size());
	io::IReadFile* file = io::makeMemoryReadFile(copy, static_cast<long>(bytes.size()), name, true);
	io::CArchiveLoaderZIP* loader = new io::CArchiveLoaderZIP(nullptr);
	io::IFileArchive* archive = loader->createFromFile(file, ignoreCase, ignorePaths);
	// Gives up the references created here. The archive has to hold whatever it still needs, and
	// the caller drops the archive.
	loader->drop();
	file->drop();
	return archive;
}

//! The whole entry, or "<none>" when it does not open.
std::string contents(io::IFileArchive* archive, const char* name)
{
	io::IReadFile* file = archive->openFile(name);
	// An entry that opens but has no bytes gives "" instead, so an empty file and a refused one
	// stay distinguishable.
	if (!file)
		return "<none>";
	std::string s = test::readAll(file);
	file->drop();
	return s;
}

// One archive with the entries to compare. An entry's name is also the path of its source below
// src, in the same spelling.
struct SFixture
{
	const char* archive;
	std::vector<const char*> entries;
};

const SFixture Fixtures[] = {
	{ "basic.zip", { "readme.txt", "data.bin", "empty.txt", "Textures/Wall.TXT", "Textures/sub/deep.txt" } },
	{ "basic.pk3", { "readme.txt", "Textures/sub/deep.txt" } },
	{ "descriptor.zip", { "readme.txt", "Textures/Wall.TXT", "data.bin" } },
	{ "bzip2.zip", { "readme.txt", "data.bin", "Textures/Wall.TXT" } },
	{ "lzma.zip", { "readme.txt", "data.bin", "Textures/Wall.TXT" } },
	{ "pybzip2.zip", { "readme.txt", "data.bin" } },
	{ "pylzma.zip", { "readme.txt", "data.bin" } },
	{ "aes256.zip", { "readme.txt", "data.bin" } },
	{ "aes128.zip", { "Textures/Wall.TXT" } },
	// AES-192, and entries longer than one 32 KiB decryption chunk (stored and deflated)
	{ "aes192.zip", { "long.bin", "readme.txt" } },
	{ "aes256_long.zip", { "long.bin" } },
};

} // end anonymous namespace

TEST(Zip, EveryFixtureEntryEqualsItsSource)
{
	for (const SFixture& f : Fixtures)
	{
		SCOPED_TRACE(f.archive);
		// A new file system for every fixture: names such as readme.txt occur in several of them,
		// and an earlier mount could otherwise answer for the one under test.
		io::IFileSystem* fs = io::createFileSystem();
		io::IFileArchive* archive = nullptr;
		ASSERT_TRUE(fs->mountArchive((Dir + f.archive).c_str(), true, false, io::ARCHIVE_UNKNOWN, "SECRET", &archive));
		EXPECT_EQ(io::ARCHIVE_ZIP, archive->getType());
		for (const char* name : f.entries)
		{
			io::IReadFile* file = fs->openReadFile(name);
			ASSERT_NE(nullptr, file) << name;
			// The mount ignores case, so the file reports its name in lower case:
			// Textures/Wall.TXT comes back as textures/wall.txt. The source below is still looked
			// up in the original spelling.
			EXPECT_EQ(io::path(name).toLower(), file->getFileName());
			// Compares inside EXPECT_TRUE so that a mismatch does not print two whole binary
			// files.
			EXPECT_TRUE(source(name) == test::readAll(file)) << name;
			file->drop();
		}
		fs->drop();
	}
}

TEST(Zip, ListingFollowsTheCaseAndPathRules)
{
	const std::string bytes = fileBytes(Dir + "basic.zip");
	io::IFileArchive* keep = readerOver(bytes, "dir/basic.zip");
	const io::IFileList* list = keep->getFileList();
	EXPECT_STREQ("dir/basic.zip", list->getPath().c_str());
	// Directories come first, then files, each group ordered without regard to case: readme.txt
	// precedes Textures and sub precedes Wall. By byte value the capital T and W would sort ahead.
	const char* expected[] = { "Textures", "Textures/sub", "data.bin", "empty.txt", "readme.txt",
		"Textures/sub/deep.txt", "Textures/Wall.TXT" };
	ASSERT_EQ(7u, list->getCount());
	for (u32 i = 0; i < 7; ++i)
	{
		EXPECT_STREQ(expected[i], list->getFullName(i).c_str()) << i;
		EXPECT_EQ(i < 2, list->isDirectory(i)) << i;
	}
	EXPECT_EQ(20290u, list->getSize(4));
	EXPECT_STREQ("Wall.TXT", list->getName(6).c_str());
	// a directory is found as one and does not open as a file
	EXPECT_GE(list->find("textures/", true), 0);
	// Without the second argument the search is for a file, so the directory of that name does not
	// match.
	EXPECT_EQ(-1, list->find("Textures"));
	EXPECT_EQ(nullptr, keep->openFile("Textures"));
	// The archive was read with ignoreCase false, which keeps the listed spelling, yet the lookup
	// still accepts other case and backslashes.
	EXPECT_EQ(source("Textures/Wall.TXT"), contents(keep, "textures\\wall.txt"));
	keep->drop();

	io::IFileArchive* flat = readerOver(bytes, "basic.zip", true, true);
	EXPECT_EQ(source("Textures/sub/deep.txt"), contents(flat, "DEEP.TXT"));
	// With paths ignored the folder in the request is dropped as well, so a directory that does
	// not exist in the archive makes no difference.
	EXPECT_EQ(source("Textures/Wall.TXT"), contents(flat, "other/wall.txt"));
	EXPECT_STREQ("wall.txt", flat->getFileList()->getFullName(6).c_str());
	flat->drop();
}

TEST(Zip, StoredEntriesAreIndependentWindowsThatOutliveTheArchive)
{
	io::IFileArchive* archive = readerOver(fileBytes(Dir + "basic.zip"));
	io::IReadFile* a = archive->openFile("data.bin");
	io::IReadFile* b = archive->openFile("data.bin");
	// Dropped before any read, so the two open files must keep the underlying data alive by
	// themselves.
	archive->drop();
	ASSERT_TRUE(a && b);
	const std::string expected = source("data.bin");
	ASSERT_EQ(static_cast<long>(expected.size()), a->getSize());
	c8 x[100], y[50];
	// The reads are interleaved: a takes bytes 0 to 99, b takes 0 to 49, then a takes 100 to 149.
	// Shared positions would make the third read start elsewhere. That read also overwrites y, so
	// the comparison at offset 100 below is about a.
	ASSERT_EQ(100, a->read(x, 100));
	ASSERT_EQ(50, b->read(y, 50));
	ASSERT_EQ(50, a->read(y, 50));
	EXPECT_EQ(0, std::memcmp(x, expected.data(), 100));
	EXPECT_EQ(0, std::memcmp(y, expected.data() + 100, 50));
	EXPECT_EQ(150, a->getPos());
	EXPECT_EQ(50, b->getPos());
	a->drop();
	b->drop();
}

TEST(Zip, GzipMembersAreNamedFromTheHeaderOrTheFile)
{
	// The first two entry names follow from the file name: .tgz becomes .tar and .gz is cut off.
	// Inner.txt and Headers.txt appear in no file name, so they have to come from the GZIP header.
	const struct
	{
		const char* file;
		const char* entry;
	} cases[] = { { "model.tgz", "model.tar" }, { "model.obj.gz", "model.obj" }, { "named.gz", "Inner.txt" },
		{ "headers.gz", "Headers.txt" } }; // the last with an extra field, a comment and a header CRC
	for (const auto& c : cases)
	{
		io::IFileSystem* fs = io::createFileSystem();
		io::IFileArchive* archive = nullptr;
		ASSERT_TRUE(fs->mountArchive((Dir + c.file).c_str(), false, true, io::ARCHIVE_UNKNOWN, "", &archive));
		EXPECT_EQ(io::ARCHIVE_GZIP, archive->getType());
		ASSERT_EQ(1u, archive->getFileList()->getCount()) << c.file;
		EXPECT_STREQ(c.entry, archive->getFileList()->getFullName(0).c_str());
		// The uncompressed size of readme.txt, which is the content of all four files.
		EXPECT_EQ(20290u, archive->getFileList()->getSize(0));
		io::IReadFile* file = fs->openReadFile(c.entry);
		ASSERT_NE(nullptr, file) << c.file;
		EXPECT_EQ(source("readme.txt"), test::readAll(file));
		file->drop();
		fs->drop();
	}
}

TEST(Zip, LoaderRecognisesNamesContentsAndTypes)
{
	// No file system is needed, because nothing below asks the loader to open an archive by name.
	io::CArchiveLoaderZIP* loader = new io::CArchiveLoaderZIP(nullptr);
	// Case does not matter, and a name that ends in a bare dot, with an empty extension, is
	// accepted too.
	for (const char* name : { "a.zip", "b/C.PK3", "x.gz", "y.TGZ", "archive." })
		EXPECT_TRUE(loader->canLoadName(name)) << name;
	// Only the last extension counts, so a.zip.bak fails, and "zip" without a dot has none.
	for (const char* name : { "a.tar", "zip", "a.zip.bak", "a.7z" })
		EXPECT_FALSE(loader->canLoadName(name)) << name;
	// The GZIP bytes end in a zero, so their length is passed explicitly; from a plain literal the
	// string would stop after three bytes. A lone end record, PK 5 6, is refused although it is a
	// ZIP signature, and PK 3 is one byte short.
	const struct
	{
		std::string bytes;
		bool accepted;
	} contentsCases[] = { { std::string("PK\3\4rest", 8), true }, { std::string("\x1f\x8b\x08\x00", 4), true },
		{ "PK\5\6", false }, { "PK\3", false }, { "", false } };
	for (const auto& c : contentsCases)
	{
		// Without the last argument the file does not take over the buffer; it stays with c.bytes,
		// which outlives the file.
		io::IReadFile* file = io::makeMemoryReadFile(c.bytes.data(), static_cast<long>(c.bytes.size()), "m");
		EXPECT_EQ(c.accepted, loader->canLoadFile(file)) << c.bytes;
		file->drop();
	}
	EXPECT_TRUE(loader->canLoadType(io::ARCHIVE_ZIP));
	EXPECT_TRUE(loader->canLoadType(io::ARCHIVE_GZIP));
	EXPECT_FALSE(loader->canLoadType(io::ARCHIVE_PAK));
	EXPECT_EQ(nullptr, loader->createFromFile(nullptr, true, true));
	loader->drop();

	// the file system registers it last of the built-in loaders, so it is asked first
	io::IFileSystem* fs = io::createFileSystem();
	ASSERT_EQ(6u, fs->getArchiveLoaderCount());
	EXPECT_TRUE(fs->getArchiveLoader(5)->canLoadType(io::ARCHIVE_GZIP));
	EXPECT_FALSE(fs->getArchiveLoader(4)->canLoadType(io::ARCHIVE_ZIP));
	fs->drop();

	// a reader over something else simply has no entries
	io::IFileArchive* empty = readerOver("not an archive at all");
	EXPECT_EQ(0u, empty->getFileList()->getCount());
	// Index 0 is already out of range in an empty listing and has to give null.
	EXPECT_EQ(nullptr, empty->openFileAt(0));
	empty->drop();
}

TEST(Zip, MountingByContentAndByType)
{
	test::TempTree tree;
	tree.file("archive.dat", fileBytes(Dir + "basic.zip"));
	io::IFileSystem* fs = io::createFileSystem();
	// The extension .dat says nothing about the format, so the mount succeeds only if a loader
	// recognises the leading bytes.
	EXPECT_TRUE(fs->mountArchive((tree / "archive.dat").c_str()));
	EXPECT_TRUE(fs->mountArchive((Dir + "named.gz").c_str(), true, true, io::ARCHIVE_GZIP));
	EXPECT_TRUE(fs->mountZipArchive((Dir + "lzma.zip").c_str(), false, false));
	EXPECT_EQ(3u, fs->getArchiveCount());
	EXPECT_EQ(source("Textures/sub/deep.txt"), [&] {
		io::IReadFile* f = fs->openReadFile("textures/sub/deep.txt");
		std::string s = f ? test::readAll(f) : "<none>";
		if (f)
			f->drop();
		return s;
	}());
	// Stored in named.gz as Inner.txt; the lower-case name finds it.
	EXPECT_TRUE(fs->fileExists("inner.txt"));
	fs->drop();
}

TEST(Zip, PasswordsForWinZipAesEntries)
{
	test::CapturingLogger logger;
	io::IFileSystem* fs = io::createFileSystem();
	const io::path name = (Dir + "aes256.zip").c_str();
	io::IFileArchive* archive = nullptr;
	// Mounting succeeds even with a wrong password, since the listing is not encrypted; the
	// password is tested when an entry is opened.
	ASSERT_TRUE(fs->mountArchive(name, false, false, io::ARCHIVE_UNKNOWN, "WRONG", &archive));
	EXPECT_EQ(nullptr, fs->openReadFile("readme.txt"));
	EXPECT_TRUE(logger.contains("Reading encrypted file."));
	EXPECT_TRUE(logger.contains("Wrong password"));
	// The password is read at each opening, so assigning it here affects the next openFile without
	// mounting again. The archive is still held by the file system and is not dropped by this
	// test.
	archive->password = "";
	EXPECT_EQ("<none>", contents(archive, "data.bin"));
	// One byte over the limit of 128.
	archive->password = std::string(129, 'S').c_str();
	EXPECT_EQ("<none>", contents(archive, "data.bin"));

	// A password of 128 bytes is used whole; the same with one more byte is refused.
	const std::string long128 = fileBytes(Dir + "aes_pw128.password");
	ASSERT_EQ(128u, long128.size());
	io::IFileArchive* longer = readerOver(fileBytes(Dir + "aes_pw128.zip"));
	ASSERT_NE(nullptr, longer);
	longer->password = long128.c_str();
	EXPECT_EQ(source("readme.txt"), contents(longer, "readme.txt"));
	longer->password = (long128 + long128[0]).c_str();
	EXPECT_EQ("<none>", contents(longer, "readme.txt"));
	// The first 127 bytes alone must fail, which shows that the last byte of the long password
	// takes part in the key.
	longer->password = long128.substr(0, 127).c_str();
	EXPECT_EQ("<none>", contents(longer, "readme.txt"));
	longer->drop();

	// mounting again with a password replaces it
	ASSERT_TRUE(fs->mountArchive(name, false, false, io::ARCHIVE_UNKNOWN, "SECRET"));
	EXPECT_EQ(1u, fs->getArchiveCount());
	// The pointer from the first mount now opens the entry, although its password was last set to
	// a useless value: the second mount updated the same archive instead of adding one.
	EXPECT_EQ(source("readme.txt"), contents(archive, "readme.txt"));
	fs->drop();

	// traditional encryption is refused rather than handed out as cipher text
	io::IFileArchive* crypt = readerOver(fileBytes(Dir + "zipcrypto.zip"));
	crypt->password = "SECRET";
	// Earlier attempts have left lines in the logger; clearing them ties the message below to this
	// opening.
	logger.lines.clear();
	EXPECT_EQ("<none>", contents(crypt, "Textures/Wall.TXT"));
	EXPECT_TRUE(logger.contains("Decryption support not enabled. File cannot be read."));
	crypt->drop();
}

namespace
{

// Low byte first, as ZIP and GZIP store numbers. put32 builds on it with the low half first, so
// 0x12345678 becomes the bytes 78 56 34 12.
void put16(std::string& b, size_t at, u32 v)
{
	b[at] = static_cast<c8>(v);
	b[at + 1] = static_cast<c8>(v >> 8);
}

void put32(std::string& b, size_t at, u32 v)
{
	put16(b, at, v & 0xFFFF);
	put16(b, at + 2, v >> 16);
}

u32 get32(const std::string& b, size_t at)
{
	u32 v = 0;
	// Starts at the highest byte and shifts it up. The cast to u8 matters because a plain char of
	// 0x80 or more may be negative and would fill the upper bits with ones.
	for (int i = 3; i >= 0; --i)
		v = v << 8 | static_cast<u8>(b[at + i]);
	return v;
}

//! Position of the header with that signature whose name is name (local: name at 30, central: 46).
size_t header(const std::string& b, const char* signature, const std::string& name)
{
	// The third signature byte tells the two kinds apart: 3 for a local header, otherwise a
	// central entry.
	const bool isLocal = signature[2] == 3;
	const size_t nameAt = isLocal ? 30 : 46;
	const size_t lengthAt = isLocal ? 26 : 28;
	// The signature can also turn up by chance inside compressed data or belong to another entry,
	// so a hit counts only if the stored name and its length agree.
	for (size_t p = b.find(signature); p != std::string::npos; p = b.find(signature, p + 1))
	{
		const u32 length = static_cast<u8>(b[p + lengthAt]) | static_cast<u8>(b[p + lengthAt + 1]) << 8;
		if (b.compare(p + nameAt, length, name) == 0 && length == name.size())
			return p;
	}
	// Marks the test as failed but does not stop it; the caller carries on with position 0.
	ADD_FAILURE() << "no header for " << name;
	return 0;
}

size_t local(const std::string& b, const char* name)
{
	return header(b, "PK\3\4", name);
}

size_t central(const std::string& b, const char* name)
{
	return header(b, "PK\1\2", name);
}

size_t endRecord(const std::string& b)
{
	// Searched from the back, because the end record closes the archive and the same four bytes
	// may occur earlier in the data.
	return b.rfind("PK\5\6");
}

//! Where an entry's data begins, from its local header.
size_t dataOf(const std::string& b, const char* name)
{
	const size_t p = local(b, name);
	// 30 fixed bytes, then the name, then the extra field: a name of 10 bytes and an extra field
	// of 11 put the data at p + 51. Both lengths come from the local header, since the central
	// entry may carry a different extra field.
	return p + 30 + (static_cast<u8>(b[p + 26]) | static_cast<u8>(b[p + 27]) << 8) +
		(static_cast<u8>(b[p + 28]) | static_cast<u8>(b[p + 29]) << 8);
}

//! Sets a field in the local header and the central entry of a name (offsets of the local header).
void setBoth(std::string& b, const char* name, size_t localField, u32 value, bool wide = true)
{
	// A central entry has one more 16-bit field ahead of the shared ones, so each of them lies 2
	// bytes later: the compressed size is at 18 locally and at 20 centrally. This holds for the
	// offsets used here: 6 flags, 8 method, 14 CRC, 18 and 22 the sizes. Changing both places
	// keeps the headers in agreement, so the reader meets the bad value whichever one it uses.
	const size_t c = central(b, name);
	const size_t l = local(b, name);
	if (wide)
	{
		put32(b, l + localField, value);
		put32(b, c + localField + 2, value);
	}
	else
	{
		put16(b, l + localField, value);
		put16(b, c + localField + 2, value);
	}
}

// One damaged archive: patch edits the fixture's bytes in place, and entry is the one that must
// then refuse to open.
struct SHostile
{
	const char* what;
	const char* fixture;
	const char* entry;
	std::function<void(std::string&)> patch;
	// Null where the entry vanishes from the listing; the log is then not checked.
	const char* log;   // expected in the log when the entry is listed but fails to open
	bool listed;
};

// Some values explained. Deflate expands at most about 1032 to 1, so even 20290 compressed bytes
// could not reach the declared 100 << 20. An AES-256 entry needs 16 bytes of salt, 2 of password
// check and 10 of authentication code, so 20 is too short; byte 40 lies past salt and check, in
// the payload, and the last byte belongs to the code. GZIP ends with the CRC and then the size,
// four bytes each. Cut to 16 bytes, it keeps six after the fixed header, too few for Inner.txt.
const SHostile Hostile[] = {
	{ "deflate stream cut short", "basic.zip", "readme.txt",
		[](std::string& b) { setBoth(b, "readme.txt", 18, get32(b, local(b, "readme.txt") + 18) / 2); },
		"Error decompressing readme.txt", true },
	{ "stream inflates past its declared size", "basic.zip", "readme.txt",
		[](std::string& b) { setBoth(b, "readme.txt", 22, 100); }, "Error decompressing readme.txt", true },
	{ "declared size beyond the cap", "basic.zip", "readme.txt",
		[](std::string& b) { setBoth(b, "readme.txt", 22, 0xFFFFFFF0u); }, "Declared size too large in readme.txt", true },
	{ "declared size beyond what deflate can reach", "basic.zip", "readme.txt",
		[](std::string& b) { setBoth(b, "readme.txt", 22, 100u << 20); }, "Declared size too large in readme.txt", true },
	{ "wrong CRC", "basic.zip", "readme.txt",
		[](std::string& b) { setBoth(b, "readme.txt", 14, 0x12345678); }, "Checksum error in readme.txt", true },
	{ "stored entry with a damaged byte", "basic.zip", "data.bin",
		[](std::string& b) { b[dataOf(b, "data.bin") + 2999] ^= 1; }, "Checksum error in data.bin", true },
	{ "corrupt deflate data", "basic.zip", "readme.txt",
		[](std::string& b) { b[dataOf(b, "readme.txt") + 400] ^= 0x55; }, "readme.txt", true },
	{ "unsupported method", "basic.zip", "readme.txt",
		[](std::string& b) { setBoth(b, "readme.txt", 8, 6, false); },
		"file has unsupported compression method. readme.txt", true },
	{ "AES method without the encryption flag", "basic.zip", "readme.txt",
		[](std::string& b) { setBoth(b, "readme.txt", 8, 99, false); },
		"Decryption support not enabled. File cannot be read.", true },
	{ "compressed size past the end ends the walk", "basic.zip", "readme.txt",
		[](std::string& b) { setBoth(b, "readme.txt", 18, 0x7FFFFFF0u); }, nullptr, false },
	{ "authentication code broken", "aes256.zip", "readme.txt",
		[](std::string& b) { b[dataOf(b, "readme.txt") + get32(b, local(b, "readme.txt") + 18) - 1] ^= 1; },
		"Error on encryption check", true },
	{ "encrypted payload broken", "aes256.zip", "readme.txt",
		[](std::string& b) { b[dataOf(b, "readme.txt") + 40] ^= 1; }, "Error on encryption check", true },
	{ "AES version 1 keeps a CRC, which is compared", "aes256.zip", "readme.txt",
		[](std::string& b) { b[b.find(std::string("\x01\x99\x07\x00", 4), local(b, "readme.txt")) + 4] = 1; },
		"Checksum error in readme.txt", true },
	{ "AES entry shorter than its salt and code", "aes256.zip", "readme.txt",
		[](std::string& b) { setBoth(b, "readme.txt", 18, 20); }, "Error on encryption check", true },
	{ "bzip2 stream past its declared size", "bzip2.zip", "readme.txt",
		[](std::string& b) { setBoth(b, "readme.txt", 22, 1000); }, "Error decompressing readme.txt", true },
	{ "LZMA stream past its declared size", "lzma.zip", "readme.txt",
		[](std::string& b) { setBoth(b, "readme.txt", 22, 1000); }, "Error decompressing: readme.txt", true },
	{ "LZMA properties cut", "lzma.zip", "readme.txt",
		[](std::string& b) { put16(b, dataOf(b, "readme.txt") + 2, 0xFFFF); }, "Error decompressing: readme.txt", true },
	{ "central entry points past the end", "descriptor.zip", "readme.txt",
		[](std::string& b) { put32(b, central(b, "readme.txt") + 42, 0xFFFFFFF0u); }, nullptr, false },
	{ "central entry points at the directory", "descriptor.zip", "readme.txt",
		[](std::string& b) { put32(b, central(b, "readme.txt") + 42, get32(b, endRecord(b) + 16)); }, nullptr, false },
	{ "central sizes past the end", "descriptor.zip", "readme.txt",
		[](std::string& b) { put32(b, central(b, "readme.txt") + 20, 0x7FFFFFF0u); }, nullptr, false },
	{ "directory offset past the end", "descriptor.zip", "readme.txt",
		[](std::string& b) { put32(b, endRecord(b) + 16, 0xFFFFFFF0u); }, nullptr, false },
	{ "directory offset at the end record", "descriptor.zip", "readme.txt",
		[](std::string& b) { put32(b, endRecord(b) + 16, static_cast<u32>(endRecord(b))); }, nullptr, false },
	{ "end record lost", "descriptor.zip", "readme.txt",
		[](std::string& b) { b[endRecord(b) + 3] = 0; }, nullptr, false },
	{ "GZIP size beyond the cap", "named.gz", "Inner.txt",
		[](std::string& b) { put32(b, b.size() - 4, 0xFFFFFFFFu); }, "Declared size too large in Inner.txt", true },
	{ "GZIP checksum", "named.gz", "Inner.txt",
		[](std::string& b) { put32(b, b.size() - 8, 0); }, "Checksum error in Inner.txt", true },
	{ "GZIP name never terminated", "named.gz", "Inner.txt",
		[](std::string& b) { b.resize(16); }, nullptr, false },
};

} // end anonymous namespace

TEST(Zip, HostileArchivesGiveALogLineAndNoEntry)
{
	for (const SHostile& h : Hostile)
	{
		SCOPED_TRACE(h.what);
		std::string bytes = fileBytes(Dir + h.fixture);
		h.patch(bytes);
		// Created anew for each case, so a line logged for one archive cannot satisfy the check of
		// the next.
		test::CapturingLogger logger;
		io::IFileArchive* archive = readerOver(bytes, h.fixture);
		archive->password = "SECRET";
		EXPECT_EQ(h.listed, archive->getFileList()->find(h.entry) >= 0);
		EXPECT_EQ("<none>", contents(archive, h.entry));
		if (h.log)
		{
			EXPECT_TRUE(logger.contains(h.log)) << (logger.lines.empty() ? "" : logger.lines.back());
		}
		// the other entries stay readable
		for (u32 i = 0; i < archive->getFileList()->getCount(); ++i)
		{
			const io::path& other = archive->getFileList()->getFullName(i);
			// The GZIP entry is left out because src holds no file called Inner.txt. Where the
			// damage empties the listing, the loop has nothing to check.
			if (!archive->getFileList()->isDirectory(i) && other != h.entry && other.find("Inner") < 0)
			{
				EXPECT_TRUE(source(other.c_str()) == contents(archive, other.c_str())) << other.c_str();
			}
		}
		archive->drop();
	}
}

TEST(Zip, LzmaDecodesByDeclaredSizeWithAnyDictionarySize)
{
	// a hostile dictionary size does not decide the allocation; without the end-marker flag the
	// stream stops at the declared size (the marker after it is still accepted)
	std::string bytes = fileBytes(Dir + "lzma.zip");
	// LZMA data in a ZIP starts with two version bytes, two for the length of the properties and
	// one properties byte, so the dictionary size is at 5. The value asks for almost 4 GiB.
	put32(bytes, dataOf(bytes, "readme.txt") + 5, 0xFFFFFFFFu);
	// Offset 6 holds the flags; 0 clears bit 1, which announces the end marker for LZMA.
	setBoth(bytes, "Textures/Wall.TXT", 6, 0, false);
	io::IFileArchive* archive = readerOver(bytes);
	EXPECT_EQ(source("readme.txt"), contents(archive, "readme.txt"));
	EXPECT_EQ(source("Textures/Wall.TXT"), contents(archive, "Textures/Wall.TXT"));
	archive->drop();
}

TEST(Zip, TruncatedArchivesOpenCorrectlyOrNotAtAll)
{
	for (const char* fixture : { "basic.zip", "descriptor.zip", "bzip2.zip", "lzma.zip", "aes256.zip", "named.gz" })
	{
		const std::string whole = fileBytes(Dir + fixture);
		// Opening an AES entry includes a costly key derivation, so this fixture is cut at fewer
		// places: 0, 97, 194 and so on instead of 0, 7, 14.
		const size_t step = std::string(fixture) == "aes256.zip" ? 97 : 7;
		for (size_t size = 0; size < whole.size(); size += step)
		{
			// Takes the log lines of the many expected failures; they are not examined.
			test::CapturingLogger quiet;
			io::IFileArchive* archive = readerOver(whole.substr(0, size), fixture);
			archive->password = "SECRET";
			const io::IFileList* list = archive->getFileList();
			for (u32 i = 0; i < list->getCount(); ++i)
			{
				io::IReadFile* file = list->isDirectory(i) ? nullptr : archive->openFileAt(i);
				// Refusing a cut entry is a valid outcome. What must not happen is an entry that
				// opens with wrong or shortened content.
				if (!file)
					continue;
				const std::string name = list->getFullName(i).c_str();
				// Inner.txt holds the text of readme.txt, so it is compared with that source.
				EXPECT_TRUE((name == "Inner.txt" ? source("readme.txt") : source(name)) == test::readAll(file))
					<< fixture << " cut at " << size << ": " << name;
				file->drop();
			}
			archive->drop();
		}
	}
}
