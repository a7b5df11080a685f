// The engine's file system: mounted archives in search order, archive loaders, current directories.
#ifndef QEL_C_FILE_SYSTEM_H_INCLUDED
#define QEL_C_FILE_SYSTEM_H_INCLUDED

#include "io/IFileSystem.h"

namespace qel
{
namespace io
{

//! Creates the file system the device owns (one reference for the caller).
IFileSystem* createFileSystem();

} // end namespace io
} // end namespace qel

#endif
