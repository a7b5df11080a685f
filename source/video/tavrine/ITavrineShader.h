// The rasterisers ("shaders") of the software renderer: each draws screen-space triangles into
// the render target with its own pixel rule. One object per shader slot; the pixel rules are
// instances of one triangle walker template (CTavrineShaders.cpp).
#ifndef QEL_VIDEO_I_TAVRINE_SHADER_H_INCLUDED
#define QEL_VIDEO_I_TAVRINE_SHADER_H_INCLUDED

#include "IReferenceCounted.h"
#include "core/rect.h"
#include "video/SMaterial.h"
#include "video/tavrine/STavrineVertex.h"
#include "video/tavrine/CTavrineBuffers.h"

namespace qel
{
namespace video
{
class IImage;
class CSoftwareTexture2;
class CTavrineBands;
struct STavrineDrawState;

//! Shader slots; the driver keeps one shader per used slot.
enum ETavrineShaderSlot : u32
{
	TavrineGouraud = 2,
	TavrineTextureGouraud = 6,
	TavrineTextureWire = 7,
	TavrineTextureGouraudNoZ = 8,
	TavrineTextureGouraudAdd = 9,
	TavrineTextureGouraudAddNoZ = 10,
	TavrineTextureVertexAlpha = 11,
	TavrineTextureLightMapM1 = 12,
	TavrineTextureLightMapM2 = 13,
	TavrineGTextureLightMapM4 = 14,
	TavrineTextureLightMapM4 = 15,
	TavrineTextureDetailMap = 16,
	TavrineTextureLightMapAdd = 17,
	TavrineGouraudAlpha = 18,
	TavrineGouraudAlphaNoZ = 19,
	TavrineTextureGouraudAlpha = 20,
	TavrineTextureGouraudAlphaNoZ = 21,
	TavrineNormalMap = 22,
	TavrineStencilShadow = 23,
	TavrineTextureBlend = 24,
	//! Shadow volumes counted in front of the scene (volumes without caps).
	TavrineStencilShadowZPass = 25,
	TavrineShaderSlotCount = 27
};

//! The sampling state of one texture stage: the chosen level and its wrap masks.
struct STavrineTextureUnit
{
	CSoftwareTexture2* Texture;
	s32 Lod;
	const u32* Texels;
	//! (size - 1) << 10: texel coordinates in 10-bit fixed point wrap through these.
	u32 MaskX;
	u32 MaskY;
	//! Texels per row.
	u32 Pitch;
	u32 Width;
	u32 Height;
};

class ITavrineShader : public virtual IReferenceCounted
{
public:
	ITavrineShader(IDepthBuffer* depth, IStencilBuffer* stencil);
	~ITavrineShader() override;

	//! Draws into surface (one reference kept), limited to viewPort.
	virtual void setRenderTarget(IImage* surface, const core::recti& viewPort);
	//! Binds level lod of texture to a stage (null clears the stage).
	virtual void setTextureParam(u32 stage, CSoftwareTexture2* texture, s32 lod);
	//! Draws a screen-space triangle.
	virtual void drawTriangle(const STavrineVertex* a, const STavrineVertex* b, const STavrineVertex* c) = 0;
	//! Draws a screen-space line.
	virtual void drawLine(const STavrineVertex*, const STavrineVertex*) {}
	//! A shader-specific parameter.
	virtual void setParam(u32, f32) {}
	//! The material's depth function.
	virtual void setZCompareFunc(u32) {}
	//! The material being drawn.
	virtual void setMaterial(const SMaterial&) {}

	//! The bound stage.
	const STavrineTextureUnit& getTextureUnit(u32 stage) const { return Units[stage & 1]; }

	//! Whether the triangles drawn next choose stage 0's mip level per block of a span from the
	//! local texel rate (large mip-mapped triangles) instead of once per triangle.
	void setLevelPerSpan(bool on) { LevelPerSpan = on; }
	bool levelPerSpan() const { return LevelPerSpan; }

	//! Pixels, depth and stencil rows of the target, and the rectangle that may be written
	//! (view port cut to the surface and the buffers).
	struct STarget
	{
		u32* Pixels;
		f32* Depth;
		u32* Stencil;
		u32 Pitch;
		s32 X0, Y0, X1, Y1;
	};

	//! The target of this draw; false when nothing can be written.
	bool beginDraw(STarget& target) const;

	//! Records the draws into bands for the workers instead of drawing them (null: draw now).
	void setBands(CTavrineBands* bands) { Bands = bands; }

protected:
	//! A draw state for target with this shader's target image, stages and level choice; the
	//! shader adds its own parameters.
	void recordState(STavrineDrawState& state, const STarget& target) const;


	IImage* RenderTarget;
	core::recti ViewPort;
	IDepthBuffer* DepthBuffer;
	IStencilBuffer* StencilBuffer;
	STavrineTextureUnit Units[2];
	bool LevelPerSpan = false;
	CTavrineBands* Bands = 0;
};

//! Creates the shader of a slot, or null for an empty slot.
ITavrineShader* createTavrineShader(u32 slot, IDepthBuffer* depth, IStencilBuffer* stencil);

//! Whether spans are drawn four pixels at a time where the pixel rule allows it (the default);
//! the images are the same either way.
void setTavrineGroupedSpans(bool on);

//! Whether grouped spans take eight pixels at a time where the processor can (the default);
//! answers whether it can. The images are the same either way.
bool setTavrineWideSpans(bool on);

//! Names of the blend factors of the packed "onetexture_blend" parameter.
extern const c8* const TavrineBlendFactorNames[11];

} // end namespace video
} // end namespace qel

#endif
