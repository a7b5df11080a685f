// The fixed-function renderers of the built-in material types and their registration in
// material-type order. Each renderer sets its texture combiners, blending, alpha test and
// texture-coordinate generation when its type becomes current (or on a full reset); only the
// alpha-channel type (its reference value) and the one-texture blend (its packed parameter)
// look at the material every time.
#include "video/opengl/COpenGLDriver.h"
#include "video/opengl/COpenGLMaterialRenderers.h"

namespace qel
{
namespace video
{

namespace
{
// GL blend factors by BlendFactor value.
const GLenum Factors[] = {GL_ZERO, GL_ONE, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
	GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE};
static_assert(sizeof(Factors) / sizeof(Factors[0]) == (u32)BlendFactor::SrcAlphaSaturate + 1, "one factor each");

GLenum blendFactor(BlendFactor factor)
{
	return (u32)factor < sizeof(Factors) / sizeof(Factors[0]) ? Factors[(u32)factor] : GL_ZERO;
}

bool usesAlpha(BlendFactor factor)
{
	return (u32)factor >= (u32)BlendFactor::SrcAlpha && (u32)factor <= (u32)BlendFactor::SrcAlphaSaturate;
}

void envi(GLenum name, GLint value)
{
	glTexEnvi(GL_TEXTURE_ENV, name, value);
}

//! The combiner of the selected unit: RGB by function of two sources, alpha left alone.
void combineRGB(GLint function, GLint source0, GLint source1)
{
	envi(GL_TEXTURE_ENV_MODE, GL_COMBINE);
	envi(GL_COMBINE_RGB, function);
	envi(GL_SOURCE0_RGB, source0);
	envi(GL_SOURCE1_RGB, source1);
}

void sphereMapGeneration(bool on)
{
	if (on)
	{
		glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
		glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
		glEnable(GL_TEXTURE_GEN_S);
		glEnable(GL_TEXTURE_GEN_T);
	}
	else
	{
		glDisable(GL_TEXTURE_GEN_S);
		glDisable(GL_TEXTURE_GEN_T);
	}
}

//! The fixed renderers' common start: stages from firstFreeStage up are unbound, the basic
//! states applied; true when the renderer's own state is to be set.
class COpenGLFixedRenderer : public COpenGLMaterialRenderer
{
public:
	COpenGLFixedRenderer(COpenGLDriver* driver, u32 firstFreeStage, bool transparent = false)
		: COpenGLMaterialRenderer(driver), FirstFreeStage(firstFreeStage), Transparent(transparent)
	{
	}

	bool isTransparent() const override
	{
		return Transparent;
	}

protected:
	bool begin(const SMaterial& material, const SMaterial& lastMaterial, bool reset)
	{
		Driver->disableTextures(FirstFreeStage);
		Driver->setBasicRenderStates(material, lastMaterial, reset);
		return reset || material.Type != lastMaterial.Type;
	}

	//! Selects unit 1 when there is one; false (nothing selected) otherwise.
	bool stage1() const
	{
		if (!Driver->MultiTextureExtension)
			return false;
		Driver->extActiveTexture(GL_TEXTURE1);
		return true;
	}

	void stage0() const
	{
		Driver->extActiveTexture(GL_TEXTURE0);
	}

