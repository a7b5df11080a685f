// The face through which the software drivers hand a finished frame to their device.
#ifndef QEL_VIDEO_I_IMAGE_PRESENTER_H_INCLUDED
#define QEL_VIDEO_I_IMAGE_PRESENTER_H_INCLUDED

#include "core/rect.h"

namespace qel
{
namespace video
{
class IImage;

//! Shows an image in a window (the devices implement it).
class IImagePresenter
{
public:
	virtual ~IImagePresenter()
	{
	}

	//! Shows surface, or its sourceRect part, in window (null: the device's own); true when shown.
	virtual bool present(IImage* surface, void* window = 0, core::rect<s32>* sourceRect = 0) = 0;
};

} // end namespace video
} // end namespace qel

#endif
