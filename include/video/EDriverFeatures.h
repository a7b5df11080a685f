// Features a video driver may support; queryFeature answers for each, disableFeature switches
// one off.
#ifndef QEL_VIDEO_E_DRIVER_FEATURES_H_INCLUDED
#define QEL_VIDEO_E_DRIVER_FEATURES_H_INCLUDED

#include "qelTypes.h"

namespace qel
{
namespace video
{

//! Optional driver capabilities.
enum class DriverFeature : s32
{
	RenderToTarget = 0,
	HardwareTransformAndLight,
	MultiTexture,
	BilinearFilter,
	MipMap,
	MipMapAutoUpdate,
	StencilBuffer,
	VertexShader1_1,
	VertexShader2_0,
	VertexShader3_0,
	PixelShader1_1,
	PixelShader1_2,
	PixelShader1_3,
	PixelShader1_4,
	PixelShader2_0,
	PixelShader3_0,
	ArbVertexProgram1,
	ArbFragmentProgram1,
	ArbGlsl,
	HlslShaders,
	TextureNonSquare,
	TextureNonPowerOf2,
	FramebufferObject,
	VertexBufferObject,
	AlphaToCoverage,
	ColorMask,
	MultipleRenderTargets,
	MrtBlend,
	MrtColorMask,
	MrtBlendFunction,
	GeometryShader,
	OcclusionQuery,
	PolygonOffset,
	BlendOperation,
	TextureMatrix,
	Cg
};

//! Number of driver features.
constexpr u32 DriverFeatureCount = 36;

static_assert((u32)DriverFeature::Cg + 1 == DriverFeatureCount, "one count per feature");

} // end namespace video
} // end namespace qel

#endif
