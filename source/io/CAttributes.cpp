// The attribute collection: lookups by name and index, the per-kind operations, and the XML form.
#include "io/CAttributes.h"
#include "io/CAttributeImpl.h"
#include "io/videoSeam.h"

#include <cstring>
#include <cwchar>

namespace qel
{
namespace io
{

namespace
{

// The five operations every kind has: add, set by name (or add), get by name and by index with
// the default for a missing attribute, and set by index.
#define QEL_ATTRIBUTE_GROUP(Suffix, Param, Result, Kind, Setter, Getter, Default) \
	void add##Suffix(const c8* attributeName, Param value) override \
	{ \
		add(Kind, attributeName)->Setter(value); \
	} \
	void setAttribute(const c8* attributeName, Param value) override \
	{ \
		findOrAdd(Kind, attributeName)->Setter(value); \
	} \
	Result getAttributeAs##Suffix(const c8* attributeName) const override \
	{ \
		const IAttribute* a = getAttributeP(attributeName); \
		return a ? a->Getter() : Default; \
	} \
	Result getAttributeAs##Suffix(s32 index) const override \
	{ \
		const IAttribute* a = getAttributeP(index); \
		return a ? a->Getter() : Default; \
	} \
	void setAttribute(s32 index, Param value) override \
	{ \
		if (IAttribute* a = getAttributeP(index)) \
			a->Setter(value); \
	}

//! Whether an 8-bit string survives widening and narrowing unchanged: ASCII, or bytes that the
//! engine's sign-extending widening produced.
bool fitsNarrowText(const wchar_t* text)
{
	// The text must not be null; empty text counts as fitting. One character out of range is
	// enough to reject the whole string.
	for (; *text; ++text)
	{
		// Widened to 64 bits first, so the ranges below work whether the platform's wchar_t is
		// signed or unsigned.
		const s64 c = static_cast<s64>(*text);
		// The byte 0xE9 sign-extends to -23 where wchar_t is signed and to 0xFFE9 where it is an
		// unsigned 16-bit type, and both forms pass. A real U+00E9 has the value 233, lies in none
		// of the ranges and makes the text stay wide.
		if (!((c >= 0 && c < 0x80) || (c >= -128 && c < 0) || (c >= 0xFF80 && c <= 0xFFFF)))
			return false;
	}
	return true;
}

// Attributes live in one array in the order they were added, and a lookup by name is a linear
// search for the first match. The add methods never check for an existing name, so duplicates are
// possible and the later ones can be reached only by index. Setting by name changes an existing
// attribute through its own setter, so it keeps its kind; only a missing one is created with the
// kind that belongs to the value.
class CAttributes : public IAttributes
{
public:
	explicit CAttributes(video::IVideoDriver* driver)
		: Driver(driver)
	{
		// Holds the driver for the collection's lifetime, since every attribute made through add()
		// is created with it. The destructor gives this reference back.
		videoSeam::grab(Driver);
	}

	~CAttributes() override
	{
		// The attributes were created with the driver, so they are released before the collection
		// lets go of its own reference to it.
		clear();
		videoSeam::drop(Driver);
	}

	// --- general ------------------------------------------------------------------------------

	u32 getAttributeCount() const override { return Attributes.size(); }

	// The result points into the attribute's own name, so it is usable only while that attribute
	// exists and its name is unchanged. An index out of range gives null.
	const c8* getAttributeName(s32 index) const override
	{
		const IAttribute* a = getAttributeP(index);
		return a ? a->Name.c_str() : nullptr;
	}

	EAttributeType getAttributeType(const c8* attributeName) const override
	{
		const IAttribute* a = getAttributeP(attributeName);
		return a ? a->getType() : ATTR_UNKNOWN;
	}

	EAttributeType getAttributeType(s32 index) const override
	{
		const IAttribute* a = getAttributeP(index);
		return a ? a->getType() : ATTR_UNKNOWN;
	}

