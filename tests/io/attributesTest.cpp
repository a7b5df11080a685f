// Attributes: text forms and conversions of every kind, defaults, the XML form written, checked by
// xmllint and read back, and number text under a comma-decimal locale.
#include "ioTestHelpers.h"
#include "io/CAttributeImpl.h"
#include "io/CAttributes.h"
#include "io/CMemoryFile.h"
#include "io/CXMLReader.h"
#include "io/CXMLWriter.h"

#include <gtest/gtest.h>
#include <clocale>
#include <cstdlib>
#include <cstring>

using namespace qel;

namespace
{

// Gives each test an empty collection of its own. roundText passes a text through one kind's
// parser and back, which the table in TextForms uses for its whole list.
struct AttributesFixture : ::testing::Test
{
	io::IAttributes* attr = io::createAttributes();
	~AttributesFixture() override { attr->drop(); }

	//! Adds an attribute of a kind, sets it from text and returns its text form.
	std::string roundText(io::EAttributeType kind, const char* text)
	{
		// Empties the collection so that the attribute added next has index 0, the one set and
		// read below.
		attr->clear();
		// The starting values are zero, false or empty, so a result other than that must have come
		// from the text.
		switch (kind)
		{
		case io::ATTR_INT: attr->addInt("a", 0); break;
		case io::ATTR_FLOAT: attr->addFloat("a", 0); break;
		case io::ATTR_BOOL: attr->addBool("a", false); break;
		case io::ATTR_COLOR: attr->addColor("a", video::SColor(0)); break;
		case io::ATTR_COLORF: attr->addColorf("a", video::SColorf()); break;
		case io::ATTR_VECTOR3D: attr->addVector3d("a", core::vector3df()); break;
		case io::ATTR_RECT: attr->addRect("a", core::recti()); break;
		case io::ATTR_POSITION2D: attr->addPosition2d("a", core::position2di()); break;
		case io::ATTR_DIMENSION2D: attr->addDimension2d("a", core::dimension2du()); break;
		case io::ATTR_ENUM: attr->addEnum("a", "", nullptr); break;
		case io::ATTR_USERPOINTER: attr->addUserPointer("a", nullptr); break;
		// A kind without a case here fails the test instead of passing unnoticed with an empty
		// text.
		default: ADD_FAILURE() << kind; return "";
		}
		attr->setAttribute(0, text);
		// The std::string result holds its own copy of the characters, so it stays valid when the
		// next call clears the collection.
		return attr->getAttributeAsString(0).c_str();
	}
};

} // end anonymous namespace

TEST_F(AttributesFixture, TextForms)
{
	// Reading is lenient: it stops at the first character that does not fit, skips separators such
	// as brackets, "x" and ";", fills missing components with 0 and ignores extra ones. A leading
	// dot counts as a separator, so ".5" reads as 5. Integer kinds cut 1.9 to 1. Four decimal
	// colour numbers are red, green, blue, alpha, while the hex text has alpha first. Bool text is
	// compared exactly, so "TRUE" is false.
	const struct { io::EAttributeType kind; const char* in; const char* out; } cases[] = {
		{ io::ATTR_INT, "12abc", "12" }, { io::ATTR_INT, "  -7", "-7" }, { io::ATTR_INT, "x", "0" },
		{ io::ATTR_FLOAT, "1.5", "1.500000" }, { io::ATTR_FLOAT, "-2.5e2", "-250.000000" },
		{ io::ATTR_BOOL, "true", "true" }, { io::ATTR_BOOL, "TRUE", "false" },
		{ io::ATTR_COLOR, "80ff0000", "80ff0000" }, { io::ATTR_COLOR, "255, 128, 0, 255", "ffff8000" },
		{ io::ATTR_COLORF, "0.5 1", "0.500000, 1.000000, 0.000000, 0.000000" },
		{ io::ATTR_VECTOR3D, "(1, -2.5, 3)", "1.000000, -2.500000, 3.000000" },
		{ io::ATTR_VECTOR3D, "7", "7.000000, 0.000000, 0.000000" },
		{ io::ATTR_VECTOR3D, "+1;.5;x", "1.000000, 5.000000, 0.000000" },
		{ io::ATTR_RECT, "1.9, 2, 3, 4", "1, 2, 3, 4" }, { io::ATTR_POSITION2D, "-3 4 5", "-3, 4" },
		{ io::ATTR_DIMENSION2D, "640x480", "640, 480" }, { io::ATTR_ENUM, "anything", "anything" },
		{ io::ATTR_USERPOINTER, "0x1f", "0x1f" } };
	for (const auto& c : cases)
		EXPECT_EQ(c.out, roundText(c.kind, c.in)) << io::getAttributeTypeName(c.kind) << " " << c.in;
}

