// Material flags: one bit per switchable material property, used by SMaterial::setFlag and
// getFlag and by the override material's flag mask.
#ifndef QEL_VIDEO_E_MATERIAL_FLAGS_H_INCLUDED
#define QEL_VIDEO_E_MATERIAL_FLAGS_H_INCLUDED

#include "qelTypes.h"

namespace qel
{
namespace video
{

//! Material properties addressed as one switch each.
enum class MaterialFlag : u32
{
	Wireframe = 0x1,
	PointCloud = 0x2,
	GouraudShading = 0x4,
	Lighting = 0x8,
	ZBuffer = 0x10,
	ZWriteEnable = 0x20,
	BackfaceCulling = 0x40,
	FrontfaceCulling = 0x80,
	BilinearFilter = 0x100,
	TrilinearFilter = 0x200,
	AnisotropicFilter = 0x400,
	FogEnable = 0x800,
	NormalizeNormals = 0x1000,
	TextureWrap = 0x2000,
	AntiAliasing = 0x4000,
	ColorMask = 0x8000,
	ColorMaterial = 0x10000,
	UseMipMaps = 0x20000,
	BlendOperation = 0x40000,
	PolygonOffset = 0x80000
};

static_assert(sizeof(MaterialFlag) == 4, "material flags are 32-bit values");

} // end namespace video
} // end namespace qel

#endif
