// The Tavrine driver: frames, render targets, 2D drawing and lights over the software pipeline.
#include "video/tavrine/CTavrineVideoDriver.h"
#include "video/tavrine/CSoftwareTexture2.h"
#include "video/tavrine/CTavrineBlit.h"
#include "video/tavrine/CTavrineBands.h"
#include "video/CImage.h"
#include "io/IAttributes.h"
#include "os/qelLog.h"

namespace qel
{
namespace video
{

namespace
{
// The three renderers the driver registers for the built-in material types.
class CSoftware2MaterialRenderer_SOLID : public IMaterialRenderer
{
};

// The override of isTransparent is the whole difference from the solid renderer. No pixels are
// drawn here, since the pipeline receives the material itself through setMaterial.
class CSoftware2MaterialRenderer_TRANSPARENT_ADD_COLOR : public IMaterialRenderer
{
public:
	bool isTransparent() const override
	{
		return true;
	}
};

class CSoftware2MaterialRenderer_UNSUPPORTED : public IMaterialRenderer
{
public:
	s32 getRenderCapability() const override
	{
		return 1;
	}
};

// Renderer kind per built-in type: 0 solid, 1 transparent, 2 unsupported.
const u8 BuiltInRendererKinds[] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 2, 0, 1, 1, 1, 1, 0, 0, 2, 1, 0, 1, 1, 1};
// The table holds one byte per entry, so sizeof equals the number of entries. Adding a built-in
// type without extending the table stops the build instead of shifting the renderers registered
// after it.
static_assert(sizeof(BuiltInRendererKinds) == BuiltInMaterialTypeCount, "one renderer per built-in type");

// Features the software renderer has.
const DriverFeature SupportedFeatures[] = {DriverFeature::RenderToTarget, DriverFeature::HardwareTransformAndLight,
	DriverFeature::MultiTexture, DriverFeature::BilinearFilter, DriverFeature::MipMap, DriverFeature::StencilBuffer,
	DriverFeature::TextureNonSquare};
} // end namespace

// Publishes the driver's limits as attributes, registers the material renderers, then points the
// pipeline at the back buffer with no lights and a default material. TavrineThreads is read back
// from the pipeline, so it shows the count in use.
CTavrineVideoDriver::CTavrineVideoDriver(const SQelvantaCreationParameters& params, io::IFileSystem* io,
	IImagePresenter* presenter)
	: CSoftwareDriverBase(io, params.windowSize, A8R8G8B8, presenter), RenderTargetTexture(0),
	  Pipeline(params.windowSize, params.depthBits != 0, params.stencilBuffer, tavrineDefaultThreads())
{
	DriverAttributes->setAttribute("TavrineThreads", (s32)Pipeline.getThreadCount());
	DriverAttributes->setAttribute("MaxTextures", 2);
	DriverAttributes->setAttribute("MaxIndices", 65536);
	DriverAttributes->setAttribute("MaxTextureSize", 1024);
	DriverAttributes->setAttribute("MaxLights", 8);
	DriverAttributes->setAttribute("MaxTextureLODBias", 16.f);
	DriverAttributes->setAttribute("Version", 47);
	for (f32& c : FogColor)
		c = 0.f;
	// Registration follows table order, so a renderer's position must match its material type. For
	// example, entry 3 holds 1, so the fourth renderer registered is the transparent one, and
	// entry 10 holds 2, which gives the unsupported one.
	for (u8 kind : BuiltInRendererKinds)
	{
		IMaterialRenderer* renderer = kind == 0 ? (IMaterialRenderer*)new CSoftware2MaterialRenderer_SOLID()
			: kind == 1 ? (IMaterialRenderer*)new CSoftware2MaterialRenderer_TRANSPARENT_ADD_COLOR()
						: (IMaterialRenderer*)new CSoftware2MaterialRenderer_UNSUPPORTED();
		addMaterialRenderer(renderer, 0);
		// Gives up the reference that came from new, so the registry alone decides how long the
		// renderer lives.
		renderer->drop();
	}
	setSurface(BackBuffer);
	Pipeline.clearLights();
	Pipeline.setMaterial(SMaterial(), AllowZWriteOnTransparent);
}

CTavrineVideoDriver::~CTavrineVideoDriver()
{
	// Pending draws end and the workers stop; textures bound by the shaders are released before
	// the registry deletes them.
	Pipeline.setThreadCount(1);
	Pipeline.setMaterial(SMaterial());
	// The pipeline lets go of the surface before the texture that may own it is dropped below.
	setSurface(0);
	if (RenderTargetTexture)
		RenderTargetTexture->drop();
}

// Returns true, after logging the message, for a texture of another driver and also for null.
// Callers for which null is legal or should stay silent test it first. The static_casts to
// CSoftwareTexture2 in this driver rely on this check.
bool CTavrineVideoDriver::foreign(const ITexture* texture, const c8* message)
{
	if (texture && texture->getDriverType() == DRIVER_TAVRINE)
		return false;
	os::log(message, LOG_ERROR);
	return true;
}

// Target changes go through here so that ViewPort, the driver's own copy, is refreshed together
// with the pipeline's surface.
void CTavrineVideoDriver::setSurface(IImage* surface)
{
	Pipeline.setRenderTargetSurface(surface);
	ViewPort = Pipeline.getViewPort();
}

// ---- frame ----

void CTavrineVideoDriver::setThreadCount(u32 threads)
{
	Pipeline.setThreadCount(threads);
	DriverAttributes->setAttribute("TavrineThreads", (s32)Pipeline.getThreadCount());
}

bool CTavrineVideoDriver::beginScene(bool backBuffer, bool zBuffer, SColor color, const SDriverWindowData& videoData,
	core::rect<s32>* sourceRect)
{
	// The attribute doubles as a setting: a value written between frames takes effect here. With 2
	// threads running and 4 written, setThreadCount(4) runs and stores the resulting count back.
	// Values below 1 are ignored.
	const s32 threads = DriverAttributes->getAttributeAsInt("TavrineThreads");
	if (threads >= 1 && (u32)threads != Pipeline.getThreadCount())
		setThreadCount((u32)threads);
	CNullDriver::beginScene(backBuffer, zBuffer, color, videoData, sourceRect);
	beginFrame(false, color, videoData, sourceRect);
	Pipeline.clearTarget(BackBuffer, backBuffer, color, zBuffer);
	Pipeline.resetTransformFlags();
	return true;
}

bool CTavrineVideoDriver::endScene()
{
	// Draws are queued in the pipeline, so they must be finished before the base class ends the
	// frame with the surface's contents.
	Pipeline.flush();
	return CSoftwareDriverBase::endScene();
}

IImage* CTavrineVideoDriver::createScreenShot(ColorFormat format, RenderTargetKind target)
{
	// Without the flush the copy could miss draws that are still pending.
	Pipeline.flush();
	return CSoftwareDriverBase::createScreenShot(format, target);
}

void CTavrineVideoDriver::onResize(const core::dimension2d<u32>& size)
{
	// Pending draws still refer to the old back buffer, so they must end before the base class
	// handles the new size.
	Pipeline.flush();
	CSoftwareDriverBase::onResize(size);
}

bool CTavrineVideoDriver::queryFeature(DriverFeature feature) const
{
	// The range test comes first because it guards the index into FeatureSwitches. A feature that
	// is switched off reports false even when it is listed as supported.
	if ((u32)feature >= DriverFeatureCount || !FeatureSwitches[(u32)feature])
		return false;
	for (DriverFeature supported : SupportedFeatures)
		if (supported == feature)
			return true;
	return false;
}

void CTavrineVideoDriver::setTransform(TransformState state, const core::matrix4& mat)
{
	if ((u32)state < TransformStateCount)
		Pipeline.setTransform((u32)state, mat);
}

const core::matrix4& CTavrineVideoDriver::getTransform(TransformState state) const
{
	// An out-of-range state yields NullTransform, so the returned reference is valid for any
	// argument. setTransform ignores such states.
	return (u32)state < TransformStateCount ? Pipeline.getTransform((u32)state) : NullTransform;
}

void CTavrineVideoDriver::setMaterial(const SMaterial& material)
{
	// AllowZWriteOnTransparent is read at this moment, so a later change to it reaches the
	// pipeline only with the next material set.
	Pipeline.setMaterial(material, AllowZWriteOnTransparent);
}

// ---- textures and render targets ----

ITexture* CTavrineVideoDriver::makeTexture(IImage* image, const io::path& name, void* mipmapData)
{
	// The two creation flags have opposite senses: mipmaps are requested when their flag is set,
	// power-of-two sizes when AllowNonPowerOf2 is not set. With both flags clear, only
	// PowerOfTwoSizes is passed.
	u32 flags = 0;
	if (getTextureCreationFlag(TextureCreationFlag::CreateMipMaps))
		flags |= CSoftwareTexture2::GenerateMipMaps;
	if (!getTextureCreationFlag(TextureCreationFlag::AllowNonPowerOf2))
		flags |= CSoftwareTexture2::PowerOfTwoSizes;
	CSoftwareTexture2* texture = new CSoftwareTexture2(image, name, flags, mipmapData);
	// Both places that create textures hand over the flush link, and a new creation path must do
	// the same.
	texture->setFlushLink(Pipeline.getFlushLink());
	return texture;
}

// The requested format is ignored and the target is always A8R8G8B8, starting out filled with
// zero. An unusable size returns null. The creation reference is dropped after addTexture, so the
// caller gets a borrowed pointer and must not drop it.
ITexture* CTavrineVideoDriver::addRenderTargetTexture(const core::dimension2d<u32>& size, const io::path& name,
	const ColorFormat)
{
	if (!isTextureSizeUsable(size))
		return 0;
	CImage image(A8R8G8B8, size);
	image.fill(0);
	CSoftwareTexture2* texture = new CSoftwareTexture2(&image, name, CSoftwareTexture2::IsRenderTarget);
	texture->setFlushLink(Pipeline.getFlushLink());
	addTexture(texture);
	texture->drop();
	return texture;
}

// A null texture selects the back buffer. A foreign texture returns false before anything changes,
// leaving the current target in place.
bool CTavrineVideoDriver::setRenderTarget(ITexture* texture, bool clearBackBuffer, bool clearZBuffer, SColor color)
{
	if (texture && foreign(texture, "Fatal Error: Tried to set a texture not owned by this driver."))
		return false;
	// The new texture is grabbed before the old one is dropped, so setting the current target
	// again cannot release its last reference in between.
	if (texture)
		texture->grab();
	if (RenderTargetTexture)
		RenderTargetTexture->drop();
	RenderTargetTexture = texture;
	setSurface(texture ? static_cast<CSoftwareTexture2*>(texture)->getTexture() : (IImage*)BackBuffer);
	Pipeline.clearTarget(Pipeline.getRenderTargetSurface(), clearBackBuffer, color, clearZBuffer);
	return true;
}

void CTavrineVideoDriver::setViewPort(const core::rect<s32>& area)
{
	Pipeline.setViewPort(area);
	// Copies the pipeline's value rather than area, so the driver's copy agrees with what drawing
	// really uses.
	ViewPort = Pipeline.getViewPort();
}

// ---- 3D drawing ----

void CTavrineVideoDriver::drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList,
	u32 primCount, E_VERTEX_TYPE vType, PrimitiveType pType, E_INDEX_TYPE iType)
{
	// A list over the limit is skipped entirely, before the base class or the pipeline sees it.
	if (!checkPrimitiveLimit(primCount))
		return;
	CNullDriver::drawVertexPrimitiveList(vertices, vertexCount, indexList, primCount, vType, pType, iType);
	// Any index type other than IndexType32 is treated as 16-bit.
	Pipeline.drawPrimitiveList(vertices, vertexCount, indexList, primCount, vType, pType,
		iType == IndexType32 ? TavrineIndex32 : TavrineIndex16);
}

