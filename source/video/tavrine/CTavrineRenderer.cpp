// The software renderer's pipeline: vertex cache, transform and lighting, clipping, projection,
// culling and mip selection in front of the shaders.
#include "video/tavrine/CTavrineRenderer.h"
#include "video/tavrine/CSoftwareTexture2.h"
#include "video/CBlit.h"
#include "video/IImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qel
{
namespace video
{

namespace
{
// Vertex-format rows: format bits, source stride, texture sets.
struct SVertexFormat
{
	u32 Flags;
	u32 Stride;
	u32 TextureSets;
};

// FormatRow indexes this table, so the rows must stay in the order of the format constants. The
// fourth row has the stride of the first but two texture sets: transformVertex fills its second
// pair from the first or generates it. The last row is a bare position of 12 bytes, for which no
// normal, colour or texture coordinate may be read.
const SVertexFormat VertexFormats[] = {
	{0x110000, 36, 1}, {0x120000, 44, 2}, {0x1120000, 60, 2}, {0x120000, 36, 2}, {0, 12, 0}};
// Catches a missing or extra row, but not rows in the wrong order.
static_assert(sizeof(VertexFormats) / sizeof(VertexFormats[0]) == TavrineFormatPosition + 1, "one row per format");

// Order in which the constructor creates the shaders.
const u32 ShaderCreationOrder[] = {2, 18, 19, 6, 12, 13, 14, 15, 17, 16, 7, 8, 9, 10, 11, 20, 21, 22, 23, 24, 25};

// A bit is set when the vertex is inside that plane, so a vertex inside the whole volume has all
// six. With x = 2 and w = 1 the right bit is missing. Comparisons with NaN are false, so a NaN
// coordinate counts as outside.
inline u32 clipMask(f32 x, f32 y, f32 z, f32 w)
{
	return (z <= w ? TavrineClipFar : 0u) | (z >= -w ? TavrineClipNear : 0u) | (x <= w ? TavrineClipRight : 0u)
		| (x >= -w ? TavrineClipLeft : 0u) | (y <= w ? TavrineClipTop : 0u) | (y >= -w ? TavrineClipBottom : 0u);
}

// Planes in clipping order with the mask bit each one tests: near, far, left, right, bottom, top.
struct SClipPlane
{
	// A position is inside when its dot product with the plane is at most 0. For the near plane
	// that is -z - w <= 0, the same test as z >= -w in clipMask.
	f32 X, Y, Z, W;
	u32 Bit;
};
const SClipPlane ClipPlanes[6] = {{0, 0, -1, -1, TavrineClipNear}, {0, 0, 1, -1, TavrineClipFar},
	{1, 0, 0, -1, TavrineClipRight}, {-1, 0, 0, -1, TavrineClipLeft}, {0, 1, 0, -1, TavrineClipTop},
	{0, -1, 0, -1, TavrineClipBottom}};

// Needs clip-space vertices: after project the W attribute holds 1/w and the result would be
// meaningless.
inline f32 planeDot(const STavrineVertex& v, const SClipPlane& p)
{
	return v.X * p.X + v.Y * p.Y + v.Z * p.Z + v.A[TavrineW] * p.W;
}

inline void lerpVertex(STavrineVertex& out, const STavrineVertex& q, const STavrineVertex& r, f32 t)
{
	// Only the format bits survive, because the clip bits of q do not describe the new point.
	// Plain linear interpolation is right here since the attributes have not been divided by w
	// yet; t = 0 gives q and t = 1 gives r.
	out.Flags = q.Flags & TavrineFormatMask;
	out.X = q.X + (r.X - q.X) * t;
	out.Y = q.Y + (r.Y - q.Y) * t;
	out.Z = q.Z + (r.Z - q.Z) * t;
	for (u32 i = 0; i < TavrineAttributeCount; ++i)
		out.A[i] = q.A[i] + (r.A[i] - q.A[i]) * t;
}

inline f32 triangleArea(f32 ax, f32 ay, f32 bx, f32 by, f32 cx, f32 cy)
{
	// Twice the signed area. (0,0), (4,0), (0,4) gives 4 * 4 - 0 = 16 for a triangle of area 8.
	// With screen rows growing downwards, positive means clockwise as seen, and drawPolygon culls
	// by this sign.
	return (cy - ay) * (bx - ax) - (cx - ax) * (by - ay);
}

// Twice the screen area above which a mip-mapped triangle chooses its level per block of
// pixels (that of a triangle half of 32 x 32 pixels, times two).
const f32 LargeTriangleArea = 1024.f;

// floor(log2(|x|)) from the float's exponent bits.
inline s32 log2Floor(f32 x)
{
	u32 bits;
	std::memcpy(&bits, &x, sizeof(bits));
	// The mask drops the sign bit, so negative areas work too. 8.0 has exponent bits 130 and gives
	// 3; 0.3 gives -2. Zero gives -127 and infinity 128, so the caller has to clamp.
	return (s32)((bits >> 23) & 0xFF) - 127;
}

inline void normalize3(f32* v)
{
	const f32 len = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
	// A zero vector stays zero instead of being divided by its length.
	if (len > 0.f)
	{
		const f32 inv = 1.f / std::sqrt(len);
		v[0] *= inv;
		v[1] *= inv;
		v[2] *= inv;
	}
}

// Wrap mode of a generated or transformed coordinate.
inline f32 wrapCoordinate(f32 x, TextureClamp mode)
{
	const u32 m = (u32)mode;
	// Modes 1 to 3 clamp, mode 4 mirrors, modes from 5 on clamp and then mirror, and mode 0
	// returns the coordinate as it is. Mirroring turns 0.75 into 0.25 and leaves 0.25 alone.
	if (m >= 1 && m <= 3)
		return core::clamp(x, 0.f, 1.f);
	if (m >= 5)
		x = core::clamp(x, 0.f, 1.f);
	if (m >= 4 && x - std::floor(x) > 0.5f)
		x = 1.f - x;
	return x;
}
} // end namespace

// ---------------------------------------------------------------------------------------------
// Construction and target
// ---------------------------------------------------------------------------------------------

CTavrineRenderer::CTavrineRenderer(const core::dimension2du& size, bool depthBuffer, bool stencilBuffer, u32 threads)
	: Surface(0), TargetSize(size), ViewPort(0, 0, (s32)size.Width, (s32)size.Height), DepthBuffer(0),
	  StencilBuffer(0), CurrentShader(0), CurrentSlot(0), TLFlags(0), Source(0), SourceCount(0), Stride(0),
	  FormatRow(0), Indices(0), IndexKind(TavrineIndexNone), PositionCount(0), FillStart(0), FillEnd(0), FanSlot(0), Fan(false)
{
	// The buffers must exist before the shaders, which receive their pointers at creation.
	// setRenderTargetSurface later resizes these same objects rather than replacing them, so the
	// pointers stay good.
	if (depthBuffer)
		DepthBuffer = new CDepthBuffer(size);
	if (stencilBuffer)
		StencilBuffer = new CStencilBuffer(size);
	for (ITavrineShader*& shader : Shaders)
		shader = 0;
	// Slots that the list leaves out remain null, which is why users of Shaders test the pointer.
	for (u32 slot : ShaderCreationOrder)
		Shaders[slot] = createTavrineShader(slot, DepthBuffer, StencilBuffer);
	for (u32 i = 0; i < TavrineTransformCount; ++i)
		TransformationFlag[i] = 0;
	for (f32& c : CameraPosition)
		c = 0.f;
	CameraPosition[3] = 1.f;
	for (f32& c : GlobalAmbient)
		c = 0.f;
	for (SCacheSlot& slot : Cache)
		slot.Index = 0xFFFFFFFF;
	BoundTexture[0] = BoundTexture[1] = 0;
	BoundLod[0] = BoundLod[1] = -1;
	buildClipScale();
	setMaterial(SMaterial());
	// Must come before setThreadCount, which writes the pool's address through the link.
	FlushLink = std::make_shared<STavrineFlushLink>();
	setThreadCount(threads);
}

CTavrineRenderer::~CTavrineRenderer()
{
	// Goes first: dropping to one thread draws what is pending and joins the workers while the
	// shaders, buffers and surface they use are still held. It also clears the link's Bands, so
	// whoever still shares the link afterwards flushes nothing.
	setThreadCount(1);
	for (ITavrineShader* shader : Shaders)
		if (shader)
			shader->drop();
	if (DepthBuffer)
		DepthBuffer->drop();
	if (StencilBuffer)
		StencilBuffer->drop();
	if (Surface)
		Surface->drop();
}

void CTavrineRenderer::setThreadCount(u32 threads)
{
	// 0 is taken as 1. With one thread there is no pool, Bands is null and the shaders draw
	// directly.
	threads = core::clamp(threads, 1u, 256u);
	if (threads == getThreadCount())
		return;
	// The old pool finishes its draws and its threads end before the new one starts.
	Bands.reset();
	if (threads > 1)
		Bands.reset(new CTavrineBands(threads));
	// The shaders keep a plain pointer to the pool, so each one must be told whenever it changes.
	// Nothing may be drawn between the reset above and this loop.
	for (ITavrineShader* shader : Shaders)
		if (shader)
			shader->setBands(Bands.get());
	FlushLink->Bands = Bands.get();
}

void CTavrineRenderer::flush()
{
	if (Bands)
		Bands->flush();
}

void CTavrineRenderer::setRenderTargetSurface(IImage* surface)
{
	// The buffers may be replaced and the old surface released: pending draws write them.
	flush();
	// Grabbed before the old one is dropped, so that setting the current surface again cannot
	// release its last reference.
	if (surface)
		surface->grab();
	if (Surface)
		Surface->drop();
	Surface = surface;
	TargetSize = surface ? surface->getDimension() : core::dimension2du(0, 0);
	// A buffer that already has this size keeps its contents; a new target of equal size therefore
	// needs an explicit depth clear.
	if (DepthBuffer)
		DepthBuffer->setSize(TargetSize);
	if (StencilBuffer)
		StencilBuffer->setSize(TargetSize);
	// A new target discards the earlier viewport. Callers that want a smaller one set it after the
	// target.
	setViewPort(core::recti(0, 0, (s32)TargetSize.Width, (s32)TargetSize.Height));
}

void CTavrineRenderer::setViewPort(const core::recti& area)
{
	// ClipScale and the shaders' target both come from the cut area, so a viewport reaching past
	// the target is squeezed into the visible part.
	core::recti cut = area;
	cut.clipAgainst(core::recti(0, 0, (s32)TargetSize.Width, (s32)TargetSize.Height));
	ViewPort = cut;
	buildClipScale();
	if (CurrentShader)
		CurrentShader->setRenderTarget(Surface, ViewPort);
}

void CTavrineRenderer::buildClipScale()
{
	const f32 w = (f32)ViewPort.getWidth(), h = (f32)ViewPort.getHeight();
	// Maps -1..1 to pixel centres, with x = ClipScale[0] * x/w + ClipScale[2]. A viewport of 640
	// columns from 0 has scale 319.625 and centre 319.5, so its edges land at -0.125 and 639.125.
	// The y scale is negative because clip y points up while rows count down.
	ClipScale[0] = (w - 0.75f) * 0.5f;
	ClipScale[1] = -(h - 0.75f) * 0.5f;
	ClipScale[2] = (f32)(ViewPort.UpperLeftCorner.X + ViewPort.LowerRightCorner.X) * 0.5f - 0.5f;
	ClipScale[3] = (f32)(ViewPort.UpperLeftCorner.Y + ViewPort.LowerRightCorner.Y) * 0.5f - 0.5f;
	core::matrix4& m = Transformation[TavrineClipScale];
	m.makeIdentity();
	m[0] = ClipScale[0];
	m[5] = ClipScale[1];
	m[12] = ClipScale[2];
	m[13] = ClipScale[3];
	TransformationFlag[TavrineClipScale] = 0;
}

void CTavrineRenderer::clearDepth()
{
	clearTarget(Surface, false, 0, true);
}

namespace
{
// Clears the band's rows: colour into the pixels when there are pixels, 0 into the depth cells
// when there are cells.
void clearRows(const STavrineDrawState& state, const ITavrineShader::STarget& t, const STavrineVertex*)
{
	// Pixels and depth share one pitch, counted in cells, and rows start at column 0, so X1 is the
	// width. Mode carries the clear colour. Null Pixels or Depth means that this part was not
	// asked for.
	const size_t width = (size_t)t.X1;
	for (s32 y = t.Y0; y < t.Y1; ++y)
	{
		if (t.Pixels)
			std::fill(t.Pixels + (size_t)y * t.Pitch, t.Pixels + (size_t)y * t.Pitch + width, state.Mode);
		if (t.Depth)
			std::fill(t.Depth + (size_t)y * t.Pitch, t.Depth + (size_t)y * t.Pitch + width, 0.f);
	}
}
} // end namespace

void CTavrineRenderer::clearTarget(IImage* image, bool color, SColor value, bool depth)
{
	color = color && image;
	depth = depth && DepthBuffer;
	if (!color && !depth)
		return;
	// A clear can be recorded only if clearRows can address it: the current target, 32-bit pixels,
	// no padding at the row ends, and depth cells of the same size. It then takes its place among
	// the recorded draws and the pool shares the work.
	const bool rows = Bands && image == Surface && Surface->getColorFormat() == A8R8G8B8
		&& Surface->getPitch() == TargetSize.Width * 4 && (!depth || DepthBuffer->getSize() == TargetSize);
	if (!rows)
	{
		// Pending draws must land before an immediate clear, or they would be written over the
		// cleared pixels.
		flush();
		if (color)
			image->fill(value);
		if (depth)
			DepthBuffer->clear();
		return;
	}
	STavrineDrawState state;
	// Leaves X0, Y0, the texture units and the unused pointers at zero; clearRows relies on null
	// for a part it must skip.
	std::memset(&state, 0, sizeof(state));
	state.Run = &clearRows;
	state.Target.Pixels = color ? (u32*)Surface->lock() : 0;
	state.Target.Depth = depth ? DepthBuffer->lock() : 0;
	state.Target.Pitch = TargetSize.Width;
	state.Target.X1 = (s32)TargetSize.Width;
	state.Target.Y1 = (s32)TargetSize.Height;
	state.Surface = Surface;
	state.Mode = value.color;
	Bands->addRows(state);
}

// ---------------------------------------------------------------------------------------------
// Transformation states
// ---------------------------------------------------------------------------------------------

void CTavrineRenderer::resetTransformFlags()
{
	for (u32 i = 0; i < TavrineTransformCount; ++i)
		TransformationFlag[i] = 0;
}

// Stores a matrix and updates what is derived from it. The order of calls matters: a new
// projection takes effect only with the next view, and the current matrix is rebuilt by a new view
// or world.
void CTavrineRenderer::setTransform(u32 state, const core::matrix4& matrix)
{
	if (state >= TavrineTransformCount)
		return;
	Transformation[state] = matrix;
	if (matrix.isIdentity())
		TransformationFlag[state] |= TavrineIdentity;
	else
		TransformationFlag[state] &= ~(u32)TavrineIdentity;

	switch (state)
	{
	case TavrineView:
		Transformation[TavrineViewProjection] = Transformation[TavrineProjection] * Transformation[TavrineView];
		TransformationFlag[TavrineViewProjection] = 0;
		Transformation[TavrineView].getInverse(Transformation[TavrineViewInverse]);
		// Elements 12 to 14 of the inverse view are its translation, the camera's position in
		// world space, which lighting and sphere mapping read.
		CameraPosition[0] = Transformation[TavrineViewInverse][12];
		CameraPosition[1] = Transformation[TavrineViewInverse][13];
		CameraPosition[2] = Transformation[TavrineViewInverse][14];
		CameraPosition[3] = 1.f;
		// The current matrix follows a new view as well.
		setTransform(TavrineWorld, Transformation[TavrineWorld]);
		break;
	case TavrineWorld:
		// An identity world skips the multiplication and lets transformVertex use positions and
		// normals as they are.
		if (TransformationFlag[TavrineWorld] & TavrineIdentity)
		{
			Transformation[TavrineWorldInverse] = Transformation[TavrineWorld];
			TransformationFlag[TavrineWorldInverse] |= TavrineIdentity;
			Transformation[TavrineCurrent] = Transformation[TavrineViewProjection];
		}
		else
			Transformation[TavrineCurrent] = Transformation[TavrineViewProjection] * Transformation[TavrineWorld];
		TransformationFlag[TavrineCurrent] = 0;
		break;
	// Only stored: the view case multiplies it in, so the projection has to be set before the
	// view.
	case TavrineProjection:
		break;
	default:
		// Only ever raises the flag, since the other texture stage may still need it. setMaterial
		// clears it and works it out again.
		if (state >= TavrineTexture0 && state < TavrineTexture0 + 4 && !(TransformationFlag[state] & TavrineIdentity))
			TLFlags |= TavrineTLTextureTransform;
		break;
	}
}

// ---------------------------------------------------------------------------------------------
// Material, shader selection and lights
// ---------------------------------------------------------------------------------------------

void CTavrineRenderer::setMaterial(const SMaterial& material, bool allowZWriteOnTransparent)
{
	Material = material;
	// The order is fixed: lightVertex reads row 0 as ambient, 1 as diffuse, 2 as emissive and 3 as
	// specular.
	const SColor colors[4] = {Material.Ambient, Material.Diffuse, Material.Emissive, Material.Specular};
	for (u32 i = 0; i < 4; ++i)
	{
		MaterialColors[i][0] = colors[i].getRed() / 255.f;
		MaterialColors[i][1] = colors[i].getGreen() / 255.f;
		MaterialColors[i][2] = colors[i].getBlue() / 255.f;
	}
	TLFlags &= ~(u32)(TavrineTLSpecular | TavrineTLFog | TavrineTLNormalize);
	if (Material.Shininess != 0.f)
		TLFlags |= TavrineTLSpecular;
	if (Material.FogEnable)
		TLFlags |= TavrineTLFog;
	if (Material.NormalizeNormals)
		TLFlags |= TavrineTLNormalize;
	for (u32 i = 0; i < 2; ++i)
		setTransform(TavrineTexture0 + i, Material.getTextureMatrix(i));

	// Chooses between the shader variants with and without depth. Transparent materials get the
	// depth variant only when the caller allows them to write depth.
	const bool zMaterialTest = Material.ZBuffer != DepthFunction::Off && Material.ZWriteEnable
		&& (allowZWriteOnTransparent || !Material.isTransparent());
	const u32 generation = TavrineGenerateView | TavrineGenerateSphere;
	// setTransform leaves the generation bits alone, so without this a sphere map would carry over
	// into the next material.
	TransformationFlag[TavrineTexture0] &= ~generation;
	TransformationFlag[TavrineTexture0 + 1] &= ~generation;
	// Cleared after the texture matrices are set and raised again for either stage that is not
	// identity; the material types below raise it for generated coordinates.
	TLFlags &= ~(u32)TavrineTLTextureTransform;
	for (u32 i = 0; i < 2; ++i)
		if (!(TransformationFlag[TavrineTexture0 + i] & TavrineIdentity))
			TLFlags |= TavrineTLTextureTransform;

	ITexture* texture0 = Material.getTexture(0);
	const bool texture1 = Material.getTexture(1) != 0;
	// The default for types without a case of their own, and for several two-texture types when
	// the second texture is missing.
	u32 slot = zMaterialTest ? TavrineTextureGouraud : TavrineTextureGouraudNoZ;
	switch (Material.Type)
	{
	case MaterialType::LightmapAdd:
		if (texture1)
			slot = TavrineTextureLightMapAdd;
		break;
	case MaterialType::LightmapM2:
	case MaterialType::LightmapLightingM2:
		slot = TavrineTextureLightMapM2;
		break;
	case MaterialType::LightmapM4:
		if (texture1)
			slot = TavrineTextureLightMapM4;
		break;
	case MaterialType::LightmapLightingM4:
		if (texture1)
			slot = TavrineGTextureLightMapM4;
		break;
	case MaterialType::DetailMap:
		if (texture1)
			slot = TavrineTextureDetailMap;
		break;
	case MaterialType::SphereMap:
		// Sphere mapping changes only how the coordinates are made; the shader is the ordinary
		// one.
		TransformationFlag[TavrineTexture0] |= TavrineGenerateSphere;
		TLFlags |= TavrineTLTextureTransform;
		break;
	case MaterialType::Reflection2Layer:
		TransformationFlag[TavrineTexture0 + 1] |= TavrineGenerateSphere;
		TLFlags |= TavrineTLTextureTransform;
		slot = TavrineTextureLightMapM1;
		break;
	case MaterialType::Lightmap:
	case MaterialType::LightmapLighting:
		slot = TavrineTextureLightMapM1;
		break;
	case MaterialType::TransparentAlphaChannelRef:
	case MaterialType::TransparentAlphaChannel:
		if (Material.Type == MaterialType::TransparentAlphaChannelRef)
			Material.Param1 = 0.5f;
		// A texture without an alpha channel has nothing to blend by, so the additive shader takes
		// over.
		if (texture0 && texture0->hasAlpha())
		{
			slot = zMaterialTest ? TavrineTextureGouraudAlpha : TavrineTextureGouraudAlphaNoZ;
			break;
		}
		slot = zMaterialTest ? TavrineTextureGouraudAdd : TavrineTextureGouraudAddNoZ;
		break;
	case MaterialType::TransparentAddColor:
		slot = zMaterialTest ? TavrineTextureGouraudAdd : TavrineTextureGouraudAddNoZ;
		break;
	case MaterialType::TransparentVertexAlpha:
		slot = TavrineTextureVertexAlpha;
		break;
	case MaterialType::NormalMapSolid:
	case MaterialType::NormalMapTransparentVertexAlpha:
	case MaterialType::ParallaxMapSolid:
	case MaterialType::ParallaxMapTransparentVertexAlpha:
		slot = TavrineNormalMap;
		TLFlags |= TavrineTLTextureTransform;
		break;
	case MaterialType::OneTextureBlend:
		slot = TavrineTextureBlend;
		break;
	default:
		break;
	}
	// Overrides the choice made above. Wireframe wins over a missing texture, and an untextured
	// material falls back to vertex colours alone.
	if (Material.Wireframe)
		slot = TavrineTextureWire;
	else if (!texture0)
		slot = TavrineGouraud;
	CurrentSlot = slot;
	CurrentShader = Shaders[slot];
	selectShader();
}

void CTavrineRenderer::selectShader()
{
	if (!CurrentShader)
		return;
	CurrentShader->setZCompareFunc((u32)Material.ZBuffer);
	CurrentShader->setRenderTarget(Surface, ViewPort);
	CurrentShader->setMaterial(Material);
	// Only these slots are given Param1. It is read after setMaterial has adjusted it for the
	// alpha reference type.
	if (CurrentSlot == TavrineTextureGouraudAlpha || CurrentSlot == TavrineTextureGouraudAlphaNoZ
		|| CurrentSlot == TavrineTextureBlend)
		CurrentShader->setParam(0, Material.Param1);
}

void CTavrineRenderer::clearLights()
{
	Lights.clear();
	// Set by addLight for lights that have a position; with no lights left it must go, or
	// transformVertex would compute world positions without need.
	TLFlags &= ~(u32)TavrineTLEyePosition;
}

s32 CTavrineRenderer::addLight(const SLight& light)
{
	STavrineShaderLight l;
	l.On = true;
	l.Type = light.Type;
	l.RadiusSquared = light.Radius * light.Radius;
	// A radius of 0 gives no linear term instead of a division by zero.
	l.LinearAttenuation = light.Radius != 0.f ? 1.f / light.Radius : 0.f;
	l.ConstantAttenuation = light.Attenuation.X;
	l.QuadraticAttenuation = light.Attenuation.Z;
	const bool directional = light.Type == LightType::Directional;
	// Directional lights keep their reversed direction in Position, so the dot product with a
	// normal is positive on surfaces facing the light.
	l.Position[0] = directional ? -light.Direction.X : light.Position.X;
	l.Position[1] = directional ? -light.Direction.Y : light.Position.Y;
	l.Position[2] = directional ? -light.Direction.Z : light.Position.Z;
	l.Position[3] = 1.f;
	l.Ambient = light.AmbientColor;
	l.Diffuse = light.DiffuseColor;
	l.Specular = light.SpecularColor;
	Lights.pushBack(l);
	if (!directional)
		TLFlags |= TavrineTLEyePosition;
	// The index turnLightOn expects. It is valid until clearLights.
	return (s32)Lights.size() - 1;
}

void CTavrineRenderer::turnLightOn(s32 index, bool on)
{
	if (index >= 0 && (u32)index < Lights.size())
		Lights[(u32)index].On = on;
}

void CTavrineRenderer::setAmbientLight(const SColorf& color)
{
	GlobalAmbient[0] = color.r;
	GlobalAmbient[1] = color.g;
	GlobalAmbient[2] = color.b;
}

// ---------------------------------------------------------------------------------------------
// Vertex transform and lighting
// ---------------------------------------------------------------------------------------------

void CTavrineRenderer::lightVertex(const f32* p, const f32* n, SColor sourceColor, f32* out) const
{
	f32 c[3];
	// Starts from what needs no light source, global ambient plus the material's emissive colour.
	// p and n must be in the same space as the lights and CameraPosition, which is world space.
	for (u32 i = 0; i < 3; ++i)
		c[i] = GlobalAmbient[i] + MaterialColors[2][i];
	if (!Lights.empty())
	{
		f32 ambient[3] = {0, 0, 0}, diffuse[3] = {0, 0, 0}, specular[3] = {0, 0, 0};
		for (u32 k = 0; k < Lights.size(); ++k)
		{
			const STavrineShaderLight& light = Lights[k];
			if (!light.On)
				continue;
			// Added before the distance and facing tests, so a light that is switched on brightens
			// even vertices outside its radius or turned away.
			ambient[0] += light.Ambient.r;
			ambient[1] += light.Ambient.g;
			ambient[2] += light.Ambient.b;
			if (light.Type == LightType::Directional)
			{
				const f32 d = n[0] * light.Position[0] + n[1] * light.Position[1] + n[2] * light.Position[2];
				if (d >= 0.f)
				{
					diffuse[0] += light.Diffuse.r * d;
					diffuse[1] += light.Diffuse.g * d;
					diffuse[2] += light.Diffuse.b * d;
				}
				continue;
			}
			f32 l[3] = {light.Position[0] - p[0], light.Position[1] - p[1], light.Position[2] - p[2]};
			const f32 len2 = l[0] * l[0] + l[1] * l[1] + l[2] * l[2];
			// Skips vertices beyond the radius, and one exactly at the light, which has no
			// direction. Written this way, a NaN distance is skipped as well.
			if (len2 > light.RadiusSquared || !(len2 > 0.f))
				continue;
			const f32 r = 1.f / std::sqrt(len2);
			l[0] *= r;
			l[1] *= r;
			l[2] *= r;
			const f32 d = n[0] * l[0] + n[1] * l[1] + n[2] * l[2];
			if (d < 0.f)
				continue;
			const f32 attenuation = light.ConstantAttenuation + 1.f - light.LinearAttenuation * r;
			const f32 k3 = 3.f * d * attenuation;
			diffuse[0] += light.Diffuse.r * k3;
			diffuse[1] += light.Diffuse.g * k3;
			diffuse[2] += light.Diffuse.b * k3;
			if (TLFlags & TavrineTLSpecular)
			{
				// h is the half vector: the unit direction to the camera plus the unit direction
				// to the light, normalised. The highlight grows linearly with its dot product with
				// the normal; shininess only switches it on and is not an exponent.
				f32 h[3] = {CameraPosition[0] - p[0], CameraPosition[1] - p[1], CameraPosition[2] - p[2]};
				normalize3(h);
				h[0] += l[0];
				h[1] += l[1];
				h[2] += l[2];
				normalize3(h);
				const f32 e = n[0] * h[0] + n[1] * h[1] + n[2] * h[2];
				if (e >= 0.f)
				{
					specular[0] += light.Specular.r * e * attenuation;
					specular[1] += light.Specular.g * e * attenuation;
					specular[2] += light.Specular.b * e * attenuation;
				}
			}
		}
		for (u32 i = 0; i < 3; ++i)
			c[i] += ambient[i] * MaterialColors[0][i] + diffuse[i] * MaterialColors[1][i]
				+ specular[i] * MaterialColors[3][i];
	}
	// Lighting does not change alpha, which comes from the vertex colour. The output order is
	// alpha, red, green, blue, and the colours are clamped because several lights can add up to
	// more than 1.
	out[0] = sourceColor.getAlpha() / 255.f;
	for (u32 i = 0; i < 3; ++i)
		out[1 + i] = core::clamp(c[i], 0.f, 1.f);
}

// Fills out[0] with the clip-space vertex, which clipping needs, and out[1] with the projected
// one, but only when the vertex is inside all planes. Triangles that have to be clipped are
// projected later from out[0].
void CTavrineRenderer::transformVertex(const u8* source, STavrineVertex* out) const
{
	STavrineVertex& v = out[0];
	const S3DVertex& s = *(const S3DVertex*)source;
	f32 clip[4];
	Transformation[TavrineCurrent].transformVect(clip, s.Pos);
	v.X = clip[0];
	v.Y = clip[1];
	v.Z = clip[2];
	v.A[TavrineW] = clip[3];
	// Attributes this format lacks must be 0, because lerpVertex and project run over all of them.
	for (u32 i = 1; i < TavrineAttributeCount; ++i)
		v.A[i] = 0.f;

	if (FormatRow != TavrineFormatPosition)
	{
		f32 eyePos[3] = {s.Pos.X, s.Pos.Y, s.Pos.Z};
		f32 eyeNormal[3] = {s.Normal.X, s.Normal.Y, s.Normal.Z};
		const bool lighting = Material.Lighting;
		// Normals and positions move to world space only if something below reads them.
		if (lighting || (TLFlags & TavrineTLTextureTransform))
		{
			if (!(TransformationFlag[TavrineWorld] & TavrineIdentity))
			{
				const core::matrix4& world = Transformation[TavrineWorld];
				core::vector3df n;
				world.rotateVect(n, s.Normal);
				eyeNormal[0] = n.X;
				eyeNormal[1] = n.Y;
				eyeNormal[2] = n.Z;
				// Directional lights do not look at the position, so with those alone the
				// transform is saved and eyePos stays untransformed.
				if (TLFlags & (TavrineTLEyePosition | TavrineTLSpecular | TavrineTLFog | TavrineTLTextureTransform))
				{
					core::vector3df p;
					world.transformVect(p, s.Pos);
					eyePos[0] = p.X;
					eyePos[1] = p.Y;
					eyePos[2] = p.Z;
				}
			}
			// The world matrix can scale the normal; without this flag the scale shows up in the
			// brightness.
			if (TLFlags & TavrineTLNormalize)
				normalize3(eyeNormal);
		}

		if (lighting)
			lightVertex(eyePos, eyeNormal, s.Color, &v.A[TavrineColor]);
		else
		{
			v.A[TavrineColor] = s.Color.getAlpha() / 255.f;
			v.A[TavrineColor + 1] = s.Color.getRed() / 255.f;
			v.A[TavrineColor + 2] = s.Color.getGreen() / 255.f;
			v.A[TavrineColor + 3] = s.Color.getBlue() / 255.f;
		}

		const u32 sets = VertexFormats[FormatRow].TextureSets;
		// The second pair: its own in two-coordinate vertices, otherwise the first (or generated).
		const core::vector2df* pairs[2] = {&s.TCoords,
			FormatRow == TavrineFormat2Coords ? &((const S3DVertex2TCoords*)source)->TCoords2 : &s.TCoords};
		for (u32 k = 0; k < sets; ++k)
		{
			f32 u = pairs[k]->X, t = pairs[k]->Y;
			if (TLFlags & TavrineTLTextureTransform)
			{
				const u32 flag = TransformationFlag[TavrineTexture0 + k];
				if (flag & (TavrineGenerateView | TavrineGenerateSphere))
				{
					// The unit vector to the camera plus the normal, normalised, is turned by the
					// view matrix and mapped from -1..1 to 0..1. A rotated x of 0 thus samples the
					// middle of the texture, at 0.5.
					f32 r[3] = {CameraPosition[0] - eyePos[0], CameraPosition[1] - eyePos[1], CameraPosition[2] - eyePos[2]};
					normalize3(r);
					r[0] += eyeNormal[0];
					r[1] += eyeNormal[1];
					r[2] += eyeNormal[2];
					normalize3(r);
					const core::matrix4& m = Transformation[TavrineView];
					if (flag & TavrineGenerateSphere)
					{
						u = (m[0] * r[0] + m[4] * r[1] + m[8] * r[2] + 1.f) * 0.5f;
						t = (m[1] * r[0] + m[5] * r[1] + m[9] * r[2] + 1.f) * 0.5f;
					}
					else
					{
						u = (m[0] * r[0] + m[1] * r[1] + m[2] * r[2] + 1.f) * 0.5f;
						t = (m[4] * r[0] + m[5] * r[1] + m[6] * r[2] + 1.f) * 0.5f;
					}
				}
				// Applied to generated coordinates as well as stored ones. Elements 8 and 9 hold
				// the offset of a 2D texture matrix. Wrap modes act only on this path, so with the
				// flag clear the coordinates pass unchanged.
				const core::matrix4& tm = Transformation[TavrineTexture0 + k];
				const f32 su = tm[0] * u + tm[4] * t + tm[8];
				const f32 st = tm[1] * u + tm[5] * t + tm[9];
				u = wrapCoordinate(su, Material.Layers[k].TextureWrapU);
				t = wrapCoordinate(st, Material.Layers[k].TextureWrapV);
			}
			v.A[TavrineTex0 + 2 * k] = u;
			v.A[TavrineTex0 + 2 * k + 1] = t;
		}

		// Sums the directions to the first two lit lights that have a position, expressed in the
		// vertex's tangent, binormal and normal. The unit result is packed from -1..1 into 0..1,
		// and a zero sum becomes 0.5 in each component.
		if (FormatRow == TavrineFormatTangents && !Lights.empty())
		{
			const S3DVertexTangents& tv = *(const S3DVertexTangents*)source;
			f32 lv[3] = {0, 0, 0};
			u32 used = 0;
			for (u32 k = 0; k < Lights.size() && used < 2; ++k)
			{
				const STavrineShaderLight& light = Lights[k];
				if (!light.On || light.Type == LightType::Directional)
					continue;
				++used;
				f32 l[3] = {light.Position[0] - eyePos[0], light.Position[1] - eyePos[1], light.Position[2] - eyePos[2]};
				normalize3(l);
				lv[0] += l[0] * tv.Tangent.X + l[1] * tv.Tangent.Y + l[2] * tv.Tangent.Z;
				lv[1] += l[0] * tv.Binormal.X + l[1] * tv.Binormal.Y + l[2] * tv.Binormal.Z;
				lv[2] += l[0] * tv.Normal.X + l[1] * tv.Normal.Y + l[2] * tv.Normal.Z;
			}
			normalize3(lv);
			for (u32 i = 0; i < 3; ++i)
				v.A[TavrineLight + i] = lv[i] * 0.5f + 0.5f;
			v.A[TavrineTex1] = v.A[TavrineTex0];
			v.A[TavrineTex1 + 1] = v.A[TavrineTex0 + 1];
		}
	}

	// Assigns the whole word, which also clears the invalid mark left in an emptied cache slot.
	v.Flags = VertexFormats[FormatRow].Flags | clipMask(v.X, v.Y, v.Z, v.A[TavrineW]);
	if ((v.Flags & TavrineClipInside) == TavrineClipInside)
	{
		out[1] = v;
		project(out[1]);
	}
}

// Divides by w once; a second call on the same vertex would turn 1/w back into w. W becomes 1/w
// and the other attributes are multiplied by it, so that they vary linearly on screen. With w = 2
// and u = 0.5 the vertex holds 0.5 and 0.25, and 0.25 / 0.5 recovers u. Z stays in clip space.
// Callers make sure that w is positive.
void CTavrineRenderer::project(STavrineVertex& v) const
{
	const f32 w = v.A[TavrineW];
	const f32 iw = 1.f / w;
	v.X = (ClipScale[2] * w + v.X * ClipScale[0]) * iw;
	v.Y = (ClipScale[3] * w + v.Y * ClipScale[1]) * iw;
	v.A[TavrineW] = iw;
	for (u32 i = 1; i < TavrineAttributeCount; ++i)
		v.A[i] *= iw;
	v.Flags |= TavrineProjected;
}

// ---------------------------------------------------------------------------------------------
// Vertex cache
// ---------------------------------------------------------------------------------------------

u32 CTavrineRenderer::indexAt(u32 p) const
{
	switch (IndexKind)
	{
	case TavrineIndex16:
		return ((const u16*)Indices)[p];
	case TavrineIndex32:
		return ((const u32*)Indices)[p];
	default:
		return p;
	}
}

// Transforms a run of positions ahead of the drawing loop, so that vertices shared by neighbouring
// triangles are computed once. It first lists the indices wanted, then matches them with the
// slots, then transforms the missing ones.
void CTavrineRenderer::refillCache()
{
	// The distinct indices of the positions from FillStart on (at most 16, and at most
	// FillPositions positions), found through a small open-addressed table: index -> its number
	// in the wanted list.
	u32 keys[64];
	u8 wantedOf[64];
	bool used[64] = {};
	auto bucket = [&](u32 index) {
		// The top six bits of the product pick one of 64 buckets, and collisions move on to the
		// next. At most 16 buckets are ever used, so the probe always ends at a match or an empty
		// one.
		u32 h = (index * 2654435761u) >> 26;
		while (used[h] && keys[h] != index)
			h = (h + 1) & 63;
		return h;
	};
	u32 wanted[16];
	u8 positionWanted[FillPositions];
	u32 count = 0;
	auto want = [&](u32 index) -> s32 {
		const u32 h = bucket(index);
		if (used[h])
			return wantedOf[h];
		// The 17th distinct index does not fit into 16 slots; the run ends before that position.
		if (count == 16)
			return -1;
		used[h] = true;
		keys[h] = index;
		wantedOf[h] = (u8)count;
		wanted[count] = index;
		return (s32)count++;
	};
	// A fan keeps its first vertex for every triangle.
	if (Fan)
		want(indexAt(0));
	u32 p = FillStart;
	while (p < PositionCount && p - FillStart < FillPositions)
	{
		const s32 w = want(indexAt(p));
		// A triangle needs three distinct indices at most, four with the fan's centre, so a refill
		// cannot stop here before the triangle at FillStart is complete.
		if (w < 0)
			break;
		positionWanted[p - FillStart] = (u8)w;
		++p;
	}
	FillEnd = p;

	// Slots that already hold a wanted index keep it; the others take the missing ones.
	s8 slotOf[16];
	bool keep[16];
	for (u32 i = 0; i < 16; ++i)
	{
		slotOf[i] = -1;
		keep[i] = false;
	}
	for (u32 slot = 0; slot < 16; ++slot)
	{
		const u32 h = bucket(Cache[slot].Index);
		// Several empty slots share the index 0xFFFFFFFF; the test on slotOf lets only the first
		// of them claim a wanted number.
		if (used[h] && slotOf[wantedOf[h]] < 0)
		{
			slotOf[wantedOf[h]] = (s8)slot;
			keep[slot] = true;
		}
	}
	u32 free = 0;
	for (u32 i = 0; i < count; ++i)
	{
		if (slotOf[i] >= 0)
			continue;
		// Ends because there are at most 16 wanted indices for 16 slots and each one occupies a
		// single slot.
		while (keep[free])
			++free;
		keep[free] = true;
		slotOf[i] = (s8)free;
		SCacheSlot& slot = Cache[free];
		slot.Index = wanted[i];
		// An index past the vertex count is not read from memory. Its slot is marked invalid, and
		// fetch turns that into a null pointer.
		if (wanted[i] < SourceCount)
			transformVertex(Source + (size_t)wanted[i] * Stride, slot.V);
		else
			slot.V[0].Flags = slot.V[1].Flags = TavrineInvalid;
	}
	for (u32 i = 0; i < FillEnd - FillStart; ++i)
		PositionSlot[i] = (u8)slotOf[positionWanted[i]];
	FanSlot = Fan ? (u8)slotOf[0] : 0;
}

const CTavrineRenderer::SCacheSlot* CTavrineRenderer::fetch(u32 p)
{
	// p must lie between FillStart and FillEnd, apart from a fan's centre, which has its own slot.
	// The pointer refers to the cache and holds until the next refill.
	const SCacheSlot& slot = Cache[Fan && p == 0 ? FanSlot : PositionSlot[p - FillStart]];
	return (slot.V[0].Flags & TavrineInvalid) ? 0 : &slot;
}

// ---------------------------------------------------------------------------------------------
// Primitive lists
// ---------------------------------------------------------------------------------------------

void CTavrineRenderer::drawPrimitiveList(const void* vertices, u32 vertexCount, const void* indices,
	u32 primitiveCount, E_VERTEX_TYPE vertexType, PrimitiveType primitiveType, ETavrineIndexKind indexKind)
{
	if (!CurrentShader || !vertices || !primitiveCount || (indexKind != TavrineIndexNone && !indices))
		return;
	// 64 bits, because the products can exceed 32: two billion triangles need six billion
	// positions. The limit below also keeps p + 3 from wrapping in the drawing loop.
	u64 positions;
	u32 step;
	switch (primitiveType)
	{
	case PrimitiveType::TriangleStrip:
	case PrimitiveType::TriangleFan:
		positions = (u64)primitiveCount + 2;
		step = 1;
		break;
	case PrimitiveType::Triangles:
		positions = (u64)primitiveCount * 3;
		step = 3;
		break;
	case PrimitiveType::QuadStrip:
		positions = (u64)primitiveCount * 2 + 2;
		step = 2;
		break;
	case PrimitiveType::Quads:
		positions = (u64)primitiveCount * 4;
		step = 4;
		break;
	default:
		return;
	}
	if (positions > 0xFFFFFFF0u)
		return;

	// The value -1 is not a vertex type; drawStencilShadowVolume uses it for bare positions.
	if (vertexType == (E_VERTEX_TYPE)-1)
		FormatRow = TavrineFormatPosition;
	else if (vertexType == EVT_2TCOORDS)
		FormatRow = TavrineFormat2Coords;
	else if (vertexType == EVT_TANGENTS)
		FormatRow = TavrineFormatTangents;
	else
		FormatRow = Material.Type == MaterialType::Reflection2Layer ? TavrineFormatStandardGenerated : TavrineFormatStandard;
	Source = (const u8*)vertices;
	SourceCount = vertexCount;
	Stride = VertexFormats[FormatRow].Stride;
	Indices = indices;
	IndexKind = indexKind;
	PositionCount = (u32)positions;
	FillStart = FillEnd = 0;
	Fan = primitiveType == PrimitiveType::TriangleFan;
	// Empty slots hold no valid vertex (so that even index 0xFFFFFFFF cannot find one).
	for (SCacheSlot& slot : Cache)
	{
		slot.Index = 0xFFFFFFFF;
		slot.V[0].Flags = slot.V[1].Flags = TavrineInvalid;
	}
	// Forgets the remembered bindings, since the shader or the material may have changed since the
	// last list. The first polygon then binds its textures again.
	BoundTexture[0] = BoundTexture[1] = 0;
	BoundLod[0] = BoundLod[1] = -1;
	CurrentShader->setRenderTarget(Surface, ViewPort);

	for (u32 p = 0; p + 2 < PositionCount; p += step)
	{
		// Refill when the primitive's three positions are not all among the filled ones.
		if (p < FillStart || p + 3 > FillEnd)
		{
			FillStart = p;
			refillCache();
		}
		const SCacheSlot* v0 = fetch(Fan ? 0 : p);
		const SCacheSlot* v1 = fetch(p + 1);
		const SCacheSlot* v2 = fetch(p + 2);
		// A bad index costs only the triangles that use it.
		if (!v0 || !v1 || !v2)
			continue;
		const u32 m0 = v0->V[0].Flags, m1 = v1->V[0].Flags, m2 = v2->V[0].Flags;
		// A bit missing from all three masks means that the three vertices are outside the same
		// plane, so nothing can be visible.
		if (((m0 | m1 | m2) & TavrineClipInside) != TavrineClipInside)
			continue;
		// Needs no clipping, so the projected copies from the cache are used. They are copied
		// again because drawPolygon scales texture coordinates in place, and the cached vertices
		// serve other triangles too.
		if ((m0 & m1 & m2 & TavrineClipInside) == TavrineClipInside)
		{
			STavrineVertex clip[3] = {v0->V[0], v1->V[0], v2->V[0]};
			STavrineVertex screen[3] = {v0->V[1], v1->V[1], v2->V[1]};
			drawPolygon(clip, screen, 3);
			continue;
		}
		ClipBuffers[0][0] = v0->V[0];
		ClipBuffers[0][1] = v1->V[0];
		ClipBuffers[0][2] = v2->V[0];
		STavrineVertex* result = 0;
		// Planes that all three vertices are inside of are passed on to be skipped.
		const u32 count = clipPolygon(3, m0 & m1 & m2, result);
		if (count < 3)
			continue;
		// The buffer the result is not in is free to hold the projected vertices; drawPolygon
		// needs both sets.
		STavrineVertex* other = result == ClipBuffers[0] ? ClipBuffers[1] : ClipBuffers[0];
		bool valid = true;
		for (u32 i = 0; i < count && valid; ++i)
		{
			other[i] = result[i];
			// Guards the division in project: one vertex with w at or below 0, or not finite,
			// drops the whole polygon.
			valid = other[i].A[TavrineW] > 0.f && std::isfinite(other[i].A[TavrineW]);
			project(other[i]);
		}
		if (valid)
			drawPolygon(result, other, count);
	}
}

// Sutherland-Hodgman: the polygon goes from one buffer to the other, one plane at a time. The
// result may end in either buffer, depending on how many planes were processed. A plane adds at
// most one vertex to a convex polygon, so a triangle can grow to 3 + 6 = 9.
u32 CTavrineRenderer::clipPolygon(u32 count, u32 insideAll, STavrineVertex*& result)
{
	STavrineVertex* in = ClipBuffers[0];
	STavrineVertex* out = ClipBuffers[1];
	for (u32 i = 0; i < count; ++i)
		in[i].Flags &= TavrineFormatMask;
	// Non-finite positions cannot be clipped meaningfully.
	for (u32 i = 0; i < count; ++i)
		if (!std::isfinite(in[i].X) || !std::isfinite(in[i].Y) || !std::isfinite(in[i].Z)
			|| !std::isfinite(in[i].A[TavrineW]))
			return 0;
	for (const SClipPlane& plane : ClipPlanes)
	{
		if (insideAll & plane.Bit)
			continue;
		u32 n = 0;
		// Starting from the last vertex makes the closing edge part of the walk.
		const STavrineVertex* q = &in[count - 1];
		f32 dq = planeDot(*q, plane);
		for (u32 i = 0; i < count; ++i)
		{
			const STavrineVertex* r = &in[i];
			const f32 dr = planeDot(*r, plane);
			if (dr <= 0.f)
			{
				// The edge enters the inside, so the crossing point comes before r. With dq = 1
				// and dr = -3 it lies at t = 1 / 4. An edge that leaves adds only its crossing.
				if (dq > 0.f)
					lerpVertex(out[n++], *q, *r, dq / (dq - dr));
				out[n++] = *r;
			}
			else if (dq <= 0.f)
				lerpVertex(out[n++], *q, *r, dq / (dq - dr));
			q = r;
			dq = dr;
		}
		std::swap(in, out);
		count = n;
		if (count < 3)
			break;
	}
	result = in;
	return count;
}

void CTavrineRenderer::drawPolygon(STavrineVertex* clip, STavrineVertex* screen, u32 count)
{
	// Clipping keeps the polygon flat and its turning direction, so the first three vertices
	// settle the facing. A zero area is dropped by either culling flag.
	const f32 area = triangleArea(screen[0].X, screen[0].Y, screen[1].X, screen[1].Y, screen[2].X, screen[2].Y);
	if ((Material.BackfaceCulling && area <= 0.f) || (Material.FrontfaceCulling && area >= 0.f))
		return;

	const u32 sets = VertexFormats[FormatRow].TextureSets;
	for (u32 stage = 0; stage < 2; ++stage)
	{
		ITexture* texture = stage < sets ? Material.getTexture(stage) : 0;
		CSoftwareTexture2* t =
			texture && texture->getDriverType() == DRIVER_TAVRINE ? static_cast<CSoftwareTexture2*>(texture) : 0;
		s32 lod = 0;
		if (t && Material.UseMipMaps && t->hasMipMaps())
		{
			const u32 k = TavrineTex0 + 2 * stage;
			const f32 texArea = triangleArea(clip[0].A[k], clip[0].A[k + 1], clip[1].A[k], clip[1].A[k + 1],
				clip[2].A[k], clip[2].A[k + 1]);
			// The ratio of texture area to screen area picks the level: a ratio of 5 gives level
			// 2. The coordinates come from clip because those in screen are already divided by w.
			// A zero screen area gives infinity or NaN, which the clamp turns into 7.
			lod = log2Floor(t->getLODFactor() * texArea / area);
			lod = core::clamp(lod, 0, 7);
		}
		// One level per triangle suits small triangles; on large ones the texel rate changes
		// across the triangle (a floor seen at an angle), so the level follows it per block.
		if (stage == 0)
		{
			bool large = false;
			if (t && Material.UseMipMaps && t->hasMipMaps())
			{
				f32 whole = 0.f;
				for (u32 i = 2; i < count; ++i)
					whole += triangleArea(screen[0].X, screen[0].Y, screen[i - 1].X, screen[i - 1].Y, screen[i].X, screen[i].Y);
				large = std::fabs(whole) > LargeTriangleArea;
			}
			CurrentShader->setLevelPerSpan(large);
		}
		// Binding is skipped while texture and level stay the same. It must happen before the unit
		// is read below, whose size is that of the bound level.
		if (t != BoundTexture[stage] || lod != BoundLod[stage])
		{
			CurrentShader->setTextureParam(stage, t, lod);
			BoundTexture[stage] = t;
			BoundLod[stage] = lod;
		}
		if (!t)
			continue;
		const STavrineTextureUnit& unit = CurrentShader->getTextureUnit(stage);
		// Turns coordinates into texels of that level. A width of 64 takes u = 1 to 63.75, still
		// inside the last texel. Scaling after the division by w is allowed because it is a plain
		// factor.
		const f32 sx = (f32)unit.Width - 0.25f, sy = (f32)unit.Height - 0.25f;
		const u32 k = TavrineTex0 + 2 * stage;
		for (u32 i = 0; i < count; ++i)
		{
			screen[i].A[k] *= sx;
			screen[i].A[k + 1] *= sy;
		}
	}
	// The polygon is convex, so a fan around its first vertex covers it.
	for (u32 i = 2; i < count; ++i)
		CurrentShader->drawTriangle(&screen[0], &screen[i - 1], &screen[i]);
}

// ---------------------------------------------------------------------------------------------
// Lines, shadows and gradients
// ---------------------------------------------------------------------------------------------

void CTavrineRenderer::draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color)
{
	ITavrineShader* wire = Shaders[TavrineTextureWire];
	STavrineVertex v[2];
	const core::vector3df* points[2] = {&start, &end};
	for (u32 i = 0; i < 2; ++i)
	{
		f32 clip[4];
		Transformation[TavrineCurrent].transformVect(clip, *points[i]);
		v[i].Flags = 0;
		v[i].X = clip[0];
		v[i].Y = clip[1];
		v[i].Z = clip[2];
		v[i].A[TavrineW] = clip[3];
		for (u32 k = 1; k < TavrineAttributeCount; ++k)
			v[i].A[k] = 0.f;
		if (!std::isfinite(clip[0]) || !std::isfinite(clip[1]) || !std::isfinite(clip[2]) || !std::isfinite(clip[3]))
			return;
	}
	// Parametric clip of the segment against the six planes.
	f32 t0 = 0.f, t1 = 1.f;
	for (const SClipPlane& plane : ClipPlanes)
	{
		// d is positive outside. A start outside raises t0 and an end outside lowers t1: d0 = 1
		// and d1 = -1 move t0 to 0.5. Both ends outside one plane reject the line.
		const f32 d0 = planeDot(v[0], plane), d1 = planeDot(v[1], plane);
		if (d0 > 0.f && d1 > 0.f)
			return;
		if (d0 > 0.f)
			t0 = core::max_(t0, d0 / (d0 - d1));
		else if (d1 > 0.f)
			t1 = core::min_(t1, d0 / (d0 - d1));
	}
	// The negated test also rejects a NaN.
	if (!(t0 <= t1))
		return;
	STavrineVertex ends[2];
	lerpVertex(ends[0], v[0], v[1], t0);
	lerpVertex(ends[1], v[0], v[1], t1);
	for (STavrineVertex& e : ends)
	{
		if (!(e.A[TavrineW] > 0.f))
			return;
		// Set before project, so that the colour is divided by w like the other attributes.
		e.A[TavrineColor] = color.getAlpha() / 255.f;
		e.A[TavrineColor + 1] = color.getRed() / 255.f;
		e.A[TavrineColor + 2] = color.getGreen() / 255.f;
		e.A[TavrineColor + 3] = color.getBlue() / 255.f;
		project(e);
	}
	wire->setRenderTarget(Surface, ViewPort);
	wire->drawLine(&ends[0], &ends[1]);
}

void CTavrineRenderer::drawStencilShadowVolume(const core::array<core::vector3df>& triangles, bool zfail)
{
	const u32 slot = zfail ? TavrineStencilShadow : TavrineStencilShadowZPass;
	ITavrineShader* shader = Shaders[slot];
	if (!shader || !StencilBuffer || triangles.size() < 3)
		return;
	// drawPrimitiveList reads its shader and material from the members, so they are swapped for
	// the two passes and put back at the end.
	ITavrineShader* savedShader = CurrentShader;
	const u32 savedSlot = CurrentSlot;
	const SMaterial savedMaterial = Material;
	const u32 savedTL = TLFlags;
	Material.Type = MaterialType::Solid;
	Material.Lighting = false;
	Material.ZWriteEnable = false;
	Material.ZBuffer = DepthFunction::LessEqual;
	TLFlags &= ~(u32)TavrineTLTextureTransform;
	CurrentShader = shader;
	CurrentSlot = slot;
	shader->setRenderTarget(Surface, ViewPort);
	for (u32 pass = 1; pass <= 2; ++pass)
	{
		// The first pass drops back faces and the second front faces. Parameter 1 tells the shader
		// which pass is running.
		Material.BackfaceCulling = pass == 1;
		Material.FrontfaceCulling = pass == 2;
		shader->setParam(1, (f32)pass);
		drawPrimitiveList(triangles.pointer(), triangles.size(), 0, triangles.size() / 3, (E_VERTEX_TYPE)-1,
			PrimitiveType::Triangles, TavrineIndexNone);
	}
	Material = savedMaterial;
	TLFlags = savedTL;
	CurrentShader = savedShader;
	CurrentSlot = savedSlot;
}

void CTavrineRenderer::drawStencilShadow(SColor color)
{
	if (!StencilBuffer || !Surface || Surface->getColorFormat() != A8R8G8B8
		|| StencilBuffer->getSize() != Surface->getDimension())
		return;
	// The stencil cells and pixels are read directly here, so recorded draws must have reached
	// them.
	flush();
	u32* pixels = (u32*)Surface->lock();
	const u32* stencil = StencilBuffer->lock();
	const size_t count = (size_t)TargetSize.Width * TargetSize.Height;
	for (size_t i = 0; i < count; ++i)
		if (stencil[i] > 1)
			pixels[i] = blendARGB(color.color, pixels[i]);
	// Leaves the counts at 0 for the next set of shadow volumes.
	StencilBuffer->clear();
}

void CTavrineRenderer::draw2DRectangleGradient(const core::recti& rect, SColor leftUp, SColor rightUp,
	SColor rightDown, SColor leftDown)
{
	ITavrineShader* shader = Shaders[TavrineGouraudAlphaNoZ];
	const s32 w = ViewPort.getWidth(), h = ViewPort.getHeight();
	if (!shader || w <= 0 || h <= 0)
		return;
	const s32 hw = w / 2, hh = h / 2;
	const s32 xs[4] = {rect.UpperLeftCorner.X, rect.LowerRightCorner.X, rect.LowerRightCorner.X, rect.UpperLeftCorner.X};
	const s32 ys[4] = {rect.UpperLeftCorner.Y, rect.UpperLeftCorner.Y, rect.LowerRightCorner.Y, rect.LowerRightCorner.Y};
	const SColor colors[4] = {leftUp, rightUp, rightDown, leftDown};
	STavrineVertex corners[4];
	for (u32 i = 0; i < 4; ++i)
	{
		STavrineVertex& v = corners[i];
		// Undoes the mapping project will apply, up to its small edge inset. In a viewport of 640
		// x 480 at the origin, x = 0 and 640 become -1 and 1, and y = 0 and 480 become 1 and -1.
		// The fallback to 1 avoids a division by zero in a viewport one pixel wide or high.
		v.X = (f32)(xs[i] - hw) / (f32)(hw ? hw : 1);
		v.Y = (f32)(h - hh - ys[i]) / (f32)(hh ? hh : 1);
		v.Z = 0.f;
		for (f32& a : v.A)
			a = 0.f;
		// With w = 1 for all corners, clipping keeps w at 1 and project leaves the colours as they
		// are.
		v.A[TavrineW] = 1.f;
		v.A[TavrineColor] = colors[i].getAlpha() / 255.f;
		v.A[TavrineColor + 1] = colors[i].getRed() / 255.f;
		v.A[TavrineColor + 2] = colors[i].getGreen() / 255.f;
		v.A[TavrineColor + 3] = colors[i].getBlue() / 255.f;
		v.Flags = 0x110000 | clipMask(v.X, v.Y, v.Z, 1.f);
	}
	shader->setRenderTarget(Surface, ViewPort);
	const u32 triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
	for (const auto& tri : triangles)
	{
		// Copied for each triangle, because clipPolygon overwrites both buffers and the two
		// triangles share corners 0 and 2.
		for (u32 i = 0; i < 3; ++i)
			ClipBuffers[0][i] = corners[tri[i]];
		STavrineVertex* result = 0;
		const u32 count = clipPolygon(3, corners[tri[0]].Flags & corners[tri[1]].Flags & corners[tri[2]].Flags, result);
		STavrineVertex* screen = result == ClipBuffers[0] ? ClipBuffers[1] : ClipBuffers[0];
		for (u32 i = 0; i < count; ++i)
		{
			screen[i] = result[i];
			project(screen[i]);
		}
		// If clipping leaves fewer than three vertices, this loop draws nothing.
		for (u32 i = 2; i < count; ++i)
			shader->drawTriangle(&screen[0], &screen[i - 1], &screen[i]);
	}
}

} // end namespace video
} // end namespace qel
