// Forward-only pull reader of XML text in 8-bit, UTF-16 or UTF-32 encodings.
#ifndef QEL_I_XML_READER_H_INCLUDED
#define QEL_I_XML_READER_H_INCLUDED

#include "IReferenceCounted.h"

namespace qel
{
namespace io
{

//! Encodings of source files and of the strings a reader hands out.
enum TextFormat : u32
{
	FORMAT_ASCII = 0,
	FORMAT_UTF8 = 1,
	FORMAT_UTF16_BE = 2,
	FORMAT_UTF16_LE = 3,
	FORMAT_UTF32_BE = 4,
	FORMAT_UTF32_LE = 5
};

//! Kind of the node a reader stands on.
enum XmlNodeType : u32
{
	NODE_NONE = 0,
	NODE_ELEMENT = 1,
	NODE_ELEMENT_END = 2,
	NODE_TEXT = 3,
	NODE_COMMENT = 4,
	NODE_CDATA = 5,
	//! A processing instruction or declaration such as the XML header.
	NODE_UNKNOWN = 6
};

//! The source a reader loads its text from.
class IFileReadCallBack
{
public:
	virtual ~IFileReadCallBack()
	{
	}

	//! Reads up to sizeToRead bytes; returns the bytes read.
	virtual int read(void* buffer, int sizeToRead) = 0;

	//! Total size in bytes; negative when unknown.
	virtual long getSize() const = 0;
};

//! XML reader handing out strings of char_type; super_class supplies reference counting.
template <class char_type, class super_class>
class IQelXMLReader : public virtual super_class
{
public:
	//! Reads the next node; false at the end of the document.
	virtual bool readNext() = 0;

	//! Kind of the current node.
	virtual XmlNodeType getNodeType() const = 0;

	//! Number of attributes of the current element.
	virtual u32 getAttributeCount() const = 0;

	//! Name of an attribute, or null for an index out of range.
	virtual const char_type* getAttributeNameAt(s32 index) const = 0;

	//! Value of an attribute, or null for an index out of range.
	virtual const char_type* getAttributeValueAt(s32 index) const = 0;

	//! Value of the first attribute with exactly that name, or null.
	virtual const char_type* getAttributeValue(const char_type* name) const = 0;

	//! Value of the first attribute with that name, or an empty string.
	virtual const char_type* getAttributeValueOrEmpty(const char_type* name) const = 0;

	//! Decimal value of an attribute; 0 when absent.
	virtual s32 getAttributeAsInt(const char_type* name) const = 0;

	//! Decimal value of an attribute by index; 0 when out of range.
	virtual s32 getAttributeAsIntAt(s32 index) const = 0;

	//! Float value of an attribute; 0 when absent.
	virtual f32 getAttributeAsFloat(const char_type* name) const = 0;

	//! Float value of an attribute by index; 0 when out of range.
	virtual f32 getAttributeAsFloatAt(s32 index) const = 0;

	//! Name of the current element or end tag.
	virtual const char_type* getNodeName() const = 0;

	//! Text of the current text, comment or CDATA node.
	virtual const char_type* getNodeData() const = 0;

	//! Whether the current element was closed in its own tag.
	virtual bool isEmptyElement() const = 0;

	//! Encoding of the source file.
	virtual TextFormat getSourceFormat() const = 0;

	//! Encoding of the strings this reader hands out.
	virtual TextFormat getParserFormat() const = 0;
};

//! Reader of wide characters (UTF-32 on Linux, UTF-16 on Windows).
class IXMLReader : public IQelXMLReader<wchar_t, IReferenceCounted>
{
};

//! Reader of 8-bit characters.
class IXMLReaderUTF8 : public IQelXMLReader<c8, IReferenceCounted>
{
};

} // end namespace io
} // end namespace qel

#endif
