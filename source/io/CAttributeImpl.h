// One class per attribute kind behind CAttributes. Every kind converts to and from text and to
// the other kinds it can sensibly stand for; the numeric kinds share one class of components.
#ifndef QEL_C_ATTRIBUTE_IMPL_H_INCLUDED
#define QEL_C_ATTRIBUTE_IMPL_H_INCLUDED

#include "io/IAttributes.h"

namespace qel
{
namespace video
{
class IVideoDriver;
} // end namespace video

namespace io
{

//! A named value of one kind. The defaults do nothing (setters) or return neutral values.
class IAttribute : public virtual IReferenceCounted
{
public:
	virtual s32 getInt() const { return 0; }
	virtual f32 getFloat() const { return 0.f; }
	virtual video::SColorf getColorf() const { return video::SColorf(1.f, 1.f, 1.f, 1.f); }
	virtual video::SColor getColor() const { return video::SColor(0xFFFFFFFF); }
	//! The 8-bit text form; by default the narrowed wide form.
	virtual core::stringc getString() const { return core::stringc(getStringW()); }
	//! The wide text form.
	virtual core::stringw getStringW() const { return core::stringw(); }
	virtual core::array<core::stringw> getArray() const { return core::array<core::stringw>(); }
	virtual bool getBool() const { return false; }
	virtual void getBinary(void* /*outData*/, s32 /*maxLength*/) const {}
	virtual core::vector3df getVector() const { return core::vector3df(); }
	virtual core::position2di getPosition() const { return core::position2di(); }
	virtual core::recti getRect() const { return core::recti(); }
	virtual core::quaternion getQuaternion() const { return core::quaternion(); }
	virtual core::matrix4 getMatrix() const { return core::matrix4(); }
	virtual core::triangle3df getTriangle() const { return core::triangle3df(); }
	virtual core::vector2df getVector2d() const { return core::vector2df(); }
	virtual core::vector2di getVector2di() const { return core::vector2di(); }
	virtual core::line2df getLine2d() const { return core::line2df(0, 0, 0, 0); }
	virtual core::line2di getLine2di() const { return core::line2di(0, 0, 0, 0); }
	virtual core::line3df getLine3d() const { return core::line3df(0, 0, 0, 0, 0, 0); }
	virtual core::line3d<s32> getLine3di() const { return core::line3d<s32>(0, 0, 0, 0, 0, 0); }
	virtual core::dimension2du getDimension2d() const { return core::dimension2du(); }
	virtual core::aabbox3df getBBox() const { return core::aabbox3df(0, 0, 0, 0, 0, 0); }
	virtual core::plane3df getPlane() const { return core::plane3df(); }
	virtual video::ITexture* getTexture() const { return nullptr; }
	virtual const c8* getEnum() const { return nullptr; }
	virtual void* getUserPointer() const { return nullptr; }
	//! Copies the literal list of an enumeration; other kinds leave out unchanged.
	virtual void getEnumLiterals(core::array<core::stringc>& /*out*/) const {}

	virtual void setInt(s32) {}
	virtual void setFloat(f32) {}
	virtual void setString(const c8*) {}
	//! Sets from wide text; by default narrows it and sets the 8-bit form.
	virtual void setString(const wchar_t* text) { setString(text ? core::stringc(text).c_str() : nullptr); }
	virtual void setArray(const core::array<core::stringw>&) {}
	virtual void setColor(video::SColorf) {}
	virtual void setColor(video::SColor) {}
	virtual void setBool(bool) {}
	virtual void setBinary(const void* /*data*/, s32 /*length*/) {}
	virtual void setVector(const core::vector3df&) {}
	virtual void setPosition(const core::position2di&) {}
	virtual void setRect(const core::recti&) {}
	virtual void setQuaternion(const core::quaternion&) {}
	virtual void setMatrix(const core::matrix4&) {}
	virtual void setTriangle(const core::triangle3df&) {}
	virtual void setVector2d(const core::vector2df&) {}
	virtual void setVector2d(const core::vector2di&) {}
	virtual void setLine2d(const core::line2df&) {}
	virtual void setLine2d(const core::line2di&) {}
	virtual void setLine3d(const core::line3df&) {}
	virtual void setLine3d(const core::line3d<s32>&) {}
	virtual void setDimension2d(const core::dimension2du&) {}
	virtual void setBBox(const core::aabbox3df&) {}
	virtual void setPlane(const core::plane3df&) {}
	virtual void setUserPointer(void*) {}
	virtual void setEnum(const c8* /*enumValue*/, const c8* const* /*enumerationLiterals*/) {}
	virtual void setTexture(video::ITexture* /*texture*/, const path& /*filename*/) {}

	virtual EAttributeType getType() const = 0;
	virtual const c8* getTypeString() const { return getAttributeTypeName(getType()); }

	core::stringc Name;
};

//! Creates an attribute of a kind with its default value, or null for the number lists and
//! unknown kinds. Texture attributes resolve names through the driver when one is given.
IAttribute* createAttribute(EAttributeType type, const c8* name, video::IVideoDriver* driver);

//! A string attribute holding wide text (createAttribute makes 8-bit ones).
IAttribute* createWideStringAttribute(const c8* name);

} // end namespace io
} // end namespace qel

#endif
