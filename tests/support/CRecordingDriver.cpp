// The recording driver of the tests.
#include "CRecordingDriver.h"

#include "video/IMaterialRenderer.h"
#include "scene/IMeshBuffer.h"

namespace qel
{
namespace video
{

namespace
{
// Keeps a log of driver calls that tests can read back. State calls (transforms, materials) update
// the current value and append to their own list; draw calls go through record, which stamps a new
// entry with the current material and world matrix, and the caller then fills in the rest. Vertex
// list draws and scene calls also run the null driver's version, while the line, image, rectangle,
// pixel and shadow draws are just logged. The small renderer class answers whether a material type
// is transparent, and createRecordingDriver registers one for each built-in type.
class CRecordedMaterialRenderer : public IMaterialRenderer
{
public:
	explicit CRecordedMaterialRenderer(bool transparent)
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
} // end anonymous namespace

CRecordingDriver::CRecordingDriver(io::IFileSystem* io, const core::dimension2d<u32>& screenSize)
	: CNullDriver(io, screenSize)
{
}

CRecordingDriver* createRecordingDriver(io::IFileSystem* io, const core::dimension2d<u32>& screenSize)
{
	// The caller receives the creating reference and has to drop the driver.
	CRecordingDriver* driver = new CRecordingDriver(io, screenSize);
	for (u32 i = 0; i < BuiltInMaterialTypeCount; ++i)
	{
		// Registration runs in ascending MaterialType order, so renderer and type numbers stay in
		// step.
		IMaterialRenderer* renderer = new CRecordedMaterialRenderer(isTransparentMaterialType((MaterialType)i));
		driver->addMaterialRenderer(renderer, 0);
		// Gives up the creating reference, which leaves the renderer to the driver's list.
		renderer->drop();
	}
	return driver;
}

// AmbientLight, MaxLights, Features and the buffer links also keep their values, so a test can
// clear the log between two steps without repeating its setup.
void CRecordingDriver::clearLog()
{
	Draws.clear();
	Transforms.clear();
	Materials.clear();
	ScenesBegun = ScenesEnded = 0;
	ZBufferClears = 0;
}

// The returned reference points into Draws. The next record or clearLog may invalidate it, so
// callers fill it in at once and don't keep it.
CRecordingDriver::SDrawCall& CRecordingDriver::record(DrawKind kind)
{
	Draws.emplace_back();
	SDrawCall& call = Draws.back();
	call.Kind = kind;
	call.Material = CurrentMaterial;
	// A copy, so a later setTransform doesn't alter draws already logged.
	call.World = Matrices[(u32)TransformState::World];
	return call;
}

u32 CRecordingDriver::countDraws(DrawKind kind) const
{
	u32 count = 0;
	for (const SDrawCall& call : Draws)
		if (call.Kind == kind)
			++count;
	return count;
}

bool CRecordingDriver::beginScene(bool backBuffer, bool zBuffer, SColor color, const SDriverWindowData& videoData,
	core::rect<s32>* sourceRect)
{
	// Counted before the null driver runs, so the count rises whatever the call returns.
	++ScenesBegun;
	return CNullDriver::beginScene(backBuffer, zBuffer, color, videoData, sourceRect);
}

bool CRecordingDriver::endScene()
{
	++ScenesEnded;
	return CNullDriver::endScene();
}

bool CRecordingDriver::queryFeature(DriverFeature feature) const
{
	const u32 f = (u32)feature;
	// The range check comes first because it guards both array reads. Features starts out all
	// false, so a test has to set an entry before the answer can be true.
	return f < DriverFeatureCount && Features[f] && FeatureSwitches[f];
}

void CRecordingDriver::setTransform(TransformState state, const core::matrix4& mat)
{
	// States out of range are dropped without a log entry.
	if ((u32)state >= TransformStateCount)
		return;
	Matrices[(u32)state] = mat;
	Transforms.push_back(STransformCall{state, mat});
}

const core::matrix4& CRecordingDriver::getTransform(TransformState state) const
{
	// An out-of-range state yields NullTransform instead of reading past Matrices.
	return (u32)state < TransformStateCount ? Matrices[(u32)state] : NullTransform;
}

void CRecordingDriver::setMaterial(const SMaterial& material)
{
	CurrentMaterial = material;
	Materials.push_back(material);
}

u32 CRecordingDriver::getMaximalDynamicLightAmount() const
{
	return MaxLights;
}

void CRecordingDriver::recordList(DrawKind kind, const void* vertices, u32 vertexCount, const void* indexList,
	u32 primCount, E_VERTEX_TYPE vType, PrimitiveType pType, E_INDEX_TYPE iType)
{
	SDrawCall& call = record(kind);
	call.VertexCount = vertexCount;
	call.PrimitiveCount = primCount;
	call.VertexType = vType;
	call.Primitive = pType;
	call.IndexType = iType;
	// The pointer is untyped, so vertices are copied only when vType says they are S3DVertex. For
	// other types Vertices stays empty, but the counts and kinds are still logged.
	if (vType == EVT_STANDARD && vertices)
	{
		const S3DVertex* v = static_cast<const S3DVertex*>(vertices);
		call.Vertices.assign(v, v + vertexCount);
	}
	if (iType == IndexType16 && indexList && pType == PrimitiveType::Triangles)
	{
		const u16* i = static_cast<const u16*>(indexList);
		// A triangle list has three indices per primitive: primCount 2 copies 6. Other primitive
		// types need another count, so their Indices stay empty.
		call.Indices.assign(i, i + primCount * 3);
	}
}

void CRecordingDriver::setAmbientLight(const SColorf& color)
{
	AmbientLight = color;
}

void CRecordingDriver::clearZBuffer()
{
	++ZBufferClears;
}

void CRecordingDriver::drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList,
	u32 primCount, E_VERTEX_TYPE vType, PrimitiveType pType, E_INDEX_TYPE iType)
{
	CNullDriver::drawVertexPrimitiveList(vertices, vertexCount, indexList, primCount, vType, pType, iType);
	recordList(DrawKind::VertexPrimitiveList, vertices, vertexCount, indexList, primCount, vType, pType, iType);
}

void CRecordingDriver::draw2DVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList,
	u32 primCount, E_VERTEX_TYPE vType, PrimitiveType pType, E_INDEX_TYPE iType)
{
	CNullDriver::draw2DVertexPrimitiveList(vertices, vertexCount, indexList, primCount, vType, pType, iType);
	recordList(DrawKind::VertexPrimitiveList2D, vertices, vertexCount, indexList, primCount, vType, pType, iType);
}

void CRecordingDriver::draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color)
{
	SDrawCall& call = record(DrawKind::Line3D);
	call.Start3D = start;
	call.End3D = end;
	call.Color = color;
}

