// The video driver. The device only holds and releases it; the driver issue completes the
// interface.
#ifndef QEL_I_VIDEO_DRIVER_H_INCLUDED
#define QEL_I_VIDEO_DRIVER_H_INCLUDED

#include "IReferenceCounted.h"

namespace qel
{
namespace video
{

class IVideoDriver : public virtual IReferenceCounted
{
public:
	virtual ~IVideoDriver() {}
};

} // end namespace video
} // end namespace qel

#endif
