// Kinds of primitive a vertex list can be drawn as.
#ifndef QEL_VIDEO_E_PRIMITIVE_TYPES_H_INCLUDED
#define QEL_VIDEO_E_PRIMITIVE_TYPES_H_INCLUDED

#include "qelTypes.h"

namespace qel
{
namespace video
{

//! Primitive kinds; a primitive count always counts primitives of the kind.
enum class PrimitiveType : s32
{
	Points = 0,
	LineStrip = 1,
	LineLoop = 2,
	Lines = 3,
	TriangleStrip = 4,
	TriangleFan = 5,
	Triangles = 6,
	QuadStrip = 7,
	Quads = 8,
	Polygon = 9,
	PointSprites = 10
};

} // end namespace video
} // end namespace qel

#endif