	const c8* getAttributeTypeString(const c8* attributeName) const override
	{
		const IAttribute* a = getAttributeP(attributeName);
		return a ? a->getTypeString() : "unknown";
	}

	const c8* getAttributeTypeString(s32 index) const override
	{
		const IAttribute* a = getAttributeP(index);
		return a ? a->getTypeString() : "unknown";
	}

	bool existsAttribute(const c8* attributeName) const override { return findAttribute(attributeName) >= 0; }

	s32 findAttribute(const c8* attributeName) const override
	{
		// A null name ends the loop before the first comparison and so is reported as not found.
		// With duplicate names the lowest index wins.
		for (u32 i = 0; attributeName && i < Attributes.size(); ++i)
			if (Attributes[i]->Name == attributeName)
				return static_cast<s32>(i);
		return -1;
	}

	void clear() override
	{
		// Gives back the one reference the collection holds on each attribute; one that someone
		// else has grabbed lives on. The array is emptied afterwards so that no released pointer
		// stays in it.
		for (u32 i = 0; i < Attributes.size(); ++i)
			Attributes[i]->drop();
		Attributes.clear();
	}

	bool read(IXMLReader* reader, bool readCurrentElementOnly, const wchar_t* elementName) override;
	bool write(IXMLWriter* writer, bool writeXMLHeader, const wchar_t* elementName) override;

	// --- kinds with the plain five operations ---------------------------------------------------

	QEL_ATTRIBUTE_GROUP(Int, s32, s32, ATTR_INT, setInt, getInt, 0)
	QEL_ATTRIBUTE_GROUP(Float, f32, f32, ATTR_FLOAT, setFloat, getFloat, 0.f)
	QEL_ATTRIBUTE_GROUP(Array, const core::array<core::stringw>&, core::array<core::stringw>, ATTR_STRINGWARRAY,
		setArray, getArray, core::array<core::stringw>())
	QEL_ATTRIBUTE_GROUP(Bool, bool, bool, ATTR_BOOL, setBool, getBool, false)
	QEL_ATTRIBUTE_GROUP(Color, video::SColor, video::SColor, ATTR_COLOR, setColor, getColor, video::SColor(0))
	QEL_ATTRIBUTE_GROUP(Colorf, video::SColorf, video::SColorf, ATTR_COLORF, setColor, getColorf,
		video::SColorf(0.f, 0.f, 0.f, 1.f))
	QEL_ATTRIBUTE_GROUP(Vector3d, const core::vector3df&, core::vector3df, ATTR_VECTOR3D, setVector, getVector,
		core::vector3df())
	QEL_ATTRIBUTE_GROUP(Vector2d, const core::vector2df&, core::vector2df, ATTR_VECTOR2D, setVector2d, getVector2d,
		core::vector2df())
	QEL_ATTRIBUTE_GROUP(Position2d, const core::position2di&, core::position2di, ATTR_POSITION2D, setPosition,
		getPosition, core::position2di())
	QEL_ATTRIBUTE_GROUP(Rect, const core::recti&, core::recti, ATTR_RECT, setRect, getRect, core::recti())
	QEL_ATTRIBUTE_GROUP(Dimension2d, const core::dimension2du&, core::dimension2du, ATTR_DIMENSION2D, setDimension2d,
		getDimension2d, core::dimension2du())
	QEL_ATTRIBUTE_GROUP(Matrix, const core::matrix4&, core::matrix4, ATTR_MATRIX, setMatrix, getMatrix, core::matrix4())
	QEL_ATTRIBUTE_GROUP(Quaternion, const core::quaternion&, core::quaternion, ATTR_QUATERNION, setQuaternion,
		getQuaternion, core::quaternion(0.f, 1.f, 0.f, 0.f))
	QEL_ATTRIBUTE_GROUP(Box, const core::aabbox3df&, core::aabbox3df, ATTR_BBOX, setBBox, getBBox,
		core::aabbox3df(0, 0, 0, 0, 0, 0))
	QEL_ATTRIBUTE_GROUP(Plane, const core::plane3df&, core::plane3df, ATTR_PLANE, setPlane, getPlane,
		core::plane3df(core::vector3df(0, 0, 0), core::vector3df(0, 1, 0)))
	QEL_ATTRIBUTE_GROUP(Triangle, const core::triangle3df&, core::triangle3df, ATTR_TRIANGLE3D, setTriangle,
		getTriangle, core::triangle3df())
	QEL_ATTRIBUTE_GROUP(Line2d, const core::line2df&, core::line2df, ATTR_LINE2D, setLine2d, getLine2d,
		core::line2df(0, 0, 0, 0))
	QEL_ATTRIBUTE_GROUP(Line3d, const core::line3df&, core::line3df, ATTR_LINE3D, setLine3d, getLine3d,
		core::line3df(0, 0, 0, 0, 0, 0))
	QEL_ATTRIBUTE_GROUP(UserPointer, void*, void*, ATTR_USERPOINTER, setUserPointer, getUserPointer, nullptr)

