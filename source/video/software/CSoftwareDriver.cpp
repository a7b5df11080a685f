// The simple software driver: frames, render targets, renderer selection, the transform and
// whole-triangle rejection in front of the triangle renderers, and 2D drawing.
#include "video/software/CSoftwareDriver.h"
#include "video/software/CSoftwareTexture.h"
#include "video/tavrine/CTavrineBlit.h"
#include "video/CFormatConverter.h"
#include "video/CImage.h"
#include "io/IAttributes.h"
#include "os/qelLog.h"

#include <cmath>

namespace qel
{
namespace video
{

namespace
{
// The renderer registered for each built-in material type: it only tells the scene which
// materials are transparent (drawn after the solid ones, back to front).
class CSoftwareMaterialRenderer : public IMaterialRenderer
{
public:
	explicit CSoftwareMaterialRenderer(bool transparent)
		: Transparent(transparent)
	{
	}
	bool isTransparent() const override
	{
		return Transparent;
	}

private:
	bool Transparent;
};

// Most vertices one batch of projected triangles holds (indices stay 16-bit).
constexpr u32 BatchVertexLimit = 0xFFFE;

// Truncates v toward zero into [-limit, limit]; NaN gives 0.
inline s32 truncated(f32 v, f32 limit)
{
	// NaN is the one value unequal to itself. It is caught here because it would pass both limit
	// comparisons below, and converting it to an integer is undefined.
	if (!(v == v))
		return 0;
	// The limits apply before the cast, since converting an out-of-range float is undefined too.
	// With limit 32767, 40000 gives 32767 and -2.7 gives -2.
	return (s32)(v < -limit ? -limit : v > limit ? limit : v);
}

// True when a clip-space point lies inside the far, near, left, right and bottom planes (the top
// plane is not tested). A point with a coordinate that is not a number is outside.
inline bool insideViewVolume(const f32* c)
{
	const f32 w = c[3];
	// An infinite w would make the tolerance infinite as well, and the comparisons below could
	// then pass for a meaningless point.
	if (!std::isfinite(w))
		return false;
	// The margin grows with w, so rounding does not reject points lying on a plane: w = 99 allows
	// 0.0001.
	const f32 tolerance = 1e-6f * (1.f + std::fabs(w));
	// Depth runs from 0 to w here, not from -w to w. A point behind the eye fails as well: with w
	// = -1, z would have to be below about -1 and above about 0 at once.
	return c[2] <= w + tolerance && c[2] >= -tolerance && c[0] >= -w - tolerance && c[0] <= w + tolerance
		&& c[1] >= -w - tolerance;
}
} // end namespace

CSoftwareDriver::CSoftwareDriver(const core::dimension2du& windowSize, bool, io::IFileSystem* io,
	IImagePresenter* presenter)
	: CSoftwareDriverBase(io, windowSize, A1R5G5B5, presenter), RenderTargetTexture(0), RenderTargetSurface(0), RenderTargetSize(0, 0),
	  ViewPortSize(0, 0), CurrentTriangleRenderer(0), DepthBuffer(new CZBuffer(windowSize)), CurrentTexture(0)
{
	DriverAttributes->setAttribute("MaxTextures", 1);
	DriverAttributes->setAttribute("MaxIndices", 65536);
	DriverAttributes->setAttribute("MaxTextureSize", 1024);
	DriverAttributes->setAttribute("Version", 1);
	for (u32 type = 0; type < BuiltInMaterialTypeCount; ++type)
	{
		IMaterialRenderer* renderer = new CSoftwareMaterialRenderer(isTransparentMaterialType((MaterialType)type));
		addMaterialRenderer(renderer, 0);
		renderer->drop();
	}
	// The array is filled in ETriangleRenderer order because selectRenderer indexes it by that
	// enum. The depth buffer must exist by now, as the variants that use depth take a reference to
	// it.
	for (u32 k = 0; k < TriangleRendererCount; ++k)
		TriangleRenderers[k] = createTriangleRenderer((ETriangleRenderer)k, DepthBuffer);
	// The surface comes before the renderer: selectRenderer hands over RenderTargetSurface and
	// ViewPort, which setSurface sets. No renderer is current yet, so the setViewPort call inside
	// setSurface skips its hand-over.
	setSurface(BackBuffer);
	selectRenderer();
}

CSoftwareDriver::~CSoftwareDriver()
{
	for (ITriangleRenderer* renderer : TriangleRenderers)
		renderer->drop();
	if (CurrentTexture)
		CurrentTexture->drop();
	if (RenderTargetTexture)
		RenderTargetTexture->drop();
	// No null test is needed: the constructor put a surface here through setSurface, which
	// replaces it but does not clear it.
	RenderTargetSurface->drop();
	DepthBuffer->drop();
}

// ---- frame ----

bool CSoftwareDriver::beginScene(bool backBuffer, bool zBuffer, SColor color, const SDriverWindowData& videoData,
	core::rect<s32>* sourceRect)
{
	CNullDriver::beginScene(backBuffer, zBuffer, color, videoData, sourceRect);
	beginFrame(backBuffer, color, videoData, sourceRect);
	// Clearing writes 0, the farthest depth. Cells hold a value that grows towards the eye, and a
	// pixel passes when its own is larger.
	if (zBuffer)
		DepthBuffer->clear();
	return true;
}

bool CSoftwareDriver::queryFeature(DriverFeature feature) const
{
	// The range test must come first, as it guards the index into FeatureSwitches.
	if ((u32)feature >= DriverFeatureCount || !FeatureSwitches[(u32)feature])
		return false;
	return feature == DriverFeature::RenderToTarget || feature == DriverFeature::TextureNonSquare;
}

void CSoftwareDriver::setTransform(TransformState state, const core::matrix4& mat)
{
	// A state out of range is ignored. No combined matrix is cached: drawClippedTriangleList
	// multiplies the stored ones on each call, so a change takes effect with the next draw.
	if ((u32)state < TransformStateCount)
		Transformation[(u32)state] = mat;
}

const core::matrix4& CSoftwareDriver::getTransform(TransformState state) const
{
	return (u32)state < TransformStateCount ? Transformation[(u32)state] : NullTransform;
}

// ---- material, texture and renderer selection ----

void CSoftwareDriver::setMaterial(const SMaterial& material)
{
	Material = material;
	// Overrides go into the driver's own copy, so the caller's material stays as it was.
	OverrideMaterial.apply(Material);
	setTexture(Material.getTexture(0));
	setTransform(TransformState::Texture0, Material.getTextureMatrix(0));
	// setTexture has already selected a renderer if it succeeded. This call matters when it
	// refused a foreign texture: the earlier texture stays bound, but the new material's flags
	// must still reach the renderer.
	selectRenderer();
}

bool CSoftwareDriver::setTexture(ITexture* texture)
{
	if (texture && texture->getDriverType() != DRIVER_SOFTWARE)
	{
		os::log("Fatal Error: Tried to set a texture not owned by this driver.", LOG_ERROR);
		return false;
	}
	CSoftwareTexture* t = static_cast<CSoftwareTexture*>(texture);
	// The new texture is grabbed before the old one is dropped. When both are the same object and
	// this is its last reference, the reverse order would destroy it.
	if (t)
		t->grab();
	if (CurrentTexture)
		CurrentTexture->drop();
	CurrentTexture = t;
	selectRenderer();
	return true;
}

void CSoftwareDriver::selectRenderer()
{
	// Wireframe and flat shading are decided before transparency and depth, so those two matter
	// just for filled, textured, Gouraud triangles. There the three transparent types win over the
	// depth flags and pick the additive variant, which tests depth without writing it. The
	// untextured variants test and write depth whatever the material says.
	const bool w = Material.Wireframe, g = Material.GouraudShading;
	ETriangleRenderer kind;
	if (!CurrentTexture)
		kind = g ? (w ? TriangleRendererGouraudWire : TriangleRendererGouraud)
				 : (w ? TriangleRendererFlatWire : TriangleRendererFlat);
	else if (!g)
		kind = w ? TriangleRendererTextureFlatWire : TriangleRendererTextureFlat;
	else if (w)
		kind = TriangleRendererTextureGouraudWire;
	else if (Material.Type == MaterialType::TransparentAddColor || Material.Type == MaterialType::TransparentAlphaChannel
		|| Material.Type == MaterialType::TransparentVertexAlpha)
		kind = TriangleRendererTextureGouraudAdd;
	else if (Material.ZBuffer != DepthFunction::Off || Material.ZWriteEnable)
		kind = TriangleRendererTextureGouraud;
	else
		kind = TriangleRendererTextureGouraudNoZ;

	ITriangleRenderer* next = TriangleRenderers[kind];
	if (CurrentTriangleRenderer && CurrentTriangleRenderer != next)
	{
		// The renderer left behind lets go of its texture and surface.
		CurrentTriangleRenderer->setTexture(0);
		CurrentTriangleRenderer->setRenderTarget(0, core::recti());
	}
	CurrentTriangleRenderer = next;
	next->setBackfaceCulling(Material.BackfaceCulling);
	// The renderers get the power-of-two image, not the source-sized one, because they wrap
	// coordinates with a mask of size minus one.
	next->setTexture(CurrentTexture ? CurrentTexture->getTexture() : 0);
	next->setRenderTarget(RenderTargetSurface, ViewPort);
}

// ---- textures and render targets ----

ITexture* CSoftwareDriver::makeTexture(IImage* image, const io::path& name, void*)
{
	return new CSoftwareTexture(image, name);
}

ITexture* CSoftwareDriver::addRenderTargetTexture(const core::dimension2d<u32>& size, const io::path& name,
	const ColorFormat)
{
	if (!isTextureSizeUsable(size))
		return 0;
	// The format asked for is ignored: the triangle renderers refuse to draw on a surface that is
	// not A1R5G5B5.
	CImage image(A1R5G5B5, size);
	image.fill(0);
	ITexture* texture = new CSoftwareTexture(&image, name, true);
	addTexture(texture);
	texture->drop();
	return texture;
}

bool CSoftwareDriver::setRenderTarget(ITexture* texture, bool clearBackBuffer, bool clearZBuffer, SColor color)
{
	if (texture && texture->getDriverType() != DRIVER_SOFTWARE)
	{
		os::log("Fatal Error: Tried to set a texture not owned by this driver.", LOG_ERROR);
		return false;
	}
	CSoftwareTexture* target = static_cast<CSoftwareTexture*>(texture);
	if (target)
		target->grab();
	if (RenderTargetTexture)
	{
		// What was rendered reaches the image the renderers sample.
		RenderTargetTexture->updateTexture();
		RenderTargetTexture->drop();
	}
	RenderTargetTexture = target;
	// Rendering goes to the texture's own-sized image, the one 2D drawing and lock see.
	setSurface(target ? (IImage*)target->getImage() : (IImage*)BackBuffer);
	// Both clears follow setSurface, which resizes the depth buffer and switches
	// RenderTargetSurface; earlier they would hit the previous target.
	if (clearZBuffer)
		DepthBuffer->clear();
	if (clearBackBuffer)
		RenderTargetSurface->fill(color);
	return true;
}

void CSoftwareDriver::setSurface(IImage* surface)
{
	surface->grab();
	if (RenderTargetSurface)
		RenderTargetSurface->drop();
	RenderTargetSurface = surface;
	RenderTargetSize = surface->getDimension();
	// The renderers refuse to draw when depth buffer and surface differ in size. A new size gives
	// zeroed cells, but an equal size keeps the old depths, so a caller that switches targets may
	// need to ask for a clear.
	DepthBuffer->setSize(RenderTargetSize);
	setViewPort(core::recti(0, 0, (s32)RenderTargetSize.Width, (s32)RenderTargetSize.Height));
}

void CSoftwareDriver::setViewPort(const core::rect<s32>& area)
{
	core::recti viewPort = area;
	viewPort.clipAgainst(core::recti(0, 0, (s32)RenderTargetSize.Width, (s32)RenderTargetSize.Height));
	ViewPort = viewPort;
	ViewPortSize.set((u32)viewPort.getWidth(), (u32)viewPort.getHeight());
	const s32 w = (s32)ViewPortSize.Width, h = (s32)ViewPortSize.Height;
	// This is the screen position of the view's centre. For an odd height of 5 it lies at row 3;
	// the projection scales by 5 / 2 = 2, so y = -1 lands on 5, the bottom edge.
	Render2DTranslation.set(viewPort.UpperLeftCorner.X + w / 2, viewPort.UpperLeftCorner.Y + h - h / 2);
	// A renderer keeps its own copy of the view port, so the current one must be told. The others
	// receive it when selectRenderer picks them.
	if (CurrentTriangleRenderer)
		CurrentTriangleRenderer->setRenderTarget(RenderTargetSurface, ViewPort);
}

// ---- 3D drawing ----

void CSoftwareDriver::drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList,
	u32 primCount, E_VERTEX_TYPE vType, PrimitiveType pType, E_INDEX_TYPE iType)
{
	if (iType == IndexType32)
	{
		os::log("Software driver can not render 32bit buffers", LOG_ERROR);
		return;
	}
	const u32 stride = getVertexPitchFromType(vType);
	if (!vertices || !indexList || !primCount || !stride)
		return;
	const u16* indices = (const u16*)indexList;
	switch (pType)
	{
	case PrimitiveType::LineStrip:
		for (u32 k = 0; k + 1 < primCount; ++k)
			drawIndexedLine(vertices, vertexCount, stride, indices[k], indices[k + 1]);
		break;
	case PrimitiveType::LineLoop:
		for (u32 k = 0; k + 2 < primCount; ++k)
			drawIndexedLine(vertices, vertexCount, stride, indices[k], indices[k + 1]);
		drawIndexedLine(vertices, vertexCount, stride, indices[primCount - 1], indices[0]);
		break;
	case PrimitiveType::Lines:
		for (u32 k = 0; k < primCount; ++k)
			drawIndexedLine(vertices, vertexCount, stride, indices[2 * (size_t)k], indices[2 * (size_t)k + 1]);
		break;
	case PrimitiveType::TriangleFan:
	{
		if (!checkPrimitiveLimit(primCount))
			return;
		core::array<u16> list;
		list.reallocate(primCount * 3);
		// Triangle i joins the first index with i + 1 and i + 2, so the caller must supply
		// primCount + 2 indices: three triangles read five, as 0 1 2, 0 2 3 and 0 3 4.
		for (u32 i = 0; i < primCount; ++i)
		{
			list.pushBack(indices[0]);
			list.pushBack(indices[i + 1]);
			list.pushBack(indices[i + 2]);
		}
		drawClippedTriangleList(vertices, vertexCount, list.pointer(), primCount, vType);
		break;
	}
	case PrimitiveType::Triangles:
		drawClippedTriangleList(vertices, vertexCount, indices, primCount, vType);
		break;
	default:
		break;
	}
}

void CSoftwareDriver::drawIndexedLine(const void* vertices, u32 vertexCount, u32 stride, u16 from, u16 to)
{
	if (from >= vertexCount || to >= vertexCount)
		return;
	// Vertices are stepped by the stride of their real type but read as S3DVertex, which relies on
	// longer types beginning with the same fields.
	const S3DVertex& a = *(const S3DVertex*)((const u8*)vertices + (size_t)from * stride);
	const S3DVertex& b = *(const S3DVertex*)((const u8*)vertices + (size_t)to * stride);
	draw3DLine(a.Pos, b.Pos, a.Color);
}

void CSoftwareDriver::draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color)
{
	// The line becomes a thin band across the plane through the origin and both ends.
	core::vector3df d = start.crossProduct(end);
	// The squared cross product equals both squared lengths times the squared sine of the angle,
	// so this catches angles up to about a millionth of a radian at any scale, and an end at the
	// origin.
	if (d.getLengthSQ() <= 1e-12f * start.getLengthSQ() * end.getLengthSQ())
	{
		// Ends in line with the origin span no such plane: the band faces the eye instead (which
		// is what the plane through the origin does when the eye is there).
		core::matrix4 viewToObject;
		if ((Transformation[(u32)TransformState::View] * Transformation[(u32)TransformState::World])
				.getInverse(viewToObject))
		{
			// View times world takes object space to eye space, where the eye is the origin; the
			// inverse's translation is therefore the eye in object space.
			const core::vector3df eye = viewToObject.getTranslation();
			d = (start - eye).crossProduct(end - eye);
		}
	}
	d.normalize();
	d *= 0.3f * Material.Thickness;
	const S3DVertex v[4] = {S3DVertex(start, core::vector3df(), color, core::vector2df()),
		S3DVertex(end, core::vector3df(), color, core::vector2df()),
		S3DVertex(start + d, core::vector3df(), color, core::vector2df()),
		S3DVertex(end + d, core::vector3df(), color, core::vector2df())};
	// Both triangles appear in both windings, so backface culling cannot remove the line from
	// either side.
	const u16 indices[12] = {0, 1, 2, 0, 2, 1, 0, 1, 3, 0, 3, 1};
	drawClippedTriangleList(v, 4, indices, 4, EVT_STANDARD);
}

