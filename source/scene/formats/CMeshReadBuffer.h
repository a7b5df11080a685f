// Buffered reading of mesh files through IReadFile: bytes, words and lines from a window onto the
// file that is refilled as it is consumed. Every call consumes input or reports the end, so no
// loop over it can run forever, and nothing it returns reaches past the data that was read.
#ifndef QEL_C_MESH_READ_BUFFER_H_INCLUDED
#define QEL_C_MESH_READ_BUFFER_H_INCLUDED

#include "qelTypes.h"
#include <vector>

namespace qel
{
namespace io
{
class IReadFile;
}
namespace scene
{

class CMeshReadBuffer
{
public:
	//! Reads the file from its current position through a window of capacity bytes.
	explicit CMeshReadBuffer(io::IReadFile* file, u32 capacity = 51200);

	//! Whether every byte of the file has been consumed.
	bool atEnd();

	//! Bytes of the file not yet consumed.
	u64 remaining() const;

	//! Copies count bytes into out; what lies past the end of the file is zero. False when the
	//! file ended first.
	bool read(void* out, u32 count);

	//! Consumes count bytes; false when the file ended first.
	bool skip(u64 count);

	//! Skips white space including line ends, then copies the next word into out (cut to size - 1
	//! characters, the rest of it consumed); false at the end of the file.
	bool nextWord(c8* out, u32 size);

	//! As nextWord, but stays on the current line: false (and out empty) at its end.
	bool nextWordInLine(c8* out, u32 size);

	//! Consumes the rest of the line and its end (LF, CR or CR LF).
	void skipLine();

private:
	//! The next byte without consuming it, or -1 at the end of the file.
	s32 peek();
	//! Moves the unread bytes to the front and reads more after them; false when none came.
	bool fill();
	//! Copies the word at the read position into out.
	void takeWord(c8* out, u32 size);
	//! Consumes blanks (and line ends too when asked); false at the end of the file.
	bool skipSpace(bool lineEnds);

	io::IReadFile* File;
	std::vector<c8> Data;
	u32 Pos = 0;
	u32 Size = 0;
	bool FileEnded = false;
};

} // end namespace scene
} // end namespace qel

#endif
