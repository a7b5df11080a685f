// A bounded cursor over a binary mesh file held in memory. Reads past the end give 0 and mark
// the cursor failed, so a reader checks once after a block instead of before every field; counts
// from the file are checked with has() before anything is sized by them.
#ifndef QEL_C_BYTE_CURSOR_H_INCLUDED
#define QEL_C_BYTE_CURSOR_H_INCLUDED

#include "core/qelString.h"
#include "core/vector3d.h"
#include "io/IReadFile.h"
#include "os/qelLog.h"
#include <cstring>
#include <vector>

namespace qel
{
namespace scene
{

struct SByteCursor
{
	const u8* P = 0;
	const u8* End = 0;
	bool Failed = false;
	//! Big-endian numbers (LWO); little-endian otherwise.
	bool BigEndian = false;

	SByteCursor() = default;
	SByteCursor(const u8* begin, const u8* end, bool bigEndian = false) : P(begin), End(end), BigEndian(bigEndian) {}

	u64 left() const { return static_cast<u64>(End - P); }
	bool has(u64 n) const { return left() >= n; }
	bool ok() const { return !Failed; }

	bool skip(u64 n)
	{
		if (!has(n))
		{
			Failed = true;
			P = End;
			return false;
		}
		P += n;
		return true;
	}

	//! A cursor over the next n bytes (cut to what is left, which fails this cursor); this one
	//! moves past them.
	SByteCursor window(u64 n)
	{
		const u64 take = n <= left() ? n : left();
		SByteCursor w(P, P + take, BigEndian);
		skip(n);
		return w;
	}

	u8 u8v()
	{
		if (!skip(1))
			return 0;
		return P[-1];
	}
	u16 u16v()
	{
		if (!skip(2))
			return 0;
		const u8* b = P - 2;
		return BigEndian ? static_cast<u16>(b[0] << 8 | b[1]) : static_cast<u16>(b[0] | b[1] << 8);
	}
	u32 u32v()
	{
		if (!skip(4))
			return 0;
		const u8* b = P - 4;
		return BigEndian ? (static_cast<u32>(b[0]) << 24 | static_cast<u32>(b[1]) << 16 | static_cast<u32>(b[2]) << 8 | b[3])
						 : (static_cast<u32>(b[0]) | static_cast<u32>(b[1]) << 8 | static_cast<u32>(b[2]) << 16
							   | static_cast<u32>(b[3]) << 24);
	}
	s16 s16v() { return static_cast<s16>(u16v()); }
	s32 s32v() { return static_cast<s32>(u32v()); }
	f32 f32v()
	{
		const u32 bits = u32v();
		f32 f;
		std::memcpy(&f, &bits, 4);
		return f;
	}
	core::vector3df vec()
	{
		const f32 x = f32v(), y = f32v();
		return core::vector3df(x, y, f32v());
	}
	//! A fixed-size text field, up to its first zero.
	core::stringc text(u32 size)
	{
		const u64 take = size <= left() ? size : left();
		const u8* zero = static_cast<const u8*>(std::memchr(P, 0, take));
		core::stringc s(reinterpret_cast<const c8*>(P), static_cast<u32>((zero ? zero : P + take) - P));
		skip(size);
		return s;
	}
	//! A zero-ended text; fails when no zero comes before the end.
	core::stringc zeroText()
	{
		const u8* zero = static_cast<const u8*>(std::memchr(P, 0, left()));
		if (!zero)
		{
			Failed = true;
			P = End;
			return core::stringc();
		}
		core::stringc s(reinterpret_cast<const c8*>(P), static_cast<u32>(zero - P));
		P = zero + 1;
		return s;
	}
};

//! The whole file in memory; false (with a log line naming the format) when it is empty, larger
//! than 2 GB or cannot be read.
inline bool readWholeMeshFile(io::IReadFile* file, std::vector<u8>& data, const c8* format)
{
	const long size = file ? file->getSize() : 0;
	if (size <= 0 || static_cast<unsigned long>(size) > 0x7FFFFFFFul)
	{
		if (file)
			os::log((core::stringc(format) + " file is empty or too large").c_str(), file->getFileName(), LOG_ERROR);
		return false;
	}
	data.resize(static_cast<size_t>(size));
	file->seek(0);
	if (file->read(data.data(), static_cast<u32>(size)) != static_cast<s32>(size))
	{
		os::log((core::stringc(format) + " file could not be read in full").c_str(), file->getFileName(), LOG_ERROR);
		return false;
	}
	return true;
}

} // end namespace scene
} // end namespace qel

#endif