TEST_F(AttributesFixture, ConversionsBetweenKinds)
{
	attr->addInt("int", 42);
	EXPECT_STREQ("42", attr->getAttributeAsString("int").c_str());
	EXPECT_FLOAT_EQ(42.f, attr->getAttributeAsFloat("int"));
	EXPECT_TRUE(attr->getAttributeAsBool("int"));
	// An int attribute keeps its kind when set from a float, and the value is cut towards zero:
	// -3.9 becomes -3.
	attr->setAttribute("int", -3.9f);
	EXPECT_EQ(-3, attr->getAttributeAsInt("int"));

	attr->addFloat("float", 2.75f);
	EXPECT_EQ(2, attr->getAttributeAsInt("float"));
	// The product is beyond the range of float and becomes infinity, which reads back as the
	// largest s32.
	attr->setAttribute("float", 3e38f * 10.f); // saturates instead of overflowing
	EXPECT_EQ(2147483647, attr->getAttributeAsInt("float"));

	attr->addString("text", "TrUe");
	// A string read as bool ignores case, unlike the bool kind, for which "TRUE" is false.
	EXPECT_TRUE(attr->getAttributeAsBool("text"));
	attr->setAttribute("text", 5);
	EXPECT_STREQ(L"5", attr->getAttributeAsStringW("text").c_str());
	attr->setAttribute("text", 0.25f);
	EXPECT_STREQ("0.250000", attr->getAttributeAsString("text").c_str());
	attr->addString("wide", L"\u4e2d");
	EXPECT_STREQ(L"\u4e2d", attr->getAttributeAsStringW("wide").c_str());
	wchar_t wbuf[8];
	// This form writes into the caller's buffer, which must have room for the text and its
	// terminator.
	attr->getAttributeAsStringW("wide", wbuf);
	EXPECT_STREQ(L"\u4e2d", wbuf);
	// Filled with other text first, to show that a missing attribute still writes an empty string
	// and does not leave the buffer as it was.
	char buf[8] = "junk";
	attr->getAttributeAsString("missing", buf);
	EXPECT_STREQ("", buf);

	attr->addColor("color", video::SColor(255, 255, 128, 0));
	EXPECT_STREQ("ffff8000", attr->getAttributeAsString("color").c_str());
	// The 32-bit colour value is returned in a signed int, so with a high alpha it is negative:
	// 0xffff8000 is -32768.
	EXPECT_EQ(static_cast<s32>(0xffff8000), attr->getAttributeAsInt("color"));
	attr->setAttribute("color", "80ff0000");
	EXPECT_EQ(video::SColor(128, 255, 0, 0), attr->getAttributeAsColor("color"));
	const video::SColorf cf = attr->getAttributeAsColorf("color");
	EXPECT_FLOAT_EQ(1.f, cf.r);
	// Each byte is divided by 255, so alpha 128 becomes about 0.50196, and the tolerance allows
	// for rounding.
	EXPECT_NEAR(128.f / 255.f, cf.a, 1e-6);
	attr->addColorf("colorf", video::SColorf(1.f, 0.f, 0.f, 1.f));
	EXPECT_EQ(static_cast<s32>(0xffff0000), attr->getAttributeAsInt("colorf"));
	attr->setAttribute("colorf", video::SColor(0, 0, 255, 0));
	EXPECT_FLOAT_EQ(1.f, attr->getAttributeAsColorf("colorf").g);

	attr->addVector3d("vec", core::vector3df(1.f, 2.f, 3.f));
	// Kinds made of numbers convert component by component: the two-component types take x and y
	// and drop z.
	EXPECT_EQ(core::vector2df(1.f, 2.f), attr->getAttributeAsVector2d("vec"));
	EXPECT_EQ(core::position2di(1, 2), attr->getAttributeAsPosition2d("vec"));
	EXPECT_TRUE(attr->getAttributeAsBool("vec"));
	EXPECT_FLOAT_EQ(0.f, attr->getAttributeAsMatrix("vec")[15]); // components beyond the count are 0
	// The rectangle offers four numbers; the vector takes 5, 6 and 7, drops the 8 and stays a
	// vector.
	attr->setAttribute("vec", core::recti(5, 6, 7, 8)); // through the kind's own setter: three components
	EXPECT_EQ(core::vector3df(5.f, 6.f, 7.f), attr->getAttributeAsVector3d("vec"));

	core::quaternion q;
	q.set(0.1f, 0.2f, 0.3f);
	attr->addQuaternion("quat", q);
	// Goes from quaternion to matrix through a read of "quat" and back through a read of "matrix",
	// so both conversions have to agree on the direction of the rotation. The tolerance covers the
	// rounding of two conversions.
	attr->addMatrix("matrix", attr->getAttributeAsMatrix("quat"));
	const core::quaternion back = attr->getAttributeAsQuaternion("matrix");
	EXPECT_NEAR(q.X, back.X, 1e-5);
	EXPECT_NEAR(q.W, back.W, 1e-5);

	const core::triangle3df tri(core::vector3df(0, 0, 0), core::vector3df(1, 0, 0), core::vector3df(0, 0, 1));
	attr->addTriangle("tri", tri);
	// Read as a plane, a triangle gives the plane through its corners, not its first numbers taken
	// as a normal.
	EXPECT_EQ(tri.getPlane().Normal, attr->getAttributeAsPlane("tri").Normal);

	const u8 bytes[] = { 0x01, 0xAB };
	// addBinary takes a pointer to non-const bytes, hence the cast.
	attr->addBinary("bin", const_cast<u8*>(bytes), 2);
	EXPECT_STREQ("01ab", attr->getAttributeAsString("bin").c_str());
	// Preset to 9 so that a written byte can be told from an untouched one. More bytes are asked
	// for than stored, and the surplus must be set to 0.
	u8 out[4] = { 9, 9, 9, 9 };
	attr->getAttributeAsBinaryData("bin", out, 4);
	EXPECT_EQ(0x01, out[0]);
	EXPECT_EQ(0xAB, out[1]);
	EXPECT_EQ(0, out[2]);
	attr->setAttribute("bin", "abc");
	// Asks for one byte of two and so gets only the first.
	attr->getAttributeAsBinaryData("bin", out, 1);
	EXPECT_EQ(0xAB, out[0]);
	attr->getAttributeAsBinaryData("bin", out, 4);
	EXPECT_EQ(0xC0, out[1]); // a final single digit counts as the high half

	// The null pointer at the end marks the end of the list, as no count is passed along.
	const c8* const literals[] = { "solid", "transparent", nullptr };
	attr->addEnum("enum", "Transparent", literals);
	// Finds the index without regard to case: "Transparent" matches "transparent" at position 1,
	// while the lookup with a list passed in, on the next line, does not.
	EXPECT_EQ(1, attr->getAttributeAsInt("enum"));
	EXPECT_EQ(-1, attr->getAttributeAsEnumeration("enum", literals)); // exact comparison here
	// Sets a text that is in no list, so there is no index to report; the attribute still reads as
	// true.
	attr->setAttribute("enum", "other", nullptr);
	EXPECT_EQ(-1, attr->getAttributeAsInt("enum"));
	EXPECT_TRUE(attr->getAttributeAsBool("enum"));
	// Added by index, the enumeration takes its text from the list.
	attr->addEnum("byIndex", 1, literals);
	EXPECT_STREQ("transparent", attr->getAttributeAsEnumeration("byIndex"));
	EXPECT_EQ(1, attr->getAttributeAsEnumeration("byIndex", literals));
	core::array<core::stringc> got;
	attr->getAttributeEnumerationLiteralsOfEnumeration("byIndex", got);
	ASSERT_EQ(2u, got.size());
	EXPECT_STREQ("solid", got[0].c_str());
	// Index 7 lies beyond the two literals, so the text becomes empty.
	attr->setAttribute("byIndex", 7);
	EXPECT_STREQ("", attr->getAttributeAsEnumeration("byIndex"));

	s32 target = 77;
	attr->addUserPointer("ptr", &target);
	// Read as an int, a pointer added by code gives the s32 it points to, so target has to outlive
	// this read.
	EXPECT_EQ(77, attr->getAttributeAsInt("ptr"));
	attr->setAttribute("ptr", "0x10");
	EXPECT_EQ(reinterpret_cast<void*>(0x10), attr->getAttributeAsUserPointer("ptr"));
	EXPECT_EQ(0, attr->getAttributeAsInt("ptr")); // a number from text is never dereferenced

	attr->addTexture("tex", nullptr, "wall.png");
	// With no texture object the name alone is kept: it is the text form, but the attribute reads
	// as false.
	EXPECT_STREQ("wall.png", attr->getAttributeAsString("tex").c_str());
	EXPECT_FALSE(attr->getAttributeAsBool("tex"));
	attr->setAttribute("tex", "");
	// With neither a texture nor a name the text is "0".
	EXPECT_STREQ("0", attr->getAttributeAsString("tex").c_str());
}

