// Vertex record of the software rasteriser: the clip-space position and, after projection, the
// pixel position with every interpolated attribute multiplied by 1/w, so that spans can step
// them linearly and still texture with perspective.
#ifndef QEL_VIDEO_S_TAVRINE_VERTEX_H_INCLUDED
#define QEL_VIDEO_S_TAVRINE_VERTEX_H_INCLUDED

#include "qelTypes.h"

namespace qel
{
namespace video
{

//! Bits of STavrineVertex::Flags.
enum ETavrineVertexFlag : u32
{
	//! Inside the six clip planes: z <= w, z >= -w, x <= w, x >= -w, y <= w, y >= -w.
	TavrineClipFar = 0x1,
	TavrineClipNear = 0x2,
	TavrineClipRight = 0x4,
	TavrineClipLeft = 0x8,
	TavrineClipTop = 0x10,
	TavrineClipBottom = 0x20,
	TavrineClipInside = 0x3F,
	//! The screen record has been computed.
	TavrineProjected = 0x100,
	//! The cache slot holds a vertex index beyond the vertex count (its triangles are dropped).
	TavrineInvalid = 0x200,
	//! Counts of the vertex format: texture sets (bits 16-19), colours (20-23), light vectors (24-27).
	TavrineFormatMask = 0x0FFF0000
};

//! Index of each attribute in STavrineVertex::A.
enum ETavrineAttribute : u32
{
	//! w in clip space, 1/w on screen.
	TavrineW = 0,
	TavrineTex0 = 1,
	TavrineTex1 = 3,
	//! Colour as a, r, g, b in 0..1.
	TavrineColor = 5,
	//! Tangent-space light vector of the normal-map shader.
	TavrineLight = 9,
	TavrineAttributeCount = 12
};

//! One vertex, clip space or screen space (64 bytes).
struct STavrineVertex
{
	u32 Flags;
	//! Clip-space x, y, z; on screen x and y are pixel coordinates.
	f32 X, Y, Z;
	//! w (1/w on screen), two texture pairs, colour, light vector; see ETavrineAttribute.
	f32 A[TavrineAttributeCount];
};

static_assert(sizeof(STavrineVertex) == 64, "the vertex record is 64 bytes");

//! Texture sets of a vertex format.
inline u32 tavrineTextureSets(u32 flags)
{
	return (flags >> 16) & 0xF;
}

} // end namespace video
} // end namespace qel

#endif