	u32 FirstFreeStage;
	bool Transparent;
};

class COpenGLMaterialRenderer_SOLID : public COpenGLFixedRenderer
{
public:
	explicit COpenGLMaterialRenderer_SOLID(COpenGLDriver* driver) : COpenGLFixedRenderer(driver, 1) {}

	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
		IMaterialRendererServices*) override
	{
		if (begin(material, lastMaterial, reset))
			envi(GL_TEXTURE_ENV_MODE, GL_MODULATE);
	}
};

//! The second texture blended over the first by the vertex colour's alpha.
class COpenGLMaterialRenderer_SOLID_2_LAYER : public COpenGLFixedRenderer
{
public:
	explicit COpenGLMaterialRenderer_SOLID_2_LAYER(COpenGLDriver* driver) : COpenGLFixedRenderer(driver, 2) {}

	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
		IMaterialRendererServices*) override
	{
		if (!begin(material, lastMaterial, reset) || !stage1())
			return;
		envi(GL_TEXTURE_ENV_MODE, GL_COMBINE);
		envi(GL_COMBINE_ALPHA, GL_REPLACE);
		envi(GL_SOURCE0_ALPHA, GL_PRIMARY_COLOR);
		envi(GL_COMBINE_RGB, GL_INTERPOLATE);
		envi(GL_SOURCE0_RGB, GL_TEXTURE);
		envi(GL_SOURCE1_RGB, GL_PREVIOUS);
		envi(GL_SOURCE2_RGB, GL_PRIMARY_COLOR);
		envi(GL_OPERAND2_RGB, GL_SRC_ALPHA);
		stage0();
	}

	void onUnsetMaterial() override
	{
		if (!stage1())
			return;
		envi(GL_TEXTURE_ENV_MODE, GL_MODULATE);
		envi(GL_OPERAND2_RGB, GL_SRC_COLOR);
		envi(GL_SOURCE0_ALPHA, GL_TEXTURE);
		stage0();
	}
};

//! Types 2 to 8: the light map on stage 1, modulated (scaled 1, 2 or 4) or added.
class COpenGLMaterialRenderer_LIGHTMAP : public COpenGLFixedRenderer
{
public:
	explicit COpenGLMaterialRenderer_LIGHTMAP(COpenGLDriver* driver) : COpenGLFixedRenderer(driver, 2) {}

	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
		IMaterialRendererServices*) override
	{
		if (!begin(material, lastMaterial, reset))
			return;
		const MaterialType type = material.Type;
		const bool lighting = type == MaterialType::LightmapLighting || type == MaterialType::LightmapLightingM2
			|| type == MaterialType::LightmapLightingM4;
		envi(GL_TEXTURE_ENV_MODE, lighting ? GL_MODULATE : GL_REPLACE);
		if (!stage1())
			return;
		combineRGB(type == MaterialType::LightmapAdd ? GL_ADD : GL_MODULATE, GL_TEXTURE, GL_PREVIOUS);
		envi(GL_COMBINE_ALPHA, GL_MODULATE);
		envi(GL_SOURCE0_ALPHA, GL_TEXTURE);
		envi(GL_SOURCE1_ALPHA, GL_PREVIOUS);
		const f32 scale = (type == MaterialType::LightmapM4 || type == MaterialType::LightmapLightingM4) ? 4.f
			: (type == MaterialType::LightmapM2 || type == MaterialType::LightmapLightingM2)             ? 2.f
																										  : 1.f;
		glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, scale);
		stage0();
	}

	void onUnsetMaterial() override
	{
		if (stage1())
		{
			glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 1.f);
			envi(GL_TEXTURE_ENV_MODE, GL_MODULATE);
			stage0();
		}
		envi(GL_TEXTURE_ENV_MODE, GL_MODULATE);
	}
};

//! The detail texture on stage 1 added signed (grey 0.5 leaves the base as it is).
class COpenGLMaterialRenderer_DETAIL_MAP : public COpenGLFixedRenderer
{
public:
	explicit COpenGLMaterialRenderer_DETAIL_MAP(COpenGLDriver* driver) : COpenGLFixedRenderer(driver, 2) {}

	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
		IMaterialRendererServices*) override
	{
		if (!begin(material, lastMaterial, reset) || !stage1())
			return;
		combineRGB(GL_ADD_SIGNED, GL_TEXTURE, GL_PREVIOUS);
		stage0();
	}

	void onUnsetMaterial() override
	{
		if (!stage1())
			return;
		envi(GL_TEXTURE_ENV_MODE, GL_MODULATE);
		stage0();
	}
};

