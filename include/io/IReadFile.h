// Read-only byte stream: disk files, memory blocks and windows onto other files.
#ifndef QEL_I_READ_FILE_H_INCLUDED
#define QEL_I_READ_FILE_H_INCLUDED

#include "IReferenceCounted.h"
#include "core/qelString.h"

namespace qel
{
namespace io
{

//! A file opened for reading.
class IReadFile : public virtual IReferenceCounted
{
public:
	//! Copies up to count bytes into buffer and advances; returns the bytes copied (0 at the end).
	virtual s32 read(void* buffer, u32 count) = 0;

	//! Moves to an absolute position, or by a distance when relative; false when refused.
	virtual bool seek(long position, bool relative = false) = 0;

	//! Size in bytes.
	virtual long getSize() const = 0;

	//! Current position in bytes.
	virtual long getPos() const = 0;

	//! The name under which the file was opened.
	virtual const path& getFileName() const = 0;
};

} // end namespace io
} // end namespace qel

#endif