	// --- 8-bit and wide text -----------------------------------------------------------------

	void addString(const c8* attributeName, const c8* value) override { add(ATTR_STRING, attributeName)->setString(value); }

	void setAttribute(const c8* attributeName, const c8* value) override
	{
		// A null value means removal here, which differs from an empty string: that one is stored
		// as a value.
		if (!value)
			return removeAttribute(attributeName);
		findOrAdd(ATTR_STRING, attributeName)->setString(value);
	}

	core::stringc getAttributeAsString(const c8* attributeName) const override
	{
		const IAttribute* a = getAttributeP(attributeName);
		return a ? a->getString() : core::stringc();
	}

	void getAttributeAsString(const c8* attributeName, c8* target) const override
	{
		if (!target)
			return;
		const core::stringc text = getAttributeAsString(attributeName);
		// Copies the terminator too, so the target needs room for the text length plus one. A
		// missing attribute yields an empty string, and then just the terminator is written.
		std::memcpy(target, text.c_str(), text.size() + 1);
	}

	core::stringc getAttributeAsString(s32 index) const override
	{
		const IAttribute* a = getAttributeP(index);
		return a ? a->getString() : core::stringc();
	}

	void setAttribute(s32 index, const c8* value) override
	{
		// Unlike the form that takes a name, a null value does not remove anything here; it is
		// handed to the attribute's setter, so the indices of the other attributes stay as they
		// are.
		if (IAttribute* a = getAttributeP(index))
			a->setString(value);
	}

	void addString(const c8* attributeName, const wchar_t* value) override
	{
		// Goes around add(), because createAttribute makes 8-bit attributes for ATTR_STRING and
		// the wide characters would be narrowed.
		push(createWideStringAttribute(attributeName))->setString(value);
	}

	void setAttribute(const c8* attributeName, const wchar_t* value) override
	{
		if (!value)
			return removeAttribute(attributeName);
		// An existing attribute is reused whatever its kind, so an 8-bit string stays 8-bit and
		// gets the narrowed text. Only a name not yet present gets an attribute with wide storage.
		IAttribute* a = getAttributeP(attributeName);
		(a ? a : push(createWideStringAttribute(attributeName)))->setString(value);
	}

	core::stringw getAttributeAsStringW(const c8* attributeName) const override
	{
		const IAttribute* a = getAttributeP(attributeName);
		return a ? a->getStringW() : core::stringw();
	}

	void getAttributeAsStringW(const c8* attributeName, wchar_t* target) const override
	{
		if (!target)
			return;
		const core::stringw text = getAttributeAsStringW(attributeName);
		// The length is counted in wide characters, not bytes, and includes the terminator; the
		// target must have room for that many.
		std::wmemcpy(target, text.c_str(), text.size() + 1);
	}

