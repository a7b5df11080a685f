// A typed, ordered, name-addressed property list that converts between kinds and stores
// itself as XML; scene and GUI files are built from it.
#ifndef QEL_I_ATTRIBUTES_H_INCLUDED
#define QEL_I_ATTRIBUTES_H_INCLUDED

#include "IReferenceCounted.h"
#include "io/EAttributes.h"
#include "io/IXMLReader.h"
#include "io/IXMLWriter.h"
#include "core/qelString.h"
#include "core/qelArray.h"
#include "core/vector2d.h"
#include "core/vector3d.h"
#include "core/dimension2d.h"
#include "core/rect.h"
#include "core/line2d.h"
#include "core/line3d.h"
#include "core/plane3d.h"
#include "core/triangle3d.h"
#include "core/aabbox3d.h"
#include "core/matrix4.h"
#include "core/quaternion.h"
#include "video/SColor.h"

namespace qel
{
namespace video
{
class ITexture;
} // end namespace video

namespace io
{

//! Named, typed values in insertion order. Getters of a missing name give the kind's default;
//! operations by index ignore indices out of range.
class IAttributes : public virtual IReferenceCounted
{
public:
	//! Number of attributes.
	virtual u32 getAttributeCount() const = 0;

	//! Name of the attribute at index, or null.
	virtual const c8* getAttributeName(s32 index) const = 0;

	//! Kind of the first attribute of that name, or ATTR_UNKNOWN.
	virtual EAttributeType getAttributeType(const c8* attributeName) const = 0;

	//! Kind of the attribute at index, or ATTR_UNKNOWN.
	virtual EAttributeType getAttributeType(s32 index) const = 0;

	//! Type text of the first attribute of that name, or "unknown".
	virtual const c8* getAttributeTypeString(const c8* attributeName) const = 0;

	//! Type text of the attribute at index, or "unknown".
	virtual const c8* getAttributeTypeString(s32 index) const = 0;

	//! Whether an attribute of that name exists.
	virtual bool existsAttribute(const c8* attributeName) const = 0;

	//! Index of the first attribute with exactly that name, or -1.
	virtual s32 findAttribute(const c8* attributeName) const = 0;

	//! Releases every attribute.
	virtual void clear() = 0;

	//! Replaces the attributes by those of the XML element elementName ("attributes" when null).
	virtual bool read(IXMLReader* reader, bool readCurrentElementOnly = false, const wchar_t* elementName = 0) = 0;

	//! Writes the attributes as the XML element elementName ("attributes" when null).
	virtual bool write(IXMLWriter* writer, bool writeXMLHeader = false, const wchar_t* elementName = 0) = 0;

	// --- signed 32-bit integer ---
	//! Appends a new attribute of this kind, even when the name exists.
	virtual void addInt(const c8* attributeName, s32 value) = 0;
	//! Sets the first attribute of that name, converting as its kind does, or appends one.
	virtual void setAttribute(const c8* attributeName, s32 value) = 0;
	//! The first attribute of that name read as this kind, or the default.
	virtual s32 getAttributeAsInt(const c8* attributeName) const = 0;
	//! The attribute at index read as this kind, or the default.
	virtual s32 getAttributeAsInt(s32 index) const = 0;
	//! Sets the attribute at index, converting as its kind does.
	virtual void setAttribute(s32 index, s32 value) = 0;

	// --- float ---
	//! Appends a new attribute of this kind, even when the name exists.
	virtual void addFloat(const c8* attributeName, f32 value) = 0;
	//! Sets the first attribute of that name, converting as its kind does, or appends one.
	virtual void setAttribute(const c8* attributeName, f32 value) = 0;
	//! The first attribute of that name read as this kind, or the default.
	virtual f32 getAttributeAsFloat(const c8* attributeName) const = 0;
	//! The attribute at index read as this kind, or the default.
	virtual f32 getAttributeAsFloat(s32 index) const = 0;
	//! Sets the attribute at index, converting as its kind does.
	virtual void setAttribute(s32 index, f32 value) = 0;

