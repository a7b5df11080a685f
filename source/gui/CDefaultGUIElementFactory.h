// The environment's own element factory: creates elements by type code or name.
#ifndef QEL_C_DEFAULT_GUI_ELEMENT_FACTORY_H_INCLUDED
#define QEL_C_DEFAULT_GUI_ELEMENT_FACTORY_H_INCLUDED

#include "gui/IGUIElementFactory.h"

namespace qel
{
namespace gui
{
class IGUIEnvironment;

class CDefaultGUIElementFactory : public IGUIElementFactory
{
public:
	explicit CDefaultGUIElementFactory(IGUIEnvironment* env);

	IGUIElement* createElementOfType(EGUIElementType type, IGUIElement* parent = 0) override;
	IGUIElement* createElementByName(const c8* typeName, IGUIElement* parent = 0) override;
	s32 getCreatableTypeCount() const override;
	EGUIElementType getCreatableType(s32 index) const override;
	const c8* getCreatableTypeNameAt(s32 index) const override;
	const c8* getCreatableTypeName(EGUIElementType type) const override;

private:
	//! The type of a name (exact comparison), or EGUIET_ELEMENT.
	EGUIElementType getTypeFromName(const c8* name) const;

	IGUIEnvironment* Environment;
};

} // end namespace gui
} // end namespace qel

#endif
