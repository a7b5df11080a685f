// Factories of services that are not part of the engine yet. Each returns null; the issue that
// builds a service deletes its entry here and defines the factory beside the service.
#include "device/qelServices.h"
#include "device/x11VisualChooser.h"
#include "os/qelLog.h"

namespace qel
{
namespace video
{
// Until the OpenGL context layer exists, its windows use the screen's default visual.
IVisualChooserX11* createOpenGLVisualChooserX11()
{
	return 0;
}
} // end namespace video

} // end namespace qel
