// The list of display modes.
#include "video/CVideoModeList.h"

namespace qel
{
namespace video
{
namespace
{
// Widened before multiplying, since 65536 x 65536 would wrap to 0 in 32 bits.
u64 pixelCount(const core::dimension2du& size)
{
	return static_cast<u64>(size.Width) * size.Height;
}

// Subtracts the smaller value from the larger, as an unsigned difference would otherwise wrap.
u64 distance(u64 a, u64 b)
{
	return a > b ? a - b : b - a;
}
} // namespace

CVideoModeList::CVideoModeList()
{
	Desktop.depth = 0;
}

s32 CVideoModeList::getVideoModeCount() const
{
	return static_cast<s32>(VideoModes.size());
}

core::dimension2du CVideoModeList::getVideoModeResolution(s32 modeNumber) const
{
	// An invalid index gives 0x0, which also answers the range search below on an empty list.
	if (modeNumber < 0 || modeNumber >= getVideoModeCount())
		return core::dimension2du(0, 0);
	return VideoModes[modeNumber].size;
}

core::dimension2du CVideoModeList::getVideoModeResolution(const core::dimension2du& minSize,
	const core::dimension2du& maxSize) const
{
	// A single mode is returned even if it lies outside the bounds.
	if (VideoModes.size() < 2)
		return getVideoModeResolution(0);

	// The list is sorted by width, then height, then depth, so the backward walk meets the widest
	// fitting mode first.
	for (s32 i = getVideoModeCount() - 1; i >= 0; --i)
	{
		const core::dimension2du& size = VideoModes[i].size;
		if (size.Width >= minSize.Width && size.Height >= minSize.Height && size.Width <= maxSize.Width
			&& size.Height <= maxSize.Height)
			return size;
	}

	// Nothing fits: the mode nearest in pixel count to either bound, the first on ties.
	const u64 minPixels = pixelCount(minSize);
	const u64 maxPixels = pixelCount(maxSize);
	u32 best = 0;
	u64 bestDistance = ~u64(0);
	for (u32 i = 0; i < VideoModes.size(); ++i)
	{
		const u64 pixels = pixelCount(VideoModes[i].size);
		// With bounds 800x600 (480000 pixels) and 1024x768 (786432), 640x480 is 172800 away and
		// 1280x1024 is 524288 away, so 640x480 wins.
		const u64 d = core::min_(distance(pixels, minPixels), distance(pixels, maxPixels));
		if (d < bestDistance)
		{
			bestDistance = d;
			best = i;
		}
	}
	return VideoModes[best].size;
}

s32 CVideoModeList::getVideoModeDepth(s32 modeNumber) const
{
	if (modeNumber < 0 || modeNumber >= getVideoModeCount())
		return 0;
	return VideoModes[modeNumber].depth;
}

const core::dimension2du& CVideoModeList::getDesktopResolution() const
{
	return Desktop.size;
}

s32 CVideoModeList::getDesktopDepth() const
{
	return Desktop.depth;
}

void CVideoModeList::addMode(const core::dimension2du& size, s32 depth)
{
	SVideoMode mode;
	mode.size = size;
	mode.depth = depth;
	// Depth counts as well, so one size at two depths makes two modes.
	if (VideoModes.linearSearch(mode) != -1)
		return;
	VideoModes.pushBack(mode);
	// Sorting keeps the backward search valid, but it can change the numbers of modes added
	// earlier.
	VideoModes.sort();
}

void CVideoModeList::setDesktop(s32 desktopDepth, const core::dimension2du& desktopSize)
{
	Desktop.depth = desktopDepth;
	Desktop.size = desktopSize;
}

} // end namespace video
} // end namespace qel
