// A GUI element factory that makes plain elements for the type name "element", so files of them
// can be read back (tests and the GUI fuzz harness).
#ifndef QEL_TESTS_PLAIN_ELEMENT_FACTORY_H_INCLUDED
#define QEL_TESTS_PLAIN_ELEMENT_FACTORY_H_INCLUDED

#include "gui/IGUIElement.h"
#include "gui/IGUIElementFactory.h"
#include "gui/IGUIEnvironment.h"

#include <cstring>

namespace qel
{
namespace test
{

//! Makes plain elements for the type name "element", so files of them can be read back.
class CPlainElementFactory : public gui::IGUIElementFactory
{
public:
	explicit CPlainElementFactory(gui::IGUIEnvironment* env) : Env(env) {}

	gui::IGUIElement* createElementOfType(gui::EGUIElementType type, gui::IGUIElement* parent) override
	{
		if (type != gui::EGUIET_ELEMENT)
			return 0;
		gui::IGUIElement* e = new gui::IGUIElement(gui::EGUIET_ELEMENT, Env, parent ? parent : Env->getRootGUIElement(),
			-1, core::recti(0, 0, 100, 100));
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
	const c8* getCreatableTypeName(gui::EGUIElementType t) const override
	{
		return t == gui::EGUIET_ELEMENT ? "element" : 0;
	}

private:
	gui::IGUIEnvironment* Env;
};

} // end namespace test
} // end namespace qel

#endif
