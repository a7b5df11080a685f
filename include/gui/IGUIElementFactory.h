// Creates GUI elements by type code or type name; the environment asks its registered factories.
#ifndef QEL_I_GUI_ELEMENT_FACTORY_H_INCLUDED
#define QEL_I_GUI_ELEMENT_FACTORY_H_INCLUDED

#include "IReferenceCounted.h"
#include "gui/EGUIElementTypes.h"

namespace qel
{
namespace gui
{
class IGUIElement;

//! Returned elements are owned by their parent: the caller gets no reference.
class IGUIElementFactory : public virtual IReferenceCounted
{
public:
	//! A new element of that type under parent (the root when null), or null.
	virtual IGUIElement* createElementOfType(EGUIElementType type, IGUIElement* parent = 0) = 0;

	//! A new element of the type with that name under parent, or null.
	virtual IGUIElement* createElementByName(const c8* typeName, IGUIElement* parent = 0) = 0;

	//! Number of types the factory knows.
	virtual s32 getCreatableTypeCount() const = 0;

	//! The type at an index.
	virtual EGUIElementType getCreatableType(s32 index) const = 0;

	//! The type name at an index, or null.
	virtual const c8* getCreatableTypeNameAt(s32 index) const = 0;

	//! The name of a type, or null when the factory does not know it.
	virtual const c8* getCreatableTypeName(EGUIElementType type) const = 0;
};

} // end namespace gui
} // end namespace qel

#endif