	core::stringw getAttributeAsStringW(s32 index) const override
	{
		const IAttribute* a = getAttributeP(index);
		return a ? a->getStringW() : core::stringw();
	}

	void setAttribute(s32 index, const wchar_t* value) override
	{
		if (IAttribute* a = getAttributeP(index))
			a->setString(value);
	}

	// --- binary ---------------------------------------------------------------------------------

	void addBinary(const c8* attributeName, void* data, s32 dataSizeInBytes) override
	{
		add(ATTR_BINARY, attributeName)->setBinary(data, dataSizeInBytes);
	}

	void setAttribute(const c8* attributeName, void* data, s32 dataSizeInBytes) override
	{
		findOrAdd(ATTR_BINARY, attributeName)->setBinary(data, dataSizeInBytes);
	}

	void getAttributeAsBinaryData(const c8* attributeName, void* outData, s32 maxSizeInBytes) const override
	{
		// A missing attribute leaves outData untouched, as does a kind that keeps the default
		// getBinary. A caller that must tell the cases apart should fill the buffer beforehand or
		// check the type.
		if (const IAttribute* a = getAttributeP(attributeName))
			a->getBinary(outData, maxSizeInBytes);
	}

	void getAttributeAsBinaryData(s32 index, void* outData, s32 maxSizeInBytes) const override
	{
		if (const IAttribute* a = getAttributeP(index))
			a->getBinary(outData, maxSizeInBytes);
	}

	void setAttribute(s32 index, void* data, s32 dataSizeInBytes) override
	{
		if (IAttribute* a = getAttributeP(index))
			a->setBinary(data, dataSizeInBytes);
	}

	// --- enumerations ---------------------------------------------------------------------------

	void addEnum(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals) override
	{
		add(ATTR_ENUM, attributeName)->setEnum(enumValue, enumerationLiterals);
	}

	void addEnum(const c8* attributeName, s32 enumValue, const c8* const* enumerationLiterals) override
	{
		IAttribute* a = add(ATTR_ENUM, attributeName);
		// The literal list is installed first with an empty value as a placeholder, so that the
		// attribute already has its list when the number is set on the next line.
		a->setEnum("", enumerationLiterals);
		a->setInt(enumValue);
	}

	void setAttribute(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals) override
	{
		findOrAdd(ATTR_ENUM, attributeName)->setEnum(enumValue, enumerationLiterals);
	}

	const c8* getAttributeAsEnumeration(const c8* attributeName) const override
	{
		return enumText(getAttributeP(attributeName));
	}

	s32 getAttributeAsEnumeration(const c8* attributeName, const c8* const* enumerationLiteralsToUse) const override
	{
		// The number is a position in the list passed in by the caller, not in the list stored
		// with the attribute, so the two may differ if the lists are ordered differently.
		return enumIndex(getAttributeP(attributeName), enumerationLiteralsToUse);
	}

	s32 getAttributeAsEnumeration(s32 index, const c8* const* enumerationLiteralsToUse) const override
	{
		return enumIndex(getAttributeP(index), enumerationLiteralsToUse);
	}

	const c8* getAttributeAsEnumeration(s32 index) const override { return enumText(getAttributeP(index)); }

	void getAttributeEnumerationLiteralsOfEnumeration(const c8* attributeName,
		core::array<core::stringc>& outLiterals) const override
	{
		// With no such attribute the array is left as it was, so entries from an earlier call
		// would remain in it.
		enumLiterals(getAttributeP(attributeName), outLiterals);
	}

	void getAttributeEnumerationLiteralsOfEnumeration(s32 index, core::array<core::stringc>& outLiterals) const override
	{
		enumLiterals(getAttributeP(index), outLiterals);
	}

