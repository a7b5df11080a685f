// Factories of services that are not part of the engine yet. Each returns null; the issue that
// builds a service deletes its entry here and defines the factory beside the service.
#include "device/qelServices.h"
#include "os/qelLog.h"

namespace qel
{
namespace gui
{
IGUIEnvironment* createGUIEnvironment(io::IFileSystem*, video::IVideoDriver*, IOSOperator*)
{
	return 0;
}
} // end namespace gui

} // end namespace qel
