// The device's factory of the Tavrine driver.
#include "device/qelServices.h"
#include "video/tavrine/CTavrineVideoDriver.h"

namespace qel
{
namespace video
{

IVideoDriver* createTavrineDriver(const SQelvantaCreationParameters& params, io::IFileSystem* fileSystem,
	IImagePresenter* presenter)
{
	return new CTavrineVideoDriver(params, fileSystem, presenter);
}

} // end namespace video
} // end namespace qel
