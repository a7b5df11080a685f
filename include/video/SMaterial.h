// The material record shared by the whole engine: colours, render switches and four texture
// layers, with the enumerations its byte-wide fields take and the packed blend parameter.
#ifndef QEL_VIDEO_S_MATERIAL_H_INCLUDED
#define QEL_VIDEO_S_MATERIAL_H_INCLUDED

#include "video/SColor.h"
#include "video/SMaterialLayer.h"
#include "video/EMaterialTypes.h"
#include "video/EMaterialFlags.h"

#include <cstring>

namespace qel
{
namespace video
{
class ITexture;

//! Depth test of a material (its ZBuffer byte).
enum class DepthFunction : u8
{
	Off = 0,
	LessEqual = 1,
	Equal = 2,
	Less = 3,
	NotEqual = 4,
	GreaterEqual = 5,
	Greater = 6,
	Always = 7
};

//! Bits of a material's AntiAliasing byte.
enum class AntiAliasMode : u8
{
	Off = 0,
	//! Either of the two lowest bits asks for multisampling.
	Simple = 1,
	Quality = 2,
	LineSmooth = 4,
	PointSmooth = 8,
	AlphaToCoverage = 16
};

//! Bits of a material's ColorMask byte.
enum class ColorPlane : u8
{
	None = 0,
	Alpha = 1,
	Red = 2,
	Green = 4,
	Blue = 8,
	RGB = 14,
	All = 15
};

//! Which lighting colour the vertex colours drive (a material's ColorMaterial byte).
enum class ColorMaterialMode : u8
{
	None = 0,
	Diffuse = 1,
	Ambient = 2,
	Emissive = 3,
	Specular = 4,
	DiffuseAndAmbient = 5
};

//! Blend equation of a material; None switches blending off.
enum class BlendOperation : s32
{
	None = 0,
	Add = 1,
	Subtract = 2,
	ReverseSubtract = 3,
	Min = 4,
	Max = 5,
	MinFactor = 6,
	MaxFactor = 7,
	MinAlpha = 8,
	MaxAlpha = 9
};

//! Side towards which polygon offset moves a surface.
enum class PolygonOffsetDirection : s32
{
	Back = 0,
	Front = 1
};

//! File names of the polygon offset directions, closed by a null entry.
inline const c8* const PolygonOffsetDirectionNames[] = {"Back", "Front", 0};

//! Blend factors of the packed blend parameter and of render targets.
enum class BlendFactor : u32
{
	Zero = 0,
	One = 1,
	DstColor = 2,
	OneMinusDstColor = 3,
	SrcColor = 4,
	OneMinusSrcColor = 5,
	SrcAlpha = 6,
	OneMinusSrcAlpha = 7,
	DstAlpha = 8,
	OneMinusDstAlpha = 9,
	SrcAlphaSaturate = 10
};

//! Colour scale of the one-texture blend combiner.
enum class ModulateFunc : u32
{
	Modulate1x = 1,
	Modulate2x = 2,
	Modulate4x = 4
};

//! Where the one-texture blend takes alpha from; any other value multiplies both.
enum class AlphaSource : u32
{
	None = 0,
	VertexColor = 1,
	Texture = 2
};

//! Packs the blend settings of "onetexture_blend" into the bit pattern of a float (Param1).
inline f32 packTextureBlendFunc(BlendFactor srcFact, BlendFactor dstFact,
	ModulateFunc modulate = ModulateFunc::Modulate1x, u32 alphaSource = (u32)AlphaSource::Texture)
{
	const u32 bits = ((alphaSource & 0xF) << 12) | (((u32)modulate & 0xF) << 8) | (((u32)srcFact & 0xF) << 4)
		| ((u32)dstFact & 0xF);
	f32 value;
	std::memcpy(&value, &bits, sizeof(value));
	return value;
}

//! Unpacks a value made by packTextureBlendFunc.
inline void unpackTextureBlendFunc(BlendFactor& srcFact, BlendFactor& dstFact, ModulateFunc& modulate,
	u32& alphaSource, f32 param)
{
	u32 bits;
	std::memcpy(&bits, &param, sizeof(bits));
	alphaSource = (bits >> 12) & 0xF;
	modulate = (ModulateFunc)((bits >> 8) & 0xF);
	srcFact = (BlendFactor)((bits >> 4) & 0xF);
	dstFact = (BlendFactor)(bits & 0xF);
}

//! True for the factors that read alpha (SrcAlpha to SrcAlphaSaturate).
inline bool blendFactorHasAlpha(BlendFactor factor)
{
	return (u32)factor >= (u32)BlendFactor::SrcAlpha && (u32)factor <= (u32)BlendFactor::SrcAlphaSaturate;
}

//! Maximum number of texture layers of a material.
constexpr u32 MaterialMaxTextures = 4;

//! Everything that decides how a surface is drawn.
class SMaterial
{
public:
	//! The default material: solid, white, lit, depth-tested, back faces culled.
	SMaterial()
		: Type(MaterialType::Solid), Ambient(255, 255, 255, 255), Diffuse(255, 255, 255, 255),
		  Emissive(0, 0, 0, 0), Specular(255, 255, 255, 255), Shininess(0.0f), Param1(0.0f),
		  Param2(0.0f), Thickness(1.0f), ZBuffer(DepthFunction::LessEqual),
		  AntiAliasing((u8)AntiAliasMode::Simple), ColorMask((u8)ColorPlane::All),
		  ColorMaterial(ColorMaterialMode::Diffuse), BlendOperation(video::BlendOperation::None),
		  PolygonOffsetFactor(0), PolygonOffsetDirection(video::PolygonOffsetDirection::Front), Wireframe(false),
		  PointCloud(false), GouraudShading(true), Lighting(true), ZWriteEnable(true), BackfaceCulling(true),
		  FrontfaceCulling(false), FogEnable(false), NormalizeNormals(false), UseMipMaps(true)
	{
	}

