// One entry of a multiple-render-target list: a texture or a frame-buffer kind, with its
// colour mask and blending.
#ifndef QEL_VIDEO_I_RENDER_TARGET_H_INCLUDED
#define QEL_VIDEO_I_RENDER_TARGET_H_INCLUDED

#include "video/SMaterial.h"

#include <cstddef>

namespace qel
{
namespace video
{
class ITexture;

//! Buffers a driver can render into.
enum class RenderTargetKind : s32
{
	FrameBuffer = 0,
	RenderTexture = 1,
	MultiRenderTextures = 2,
	StereoLeftBuffer = 3,
	StereoRightBuffer = 4,
	StereoBothBuffers = 5,
	AuxBuffer0 = 6,
	AuxBuffer1 = 7,
	AuxBuffer2 = 8,
	AuxBuffer3 = 9,
	AuxBuffer4 = 10
};

//! A render target of a multiple-render-target list.
struct IRenderTarget
{
	//! A texture target.
	IRenderTarget(ITexture* texture, ColorPlane colorMask = ColorPlane::All,
		BlendFactor blendFuncSrc = BlendFactor::One, BlendFactor blendFuncDst = BlendFactor::OneMinusSrcAlpha,
		video::BlendOperation blendOp = video::BlendOperation::None)
		: RenderTexture(texture), TargetType(RenderTargetKind::RenderTexture), ColorMask((u8)colorMask),
		  BlendFuncSrc(blendFuncSrc), BlendFuncDst(blendFuncDst), BlendOp(blendOp)
	{
	}

	//! A frame-buffer target of the given kind.
	IRenderTarget(RenderTargetKind target = RenderTargetKind::FrameBuffer, ColorPlane colorMask = ColorPlane::All,
		BlendFactor blendFuncSrc = BlendFactor::One, BlendFactor blendFuncDst = BlendFactor::OneMinusSrcAlpha,
		video::BlendOperation blendOp = video::BlendOperation::None)
		: RenderTexture(0), TargetType(target), ColorMask((u8)colorMask), BlendFuncSrc(blendFuncSrc),
		  BlendFuncDst(blendFuncDst), BlendOp(blendOp)
	{
	}

	//! Unequal when any field differs.
	bool operator!=(const IRenderTarget& other) const
	{
		return RenderTexture != other.RenderTexture || TargetType != other.TargetType
			|| ColorMask != other.ColorMask || BlendFuncSrc != other.BlendFuncSrc
			|| BlendFuncDst != other.BlendFuncDst || BlendOp != other.BlendOp;
	}

	bool operator==(const IRenderTarget& other) const
	{
		return !(*this != other);
	}

	ITexture* RenderTexture;
	RenderTargetKind TargetType;
	//! ColorPlane bits.
	u8 ColorMask;
	BlendFactor BlendFuncSrc;
	BlendFactor BlendFuncDst;
	video::BlendOperation BlendOp;
};

static_assert(sizeof(IRenderTarget) == (QEL_64BIT ? 32 : 24) && offsetof(IRenderTarget, BlendOp) == (QEL_64BIT ? 24 : 20),
	"IRenderTarget crosses the C interface");

} // end namespace video
} // end namespace qel

#endif
