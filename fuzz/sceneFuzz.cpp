// Fuzz harness of the scene file reader: the input is loaded as a scene over the null driver,
// written back as a scene file into memory, and the scene is cleared again, root animators too.
#include "fuzzInput.h"
#include "io/CFileSystem.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "scene/CSceneManager.h"
#include "video/CNullDriver.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static io::IFileSystem* fileSystem = io::createFileSystem();
	static video::IVideoDriver* driver = video::createNullDriver(fileSystem, core::dimension2du(16, 16));
	static scene::ISceneManager* smgr = new scene::CSceneManager(driver, fileSystem, 0);
	static std::vector<char> output(1 << 20);

	io::IReadFile* file = fuzz::openInput(data, size, "fuzz.qel");
	smgr->loadScene(file);
	file->drop();

	io::IWriteFile* out = fileSystem->openMemoryWriteFile(output.data(), static_cast<long>(output.size()),
		"out.qel", false);
	smgr->saveScene(out);
	out->drop();
	// clear() keeps the root's own animators; a run must not inherit them from the one before
	smgr->clear();
	smgr->getRootSceneNode()->removeAnimators();
	return 0;
}