	void setAttribute(s32 index, const c8* enumValue, const c8* const* enumerationLiterals) override
	{
		if (IAttribute* a = getAttributeP(index))
			a->setEnum(enumValue, enumerationLiterals);
	}

	// --- textures -------------------------------------------------------------------------------

	void addTexture(const c8* attributeName, video::ITexture* texture, const path& filename) override
	{
		add(ATTR_TEXTURE, attributeName)->setTexture(texture, filename);
	}

	void setAttribute(const c8* attributeName, video::ITexture* texture, const path& filename) override
	{
		findOrAdd(ATTR_TEXTURE, attributeName)->setTexture(texture, filename);
	}

	video::ITexture* getAttributeAsTexture(const c8* attributeName) const override
	{
		const IAttribute* a = getAttributeP(attributeName);
		return a ? a->getTexture() : nullptr;
	}

	video::ITexture* getAttributeAsTexture(s32 index) const override
	{
		const IAttribute* a = getAttributeP(index);
		return a ? a->getTexture() : nullptr;
	}

	void setAttribute(s32 index, video::ITexture* texture, const path& filename) override
	{
		if (IAttribute* a = getAttributeP(index))
			a->setTexture(texture, filename);
	}

private:
	IAttribute* getAttributeP(const c8* attributeName) const
	{
		const s32 i = findAttribute(attributeName);
		return i >= 0 ? Attributes[static_cast<u32>(i)] : nullptr;
	}

	IAttribute* getAttributeP(s32 index) const
	{
		// The sign is tested before the cast, so a negative index never reaches the unsigned
		// comparison. The result is not const although the method is, which lets the setters share
		// this lookup with the getters.
		return index >= 0 && static_cast<u32>(index) < Attributes.size() ? Attributes[static_cast<u32>(index)] : nullptr;
	}

	IAttribute* push(IAttribute* a)
	{
		// Stores the pointer without grabbing it: the reference from creation becomes the
		// collection's own, and clear() or removeAttribute() drops it later. An extra drop by the
		// caller would release the attribute too early.
		Attributes.pushBack(a);
		return a;
	}

	//! Appends a new attribute of a kind that createAttribute always makes.
	IAttribute* add(EAttributeType type, const c8* attributeName)
	{
		// Callers use the result without a check, so a kind for which createAttribute returns null
		// must not be passed in.
		return push(createAttribute(type, attributeName, Driver));
	}

	IAttribute* findOrAdd(EAttributeType type, const c8* attributeName)
	{
		// The type matters only when the name is new. Setting 2.5f under the name of an existing
		// int attribute calls setFloat on that int attribute, which stays an int.
		IAttribute* a = getAttributeP(attributeName);
		return a ? a : add(type, attributeName);
	}

	static const c8* enumText(const IAttribute* a)
	{
		// A missing attribute and a kind without an enumeration value both end up as an empty
		// string, so callers of the text form never get null.
		const c8* text = a ? a->getEnum() : nullptr;
		return text ? text : "";
	}

	static s32 enumIndex(const IAttribute* a, const c8* const* literals)
	{
		const c8* value = a ? a->getEnum() : nullptr;
		if (!value || !literals)
			return -1;
		// The list must end with a null pointer, which is what stops the loop. The comparison is
		// exact, including case: with the literals "low", "high", null, the value "high" gives 1
		// and "High" gives -1.
		for (s32 i = 0; literals[i]; ++i)
			if (std::strcmp(literals[i], value) == 0)
				return i;
		return -1;
	}

	static void enumLiterals(const IAttribute* a, core::array<core::stringc>& out)
	{
		if (a)
			a->getEnumLiterals(out);
	}

	//! Releases the first attribute of that name, if there is one.
	void removeAttribute(const c8* attributeName)
	{
		const s32 i = findAttribute(attributeName);
		if (i >= 0)
		{
			// The drop has to come before the erase, while the slot still holds the pointer.
			// Attributes behind it move down by one index, and a later duplicate of the name
			// becomes the one that lookups find.
			Attributes[static_cast<u32>(i)]->drop();
			Attributes.erase(static_cast<u32>(i));
		}
	}

