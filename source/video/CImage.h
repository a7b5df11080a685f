// The engine's one image implementation: packed rows of pixels in memory.
#ifndef QEL_VIDEO_C_IMAGE_H_INCLUDED
#define QEL_VIDEO_C_IMAGE_H_INCLUDED

#include "video/IImage.h"

namespace qel
{
namespace video
{

class CImage : public IImage
{
public:
	//! An image with new, uninitialised pixel memory.
	CImage(ColorFormat format, const core::dimension2d<u32>& size);
	//! An image over data: adopted as is when ownForeignMemory (freed with delete[] only when
	//! deleteMemory), otherwise copied into memory of its own.
	CImage(ColorFormat format, const core::dimension2d<u32>& size, void* data, bool ownForeignMemory = true,
		bool deleteMemory = true);
	~CImage() override;

	void* lock() override { return Data; }
	void unlock() override {}
	const core::dimension2d<u32>& getDimension() const override { return Size; }
	u32 getBitsPerPixel() const override { return getBitsPerPixelFromFormat(Format); }
	u32 getBytesPerPixel() const override { return BytesPerPixel; }
	u32 getImageDataSizeInBytes() const override { return Pitch * Size.Height; }
	u32 getImageDataSizeInPixels() const override { return Size.Width * Size.Height; }
	SColor getPixel(u32 x, u32 y) const override;
	void setPixel(u32 x, u32 y, const SColor& color, bool blend = false) override;
	ColorFormat getColorFormat() const override { return Format; }
	u32 getRedMask() const override;
	u32 getGreenMask() const override;
	u32 getBlueMask() const override;
	u32 getAlphaMask() const override;
	u32 getPitch() const override { return Pitch; }
	void copyToScalingEx(void* target, u32 width, u32 height, ColorFormat format = A8R8G8B8, u32 pitch = 0) override;
	void copyToScaling(IImage* target) override;
	void copyTo(IImage* target, const core::vector2d<s32>& pos = core::vector2d<s32>(0, 0)) override;
	void copyToEx(IImage* target, const core::vector2d<s32>& pos, const core::rect<s32>& sourceRect,
		const core::rect<s32>* clipRect = 0) override;
	void copyToWithAlpha(IImage* target, const core::vector2d<s32>& pos, const core::rect<s32>& sourceRect,
		const SColor& color, const core::rect<s32>* clipRect = 0) override;
	void copyToScalingBoxFilter(IImage* target, s32 bias = 0, bool blend = false) override;
	void fill(const SColor& color) override;

private:
	void initData();
	//! Average of the fx * fy pixels from (x, y) on (edges clamped), divided by a power of two.
	SColor getPixelBox(s32 x, s32 y, s32 fx, s32 fy, s32 bias) const;

	u8* Data;
	core::dimension2d<u32> Size;
	u32 BytesPerPixel;
	u32 Pitch;
	ColorFormat Format;
	bool DeleteMemory;
};

} // end namespace video
} // end namespace qel

#endif