	//! Texture of layer i; null for i above 3.
	ITexture* getTexture(u32 i) const
	{
		return i < MaterialMaxTextures ? Layers[i].Texture : 0;
	}

	//! Sets the texture of layer i; ignored for i above 3.
	void setTexture(u32 i, ITexture* tex)
	{
		if (i < MaterialMaxTextures)
			Layers[i].Texture = tex;
	}

	//! Texture matrix of layer i; the identity for i above 3 or a layer without one.
	const core::matrix4& getTextureMatrix(u32 i) const
	{
		return i < MaterialMaxTextures ? Layers[i].getTextureMatrix() : core::IdentityMatrix;
	}

	//! Writable texture matrix of layer i (allocated on first use); for i above 3 a scratch
	//! identity whose changes go nowhere.
	core::matrix4& getTextureMatrix(u32 i)
	{
		if (i < MaterialMaxTextures)
			return Layers[i].getTextureMatrix();
		static core::matrix4 scratch;
		scratch = core::IdentityMatrix;
		return scratch;
	}

	//! Sets the texture matrix of layer i; ignored for i above 3.
	void setTextureMatrix(u32 i, const core::matrix4& mat)
	{
		if (i < MaterialMaxTextures)
			Layers[i].setTextureMatrix(mat);
	}

