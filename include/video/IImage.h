// The engine's in-memory pixel rectangle and the colour formats it can hold.
#ifndef QEL_VIDEO_I_IMAGE_H_INCLUDED
#define QEL_VIDEO_I_IMAGE_H_INCLUDED

#include "IReferenceCounted.h"
#include "core/dimension2d.h"
#include "core/rect.h"
#include "core/vector2d.h"
#include "video/SColor.h"

namespace qel
{
namespace video
{

//! Pixel layouts; images hold only the first four, the float formats are for render targets.
enum ColorFormat
{
	//! 16 bits: alpha bit 15, red 14-10, green 9-5, blue 4-0.
	A1R5G5B5 = 0,
	//! 16 bits: red 15-11, green 10-5, blue 4-0.
	R5G6B5 = 1,
	//! 24 bits: bytes red, green, blue.
	R8G8B8 = 2,
	//! 32-bit word: alpha 31-24, red 23-16, green 15-8, blue 7-0.
	A8R8G8B8 = 3,
	//! One half float.
	R16F = 4,
	//! Two half floats.
	G16R16F = 5,
	//! Four half floats.
	A16B16G16R16F = 6,
	//! One float.
	R32F = 7,
	//! Two floats.
	G32R32F = 8,
	//! Four floats.
	A32B32G32R32F = 9,
	//! No format.
	Unknown = 10
};

static_assert(sizeof(ColorFormat) == 4, "colour formats are 32-bit values");

//! Bits per pixel of a format (0 for Unknown and values outside the enumeration).
inline u32 getBitsPerPixelFromFormat(ColorFormat format)
{
	static const u32 bits[] = {16, 16, 24, 32, 16, 32, 64, 32, 64, 128, 0};
	static_assert(sizeof(bits) / sizeof(bits[0]) == Unknown + 1, "one entry per colour format");
	return (u32)format <= (u32)Unknown ? bits[format] : 0;
}

//! True for the formats that only render-target textures use (every value above A8R8G8B8).
inline bool isRenderTargetOnlyFormat(ColorFormat format)
{
	return (u32)format > (u32)A8R8G8B8;
}

//! A rectangle of pixels in one colour format, rows packed without padding.
class IImage : public virtual IReferenceCounted
{
public:
	//! Pointer to the first byte of the pixel data.
	virtual void* lock() = 0;
	//! Ends an access started with lock (nothing to do for memory images).
	virtual void unlock() = 0;
	//! Width and height in pixels.
	virtual const core::dimension2d<u32>& getDimension() const = 0;
	//! Bits per pixel of the image's format.
	virtual u32 getBitsPerPixel() const = 0;
	//! Bytes per pixel of the image's format.
	virtual u32 getBytesPerPixel() const = 0;
	//! Pitch times height.
	virtual u32 getImageDataSizeInBytes() const = 0;
	//! Width times height.
	virtual u32 getImageDataSizeInPixels() const = 0;
	//! The pixel at (x, y) as A8R8G8B8; 0 outside the image.
	virtual SColor getPixel(u32 x, u32 y) const = 0;
	//! Stores a pixel (blended over the old one for A8R8G8B8 when blend is set); outside is ignored.
	virtual void setPixel(u32 x, u32 y, const SColor& color, bool blend = false) = 0;
	//! The image's colour format.
	virtual ColorFormat getColorFormat() const = 0;
	//! Channel masks of the format.
	virtual u32 getRedMask() const = 0;
	virtual u32 getGreenMask() const = 0;
	virtual u32 getBlueMask() const = 0;
	virtual u32 getAlphaMask() const = 0;
	//! Bytes per row.
	virtual u32 getPitch() const = 0;
	//! Scales the image into raw memory of the given size, format and pitch (0: packed rows).
	virtual void copyToScalingEx(void* target, u32 width, u32 height, ColorFormat format = A8R8G8B8, u32 pitch = 0) = 0;
	//! Scales the image into another image.
	virtual void copyToScaling(IImage* target) = 0;
	//! Copies the whole image into target at pos.
	virtual void copyTo(IImage* target, const core::vector2d<s32>& pos = core::vector2d<s32>(0, 0)) = 0;
	//! Copies sourceRect into target at pos, clipped to clipRect when given.
	virtual void copyToEx(IImage* target, const core::vector2d<s32>& pos, const core::rect<s32>& sourceRect,
		const core::rect<s32>* clipRect = 0) = 0;
	//! Blends sourceRect over target at pos, modulated by color unless it is opaque white.
	virtual void copyToWithAlpha(IImage* target, const core::vector2d<s32>& pos, const core::rect<s32>& sourceRect,
		const SColor& color, const core::rect<s32>* clipRect = 0) = 0;
	//! Scales into target averaging boxes of source pixels; bias is added to every channel.
	virtual void copyToScalingBoxFilter(IImage* target, s32 bias = 0, bool blend = false) = 0;
	//! Sets every pixel to color.
	virtual void fill(const SColor& color) = 0;
};

} // end namespace video
} // end namespace qel

#endif
