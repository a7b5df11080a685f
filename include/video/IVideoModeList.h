// The display modes a device found, and the desktop's mode.
#ifndef QEL_I_VIDEO_MODE_LIST_H_INCLUDED
#define QEL_I_VIDEO_MODE_LIST_H_INCLUDED

#include "IReferenceCounted.h"
#include "core/dimension2d.h"

namespace qel
{
namespace video
{

//! Modes sorted by width, then height, then depth.
class IVideoModeList : public virtual IReferenceCounted
{
public:
	//! Number of modes.
	virtual s32 getVideoModeCount() const = 0;

	//! Size of a mode; (0, 0) for an index out of range.
	virtual core::dimension2du getVideoModeResolution(s32 modeNumber) const = 0;

	//! The largest mode within [minSize, maxSize], else the mode whose pixel count is nearest
	//! to that of either bound.
	virtual core::dimension2du getVideoModeResolution(const core::dimension2du& minSize,
		const core::dimension2du& maxSize) const = 0;

	//! Colour depth of a mode; 0 for an index out of range.
	virtual s32 getVideoModeDepth(s32 modeNumber) const = 0;

	//! Size of the desktop.
	virtual const core::dimension2du& getDesktopResolution() const = 0;

	//! Colour depth of the desktop.
	virtual s32 getDesktopDepth() const = 0;

	virtual ~IVideoModeList() {}
};

} // end namespace video
} // end namespace qel

#endif
