// The dynamic light record a driver receives for each light of the scene.
#ifndef QEL_VIDEO_S_LIGHT_H_INCLUDED
#define QEL_VIDEO_S_LIGHT_H_INCLUDED

#include "core/vector3d.h"
#include "video/SColor.h"

#include <cstddef>

namespace qel
{
namespace video
{

//! Kinds of dynamic light.
enum class LightType : s32
{
	Point = 0,
	Spot = 1,
	Directional = 2
};

//! File names of the light kinds, closed by a null entry.
inline const c8* const LightTypeNames[] = {"Point", "Spot", "Directional", 0};

//! Colours, attenuation and geometry of one dynamic light.
struct SLight
{
	SLight()
		: AmbientColor(0.f, 0.f, 0.f), DiffuseColor(1.f, 1.f, 1.f), SpecularColor(1.f, 1.f, 1.f),
		  Attenuation(1.f, 0.f, 0.f), OuterCone(45.f), InnerCone(0.f), Falloff(2.f), Position(0.f, 0.f, 0.f),
		  Direction(0.f, 0.f, 1.f), Radius(100.f), Type(LightType::Point), CastShadows(true)
	{
	}

	SColorf AmbientColor;
	SColorf DiffuseColor;
	SColorf SpecularColor;
	//! Constant, linear and quadratic attenuation.
	core::vector3df Attenuation;
	//! Outer cone of a spot light in degrees.
	f32 OuterCone;
	//! Inner cone of a spot light in degrees.
	f32 InnerCone;
	//! Fall-off exponent of a spot light.
	f32 Falloff;
	core::vector3df Position;
	core::vector3df Direction;
	f32 Radius;
	LightType Type;
	bool CastShadows;
};

static_assert(sizeof(SLight) == 108 && offsetof(SLight, Radius) == 96 && offsetof(SLight, CastShadows) == 104,
	"SLight crosses the C interface");

} // end namespace video
} // end namespace qel

#endif