void CTavrineVideoDriver::draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color)
{
	Pipeline.draw3DLine(start, end, color);
}

void CTavrineVideoDriver::drawStencilShadowVolume(const core::array<core::vector3df>& triangles, bool zfail, u32)
{
	Pipeline.drawStencilShadowVolume(triangles, zfail);
}

void CTavrineVideoDriver::drawStencilShadow(bool, SColor leftUpEdge, SColor, SColor, SColor)
{
	// One colour covers the whole shadow: the other three corner colours and the leading flag are
	// ignored.
	Pipeline.drawStencilShadow(leftUpEdge);
}

// ---- 2D drawing ----

void CTavrineVideoDriver::draw2DImageColor(const ITexture* texture, const core::vector2d<s32>& destPos,
	const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, SColor color, bool useAlphaChannelOfTexture)
{
	if (!texture || foreign(texture, "Fatal Error: Tried to copy from a surface not owned by this driver."))
		return;
	CImage* image = static_cast<const CSoftwareTexture2*>(texture)->getImage();
	IImage* surface = Pipeline.getRenderTargetSurface();
	// The copy below writes to the surface directly, bypassing the queue. Triangles submitted
	// earlier must land first, or they would be drawn over the image. The other direct 2D calls
	// flush for the same reason.
	Pipeline.flush();
	// The colour takes part only in the alpha path; the plain copy does not use it.
	if (useAlphaChannelOfTexture)
		image->copyToWithAlpha(surface, destPos, sourceRect, color, clipRect);
	else
		image->copyToEx(surface, destPos, sourceRect, clipRect);
}

