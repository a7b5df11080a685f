// Streaming XML writer: wide text as UTF-16 LE, 8-bit text as UTF-8, each with its byte-order mark.
#ifndef QEL_I_XML_WRITER_H_INCLUDED
#define QEL_I_XML_WRITER_H_INCLUDED

#include "IReferenceCounted.h"
#include "core/qelString.h"
#include "core/qelArray.h"

namespace qel
{
namespace io
{

//! Writer of text made of char_type; every operation does nothing without a file.
template <class char_type>
class IXMLWriterBase : public virtual IReferenceCounted
{
public:
	//! Byte-order mark and the XML declaration, then a line break.
	virtual void writeHeader() = 0;

	//! Opens an element with up to five attributes; a pair with a null name or value is skipped.
	virtual void openElement(const char_type* name, bool empty = false,
		const char_type* attr1Name = 0, const char_type* attr1Value = 0,
		const char_type* attr2Name = 0, const char_type* attr2Value = 0,
		const char_type* attr3Name = 0, const char_type* attr3Value = 0,
		const char_type* attr4Name = 0, const char_type* attr4Value = 0,
		const char_type* attr5Name = 0, const char_type* attr5Value = 0) = 0;

	//! Opens an element with the attributes of two parallel lists.
	virtual void openElementWithLists(const char_type* name, bool empty,
		const core::array<core::string<char_type> >& names,
		const core::array<core::string<char_type> >& values) = 0;

	//! Writes a comment.
	virtual void writeComment(const char_type* comment) = 0;

	//! Closes an element.
	virtual void closeElement(const char_type* name) = 0;

	//! Writes text with & < > " escaped.
	virtual void writeText(const char_type* text) = 0;

	//! Writes a carriage return and a line feed.
	virtual void writeLineBreak() = 0;
};

//! Writer of wide text, stored as UTF-16 LE.
class IXMLWriter : public IXMLWriterBase<wchar_t>
{
};

//! Writer of 8-bit text, stored as given (UTF-8).
class IXMLWriterUTF8 : public IXMLWriterBase<c8>
{
};

} // end namespace io
} // end namespace qel

#endif