	// --- 8-bit text ---
	//! Appends a new attribute of this kind, even when the name exists.
	virtual void addString(const c8* attributeName, const c8* value) = 0;
	//! Sets the first attribute of that name, or appends one; a null text removes the attribute.
	virtual void setAttribute(const c8* attributeName, const c8* value) = 0;
	//! The first attribute of that name read as this kind, or the default.
	virtual core::stringc getAttributeAsString(const c8* attributeName) const = 0;
	//! Copies the text into target (the caller provides the room); empty for a missing attribute.
	virtual void getAttributeAsString(const c8* attributeName, c8* target) const = 0;
	//! The attribute at index read as this kind, or the default.
	virtual core::stringc getAttributeAsString(s32 index) const = 0;
	//! Sets the attribute at index, converting as its kind does.
	virtual void setAttribute(s32 index, const c8* value) = 0;

	// --- wide text ---
	//! Appends a new attribute of this kind, even when the name exists.
	virtual void addString(const c8* attributeName, const wchar_t* value) = 0;
	//! Sets the first attribute of that name, converting as its kind does, or appends one.
	virtual void setAttribute(const c8* attributeName, const wchar_t* value) = 0;
	//! The first attribute of that name read as this kind, or the default.
	virtual core::stringw getAttributeAsStringW(const c8* attributeName) const = 0;
	//! Copies the text into target (the caller provides the room); empty for a missing attribute.
	virtual void getAttributeAsStringW(const c8* attributeName, wchar_t* target) const = 0;
	//! The attribute at index read as this kind, or the default.
	virtual core::stringw getAttributeAsStringW(s32 index) const = 0;
	//! Sets the attribute at index, converting as its kind does.
	virtual void setAttribute(s32 index, const wchar_t* value) = 0;

	// --- binary data stored as hexadecimal text ---
	//! Appends a binary attribute holding length bytes of data.
	virtual void addBinary(const c8* attributeName, void* data, s32 dataSizeInBytes) = 0;
	//! Sets the first attribute of that name from bytes, or appends a binary attribute.
	virtual void setAttribute(const c8* attributeName, void* data, s32 dataSizeInBytes) = 0;
	//! Decodes the attribute into outData (zero-filled first, at most maxSizeInBytes bytes).
	virtual void getAttributeAsBinaryData(const c8* attributeName, void* outData, s32 maxSizeInBytes) const = 0;
	//! Decodes the attribute at index into outData.
	virtual void getAttributeAsBinaryData(s32 index, void* outData, s32 maxSizeInBytes) const = 0;
	//! Sets the attribute at index from bytes.
	virtual void setAttribute(s32 index, void* data, s32 dataSizeInBytes) = 0;

	// --- array of wide texts ---
	//! Appends a new attribute of this kind, even when the name exists.
	virtual void addArray(const c8* attributeName, const core::array<core::stringw>& value) = 0;
	//! Sets the first attribute of that name, converting as its kind does, or appends one.
	virtual void setAttribute(const c8* attributeName, const core::array<core::stringw>& value) = 0;
	//! The first attribute of that name read as this kind, or the default.
	virtual core::array<core::stringw> getAttributeAsArray(const c8* attributeName) const = 0;
	//! The attribute at index read as this kind, or the default.
	virtual core::array<core::stringw> getAttributeAsArray(s32 index) const = 0;
	//! Sets the attribute at index, converting as its kind does.
	virtual void setAttribute(s32 index, const core::array<core::stringw>& value) = 0;

	// --- boolean ---
	//! Appends a new attribute of this kind, even when the name exists.
	virtual void addBool(const c8* attributeName, bool value) = 0;
	//! Sets the first attribute of that name, converting as its kind does, or appends one.
	virtual void setAttribute(const c8* attributeName, bool value) = 0;
	//! The first attribute of that name read as this kind, or the default.
	virtual bool getAttributeAsBool(const c8* attributeName) const = 0;
	//! The attribute at index read as this kind, or the default.
	virtual bool getAttributeAsBool(s32 index) const = 0;
	//! Sets the attribute at index, converting as its kind does.
	virtual void setAttribute(s32 index, bool value) = 0;