void CTavrineVideoDriver::draw2DImageColors(const ITexture* texture, const core::rect<s32>& destRect,
	const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, const SColor* const colors,
	bool useAlphaChannelOfTexture)
{
	if (!texture || foreign(texture, "Fatal Error: Tried to copy from a surface not owned by this driver."))
		return;
	Pipeline.flush();
	// Only the first of the corner colours is used, for the whole image; a null array passes
	// SColor(0).
	tavrineStretchBlit(Pipeline.getRenderTargetSurface(), destRect, clipRect,
		static_cast<const CSoftwareTexture2*>(texture)->getImage(), sourceRect, useAlphaChannelOfTexture,
		colors ? colors[0] : SColor(0));
}

void CTavrineVideoDriver::draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip)
{
	// Clipping works on a copy because pos is const. For example, (10,10)-(50,50) against
	// (40,0)-(100,30) leaves (40,10)-(50,30). An invalid result returns before the flush, so it
	// costs no wait.
	core::rect<s32> r = pos;
	if (clip)
		r.clipAgainst(*clip);
	if (!r.isValid())
		return;
	Pipeline.flush();
	tavrineFillRectangle(Pipeline.getRenderTargetSurface(), r, color);
}

void CTavrineVideoDriver::draw2DRectangleGradient(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorRightUp,
	SColor colorLeftDown, SColor colorRightDown, const core::rect<s32>* clip)
{
	core::rect<s32> r = pos;
	if (clip)
		r.clipAgainst(*clip);
	// The corners are passed going round the rectangle, so right-down comes before left-down,
	// unlike in this method's parameters. The pipeline draws this itself, so no flush is needed
	// here.
	if (r.isValid())
		Pipeline.draw2DRectangleGradient(r, colorLeftUp, colorRightUp, colorRightDown, colorLeftDown);
}