TEST_F(AttributesFixture, NamesTypesDefaultsAndRemoval)
{
	// Reads by a missing name or index return fixed defaults and must not add an attribute, which
	// the count at the end of this block confirms.
	EXPECT_STREQ("unknown", attr->getAttributeTypeString("none"));
	EXPECT_EQ(io::ATTR_UNKNOWN, attr->getAttributeType(3));
	EXPECT_EQ(nullptr, attr->getAttributeName(0));
	EXPECT_EQ(0, attr->getAttributeAsInt("none"));
	EXPECT_EQ(video::SColor(0), attr->getAttributeAsColor("none"));
	// The default for the float colour is opaque, with alpha 1, while the integer colour above
	// defaults to 0 in all four channels.
	EXPECT_FLOAT_EQ(1.f, attr->getAttributeAsColorf("none").a);
	const core::quaternion q = attr->getAttributeAsQuaternion("none");
	// The default rotation is this value, not the identity quaternion (0, 0, 0, 1); the default
	// matrix, in contrast, is the identity.
	EXPECT_EQ(core::quaternion(0.f, 1.f, 0.f, 0.f), q);
	EXPECT_TRUE(attr->getAttributeAsMatrix("none").isIdentity());
	EXPECT_EQ(core::vector3df(0, 1, 0), attr->getAttributeAsPlane("none").Normal);
	EXPECT_EQ(core::vector3df(0, 0, 0), attr->getAttributeAsBox("none").MaxEdge);
	EXPECT_EQ(nullptr, attr->getAttributeAsTexture("none"));
	EXPECT_STREQ("", attr->getAttributeAsEnumeration("none"));
	attr->setAttribute(5, 1); // out of range: ignored
	// Setting a null text removes an attribute. The cast selects the text overload, since a bare
	// nullptr would fit several pointer overloads.
	attr->setAttribute("none", static_cast<const c8*>(nullptr)); // nothing to remove
	EXPECT_EQ(0u, attr->getAttributeCount());

	attr->addInt("dup", 1);
	// The add functions append without looking for the name, so duplicates can exist. Lookups by
	// name find the first, and the second is reached only by its index.
	attr->addInt("dup", 2);
	EXPECT_EQ(1, attr->getAttributeAsInt("dup"));
	EXPECT_EQ(2, attr->getAttributeAsInt(1));
	attr->addString("s", "x");
	EXPECT_EQ(2, attr->findAttribute("s"));
	// Names of attributes are compared exactly, case included.
	EXPECT_EQ(-1, attr->findAttribute("S"));
	attr->setAttribute("s", static_cast<const c8*>(nullptr));
	// Only "s" is gone; the two entries called "dup" remain.
	EXPECT_EQ(2u, attr->getAttributeCount());
	EXPECT_FALSE(attr->existsAttribute("s"));

	// setAttribute by name appends a new attribute of the value's kind
	attr->setAttribute("newBox", core::aabbox3df(1, 2, 3, 4, 5, 6));
	EXPECT_STREQ("box3d", attr->getAttributeTypeString("newBox"));
	EXPECT_STREQ("1.000000, 2.000000, 3.000000, 4.000000, 5.000000, 6.000000",
		attr->getAttributeAsString("newBox").c_str());
	// Walks all kinds by number. Those that cannot be created give null and must be the two array
	// kinds named below.
	for (u32 k = 0; k < io::ATTR_COUNT; ++k)
	{
		io::IAttribute* a = io::createAttribute(static_cast<io::EAttributeType>(k), "k", nullptr);
		if (!a)
		{
			EXPECT_TRUE(k == io::ATTR_FLOATARRAY || k == io::ATTR_INTARRAY) << k;
			continue;
		}
		EXPECT_EQ(static_cast<io::EAttributeType>(k), a->getType());
		// AttributeTypeNames is indexed by the enum value, so a kind added to one has to be added
		// at the same place in the other.
		EXPECT_STREQ(io::AttributeTypeNames[k], a->getTypeString());
		a->drop();
	}
}