//! Texture 0 looked up by sphere-map generation. The generated t runs bottom-up, so the
//! texture transform is flipped vertically.
class COpenGLMaterialRenderer_SPHERE_MAP : public COpenGLFixedRenderer
{
public:
	explicit COpenGLMaterialRenderer_SPHERE_MAP(COpenGLDriver* driver) : COpenGLFixedRenderer(driver, 1) {}

	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
		IMaterialRendererServices*) override
	{
		Unflipped = material.getTextureMatrix(0);
		Flipped = Unflipped;
		Flipped[5] = -Flipped[5];
		Driver->setTransform(TransformState::Texture0, Flipped);
		if (begin(material, lastMaterial, reset))
			sphereMapGeneration(true);
	}

	bool onRender(IMaterialRendererServices*, E_VERTEX_TYPE) override
	{
		// setting the same material again restores its own texture transform without a new
		// onSetMaterial
		if (Unflipped != Flipped && Driver->getTransform(TransformState::Texture0) == Unflipped)
			Driver->setTransform(TransformState::Texture0, Flipped);
		return true;
	}

	void onUnsetMaterial() override
	{
		sphereMapGeneration(false);
	}

private:
	core::matrix4 Unflipped, Flipped;
};

//! The second texture as a sphere-mapped reflection multiplied over the first.
class COpenGLMaterialRenderer_REFLECTION_2_LAYER : public COpenGLFixedRenderer
{
public:
	explicit COpenGLMaterialRenderer_REFLECTION_2_LAYER(COpenGLDriver* driver) : COpenGLFixedRenderer(driver, 2) {}

	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
		IMaterialRendererServices*) override
	{
		if (!begin(material, lastMaterial, reset))
			return;
		const bool multi = stage1();
		if (multi)
			combineRGB(GL_MODULATE, GL_TEXTURE, GL_PREVIOUS);
		sphereMapGeneration(true);
		if (multi)
			stage0();
	}

	void onUnsetMaterial() override
	{
		const bool multi = stage1();
		if (multi)
			envi(GL_TEXTURE_ENV_MODE, GL_MODULATE);
		sphereMapGeneration(false);
		if (multi)
			stage0();
	}
};

class COpenGLMaterialRenderer_TRANSPARENT_ADD_COLOR : public COpenGLFixedRenderer
{
public:
	explicit COpenGLMaterialRenderer_TRANSPARENT_ADD_COLOR(COpenGLDriver* driver) : COpenGLFixedRenderer(driver, 1, true)
	{
	}

	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
		IMaterialRendererServices*) override
	{
		if (!begin(material, lastMaterial, reset))
			return;
		glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
		envi(GL_TEXTURE_ENV_MODE, GL_MODULATE);
		glEnable(GL_BLEND);
	}

	void onUnsetMaterial() override
	{
		glDisable(GL_BLEND);
	}
};

//! Blended by the texture's alpha; texels at or below Param1 are dropped.
class COpenGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL : public COpenGLFixedRenderer
{
public:
	explicit COpenGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL(COpenGLDriver* driver)
		: COpenGLFixedRenderer(driver, 1, true)
	{
	}

	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
		IMaterialRendererServices*) override
	{
		if (!begin(material, lastMaterial, reset) && material.Param1 == lastMaterial.Param1)
			return;
		combineRGB(GL_MODULATE, GL_TEXTURE, GL_PREVIOUS);
		envi(GL_COMBINE_ALPHA, GL_REPLACE);
		envi(GL_SOURCE0_ALPHA, GL_TEXTURE);
		glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
		glEnable(GL_BLEND);
		glEnable(GL_ALPHA_TEST);
		glAlphaFunc(GL_GREATER, material.Param1);
	}

	void onUnsetMaterial() override
	{
		envi(GL_TEXTURE_ENV_MODE, GL_MODULATE);
		envi(GL_COMBINE_ALPHA, GL_MODULATE);
		glDisable(GL_ALPHA_TEST);
		glDisable(GL_BLEND);
	}
};

