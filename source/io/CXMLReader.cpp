// The XML pull reader: loads the whole text, detects its encoding from a byte-order mark,
// converts it unit by unit to the reader's character type and hands out one node per call.
// Every scan stops at the terminating zero that follows the text.
#include "io/CXMLReader.h"
#include "core/qelArray.h"
#include "core/qelNumbers.h"
#include "core/qelString.h"

#include <cstring>
#include <string>
#include <algorithm>
#include <new>

namespace qel
{
namespace io
{

namespace
{

//! Largest source the reader loads; a larger declared size fails the load.
const long MaxXmlSize = 1L << 30;

//! Bytes of the declared size allocated before any data has arrived.
const size_t InitialChunk = size_t(64) << 20;

//! Callback over an engine file, holding a reference on it.
class CQelXMLFileReadCallBack : public IFileReadCallBack
{
public:
	explicit CQelXMLFileReadCallBack(IReadFile* file)
		: File(file)
	{
		File->grab();
	}

	~CQelXMLFileReadCallBack() override
	{
		File->drop();
	}

	int read(void* buffer, int sizeToRead) override
	{
		return sizeToRead > 0 ? File->read(buffer, static_cast<u32>(sizeToRead)) : 0;
	}

	long getSize() const override
	{
		return File->getSize();
	}

private:
	IReadFile* File;
};

template <class char_type>
bool isWhiteSpace(char_type c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

//! Source unit read from raw bytes in the given byte order.
template <class U>
U readUnit(const u8* p, bool bigEndian)
{
	U v = 0;
	for (u32 i = 0; i < sizeof(U); ++i)
		v = static_cast<U>(v | (static_cast<U>(p[i]) << (8 * (bigEndian ? sizeof(U) - 1 - i : i))));
	return v;
}

template <class char_type, class Interface>
class CXMLReaderImpl : public Interface
{
public:
	typedef core::string<char_type> string_type;

	CXMLReaderImpl(IFileReadCallBack* callback, bool deleteCallback)
		: TextData(nullptr), P(nullptr), TextBegin(nullptr), TextSize(0), CurrentNodeType(NODE_NONE),
		  SourceFormat(FORMAT_ASCII), TargetFormat(parserFormat()), IsEmptyElement(false), AttributeCount(0)
	{
		if (callback)
		{
			load(callback);
			if (deleteCallback)
				delete callback;
		}
		createSpecialCharacterList();
		P = TextBegin;
	}

	~CXMLReaderImpl() override
	{
		delete[] TextData;
	}

	bool readNext() override
	{
		if (!P || P >= TextBegin + TextSize - 1 || *P == 0)
			return false;
		return parseCurrentNode();
	}

	XmlNodeType getNodeType() const override { return CurrentNodeType; }
	u32 getAttributeCount() const override { return AttributeCount; }

	const char_type* getAttributeNameAt(s32 index) const override
	{
		return index >= 0 && static_cast<u32>(index) < AttributeCount ? Attributes[index].Name.c_str() : nullptr;
	}

	const char_type* getAttributeValueAt(s32 index) const override
	{
		return index >= 0 && static_cast<u32>(index) < AttributeCount ? Attributes[index].Value.c_str() : nullptr;
	}

	const char_type* getAttributeValue(const char_type* name) const override
	{
		const SAttribute* attr = getAttributeByName(name);
		return attr ? attr->Value.c_str() : nullptr;
	}

	const char_type* getAttributeValueOrEmpty(const char_type* name) const override
	{
		const SAttribute* attr = getAttributeByName(name);
		return attr ? attr->Value.c_str() : EmptyString.c_str();
	}

	s32 getAttributeAsInt(const char_type* name) const override { return toInt(getAttributeValue(name)); }
	s32 getAttributeAsIntAt(s32 index) const override { return toInt(getAttributeValueAt(index)); }
	f32 getAttributeAsFloat(const char_type* name) const override { return toFloat(getAttributeValue(name)); }
	f32 getAttributeAsFloatAt(s32 index) const override { return toFloat(getAttributeValueAt(index)); }
	const char_type* getNodeName() const override { return NodeName.c_str(); }
	const char_type* getNodeData() const override { return NodeName.c_str(); }
	bool isEmptyElement() const override { return IsEmptyElement; }
	TextFormat getSourceFormat() const override { return SourceFormat; }
	TextFormat getParserFormat() const override { return TargetFormat; }

private:
	struct SAttribute
	{
		string_type Name;
		string_type Value;
	};

	static TextFormat parserFormat()
	{
		return sizeof(char_type) == 1 ? FORMAT_UTF8 : (sizeof(char_type) == 2 ? FORMAT_UTF16_LE : FORMAT_UTF32_LE);
	}

	// --- loading ------------------------------------------------------------------------------

	//! Reads the whole source. Up to 64 MiB of the declared size is allocated at once; beyond
	//! that the buffer grows with the bytes that actually arrive, so a declared size larger
	//! than the data does not allocate it.
	void load(IFileReadCallBack* callback)
	{
		const long size = callback->getSize();
		if (size <= 0 || size > MaxXmlSize)
			return;
		u8* raw = nullptr;
		size_t capacity = 0;
		size_t got = 0;
		while (got < static_cast<size_t>(size))
		{
			if (got == capacity)
			{
				const size_t grow = std::min<size_t>(static_cast<size_t>(size) - got, got < InitialChunk ? InitialChunk : got);
				u8* bigger = new (std::nothrow) u8[capacity + grow];
				if (!bigger)
					break;
				if (got)
					std::memcpy(bigger, raw, got);
				delete[] raw;
				raw = bigger;
				capacity += grow;
			}
			const int n = callback->read(raw + got, static_cast<int>(capacity - got));
			if (n <= 0)
				break;
			got += static_cast<size_t>(n);
		}
		if (got > 0)
			convert(raw, got);
		delete[] raw;
	}

	//! Picks the source format from the byte-order mark and converts the units after it.
	void convert(const u8* raw, size_t size)
	{
		if (size >= 4 && raw[0] == 0 && raw[1] == 0 && raw[2] == 0xFE && raw[3] == 0xFF)
			convertUnits<u32>(raw + 4, size - 4, FORMAT_UTF32_BE, true);
		else if (size >= 4 && raw[0] == 0xFF && raw[1] == 0xFE && raw[2] == 0 && raw[3] == 0)
			convertUnits<u32>(raw + 4, size - 4, FORMAT_UTF32_LE, false);
		else if (size >= 2 && raw[0] == 0xFE && raw[1] == 0xFF)
			convertUnits<u16>(raw + 2, size - 2, FORMAT_UTF16_BE, true);
		else if (size >= 2 && raw[0] == 0xFF && raw[1] == 0xFE)
			convertUnits<u16>(raw + 2, size - 2, FORMAT_UTF16_LE, false);
		else if (size >= 3 && raw[0] == 0xEF && raw[1] == 0xBB && raw[2] == 0xBF)
			convertUnits<u8>(raw + 3, size - 3, FORMAT_UTF8, false);
		else
			convertUnits<u8>(raw, size, FORMAT_ASCII, false);
	}

	//! Copies the units (a final partial unit padded with zeros) zero-extended or truncated to
	//! char_type, and terminates the text. This is a unit copy, not a transcoding, except that
	//! 32-bit characters take a UTF-16 surrogate pair as the one character it encodes (the wide
	//! writer writes such characters as pairs, so they read back unchanged), and 16-bit characters
	//! (wchar_t on Windows) take a 32-bit character beyond U+FFFF as its surrogate pair.
	template <class U>
	void convertUnits(const u8* bytes, size_t size, TextFormat format, bool bigEndian)
	{
		SourceFormat = format;
		const size_t units = (size + sizeof(U) - 1) / sizeof(U);
		const bool splitPairs = sizeof(U) == 4 && sizeof(char_type) == 2;
		TextData = new (std::nothrow) char_type[(splitPairs ? 2 * units : units) + 1];
		if (!TextData)
			return;
		const bool joinPairs = sizeof(U) == 2 && sizeof(char_type) == 4;
		size_t out = 0;
		if (sizeof(U) == 1 && sizeof(char_type) == 1)
		{
			std::memcpy(TextData, bytes, size);
			out = size;
		}
		else
		{
			for (size_t i = 0; i < units; ++i)
			{
				u32 c = unitAt<U>(bytes, size, i, bigEndian);
				if (joinPairs && c >= 0xD800 && c < 0xDC00 && i + 1 < units)
				{
					const u32 low = unitAt<U>(bytes, size, i + 1, bigEndian);
					if (low >= 0xDC00 && low < 0xE000)
					{
						c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
						++i;
					}
				}
				if (splitPairs && c >= 0x10000 && c <= 0x10FFFF)
				{
					TextData[out++] = static_cast<char_type>(0xD800 + ((c - 0x10000) >> 10));
					c = 0xDC00 + ((c - 0x10000) & 0x3FF);
				}
				TextData[out++] = static_cast<char_type>(c);
			}
		}
		TextData[out] = 0;
		TextBegin = TextData;
		TextSize = static_cast<u32>(out + 1);
	}

	//! Unit i of the source; a final partial unit is padded with zeros.
	template <class U>
	static u32 unitAt(const u8* bytes, size_t size, size_t i, bool bigEndian)
	{
		const u8* p = bytes + i * sizeof(U);
		if ((i + 1) * sizeof(U) <= size)
			return static_cast<u32>(readUnit<U>(p, bigEndian));
		u8 last[sizeof(U)] = {};
		std::memcpy(last, p, size - i * sizeof(U));
		return static_cast<u32>(readUnit<U>(last, bigEndian));
	}

	void createSpecialCharacterList()
	{
		static const char* const entities[] = { "&amp;", "<lt;", ">gt;", "\"quot;", "'apos;" };
		for (const char* e : entities)
			SpecialCharacters.pushBack(string_type(e));
	}

	// --- parsing ------------------------------------------------------------------------------

	bool parseCurrentNode()
	{
		const char_type* start = P;
		while (*P && *P != '<')
			++P;
		if (!*P)
			return false;
		if (P != start && setText(start, P))
			return true;
		++P;
		switch (*P)
		{
		case '/':
			parseClosingXMLElement();
			break;
		case '?':
			ignoreDefinition();
			break;
		case '!':
			if (!parseCDATA())
				parseComment();
			break;
		default:
			parseOpeningXMLElement();
			break;
		}
		return true;
	}

	//! Makes a text node unless the text is only white space.
	bool setText(const char_type* start, const char_type* end)
	{
		const char_type* p = start;
		while (p != end && isWhiteSpace(*p))
			++p;
		if (p == end)
			return false;
		assignReplaced(NodeName, start, end);
		CurrentNodeType = NODE_TEXT;
		return true;
	}

	void skipPastClosingBracket()
	{
		while (*P && *P != '>')
			++P;
		if (*P)
			++P;
	}

	void ignoreDefinition()
	{
		CurrentNodeType = NODE_UNKNOWN;
		skipPastClosingBracket();
	}

	void parseComment()
	{
		CurrentNodeType = NODE_COMMENT;
		++P;
		const char_type* commentBegin = P;
		s32 count = 1;
		while (*P && count)
		{
			if (*P == '>')
				--count;
			else if (*P == '<')
				++count;
			++P;
		}
		const s64 length = static_cast<s64>(P - commentBegin) - 5;
		assign(NodeName, commentBegin + 2, length > 0 ? commentBegin + 2 + length : commentBegin + 2);
	}

	bool parseCDATA()
	{
		if (P[1] != '[')
			return false;
		CurrentNodeType = NODE_CDATA;
		// skip "![CDATA[" unexamined
		for (int i = 0; *P && i < 8; ++i)
			++P;
		if (!*P)
			return true;
		const char_type* cDataBegin = P;
		const char_type* cDataEnd = nullptr;
		while (*P && !cDataEnd)
		{
			if (*P == '>' && P[-1] == ']' && P[-2] == ']')
				cDataEnd = P - 2;
			++P;
		}
		assign(NodeName, cDataBegin, cDataEnd && cDataEnd >= cDataBegin ? cDataEnd : cDataBegin);
		return true;
	}

	void parseClosingXMLElement()
	{
		CurrentNodeType = NODE_ELEMENT_END;
		IsEmptyElement = false;
		AttributeCount = 0;
		++P;
		const char_type* beginClose = P;
		while (*P && *P != '>')
			++P;
		assign(NodeName, beginClose, P);
		if (*P)
			++P;
	}

	void parseOpeningXMLElement()
	{
		CurrentNodeType = NODE_ELEMENT;
		IsEmptyElement = false;
		AttributeCount = 0;
		const char_type* startName = P;
		while (*P && *P != '>' && !isWhiteSpace(*P))
			++P;
		const char_type* endName = P;
		while (*P && *P != '>')
		{
			if (isWhiteSpace(*P))
			{
				++P;
				continue;
			}
			if (*P == '/')
			{
				IsEmptyElement = true;
				++P;
				break;
			}
			const char_type* attributeNameBegin = P;
			while (*P && !isWhiteSpace(*P) && *P != '=')
				++P;
			const char_type* attributeNameEnd = P;
			if (*P)
				++P;
			while (*P && *P != '"' && *P != '\'')
				++P;
			// an unterminated attribute ends the element, keeping what was read
			if (!*P)
				return;
			const char_type quote = *P;
			++P;
			const char_type* valueBegin = P;
			while (*P && *P != quote)
				++P;
			if (!*P)
				return;
			const char_type* valueEnd = P;
			++P;
			// attribute slots and their buffers are reused from node to node
			if (AttributeCount == Attributes.size())
				Attributes.pushBack(SAttribute());
			SAttribute& attr = Attributes[AttributeCount++];
			assign(attr.Name, attributeNameBegin, attributeNameEnd);
			assignReplaced(attr.Value, valueBegin, valueEnd);
		}
		if (endName > startName && endName[-1] == '/')
		{
			--endName;
			IsEmptyElement = true;
		}
		assign(NodeName, startName, endName);
		skipPastClosingBracket();
	}

	//! Replaces target by the characters [begin, end), keeping its buffer when it is large enough.
	static void assign(string_type& target, const char_type* begin, const char_type* end)
	{
		target = EmptyText;
		target.append(begin, static_cast<u32>(end - begin));
	}

	//! assign with the five predefined entities replaced; anything else after '&' stays as written.
	void assignReplaced(string_type& target, const char_type* begin, const char_type* end) const
	{
		target = EmptyText;
		const s64 length = end - begin;
		const char_type* copied = begin;
		for (const char_type* p = begin; p < end; ++p)
		{
			if (*p != '&' || p - begin >= length - 2)
				continue;
			for (u32 i = 0; i < SpecialCharacters.size(); ++i)
			{
				const string_type& entity = SpecialCharacters[i];
				const s64 nameLength = static_cast<s64>(entity.size()) - 1;
				if (end - (p + 1) >= nameLength &&
					std::char_traits<char_type>::compare(p + 1, entity.c_str() + 1, static_cast<size_t>(nameLength)) == 0)
				{
					target.append(copied, static_cast<u32>(p - copied));
					target.append(entity[0]);
					copied = p + 1 + nameLength;
					p = copied - 1;
					break;
				}
			}
		}
		target.append(copied, static_cast<u32>(end - copied));
	}

	// --- attribute lookups ----------------------------------------------------------------------

	const SAttribute* getAttributeByName(const char_type* name) const
	{
		if (!name)
			return nullptr;
		for (u32 i = 0; i < AttributeCount; ++i)
		{
			if (Attributes[i].Name == name)
				return &Attributes[i];
		}
		return nullptr;
	}

	//! The value as 8-bit text, wide characters truncated to their low byte.
	static core::stringc narrow(const char_type* value)
	{
		core::stringc text;
		for (; value && *value; ++value)
			text.append(static_cast<c8>(*value));
		return text;
	}

	static s32 toInt(const char_type* value)
	{
		return value ? core::parseSigned(narrow(value).c_str()) : 0;
	}

	static f32 toFloat(const char_type* value)
	{
		return value ? core::parseFloat(narrow(value).c_str()) : 0.f;
	}

	char_type* TextData;
	const char_type* P;
	const char_type* TextBegin;
	u32 TextSize;
	XmlNodeType CurrentNodeType;
	TextFormat SourceFormat;
	TextFormat TargetFormat;
	string_type NodeName;
	string_type EmptyString;
	bool IsEmptyElement;
	core::array<string_type> SpecialCharacters;
	core::array<SAttribute> Attributes;
	u32 AttributeCount;

	static constexpr char_type EmptyText[1] = { 0 };
};

typedef CXMLReaderImpl<wchar_t, IXMLReader> CXMLReaderWide;
typedef CXMLReaderImpl<c8, IXMLReaderUTF8> CXMLReaderUTF8;

} // end anonymous namespace

IXMLReader* createIXMLReader(IReadFile* file)
{
	return file ? new CXMLReaderWide(new CQelXMLFileReadCallBack(file), true) : nullptr;
}

IXMLReaderUTF8* createIXMLReaderUTF8(IReadFile* file)
{
	return file ? new CXMLReaderUTF8(new CQelXMLFileReadCallBack(file), true) : nullptr;
}

IXMLReader* createIXMLReader(IFileReadCallBack* callback, bool deleteCallback)
{
	return new CXMLReaderWide(callback, deleteCallback);
}

IXMLReaderUTF8* createIXMLReaderUTF8(IFileReadCallBack* callback, bool deleteCallback)
{
	return new CXMLReaderUTF8(callback, deleteCallback);
}

} // end namespace io
} // end namespace qel
