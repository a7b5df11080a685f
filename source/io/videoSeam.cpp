// Driverless build of the video seam: no texture or driver object can exist yet, so nothing is
// held and no name resolves to a texture. Texture attributes keep their file names meanwhile.
// With the driver these become texture->grab(), texture->drop(), driver->grab(), driver->drop(),
// texture->getName().getPath() and driver->getTexture(name).
#include "io/videoSeam.h"

namespace qel
{
namespace io
{
namespace videoSeam
{

void grab(video::ITexture*)
{
}

void drop(video::ITexture*)
{
}

void grab(video::IVideoDriver*)
{
}

void drop(video::IVideoDriver*)
{
}

path textureName(video::ITexture*)
{
	return path();
}

video::ITexture* getTexture(video::IVideoDriver*, const path&)
{
	return nullptr;
}

} // end namespace videoSeam
} // end namespace io
} // end namespace qel