//! Texels with alpha at or below one half are dropped; the rest are drawn opaque.
class COpenGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF : public COpenGLFixedRenderer
{
public:
	explicit COpenGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF(COpenGLDriver* driver)
		: COpenGLFixedRenderer(driver, 1)
	{
	}

	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
		IMaterialRendererServices*) override
	{
		if (!begin(material, lastMaterial, reset))
			return;
		glEnable(GL_ALPHA_TEST);
		glAlphaFunc(GL_GREATER, 0.5f);
		envi(GL_TEXTURE_ENV_MODE, GL_MODULATE);
	}

	void onUnsetMaterial() override
	{
		glDisable(GL_ALPHA_TEST);
	}
};

//! Colour from texture times vertex colour, blended by the vertex colour's alpha alone.
class COpenGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA : public COpenGLFixedRenderer
{
public:
	explicit COpenGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA(COpenGLDriver* driver)
		: COpenGLFixedRenderer(driver, 1, true)
	{
	}

	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
		IMaterialRendererServices*) override
	{
		if (!begin(material, lastMaterial, reset))
			return;
		envi(GL_TEXTURE_ENV_MODE, GL_COMBINE);
		envi(GL_COMBINE_ALPHA, GL_REPLACE);
		envi(GL_SOURCE0_ALPHA, GL_PRIMARY_COLOR);
		envi(GL_COMBINE_RGB, GL_MODULATE);
		envi(GL_SOURCE0_RGB, GL_TEXTURE);
		envi(GL_SOURCE1_RGB, GL_PREVIOUS);
		glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
		glEnable(GL_BLEND);
	}

	void onUnsetMaterial() override
	{
		envi(GL_TEXTURE_ENV_MODE, GL_MODULATE);
		envi(GL_COMBINE_ALPHA, GL_MODULATE);
		envi(GL_SOURCE0_ALPHA, GL_TEXTURE);
		glDisable(GL_BLEND);
	}
};

//! The reflection of type 11 blended by the vertex colour's alpha.
class COpenGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER : public COpenGLFixedRenderer
{
public:
	explicit COpenGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER(COpenGLDriver* driver)
		: COpenGLFixedRenderer(driver, 2, true)
	{
	}

	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
		IMaterialRendererServices*) override
	{
		if (!begin(material, lastMaterial, reset))
			return;
		combine();
		const bool multi = stage1();
		if (multi)
			combine();
		sphereMapGeneration(true);
		if (multi)
			stage0();
		glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
		glEnable(GL_BLEND);
	}

	void onUnsetMaterial() override
	{
		const bool multi = stage1();
		if (multi)
			envi(GL_TEXTURE_ENV_MODE, GL_MODULATE);
		sphereMapGeneration(false);
		if (multi)
			stage0();
		// stage 0 is left combining otherwise, which the types without a mode of their own
		// (detail, sphere and reflection maps) would inherit
		envi(GL_TEXTURE_ENV_MODE, GL_MODULATE);
		glDisable(GL_BLEND);
	}

private:
	static void combine()
	{
		combineRGB(GL_MODULATE, GL_TEXTURE, GL_PREVIOUS);
		envi(GL_COMBINE_ALPHA, GL_REPLACE);
		envi(GL_SOURCE0_ALPHA, GL_PREVIOUS);
	}
};

