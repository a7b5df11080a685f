// Pixel-format conversion routines.
#include "video/CFormatConverter.h"
#include <cstring>

namespace qel
{
namespace video
{

namespace
{

// Runs one pixel conversion over count pixels.
template <u32 SrcBytes, u32 DstBytes, class Fn>
void convertRun(const void* source, s32 count, void* dest, Fn fn)
{
	// Pointers move in bytes, front to back, so a destination with wider pixels must not start on
	// the source: it would overwrite pixels not yet read.
	const u8* s = static_cast<const u8*>(source);
	u8* d = static_cast<u8*>(dest);
	for (s32 i = 0; i < count; ++i, s += SrcBytes, d += DstBytes)
		fn(s, d);
}

// Start of output row y, counting from the bottom when flipping.
template <class T>
inline T* outputRow(T* out, s32 y, s32 width, s32 height, bool flip)
{
	// Width counts elements of T, so 24-bit callers pass width * 3. With height 4 and flip, y 0
	// writes row 3 and y 3 writes row 0. The casts make the product size_t before it can overflow
	// 32 bits.
	return out + (size_t)(flip ? height - 1 - y : y) * (size_t)width;
}

} // end anonymous namespace

void CFormatConverter::convertViaFormat(const void* source, ColorFormat sourceFormat, s32 count, void* dest, ColorFormat destFormat)
{
	if (!source || !dest || count <= 0 || isRenderTargetOnlyFormat(sourceFormat) || isRenderTargetOnlyFormat(destFormat))
		return;
	// Equal formats must leave here, because the switch below has no branch for them: the last
	// else of a case would treat them as another format. memmove also allows the two runs to
	// overlap.
	if (sourceFormat == destFormat)
	{
		std::memmove(dest, source, (size_t)count * (getBitsPerPixelFromFormat(sourceFormat) / 8));
		return;
	}
	// In each case the final else stands for the one destination left of the four formats:
	// A8R8G8B8 for the first three sources, R8G8B8 for the last.
	switch (sourceFormat)
	{
	case A1R5G5B5:
		if (destFormat == R5G6B5)
			convertRun<2, 2>(source, count, dest, [](const u8* s, u8* d) { storePixel16(d, A1R5G5B5toR5G6B5(loadPixel16(s))); });
		else if (destFormat == R8G8B8)
			convertRun<2, 3>(source, count, dest, [](const u8* s, u8* d) {
				const u16 c = loadPixel16(s);
				// Red sits in bits 10 to 14 and moves to bits 3 to 7 of its byte. The low three
				// bits stay zero, so full red 31 becomes 248 here, but 255 on the way to A8R8G8B8,
				// where the top bits are repeated.
				d[0] = (u8)((c >> 7) & 0xF8);
				d[1] = (u8)((c >> 2) & 0xF8);
				d[2] = (u8)((c << 3) & 0xF8);
			});
		else
			convertRun<2, 4>(source, count, dest, [](const u8* s, u8* d) { storePixel32(d, A1R5G5B5toA8R8G8B8(loadPixel16(s))); });
		break;
	case R5G6B5:
		if (destFormat == A1R5G5B5)
			convertRun<2, 2>(source, count, dest, [](const u8* s, u8* d) { storePixel16(d, R5G6B5toA1R5G5B5(loadPixel16(s))); });
		else if (destFormat == R8G8B8)
			convertRun<2, 3>(source, count, dest, [](const u8* s, u8* d) {
				const u16 c = loadPixel16(s);
				d[0] = (u8)((c >> 8) & 0xF8);
				// Green has six bits, hence the wider mask; its maximum 63 becomes 252.
				d[1] = (u8)((c >> 3) & 0xFC);
				d[2] = (u8)((c << 3) & 0xF8);
			});
		else
			convertRun<2, 4>(source, count, dest, [](const u8* s, u8* d) { storePixel32(d, R5G6B5toA8R8G8B8(loadPixel16(s))); });
		break;
	case R8G8B8:
		if (destFormat == A1R5G5B5)
			convertRun<3, 2>(source, count, dest, [](const u8* s, u8* d) { storePixel16(d, RGBA8toA1R5G5B5(s[0], s[1], s[2], 0xFF)); });
		else if (destFormat == R5G6B5)
			convertRun<3, 2>(source, count, dest, [](const u8* s, u8* d) {
				storePixel16(d, (u16)(((s[0] & 0xF8) << 8) | ((s[1] & 0xFC) << 3) | (s[2] >> 3)));
			});
		else
			convertRun<3, 4>(source, count, dest, [](const u8* s, u8* d) { storePixel32(d, 0xFF000000u | ((u32)s[0] << 16) | ((u32)s[1] << 8) | s[2]); });
		break;
	case A8R8G8B8:
		if (destFormat == A1R5G5B5)
			convertRun<4, 2>(source, count, dest, [](const u8* s, u8* d) { storePixel16(d, A8R8G8B8toA1R5G5B5(loadPixel32(s))); });
		else if (destFormat == R5G6B5)
			convertRun<4, 2>(source, count, dest, [](const u8* s, u8* d) { storePixel16(d, A8R8G8B8toR5G6B5(loadPixel32(s))); });
		else
			convertRun<4, 3>(source, count, dest, [](const u8* s, u8* d) {
				const u32 c = loadPixel32(s);
				d[0] = (u8)(c >> 16);
				d[1] = (u8)(c >> 8);
				d[2] = (u8)c;
			});
		break;
	default:
		break;
	}
}

void CFormatConverter::expand1BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, s32 linePad, bool flip)
{
	if (!in || !out)
		return;
	// An input row takes whole bytes plus linePad: a width of 10 reads 2 bytes and ignores the
	// last 6 bits. Pixel 10 would be bit 0x20 of byte 1. Clear bits write 0x8000, which is black
	// with the alpha bit set.
	for (s32 y = 0; y < height; ++y)
	{
		u16* row = outputRow(out, y, width, height, flip);
		for (s32 x = 0; x < width; ++x)
			row[x] = (in[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFF : 0x8000;
		in += (width + 7) / 8 + linePad;
	}
}

void CFormatConverter::expand4BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, const u32* palette, s32 linePad, bool flip)
{
	if (!in || !out || !palette)
		return;
	for (s32 y = 0; y < height; ++y)
	{
		u16* row = outputRow(out, y, width, height, flip);
		for (s32 x = 0; x < width; ++x)
		{
			// Even pixels use the high nibble, odd ones the low. The index reaches 15, so the
			// palette needs 16 entries unless the data stays below that. An odd width still uses
			// up the whole last byte: 5 pixels take 3 bytes.
			const u32 index = (x & 1) ? (in[x >> 1] & 0x0F) : (in[x >> 1] >> 4);
			row[x] = opaqueToA1R5G5B5(palette[index]);
		}
		in += (width + 1) / 2 + linePad;
	}
}

void CFormatConverter::expand8BitTo16Bit(const u8* in, u16* out, s32 width, s32 height, const u32* palette, s32 linePad, bool flip)
{
	// A palette is required here, whereas the 24-bit and 32-bit versions fall back to grey.
	// Indices are not checked against its length, so it must cover every value in the data, up to
	// 256 entries.
	if (!in || !out || !palette)
		return;
	for (s32 y = 0; y < height; ++y)
	{
		u16* row = outputRow(out, y, width, height, flip);
		for (s32 x = 0; x < width; ++x)
			row[x] = opaqueToA1R5G5B5(palette[in[x]]);
		in += width + linePad;
	}
}

void CFormatConverter::expand8BitTo24Bit(const u8* in, u8* out, s32 width, s32 height, const u32* palette, s32 linePad, bool flip)
{
	if (!in || !out)
		return;
	for (s32 y = 0; y < height; ++y)
	{
		u8* row = outputRow(out, y, width * 3, height, flip);
		for (s32 x = 0; x < width; ++x, row += 3)
		{
			// Multiplying by 0x010101 copies the index into all three colours: 0x80 gives
			// 0x808080.
			const u32 c = palette ? palette[in[x]] : 0x010101u * in[x];
			row[0] = (u8)(c >> 16);
			row[1] = (u8)(c >> 8);
			row[2] = (u8)c;
		}
		in += width + linePad;
	}
}

void CFormatConverter::expand8BitTo32Bit(const u8* in, u32* out, s32 width, s32 height, const u32* palette, s32 linePad, bool flip)
{
	if (!in || !out)
		return;
	for (s32 y = 0; y < height; ++y)
	{
		// Palette entries go out unchanged, alpha included. In the grey fallback the product never
		// exceeds 0xFFFFFF, so adding it cannot carry into the alpha byte.
		u32* row = outputRow(out, y, width, height, flip);
		for (s32 x = 0; x < width; ++x)
			row[x] = palette ? palette[in[x]] : 0xFF000000u + 0x010101u * in[x];
		in += width + linePad;
	}
}

void CFormatConverter::copyRows16(const u16* in, u16* out, s32 width, s32 height, s32 linePad, bool flip)
{
	if (!in || !out)
		return;
	// The input advances by width + linePad 16-bit units, while output rows are packed without
	// padding. A negative linePad would step back into the row just read.
	for (s32 y = 0; y < height; ++y, in += width + linePad)
		std::memcpy(outputRow(out, y, width, height, flip), in, (size_t)width * 2);
}

void CFormatConverter::copyRows24(const u8* in, u8* out, s32 width, s32 height, s32 linePad, bool flip, bool swapRedBlue)
{
	if (!in || !out)
		return;
	for (s32 y = 0; y < height; ++y, in += width * 3 + linePad)
	{
		u8* row = outputRow(out, y, width * 3, height, flip);
		if (!swapRedBlue)
		{
			std::memcpy(row, in, (size_t)width * 3);
			continue;
		}
		// Four pixels (three words) at a time, the rest bytewise.
		s32 x = 0;
		// The bound keeps the 12-byte loads and stores inside the row. A width of 10 runs two
		// blocks here and leaves 2 pixels to the loop below.
		for (; x + 4 <= width; x += 4)
		{
			// All three words are loaded before any is stored, because pixels straddle words: on a
			// little-endian machine w0 ends with byte 0 of pixel 1, whose other two bytes open w1.
			// Storing the first word early would spoil a row converted in place.
			const u32 w0 = loadPixel32(in + x * 3), w1 = loadPixel32(in + x * 3 + 4), w2 = loadPixel32(in + x * 3 + 8);
			storePixel32(row + x * 3, ((w0 >> 16) & 0xFF) | (w0 & 0xFF00) | ((w0 & 0xFF) << 16) | ((w1 & 0xFF00) << 16));
			storePixel32(row + x * 3 + 4, (w1 & 0xFF) | ((w0 >> 16) & 0xFF00) | ((w2 & 0xFF) << 16) | (w1 & 0xFF000000u));
			storePixel32(row + x * 3 + 8, ((w1 >> 16) & 0xFF) | ((w2 >> 16) & 0xFF00) | (w2 & 0xFF0000) | ((w2 & 0xFF00) << 16));
		}
		for (; x < width; ++x)
		{
			// Read before writing, so a row may be converted in place.
			const u8* p = in + x * 3;
			const u8 b = p[0], g = p[1], r = p[2];
			u8* q = row + x * 3;
			q[0] = r;
			q[1] = g;
			q[2] = b;
		}
	}
}

void CFormatConverter::copyRows32(const u32* in, u32* out, s32 width, s32 height, s32 linePad, bool flip)
{
	if (!in || !out)
		return;
	for (s32 y = 0; y < height; ++y, in += width + linePad)
		std::memcpy(outputRow(out, y, width, height, flip), in, (size_t)width * 4);
}

void CFormatConverter::convertB8G8R8ToA8R8G8B8(const void* in, s32 count, void* out)
{
	if (in && out)
		convertRun<3, 4>(in, count, out, [](const u8* s, u8* d) {
			// The value is put together as a number and stored in the machine's byte order; bytes
			// 10, 20, 30 (hex) give 0xFF302010.
			storePixel32(d, 0xFF000000u | ((u32)s[2] << 16) | ((u32)s[1] << 8) | s[0]);
		});
}

void CFormatConverter::convertB8G8R8A8ToA8R8G8B8(const void* in, s32 count, void* out)
{
	if (in && out)
		convertRun<4, 4>(in, count, out, [](const u8* s, u8* d) {
			// Bytes 1, 2, 3, 4 become 4, 3, 2, 1. The first write lands before s[0] is read, so
			// the output must not share memory with the input.
			d[0] = s[3];
			d[1] = s[2];
			d[2] = s[1];
			d[3] = s[0];
		});
}

void CFormatConverter::convertA1R5G5B5ToA8R8G8B8(const void* in, s32 count, void* out)
{
	// Two bytes grow to four, so the output needs count * 4 bytes of its own. The alpha bit
	// becomes 0 or 255, and a channel of 31 becomes 255.
	if (in && out)
		convertRun<2, 4>(in, count, out, [](const u8* s, u8* d) { storePixel32(d, A1R5G5B5toA8R8G8B8(loadPixel16(s))); });
}

} // end namespace video
} // end namespace qel
