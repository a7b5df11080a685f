// The pipeline of the software renderer, apart from the driver interface: transformation
// states, per-vertex lighting and texture-coordinate generation in a 16-slot vertex cache,
// trivial rejection, culling, mip selection, clipping against the view volume, projection, and
// the shader chosen by the current material. The Tavrine driver forwards to one of these.
#ifndef QEL_VIDEO_C_TAVRINE_RENDERER_H_INCLUDED
#define QEL_VIDEO_C_TAVRINE_RENDERER_H_INCLUDED

#include "core/matrix4.h"
#include "core/qelArray.h"
#include "video/SMaterial.h"
#include "video/SLight.h"
#include "video/S3DVertex.h"
#include "video/EPrimitiveTypes.h"
#include "video/tavrine/ITavrineShader.h"
#include "video/tavrine/CTavrineBands.h"

#include <memory>

namespace qel
{
namespace video
{
class IImage;

//! Transformation states: the seven public ones, then those the pipeline derives.
enum ETavrineTransform : u32
{
	TavrineView = 0,
	TavrineWorld = 1,
	TavrineProjection = 2,
	TavrineTexture0 = 3,
	TavrineViewProjection = 7,
	TavrineCurrent = 8,
	TavrineClipScale = 9,
	TavrineViewInverse = 10,
	TavrineWorldInverse = 11,
	TavrineTransformCount = 12
};

//! Bits of a transformation flag.
enum ETavrineTransformFlag : u32
{
	TavrineIdentity = 1,
	//! Texture coordinates generated from the view (the two kinds of reflection mapping).
	TavrineGenerateView = 2,
	TavrineGenerateSphere = 4
};

//! Bits of the transform-and-light flags.
enum ETavrineTLFlag : u32
{
	TavrineTLEyePosition = 2,
	TavrineTLSpecular = 4,
	TavrineTLFog = 8,
	TavrineTLNormalize = 16,
	TavrineTLTextureTransform = 0x20
};

//! How a primitive list gives its vertex positions.
enum ETavrineIndexKind
{
	TavrineIndex16,
	TavrineIndex32,
	//! Position i is vertex i.
	TavrineIndexNone
};

//! Rows of the vertex-format table.
enum ETavrineVertexFormat
{
	TavrineFormatStandard = 0,
	TavrineFormat2Coords = 1,
	TavrineFormatTangents = 2,
	TavrineFormatStandardGenerated = 3,
	TavrineFormatPosition = 4
};

//! A dynamic light as the pipeline uses it.
struct STavrineShaderLight
{
	bool On;
	LightType Type;
	f32 RadiusSquared;
	f32 LinearAttenuation;
	f32 ConstantAttenuation;
	f32 QuadraticAttenuation;
	//! World position, w = 1; the negated direction for a directional light.
	f32 Position[4];
	SColorf Ambient;
	SColorf Diffuse;
	SColorf Specular;
};

class CTavrineRenderer
{
public:
	//! A pipeline over surfaces of size, with the buffers asked for, rasterising on threads
	//! threads (1: on the calling thread, as each draw is made).
	CTavrineRenderer(const core::dimension2du& size, bool depthBuffer, bool stencilBuffer, u32 threads = 1);
	~CTavrineRenderer();

	// ---- threads ----
	//! Draws what is pending, then rasterises on threads workers from now on (1: none, every
	//! draw is made at once on the calling thread).
	void setThreadCount(u32 threads);
	u32 getThreadCount() const { return Bands ? Bands->threadCount() : 1; }
	//! Finishes every recorded draw; the target, depth and stencil hold their pixels after it.
	void flush();
	//! What textures use to finish pending draws before their pixels change.
	const std::shared_ptr<STavrineFlushLink>& getFlushLink() const { return FlushLink; }

	// ---- target ----
	//! Draws into surface (one reference kept); the view port becomes the whole surface and the
	//! buffers follow its size.
	void setRenderTargetSurface(IImage* surface);
	IImage* getRenderTargetSurface() const { return Surface; }
	//! Size of the render-target surface.
	const core::dimension2du& getRenderTargetSize() const { return TargetSize; }
	//! View port = area cut to the surface.
	void setViewPort(const core::recti& area);
	const core::recti& getViewPort() const { return ViewPort; }
	IDepthBuffer* getDepthBuffer() const { return DepthBuffer; }
	IStencilBuffer* getStencilBuffer() const { return StencilBuffer; }
	//! Clears the depth buffer if there is one.
	void clearDepth();
	//! Fills image with color (when color is set) and clears the depth buffer (when depth is
	//! set), after the draws made so far; on the workers when image is the target.
	void clearTarget(IImage* image, bool color, SColor value, bool depth);

