// The calls the attributes make into the video driver, kept in one file so that the attribute
// code needs only the driver's declarations.
#include "io/videoSeam.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

namespace qel
{
namespace io
{
namespace videoSeam
{

void grab(video::ITexture* texture)
{
	if (texture)
		texture->grab();
}

void drop(video::ITexture* texture)
{
	if (texture)
		texture->drop();
}

void grab(video::IVideoDriver* driver)
{
	if (driver)
		driver->grab();
}

void drop(video::IVideoDriver* driver)
{
	if (driver)
		driver->drop();
}

path textureName(video::ITexture* texture)
{
	return texture ? texture->getName().getPath() : path();
}

video::ITexture* getTexture(video::IVideoDriver* driver, const path& name)
{
	return driver && !name.empty() ? driver->getTextureFromPath(name) : nullptr;
}

} // end namespace videoSeam
} // end namespace io
} // end namespace qel