namespace
{

//! Fills a collection with every kind the XML form reads back, plus the ones it does not.
void fillEveryKind(io::IAttributes* a)
{
	// Values such as 0.125 and -3.25 are exact in binary and in six decimals, so the text form
	// loses nothing of them.
	a->addInt("Id", -1);
	a->addFloat("Scale", 0.125f);
	// Holds the characters that XML must escape inside an attribute value.
	a->addString("Name", "node & <child> \"q\"");
	// Reaches past the 16-bit range with its last character, which needs four bytes in UTF-8 and
	// two units where wchar_t is 16 bits wide.
	a->addString("Caption", L"\u4e2d\u6587 caf\u00e9 \U0001F600");
	// Narrow text with a two-byte UTF-8 character, which has to come back with the same bytes.
	a->addString("Bytes", "caf\xC3\xA9");
	const u8 bytes[] = { 0, 0x7F, 0xFF };
	a->addBinary("Blob", const_cast<u8*>(bytes), 3);
	core::array<core::stringw> lines;
	lines.pushBack(L"first");
	// An empty string between two others shows that its place is kept and the third one does not
	// move up.
	lines.pushBack(L"");
	lines.pushBack(L"th\u00efrd");
	a->addArray("Lines", lines);
	a->addBool("Visible", true);
	const c8* const literals[] = { "solid", "transparent", nullptr };
	a->addEnum("Type", "transparent", literals);
	// An alpha below 255 shows that the colour is stored with all four channels.
	a->addColor("Color", video::SColor(0x80FF8000));
	a->addColorf("Colorf", video::SColorf(0.25f, 0.5f, 0.75f, 1.f));
	a->addVector3d("Position", core::vector3df(0.f, 1.5f, -3.25f));
	a->addVector2d("Uv", core::vector2df(0.5f, -0.5f));
	a->addPosition2d("Pos2d", core::position2di(-4, 9));
	a->addRect("Rect", core::recti(1, 2, 30, 40));
	a->addDimension2d("Size", core::dimension2du(640, 480));
	core::matrix4 m;
	m.setTranslation(core::vector3df(1.f, 2.f, 3.f));
	a->addMatrix("Matrix", m);
	// A quarter turn about Z. The text keeps six decimals, 0.707107, which is why the round trip
	// compares texts and not floats.
	a->addQuaternion("Rotation", core::quaternion(0.f, 0.f, 0.70710677f, 0.70710677f));
	a->addBox("Box", core::aabbox3df(-1, -2, -3, 1, 2, 3));
	a->addPlane("Plane", core::plane3df(core::vector3df(0, 1, 0), 2.f));
	a->addTriangle("Tri", core::triangle3df(core::vector3df(1, 0, 0), core::vector3df(0, 1, 0), core::vector3df(0, 0, 1)));
	a->addLine2d("Line2d", core::line2df(1, 2, 3, 4));
	a->addLine3d("Line3d", core::line3df(1, 2, 3, 4, 5, 6));
	a->addTexture("Texture", nullptr, "media/wall.png");
	a->addInt("Id", 7); // a second attribute of the same name is written too
	// Has to stay last: it is the one attribute that is not read back, and the round trip compares
	// both collections index by index.
	a->addUserPointer("Pointer", a);
}

} // end anonymous namespace

