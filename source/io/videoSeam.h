// The few calls the attributes make into the video driver. Only the driver's declarations are
// needed here; videoSeam.cpp holds the calls.
#ifndef QEL_VIDEO_SEAM_H_INCLUDED
#define QEL_VIDEO_SEAM_H_INCLUDED

#include "core/qelString.h"

namespace qel
{
namespace video
{
class ITexture;
class IVideoDriver;
} // end namespace video

namespace io
{
namespace videoSeam
{

//! Adds a holder to a texture (null is ignored).
void grab(video::ITexture* texture);
//! Removes a holder from a texture (null is ignored).
void drop(video::ITexture* texture);
//! Adds a holder to a driver (null is ignored).
void grab(video::IVideoDriver* driver);
//! Removes a holder from a driver (null is ignored).
void drop(video::IVideoDriver* driver);
//! The texture's name, or an empty path.
path textureName(video::ITexture* texture);
//! The driver's texture of that name (loading it if needed), or null.
video::ITexture* getTexture(video::IVideoDriver* driver, const path& name);

} // end namespace videoSeam
} // end namespace io
} // end namespace qel

#endif