	// ---- transformation states ----
	//! Marks every matrix as not known to be the identity (start of a frame).
	void resetTransformFlags();
	void setTransform(u32 state, const core::matrix4& matrix);
	const core::matrix4& getTransform(u32 state) const { return Transformation[state < TavrineTransformCount ? state : 0]; }
	u32 getTransformFlag(u32 state) const { return TransformationFlag[state < TavrineTransformCount ? state : 0]; }

	// ---- material and lights ----
	//! Makes material current and chooses its shader.
	void setMaterial(const SMaterial& material, bool allowZWriteOnTransparent = false);
	const SMaterial& getMaterial() const { return Material; }
	//! Slot of the current shader (0 when none draws).
	u32 getShaderSlot() const { return CurrentSlot; }
	//! The shader of a slot, or null.
	ITavrineShader* getShader(u32 slot) const { return slot < TavrineShaderSlotCount ? Shaders[slot] : 0; }
	u32 getTLFlags() const { return TLFlags; }
	void clearLights();
	//! Adds a light; answers its index.
	s32 addLight(const SLight& light);
	void turnLightOn(s32 index, bool on);
	void setAmbientLight(const SColorf& color);

	// ---- drawing ----
	//! Draws triangles, strips, fans, quads and quad strips; other kinds draw nothing.
	void drawPrimitiveList(const void* vertices, u32 vertexCount, const void* indices, u32 primitiveCount,
		E_VERTEX_TYPE vertexType, PrimitiveType primitiveType, ETavrineIndexKind indexKind);
	//! A line through the current matrix.
	void draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color);
	//! Two stencil passes over a triangle list of positions; zfail counts the faces behind the
	//! scene (capped volumes, the camera may be inside), otherwise those in front of it.
	void drawStencilShadowVolume(const core::array<core::vector3df>& triangles, bool zfail = true);
	//! Blends color over every pixel whose stencil count is above 1, then clears the stencil.
	void drawStencilShadow(SColor color);
	//! A rectangle in pixels with corner colours, blended by their alpha.
	void draw2DRectangleGradient(const core::recti& rect, SColor leftUp, SColor rightUp, SColor rightDown,
		SColor leftDown);

private:
	struct SCacheSlot
	{
		u32 Index;
		//! Clip-space record, then its screen record.
		STavrineVertex V[2];
	};

	void selectShader();
	void buildClipScale();
	void transformVertex(const u8* source, STavrineVertex* out) const;
	void lightVertex(const f32* eyePos, const f32* normal, SColor sourceColor, f32* outColor) const;
	void project(STavrineVertex& v) const;
	//! Fills the cache for the positions from FillStart on.
	void refillCache();
	//! The cache slot of the filled position p, or null when its index is invalid.
	const SCacheSlot* fetch(u32 p);
	u32 indexAt(u32 p) const;
	//! Cull test, mip choice and drawing of one screen triangle or clipped polygon.
	void drawPolygon(STavrineVertex* clip, STavrineVertex* screen, u32 count);
	//! Clips the polygon in ClipBuffers[0]; answers the count and where the result is.
	u32 clipPolygon(u32 count, u32 insideAll, STavrineVertex*& result);

	IImage* Surface;
	core::dimension2du TargetSize;
	core::recti ViewPort;
	IDepthBuffer* DepthBuffer;
	IStencilBuffer* StencilBuffer;
	ITavrineShader* Shaders[TavrineShaderSlotCount];
	ITavrineShader* CurrentShader;
	u32 CurrentSlot;

	core::matrix4 Transformation[TavrineTransformCount];
	u32 TransformationFlag[TavrineTransformCount];
	SMaterial Material;
	f32 MaterialColors[4][3];
	u32 TLFlags;
	f32 CameraPosition[4];
	core::array<STavrineShaderLight> Lights;
	f32 GlobalAmbient[3];
	f32 ClipScale[4];

	// Vertex cache state of the current draw.
	SCacheSlot Cache[16];
	const u8* Source;
	u32 SourceCount;
	u32 Stride;
	u32 FormatRow;
	const void* Indices;
	ETavrineIndexKind IndexKind;
	u32 PositionCount;
	//! Positions one refill covers at most.
	static constexpr u32 FillPositions = 64;
	//! The filled positions [FillStart, FillEnd) and the slot of each.
	u32 FillStart;
	u32 FillEnd;
	u8 PositionSlot[FillPositions];
	//! Slot of a fan's first vertex.
	u8 FanSlot;
	bool Fan;
	//! Texture and level bound to each stage in this draw (skips rebinding the same level).
	CSoftwareTexture2* BoundTexture[2];
	s32 BoundLod[2];

	STavrineVertex ClipBuffers[2][24];

	std::unique_ptr<CTavrineBands> Bands;
	std::shared_ptr<STavrineFlushLink> FlushLink;
};

} // end namespace video
} // end namespace qel

#endif
