// Buffered reading of mesh files through IReadFile: bytes, words and lines.
#include "scene/formats/CMeshReadBuffer.h"
#include "io/IReadFile.h"
#include <cstring>

namespace qel
{
namespace scene
{
namespace
{

inline bool isBlank(s32 c)
{
	return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

inline bool isLineEnd(s32 c)
{
	return c == '\n' || c == '\r';
}

// Bytes that end a word: blanks and line ends, looked up in one table.
struct SSeparators
{
	SSeparators()
	{
		for (u32 c = 0; c < 256; ++c)
			Is[c] = isBlank((s32)c) || isLineEnd((s32)c);
	}
	bool Is[256];
};
const SSeparators separators;

} // namespace

// A zero capacity becomes 1: with no room at all, fill() would report success without adding a
// byte and peek() would index an empty window.
CMeshReadBuffer::CMeshReadBuffer(io::IReadFile* file, u32 capacity) : File(file), Data(capacity ? capacity : 1)
{
}

bool CMeshReadBuffer::fill()
{
	if (FileEnded)
		return false;
	if (Pos)
	{
		// Callers in this class refill only once Pos has reached Size, so this moves nothing and
		// just empties the window.
		std::memmove(Data.data(), Data.data() + Pos, Size - Pos);
		Size -= Pos;
		Pos = 0;
	}
	const u32 room = static_cast<u32>(Data.size()) - Size;
	if (!room)
		return true;
	const s32 got = File->read(Data.data() + Size, room);
	if (got <= 0)
	{
		FileEnded = true;
		return false;
	}
	const u32 n = static_cast<u32>(got) < room ? static_cast<u32>(got) : room;
	Size += n;
	// A short read counts as the end of the file; File is not read again.
	if (n < room)
		FileEnded = true;
	return true;
}

s32 CMeshReadBuffer::peek()
{
	if (Pos == Size && !fill())
		return -1;
	// The cast keeps bytes from 0x80 up positive, so none is mistaken for the -1 that marks the
	// end.
	return static_cast<u8>(Data[Pos]);
}

bool CMeshReadBuffer::atEnd()
{
	return peek() < 0;
}

u64 CMeshReadBuffer::remaining() const
{
	const long size = File->getSize();
	const long pos = File->getPos();
	const u64 unread = size > pos ? static_cast<u64>(size - pos) : 0;
	// The file position runs ahead by what is still in the window: 100 bytes with 40 loaded and 10
	// consumed give 60 + 30 = 90. After the end only the window counts, whatever size the file
	// reports.
	return FileEnded ? Size - Pos : unread + (Size - Pos);
}

bool CMeshReadBuffer::read(void* out, u32 count)
{
	c8* dest = static_cast<c8*>(out);
	while (count)
	{
		if (Pos == Size && !fill())
		{
			// Only the missing tail is cleared: 4 bytes asked with 3 left gives those 3 and one
			// zero.
			std::memset(dest, 0, count);
			return false;
		}
		const u32 n = Size - Pos < count ? Size - Pos : count;
		std::memcpy(dest, Data.data() + Pos, n);
		Pos += n;
		dest += n;
		count -= n;
	}
	return true;
}

bool CMeshReadBuffer::skip(u64 count)
{
	while (count)
	{
		if (Pos == Size && !fill())
			return false;
		const u32 n = Size - Pos < count ? Size - Pos : static_cast<u32>(count);
		Pos += n;
		count -= n;
	}
	return true;
}

void CMeshReadBuffer::takeWord(c8* out, u32 size)
{
	// Scans the window directly and refills only at its end: text formats spend most of their
	// time here.
	u32 n = 0;
	for (;;)
	{
		const c8* start = Data.data() + Pos;
		const c8* end = Data.data() + Size;
		const c8* p = start;
		while (p < end && !separators.Is[static_cast<u8>(*p)])
			++p;
		const u32 length = static_cast<u32>(p - start);
		// One byte is kept for the terminator, and n carries over refills. With size 4, "abcdef"
		// is stored as "abc", yet Pos passes all six characters.
		const u32 room = size > n + 1 ? size - n - 1 : 0;
		const u32 copied = length < room ? length : room;
		std::memcpy(out + n, start, copied);
		n += copied;
		Pos += length;
		if (p < end || !fill())
			break;
	}
	if (size)
		out[n] = 0;
}

bool CMeshReadBuffer::skipSpace(bool lineEnds)
{
	for (;;)
	{
		while (Pos < Size && (isBlank(static_cast<u8>(Data[Pos])) || (lineEnds && isLineEnd(static_cast<u8>(Data[Pos])))))
			++Pos;
		if (Pos < Size)
			return true;
		if (!fill())
			return false;
	}
}

bool CMeshReadBuffer::nextWord(c8* out, u32 size)
{
	const bool more = skipSpace(true);
	takeWord(out, size);
	return more;
}

bool CMeshReadBuffer::nextWordInLine(c8* out, u32 size)
{
	const bool more = skipSpace(false);
	const bool lineEnd = more && isLineEnd(static_cast<u8>(Data[Pos]));
	// At a line end this stores an empty word and leaves the line end unread, so further calls
	// keep returning false until skipLine() or nextWord() passes it.
	takeWord(out, size);
	return more && !lineEnd;
}

void CMeshReadBuffer::skipLine()
{
	s32 c = peek();
	while (c >= 0 && !isLineEnd(c))
	{
		++Pos;
		c = peek();
	}
	if (c < 0)
		return;
	++Pos;
	// peek() may refill here, so a CR LF pair split between two windows still counts as one line
	// end.
	if (c == '\r' && peek() == '\n')
		++Pos;
}

} // end namespace scene
} // end namespace qel