	//! Sets the property named by flag; unknown flags are ignored.
	void setFlag(MaterialFlag flag, bool value)
	{
		switch (flag)
		{
		case MaterialFlag::Wireframe: Wireframe = value; break;
		case MaterialFlag::PointCloud: PointCloud = value; break;
		case MaterialFlag::GouraudShading: GouraudShading = value; break;
		case MaterialFlag::Lighting: Lighting = value; break;
		case MaterialFlag::ZBuffer: ZBuffer = value ? DepthFunction::LessEqual : DepthFunction::Off; break;
		case MaterialFlag::ZWriteEnable: ZWriteEnable = value; break;
		case MaterialFlag::BackfaceCulling: BackfaceCulling = value; break;
		case MaterialFlag::FrontfaceCulling: FrontfaceCulling = value; break;
		case MaterialFlag::BilinearFilter:
			for (SMaterialLayer& layer : Layers)
				layer.BilinearFilter = value;
			break;
		case MaterialFlag::TrilinearFilter:
			for (SMaterialLayer& layer : Layers)
				layer.TrilinearFilter = value;
			break;
		case MaterialFlag::AnisotropicFilter:
			for (SMaterialLayer& layer : Layers)
				layer.AnisotropicFilter = value ? 0xFF : 0;
			break;
		case MaterialFlag::FogEnable: FogEnable = value; break;
		case MaterialFlag::NormalizeNormals: NormalizeNormals = value; break;
		case MaterialFlag::TextureWrap:
			for (SMaterialLayer& layer : Layers)
			{
				// true gives mode 1 (clamp), false mode 0 (repeat)
				layer.TextureWrapU = (TextureClamp)value;
				layer.TextureWrapV = (TextureClamp)value;
			}
			break;
		case MaterialFlag::AntiAliasing: AntiAliasing = value ? (u8)AntiAliasMode::Simple : (u8)AntiAliasMode::Off; break;
		case MaterialFlag::ColorMask: ColorMask = value ? (u8)ColorPlane::All : (u8)ColorPlane::None; break;
		case MaterialFlag::ColorMaterial: ColorMaterial = value ? ColorMaterialMode::Diffuse : ColorMaterialMode::None; break;
		case MaterialFlag::UseMipMaps: UseMipMaps = value; break;
		case MaterialFlag::BlendOperation:
			BlendOperation = value ? video::BlendOperation::Add : video::BlendOperation::None;
			break;
		case MaterialFlag::PolygonOffset:
			PolygonOffsetFactor = value ? 1 : 0;
			PolygonOffsetDirection = video::PolygonOffsetDirection::Back;
			break;
		}
	}

	//! Reads the property named by flag; false for unknown flags.
	bool getFlag(MaterialFlag flag) const
	{
		switch (flag)
		{
		case MaterialFlag::Wireframe: return Wireframe;
		case MaterialFlag::PointCloud: return PointCloud;
		case MaterialFlag::GouraudShading: return GouraudShading;
		case MaterialFlag::Lighting: return Lighting;
		case MaterialFlag::ZBuffer: return ZBuffer != DepthFunction::Off;
		case MaterialFlag::ZWriteEnable: return ZWriteEnable;
		case MaterialFlag::BackfaceCulling: return BackfaceCulling;
		case MaterialFlag::FrontfaceCulling: return FrontfaceCulling;
		case MaterialFlag::BilinearFilter: return Layers[0].BilinearFilter;
		case MaterialFlag::TrilinearFilter: return Layers[0].TrilinearFilter;
		case MaterialFlag::AnisotropicFilter: return Layers[0].AnisotropicFilter != 0;
		case MaterialFlag::FogEnable: return FogEnable;
		case MaterialFlag::NormalizeNormals: return NormalizeNormals;
		case MaterialFlag::TextureWrap:
			for (const SMaterialLayer& layer : Layers)
				if (layer.TextureWrapU != TextureClamp::Repeat || layer.TextureWrapV != TextureClamp::Repeat)
					return false;
			return true;
		case MaterialFlag::AntiAliasing: return AntiAliasing == (u8)AntiAliasMode::Simple;
		case MaterialFlag::ColorMask: return ColorMask != (u8)ColorPlane::None;
		case MaterialFlag::ColorMaterial: return ColorMaterial != ColorMaterialMode::None;
		case MaterialFlag::UseMipMaps: return UseMipMaps;
		case MaterialFlag::BlendOperation: return BlendOperation != video::BlendOperation::None;
		case MaterialFlag::PolygonOffset: return PolygonOffsetFactor != 0;
		}
		return false;
	}

	//! True for the four transparent material types.
	bool isTransparent() const
	{
		return isTransparentMaterialType(Type);
	}