// The clip rectangle and the alpha flag are not logged, so tests can't check them through Draws.
void CRecordingDriver::draw2DImageColor(const ITexture* texture, const core::vector2d<s32>& destPos,
	const core::rect<s32>& sourceRect, const core::rect<s32>*, SColor color, bool)
{
	SDrawCall& call = record(DrawKind::Image2D);
	call.Texture = texture;
	call.Start2D = destPos;
	call.Rect = sourceRect;
	call.Color = color;
}

void CRecordingDriver::draw2DRectangleGradient(const core::rect<s32>& pos, SColor colorLeftUp, SColor, SColor,
	SColor, const core::rect<s32>*)
{
	SDrawCall& call = record(DrawKind::Rectangle2D);
	call.Rect = pos;
	call.Color = colorLeftUp;
}

void CRecordingDriver::draw2DLine(const core::vector2d<s32>& start, const core::vector2d<s32>& end, SColor color)
{
	SDrawCall& call = record(DrawKind::Line2D);
	call.Start2D = start;
	call.End2D = end;
	call.Color = color;
}

void CRecordingDriver::drawPixel(u32 x, u32 y, const SColor& color)
{
	SDrawCall& call = record(DrawKind::Pixel);
	call.Start2D = core::vector2d<s32>((s32)x, (s32)y);
	call.Color = color;
}

void CRecordingDriver::drawStencilShadowVolume(const core::array<core::vector3df>& triangles, bool, u32)
{
	SDrawCall& call = record(DrawKind::StencilShadowVolume);
	// Counts points, not triangles: a box of 12 triangles gives 36.
	call.VertexCount = triangles.size();
}

void CRecordingDriver::drawStencilShadow(bool, SColor leftUpEdge, SColor, SColor, SColor)
{
	record(DrawKind::StencilShadow).Color = leftUpEdge;
}

CNullDriver::SHWBufferLink* CRecordingDriver::peekBufferLink(const scene::IMeshBuffer* mb) const
{
	// Uses find because operator[] would insert a null entry and raise getBufferLinkCount.
	const auto found = BufferLinks.find(mb);
	return found != BufferLinks.end() ? found->second : 0;
}

CNullDriver::SHWBufferLink* CRecordingDriver::createBufferLink(const scene::IMeshBuffer* mb)
{
	// a link without back-end objects: enough to follow the bookkeeping
	SHWBufferLink* link = new SHWBufferLink(mb);
	// Taking over the buffer's current change ids and hints starts the link in step with its
	// buffer.
	link->VertexChangeId = mb->getChangedID_Vertex();
	link->IndexChangeId = mb->getChangedID_Index();
	link->VertexMapping = mb->getHardwareMappingHint_Vertex();
	link->IndexMapping = mb->getHardwareMappingHint_Index();
	BufferLinks[mb] = link;
	return link;
}

void CRecordingDriver::drawBufferLink(SHWBufferLink* link)
{
	link->IdleFrames = 0;
	SDrawCall& call = record(DrawKind::BufferLink);
	call.Buffer = link->Buffer;
	call.VertexCount = link->Buffer->getVertexCount();
	// Assumes a triangle list: 36 indices give 12 primitives, and a remainder is cut off.
	call.PrimitiveCount = link->Buffer->getIndexCount() / 3;
	FramePrimitives += call.PrimitiveCount;
}

} // end namespace video
} // end namespace qel
