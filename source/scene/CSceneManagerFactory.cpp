// The scene manager a device creates.
#include "device/qelServices.h"
#include "scene/CSceneManager.h"

namespace qel
{
namespace scene
{

ISceneManager* createSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs,
	gui::ICursorControl* cursorControl, gui::IGUIEnvironment* guiEnvironment)
{
	return new CSceneManager(driver, fs, cursorControl, 0, guiEnvironment);
}

} // end namespace scene
} // end namespace qel