	// --- enumeration literal ---
	//! Appends an enumeration with its value and null-terminated list of literals.
	virtual void addEnum(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals) = 0;
	//! Appends an enumeration whose value is the literal at enumValue.
	virtual void addEnum(const c8* attributeName, s32 enumValue, const c8* const* enumerationLiterals) = 0;
	//! Sets the first attribute of that name to a literal (and its literal list), or appends an enumeration.
	virtual void setAttribute(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals) = 0;
	//! Current literal of the attribute, or an empty text.
	virtual const c8* getAttributeAsEnumeration(const c8* attributeName) const = 0;
	//! Position of the current literal in enumerationLiteralsToUse, or -1.
	virtual s32 getAttributeAsEnumeration(const c8* attributeName, const c8* const* enumerationLiteralsToUse) const = 0;
	//! Position of the current literal of the attribute at index in enumerationLiteralsToUse, or -1.
	virtual s32 getAttributeAsEnumeration(s32 index, const c8* const* enumerationLiteralsToUse) const = 0;
	//! Current literal of the attribute at index, or an empty text.
	virtual const c8* getAttributeAsEnumeration(s32 index) const = 0;
	//! Copies the literal list of an enumeration attribute into outLiterals.
	virtual void getAttributeEnumerationLiteralsOfEnumeration(const c8* attributeName,
		core::array<core::stringc>& outLiterals) const = 0;
	//! Copies the literal list of the enumeration attribute at index into outLiterals.
	virtual void getAttributeEnumerationLiteralsOfEnumeration(s32 index, core::array<core::stringc>& outLiterals) const = 0;
	//! Sets the attribute at index to a literal (and its literal list).
	virtual void setAttribute(s32 index, const c8* enumValue, const c8* const* enumerationLiterals) = 0;

	// --- 32-bit ARGB colour ---
	//! Appends a new attribute of this kind, even when the name exists.
	virtual void addColor(const c8* attributeName, video::SColor value) = 0;
	//! Sets the first attribute of that name, converting as its kind does, or appends one.
	virtual void setAttribute(const c8* attributeName, video::SColor value) = 0;
	//! The first attribute of that name read as this kind, or the default.
	virtual video::SColor getAttributeAsColor(const c8* attributeName) const = 0;
	//! The attribute at index read as this kind, or the default.
	virtual video::SColor getAttributeAsColor(s32 index) const = 0;
	//! Sets the attribute at index, converting as its kind does.
	virtual void setAttribute(s32 index, video::SColor value) = 0;

	// --- floating colour ---
	//! Appends a new attribute of this kind, even when the name exists.
	virtual void addColorf(const c8* attributeName, video::SColorf value) = 0;
	//! Sets the first attribute of that name, converting as its kind does, or appends one.
	virtual void setAttribute(const c8* attributeName, video::SColorf value) = 0;
	//! The first attribute of that name read as this kind, or the default.
	virtual video::SColorf getAttributeAsColorf(const c8* attributeName) const = 0;
	//! The attribute at index read as this kind, or the default.
	virtual video::SColorf getAttributeAsColorf(s32 index) const = 0;
	//! Sets the attribute at index, converting as its kind does.
	virtual void setAttribute(s32 index, video::SColorf value) = 0;

	// --- 3D vector ---
	//! Appends a new attribute of this kind, even when the name exists.
	virtual void addVector3d(const c8* attributeName, const core::vector3df& value) = 0;
	//! Sets the first attribute of that name, converting as its kind does, or appends one.
	virtual void setAttribute(const c8* attributeName, const core::vector3df& value) = 0;
	//! The first attribute of that name read as this kind, or the default.
	virtual core::vector3df getAttributeAsVector3d(const c8* attributeName) const = 0;
	//! The attribute at index read as this kind, or the default.
	virtual core::vector3df getAttributeAsVector3d(s32 index) const = 0;
	//! Sets the attribute at index, converting as its kind does.
	virtual void setAttribute(s32 index, const core::vector3df& value) = 0;

	// --- 2D float vector ---
	//! Appends a new attribute of this kind, even when the name exists.
	virtual void addVector2d(const c8* attributeName, const core::vector2df& value) = 0;
	//! Sets the first attribute of that name, converting as its kind does, or appends one.
	virtual void setAttribute(const c8* attributeName, const core::vector2df& value) = 0;
	//! The first attribute of that name read as this kind, or the default.
	virtual core::vector2df getAttributeAsVector2d(const c8* attributeName) const = 0;
	//! The attribute at index read as this kind, or the default.
	virtual core::vector2df getAttributeAsVector2d(s32 index) const = 0;
	//! Sets the attribute at index, converting as its kind does.
	virtual void setAttribute(s32 index, const core::vector2df& value) = 0;