//! Blend factors, colour scale and alpha source packed into Param1, read every time.
class COpenGLMaterialRenderer_ONETEXTURE_BLEND : public COpenGLFixedRenderer
{
public:
	explicit COpenGLMaterialRenderer_ONETEXTURE_BLEND(COpenGLDriver* driver) : COpenGLFixedRenderer(driver, 1, true) {}

	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
		IMaterialRendererServices*) override
	{
		begin(material, lastMaterial, reset);
		BlendFactor source, destination;
		ModulateFunc modulate;
		u32 alphaSource;
		unpackTextureBlendFunc(source, destination, modulate, alphaSource, material.Param1);
		combineRGB(GL_MODULATE, GL_TEXTURE, GL_PREVIOUS);
		// OpenGL takes only the scales 1, 2 and 4
		const u32 scale = (u32)modulate;
		glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, scale == 2 || scale == 4 ? (f32)scale : 1.f);
		glBlendFunc(blendFactor(source), blendFactor(destination));
		glEnable(GL_ALPHA_TEST);
		glAlphaFunc(GL_GREATER, 0.f);
		glEnable(GL_BLEND);
		if (usesAlpha(source) || usesAlpha(destination))
		{
			if (alphaSource == (u32)AlphaSource::VertexColor)
			{
				envi(GL_COMBINE_ALPHA, GL_REPLACE);
				envi(GL_SOURCE0_ALPHA, GL_PRIMARY_COLOR);
			}
			else if (alphaSource == (u32)AlphaSource::Texture)
			{
				envi(GL_COMBINE_ALPHA, GL_REPLACE);
				envi(GL_SOURCE0_ALPHA, GL_TEXTURE);
			}
			else
			{
				envi(GL_COMBINE_ALPHA, GL_MODULATE);
				envi(GL_SOURCE0_ALPHA, GL_PRIMARY_COLOR);
				envi(GL_SOURCE1_ALPHA, GL_TEXTURE);
			}
		}
	}

	void onUnsetMaterial() override
	{
		envi(GL_TEXTURE_ENV_MODE, GL_MODULATE);
		envi(GL_COMBINE_ALPHA, GL_MODULATE);
		envi(GL_SOURCE0_ALPHA, GL_TEXTURE);
		envi(GL_SOURCE1_ALPHA, GL_PREVIOUS);
		glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 1.f);
		envi(GL_SOURCE1_RGB, GL_PREVIOUS);
		glDisable(GL_BLEND);
		glDisable(GL_ALPHA_TEST);
	}
};

void registerRenderer(COpenGLDriver* driver, IMaterialRenderer* renderer)
{
	driver->addMaterialRenderer(renderer, 0);
	renderer->drop();
}

void addNormalMapAndParallaxRenderers(COpenGLDriver* driver, bool parallax)
{
	// built on "solid", "trans_add" and "trans_vertex_alpha"; each registers itself
	const MaterialType bases[] = {MaterialType::Solid, MaterialType::TransparentAddColor,
		MaterialType::TransparentVertexAlpha};
	for (MaterialType base : bases)
	{
		s32 type = -1;
		IMaterialRenderer* baseRenderer = driver->getMaterialRenderer((u32)base);
		COpenGLMaterialRenderer* renderer = parallax
			? (COpenGLMaterialRenderer*)new COpenGLParallaxMapRenderer(driver, type, baseRenderer)
			: (COpenGLMaterialRenderer*)new COpenGLNormalMapRenderer(driver, type, baseRenderer);
		renderer->drop();
	}
}
} // end namespace

void addOpenGLMaterialRenderers(COpenGLDriver* driver)
{
	registerRenderer(driver, new COpenGLMaterialRenderer_SOLID(driver));
	registerRenderer(driver, new COpenGLMaterialRenderer_SOLID_2_LAYER(driver));
	// one light-map renderer serves the seven light-map types
	IMaterialRenderer* lightmap = new COpenGLMaterialRenderer_LIGHTMAP(driver);
	for (u32 i = 0; i < 7; ++i)
		driver->addMaterialRenderer(lightmap, 0);
	lightmap->drop();
	registerRenderer(driver, new COpenGLMaterialRenderer_DETAIL_MAP(driver));
	registerRenderer(driver, new COpenGLMaterialRenderer_SPHERE_MAP(driver));
	registerRenderer(driver, new COpenGLMaterialRenderer_REFLECTION_2_LAYER(driver));
	registerRenderer(driver, new COpenGLMaterialRenderer_TRANSPARENT_ADD_COLOR(driver));
	registerRenderer(driver, new COpenGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL(driver));
	registerRenderer(driver, new COpenGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF(driver));
	registerRenderer(driver, new COpenGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA(driver));
	registerRenderer(driver, new COpenGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER(driver));
	addNormalMapAndParallaxRenderers(driver, false);
	addNormalMapAndParallaxRenderers(driver, true);
	registerRenderer(driver, new COpenGLMaterialRenderer_ONETEXTURE_BLEND(driver));
}

} // end namespace video
} // end namespace qel
