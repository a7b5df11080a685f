// The rectangle blitter: clipping, routine lookup by operation and format pair, row loops.
#include "video/CBlit.h"
#include "video/CFormatConverter.h"
#include <cstring>

namespace qel
{
namespace video
{

namespace
{


// Copies or blends a rectangle of one image into another, clipped on both sides. The public entry
// point looks up a routine by operation and format pair, clips the rectangles, locks both images
// and hands the routine one filled job. Routines work from the job's pointers, pitches and size
// without checking bounds, so the clipping has to be finished before they run. Most of them supply
// just a per-pixel rule to a shared row loop, while the same-format copy and the 16-bit blend walk
// the rows themselves. Supporting a new format pair takes a routine and a table entry.
typedef void (*BlitRoutine)(const BlitJob& job);

// Calls pixel(src, dst) for every pixel of the job, row by row.
template <u32 SrcBytes, u32 DstBytes, class Fn>
inline void eachPixel(const BlitJob& job, Fn pixel)
{
	// Rows advance by pitch and pixels by the template's byte sizes, so both must match the job's
	// formats. The pixel pointers restart from the row pointer, which skips padding at a row's
	// end.
	const u8* srcRow = job.Src;
	u8* dstRow = job.Dst;
	for (u32 y = 0; y < job.Height; ++y, srcRow += job.SrcPitch, dstRow += job.DstPitch)
	{
		const u8* s = srcRow;
		u8* d = dstRow;
		for (u32 x = 0; x < job.Width; ++x, s += SrcBytes, d += DstBytes)
			pixel(s, d);
	}
}

void copySameFormat(const BlitJob& job)
{
	// Just the visible pixels of a row are moved, not the whole pitch, so pixels beside the
	// rectangle stay untouched. memmove is used because source and target bytes of a row may
	// overlap when an image is copied onto itself.
	const size_t rowBytes = (size_t)job.Width * job.SrcBytesPerPixel;
	const u8* s = job.Src;
	u8* d = job.Dst;
	for (u32 y = 0; y < job.Height; ++y, s += job.SrcPitch, d += job.DstPitch)
		std::memmove(d, s, rowBytes);
}

void copy32To16(const BlitJob& job)
{
	// Premultiplied by the source alpha, so the alpha bit is set from alpha 128 on.
	eachPixel<4, 2>(job, [](const u8* s, u8* d) {
		// Alpha is forced to 255 before scaling, so the scaled alpha equals the pixel's own
		// strength. Alpha 128 widens to 129 and 255 * 129 >> 8 = 128, which sets the bit; alpha
		// 127 stays 127 and gives 126, which leaves it clear.
		const u32 c = loadPixel32(s);
		storePixel16(d, A8R8G8B8toA1R5G5B5(scaleARGB(c | 0xFF000000u, extendedAlpha(c))));
	});
}

void copy24To16(const BlitJob& job)
{
	// The source has no alpha, so 0xFF is passed to set the alpha bit of each target pixel.
	eachPixel<3, 2>(job, [](const u8* s, u8* d) { storePixel16(d, RGBA8toA1R5G5B5(s[0], s[1], s[2], 0xFF)); });
}

void copy16To32(const BlitJob& job)
{
	// The alpha bit becomes 0 or 255, and a 5-bit channel value of 16 becomes 132 while 31 becomes
	// 255.
	eachPixel<2, 4>(job, [](const u8* s, u8* d) { storePixel32(d, A1R5G5B5toA8R8G8B8(loadPixel16(s))); });
}

void copy24To32(const BlitJob& job)
{
	// The three source bytes are red, green, blue in memory order; the word is built by shifts and
	// made opaque.
	eachPixel<3, 4>(job, [](const u8* s, u8* d) { storePixel32(d, 0xFF000000u | ((u32)s[0] << 16) | ((u32)s[1] << 8) | s[2]); });
}

void copy16To24(const BlitJob& job)
{
	eachPixel<2, 3>(job, [](const u8* s, u8* d) {
		// Widening to 32 bits first reuses the bit-repeating rule, so 31 becomes 255. The alpha is
		// then dropped, and a clear pixel still writes its colour.
		const u32 c = A1R5G5B5toA8R8G8B8(loadPixel16(s));
		d[0] = (u8)(c >> 16);
		d[1] = (u8)(c >> 8);
		d[2] = (u8)c;
	});
}

void copy32To24(const BlitJob& job)
{
	eachPixel<4, 3>(job, [](const u8* s, u8* d) {
		// Alpha is dropped without scaling the colour, unlike the 32 to 16 bit copy, which
		// premultiplies.
		const u32 c = loadPixel32(s);
		d[0] = (u8)(c >> 16);
		d[1] = (u8)(c >> 8);
		d[2] = (u8)c;
	});
}

void blend16(const BlitJob& job)
{
	// Two pixels per 32-bit word, the odd last pixel of a row alone.
	const u32 pairs = job.Width / 2;
	const u8* srcRow = job.Src;
	u8* dstRow = job.Dst;
	for (u32 y = 0; y < job.Height; ++y, srcRow += job.SrcPitch, dstRow += job.DstPitch)
	{
		// A row of five pixels takes two pairs at byte offsets 0 and 4. In each half of the word
		// the result's alpha bit ends up set only if source and target both had it.
		for (u32 x = 0; x < pairs; ++x)
			storePixel32(dstRow + x * 4, blendA1R5G5B5x2(loadPixel32(srcRow + x * 4), loadPixel32(dstRow + x * 4)));
		if (job.Width & 1)
		{
			// For a width of 5 the last pixel starts at byte 8. It is handled as 16 bits because a
			// 32-bit access would reach past the rectangle.
			const u32 last = (job.Width - 1) * 2;
			storePixel16(dstRow + last, blendA1R5G5B5(loadPixel16(srcRow + last), loadPixel16(dstRow + last)));
		}
	}
}

void blend32(const BlitJob& job)
{
	// Source alpha 0 leaves the whole target pixel as it was, including its alpha; any other alpha
	// replaces the target's alpha.
	eachPixel<4, 4>(job, [](const u8* s, u8* d) { storePixel32(d, blendARGB(loadPixel32(s), loadPixel32(d))); });
}

void colorBlend16(const BlitJob& job)
{
	// The colour is reduced to 16 bits once for the whole job. Its alpha bit is set from alpha 128
	// on, and with a lower alpha the written pixels have a clear alpha bit.
	const u16 color = A8R8G8B8toA1R5G5B5(job.Argb);
	eachPixel<2, 2>(job, [color](const u8* s, u8* d) {
		// Pixels with a clear alpha bit are skipped, so the target shows through; the others
		// overwrite it with the product.
		const u16 c = loadPixel16(s);
		if (c & 0x8000)
			storePixel16(d, multiplyA1R5G5B5(c, color));
	});
}

void colorBlend32(const BlitJob& job)
{
	// The multiplication runs first and covers alpha, so the colour's alpha also sets the blend
	// strength: pixel alpha 128 times colour alpha 128 gives 64.
	const u32 color = job.Argb;
	eachPixel<4, 4>(job, [color](const u8* s, u8* d) { storePixel32(d, blendARGB(multiplyARGB(loadPixel32(s), color), loadPixel32(d))); });
}

// Routine for an operation and format pair; first match wins. Unknown marks "same as source".
struct BlitEntry
{
	EBlitOperation Operation;
	ColorFormat Dest;
	ColorFormat Source;
	BlitRoutine Routine;
};

// The first entry serves a plain copy between any two equal formats the lookup lets through; the
// later copy entries are for mixed pairs. Both blend operations need the same format on both
// sides.
const BlitEntry BlitTable[] = {
	{BlitCopy, Unknown, Unknown, copySameFormat},
	{BlitCopy, A1R5G5B5, A8R8G8B8, copy32To16},
	{BlitCopy, A1R5G5B5, R8G8B8, copy24To16},
	{BlitCopy, A8R8G8B8, A1R5G5B5, copy16To32},
	{BlitCopy, A8R8G8B8, R8G8B8, copy24To32},
	{BlitCopy, R8G8B8, A1R5G5B5, copy16To24},
	{BlitCopy, R8G8B8, A8R8G8B8, copy32To24},
	{BlitAlphaBlend, A1R5G5B5, A1R5G5B5, blend16},
	{BlitAlphaBlend, A8R8G8B8, A8R8G8B8, blend32},
	{BlitAlphaColorBlend, A1R5G5B5, A1R5G5B5, colorBlend16},
	{BlitAlphaColorBlend, A8R8G8B8, A8R8G8B8, colorBlend32},
};

BlitRoutine findRoutine(EBlitOperation operation, ColorFormat dest, ColorFormat source)
{
	// This test must come before the table, whose first entry would otherwise accept two equal
	// render-target formats.
	if (isRenderTargetOnlyFormat(dest) || isRenderTargetOnlyFormat(source))
		return 0;
	for (const BlitEntry& e : BlitTable)
	{
		if (e.Operation != operation)
			continue;
		// With Unknown as Dest the entry's Source is not looked at; equality of the two real
		// formats decides.
		if (e.Dest == Unknown ? dest == source : (e.Dest == dest && e.Source == source))
			return e.Routine;
	}
	return 0;
}

// A clip rectangle clamped into an image of the given size, or the whole image without one.
core::recti clampedClip(const core::recti* clip, const core::dimension2du& size)
{
	// Each lower corner is clamped from the already clamped upper one, so an inverted or outside
	// clip becomes empty instead of negative. For an image 100 wide, a clip from 120 to 150
	// becomes 100 to 100, and one from -10 to 20 becomes 0 to 20.
	const s32 w = (s32)size.Width, h = (s32)size.Height;
	if (!clip)
		return core::recti(0, 0, w, h);
	core::recti r;
	r.UpperLeftCorner.X = core::clamp(clip->UpperLeftCorner.X, 0, w);
	r.LowerRightCorner.X = core::clamp(clip->LowerRightCorner.X, r.UpperLeftCorner.X, w);
	r.UpperLeftCorner.Y = core::clamp(clip->UpperLeftCorner.Y, 0, h);
	r.LowerRightCorner.Y = core::clamp(clip->LowerRightCorner.Y, r.UpperLeftCorner.Y, h);
	return r;
}

} // end anonymous namespace

bool blit(EBlitOperation operation, IImage* dest, const core::recti* destClip, const core::vector2di* destPos,
	IImage* source, const core::recti* sourceClip, u32 argb)
{
	if (!dest || !source)
		return false;
	// The lookup precedes locking, so an unsupported pair returns without touching either image.
	const BlitRoutine routine = findRoutine(operation, dest->getColorFormat(), source->getColorFormat());
	if (!routine)
		return false;

	BlitJob job;
	job.Source = clampedClip(sourceClip, source->getDimension());
	const core::recti destArea = clampedClip(destClip, dest->getDimension());
	const core::vector2di pos = destPos ? *destPos : core::vector2di(0, 0);

	// Target rectangle of the source's size at pos, intersected with the destination clip; all
	// corner arithmetic in 64 bits so far-off positions cannot wrap.
	const s64 tx0 = pos.X, ty0 = pos.Y;
	// The size comes from the clipped source. At x = -5, a source 20 wide spans -5 to 15; a target
	// 100 wide cuts that to 0 to 15, a width of 15.
	const s64 tx1 = tx0 + job.Source.getWidth(), ty1 = ty0 + job.Source.getHeight();
	const s64 x0 = core::max_<s64>(destArea.UpperLeftCorner.X, tx0), y0 = core::max_<s64>(destArea.UpperLeftCorner.Y, ty0);
	const s64 x1 = core::min_<s64>(destArea.LowerRightCorner.X, tx1), y1 = core::min_<s64>(destArea.LowerRightCorner.Y, ty1);
	if (x0 >= x1 || y0 >= y1)
		return false;
	job.Dest = core::recti((s32)x0, (s32)y0, (s32)x1, (s32)y1);
	job.Width = (u32)(x1 - x0);
	job.Height = (u32)(y1 - y0);
	// Whatever was cut off the target's left or top is skipped in the source too. In the example
	// above, the source starts 5 pixels further right.
	job.Source.UpperLeftCorner.X += (s32)(x0 - tx0);
	job.Source.UpperLeftCorner.Y += (s32)(y0 - ty0);
	job.Source.LowerRightCorner.X = job.Source.UpperLeftCorner.X + (s32)job.Width;
	job.Source.LowerRightCorner.Y = job.Source.UpperLeftCorner.Y + (s32)job.Height;

	job.SrcPitch = source->getPitch();
	job.DstPitch = dest->getPitch();
	job.SrcBytesPerPixel = source->getBytesPerPixel();
	job.DstBytesPerPixel = dest->getBytesPerPixel();
	job.Argb = argb;
	const u8* srcBase = static_cast<const u8*>(source->lock());
	u8* dstBase = static_cast<u8*>(dest->lock());
	if (srcBase && dstBase)
	{
		// Widening to size_t before multiplying keeps the byte offset of a large image from
		// wrapping at 32 bits.
		job.Src = srcBase + (size_t)job.Source.UpperLeftCorner.Y * job.SrcPitch + (size_t)job.Source.UpperLeftCorner.X * job.SrcBytesPerPixel;
		job.Dst = dstBase + (size_t)job.Dest.UpperLeftCorner.Y * job.DstPitch + (size_t)job.Dest.UpperLeftCorner.X * job.DstBytesPerPixel;
		routine(job);
	}
	source->unlock();
	dest->unlock();
	return srcBase && dstBase;
}

} // end namespace video
} // end namespace qel
