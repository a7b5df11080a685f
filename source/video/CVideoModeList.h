// The list of display modes that a device fills at creation.
#ifndef QEL_C_VIDEO_MODE_LIST_H_INCLUDED
#define QEL_C_VIDEO_MODE_LIST_H_INCLUDED

#include "video/IVideoModeList.h"
#include "core/qelArray.h"

namespace qel
{
namespace video
{

class CVideoModeList : public IVideoModeList
{
public:
	CVideoModeList();

	s32 getVideoModeCount() const override;
	core::dimension2du getVideoModeResolution(s32 modeNumber) const override;
	core::dimension2du getVideoModeResolution(const core::dimension2du& minSize,
		const core::dimension2du& maxSize) const override;
	s32 getVideoModeDepth(s32 modeNumber) const override;
	const core::dimension2du& getDesktopResolution() const override;
	s32 getDesktopDepth() const override;

	//! Adds a mode unless an equal one is listed; the list stays sorted.
	void addMode(const core::dimension2du& size, s32 depth);

	//! Sets the desktop's depth and size.
	void setDesktop(s32 desktopDepth, const core::dimension2du& desktopSize);

private:
	struct SVideoMode
	{
		core::dimension2du size;
		s32 depth;

		bool operator==(const SVideoMode& other) const { return size == other.size && depth == other.depth; }
		bool operator<(const SVideoMode& other) const
		{
			if (size.Width != other.size.Width)
				return size.Width < other.size.Width;
			if (size.Height != other.size.Height)
				return size.Height < other.size.Height;
			return depth < other.depth;
		}
	};

	core::array<SVideoMode> VideoModes;
	SVideoMode Desktop;
};

} // end namespace video
} // end namespace qel

#endif