TEST_F(AttributesFixture, XmlFormRoundTripAndXmllint)
{
	test::TempTree tree;
	io::IFileSystem* fs = io::createFileSystem();
	fillEveryKind(attr);
	const io::path name = (tree / "attributes.xml").c_str();
	io::IXMLWriter* writer = fs->createXmlWriter(name);
	ASSERT_TRUE(attr->write(writer, true));
	// Released before the file is used again, so that xmllint and the reader below find it
	// complete.
	writer->drop();
	// The single quotes keep the path one word for the shell. A result of 0 means well-formed; a
	// machine without xmllint fails here as well.
	EXPECT_EQ(0, std::system(("xmllint --noout '" + std::string(name.c_str()) + "'").c_str()));

	io::IXMLReader* reader = fs->createXmlReader(name);
	io::IAttributes* back = fs->createAttributes(nullptr);
	// An attribute from before the read, which must be gone afterwards; otherwise the count and
	// all indexes would be off by one.
	back->addInt("stale", 1);
	ASSERT_TRUE(back->read(reader));
	reader->drop();
	ASSERT_EQ(attr->getAttributeCount() - 1, back->getAttributeCount()); // the user pointer is not read back
	for (u32 i = 0; i < back->getAttributeCount(); ++i)
	{
		// Index i means the same attribute on both sides because the order is kept and the missing
		// pointer comes last.
		const s32 k = static_cast<s32>(i);
		EXPECT_STREQ(attr->getAttributeName(k), back->getAttributeName(k));
		EXPECT_EQ(attr->getAttributeType(k), back->getAttributeType(k)) << attr->getAttributeName(k);
		// Compared both as wide and as narrow text, because strings can be held in either form and
		// a loss may show in only one.
		EXPECT_STREQ(attr->getAttributeAsStringW(k).c_str(), back->getAttributeAsStringW(k).c_str())
			<< attr->getAttributeName(k);
		EXPECT_STREQ(attr->getAttributeAsString(k).c_str(), back->getAttributeAsString(k).c_str())
			<< attr->getAttributeName(k);
	}
	const core::array<core::stringw> lines = back->getAttributeAsArray("Lines");
	ASSERT_EQ(3u, lines.size());
	EXPECT_STREQ(L"th\u00efrd", lines[2].c_str());
	EXPECT_STREQ("transparent", back->getAttributeAsEnumeration("Type")); // literals are not stored
	EXPECT_EQ(core::vector3df(0.f, 1.5f, -3.25f), back->getAttributeAsVector3d("Position"));
	back->drop();
	fs->drop();
}

