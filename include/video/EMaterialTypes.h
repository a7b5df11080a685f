// Material types: the index of the material renderer that draws a material, with the names
// under which the built-in ones are stored in files.
#ifndef QEL_VIDEO_E_MATERIAL_TYPES_H_INCLUDED
#define QEL_VIDEO_E_MATERIAL_TYPES_H_INCLUDED

#include "qelTypes.h"

namespace qel
{
namespace video
{

//! Built-in material types; values from 24 up are renderers added at run time.
enum class MaterialType : s32
{
	Solid = 0,
	Solid2Layer = 1,
	Lightmap = 2,
	LightmapAdd = 3,
	LightmapM2 = 4,
	LightmapM4 = 5,
	LightmapLighting = 6,
	LightmapLightingM2 = 7,
	LightmapLightingM4 = 8,
	DetailMap = 9,
	SphereMap = 10,
	Reflection2Layer = 11,
	TransparentAddColor = 12,
	TransparentAlphaChannel = 13,
	TransparentAlphaChannelRef = 14,
	TransparentVertexAlpha = 15,
	TransparentReflection2Layer = 16,
	NormalMapSolid = 17,
	NormalMapTransparentAddColor = 18,
	NormalMapTransparentVertexAlpha = 19,
	ParallaxMapSolid = 20,
	ParallaxMapTransparentAddColor = 21,
	ParallaxMapTransparentVertexAlpha = 22,
	OneTextureBlend = 23
};

static_assert(sizeof(MaterialType) == 4, "material types are 32-bit values");

//! Number of built-in material types.
constexpr u32 BuiltInMaterialTypeCount = 24;

//! File names of the built-in material types, in value order, closed by a null entry.
inline const c8* const BuiltInMaterialTypeNames[] = {
	"solid", "solid_2layer", "lightmap", "lightmap_add", "lightmap_m2", "lightmap_m4",
	"lightmap_light", "lightmap_light_m2", "lightmap_light_m4", "detail_map", "sphere_map",
	"reflection_2layer", "trans_add", "trans_alphach", "trans_alphach_ref", "trans_vertex_alpha",
	"trans_reflection_2layer", "normalmap_solid", "normalmap_trans_add",
	"normalmap_trans_vertexalpha", "parallaxmap_solid", "parallaxmap_trans_add",
	"parallaxmap_trans_vertexalpha", "onetexture_blend", 0};

static_assert(sizeof(BuiltInMaterialTypeNames) / sizeof(BuiltInMaterialTypeNames[0]) == BuiltInMaterialTypeCount + 1,
	"one name per built-in material type and the closing null");

//! True for the four types drawn in the transparent passes (additive, alpha channel, vertex
//! alpha, transparent reflection); the alpha-test type and the shader variants are not.
inline bool isTransparentMaterialType(MaterialType type)
{
	return type == MaterialType::TransparentAddColor || type == MaterialType::TransparentAlphaChannel
		|| type == MaterialType::TransparentVertexAlpha || type == MaterialType::TransparentReflection2Layer;
}

} // end namespace video
} // end namespace qel

#endif
