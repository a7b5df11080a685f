// Triangle renderers of the simple software driver: the screen-space vertex they draw, the 16-bit
// depth buffer they share and the interface of the ten rendering variants.
#ifndef QEL_VIDEO_SOFTWARE_I_TRIANGLE_RENDERER_H_INCLUDED
#define QEL_VIDEO_SOFTWARE_I_TRIANGLE_RENDERER_H_INCLUDED

#include "IReferenceCounted.h"
#include "video/IImage.h"

namespace qel
{
namespace video
{

//! A projected vertex: the input of the triangle renderers.
struct S2DVertex
{
	//! Position in pixels.
	s32 X;
	s32 Y;
	//! Texture coordinates in texels x 256 (8 fraction bits).
	s32 U;
	s32 V;
	//! 0x7FFF / w truncated; larger is nearer, 0 is the farthest.
	s16 Z;
	//! A1R5G5B5 colour.
	u16 Color;
};

//! The 16-bit depth buffer: width x height cells, 0 the farthest value, larger is nearer.
class CZBuffer : public virtual IReferenceCounted
{
public:
	explicit CZBuffer(const core::dimension2du& size);
	~CZBuffer() override;

	//! Sets every cell to 0 (the farthest value).
	void clear();
	//! Reallocates when size differs (new cells start at 0).
	void setSize(const core::dimension2du& size);
	//! Width and height in cells.
	const core::dimension2du& getSize() const { return Size; }
	//! The cells, row after row.
	u16* lock() { return Cells; }
	//! Nothing to do: the cells are plain memory.
	void unlock() {}

private:
	u16* Cells;
	core::dimension2du Size;
};

//! Draws screen-space triangles into a 16-bit A1R5G5B5 surface.
class ITriangleRenderer : public virtual IReferenceCounted
{
public:
	//! The surface (one reference kept) and the view port (cut to the surface) drawn into.
	virtual void setRenderTarget(IImage* surface, const core::recti& viewPort) = 0;
	//! Whether triangles running counter-clockwise on screen are skipped (default on).
	virtual void setBackfaceCulling(bool on) = 0;
	//! The A1R5G5B5 texture image (one reference kept), or null.
	virtual void setTexture(IImage* texture) = 0;
	//! Draws triangleCount triangles of three indices each; indices at or beyond vertexCount skip their triangle.
	virtual void drawIndexedTriangleList(const S2DVertex* vertices, u32 vertexCount, const u16* indexList,
		u32 triangleCount) = 0;
};

//! The ten variants, by the index the driver selects them with.
enum ETriangleRenderer
{
	TriangleRendererFlat = 0,
	TriangleRendererFlatWire,
	TriangleRendererGouraud,
	TriangleRendererGouraudWire,
	TriangleRendererTextureFlat,
	TriangleRendererTextureFlatWire,
	TriangleRendererTextureGouraud,
	TriangleRendererTextureGouraudWire,
	TriangleRendererTextureGouraudNoZ,
	TriangleRendererTextureGouraudAdd,
	TriangleRendererCount
};

//! A new renderer of the given variant (one reference for the caller); variants that test depth use zBuffer.
ITriangleRenderer* createTriangleRenderer(ETriangleRenderer kind, CZBuffer* zBuffer);

} // end namespace video
} // end namespace qel

#endif