TEST_F(AttributesFixture, LongStringArraysReadInOnePass)
{
	// 40,000 values, written in reverse order with one gap, a repeated name and names that only
	// look like slots: each valueN lands in slot N, the first of a name counts, a gap stays empty.
	const u32 count = 40000;
	// The decoys are a leading zero, no number, trailing letters and a number too large for an
	// integer. The declared count can be met in full, as the element has more attributes than
	// that.
	std::string xml = "<?xml version=\"1.0\"?><attributes><stringwarray name=\"long\" count=\"" +
		std::to_string(count) + "\" value00=\"x\" value=\"x\" value1a=\"x\" value99999999999999999999=\"x\"";
	// Counts from 39999 down to 0. The test comes before the decrement because i is unsigned and
	// would never be below 0.
	for (u32 i = count; i-- > 0;)
		if (i != 7)
			xml += " value" + std::to_string(i) + "=\"v" + std::to_string(i) + "\"";
	// A second value3, after the real one, which must not replace it.
	xml += " value3=\"again\"/></attributes>";
	io::IReadFile* file = io::makeMemoryReadFile(xml.data(), static_cast<long>(xml.size()), "long.xml");
	io::IXMLReader* reader = io::createIXMLReader(file);
	file->drop();
	ASSERT_TRUE(attr->read(reader));
	reader->drop();
	const core::array<core::stringw> values = attr->getAttributeAsArray("long");
	// The gap at 7 does not shorten the array; the size comes from the declared count.
	ASSERT_EQ(count, values.size());
	EXPECT_STREQ(L"v0", values[0].c_str());
	EXPECT_STREQ(L"v3", values[3].c_str());
	EXPECT_STREQ(L"", values[7].c_str());
	EXPECT_STREQ(L"v39999", values[count - 1].c_str());
}

