// Fuzz harness of GUI file loading: the input is read as a GUI file into an environment over the
// null driver (plain elements and every control of the default factory can be made), drawn,
// written back into memory, and the tree is cleared again.
#include "gui/CGUIEnvironment.h"
#include "gui/IGUIElementFactory.h"
#include "io/CFileSystem.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "video/CNullDriver.h"
#include "support/plainElementFactory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static io::IFileSystem* fileSystem = io::createFileSystem();
	static video::IVideoDriver* driver = video::createNullDriver(fileSystem, core::dimension2du(64, 48));
	static gui::CGUIEnvironment* env = [] {
		gui::CGUIEnvironment* e = new gui::CGUIEnvironment(fileSystem, driver, 0);
		gui::IGUIElementFactory* factory = new test::CPlainElementFactory(e);
		e->registerGUIElementFactory(factory);
		factory->drop();
		return e;
	}();
	static std::vector<char> output(1 << 20);

	io::IReadFile* file = fileSystem->openMemoryReadFile(data, static_cast<long>(size), "fuzz.xml", false);
	env->loadGUI(file);
	if (file)
		file->drop();
	env->drawAll();

	io::IWriteFile* out = fileSystem->openMemoryWriteFile(output.data(), static_cast<long>(output.size()),
		"out.xml", false);
	env->saveGUI(out);
	out->drop();
	env->clear();
	return 0;
}
