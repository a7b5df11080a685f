// Pixel access, fills, scaling and copies of in-memory images.
#include "video/CImage.h"
#include "video/CBlit.h"
#include "video/CFormatConverter.h"
#include <cstring>

namespace qel
{
namespace video
{

namespace
{

// Channel masks per image format: red, green, blue, alpha.
const u32 ChannelMasks[4][4] = {
	{0x7C00, 0x03E0, 0x001F, 0x8000},
	{0xF800, 0x07E0, 0x001F, 0},
	{0xFF0000, 0xFF00, 0xFF, 0},
	{0xFF0000, 0xFF00, 0xFF, 0xFF000000u},
};

inline u32 maskOf(ColorFormat format, u32 channel)
{
	// The format value is used directly as the row index, so the table's rows must follow the
	// order of the enum. The test keeps render-target formats, which have no row, from indexing
	// it.
	return isRenderTargetOnlyFormat(format) ? 0 : ChannelMasks[format][channel];
}

} // end anonymous namespace

CImage::CImage(ColorFormat format, const core::dimension2d<u32>& size)
	: Data(0), Size(size), Format(format), DeleteMemory(true)
{
	// The buffer is allocated but not cleared, so the pixels are undefined until they are written.
	initData();
}

CImage::CImage(ColorFormat format, const core::dimension2d<u32>& size, void* data, bool ownForeignMemory, bool deleteMemory)
	: Data(0), Size(size), Format(format), DeleteMemory(deleteMemory)
{
	if (ownForeignMemory)
	{
		// The image takes over the caller's pointer without copying. Its rows must be packed
		// without padding, and if deleteMemory is true the buffer must come from new u8[], since
		// the destructor uses delete[].
		Data = static_cast<u8*>(data);
		BytesPerPixel = getBitsPerPixelFromFormat(Format) / 8;
		Pitch = BytesPerPixel * Size.Width;
	}
	else
	{
		// The pixels are copied into a buffer of the image's own, so the deleteMemory argument is
		// overridden and the caller keeps its memory. With null data the new buffer stays
		// uninitialised.
		DeleteMemory = true;
		initData();
		if (data)
			std::memcpy(Data, data, (size_t)Size.Height * Pitch);
	}
}

CImage::~CImage()
{
	// A foreign buffer taken over with deleteMemory false is left to its owner.
	if (DeleteMemory)
		delete[] Data;
}

void CImage::initData()
{
	// Rows are packed: a 24-bit image 5 pixels wide has a pitch of 15 bytes. The fill relies on
	// this and treats the image as one run.
	BytesPerPixel = getBitsPerPixelFromFormat(Format) / 8;
	Pitch = BytesPerPixel * Size.Width;
	Data = new u8[(size_t)Size.Height * Pitch];
}

SColor CImage::getPixel(u32 x, u32 y) const
{
	// The coordinates are unsigned, so a negative value converted by a caller becomes huge and
	// fails this test too. The result is then colour 0, which is also what a real clear black
	// pixel returns.
	if (x >= Size.Width || y >= Size.Height || !Data)
		return SColor(0);
	const u8* p = Data + (size_t)y * Pitch + (size_t)x * BytesPerPixel;
	u16 c16;
	u32 c32;
	switch (Format)
	{
	case A1R5G5B5:
		// memcpy avoids a misaligned read, as a buffer supplied from outside need not be aligned
		// for the pixel type.
		std::memcpy(&c16, p, 2);
		return A1R5G5B5toA8R8G8B8(c16);
	case R5G6B5:
		std::memcpy(&c16, p, 2);
		return R5G6B5toA8R8G8B8(c16);
	case R8G8B8:
		return SColor(255, p[0], p[1], p[2]);
	case A8R8G8B8:
		std::memcpy(&c32, p, 4);
		return c32;
	default:
		return SColor(0);
	}
}

void CImage::setPixel(u32 x, u32 y, const SColor& color, bool blend)
{
	// Writes outside the image are dropped silently, so callers may draw over the edge.
	if (x >= Size.Width || y >= Size.Height || !Data)
		return;
	u8* p = Data + (size_t)y * Pitch + (size_t)x * BytesPerPixel;
	u16 c16;
	u32 c32;
	switch (Format)
	{
	case A1R5G5B5:
		// The blend flag has no effect in the 16-bit and 24-bit formats; the colour simply
		// replaces the pixel.
		c16 = A8R8G8B8toA1R5G5B5(color.color);
		std::memcpy(p, &c16, 2);
		break;
	case R5G6B5:
		c16 = A8R8G8B8toR5G6B5(color.color);
		std::memcpy(p, &c16, 2);
		break;
	case R8G8B8:
		p[0] = (u8)color.getRed();
		p[1] = (u8)color.getGreen();
		p[2] = (u8)color.getBlue();
		break;
	case A8R8G8B8:
		c32 = color.color;
		if (blend)
		{
			// The old pixel has to be read before the store. After blending, the pixel carries the
			// new colour's alpha, unless that was 0, in which case the old pixel stays unchanged.
			u32 old;
			std::memcpy(&old, p, 4);
			c32 = blendARGB(c32, old);
		}
		std::memcpy(p, &c32, 4);
		break;
	default:
		break;
	}
}

// The masks apply to a pixel's numeric value, not to its byte order in memory. The alpha mask is 0
// for R5G6B5 and R8G8B8, and all four are 0 for render-target formats.
u32 CImage::getRedMask() const { return maskOf(Format, 0); }
u32 CImage::getGreenMask() const { return maskOf(Format, 1); }
u32 CImage::getBlueMask() const { return maskOf(Format, 2); }
u32 CImage::getAlphaMask() const { return maskOf(Format, 3); }

void CImage::copyToScalingEx(void* target, u32 width, u32 height, ColorFormat format, u32 pitch)
{
	// Zero sizes are refused here because the steps below divide by the target size and the clamps
	// subtract 1 from the source size.
	if (!target || !width || !height || !Data || !Size.Width || !Size.Height || isRenderTargetOnlyFormat(Format) ||
		isRenderTargetOnlyFormat(format))
		return;
	const u32 bpp = getBitsPerPixelFromFormat(format) / 8;
	// A pitch of 0 stands for packed target rows.
	if (!pitch)
		pitch = width * bpp;
	u8* out = static_cast<u8*>(target);

	if (Format == format && Size.Width == width && Size.Height == height)
	{
		if (pitch == Pitch)
		{
			std::memcpy(out, Data, (size_t)height * pitch);
			return;
		}
		// Copying the smaller pitch keeps both buffers in bounds, and the rest of each target row
		// is zeroed. A 24-bit row of 15 bytes into a pitch of 16 copies 15 bytes and clears one.
		const u32 rowBytes = core::min_(Pitch, pitch);
		for (u32 y = 0; y < height; ++y, out += pitch)
		{
			std::memcpy(out, Data + (size_t)y * Pitch, rowBytes);
			std::memset(out + rowBytes, 0, pitch - rowBytes);
		}
		return;
	}

	// Nearest neighbour; positions accumulate by repeated addition.
	const f32 xStep = (f32)Size.Width / (f32)width;
	// The step is the number of source rows per target row: going from 4 to 2 rows reads rows 0
	// and 2, going from 2 to 4 reads 0, 0, 1, 1.
	const f32 yStep = (f32)Size.Height / (f32)height;
	f32 sy = 0.f;
	for (u32 i = 0; i < height; ++i, sy += yStep)
	{
		// Rounding errors add up in the running sum, so the index is held at the last row.
		const u32 row = core::min_((u32)sy, Size.Height - 1);
		f32 sx = 0.f;
		for (u32 j = 0; j < width; ++j, sx += xStep)
		{
			const u32 col = core::min_((u32)sx, Size.Width - 1);
			// Each pixel is converted on its own, since neighbouring target pixels may come from
			// distant or repeated source columns.
			CFormatConverter::convertViaFormat(Data + (size_t)row * Pitch + (size_t)col * BytesPerPixel, Format, 1,
				out + (size_t)i * pitch + (size_t)j * bpp, format);
		}
	}
}

void CImage::copyToScaling(IImage* target)
{
	if (!target)
		return;
	const core::dimension2d<u32>& size = target->getDimension();
	if (size == Size)
	{
		// Equal sizes go through the blitter, whose 32 to 16 bit copy premultiplies by alpha; the
		// scaling path below does not.
		copyTo(target, core::vector2d<s32>(0, 0));
		return;
	}
	// A failed lock needs no test here because a null target returns at once in the called method.
	copyToScalingEx(target->lock(), size.Width, size.Height, target->getColorFormat(), 0);
	target->unlock();
}

void CImage::copyTo(IImage* target, const core::vector2d<s32>& pos)
{
	blit(BlitCopy, target, 0, &pos, this, 0, 0);
}

void CImage::copyToEx(IImage* target, const core::vector2d<s32>& pos, const core::rect<s32>& sourceRect,
	const core::rect<s32>* clipRect)
{
	// The source rectangle is clipped to this image and the target area to clipRect, so either may
	// reach outside.
	blit(BlitCopy, target, clipRect, &pos, this, &sourceRect, 0);
}

void CImage::copyToWithAlpha(IImage* target, const core::vector2d<s32>& pos, const core::rect<s32>& sourceRect,
	const SColor& color, const core::rect<s32>* clipRect)
{
	// Opaque white skips the multiplication, which would not be neutral: 255 * 255 >> 8 is 254, so
	// each pass would darken the image slightly.
	blit(color.color == 0xFFFFFFFFu ? BlitAlphaBlend : BlitAlphaColorBlend, target, clipRect, &pos, this, &sourceRect,
		color.color);
}

void CImage::copyToScalingBoxFilter(IImage* target, s32 bias, bool blend)
{
	if (!target || !Size.Width || !Size.Height)
		return;
	const core::dimension2d<u32> size = target->getDimension();
	if (!size.Width || !size.Height)
		return;
	const f32 xStep = (f32)Size.Width / (f32)size.Width;
	const f32 yStep = (f32)Size.Height / (f32)size.Height;
	// Rounding up makes the box cover the whole step. Scaling 5 columns to 2 gives a step of 2.5
	// and a box of 3, so the boxes read columns 0 to 2 and 2 to 4 and share column 2.
	const s32 fx = core::ceil32(xStep), fy = core::ceil32(yStep);
	f32 sy = 0.f;
	for (u32 y = 0; y < size.Height; ++y, sy += yStep)
	{
		f32 sx = 0.f;
		for (u32 x = 0; x < size.Width; ++x, sx += xStep)
			target->setPixel(x, y, getPixelBox(core::floor32(sx), core::floor32(sy), fx, fy, bias), blend);
	}
}

SColor CImage::getPixelBox(s32 x, s32 y, s32 fx, s32 fy, s32 bias) const
{
	s32 a = 0, r = 0, g = 0, b = 0;
	const s32 lastX = (s32)Size.Width - 1, lastY = (s32)Size.Height - 1;
	for (s32 dy = 0; dy < fy; ++dy)
		for (s32 dx = 0; dx < fx; ++dx)
		{
			// Boxes reaching past the right or bottom edge count the last column or row again, so
			// the sample count stays fx * fy.
			const SColor c = getPixel((u32)core::min_(x + dx, lastX), (u32)core::min_(y + dy, lastY));
			a += (s32)c.getAlpha();
			r += (s32)c.getRed();
			g += (s32)c.getGreen();
			b += (s32)c.getBlue();
		}
	// Divide by the largest power of two not above the pixel count.
	const u32 count = (u32)(fx * fy);
	// The count must not be 0, for which __builtin_clz is undefined; the caller's rounded-up steps
	// are at least 1. A box of 6 samples gives a shift of 2, a division by 4.
	const s32 shift = 31 - __builtin_clz(count);
	// The clamp is needed even with no bias: six samples of 255 sum to 1530, and 1530 >> 2 is 382.
	// The bias is added after the division, to alpha as well.
	auto channel = [&](s32 sum) { return (u32)core::clamp((sum >> shift) + bias, 0, 255); };
	return SColor(channel(a), channel(r), channel(g), channel(b));
}

void CImage::fill(const SColor& color)
{
	if (!Data)
		return;
	// One loop over all pixels is enough because rows have no padding; with a padded pitch it
	// would write into the wrong columns.
	const size_t pixels = (size_t)Size.Width * Size.Height;
	switch (Format)
	{
	case A1R5G5B5:
	case R5G6B5:
	{
		// The colour is converted once, outside the loop. R5G6B5 loses the alpha, while A1R5G5B5
		// keeps its top bit.
		const u16 c = Format == A1R5G5B5 ? A8R8G8B8toA1R5G5B5(color.color) : A8R8G8B8toR5G6B5(color.color);
		for (size_t i = 0; i < pixels; ++i)
			std::memcpy(Data + i * 2, &c, 2);
		break;
	}
	case R8G8B8:
	{
		// The bytes are laid out as red, green, blue, the order in which pixels of this format are
		// read back.
		const u8 rgb[3] = {(u8)color.getRed(), (u8)color.getGreen(), (u8)color.getBlue()};
		for (size_t i = 0; i < pixels; ++i)
			std::memcpy(Data + i * 3, rgb, 3);
		break;
	}
	case A8R8G8B8:
		for (size_t i = 0; i < pixels; ++i)
			std::memcpy(Data + i * 4, &color.color, 4);
		break;
	default:
		break;
	}
}

} // end namespace video
} // end namespace qel