TEST_F(AttributesFixture, XmlInputRules)
{
	// The list kind and the unknown element are to be skipped. The last string has no value, and
	// the int named "after" lies outside the attributes element, so it must not be read.
	const char* xml = "<?xml version=\"1.0\"?><root><attributes>"
		"<int name=\"a\" value=\"3\"/><floatlist name=\"skip\" value=\"1, 2\"/><mystery name=\"m\" value=\"1\"/>"
		"<stringwarray name=\"huge\" count=\"2000000000\" value0=\"only\"/>"
		"<string name=\"s\"/></attributes><int name=\"after\" value=\"9\"/></root>";
	io::IReadFile* file = io::makeMemoryReadFile(xml, static_cast<long>(std::strlen(xml)), "in.xml");
	io::IXMLReader* reader = io::createIXMLReader(file);
	file->drop();
	EXPECT_FALSE(attr->read(nullptr));
	// The first node is the XML declaration and the second is the root element.
	ASSERT_TRUE(reader->readNext());
	ASSERT_TRUE(reader->readNext()); // on <root>
	// With true, only the current node is looked at. It is root, not the attributes element, so
	// the read fails, and the next call can still search forward from there.
	EXPECT_FALSE(attr->read(reader, true));
	ASSERT_TRUE(attr->read(reader, false, L"attributes"));
	// The entries a, huge and s; the two unsupported elements left no trace.
	ASSERT_EQ(3u, attr->getAttributeCount());
	EXPECT_EQ(3, attr->getAttributeAsInt("a"));
	// a declared count is capped by the element's own attribute count (name, count, value0)
	const core::array<core::stringw> huge = attr->getAttributeAsArray("huge");
	// Three slots in place of two billion: the cap is the attribute count, of which only one is a
	// value, so slots 1 and 2 stay empty.
	ASSERT_EQ(3u, huge.size());
	EXPECT_STREQ(L"only", huge[0].c_str());
	EXPECT_STREQ("", attr->getAttributeAsString("s").c_str());
	// reading stopped at the end of the element
	ASSERT_TRUE(reader->readNext());
	// The next node is the int behind the closing tag, so the read consumed that tag and nothing
	// after it.
	EXPECT_STREQ(L"int", reader->getNodeName());
	reader->drop();
	EXPECT_FALSE(attr->write(nullptr));
}

