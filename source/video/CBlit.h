// The rectangle blitter behind every image-to-image copy, and the packed pixel arithmetic
// (extended alpha, scale, blend, multiply) it and the software drivers share.
#ifndef QEL_VIDEO_C_BLIT_H_INCLUDED
#define QEL_VIDEO_C_BLIT_H_INCLUDED

#include "video/IImage.h"

namespace qel
{
namespace video
{

//! Alpha 0..255 widened to 0..256 (128..255 become 129..256), so that 255 scales by exactly 1.
inline u32 extendedAlpha(u32 argb)
{
	const u32 a = argb >> 24;
	return a + (a >> 7);
}

//! Each of the four channels times f (0..256) >> 8, red/blue and alpha/green in one word each.
inline u32 scaleARGB(u32 c, u32 f)
{
	return ((((c & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu) | ((((c >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u);
}

//! Source over destination by the source's alpha; the result keeps the source's alpha.
inline u32 blendARGB(u32 s, u32 d)
{
	const u32 alpha = s >> 24;
	if (alpha == 0)
		return d;
	if (alpha == 0xFF)
		return s;
	const s32 a = (s32)extendedAlpha(s);
	u32 result = s & 0xFF000000u;
	for (u32 shift = 0; shift < 24; shift += 8)
	{
		const s32 sc = (s32)((s >> shift) & 0xFF), dc = (s32)((d >> shift) & 0xFF);
		result |= (u32)((dc + (((sc - dc) * a) >> 8)) & 0xFF) << shift;
	}
	return result;
}

//! A1R5G5B5 blend: an opaque source pixel replaces the colour, a clear one keeps it.
inline u16 blendA1R5G5B5(u16 s, u16 d)
{
	return (s & 0x8000) ? (u16)((s & 0x7FFF) | (d & 0x8000)) : (u16)((d & 0x7FFF) | (s & 0x8000));
}

//! Two A1R5G5B5 pixels packed in one word, blended at once by the rule above.
inline u32 blendA1R5G5B5x2(u32 s, u32 d)
{
	const u32 mask = ((s & 0x80008000u) >> 15) * 0x7FFFu;
	return (s & mask) | (d & ~mask & 0x7FFF7FFFu) | (d & (mask << 1) & 0x80008000u);
}

//! A1R5G5B5 multiply: each 5-bit channel s * c >> 5; alpha only when both have it.
inline u16 multiplyA1R5G5B5(u16 s, u16 c)
{
	const u32 r = ((((u32)s >> 10) & 0x1F) * (((u32)c >> 10) & 0x1F)) >> 5;
	const u32 g = ((((u32)s >> 5) & 0x1F) * (((u32)c >> 5) & 0x1F)) >> 5;
	const u32 b = (((u32)s & 0x1F) * ((u32)c & 0x1F)) >> 5;
	return (u16)((s & c & 0x8000) | (r << 10) | (g << 5) | b);
}

//! A8R8G8B8 multiply: every channel, alpha too, s * c >> 8.
inline u32 multiplyARGB(u32 s, u32 c)
{
	u32 result = 0;
	for (u32 shift = 0; shift < 32; shift += 8)
		result |= (((s >> shift) & 0xFF) * ((c >> shift) & 0xFF) >> 8) << shift;
	return result;
}

//! What a blit does with each pixel.
enum EBlitOperation
{
	BlitCopy,
	BlitAlphaBlend,
	BlitAlphaColorBlend
};

//! One prepared blit: clipped rectangles and the first pixel of each side.
struct BlitJob
{
	core::recti Dest;
	core::recti Source;
	u32 Width;
	u32 Height;
	const u8* Src;
	u8* Dst;
	u32 SrcPitch;
	u32 DstPitch;
	u32 SrcBytesPerPixel;
	u32 DstBytesPerPixel;
	u32 Argb;
};

//! Copies or blends source (within sourceClip) into dest at destPos (within destClip).
/** Null clips mean the whole image, a null position (0,0). False when the formats have no
routine for the operation or nothing is left after clipping. */
bool blit(EBlitOperation operation, IImage* dest, const core::recti* destClip, const core::vector2di* destPos,
	IImage* source, const core::recti* sourceClip, u32 argb);

} // end namespace video
} // end namespace qel

#endif
