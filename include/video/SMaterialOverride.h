// A material whose selected properties replace those of every material the scene draws.
#ifndef QEL_VIDEO_S_MATERIAL_OVERRIDE_H_INCLUDED
#define QEL_VIDEO_S_MATERIAL_OVERRIDE_H_INCLUDED

#include "video/SMaterial.h"

namespace qel
{
namespace video
{

//! Override record of a driver: the properties named by Flags are copied from Material.
struct SMaterialOverride
{
	SMaterialOverride()
		: Flags(0), Passes(0), Enabled(false)
	{
	}

	//! Copies the flagged properties into material when enabled; filter and wrap bits touch
	//! texture layer 0 only.
	void apply(SMaterial& material) const
	{
		if (!Enabled)
			return;
		for (u32 bit = 0; bit < 32; ++bit)
		{
			const u32 f = 1u << bit;
			if (!(Flags & f))
				continue;
			switch ((MaterialFlag)f)
			{
			case MaterialFlag::Wireframe: material.Wireframe = Material.Wireframe; break;
			case MaterialFlag::PointCloud: material.PointCloud = Material.PointCloud; break;
			case MaterialFlag::GouraudShading: material.GouraudShading = Material.GouraudShading; break;
			case MaterialFlag::Lighting: material.Lighting = Material.Lighting; break;
			case MaterialFlag::ZBuffer: material.ZBuffer = Material.ZBuffer; break;
			case MaterialFlag::ZWriteEnable: material.ZWriteEnable = Material.ZWriteEnable; break;
			case MaterialFlag::BackfaceCulling: material.BackfaceCulling = Material.BackfaceCulling; break;
			case MaterialFlag::FrontfaceCulling: material.FrontfaceCulling = Material.FrontfaceCulling; break;
			case MaterialFlag::BilinearFilter:
				material.Layers[0].BilinearFilter = Material.Layers[0].BilinearFilter;
				break;
			case MaterialFlag::TrilinearFilter:
				material.Layers[0].TrilinearFilter = Material.Layers[0].TrilinearFilter;
				break;
			case MaterialFlag::AnisotropicFilter:
				material.Layers[0].AnisotropicFilter = Material.Layers[0].AnisotropicFilter;
				break;
			case MaterialFlag::FogEnable: material.FogEnable = Material.FogEnable; break;
			case MaterialFlag::NormalizeNormals: material.NormalizeNormals = Material.NormalizeNormals; break;
			case MaterialFlag::TextureWrap:
				material.Layers[0].TextureWrapU = Material.Layers[0].TextureWrapU;
				material.Layers[0].TextureWrapV = Material.Layers[0].TextureWrapV;
				break;
			case MaterialFlag::AntiAliasing: material.AntiAliasing = Material.AntiAliasing; break;
			case MaterialFlag::ColorMask: material.ColorMask = Material.ColorMask; break;
			case MaterialFlag::ColorMaterial: material.ColorMaterial = Material.ColorMaterial; break;
			case MaterialFlag::UseMipMaps: material.UseMipMaps = Material.UseMipMaps; break;
			case MaterialFlag::BlendOperation: material.BlendOperation = Material.BlendOperation; break;
			case MaterialFlag::PolygonOffset:
				material.PolygonOffsetDirection = Material.PolygonOffsetDirection;
				material.PolygonOffsetFactor = Material.PolygonOffsetFactor;
				break;
			}
		}
	}

	//! Source of the overridden properties.
	SMaterial Material;
	//! MaterialFlag bits to override.
	u32 Flags;
	//! Render passes in which the scene manager applies the override.
	u16 Passes;
	//! Nothing is overridden while false.
	bool Enabled;
};

static_assert(sizeof(SMaterialOverride) == (QEL_64BIT ? 200 : 152), "SMaterialOverride crosses the C interface");

} // end namespace video
} // end namespace qel

#endif