	// --- 2D integer position ---
	//! Appends a new attribute of this kind, even when the name exists.
	virtual void addPosition2d(const c8* attributeName, const core::position2di& value) = 0;
	//! Sets the first attribute of that name, converting as its kind does, or appends one.
	virtual void setAttribute(const c8* attributeName, const core::position2di& value) = 0;
	//! The first attribute of that name read as this kind, or the default.
	virtual core::position2di getAttributeAsPosition2d(const c8* attributeName) const = 0;
	//! The attribute at index read as this kind, or the default.
	virtual core::position2di getAttributeAsPosition2d(s32 index) const = 0;
	//! Sets the attribute at index, converting as its kind does.
	virtual void setAttribute(s32 index, const core::position2di& value) = 0;

	// --- integer rectangle ---
	//! Appends a new attribute of this kind, even when the name exists.
	virtual void addRect(const c8* attributeName, const core::recti& value) = 0;
	//! Sets the first attribute of that name, converting as its kind does, or appends one.
	virtual void setAttribute(const c8* attributeName, const core::recti& value) = 0;
	//! The first attribute of that name read as this kind, or the default.
	virtual core::recti getAttributeAsRect(const c8* attributeName) const = 0;
	//! The attribute at index read as this kind, or the default.
	virtual core::recti getAttributeAsRect(s32 index) const = 0;
	//! Sets the attribute at index, converting as its kind does.
	virtual void setAttribute(s32 index, const core::recti& value) = 0;

	// --- size ---
	//! Appends a new attribute of this kind, even when the name exists.
	virtual void addDimension2d(const c8* attributeName, const core::dimension2du& value) = 0;
	//! Sets the first attribute of that name, converting as its kind does, or appends one.
	virtual void setAttribute(const c8* attributeName, const core::dimension2du& value) = 0;
	//! The first attribute of that name read as this kind, or the default.
	virtual core::dimension2du getAttributeAsDimension2d(const c8* attributeName) const = 0;
	//! The attribute at index read as this kind, or the default.
	virtual core::dimension2du getAttributeAsDimension2d(s32 index) const = 0;
	//! Sets the attribute at index, converting as its kind does.
	virtual void setAttribute(s32 index, const core::dimension2du& value) = 0;

	// --- 4x4 matrix ---
	//! Appends a new attribute of this kind, even when the name exists.
	virtual void addMatrix(const c8* attributeName, const core::matrix4& value) = 0;
	//! Sets the first attribute of that name, converting as its kind does, or appends one.
	virtual void setAttribute(const c8* attributeName, const core::matrix4& value) = 0;
	//! The first attribute of that name read as this kind, or the default.
	virtual core::matrix4 getAttributeAsMatrix(const c8* attributeName) const = 0;
	//! The attribute at index read as this kind, or the default.
	virtual core::matrix4 getAttributeAsMatrix(s32 index) const = 0;
	//! Sets the attribute at index, converting as its kind does.
	virtual void setAttribute(s32 index, const core::matrix4& value) = 0;

	// --- quaternion ---
	//! Appends a new attribute of this kind, even when the name exists.
	virtual void addQuaternion(const c8* attributeName, const core::quaternion& value) = 0;
	//! Sets the first attribute of that name, converting as its kind does, or appends one.
	virtual void setAttribute(const c8* attributeName, const core::quaternion& value) = 0;
	//! The first attribute of that name read as this kind, or the default.
	virtual core::quaternion getAttributeAsQuaternion(const c8* attributeName) const = 0;
	//! The attribute at index read as this kind, or the default.
	virtual core::quaternion getAttributeAsQuaternion(s32 index) const = 0;
	//! Sets the attribute at index, converting as its kind does.
	virtual void setAttribute(s32 index, const core::quaternion& value) = 0;

	// --- axis-aligned box ---
	//! Appends a new attribute of this kind, even when the name exists.
	virtual void addBox(const c8* attributeName, const core::aabbox3df& value) = 0;
	//! Sets the first attribute of that name, converting as its kind does, or appends one.
	virtual void setAttribute(const c8* attributeName, const core::aabbox3df& value) = 0;
	//! The first attribute of that name read as this kind, or the default.
	virtual core::aabbox3df getAttributeAsBox(const c8* attributeName) const = 0;
	//! The attribute at index read as this kind, or the default.
	virtual core::aabbox3df getAttributeAsBox(s32 index) const = 0;
	//! Sets the attribute at index, converting as its kind does.
	virtual void setAttribute(s32 index, const core::aabbox3df& value) = 0;

