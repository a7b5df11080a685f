// The device's factory of the simple software driver.
#include "device/qelServices.h"
#include "video/software/CSoftwareDriver.h"

namespace qel
{
namespace video
{

IVideoDriver* createSoftwareDriver(const core::dimension2du& windowSize, bool fullscreen, io::IFileSystem* fileSystem,
	IImagePresenter* presenter)
{
	return new CSoftwareDriver(windowSize, fullscreen, fileSystem, presenter);
}

} // end namespace video
} // end namespace qel