	//! Unequal when any field or any layer differs.
	bool operator!=(const SMaterial& b) const
	{
		if (Type != b.Type || Ambient != b.Ambient || Diffuse != b.Diffuse
			|| Emissive != b.Emissive || Specular != b.Specular || Shininess != b.Shininess
			|| Param1 != b.Param1 || Param2 != b.Param2
			|| Thickness != b.Thickness || ZBuffer != b.ZBuffer || AntiAliasing != b.AntiAliasing
			|| ColorMask != b.ColorMask || ColorMaterial != b.ColorMaterial || BlendOperation != b.BlendOperation
			|| PolygonOffsetFactor != b.PolygonOffsetFactor || PolygonOffsetDirection != b.PolygonOffsetDirection
			|| Wireframe != b.Wireframe || PointCloud != b.PointCloud || GouraudShading != b.GouraudShading
			|| Lighting != b.Lighting || ZWriteEnable != b.ZWriteEnable || BackfaceCulling != b.BackfaceCulling
			|| FrontfaceCulling != b.FrontfaceCulling || FogEnable != b.FogEnable
			|| NormalizeNormals != b.NormalizeNormals || UseMipMaps != b.UseMipMaps)
			return true;
		for (u32 i = 0; i < MaterialMaxTextures; ++i)
			if (Layers[i] != b.Layers[i])
				return true;
		return false;
	}

	//! Negation of !=.
	bool operator==(const SMaterial& b) const
	{
		return !(b != *this);
	}

	//! Texture units 0 to 3.
	SMaterialLayer Layers[MaterialMaxTextures];
	//! Index of the material renderer.
	MaterialType Type;
	SColor Ambient;
	SColor Diffuse;
	SColor Emissive;
	SColor Specular;
	//! Specular exponent; 0 switches highlights off.
	f32 Shininess;
	//! Renderer-specific parameter (alpha reference, packed blend function, height scale).
	f32 Param1;
	//! Second renderer-specific parameter.
	f32 Param2;
	//! Point size and line width.
	f32 Thickness;
	//! Depth test.
	DepthFunction ZBuffer;
	//! AntiAliasMode bits.
	u8 AntiAliasing;
	//! ColorPlane bits.
	u8 ColorMask;
	//! Vertex colour use in lighting.
	ColorMaterialMode ColorMaterial;
	video::BlendOperation BlendOperation;
	//! 0 off; otherwise the offset amount.
	u8 PolygonOffsetFactor;
	video::PolygonOffsetDirection PolygonOffsetDirection;
	bool Wireframe;
	bool PointCloud;
	bool GouraudShading;
	bool Lighting;
	bool ZWriteEnable;
	bool BackfaceCulling;
	bool FrontfaceCulling;
	bool FogEnable;
	bool NormalizeNormals;
	bool UseMipMaps;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(SMaterial) == (QEL_64BIT ? 192 : 144), "SMaterial crosses the C interface");
static_assert(offsetof(SMaterial, Type) == (QEL_64BIT ? 128 : 80)
	&& offsetof(SMaterial, Ambient) == (QEL_64BIT ? 132 : 84)
	&& offsetof(SMaterial, Thickness) == (QEL_64BIT ? 160 : 112)
	&& offsetof(SMaterial, ZBuffer) == (QEL_64BIT ? 164 : 116)
	&& offsetof(SMaterial, ColorMaterial) == (QEL_64BIT ? 167 : 119)
	&& offsetof(SMaterial, BlendOperation) == (QEL_64BIT ? 168 : 120)
	&& offsetof(SMaterial, PolygonOffsetFactor) == (QEL_64BIT ? 172 : 124)
	&& offsetof(SMaterial, PolygonOffsetDirection) == (QEL_64BIT ? 176 : 128)
	&& offsetof(SMaterial, Wireframe) == (QEL_64BIT ? 180 : 132)
	&& offsetof(SMaterial, UseMipMaps) == (QEL_64BIT ? 189 : 141),
	"SMaterial field offsets");
#pragma GCC diagnostic pop

} // end namespace video
} // end namespace qel

#endif
