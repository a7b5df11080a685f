// Factories of the XML readers over engine files and over any read callback.
#ifndef QEL_C_XML_READER_H_INCLUDED
#define QEL_C_XML_READER_H_INCLUDED

#include "io/IXMLReader.h"
#include "io/IReadFile.h"

namespace qel
{
namespace io
{

//! A wide-character reader over a file (held with a reference while loading); null without a file.
IXMLReader* createIXMLReader(IReadFile* file);

//! An 8-bit reader over a file; null without a file.
IXMLReaderUTF8* createIXMLReaderUTF8(IReadFile* file);

//! A wide-character reader over a callback, deleted after loading when deleteCallback is set.
IXMLReader* createIXMLReader(IFileReadCallBack* callback, bool deleteCallback = false);

//! An 8-bit reader over a callback, deleted after loading when deleteCallback is set.
IXMLReaderUTF8* createIXMLReaderUTF8(IFileReadCallBack* callback, bool deleteCallback = false);

} // end namespace io
} // end namespace qel

#endif
