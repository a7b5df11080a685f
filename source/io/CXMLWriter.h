// Factories of the XML writers.
#ifndef QEL_C_XML_WRITER_H_INCLUDED
#define QEL_C_XML_WRITER_H_INCLUDED

#include "io/IXMLWriter.h"
#include "io/IWriteFile.h"

namespace qel
{
namespace io
{

//! A writer of wide text as UTF-16 LE; holds a reference on the file (a null file writes nothing).
IXMLWriter* createXMLWriter(IWriteFile* file);

//! A writer of 8-bit text as UTF-8; holds a reference on the file (a null file writes nothing).
IXMLWriterUTF8* createXMLWriterUTF8(IWriteFile* file);

} // end namespace io
} // end namespace qel

#endif
