// Mounting archives for the viewer. The C interface has no export that mounts an archive, so the
// viewer reaches the engine's file system through its C++ interface: a handle is the address of
// the engine object behind it, here the device's IFileSystem.
#include "io/IFileSystem.h"

extern "C" bool qelViewMountArchive(void* fileSystem, const char* name)
{
	qel::io::IFileSystem* fs = static_cast<qel::io::IFileSystem*>(fileSystem);
	// Case-blind names, as game archives are written on systems that ignore case; folders kept,
	// so that a level finds "textures/..." beside "maps/...".
	return fs && name && fs->mountArchive(name, true, false);
}
