// XML reader and writer: encodings made by iconv, both readers over the same documents, the
// node-level rules, truncated input, and the writer's bytes.
#include "ioTestHelpers.h"
#include "io/CMemoryFile.h"
#include "io/CXMLReader.h"
#include "io/CXMLWriter.h"

#include <gtest/gtest.h>
#include <fstream>
#include <sstream>

using namespace qel;

namespace
{

//! One node with its texts as Unicode code points, whatever the reader's character type.
struct Node
{
	io::XmlNodeType type;
	std::u32string name;
	bool empty;
	std::vector<std::pair<std::u32string, std::u32string> > attributes;

	bool operator==(const Node& o) const
	{
		return type == o.type && name == o.name && empty == o.empty && attributes == o.attributes;
	}
};

//! Decodes the units a reader handed out according to the file's encoding (readers copy units).
template <class C>
std::u32string decode(const C* text, io::TextFormat source)
{
	std::u32string out;
	if (!text)
		return out;
	// The units are gathered first so that the loop below can look ahead within a known length.
	// Going through the unsigned type matters: where char is signed, 0xC3 would otherwise widen to
	// 0xFFFFFFC3 and pass for a four-byte lead.
	std::vector<u32> units;
	for (; *text; ++text)
		units.push_back(static_cast<u32>(static_cast<std::make_unsigned_t<C> >(*text)));
	for (size_t i = 0; i < units.size(); ++i)
	{
		// A UTF-16 high surrogate takes the next unit with it: 0xD83D 0xDE00 gives 0x10000 +
		// 0xF400 + 0x200 = 0x1F600. Units that are already whole code points go through unchanged.
		u32 c = units[i];
		if (source == io::FORMAT_UTF8 || source == io::FORMAT_ASCII)
		{
			// The lead byte tells how many continuation bytes follow, and the mask removes its
			// length bits. For 0xC3 0xA9 extra is 1, the mask 0x1F leaves 3, and 3 << 6 | 0x29 is
			// 0xE9. The check on i stops a sequence cut off at the end of the text.
			const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
			c &= extra ? (0x3F >> extra) : 0xFF;
			for (int k = 0; k < extra && i + 1 < units.size(); ++k)
				c = (c << 6) | (units[++i] & 0x3F);
		}
		else if ((source == io::FORMAT_UTF16_LE || source == io::FORMAT_UTF16_BE) && c >= 0xD800 && c < 0xDC00 &&
			i + 1 < units.size())
			c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
		out.push_back(static_cast<char32_t>(c));
	}
	return out;
}

template <class Reader>
std::vector<Node> readNodes(Reader* reader)
{
	std::vector<Node> nodes;
	// The source format, not the parser format, drives decoding, because the readers hand out
	// units copied from the file without joining UTF-8 bytes into characters.
	const io::TextFormat source = reader->getSourceFormat();
	while (reader->readNext())
	{
		Node n;
		n.type = reader->getNodeType();
		n.name = decode(reader->getNodeName(), source);
		n.empty = reader->isEmptyElement();
		for (u32 i = 0; i < reader->getAttributeCount(); ++i)
			n.attributes.emplace_back(decode(reader->getAttributeNameAt(static_cast<s32>(i)), source),
				decode(reader->getAttributeValueAt(static_cast<s32>(i)), source));
		nodes.push_back(n);
	}
	return nodes;
}

std::string slurp(const std::string& fileName)
{
	std::ifstream in(fileName, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

//! A memory read file over an exact-size heap copy, so that over-reads are caught.
io::IReadFile* memoryFile(const std::string& bytes)
{
	// For non-empty input no terminator or spare byte is added, so a read one past the end leaves
	// the allocation. The last argument hands the buffer to the memory file, since nothing here
	// frees it.
	c8* copy = new c8[bytes.size() ? bytes.size() : 1];
	bytes.copy(copy, bytes.size());
	return io::makeMemoryReadFile(copy, static_cast<long>(bytes.size()), "memory.xml", true);
}

std::vector<Node> nodesUtf8(const std::string& bytes)
{
	io::IReadFile* file = memoryFile(bytes);
	io::IXMLReaderUTF8* reader = io::createIXMLReaderUTF8(file);
	// Our reference goes back before reading starts; the reader must keep the file for as long as
	// it needs it.
	file->drop();
	std::vector<Node> nodes = readNodes(reader);
	reader->drop();
	return nodes;
}

std::vector<Node> nodesWide(const std::string& bytes)
{
	io::IReadFile* file = memoryFile(bytes);
	io::IXMLReader* reader = io::createIXMLReader(file);
	file->drop();
	std::vector<Node> nodes = readNodes(reader);
	reader->drop();
	return nodes;
}

std::u32string u(const char* utf8)
{
	return decode(utf8, io::FORMAT_UTF8);
}

const std::string Data = std::string(QEL_TEST_DATA) + "/io/";

} // end anonymous namespace

TEST(XmlReader, EveryEncodingGivesTheSameNodesInBothReaders)
{
	io::IFileSystem* fs = io::createFileSystem();
	// UTF-8 without a byte order mark is reported as FORMAT_ASCII. decode treats both alike, so
	// the accented letter and the emoji still compare equal.
	const struct { const char* file; io::TextFormat format; } encodings[] = {
		{ "sample.utf8.xml", io::FORMAT_ASCII }, { "sample.utf8bom.xml", io::FORMAT_UTF8 },
		{ "sample.utf16le.xml", io::FORMAT_UTF16_LE }, { "sample.utf16be.xml", io::FORMAT_UTF16_BE },
		{ "sample.utf32le.xml", io::FORMAT_UTF32_LE }, { "sample.utf32be.xml", io::FORMAT_UTF32_BE } };
	std::vector<Node> reference;
	for (const auto& e : encodings)
	{
		io::IXMLReader* wide = fs->createXmlReader((Data + e.file).c_str());
		io::IXMLReaderUTF8* narrow = fs->createXmlReaderUtf8((Data + e.file).c_str());
		ASSERT_NE(nullptr, wide) << e.file;
		ASSERT_NE(nullptr, narrow) << e.file;
		EXPECT_EQ(e.format, wide->getSourceFormat()) << e.file;
		EXPECT_EQ(io::FORMAT_UTF32_LE, wide->getParserFormat());
		EXPECT_EQ(io::FORMAT_UTF8, narrow->getParserFormat());
		const std::vector<Node> wideNodes = readNodes(wide);
		// The first encoding sets the reference and the others are held against it. That alone
		// would accept a shared mistake, so the table after the loop checks the reference itself.
		if (reference.empty())
			reference = wideNodes;
		EXPECT_TRUE(wideNodes == reference) << e.file;
		// the 8-bit reader keeps the low byte of each unit: same stream for 8-bit sources
		if (e.format == io::FORMAT_ASCII || e.format == io::FORMAT_UTF8)
		{
			EXPECT_TRUE(readNodes(narrow) == reference) << e.file;
		}
		wide->drop();
		narrow->drop();
	}
	fs->drop();

	const struct { io::XmlNodeType type; const char* name; } expected[] = {
		{ io::NODE_UNKNOWN, "" }, { io::NODE_COMMENT, " sample for the reader tests " }, { io::NODE_ELEMENT, "scene" },
		{ io::NODE_ELEMENT, "node" }, { io::NODE_ELEMENT, "text" }, { io::NODE_TEXT, "café & 😀 tail" },
		{ io::NODE_ELEMENT_END, "text" }, { io::NODE_ELEMENT, "empty" }, { io::NODE_CDATA, "raw <x> & stuff" },
		{ io::NODE_ELEMENT, "deep" }, { io::NODE_ELEMENT, "deeper" }, { io::NODE_ELEMENT_END, "deep" },
		{ io::NODE_ELEMENT_END, "scene" } };
	// Has to be an ASSERT: the loop and the fixed indexes 2 and 3 below rely on this size. An
	// empty element such as "node" has no end node, so starts and ends do not pair up in the
	// table.
	ASSERT_EQ(sizeof(expected) / sizeof(expected[0]), reference.size());
	for (size_t k = 0; k < reference.size(); ++k)
	{
		EXPECT_EQ(expected[k].type, reference[k].type) << k;
		EXPECT_TRUE(u(expected[k].name) == reference[k].name) << k;
	}
	const Node& scene = reference[2];
	ASSERT_EQ(2u, scene.attributes.size());
	EXPECT_TRUE(scene.attributes[0].second == u("Caf&#233; & bar"));
	EXPECT_TRUE(scene.attributes[1].second == u("outer"));
	EXPECT_TRUE(reference[3].empty);
	EXPECT_TRUE(reference[3].attributes[1].second == u("<tag> \"q\" 'a'"));
}

// The digit is the XmlNodeType value: 1 element, 2 element end, 3 text, 4 comment, 5 CDATA, 6
// unknown, so reordering that enum breaks the strings. Text made of white space gives no node, nor
// does text with no tag after it ("tail"). A tag that is never closed gives an element with an
// empty name.
TEST(XmlReader, NodeRules)
{
	// each case: document, then the expected nodes as "type:name" joined by '|'
	const struct { const char* xml; const char* nodes; } cases[] = {
		{ "<a x=\"1\" y='2'/>", "1:a" },
		{ "<a>   \t\r\n</a>", "1:a|2:a" },
		{ "<a> b </a>", "1:a|3: b |2:a" },
		{ "<a>x&amp;y|a&amp;b|&#65;|a&foo;b|&lt;&gt;&quot;&apos;|&amp|&</a>", "1:a|3:x&y|a&b|&#65;|a&foo;b|<>\"'|&amp|&|2:a" },
		{ "<!-- a > b --><x/>", "4: |3: b -->|1:x" },
		{ "<!--<inner>-->", "4:<inner>" },
		{ "<![CDATA[<x>]]>", "5:<x>" },
		{ "<![CDATA[no end", "5:" },
		{ "<?xml version=\"1.0\"?><r/>", "6:|1:r" },
		{ "text after<e/>tail", "3:text after|1:e" },
		{ "<a/ >", "1:a" },
		{ "</  end  >", "2:  end  " },
		{ "<unterminated x=\"1", "1:" },
		{ "<", "1:" },
		{ "", "" },
	};
	// A comment ends where its angle brackets balance, and the last two characters before that
	// bracket are dropped as the dashes. In "<!-- a > b -->" the first '>' closes it: " a " loses
	// two characters and leaves " ", and the rest becomes text. "<!--<inner>-->" opens one more
	// bracket and so runs to its real end.
	for (const auto& c : cases)
	{
		std::string got;
		for (const Node& n : nodesUtf8(c.xml))
		{
			if (!got.empty())
				got += "|";
			got += std::to_string(n.type) + ":";
			for (char32_t ch : n.name)
				got += static_cast<char>(ch);
		}
		EXPECT_EQ(c.nodes, got) << c.xml;
	}
}

TEST(XmlReader, AttributesAndUnitCopy)
{
	io::IReadFile* file = memoryFile("<a n=\"-12\" f='2.5e1' s = \"x\" bad=\"7z\" big=\"99999999999\"/>");
	io::IXMLReaderUTF8* reader = io::createIXMLReaderUTF8(file);
	file->drop();
	ASSERT_TRUE(reader->readNext());
	EXPECT_TRUE(reader->isEmptyElement());
	EXPECT_EQ(5u, reader->getAttributeCount());
	// Numbers are read as far as they parse: "7z" gives 7, and 99999999999 is held at the largest
	// 32-bit value, 2147483647.
	EXPECT_EQ(-12, reader->getAttributeAsInt("n"));
	EXPECT_FLOAT_EQ(25.f, reader->getAttributeAsFloat("f"));
	EXPECT_FLOAT_EQ(25.f, reader->getAttributeAsFloatAt(1));
	EXPECT_STREQ("x", reader->getAttributeValue("s")); // white space around '=' is accepted
	EXPECT_EQ(7, reader->getAttributeAsInt("bad"));
	EXPECT_EQ(2147483647, reader->getAttributeAsIntAt(4));
	// Names are matched with their case, so "N" does not find "n". A missing attribute gives null,
	// or "" and 0 from the calls that must return a value; indexes outside 0 to 4 do the same.
	EXPECT_EQ(nullptr, reader->getAttributeValue("N"));
	EXPECT_STREQ("", reader->getAttributeValueOrEmpty("missing"));
	EXPECT_EQ(0, reader->getAttributeAsInt("missing"));
	EXPECT_EQ(nullptr, reader->getAttributeNameAt(5));
	EXPECT_EQ(nullptr, reader->getAttributeValueAt(-1));
	EXPECT_EQ(0, reader->getAttributeAsIntAt(9));
	EXPECT_FALSE(reader->readNext());
	reader->drop();

	// the wide reader copies 8-bit units: UTF-8 e-acute becomes two characters
	file = memoryFile("<e>\xC3\xA9</e>");
	io::IXMLReader* wide = io::createIXMLReader(file);
	file->drop();
	ASSERT_TRUE(wide->readNext());
	ASSERT_TRUE(wide->readNext());
	EXPECT_EQ(io::NODE_TEXT, wide->getNodeType());
	EXPECT_STREQ(L"\u00C3\u00A9", wide->getNodeData());
	wide->drop();

	// The casts pick the overload. A null file gives no reader at all, whereas a null callback
	// gives a reader that has no nodes and must still be dropped.
	EXPECT_EQ(nullptr, io::createIXMLReader(static_cast<io::IReadFile*>(nullptr)));
	io::IXMLReaderUTF8* none = io::createIXMLReaderUTF8(static_cast<io::IFileReadCallBack*>(nullptr));
	EXPECT_FALSE(none->readNext());
	EXPECT_EQ(io::NODE_NONE, none->getNodeType());
	none->drop();
}

TEST(XmlReader, TruncatedAndOddSizedInputStaysInItsBuffer)
{
	// every prefix of every encoding of the sample, read by both readers (ASan checks the bounds)
	const char* files[] = { "sample.utf8.xml", "sample.utf16le.xml", "sample.utf16be.xml", "sample.utf32le.xml",
		"sample.utf32be.xml" };
	for (const char* f : files)
	{
		const std::string bytes = slurp(Data + f);
		ASSERT_FALSE(bytes.empty());
		// Lengths run from 0 to the whole file, so the 16-bit and 32-bit encodings are also cut in
		// the middle of a unit. The full sample has 13 nodes, and a shorter one may not produce
		// more.
		for (size_t n = 0; n <= bytes.size(); ++n)
		{
			const std::string prefix = bytes.substr(0, n);
			EXPECT_LE(nodesUtf8(prefix).size(), 13u);
			EXPECT_LE(nodesWide(prefix).size(), 13u);
		}
	}
	// constructs cut right after their opening characters
	const char* cut[] = { "<!", "<![", "<![CDATA", "<!-", "<a b", "<a b=", "<a b='", "</", "<?", "&", "<a>&am" };
	for (const char* c : cut)
		nodesUtf8(c);
}

TEST(XmlReader, LargeKeyboardLayoutFileInEveryEncoding)
{
	// iconv re-encodes the keyboard-layout file; both readers must see one stream of nodes
	test::TempTree tree;
	const std::string source = Data + "xkb-base-extras.xml";
	const std::vector<Node> reference = nodesUtf8(slurp(source));
	// Without this a missing file would give two empty lists, and the comparison below would hold
	// for nothing.
	ASSERT_GT(reference.size(), 1000u);
	EXPECT_TRUE(nodesWide(slurp(source)) == reference);
	// The length is given because the UTF-32 marks contain zero bytes, at which a plain C string
	// would end; iconv writes no mark itself for names with a fixed byte order.
	const struct { const char* encoding; const char* bom; size_t bomLength; } encodings[] = {
		{ "UTF-16LE", "\xFF\xFE", 2 }, { "UTF-16BE", "\xFE\xFF", 2 }, { "UTF-32LE", "\xFF\xFE\0\0", 4 },
		{ "UTF-32BE", "\0\0\xFE\xFF", 4 } };
	for (const auto& e : encodings)
	{
		const std::string out = tree / e.encoding;
		const std::string cmd = "iconv -f UTF-8 -t " + std::string(e.encoding) + " '" + source + "' > '" + out + "'";
		ASSERT_EQ(0, std::system(cmd.c_str())) << cmd;
		const std::string bytes = std::string(e.bom, e.bomLength) + slurp(out);
		EXPECT_TRUE(nodesWide(bytes) == reference) << e.encoding;
	}
}

namespace
{

//! The UTF-16 LE bytes of an ASCII text.
std::string utf16(const std::string& ascii)
{
	std::string out;
	for (char c : ascii)
	{
		out += c;
		out += '\0';
	}
	return out;
}

} // end anonymous namespace

TEST(XmlWriter, WideWriterBytes)
{
	c8 block[1024] = {};
	io::IWriteFile* file = io::makeMemoryWriteFile(block, sizeof(block), "out.xml");
	io::IXMLWriter* writer = io::createXMLWriter(file);
	file->drop();
	writer->writeHeader();
	// A null name skips its pair and does not end the list: "skipped" is missing from the output
	// and u still follows.
	writer->openElement(L"a", false, L"t", L"1 < 2 & \"3\"", nullptr, L"skipped", L"u", L"'");
	writer->writeLineBreak();
	writer->openElement(L"b", true);
	writer->writeLineBreak();
	writer->openElement(L"c");
	writer->writeText(L"x>y");
	writer->closeElement(L"c");
	writer->writeLineBreak();
	writer->writeComment(L"n&b");
	writer->closeElement(L"a");
	writer->openElement(nullptr);
	// Taken before the drop: our own reference to file went back above, so the pointer must not be
	// used once the writer is gone.
	const long written = file->getPos();
	writer->drop();

	const std::string expected = "\xFF\xFE" + utf16("<?xml version=\"1.0\"?>\r\n"
		"<a t=\"1 &lt; 2 &amp; &quot;3&quot;\" u=\"'\">\r\n"
		"\t<b />\r\n"
		"\t<c>x&gt;y</c>\r\n"
		"<!--n&amp;b--></a>");
	EXPECT_EQ(expected, std::string(block, static_cast<size_t>(written)));

	// characters beyond U+FFFF become surrogate pairs
	file = io::makeMemoryWriteFile(block, sizeof(block), "out.xml");
	writer = io::createXMLWriter(file);
	file->drop();
	writer->writeText(L"\U0001F600");
	// 0x1F600 less 0x10000 is 0xF600, which splits into 0x3D and 0x200 and so into D83D DE00, low
	// bytes first. The text comes without a byte order mark because writeHeader was not called.
	EXPECT_EQ(std::string("\x3D\xD8\x00\xDE", 4), std::string(block, static_cast<size_t>(file->getPos())));
	writer->drop();

	io::IXMLWriter* nowhere = io::createXMLWriter(nullptr);
	nowhere->writeHeader();
	nowhere->openElement(L"x");
	nowhere->closeElement(L"x");
	nowhere->drop();
}

TEST(XmlWriter, WrittenFilesReadBack)
{
	test::TempTree tree;
	io::IFileSystem* fs = io::createFileSystem();
	const io::path name = (tree / "round.xml").c_str();
	io::IXMLWriter* writer = fs->createXmlWriter(name);
	ASSERT_NE(nullptr, writer);
	writer->writeHeader();
	core::array<core::stringw> names, values;
	names.pushBack(L"k");
	values.pushBack(L"v&<\"'>");
	// names is now longer than values, and the name without a value is left out: the reader counts
	// one attribute below.
	names.pushBack(L"unpaired");
	writer->openElementWithLists(L"root", false, names, values);
	writer->writeText(L"caf\u00e9 \U0001F600");
	writer->closeElement(L"root");
	writer->writeLineBreak();
	writer->drop();

	io::IXMLReader* reader = fs->createXmlReader(name);
	ASSERT_NE(nullptr, reader);
	EXPECT_EQ(io::FORMAT_UTF16_LE, reader->getSourceFormat());
	ASSERT_TRUE(reader->readNext());
	EXPECT_EQ(io::NODE_UNKNOWN, reader->getNodeType());
	ASSERT_TRUE(reader->readNext());
	EXPECT_STREQ(L"root", reader->getNodeName());
	EXPECT_EQ(1u, reader->getAttributeCount());
	EXPECT_STREQ(L"v&<\"'>", reader->getAttributeValue(L"k"));
	ASSERT_TRUE(reader->readNext());
	EXPECT_STREQ(L"caf\u00e9 \U0001F600", reader->getNodeData()); // the surrogate pair reads as one character
	reader->drop();
	EXPECT_EQ(0, std::system(("xmllint --noout '" + std::string(name.c_str()) + "'").c_str()));

	// the 8-bit writer stores UTF-8 with its mark
	io::IWriteFile* file = fs->openWriteFile((tree / "utf8.xml").c_str());
	io::IXMLWriterUTF8* narrow = io::createXMLWriterUTF8(file);
	file->drop();
	narrow->writeHeader();
	narrow->openElement("r", true, "a", "x&y");
	narrow->drop();
	EXPECT_EQ("\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<r a=\"x&amp;y\" />", slurp(tree / "utf8.xml"));
	EXPECT_EQ(nullptr, fs->createXmlWriter((tree / "missing/dir.xml").c_str()));
	EXPECT_EQ(nullptr, fs->createXmlReader((tree / "missing.xml").c_str()));
	fs->drop();
}

namespace
{

//! A source that declares a size it does not have.
struct LyingCallBack : io::IFileReadCallBack
{
	long declared;
	std::string data;
	size_t pos = 0;

	LyingCallBack(long d, std::string text) : declared(d), data(std::move(text)) {}

	int read(void* buffer, int sizeToRead) override
	{
		// Never hands out more than is left, so a reader that goes by the declared size gets a
		// short count and then 0.
		const size_t n = std::min(data.size() - pos, static_cast<size_t>(sizeToRead));
		data.copy(static_cast<char*>(buffer), n, pos);
		pos += n;
		return static_cast<int>(n);
	}

	long getSize() const override { return declared; }
};

} // end anonymous namespace

TEST(XmlReader, DeclaredSizesAreNotTrusted)
{
	// a short source claiming 512 MiB is read as what it holds; an unknown or huge size fails
	const struct { long declared; size_t nodes; } cases[] = { { 512L << 20, 3 }, { 7, 3 }, { -1, 0 }, { (1L << 30) + 1, 0 } };
	for (const auto& c : cases)
	{
		// The last argument gives the callback to the reader, as nothing here deletes it.
		// "<a>x</a>" makes three nodes: element, text and element end.
		io::IXMLReaderUTF8* reader = io::createIXMLReaderUTF8(new LyingCallBack(c.declared, "<a>x</a>"), true);
		size_t n = 0;
		while (reader->readNext())
			++n;
		EXPECT_EQ(c.nodes, n) << c.declared;
		reader->drop();
	}
}
