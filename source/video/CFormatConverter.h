// Pixel-format conversions: the single-pixel rules, whole-run conversion between the four image
// formats, and the row converters the image readers use (with palettes, padding and flipping).
#ifndef QEL_VIDEO_C_FORMAT_CONVERTER_H_INCLUDED
#define QEL_VIDEO_C_FORMAT_CONVERTER_H_INCLUDED

#include "video/IImage.h"
#include <cstring>

namespace qel
{
namespace video
{

//! Pixel loads and stores through memcpy: pixel buffers may have any alignment.
inline u16 loadPixel16(const void* p)
{
	u16 v;
	std::memcpy(&v, p, 2);
	return v;
}
inline u32 loadPixel32(const void* p)
{
	u32 v;
	std::memcpy(&v, p, 4);
	return v;
}
inline void storePixel16(void* p, u16 v) { std::memcpy(p, &v, 2); }
inline void storePixel32(void* p, u32 v) { std::memcpy(p, &v, 4); }

//! A8R8G8B8 to A1R5G5B5: top bit of alpha, top five bits of each colour.
inline u16 A8R8G8B8toA1R5G5B5(u32 c)
{
	return (u16)(((c >> 16) & 0x8000) | ((c >> 9) & 0x7C00) | ((c >> 6) & 0x03E0) | ((c >> 3) & 0x001F));
}

//! As A8R8G8B8toA1R5G5B5 with the alpha bit always set (palette entries).
inline u16 opaqueToA1R5G5B5(u32 c)
{
	return (u16)(0x8000 | A8R8G8B8toA1R5G5B5(c));
}

//! A8R8G8B8 to R5G6B5.
inline u16 A8R8G8B8toR5G6B5(u32 c)
{
	return (u16)(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
}

//! A1R5G5B5 to A8R8G8B8: each 5-bit channel repeats its top bits in the low bits.
inline u32 A1R5G5B5toA8R8G8B8(u16 c)
{
	const u32 r = (c >> 10) & 0x1F, g = (c >> 5) & 0x1F, b = c & 0x1F;
	return ((c & 0x8000) ? 0xFF000000u : 0u) | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) |
		((b << 3) | (b >> 2));
}

//! R5G6B5 to opaque A8R8G8B8; the low bits stay zero.
inline u32 R5G6B5toA8R8G8B8(u16 c)
{
	return 0xFF000000u | ((c & 0xF800u) << 8) | ((c & 0x07E0u) << 5) | ((c & 0x001Fu) << 3);
}

//! A1R5G5B5 to R5G6B5 (green gains a zero low bit, alpha is dropped).
inline u16 A1R5G5B5toR5G6B5(u16 c)
{
	return (u16)(((c & 0x7FE0) << 1) | (c & 0x1F));
}

//! R5G6B5 to opaque A1R5G5B5 (green loses its low bit).
inline u16 R5G6B5toA1R5G5B5(u16 c)
{
	return (u16)(0x8000 | ((c & 0xFFC0) >> 1) | (c & 0x1F));
}

//! Colour bytes to A1R5G5B5: alpha bit from bit 7 of a.
inline u16 RGBA8toA1R5G5B5(u32 r, u32 g, u32 b, u32 a)
{
	return (u16)(((a & 0x80) << 8) | ((r & 0xF8) << 7) | ((g & 0xF8) << 2) | ((b & 0xF8) >> 3));
}

//! Stateless conversion routines shared by images, image readers, writers and drivers.
class CFormatConverter
{
public:
	//! Converts count pixels between two of the four image formats; other formats do nothing.
	static void convertViaFormat(const void* source, ColorFormat sourceFormat, s32 count, void* dest, ColorFormat destFormat);

	//! 1 bit per pixel (MSB first) to A1R5G5B5: set bits white, clear bits black.
	static void expand1BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, s32 linePad = 0, bool flip = false);
	//! 4 bits per pixel (high nibble first) through a palette to opaque A1R5G5B5.
	static void expand4BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, const u32* palette, s32 linePad = 0, bool flip = false);
	//! Palette indices to opaque A1R5G5B5.
	static void expand8BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, const u32* palette, s32 linePad = 0, bool flip = false);
	//! Palette indices to R8G8B8 (grey without a palette).
	static void expand8BitTo24Bit(const u8* in, u8* out, s32 width, s32 height, const u32* palette, s32 linePad = 0, bool flip = false);
	//! Palette indices to A8R8G8B8 (opaque grey without a palette).
	static void expand8BitTo32Bit(const u8* in, u32* out, s32 width, s32 height, const u32* palette, s32 linePad = 0, bool flip = false);
	//! 16-bit rows copied; linePad in 16-bit units.
	static void copyRows16(const u16* in, u16* out, s32 width, s32 height, s32 linePad = 0, bool flip = false);
	//! 24-bit rows copied, optionally exchanging bytes 0 and 2; linePad in bytes.
	static void copyRows24(const u8* in, u8* out, s32 width, s32 height, s32 linePad = 0, bool flip = false, bool swapRedBlue = false);
	//! 32-bit rows copied; linePad in 32-bit units.
	static void copyRows32(const u32* in, u32* out, s32 width, s32 height, s32 linePad = 0, bool flip = false);

	//! Bytes b, g, r to opaque A8R8G8B8.
	static void convertB8G8R8ToA8R8G8B8(const void* in, s32 count, void* out);
	//! Four bytes per pixel reversed.
	static void convertB8G8R8A8ToA8R8G8B8(const void* in, s32 count, void* out);
	//! A1R5G5B5 to A8R8G8B8 by the single-pixel rule.
	static void convertA1R5G5B5ToA8R8G8B8(const void* in, s32 count, void* out);
};

} // end namespace video
} // end namespace qel

#endif
