// Write-only byte stream: disk files and fixed memory blocks.
#ifndef QEL_I_WRITE_FILE_H_INCLUDED
#define QEL_I_WRITE_FILE_H_INCLUDED

#include "IReferenceCounted.h"
#include "core/qelString.h"

namespace qel
{
namespace io
{

//! A file opened for writing.
class IWriteFile : public virtual IReferenceCounted
{
public:
	//! Writes up to count bytes from buffer; returns the bytes written.
	virtual s32 write(const void* buffer, u32 count) = 0;

	//! Moves to an absolute position, or by a distance when relative; false when refused.
	virtual bool seek(long position, bool relative = false) = 0;

	//! Current position in bytes.
	virtual long getPos() const = 0;

	//! The name under which the file was opened.
	virtual const path& getFileName() const = 0;
};

} // end namespace io
} // end namespace qel

#endif