	// --- plane ---
	//! Appends a new attribute of this kind, even when the name exists.
	virtual void addPlane(const c8* attributeName, const core::plane3df& value) = 0;
	//! Sets the first attribute of that name, converting as its kind does, or appends one.
	virtual void setAttribute(const c8* attributeName, const core::plane3df& value) = 0;
	//! The first attribute of that name read as this kind, or the default.
	virtual core::plane3df getAttributeAsPlane(const c8* attributeName) const = 0;
	//! The attribute at index read as this kind, or the default.
	virtual core::plane3df getAttributeAsPlane(s32 index) const = 0;
	//! Sets the attribute at index, converting as its kind does.
	virtual void setAttribute(s32 index, const core::plane3df& value) = 0;

	// --- triangle ---
	//! Appends a new attribute of this kind, even when the name exists.
	virtual void addTriangle(const c8* attributeName, const core::triangle3df& value) = 0;
	//! Sets the first attribute of that name, converting as its kind does, or appends one.
	virtual void setAttribute(const c8* attributeName, const core::triangle3df& value) = 0;
	//! The first attribute of that name read as this kind, or the default.
	virtual core::triangle3df getAttributeAsTriangle(const c8* attributeName) const = 0;
	//! The attribute at index read as this kind, or the default.
	virtual core::triangle3df getAttributeAsTriangle(s32 index) const = 0;
	//! Sets the attribute at index, converting as its kind does.
	virtual void setAttribute(s32 index, const core::triangle3df& value) = 0;

	// --- 2D line ---
	//! Appends a new attribute of this kind, even when the name exists.
	virtual void addLine2d(const c8* attributeName, const core::line2df& value) = 0;
	//! Sets the first attribute of that name, converting as its kind does, or appends one.
	virtual void setAttribute(const c8* attributeName, const core::line2df& value) = 0;
	//! The first attribute of that name read as this kind, or the default.
	virtual core::line2df getAttributeAsLine2d(const c8* attributeName) const = 0;
	//! The attribute at index read as this kind, or the default.
	virtual core::line2df getAttributeAsLine2d(s32 index) const = 0;
	//! Sets the attribute at index, converting as its kind does.
	virtual void setAttribute(s32 index, const core::line2df& value) = 0;

	// --- 3D line ---
	//! Appends a new attribute of this kind, even when the name exists.
	virtual void addLine3d(const c8* attributeName, const core::line3df& value) = 0;
	//! Sets the first attribute of that name, converting as its kind does, or appends one.
	virtual void setAttribute(const c8* attributeName, const core::line3df& value) = 0;
	//! The first attribute of that name read as this kind, or the default.
	virtual core::line3df getAttributeAsLine3d(const c8* attributeName) const = 0;
	//! The attribute at index read as this kind, or the default.
	virtual core::line3df getAttributeAsLine3d(s32 index) const = 0;
	//! Sets the attribute at index, converting as its kind does.
	virtual void setAttribute(s32 index, const core::line3df& value) = 0;

	// --- texture with its file name ---
	//! Appends a texture attribute with the texture's file name.
	virtual void addTexture(const c8* attributeName, video::ITexture* texture, const path& filename = "") = 0;
	//! Sets the first attribute of that name to a texture, or appends a texture attribute.
	virtual void setAttribute(const c8* attributeName, video::ITexture* texture, const path& filename = "") = 0;
	//! The attribute's texture, or null.
	virtual video::ITexture* getAttributeAsTexture(const c8* attributeName) const = 0;
	//! The texture of the attribute at index, or null.
	virtual video::ITexture* getAttributeAsTexture(s32 index) const = 0;
	//! Sets the attribute at index to a texture.
	virtual void setAttribute(s32 index, video::ITexture* texture, const path& filename = "") = 0;

	// --- untyped pointer ---
	//! Appends a new attribute of this kind, even when the name exists.
	virtual void addUserPointer(const c8* attributeName, void* value) = 0;
	//! Sets the first attribute of that name, converting as its kind does, or appends one.
	virtual void setAttribute(const c8* attributeName, void* value) = 0;
	//! The first attribute of that name read as this kind, or the default.
	virtual void* getAttributeAsUserPointer(const c8* attributeName) const = 0;
	//! The attribute at index read as this kind, or the default.
	virtual void* getAttributeAsUserPointer(s32 index) const = 0;
	//! Sets the attribute at index, converting as its kind does.
	virtual void setAttribute(s32 index, void* value) = 0;
};

} // end namespace io
} // end namespace qel

#endif
