// Kinds of typed attributes and the type texts that name them in files.
#ifndef QEL_E_ATTRIBUTES_H_INCLUDED
#define QEL_E_ATTRIBUTES_H_INCLUDED

#include "qelTypes.h"

namespace qel
{
namespace io
{

//! Kind of an attribute; the values are stored in files and cross the C interface.
enum EAttributeType : u32
{
	ATTR_INT = 0,
	ATTR_FLOAT,
	ATTR_STRING,
	ATTR_BOOL,
	ATTR_ENUM,
	ATTR_COLOR,
	ATTR_COLORF,
	ATTR_VECTOR3D,
	ATTR_POSITION2D,
	ATTR_VECTOR2D,
	ATTR_RECT,
	ATTR_MATRIX,
	ATTR_QUATERNION,
	ATTR_BBOX,
	ATTR_PLANE,
	ATTR_TRIANGLE3D,
	ATTR_LINE2D,
	ATTR_LINE3D,
	ATTR_STRINGWARRAY,
	ATTR_FLOATARRAY,
	ATTR_INTARRAY,
	ATTR_BINARY,
	ATTR_TEXTURE,
	ATTR_USERPOINTER,
	ATTR_DIMENSION2D,
	//! Number of kinds.
	ATTR_COUNT,
	//! Result for a missing attribute.
	ATTR_UNKNOWN
};

static_assert(ATTR_DIMENSION2D == 24 && ATTR_UNKNOWN == 26, "attribute kinds are stored values");

//! Type text of each kind, indexed by EAttributeType (up to ATTR_COUNT).
constexpr const c8* const AttributeTypeNames[] = { "int", "float", "string", "bool", "enum", "color", "colorf",
	"vector3d", "position", "vector2d", "rect", "matrix", "quaternion", "box3d", "plane", "triangle", "line2d",
	"line3d", "stringwarray", "floatlist", "intlist", "binary", "texture", "userPointer", "dimension2d" };

static_assert(sizeof(AttributeTypeNames) / sizeof(AttributeTypeNames[0]) == ATTR_COUNT,
	"one type text per attribute kind");

//! Type text of a kind; "unknown" for ATTR_COUNT, ATTR_UNKNOWN and anything else.
inline const c8* getAttributeTypeName(EAttributeType type)
{
	return type < ATTR_COUNT ? AttributeTypeNames[type] : "unknown";
}

} // end namespace io
} // end namespace qel

#endif
