// Shared by the image readers: a hostile file read whole into memory with bounded field access,
// the caps on declared image sizes, and the two log lines for malformed files.
#ifndef QEL_VIDEO_C_IMAGE_FILE_DATA_H_INCLUDED
#define QEL_VIDEO_C_IMAGE_FILE_DATA_H_INCLUDED

#include "io/IReadFile.h"
#include "video/CImage.h"

namespace qel
{
namespace video
{

//! Largest file a reader loads into memory.
const u64 MaxImageFileSize = 1ull << 30;
//! Largest side and pixel count a file may declare (64 Mi pixels, 256 MiB as A8R8G8B8).
const u64 MaxImageSide = 1ull << 16;
const u64 MaxImagePixels = 1ull << 26;

//! Most pixels a deflate or JPEG stream can describe per byte of file (deflate's 1032:1 on
//! one-bit pixels); a larger declared size cannot be real.
const u64 MaxPixelsPerCompressedByte = 8256;

//! Whether a declared width and height are positive and within the caps.
inline bool isImageSizeAllowed(s64 width, s64 height)
{
	return width > 0 && height > 0 && (u64)width <= MaxImageSide && (u64)height <= MaxImageSide &&
		(u64)width * (u64)height <= MaxImagePixels;
}

//! Logs that the file declares a size it cannot have (error, file name as hint).
void logInvalidImageSize(io::IReadFile* file);
//! Logs that the file ends before its pixel data does (error, file name as hint).
void logTruncatedImage(io::IReadFile* file);

//! Little-endian field stores for the writers.
inline void putLE16(u8* p, u32 v)
{
	p[0] = (u8)v;
	p[1] = (u8)(v >> 8);
}
inline void putLE32(u8* p, u32 v)
{
	putLE16(p, v);
	putLE16(p + 2, v >> 16);
}

//! A new image of the given size whose pixels are all zero.
CImage* createZeroedImage(ColorFormat format, u32 width, u32 height);

//! The bytes of a file, read from position 0; every accessor is bounds-checked by the caller
//! through has().
class CImageFileData
{
public:
	CImageFileData() : Data(0), Size(0) {}
	~CImageFileData() { delete[] Data; }
	CImageFileData(const CImageFileData&) = delete;
	CImageFileData& operator=(const CImageFileData&) = delete;

	//! Reads the whole file, or its first limit bytes; false when it is empty, too large or
	//! cannot be read.
	bool load(io::IReadFile* file, u64 limit = ~0ull);

	const u8* data() const { return Data; }
	u64 size() const { return Size; }
	//! Whether count bytes from offset lie inside the file.
	bool has(u64 offset, u64 count) const { return offset <= Size && count <= Size - offset; }
	//! Bytes from offset to the end (0 beyond the end).
	u64 remaining(u64 offset) const { return offset < Size ? Size - offset : 0; }

	u8 u8At(u64 o) const { return Data[o]; }
	u16 le16(u64 o) const { return (u16)(Data[o] | Data[o + 1] << 8); }
	u32 le32(u64 o) const { return (u32)Data[o] | (u32)Data[o + 1] << 8 | (u32)Data[o + 2] << 16 | (u32)Data[o + 3] << 24; }
	u16 be16(u64 o) const { return (u16)(Data[o] << 8 | Data[o + 1]); }
	u32 be32(u64 o) const { return (u32)Data[o] << 24 | (u32)Data[o + 1] << 16 | (u32)Data[o + 2] << 8 | (u32)Data[o + 3]; }

private:
	u8* Data;
	u64 Size;
};

} // end namespace video
} // end namespace qel

#endif