void CSoftwareDriver::drawClippedTriangleList(const void* vertices, u32 vertexCount, const u16* indexList,
	u32 triangleCount, E_VERTEX_TYPE vType)
{
	const u32 stride = getVertexPitchFromType(vType);
	if (!RenderTargetSurface || !DepthBuffer || !triangleCount || !stride || !checkPrimitiveLimit(triangleCount))
		return;

	const core::matrix4 current = Transformation[(u32)TransformState::Projection]
		* Transformation[(u32)TransformState::View] * Transformation[(u32)TransformState::World];
	const f32 halfWidth = (f32)(ViewPortSize.Width / 2), halfHeight = (f32)(ViewPortSize.Height / 2);
	// The sampled image's size is used, not the source's. The source was stretched to fill it, so
	// coordinate 1 still means the far edge.
	const core::dimension2du textureSize =
		CurrentTexture ? CurrentTexture->getTexture()->getDimension() : core::dimension2du(0, 0);
	const f32 textureWidth = (f32)textureSize.Width, textureHeight = (f32)textureSize.Height;
	// Positions and texel coordinates are limited so that later sums and shifts stay in 32 bits.
	const f32 positionLimit = (f32)(1 << 30), texelLimit = (f32)(1 << 22);

	TransformedPoints.setUsed(0);
	u32 kept = 0;
	for (u32 t = 0; t < triangleCount; ++t)
	{
		const u16* triangle = indexList + (size_t)t * 3;
		const S3DVertex* corner[3];
		f32 clip[3][4];
		bool inside = true;
		for (u32 i = 0; i < 3 && inside; ++i)
		{
			if (triangle[i] >= vertexCount)
			{
				inside = false;
				break;
			}
			corner[i] = (const S3DVertex*)((const u8*)vertices + (size_t)triangle[i] * stride);
			current.transformVect(clip[i], corner[i]->Pos);
			inside = insideViewVolume(clip[i]);
		}
		if (!inside)
			continue;
		// Three vertices per triangle make the largest batch 21844 triangles, or 65532 vertices;
		// one more would pass the limit.
		if (TransformedPoints.size() + 3 > BatchVertexLimit)
			flushTransformedPoints();
		for (u32 i = 0; i < 3; ++i)
		{
			const f32* c = clip[i];
			const f32 g = c[3] == 0.f ? 1.f : 1.f / c[3];
			S2DVertex p;
			p.X = Render2DTranslation.X + truncated(halfWidth * c[0] * g, positionLimit);
			p.Y = Render2DTranslation.Y - truncated(c[1] * g * halfHeight, positionLimit);
			p.Color = A8R8G8B8toA1R5G5B5(corner[i]->Color.color);
			// Depth is 1 / w scaled to 15 bits: w = 1 gives 32767, w = 2 gives 16383, and closer
			// points stay at 32767. Unlike w, it varies linearly across the screen, so the
			// renderers can step it per pixel.
			p.Z = (s16)truncated(32767.f * g, 32767.f);
			// The result carries 8 fraction bits, zero here because truncation comes first: 0.5 on
			// a 128-texel width gives 64 * 256 = 16384. The limit of 2^22 times 256 is 2^30, which
			// still fits.
			p.U = truncated(textureWidth * corner[i]->TCoords.X, texelLimit) * 256;
			p.V = truncated(textureHeight * corner[i]->TCoords.Y, texelLimit) * 256;
			TransformedPoints.pushBack(p);
		}
		++kept;
	}
	// The count covers triangles that passed the view test, not those submitted.
	countPrimitives(vertexCount, kept, IndexType16);
	flushTransformedPoints();
}