	void readAttributeFromXML(IXMLReader* reader);

	// Holds one reference per entry. The position is the public index and also the order in which
	// write() puts the attributes out.
	core::array<IAttribute*> Attributes;
	// May be null; it is passed on to createAttribute for every attribute made through add().
	video::IVideoDriver* Driver;
};

#undef QEL_ATTRIBUTE_GROUP

//! Kinds that the XML form reads back, by their type text.
const EAttributeType ReadableKinds[] = { ATTR_ENUM, ATTR_BINARY, ATTR_COLOR, ATTR_COLORF, ATTR_FLOAT, ATTR_INT,
	ATTR_BOOL, ATTR_STRING, ATTR_TEXTURE, ATTR_VECTOR3D, ATTR_VECTOR2D, ATTR_POSITION2D, ATTR_RECT, ATTR_MATRIX,
	ATTR_QUATERNION, ATTR_BBOX, ATTR_PLANE, ATTR_TRIANGLE3D, ATTR_LINE2D, ATTR_LINE3D, ATTR_DIMENSION2D };

bool CAttributes::read(IXMLReader* reader, bool readCurrentElementOnly, const wchar_t* elementName)
{
	if (!reader)
		return false;
	// The old content goes before the element name is checked, so a read that fails on the wrong
	// element still leaves the collection empty. Only a null reader leaves it unchanged.
	clear();
	const core::stringw element(elementName ? elementName : L"attributes");
	// In this mode the reader must already stand on the opening element. Otherwise reading simply
	// goes on from its present position.
	if (readCurrentElementOnly && element != reader->getNodeName())
		return false;
	while (reader->readNext())
	{
		// Every element met on the way is offered as an attribute. An enclosing element such as
		// "attributes" adds nothing, because its name matches no readable kind. The loop ends at
		// the closing tag of that name or when the reader has no more nodes, and both count as
		// success.
		if (reader->getNodeType() == NODE_ELEMENT)
			readAttributeFromXML(reader);
		else if (reader->getNodeType() == NODE_ELEMENT_END && element == reader->getNodeName())
			break;
	}
	return true;
}

void CAttributes::readAttributeFromXML(IXMLReader* reader)
{
	const core::stringc typeName(reader->getNodeName());
	const core::stringc name(reader->getAttributeValueOrEmpty(L"name"));
	if (typeName == "stringwarray")
	{
		// a hostile count cannot ask for more values than the element has attributes
		const s32 count = reader->getAttributeAsInt(L"count");
		const s32 limit = static_cast<s32>(reader->getAttributeCount());
		// With four attributes on the element, a count of 1000000 becomes 4 and a count of -3
		// becomes 0. Negative values have to be gone before the cast, which would turn them into
		// huge sizes.
		const u32 size = static_cast<u32>(core::max_(0, core::min_(count, limit)));
		core::array<core::stringw> values;
		values.reallocate(size);
		values.setUsed(size);
		// One pass over the element's attributes: "valueN" fills slot N (the first such name
		// counts); a look-up by name per slot would make a long array quadratic.
		core::array<bool> filled;
		filled.reallocate(size);
		for (u32 i = 0; i < size; ++i)
			filled.pushBack(false);
		// Walks all attributes of the element, "name" and "count" included; the key test skips
		// those two.
		for (s32 a = 0; a < limit; ++a)
		{
			const wchar_t* key = reader->getAttributeNameAt(a);
			// Needs the prefix "value" and at least one more character. A leading zero is accepted
			// only as the whole number, so "value0" passes and "value01" does not; each slot thus
			// has exactly one spelling.
			if (!key || std::wcsncmp(key, L"value", 5) != 0 || !key[5] || (key[5] == L'0' && key[6]))
				continue;
			u64 slot = 0;
			const wchar_t* digit = key + 5;
			// Stops as soon as the number reaches the size, so a long row of digits cannot
			// overflow. With size 4, "value12" goes from 1 to 12 and is rejected below for being
			// too large.
			for (; *digit >= L'0' && *digit <= L'9' && slot < size; ++digit)
				slot = slot * 10 + static_cast<u64>(*digit - L'0');
			// A character left over means either a non-digit, as in "value2x", or a number cut
			// short because it was already too large. The last test keeps the first value when a
			// slot is named twice.
			if (*digit || slot >= size || filled[static_cast<u32>(slot)])
				continue;
			filled[static_cast<u32>(slot)] = true;
			values[static_cast<u32>(slot)] = reader->getAttributeValueAt(a);
		}
		add(ATTR_STRINGWARRAY, name.c_str())->setArray(values);
		return;
	}
	// An element whose name matches none of these kinds is skipped silently. User pointers belong
	// to that group: write() puts them out, but they are not read back.
	for (EAttributeType kind : ReadableKinds)
	{
		if (typeName != getAttributeTypeName(kind))
			continue;
		const wchar_t* value = reader->getAttributeValueOrEmpty(L"value");
		// text that an 8-bit string cannot hold stays wide, so wide texts survive a round trip
		IAttribute* a = kind == ATTR_STRING && !fitsNarrowText(value) ? push(createWideStringAttribute(name.c_str()))
																	  : add(kind, name.c_str());
		// Every kind parses its own text here. The attribute was appended, not looked up, so
		// repeated names in the XML become separate entries in document order.
		a->setString(value);
		return;
	}
}

bool CAttributes::write(IXMLWriter* writer, bool writeXMLHeader, const wchar_t* elementName)
{
	if (!writer)
		return false;
	if (writeXMLHeader)
		writer->writeHeader();
	const core::stringw element(elementName ? elementName : L"attributes");
	writer->openElement(element.c_str());
	writer->writeLineBreak();
	for (u32 i = 0; i < Attributes.size(); ++i)
	{
		const IAttribute* a = Attributes[i];
		const core::stringw type(a->getTypeString());
		const core::stringw name(a->Name);
		// An array has no single value text, so it gets its own layout. The strings "a" and "b"
		// are written as name, count="2", value0="a" and value1="b", which is what
		// readAttributeFromXML expects.
		if (a->getType() == ATTR_STRINGWARRAY)
		{
			const core::array<core::stringw> values = a->getArray();
			core::array<core::stringw> names, texts;
			names.pushBack(L"name");
			texts.pushBack(name);
			names.pushBack(L"count");
			texts.pushBack(core::stringw(static_cast<s32>(values.size())));
			// The two lists run in parallel, so each name must be pushed together with its text.
			// Numbering starts at 0 without padding, since the reader refuses leading zeros.
			for (u32 v = 0; v < values.size(); ++v)
			{
				names.pushBack(core::stringw(L"value") + core::stringw(static_cast<s32>(v)).c_str());
				texts.pushBack(values[v]);
			}
			// The element carries two attributes more than there are values, so the limit that the
			// reader puts on the count never shortens an array written here.
			writer->openElementWithLists(type.c_str(), true, names, texts);
		}
		else
			writer->openElement(type.c_str(), true, L"name", name.c_str(), L"value", a->getStringW().c_str());
		writer->writeLineBreak();
	}
	// Only the outer element needs closing, as the attribute elements were all written as empty
	// ones.
	writer->closeElement(element.c_str());
	writer->writeLineBreak();
	return true;
}

} // end anonymous namespace

IAttributes* createAttributes(video::IVideoDriver* driver)
{
	// The new collection is reference counted and starts with the reference that belongs to the
	// caller, who drops it when done.
	return new CAttributes(driver);
}

} // end namespace io
} // end namespace qel
