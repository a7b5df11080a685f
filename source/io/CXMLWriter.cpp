// Streaming XML writer. Wide text is stored as UTF-16 LE (characters beyond U+FFFF as surrogate
// pairs), 8-bit text byte for byte; each form has its own byte-order mark. Line breaks are
// written only when asked for.
#include "io/CXMLWriter.h"

namespace qel
{
namespace io
{

namespace
{

//! Encodes wide characters as UTF-16 LE bytes.
struct SUtf16Encoder
{
	static constexpr u8 Bom[] = { 0xFF, 0xFE };

	// Where wchar_t has 16 bits, surrogates arrive as separate characters and pass through the
	// else branch unchanged.
	static void append(core::array<u8>& out, wchar_t c)
	{
		u32 v = static_cast<u32>(c);
		if (v > 0xFFFF && v <= 0x10FFFF)
		{
			// U+1F600 becomes 0xF600 here; its upper bits 0x3D give 0xD83D and its lower ten bits
			// 0x200 give 0xDE00.
			v -= 0x10000;
			unit(out, 0xD800 + (v >> 10));
			unit(out, 0xDC00 + (v & 0x3FF));
		}
		else
			unit(out, v);
	}

	static void unit(core::array<u8>& out, u32 v)
	{
		out.pushBack(static_cast<u8>(v & 0xFF));
		out.pushBack(static_cast<u8>((v >> 8) & 0xFF));
	}
};

//! Copies 8-bit text as it stands.
struct SUtf8Encoder
{
	static constexpr u8 Bom[] = { 0xEF, 0xBB, 0xBF };

	static void append(core::array<u8>& out, c8 c)
	{
		out.pushBack(static_cast<u8>(c));
	}
};

// Each public call builds its output in Buffer and flushes it before returning, so Buffer is empty
// between calls. The encoder fixes the byte form, while the markup logic is shared.
template <class char_type, class Interface, class Encoder>
class CXMLWriter : public Interface
{
public:
	explicit CXMLWriter(IWriteFile* file)
		: File(file), Tabs(0), TextWrittenLast(false)
	{
		if (File)
			File->grab();
	}

	~CXMLWriter() override
	{
		if (File)
			File->drop();
	}

	void writeHeader() override
	{
		if (!File)
			return;
		// The mark bypasses Buffer, which is still empty here, so it lands ahead of the
		// declaration.
		File->write(Encoder::Bom, sizeof(Encoder::Bom));
		put("<?xml version=\"1.0\"?>");
		writeLineBreak();
		TextWrittenLast = false;
	}

	void openElement(const char_type* name, bool empty, const char_type* attr1Name, const char_type* attr1Value,
		const char_type* attr2Name, const char_type* attr2Value, const char_type* attr3Name,
		const char_type* attr3Value, const char_type* attr4Name, const char_type* attr4Value,
		const char_type* attr5Name, const char_type* attr5Value) override
	{
		if (!File || !name)
			return;
		beginElement(name);
		writeAttribute(attr1Name, attr1Value);
		writeAttribute(attr2Name, attr2Value);
		writeAttribute(attr3Name, attr3Value);
		writeAttribute(attr4Name, attr4Value);
		writeAttribute(attr5Name, attr5Value);
		endOpenTag(empty);
	}

	void openElementWithLists(const char_type* name, bool empty, const core::array<core::string<char_type> >& names,
		const core::array<core::string<char_type> >& values) override
	{
		if (!File || !name)
			return;
		beginElement(name);
		// The shorter list sets the count; surplus names or values are ignored.
		for (u32 i = 0; i < names.size() && i < values.size(); ++i)
			writeAttribute(names[i].c_str(), values[i].c_str());
		endOpenTag(empty);
	}

	void writeComment(const char_type* comment) override
	{
		if (!File || !comment)
			return;
		put("<!--");
		// Escaping turns "-->" in the text into "--&gt;", so the text cannot end the comment
		// early.
		putEscaped(comment);
		put("-->");
		flush();
	}

	void closeElement(const char_type* name) override
	{
		if (!File)
			return;
		// Depth drops first so that the closing tag gets the same indentation as its opening tag.
		// After text no tabs are written, since they would become part of the element's content.
		--Tabs;
		if (Tabs > 0 && !TextWrittenLast)
			indent();
		put("</");
		putRaw(name);
		put(">");
		flush();
		TextWrittenLast = false;
	}

	void writeText(const char_type* text) override
	{
		if (!File || !text)
			return;
		putEscaped(text);
		flush();
		TextWrittenLast = true;
	}

	void writeLineBreak() override
	{
		if (!File)
			return;
		put("\r\n");
		flush();
	}

private:
	void beginElement(const char_type* name)
	{
		indent();
		put("<");
		putRaw(name);
	}

	// Only a non-empty element raises the depth, so closeElement belongs to elements opened with
	// empty set to false.
	void endOpenTag(bool empty)
	{
		if (empty)
			put(" />");
		else
		{
			put(">");
			++Tabs;
		}
		flush();
		TextWrittenLast = false;
	}

	// A null name or value drops the whole attribute, which lets openElement pass its unused pairs
	// straight through.
	void writeAttribute(const char_type* name, const char_type* value)
	{
		if (!name || !value)
			return;
		put(" ");
		putRaw(name);
		put("=\"");
		putEscaped(value);
		put("\"");
	}

	void indent()
	{
		for (s32 i = 0; i < Tabs; ++i)
			put("\t");
	}

	//! Appends ASCII markup.
	void put(const char* text)
	{
		for (; *text; ++text)
			Encoder::append(Buffer, static_cast<char_type>(*text));
	}

	void putRaw(const char_type* text)
	{
		for (; text && *text; ++text)
			Encoder::append(Buffer, *text);
	}

	// Single quotes can stay as they are because writeAttribute encloses values in double quotes.
	void putEscaped(const char_type* text)
	{
		for (; *text; ++text)
		{
			switch (*text)
			{
			case '&':
				put("&amp;");
				break;
			case '<':
				put("&lt;");
				break;
			case '>':
				put("&gt;");
				break;
			case '"':
				put("&quot;");
				break;
			default:
				Encoder::append(Buffer, *text);
			}
		}
	}

	//! Writes what the last operation produced in one piece.
	void flush()
	{
		if (!Buffer.empty())
			File->write(Buffer.pointer(), Buffer.size());
		// Without this reset the next flush would write the same bytes again.
		Buffer.setUsed(0);
	}

	IWriteFile* File;
	// Number of open non-empty elements, used as the tab count.
	s32 Tabs;
	// True from writeText until the next header or tag; comments and line breaks leave it as it
	// is.
	bool TextWrittenLast;
	core::array<u8> Buffer;
};

} // end anonymous namespace

IXMLWriter* createXMLWriter(IWriteFile* file)
{
	return new CXMLWriter<wchar_t, IXMLWriter, SUtf16Encoder>(file);
}

IXMLWriterUTF8* createXMLWriterUTF8(IWriteFile* file)
{
	return new CXMLWriter<c8, IXMLWriterUTF8, SUtf8Encoder>(file);
}

} // end namespace io
} // end namespace qel