void CSoftwareDriver::flushTransformedPoints()
{
	const u32 count = TransformedPoints.size();
	if (!count)
		return;
	// Corners are not shared between triangles, so the index list is simply 0, 1, 2 and so on. It
	// grows to the largest batch seen and is reused; the batch limit keeps the 16-bit cast exact.
	while (SequentialIndices.size() < count)
		SequentialIndices.pushBack((u16)SequentialIndices.size());
	CurrentTriangleRenderer->drawIndexedTriangleList(TransformedPoints.pointer(), count,
		SequentialIndices.pointer(), count / 3);
	TransformedPoints.setUsed(0);
}

// ---- 2D drawing ----

void CSoftwareDriver::draw2DImageColor(const ITexture* texture, const core::vector2d<s32>& destPos,
	const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, SColor color, bool useAlphaChannelOfTexture)
{
	if (!texture)
		return;
	if (texture->getDriverType() != DRIVER_SOFTWARE)
	{
		os::log("Fatal Error: Tried to copy from a surface not owned by this driver.", LOG_ERROR);
		return;
	}
	// The driver type check above is what makes this cast valid. 2D copies read the source-sized
	// image, so sourceRect is in source pixels.
	CImage* image = static_cast<const CSoftwareTexture*>(texture)->getImage();
	if (useAlphaChannelOfTexture)
		image->copyToWithAlpha(RenderTargetSurface, destPos, sourceRect, color, clipRect);
	else
		image->copyToEx(RenderTargetSurface, destPos, sourceRect, clipRect);
}

