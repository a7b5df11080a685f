// Fuzz harness of GUI file loading: the input is read as a GUI file into an environment over the
// null driver (plain elements and every control of the default factory can be made), drawn,
// written back into memory, and the tree is cleared again.
#include "gui/CGUIEnvironment.h"
#include "gui/IGUIElementFactory.h"
#include "io/CFileSystem.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "video/CNullDriver.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace qel;

namespace
{

//! Makes plain elements for the type name "element", so their attributes are read too.
class PlainFactory : public gui::IGUIElementFactory
{
public:
	explicit PlainFactory(gui::IGUIEnvironment* env) : Env(env) {}
	gui::IGUIElement* createElementOfType(gui::EGUIElementType type, gui::IGUIElement* parent) override
	{
		if (type != gui::EGUIET_ELEMENT)
			return 0;
		gui::IGUIElement* e = new gui::IGUIElement(gui::EGUIET_ELEMENT, Env, parent ? parent : Env->getRootGUIElement(),
			-1, core::recti(0, 0, 10, 10));
		e->drop();
		return e;
	}
	gui::IGUIElement* createElementByName(const c8* name, gui::IGUIElement* parent) override
	{
		return name && std::strcmp(name, "element") == 0 ? createElementOfType(gui::EGUIET_ELEMENT, parent) : 0;
	}
	s32 getCreatableTypeCount() const override { return 1; }
	gui::EGUIElementType getCreatableType(s32) const override { return gui::EGUIET_ELEMENT; }
	const c8* getCreatableTypeNameAt(s32 i) const override { return i == 0 ? "element" : 0; }
	const c8* getCreatableTypeName(gui::EGUIElementType t) const override { return t == gui::EGUIET_ELEMENT ? "element" : 0; }

private:
	gui::IGUIEnvironment* Env;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static io::IFileSystem* fileSystem = io::createFileSystem();
	static video::IVideoDriver* driver = video::createNullDriver(fileSystem, core::dimension2du(64, 48));
	static gui::CGUIEnvironment* env = [] {
		gui::CGUIEnvironment* e = new gui::CGUIEnvironment(fileSystem, driver, 0);
		gui::IGUIElementFactory* factory = new PlainFactory(e);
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