TEST_F(AttributesFixture, NumberTextIgnoresCommaDecimalLocale)
{
	// build a German locale for this test only; skip where the locale sources are missing
	test::TempTree tree;
	// Compiles the locale into the temporary tree, so nothing on the machine is changed. The
	// output is discarded because the exit code alone decides whether the test is skipped.
	const std::string cmd = "localedef -i de_DE -f UTF-8 '" + (tree / "de_DE.UTF-8") + "' >/dev/null 2>&1";
	if (std::system(cmd.c_str()) != 0)
		GTEST_SKIP() << "localedef cannot build de_DE";
	const char* oldPath = std::getenv("LOCPATH");
	// Copied before LOCPATH is overwritten, since the text getenv points to may change with it.
	// Afterwards oldPath is used only to tell whether the variable was set.
	const std::string savedPath = oldPath ? oldPath : "";
	::setenv("LOCPATH", tree.root.c_str(), 1);
	// A null argument only asks for the current locale. The answer is copied because a later
	// setlocale call may overwrite it.
	const std::string previous = std::setlocale(LC_ALL, nullptr);
	ASSERT_NE(nullptr, std::setlocale(LC_ALL, "de_DE.UTF-8"));
	// Confirms that the comma is in force; without it the checks below would pass and prove
	// nothing.
	ASSERT_EQ(',', *std::localeconv()->decimal_point);

	attr->addFloat("f", 1.5f);
	attr->addVector3d("v", core::vector3df(0.f, 1.5f, -2.25f));
	attr->addColorf("c", video::SColorf(0.5f, 0.25f, 1.f, 1.f));
	EXPECT_STREQ("1.500000", attr->getAttributeAsString("f").c_str());
	EXPECT_STREQ("0.000000, 1.500000, -2.250000", attr->getAttributeAsString("v").c_str());
	// A conversion that followed this locale would stop at the dot and read 2.
	attr->setAttribute("f", "2.75");
	EXPECT_FLOAT_EQ(2.75f, attr->getAttributeAsFloat("f"));

	// Takes the whole XML text, so the written form has to stay within 4096 bytes.
	c8 block[4096] = {};
	io::IWriteFile* out = io::makeMemoryWriteFile(block, sizeof(block), "mem.xml");
	io::IXMLWriter* writer = io::createXMLWriter(out);
	attr->write(writer, true);
	writer->drop();
	// The write position is the length of the text, so the unused zeros behind it are not parsed.
	// It has to be read before out is dropped on the next line.
	io::IReadFile* in = io::makeMemoryReadFile(block, out->getPos(), "mem.xml");
	out->drop();
	io::IXMLReader* reader = io::createIXMLReader(in);
	in->drop();
	io::IAttributes* back = io::createAttributes();
	EXPECT_TRUE(back->read(reader));
	EXPECT_STREQ("0.500000, 0.250000, 1.000000, 1.000000", back->getAttributeAsString("c").c_str());
	EXPECT_FLOAT_EQ(2.75f, back->getAttributeAsFloat("f"));
	back->drop();
	reader->drop();

	// 12 is the exact length of this text without its terminator. It covers the UTF-8 reader's own
	// number parsing, apart from the attributes.
	io::IReadFile* xml = io::makeMemoryReadFile("<a f=\"0.5\"/>", 12, "f.xml");
	io::IXMLReaderUTF8* narrow = io::createIXMLReaderUTF8(xml);
	xml->drop();
	ASSERT_TRUE(narrow->readNext());
	EXPECT_FLOAT_EQ(0.5f, narrow->getAttributeAsFloat("f"));
	narrow->drop();

	// The locale and the environment belong to the whole process, so both are put back for the
	// tests that follow.
	std::setlocale(LC_ALL, previous.c_str());
	// A variable that was not set before is removed, not left empty, since the two can mean
	// different things.
	if (oldPath)
		::setenv("LOCPATH", savedPath.c_str(), 1);
	else
		::unsetenv("LOCPATH");
}