void CSoftwareDriver::draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip)
{
	core::recti r = pos;
	if (clip)
		r.clipAgainst(*clip);
	// A rectangle clipped away entirely is no longer valid and draws nothing.
	if (r.isValid())
		tavrineFillRectangle(RenderTargetSurface, r, color);
}

void CSoftwareDriver::draw2DRectangleGradient(const core::rect<s32>& pos, SColor colorLeftUp, SColor, SColor, SColor,
	const core::rect<s32>* clip)
{
	draw2DRectangle(colorLeftUp, pos, clip);
}

void CSoftwareDriver::draw2DLine(const core::vector2d<s32>& start, const core::vector2d<s32>& end, SColor color)
{
	tavrineDrawLine(RenderTargetSurface, start, end, color);
}

void CSoftwareDriver::drawPixel(u32 x, u32 y, const SColor& color)
{
	BackBuffer->setPixel(x, y, color, true);
}

// ---- state ----

ColorFormat CSoftwareDriver::getColorFormat() const
{
	return BackBuffer->getColorFormat();
}

const core::dimension2d<u32>& CSoftwareDriver::getCurrentRenderTargetSize() const
{
	return RenderTargetSize;
}

const wchar_t* CSoftwareDriver::getName() const
{
	return L"Qelvanta Software Driver 1.0";
}

u32 CSoftwareDriver::getMaximalPrimitiveCount() const
{
	return 0x800000;
}

bool CSoftwareDriver::backBufferIsRenderTarget() const
{
	return RenderTargetSurface == BackBuffer;
}

void CSoftwareDriver::backBufferReplaced(bool wasTarget)
{
	// RenderTargetSurface still holds a reference to the old back buffer here. setSurface moves it
	// to the new one and resets the depth size and view port; a texture target just has its view
	// port applied again.
	if (wasTarget)
		setSurface(BackBuffer);
	else
		setViewPort(ViewPort);
}

EDriverType CSoftwareDriver::getDriverType() const
{
	return DRIVER_SOFTWARE;
}

void CSoftwareDriver::clearZBuffer()
{
	DepthBuffer->clear();
}

} // end namespace video
} // end namespace qel
