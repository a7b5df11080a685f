// Textures of the software rasteriser: level 0 from the source image, mip levels by box filter.
#include "video/tavrine/CSoftwareTexture2.h"
#include "video/tavrine/CTavrineBands.h"
#include "os/qelLog.h"

#include <cstring>

namespace qel
{
namespace video
{

namespace
{
// Largest power of two not above n (at least 1).
u32 powerOfTwoBelow(u32 n)
{
	u32 p = 1;
	// Stopping at 0x80000000 keeps p * 2 from wrapping to 0 and looping forever. For example, 300
	// gives 256, and 0 gives 1.
	while (p * 2 <= n && p < 0x80000000u)
		p *= 2;
	return p;
}
} // end namespace

CSoftwareTexture2::CSoftwareTexture2(IImage* image, const io::path& name, u32 flags, void* mipmapData)
	: ITexture(name), LevelCount(1), CurrentLevel(0), SourceFormat(image ? image->getColorFormat() : A8R8G8B8),
	  Flags(flags), LodFactor(0.f)
{
	// The destructor and regenerateMipMaps() drop whatever slots are not null, so all must start
	// null; without GenerateMipMaps, slots 1 to 7 stay that way.
	for (u32 i = 0; i < TavrineMaxMipLevels; ++i)
		Levels[i] = 0;
	if (SourceFormat == A8R8G8B8 || SourceFormat == A1R5G5B5)
		Flags |= SourceHadAlpha;

	core::dimension2du size = image ? image->getDimension() : core::dimension2du(1, 1);
	// A missing or empty image still yields a 1 x 1 level 0, because getSize(), getPitch() and
	// lock() use the current level without a null test.
	if (size.Width == 0 || size.Height == 0)
		size.set(1, 1);
	core::dimension2du optimal = size;
	if (Flags & PowerOfTwoSizes)
		optimal.set(powerOfTwoBelow(size.Width), powerOfTwoBelow(size.Height));

	Levels[0] = new CImage(A8R8G8B8, optimal);
	if (!image)
		Levels[0]->fill(0);
	else if (optimal != size)
	{
		core::stringc text("Tavrinevideo: Warning Texture ");
		text += core::stringc(name.c_str());
		text += " reformat ";
		text += core::stringc(size.Width);
		text += "x";
		text += core::stringc(size.Height);
		text += " -> ";
		text += core::stringc(optimal.Width);
		text += "x";
		text += core::stringc(optimal.Height);
		text += ",3";
		os::log(text.c_str(), LOG_WARNING);
		image->copyToScalingBoxFilter(Levels[0], 0, false);
	}
	else
		image->copyToScalingEx(Levels[0]->lock(), optimal.Width, optimal.Height, A8R8G8B8, Levels[0]->getPitch());

	OriginalSize = optimal;
	LodFactor = 0.3f * (f32)optimal.Width * (f32)optimal.Height;
	// Needs Levels[0] and OriginalSize set. FlushLink is still null here, so nothing is flushed.
	regenerateMipMaps(mipmapData);
}

CSoftwareTexture2::~CSoftwareTexture2()
{
	for (u32 i = 0; i < TavrineMaxMipLevels; ++i)
		if (Levels[i])
			Levels[i]->drop();
}

void* CSoftwareTexture2::lock(TextureLockMode, u32 level)
{
	// A render target being read back, or texels about to change under pending draws.
	if (FlushLink)
		FlushLink->flush();
	// The choice persists after the call: getSize() and getPitch() describe this level until the
	// next lock. Level 20 of 8 becomes 7; without mip maps the argument is ignored.
	if (Flags & GenerateMipMaps)
		CurrentLevel = level < LevelCount ? level : LevelCount - 1;
	return Levels[CurrentLevel]->lock();
}

void CSoftwareTexture2::regenerateMipMaps(void* mipmapData)
{
	if (!(Flags & GenerateMipMaps))
		return;
	// Recorded draws hold a reference to the texture, not to its level images, so they must finish
	// before those are dropped.
	if (FlushLink)
		FlushLink->flush();
	for (u32 i = 1; i < TavrineMaxMipLevels; ++i)
	{
		if (Levels[i])
			Levels[i]->drop();
		Levels[i] = 0;
	}
	CurrentLevel = 0;

	const u8* data = (const u8*)mipmapData;
	core::dimension2du size = OriginalSize;
	// Mip data comes in the source's format, each level half the size of the one before.
	core::dimension2du dataSize = OriginalSize;
	const u32 dataBytesPerPixel = getBitsPerPixelFromFormat(SourceFormat) / 8;
	for (u32 i = 1; i < TavrineMaxMipLevels; ++i)
	{
		// Each side stops at 1: 64 x 16 gives 32 x 8, 16 x 4, 8 x 2, 4 x 1, 2 x 1, then 1 x 1
		// twice.
		size.set(size.Width > 1 ? size.Width / 2 : 1, size.Height > 1 ? size.Height / 2 : 1);
		dataSize.set(dataSize.Width > 1 ? dataSize.Width / 2 : 1, dataSize.Height > 1 ? dataSize.Height / 2 : 1);
		CImage* level = new CImage(A8R8G8B8, size);
		if (data && dataBytesPerPixel)
		{
			if (SourceFormat == A8R8G8B8 && dataSize == size)
				std::memcpy(level->lock(), data, level->getImageDataSizeInBytes());
			else
			{
				CImage source(SourceFormat, dataSize, (void*)data, true, false);
				if (dataSize == size)
					source.copyToScalingEx(level->lock(), size.Width, size.Height, A8R8G8B8, level->getPitch());
				else
					source.copyToScalingBoxFilter(level, 0, false);
			}
			// The caller's block must hold all seven levels back to back; a 32 x 8 level at 2
			// bytes per pixel advances 512 bytes.
			data += (size_t)dataSize.Width * dataSize.Height * dataBytesPerPixel;
		}
		else
		{
			level->fill(0);
			// Filtering from level 0 rather than the previous level keeps rounding errors from
			// adding up.
			Levels[0]->copyToScalingBoxFilter(level, 0, false);
		}
		Levels[i] = level;
	}
	LevelCount = TavrineMaxMipLevels;
}

} // end namespace video
} // end namespace qel
