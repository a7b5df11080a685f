// The built-in material types of the OpenGL driver as plain fixed-function set-ups: one
// renderer class, configured per type with blending, alpha test and texture environment.
// addOpenGLMaterialRenderers is the one place the driver registers them, so dedicated
// renderer classes can take a type over without touching the driver.
#include "video/opengl/COpenGLDriver.h"

namespace qel
{
namespace video
{

namespace
{
enum class FixedKind : u8
{
	Solid,
	Lightmap,
	TransparentAdd,
	TransparentAlphaChannel,
	TransparentAlphaRef,
	TransparentVertexAlpha,
	OneTextureBlend
};

// Kind per built-in type, in MaterialType order. Types with effects of their own (sphere maps,
// reflections, normal and parallax maps) draw as their base kind for now.
const FixedKind BuiltInKinds[] = {FixedKind::Solid, FixedKind::Solid, FixedKind::Lightmap, FixedKind::Lightmap,
	FixedKind::Lightmap, FixedKind::Lightmap, FixedKind::Lightmap, FixedKind::Lightmap, FixedKind::Lightmap,
	FixedKind::Solid, FixedKind::Solid, FixedKind::Solid, FixedKind::TransparentAdd,
	FixedKind::TransparentAlphaChannel, FixedKind::TransparentAlphaRef, FixedKind::TransparentVertexAlpha,
	FixedKind::TransparentVertexAlpha, FixedKind::Solid, FixedKind::TransparentAdd, FixedKind::TransparentVertexAlpha,
	FixedKind::Solid, FixedKind::TransparentAdd, FixedKind::TransparentVertexAlpha, FixedKind::OneTextureBlend};
static_assert(sizeof(BuiltInKinds) / sizeof(BuiltInKinds[0]) == BuiltInMaterialTypeCount, "one kind per built-in type");

// GL blend factors by BlendFactor value.
const GLenum Factors[] = {GL_ZERO, GL_ONE, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
	GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE};
static_assert(sizeof(Factors) / sizeof(Factors[0]) == (u32)BlendFactor::SrcAlphaSaturate + 1, "one factor each");

class COpenGLFixedMaterialRenderer : public IMaterialRenderer
{
public:
	COpenGLFixedMaterialRenderer(COpenGLDriver* driver, FixedKind kind)
		: Driver(driver), Kind(kind)
	{
	}

	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
		IMaterialRendererServices* services) override
	{
		services->setBasicRenderStates(material, lastMaterial, reset);
		const bool combine = Driver->hasExtension(COpenGLExtensionHandler::ARB_texture_env_combine)
			|| Driver->hasExtension(COpenGLExtensionHandler::EXT_texture_env_combine) || Driver->Version >= 103;
		switch (Kind)
		{
		case FixedKind::Solid:
			glDisable(GL_BLEND);
			glDisable(GL_ALPHA_TEST);
			Driver->setTextureEnvironment(0, GL_MODULATE);
			break;
		case FixedKind::Lightmap:
		{
			glDisable(GL_BLEND);
			glDisable(GL_ALPHA_TEST);
			Driver->setTextureEnvironment(0, GL_MODULATE);
			const MaterialType type = material.Type;
			const bool add = type == MaterialType::LightmapAdd;
			const f32 scale = (type == MaterialType::LightmapM4 || type == MaterialType::LightmapLightingM4) ? 4.f
				: (type == MaterialType::LightmapM2 || type == MaterialType::LightmapLightingM2)             ? 2.f
																											  : 1.f;
			if (combine && Driver->MultiTextureExtension)
			{
				Driver->extActiveTexture(GL_TEXTURE1);
				glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
				glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, add ? GL_ADD : GL_MODULATE);
				glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PREVIOUS);
				glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_TEXTURE);
				glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
				glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PREVIOUS);
				glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_PREVIOUS);
				glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, scale);
				Driver->extActiveTexture(GL_TEXTURE0);
			}
			else
				Driver->setTextureEnvironment(1, add ? GL_ADD : GL_MODULATE);
			break;
		}
		case FixedKind::TransparentAdd:
			Driver->setTextureEnvironment(0, GL_MODULATE);
			glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
			glEnable(GL_BLEND);
			glDisable(GL_ALPHA_TEST);
			break;
		case FixedKind::TransparentAlphaChannel:
			Driver->setTextureEnvironment(0, GL_MODULATE);
			glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
			glEnable(GL_BLEND);
			glEnable(GL_ALPHA_TEST);
			glAlphaFunc(GL_GREATER, core::clamp(material.Param1, 0.f, 1.f));
			break;
		case FixedKind::TransparentAlphaRef:
			Driver->setTextureEnvironment(0, GL_MODULATE);
			glDisable(GL_BLEND);
			glEnable(GL_ALPHA_TEST);
			glAlphaFunc(GL_GREATER, 0.5f);
			break;
		case FixedKind::TransparentVertexAlpha:
			if (combine)
			{
				// colour from texture and vertex, alpha from the vertex alone
				glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
				glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
				glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
				glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
				glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
				glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PRIMARY_COLOR);
			}
			else
				Driver->setTextureEnvironment(0, GL_MODULATE);
			glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
			glEnable(GL_BLEND);
			glDisable(GL_ALPHA_TEST);
			break;
		case FixedKind::OneTextureBlend:
		{
			BlendFactor source, destination;
			ModulateFunc modulate;
			u32 alphaSource;
			unpackTextureBlendFunc(source, destination, modulate, alphaSource, material.Param1);
			const u32 s = (u32)source, d = (u32)destination;
			glBlendFunc(s <= 10 ? Factors[s] : GL_ONE, d <= 10 ? Factors[d] : GL_ZERO);
			glEnable(GL_BLEND);
			if (combine)
			{
				glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
				glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
				glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
				glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
				glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, (f32)(u32)modulate >= 1.f ? (f32)(u32)modulate : 1.f);
				glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
				glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA,
					(alphaSource & (u32)AlphaSource::Texture) ? GL_TEXTURE : GL_PRIMARY_COLOR);
				glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA,
					(alphaSource & (u32)AlphaSource::VertexColor) ? GL_PRIMARY_COLOR : GL_CONSTANT);
			}
			if (alphaSource & (u32)AlphaSource::Texture)
			{
				glEnable(GL_ALPHA_TEST);
				glAlphaFunc(GL_GREATER, 0.f);
			}
			else
				glDisable(GL_ALPHA_TEST);
			break;
		}
		}
	}

	void onUnsetMaterial() override
	{
		glDisable(GL_BLEND);
		glDisable(GL_ALPHA_TEST);
		glAlphaFunc(GL_GREATER, 0.f);
		glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
		glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 1.f);
		Driver->setTextureEnvironment(0, GL_MODULATE);
		if (Kind == FixedKind::Lightmap && Driver->MultiTextureExtension)
		{
			Driver->extActiveTexture(GL_TEXTURE1);
			glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 1.f);
			glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
			Driver->extActiveTexture(GL_TEXTURE0);
		}
	}

	bool isTransparent() const override
	{
		return Kind == FixedKind::TransparentAdd || Kind == FixedKind::TransparentAlphaChannel
			|| Kind == FixedKind::TransparentVertexAlpha || Kind == FixedKind::OneTextureBlend;
	}

private:
	COpenGLDriver* Driver;
	FixedKind Kind;
};
} // end namespace

void addOpenGLMaterialRenderers(COpenGLDriver* driver)
{
	for (FixedKind kind : BuiltInKinds)
	{
		IMaterialRenderer* renderer = new COpenGLFixedMaterialRenderer(driver, kind);
		driver->addMaterialRenderer(renderer, 0);
		renderer->drop();
	}
}

} // end namespace video
} // end namespace qel