void CTavrineVideoDriver::draw2DLine(const core::vector2d<s32>& start, const core::vector2d<s32>& end, SColor color)
{
	Pipeline.flush();
	tavrineDrawLine(BackBuffer, start, end, color);
}

void CTavrineVideoDriver::drawPixel(u32 x, u32 y, const SColor& color)
{
	Pipeline.flush();
	BackBuffer->setPixel(x, y, color, true);
}

// ---- state ----

void CTavrineVideoDriver::setFog(SColor color, FogType fogType, f32 start, f32 end, f32 density, bool pixelFog,
	bool rangeFog)
{
	CNullDriver::setFog(color, fogType, start, end, density, pixelFog, rangeFog);
	// Keeps the colour as floats in the order alpha, red, green, blue; a full alpha of 255 becomes
	// 1.0 in FogColor[0].
	const SColorf c(color);
	FogColor[0] = c.a;
	FogColor[1] = c.r;
	FogColor[2] = c.g;
	FogColor[3] = c.b;
}

ColorFormat CTavrineVideoDriver::getColorFormat() const
{
	return A8R8G8B8;
}

const core::dimension2d<u32>& CTavrineVideoDriver::getCurrentRenderTargetSize() const
{
	return Pipeline.getRenderTargetSize();
}

void CTavrineVideoDriver::deleteAllDynamicLights()
{
	// Lights are held by both the base class and the pipeline, so both are cleared together to
	// stay in step.
	CNullDriver::deleteAllDynamicLights();
	Pipeline.clearLights();
}

s32 CTavrineVideoDriver::addDynamicLight(const SLight& light)
{
	CNullDriver::addDynamicLight(light);
	// The index returned is the pipeline's, which is the one turnLightOn passes back to it; the
	// base class's result is discarded.
	return Pipeline.addLight(light);
}

u32 CTavrineVideoDriver::getMaximalDynamicLightAmount() const
{
	// Must stay equal to the MaxLights attribute set in the constructor.
	return 8;
}

void CTavrineVideoDriver::turnLightOn(s32 lightIndex, bool turnOn)
{
	Pipeline.turnLightOn(lightIndex, turnOn);
}

const wchar_t* CTavrineVideoDriver::getName() const
{
	return L"Tavrine's Video 0.47 beautiful";
}

u32 CTavrineVideoDriver::getMaximalPrimitiveCount() const
{
	return 0xFFFFFFFF;
}

bool CTavrineVideoDriver::backBufferIsRenderTarget() const
{
	// Compares pointers, so it only answers correctly while BackBuffer is still the buffer the
	// pipeline was given.
	return Pipeline.getRenderTargetSurface() == BackBuffer;
}

void CTavrineVideoDriver::backBufferReplaced(bool wasTarget)
{
	// If the old back buffer was the target, the pipeline must be moved to the new one. A render
	// target texture stays selected.
	if (wasTarget)
		setSurface(BackBuffer);
	ViewPort = Pipeline.getViewPort();
}

EDriverType CTavrineVideoDriver::getDriverType() const
{
	return DRIVER_TAVRINE;
}

void CTavrineVideoDriver::clearZBuffer()
{
	Pipeline.clearDepth();
}

core::stringc CTavrineVideoDriver::getVendorInfo()
{
	return "Qelvanta software rasteriser";
}

void CTavrineVideoDriver::setAmbientLight(const SColorf& color)
{
	Pipeline.setAmbientLight(color);
}

core::dimension2du CTavrineVideoDriver::getMaxTextureSize() const
{
	return core::dimension2du(0, 0);
}

} // end namespace video
} // end namespace qel
