// 2D operations of the software renderer beyond the image blitter: colour fills and blends of
// rectangles, stretching blits and clipped lines on an image.
#ifndef QEL_VIDEO_C_TAVRINE_BLIT_H_INCLUDED
#define QEL_VIDEO_C_TAVRINE_BLIT_H_INCLUDED

#include "video/IImage.h"

namespace qel
{
namespace video
{

//! Fills rect (cut to the image) with color: written as is when opaque, blended over otherwise.
void tavrineFillRectangle(IImage* dest, const core::recti& rect, SColor color);

//! Scales sourceRect of source into destRect of dest, cut to clip (null: the whole image);
//! destination pixel (j, i) takes source pixel (j * sw / dw, i * sh / dh). With alphaBlend the
//! source, multiplied by color unless color is 0 or white, is blended over the destination.
//! Both images must be A8R8G8B8; false when nothing was drawn.
bool tavrineStretchBlit(IImage* dest, const core::recti& destRect, const core::recti* clip, IImage* source,
	const core::recti& sourceRect, bool alphaBlend, SColor color);

//! A line from a to b, clipped to the image (Cohen-Sutherland) and drawn with Bresenham.
void tavrineDrawLine(IImage* dest, core::vector2di a, core::vector2di b, SColor color);

} // end namespace video
} // end namespace qel

#endif
